/*
 * Runs the door-panel emulator as a child process and turns its standard output into a list of
 * lines to search, count and wait for. The queries read the pipe first, so their answers cover
 * what the panel has written by then. The list grows until the next start() clears it; a caller
 * interested in later lines notes the list's size and passes it to waitForLine().
 */
#include "DoorPanelProcess.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {
constexpr char MessagePrefix[] = "MESSAGE ";
constexpr int PollSliceMs = 2;
}

DoorPanelProcess::~DoorPanelProcess()
{
    stop();
}

bool DoorPanelProcess::start(const QStringList &options, const QString &networkNamespace)
{
    m_lines.clear();
    m_partial.clear();
    // The emulator is a tool, not what a sanitizer build checks: a report in
    // one of its libraries must not end the panel in the middle of a test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TSAN_OPTIONS"));
    m_process.setProcessEnvironment(environment);
    const QString panel = TestEnvironment::runDir() + QLatin1String("/domivox-doorpanel");
    // "ip netns exec" replaces itself with the panel, so terminate() reaches the panel and not a
    // wrapper.
    if (networkNamespace.isEmpty())
        m_process.start(panel, options);
    else
        m_process.start(QStringLiteral("ip"), QStringList{"netns", "exec", networkNamespace, panel} + options);
    return m_process.waitForStarted(5000) && waitForLine(QStringLiteral("READY"));
}

void DoorPanelProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

void DoorPanelProcess::readLines()
{
    m_partial += m_process.readAllStandardOutput();
    int end;
    // Text becomes a line at its newline: "REA" stays in m_partial until "DY" and the newline
    // arrive.
    while ((end = m_partial.indexOf('\n')) >= 0) {
        m_lines.append(QString::fromUtf8(m_partial.left(end)));
        m_partial.remove(0, end + 1);
    }
}

bool DoorPanelProcess::waitForLine(const QString &prefix, int fromIndex, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        readLines();
        for (int i = fromIndex; i < m_lines.size(); ++i)
            if (m_lines.at(i).startsWith(prefix))
                return true;
        // Checked after the search, so a line already read counts even when the deadline has
        // passed or the panel has ended.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        // Wakes as soon as the panel writes, and keeps our own events going.
        QCoreApplication::processEvents();
        m_process.waitForReadyRead(PollSliceMs);
    }
}

QStringList DoorPanelProcess::lines()
{
    readLines();
    return m_lines;
}

QStringList DoorPanelProcess::messages()
{
    QStringList texts;
    for (const QString &line : lines())
        if (line.startsWith(QLatin1String(MessagePrefix)))
            texts.append(line.mid(int(qstrlen(MessagePrefix))));
    return texts;
}

int DoorPanelProcess::count(const QString &prefix)
{
    int n = 0;
    for (const QString &line : lines())
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

QString DoorPanelProcess::output()
{
    // Reading standard error empties it: a second call returns just what came since.
    return lines().join(QLatin1Char('\n')) + QLatin1Char('\n')
        + QString::fromLocal8Bit(m_process.readAllStandardError());
}
