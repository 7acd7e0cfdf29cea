#pragma once

#include "tests/support/ActivityLogFile.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

// The activity log's messages without their time stamps, in order.
QStringList activityLogMessages();
void clearActivityLog();

// Collects the debug output of every thread while it exists, and passes each message
// on once to the handler that was installed before the first capture. Captures may
// nest (each sees what is written during its own life) and end in any order.
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture &) = delete;
    DebugCapture &operator=(const DebugCapture &) = delete;

    QStringList lines() const;
    bool contains(const QString &text) const;
    void append(const QString &line);

private:
    // A std::mutex: ThreadSanitizer sees it (our Qt is not instrumented).
    mutable std::mutex m_lock;
    QStringList m_lines;
};
