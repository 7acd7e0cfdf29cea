#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What an installation is deployed against: the operator's hosts, its web
// addresses and the stored-value cipher key. Read from the installation's
// "deployment.ini" (InstallLayout::deploymentFile), never compiled in.
struct Deployment
{
    QString websocketProduction;
    QString websocketTest;
    QString sipProduction;
    QString sipTest;
    QString operatorDomain;
    QString operatorWebSite;
    QString setupDownload;
    // Absolute path of a PEM file of extra trusted authorities, or empty.
    QString extraCaCertificates;
    quint64 cipherKey = 0;
};

// Reads the deployment file. On a fault returns false, leaves deployment as it
// was and sets faults to one line for each missing or wrong entry, naming the
// file and the entry, in the application's language. The test servers are
// required only by a test build.
bool loadDeployment(const QString &path, bool testBuild, Deployment *deployment, QStringList *faults);

// The deployment of this run, set once at start-up (or by a test).
const Deployment &deployment();
void setDeployment(const Deployment &deployment);

// "0x" followed by exactly 16 hexadecimal digits.
bool parseCipherKey(const QString &text, quint64 *key);
