#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

// The optional activity log for support: one time-stamped line per event, in
// Latin-1 with CRLF, appended to "<user temp>/<application name>_log.txt" while the
// "C_activeLogs" option is on. Callable from any thread; lines never mix.
void writeActivityLog(const QString &message);

// The option as the next line follows it, at once. It is read from the store at the
// first line and then kept in memory: whoever switches it in the store (the options
// dialog) says so here too.
void setActivityLogOn(bool on);

// The log is kept within this size, so that a flood of events (a server answering
// thousands of pings a second) cannot fill the disk and a viewer still opens it: a
// line that would take it over moves it to activityLogOldPath(), replacing the part
// kept there before, and a new log begins.
constexpr qint64 ActivityLogMaxSize = 5 * 1024 * 1024;

// Empty when the user has no usable temporary folder (then nothing is written).
QString activityLogPath();
// "<user temp>/<application name>_log.old.txt": the part of the log before the last
// time it reached its size.
QString activityLogOldPath();
// Opens the log for appending, each write reaching the file at once; a log created
// here is readable by its owner alone.
bool openActivityLog(QFile &file);

// The bytes of one line as written at the given time; control characters in the
// message become blanks, so that one message is one line.
QByteArray activityLogLine(const QDateTime &when, const QString &message);
