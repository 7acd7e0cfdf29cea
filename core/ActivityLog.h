#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

// The optional activity log for support: one time-stamped line per event, in
// Latin-1 with CRLF, appended to "<user temp>/<application name>_log.txt" while the
// "C_activeLogs" option is on. Callable from any thread; lines never mix.
void writeActivityLog(const QString &message);

// Empty when the user has no usable temporary folder (then nothing is written).
QString activityLogPath();
// Opens the log for appending; a log created here is readable by its owner alone.
bool openActivityLog(QFile &file);

// The bytes of one line as written at the given time; control characters in the
// message become blanks, so that one message is one line.
QByteArray activityLogLine(const QDateTime &when, const QString &message);
