#pragma once

// What the hardening tests share: a controller of a test build (port 9444) run
// in-process against a misbehaving operator, and the checks that nothing stored
// was lost on the way.
#include "controller/UserSettings.h"
#include "core/ActivityLog.h"
#include "core/Deployment.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReaders.h"
#include "core/StoredValueCipher.h"
#include "server/websocket.h"
#include "tests/controller/ControllerTestSupport.h"
#include "tests/support/ActivityLogFile.h"
#include "tests/support/TestCertificates.h"
#include "tools/operator/HostileOperator.h"
#include "tools/operator/OperatorServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QtTest>

#include <memory>

namespace hardening {

constexpr quint16 TestPort = 9444;
const QString Tel = QStringLiteral("0601020304");
const QString Mail = QStringLiteral("resident@example.org");
const QString Code = QStringLiteral("58213947");

// A registered client as every start after its registration finds it.
inline void storeRegistered()
{
    store(SettingsKey::Tel, Tel);
    store(SettingsKey::Mail, Mail);
    store(SettingsKey::Etat, UserSettings::ETAT_ENREGISTRE);
    store(SettingsKey::Driver, StoredValueCipher(deployment().cipherKey).encryptToText(Code));
}

// Everything stored, with the activation code deciphered: each login enciphers it
// again with a new random byte, so only its plain value must stay the same.
inline QMap<QString, QVariant> storedState()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marvane"), QStringLiteral("Devavavi"));
    QMap<QString, QVariant> state;
    for (const QString &key : s.allKeys())
        state.insert(key, s.value(key));
    state.insert(QLatin1String(SettingsKey::Driver), sipPassword());
    return state;
}

inline QSslConfiguration serverTls(const TestCertificates &certs)
{
    QSslConfiguration tls;
    QString error;
    if (!OperatorServer::serverTls(certs.certificateFile(), certs.keyFile(), &tls, &error))
        qWarning() << "server TLS:" << error;
    return tls;
}

} // namespace hardening
