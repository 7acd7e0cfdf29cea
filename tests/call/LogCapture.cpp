#include "LogCapture.h"

#include "ActivityLog.h"

#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {
DebugCapture *currentCapture = nullptr;
}

QStringList activityLogMessages()
{
    QFile file(activityLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d{1,2}:\\d\\d:\\d\\d "));
    QStringList messages;
    for (const QByteArray &line : file.readAll().split('\n')) {
        QString text = QString::fromLatin1(line);
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        if (!text.isEmpty())
            messages.append(text.remove(stamp));
    }
    return messages;
}

void clearActivityLog()
{
    QFile::remove(activityLogPath());
}

bool containsInOrder(const QStringList &lines, const QStringList &expected)
{
    int next = 0;
    for (const QString &line : lines)
        if (next < expected.size() && line == expected.at(next))
            ++next;
    return next == expected.size();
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
        QMutexLocker locker(&capture->m_lock);
        capture->m_lines.append(message);
    }
    if (capture->m_previous)
        capture->m_previous(type, context, message);
}

QStringList DebugCapture::lines() const
{
    QMutexLocker locker(&m_lock);
    return m_lines;
}

bool DebugCapture::contains(const QString &text) const
{
    for (const QString &line : lines())
        if (line.contains(text))
            return true;
    return false;
}
