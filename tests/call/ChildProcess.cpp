/*
 * Ends a child process within bounded waits: ten seconds after the request, two more after a kill.
 */
#include "ChildProcess.h"

#include <QProcess>

namespace {
constexpr int GraceMs = 10000;
constexpr int KilledMs = 2000;
}

void stopChild(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(GraceMs))
        process.kill();
    process.waitForFinished(KilledMs);
}
