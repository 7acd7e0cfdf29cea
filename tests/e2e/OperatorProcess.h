#pragma once

#include "tests/support/LineProcess.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The operator emulator (domivox-operator) as a process of its own: it "mails"
// activation codes into a file, records every message on the wire and takes
// commands (ring, ...) on its standard input.
class OperatorProcess
{
public:
    struct WireMessage
    {
        bool fromClient = false;
        QJsonObject message;
    };

    // folder receives the code file, the wire record and the accounts.
    bool start(const QString &folder, const QString &certificate, const QString &key, int port,
               const QStringList &options);
    void stop() { m_process.stop(); }
    void command(const QString &line) { m_process.writeLine(line); }
    // Waits for a line beginning with prefix, from the given line index on.
    bool waitForLine(const QString &prefix, int timeoutMs = 15000, int fromIndex = 0)
    {
        return m_process.waitForLine(prefix, fromIndex, timeoutMs);
    }
    QStringList lines() { return m_process.lines(); }
    QString output() { return m_process.output(); }

    // The last activation code mailed; empty before the first.
    QString mailedCode() const;
    QList<WireMessage> wire() const;
    // Messages of one direction whose type is one of types, in order.
    QList<QJsonObject> messages(bool fromClient, const QStringList &types) const;

private:
    LineProcess m_process;
    QString m_folder;
};
