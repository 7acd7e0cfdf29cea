/*
 * Prepares what the engine reads for a call: the deployment, the stored account and the root
 * certificate beside the test program. setCallTestDeployment() and storeAccount() use the same
 * CipherKey, so the stored password can be deciphered under that deployment.
 */
#include "tests/call/CallTestAccount.h"

#include "core/Deployment.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/StoredValueCipher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtTest>

QString randomPassword()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

void setCallTestDeployment()
{
    Deployment d;
    d.sipProduction = d.sipTest = QStringLiteral("localhost");
    d.cipherKey = CipherKey;
    setDeployment(d);
}

void storeAccount(const QString &password, bool auth)
{
    SettingsStore store;
    store.setValue(SettingsKey::Tel, QLatin1String(Telephone));
    store.setValue(SettingsKey::Uuid, QLatin1String(Uuid));
    store.setValue(SettingsKey::Driver, StoredValueCipher(CipherKey).encryptToText(password));
    store.setValue(SettingsKey::Auth, auth);
}

void installRootCa(const QString &source)
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1String("/share/linphone/rootca.pem");
    QDir().mkpath(QFileInfo(path).path());
    // QFile::copy() never overwrites, so a certificate left by an earlier run would make it fail.
    QFile::remove(path);
    QVERIFY(QFile::copy(source, path));
}
