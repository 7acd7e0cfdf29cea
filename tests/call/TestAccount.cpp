/*
 * Sets up a deployment on localhost, a stored SIP account and the authority file for a call test.
 * useTestDeployment() and store() share one CipherKey, so the deployment's key fits the enciphered
 * password. The functions keep no state here: their results live in the deployment, the settings
 * and the file.
 */
#include "TestAccount.h"

#include "Deployment.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "StoredValueCipher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace TestAccount {

QString randomPassword()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

void useTestDeployment()
{
    Deployment testDeployment;
    testDeployment.sipProduction = testDeployment.sipTest = QStringLiteral("localhost");
    testDeployment.cipherKey = CipherKey;
    setDeployment(testDeployment);
}

void store(const QString &password, bool auth)
{
    SettingsStore store;
    store.setValue(QLatin1String(SettingsKey::Tel), QLatin1String(Telephone));
    store.setValue(QLatin1String(SettingsKey::Uuid), QLatin1String(Uuid));
    store.setValue(QLatin1String(SettingsKey::Driver), StoredValueCipher(CipherKey).encryptToText(password));
    store.setValue(QLatin1String(SettingsKey::Auth), auth);
}

bool installRootCa(const QString &source)
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1String("/share/linphone/rootca.pem");
    QDir().mkpath(QFileInfo(path).path());
    // copy() does not overwrite, so an earlier file is removed; that there was none is no error.
    QFile::remove(path);
    return QFile::copy(source, path);
}
} // namespace TestAccount
