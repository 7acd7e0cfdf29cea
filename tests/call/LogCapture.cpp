#include "tests/call/LogCapture.h"

#include "core/ActivityLog.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace {

// The live captures and the handler our own one forwards to, shared by every thread.
std::mutex registryLock;
std::vector<DebugCapture *> captures;
QtMessageHandler forward = nullptr;
bool installed = false;

void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QtMessageHandler next;
    {
        const std::lock_guard<std::mutex> locker(registryLock);
        for (DebugCapture *capture : captures)
            capture->append(message);
        next = forward;
    }
    if (next)
        next(type, context, message);
}

} // namespace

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
    const std::lock_guard<std::mutex> locker(registryLock);
    // Installed once: taking our own handler as the one to forward to would recurse
    // without end, and so would a handler installed above ours that forwards to it.
    if (!installed) {
        forward = qInstallMessageHandler(captureHandler);
        installed = true;
    }
    captures.push_back(this);
}

DebugCapture::~DebugCapture()
{
    const std::lock_guard<std::mutex> locker(registryLock);
    captures.erase(std::find(captures.begin(), captures.end(), this));
    if (!captures.empty())
        return;
    // A handler installed above ours since then stays, and ours stays below it,
    // forwarding only.
    const QtMessageHandler top = qInstallMessageHandler(forward);
    if (top == captureHandler)
        installed = false;
    else
        qInstallMessageHandler(top);
}

void DebugCapture::append(const QString &line)
{
    const std::lock_guard<std::mutex> locker(m_lock);
    m_lines.append(line);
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
