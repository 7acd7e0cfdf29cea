#pragma once

#include "tests/support/ChildProcess.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// A child process whose output is collected line by line as it comes, for
// the emulators and the program that the tests start.
class LineProcess
{
public:
    LineProcess() = default;
    ~LineProcess();
    LineProcess(const LineProcess &) = delete;
    LineProcess &operator=(const LineProcess &) = delete;

    // Starts the program; with readyPrefix, also waits for a line that begins with it.
    // mergeErrors collects the standard error (Qt's debug output) among the lines.
    bool start(const QString &program, const QStringList &arguments, const QString &readyPrefix = QString(),
               bool mergeErrors = false,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    void stop();
    bool isRunning() const;
    qint64 processId() const { return m_process.processId(); }
    // Waits for the process to end by itself; its exit code once it has.
    bool waitForExit(int timeoutMs);
    int exitCode() const { return m_process.exitCode(); }
    // Writes one line to the process's standard input.
    void writeLine(const QString &line);

    // Waits for a line beginning with prefix, from the given line index on.
    bool waitForLine(const QString &prefix, int fromIndex = 0, int timeoutMs = 10000);
    QStringList lines();
    // Everything it printed, for a failure message.
    QString output();

private:
    void readLines();

    ChildProcess m_process;
    QStringList m_lines;
    QByteArray m_partial;
};
