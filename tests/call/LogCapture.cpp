#include "LogCapture.h"

#include "ActivityLog.h"

#include <QFile>

namespace {
DebugCapture *currentCapture = nullptr;
}

QStringList activityLogMessages()
{
    return activityLogMessagesIn(activityLogPath());
}

void clearActivityLog()
{
    QFile::remove(activityLogPath());
}

DebugCapture::DebugCapture()
{
    currentCapture = this;
    m_previous = qInstallMessageHandler(&DebugCapture::handler);
}

DebugCapture::~DebugCapture()
{
    qInstallMessageHandler(m_previous);
    currentCapture = nullptr;
}

void DebugCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    DebugCapture *capture = currentCapture;
    if (!capture)
        return;
    {
        const std::lock_guard<std::mutex> locker(capture->m_lock);
        capture->m_lines.append(message);
    }
    if (capture->m_previous)
        capture->m_previous(type, context, message);
}

QStringList DebugCapture::lines() const
{
    const std::lock_guard<std::mutex> locker(m_lock);
    return m_lines;
}

bool DebugCapture::contains(const QString &text) const
{
    for (const QString &line : lines())
        if (line.contains(text))
            return true;
    return false;
}
