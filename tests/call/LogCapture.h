#pragma once

#include "ActivityLogFile.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

// The activity log's messages without their time stamps, in order.
QStringList activityLogMessages();
void clearActivityLog();

// Collects the debug output of every thread while it exists, and passes it on.
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();
    QStringList lines() const;
    bool contains(const QString &text) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    // A std::mutex: ThreadSanitizer sees it (our Qt is not instrumented).
    mutable std::mutex m_lock;
    QStringList m_lines;
    QtMessageHandler m_previous;
};
