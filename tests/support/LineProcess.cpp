/*
 * Starts a program and splits its standard output into whole lines. Output is collected on demand:
 * readLines moves what has arrived into m_partial and m_lines, and the waits and lines() call it.
 * Between starts m_lines only grows, so a line index stays valid until the next start clears the
 * list. waitForLine and waitForExit poll in short slices and run the event loop in between, so the
 * test's own handlers can run meanwhile.
 */
#include "tests/support/LineProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {
constexpr int StartTimeoutMs = 5000;
constexpr int StopTimeoutMs = 10000;
constexpr int PollSliceMs = 2;
} // namespace

LineProcess::~LineProcess()
{
    stop();
}

bool LineProcess::start(const QString &program, const QStringList &arguments, const QString &readyPrefix,
                        bool mergeErrors, const QProcessEnvironment &environment)
{
    m_lines.clear();
    m_partial.clear();
    m_process.setProcessChannelMode(mergeErrors ? QProcess::MergedChannels : QProcess::SeparateChannels);
    m_process.setProcessEnvironment(environment);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(StartTimeoutMs))
        return false;
    return readyPrefix.isEmpty() || waitForLine(readyPrefix);
}

void LineProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks with SIGTERM first and kills only after the time-out, so stopping can take up to twice
    // StopTimeoutMs, 20 seconds.
    m_process.terminate();
    if (!m_process.waitForFinished(StopTimeoutMs))
        m_process.kill();
    m_process.waitForFinished(StopTimeoutMs);
}

bool LineProcess::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

bool LineProcess::waitForExit(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired())
            return false;
        readLines();
        QCoreApplication::processEvents();
        m_process.waitForFinished(PollSliceMs);
    }
    // The last output can arrive together with the exit, so it is collected once more. False means
    // a time-out or a crash; a non-zero exit code still gives true.
    readLines();
    return m_process.exitStatus() == QProcess::NormalExit;
}

void LineProcess::writeLine(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
    m_process.waitForBytesWritten();
}

void LineProcess::readLines()
{
    m_partial += m_process.readAllStandardOutput();
    int end;
    // After "ab\ncd" the list gains "ab" while "cd" waits for its line end. Decoding whole lines
    // only keeps a UTF-8 character split between two reads intact.
    while ((end = m_partial.indexOf('\n')) >= 0) {
        m_lines.append(QString::fromUtf8(m_partial.left(end)));
        m_partial.remove(0, end + 1);
    }
}

bool LineProcess::waitForLine(const QString &prefix, int fromIndex, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        readLines();
        for (int i = fromIndex; i < m_lines.size(); ++i)
            if (m_lines.at(i).startsWith(prefix))
                return true;
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        // Wakes as soon as the process writes, and keeps our own events going.
        QCoreApplication::processEvents();
        m_process.waitForReadyRead(PollSliceMs);
    }
}

QStringList LineProcess::lines()
{
    readLines();
    return m_lines;
}

QString LineProcess::output()
{
    // Reading standard error empties it, so a second call adds only what came since.
    return lines().join(QLatin1Char('\n')) + QLatin1Char('\n')
           + QString::fromLocal8Bit(m_process.readAllStandardError());
}
