#pragma once

// What the benchmarks that run the controller in their own process share: the
// client's store, the event loop spun until something happens, and the operator
// emulator started as a process of its own, as the real server would be.

#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/StoredValueCipher.h"
#include "tests/controller/ControllerTestSupport.h"
#include "tests/support/TestCertificates.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

// The test build's operator port, and the account of storeRegisteredClient()
// that the emulator knows: its device id and code.
constexpr quint16 OperatorTestPort = 9444;
const QString BenchUuid = QStringLiteral("{abcd0000-0000-4000-8000-000000000000}");
const QString BenchCode = QStringLiteral("482915");

// A fresh store holding the registered client of that account.
inline void storeBenchClient()
{
    clearStore();
    storeRegisteredClient();
    SettingsStore store;
    store.setValue(SettingsKey::Uuid, BenchUuid);
    store.setValue(SettingsKey::Driver, StoredValueCipher(deployment().cipherKey).encryptToText(BenchCode));
    store.sync();
}

// Spins the event loop, deferred deletions included, until done() or the time-out.
template<typename Predicate>
bool spinUntil(Predicate done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// The operator emulator on the test port, knowing the bench's account (written
// to folder/accounts.json); its replies to commands are read and dropped.
inline bool startOperatorEmulator(QProcess &server, const TestCertificates &certs, const QString &folder)
{
    const QString accounts = folder + QLatin1String("/accounts.json");
    QFile accountsFile(accounts);
    if (!accountsFile.open(QIODevice::WriteOnly))
        return false;
    accountsFile.write(QStringLiteral(R"([{"tel":"0611223344","email":"a@b.example","device_id":"%1","code":"%2"}])")
                           .arg(BenchUuid, BenchCode)
                           .toUtf8());
    accountsFile.close();
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral(DOMIVOX_OPERATOR),
                 {QStringLiteral("--cert"), certs.certificateFile(), QStringLiteral("--key"), certs.keyFile(),
                  QStringLiteral("--port"), QString::number(OperatorTestPort), QStringLiteral("--accounts"), accounts});
    if (!server.waitForReadyRead(10000) || !server.readLine().startsWith("listening"))
        return false;
    QObject::connect(&server, &QProcess::readyReadStandardOutput, [&server] { server.readAllStandardOutput(); });
    return true;
}
