/*
 * Reads activity log files as Latin-1 text, whole or as messages with the stamp cut off, and
 * matches expected messages against such a list in one greedy pass.
 */
#include "tests/support/ActivityLogFile.h"

#include "core/ActivityLog.h"

#include <QFile>
#include <QRegularExpression>

QString activityLog()
{
    QFile file(activityLogPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

QStringList activityLogMessagesIn(const QString &path)
{
    QFile file(path);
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

bool containsInOrder(const QStringList &lines, const QStringList &expected)
{
    // Each expected entry uses up one line, so {a, a} needs two equal lines; an empty expected
    // list matches at once.
    int next = 0;
    for (const QString &line : lines)
        if (next < expected.size() && line == expected.at(next))
            ++next;
    return next == expected.size();
}
