#include "ActivityLog.h"

#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "UserTempPath.h"

#include <QCoreApplication>
#include <QFile>

#include <mutex>

namespace {
// The GUI thread and the SIP engine thread both append; one at a time keeps lines whole.
// A std::mutex, not a QMutex: ThreadSanitizer sees it (our Qt is not instrumented).
std::mutex logMutex;

QString logFileEnding(const char *ending)
{
    const QString folder = userTempPath();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + QCoreApplication::applicationName() + QLatin1String(ending);
}

// The log so far becomes the old part; where it cannot be moved (a viewer holding it
// on Windows), it starts again empty rather than grow without end.
void startNewActivityLog(QFile &file)
{
    file.close();
    QFile::remove(activityLogOldPath());
    if (!QFile::rename(file.fileName(), activityLogOldPath()) && file.open(QIODevice::ReadWrite))
        file.resize(0);
    file.close();
}
} // namespace

QString activityLogPath()
{
    return logFileEnding("_log.txt");
}

QString activityLogOldPath()
{
    return logFileEnding("_log.old.txt");
}

bool openActivityLog(QFile &file)
{
    file.setFileName(activityLogPath());
    if (file.fileName().isEmpty())
        return false;
    const bool created = !file.exists();
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    // What the program does is the user's business alone.
    if (created)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QByteArray activityLogLine(const QDateTime &when, const QString &message)
{
    // Messages may carry peer text (a server's close reason): a line break in it
    // would forge a time-stamped line of its own.
    QString text = message;
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return (when.toString(QStringLiteral("yyyy-MM-dd H:mm:ss ")) + text + QLatin1String("\r\n")).toLatin1();
}

void writeActivityLog(const QString &message)
{
    if (!SettingsStore().value(SettingsKey::ActiveLogs).toBool())
        return;

    const QByteArray line = activityLogLine(QDateTime::currentDateTime(), message);
    const std::lock_guard<std::mutex> lock(logMutex);
    QFile file;
    if (!openActivityLog(file))
        return;
    if (file.size() + line.size() > ActivityLogMaxSize) {
        startNewActivityLog(file);
        if (!openActivityLog(file))
            return;
    }
    file.write(line);
}
