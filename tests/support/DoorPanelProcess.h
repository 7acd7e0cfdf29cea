#pragma once

#include "tests/support/LineProcess.h"

#include <QString>
#include <QStringList>

// The door-panel emulator (tools/doorpanel), run in a network namespace or on
// this host, with its output lines collected as they come.
class DoorPanelProcess
{
public:
    // Starts the emulator (inside networkNamespace unless empty) and waits for READY.
    bool start(const QStringList &options, const QString &networkNamespace = QString());
    void stop() { m_process.stop(); }

    // Waits for a line beginning with prefix, from the given line index on.
    bool waitForLine(const QString &prefix, int fromIndex = 0, int timeoutMs = 10000)
    {
        return m_process.waitForLine(prefix, fromIndex, timeoutMs);
    }
    QStringList lines() { return m_process.lines(); }
    // The texts of the chat messages received so far, in order, from a line index on.
    QStringList messages(int fromIndex = 0);
    QString output() { return m_process.output(); }

private:
    LineProcess m_process;
};
