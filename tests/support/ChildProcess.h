#pragma once

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

// A helper program of a test that ends with the test, even when the test crashes:
// a daemon left behind would hold ctest's output pipe open until its time-out.
class ChildProcess : public QProcess
{
protected:
    void setupChildProcess() override { prctl(PR_SET_PDEATHSIG, SIGTERM); }
};
