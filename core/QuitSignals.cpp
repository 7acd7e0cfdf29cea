/*
 * Carries a Unix signal from its handler into the event loop. The handler writes one byte into a
 * pipe, the notifier on the read end wakes the loop, and readPipe emits received for each byte.
 * The pipe belongs to the process, so one object at a time can hold it.
 */
#include "core/QuitSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
constexpr int CaughtSignals[] = {SIGTERM, SIGINT, SIGHUP};
// One pipe for the process: the handlers reach no object.
int pipeEnds[2] = {-1, -1};

void writeSignalNumber(int signalNumber)
{
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // The handler may interrupt code that is about to read errno, which write can change.
    const int savedErrno = errno;
    // A full pipe already holds a signal waiting to be read: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = savedErrno;
}
#endif
} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
}

QuitSignals::~QuitSignals()
{
#ifdef Q_OS_UNIX
    if (!notifier)
        return;
    // The default actions come back before the pipe closes, or a late signal would write to a
    // closed or reused descriptor.
    for (int caught : CaughtSignals)
        std::signal(caught, SIG_DFL);
    delete notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
#endif
}

bool QuitSignals::install()
{
#ifdef Q_OS_UNIX
    if (notifier || pipeEnds[0] >= 0)
        return notifier != nullptr;
    if (::pipe(pipeEnds) != 0)
        return false;
    // Without O_NONBLOCK a full pipe would hang the handler, and readPipe's loop would block once
    // the pipe is empty.
    for (int end : pipeEnds) {
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
        ::fcntl(end, F_SETFD, FD_CLOEXEC); // not inherited by the programs we start
    }
    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
    struct sigaction action = {};
    action.sa_handler = &writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int caught : CaughtSignals)
        if (::sigaction(caught, &action, nullptr) != 0)
            return false;
    return true;
#else
    return false;
#endif
}

void QuitSignals::readPipe()
{
#ifdef Q_OS_UNIX
    unsigned char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1)
        emit received(number);
#endif
}
