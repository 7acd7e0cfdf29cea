#include "core/ActivityLog.h"

#include "core/OwnerOnlyFiles.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/UserTempPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// The GUI thread and the SIP engine thread both append; one at a time keeps lines whole.
// A std::mutex, not a QMutex: ThreadSanitizer sees it (our Qt is not instrumented).
std::mutex logMutex;

// What the lines share, under logMutex. Opening the settings and the file for each
// line froze the window for 100 ms in a burst of call requests.
struct LogState
{
    std::optional<bool> on;
    // Open while it is the file at the log's path.
    QFile file;
};

LogState &logState()
{
    static LogState state;
    return state;
}

QString logFileEnding(const char *ending)
{
    const QString folder = userTempPath();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + QCoreApplication::applicationName() + QLatin1String(ending);
}

// The user may remove the log while the program runs, or another program move it away:
// the lines then go to a new file at the path, not to the one left open.
bool isStillAt(const QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat open = {};
    struct stat named = {};
    return fstat(file.handle(), &open) == 0 && stat(QFile::encodeName(path).constData(), &named) == 0
           && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
#else
    // Elsewhere an open file can be neither removed nor moved.
    return QFileInfo::exists(path);
#endif
}

bool keepOpen(QFile &file)
{
    if (file.isOpen() && file.fileName() == activityLogPath() && isStillAt(file, file.fileName()))
        return true;
    file.close();
    return openActivityLog(file);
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
    // Unbuffered: a crash loses no line already written.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // What the program does is the user's business alone.
    if (created)
        file.setPermissions(OwnerOnlyFileMode);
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

void setActivityLogOn(bool on)
{
    const std::lock_guard<std::mutex> lock(logMutex);
    LogState &log = logState();
    log.on = on;
    // Switched off, the program holds nothing of the log.
    if (!on)
        log.file.close();
}

void writeActivityLog(const QString &message)
{
    const std::lock_guard<std::mutex> lock(logMutex);
    LogState &log = logState();
    if (!log.on)
        log.on = SettingsStore().value(SettingsKey::ActiveLogs).toBool();
    if (!*log.on)
        return;

    const QByteArray line = activityLogLine(QDateTime::currentDateTime(), message);
    if (!keepOpen(log.file))
        return;
    if (log.file.size() + line.size() > ActivityLogMaxSize) {
        startNewActivityLog(log.file);
        if (!openActivityLog(log.file))
            return;
    }
    log.file.write(line);
}
