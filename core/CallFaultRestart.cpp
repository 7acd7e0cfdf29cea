#include "core/CallFaultRestart.h"

#include <QByteArray>
#include <QList>

#include <atomic>

#if defined(Q_OS_LINUX) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define DOMIVOX_FAULT_RESTART 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#undef DOMIVOX_FAULT_RESTART
#endif
#endif

#ifdef DOMIVOX_FAULT_RESTART
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <linux/close_range.h>
#include <pthread.h>
#include <unistd.h>

extern char **environ;
#endif

namespace {
std::atomic<int> enginesRunning{0};
std::optional<CallFaultRestart::CutCall> cut;

#ifdef DOMIVOX_FAULT_RESTART
// "restarts,first restart's time,visit id" from the run before.
constexpr char NoteVariable[] = "DOMIVOX_CALL_FAULT";
constexpr int MostRestarts = 5;
constexpr long RestartWindowSeconds = 600;
constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t VisitIdSize = 128;
constexpr std::size_t NoteSize = sizeof NoteVariable + 64 + VisitIdSize;

// All that the handler uses is made before any fault: it may only make system calls.
char program[PATH_MAX];
char **arguments = nullptr;
char **environment = nullptr; // this start's, without the note, with a free slot before its end
std::size_t noteSlot = 0;
char note[NoteSize];
long restarts = 0;
long firstRestart = 0;
// Written by the GUI thread, read by the handler: a torn read names no visit, nothing worse.
char callVisit[VisitIdSize];

std::size_t appendText(char *to, std::size_t at, const char *text)
{
    while (*text && at + 1 < NoteSize)
        to[at++] = *text++;
    to[at] = '\0';
    return at;
}

std::size_t appendNumber(char *to, std::size_t at, long value)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < int(sizeof digits));
    while (n > 0 && at + 1 < NoteSize)
        to[at++] = digits[--n];
    to[at] = '\0';
    return at;
}

void say(const char *text)
{
    const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)written;
}

bool restartAllowed(long now)
{
    if (enginesRunning.load() <= 0 || !arguments || !program[0])
        return false;
    if (restarts == 0 || now - firstRestart > RestartWindowSeconds) {
        restarts = 0;
        firstRestart = now;
    }
    return restarts < MostRestarts;
}

void onFault(int signalNumber)
{
    timespec clock{};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    if (restartAllowed(long(clock.tv_sec))) {
        std::size_t at = appendText(note, 0, NoteVariable);
        at = appendText(note, at, "=");
        at = appendNumber(note, at, restarts + 1);
        at = appendText(note, at, ",");
        at = appendNumber(note, at, firstRestart);
        at = appendText(note, at, ",");
        char visit[VisitIdSize];
        std::memcpy(visit, callVisit, VisitIdSize);
        visit[VisitIdSize - 1] = '\0';
        appendText(note, at, visit);
        environment[noteSlot] = note;
        say("domivox: a fault during a call, starting again\n");
        // The sockets and files of this run go with it. The next run inherits this
        // thread's signal mask (a library's thread, inside the handler that blocks
        // the fault): it starts with none blocked, as a launch does.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
        ::execve(program, arguments, environment);
        say("domivox: cannot start again\n");
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

char **copyOf(int count, char **strings)
{
    auto **copy = static_cast<char **>(std::calloc(std::size_t(count) + 2, sizeof(char *)));
    for (int i = 0; i < count; ++i)
        copy[i] = ::strdup(strings[i]);
    return copy;
}

void takeNote()
{
    const QByteArray value = qgetenv(NoteVariable);
    qunsetenv(NoteVariable);
    if (value.isEmpty())
        return;
    const QList<QByteArray> fields = value.split(',');
    if (fields.size() < 3)
        return;
    restarts = fields.at(0).toLong();
    firstRestart = fields.at(1).toLong();
    cut = CallFaultRestart::CutCall{QString::fromUtf8(value.mid(fields.at(0).size() + fields.at(1).size() + 2))};
}

void keepEnvironment()
{
    int count = 0;
    while (environ[count])
        ++count;
    environment = copyOf(count, environ);
    noteSlot = std::size_t(count);
}
#endif
} // namespace

void CallFaultRestart::install(int argc, char **argv)
{
#ifdef DOMIVOX_FAULT_RESTART
    takeNote();
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return;
    program[length] = '\0';
    // Qt takes its own options out of argv: the next start gets them as this one did.
    arguments = copyOf(argc, argv);
    keepEnvironment();
    struct sigaction action
    {
    };
    action.sa_handler = &onFault;
    sigemptyset(&action.sa_mask);
    for (int s : FaultSignals)
        ::sigaction(s, &action, nullptr);
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
}

std::optional<CallFaultRestart::CutCall> CallFaultRestart::cutCall()
{
    return cut;
}

void CallFaultRestart::setCallVisit(const QString &id)
{
#ifdef DOMIVOX_FAULT_RESTART
    const QByteArray bytes = id.toUtf8().left(int(VisitIdSize) - 1);
    std::memset(callVisit, 0, VisitIdSize);
    std::memcpy(callVisit, bytes.constData(), std::size_t(bytes.size()));
#else
    Q_UNUSED(id);
#endif
}

CallFaultRestart::EngineRunning::EngineRunning()
{
    ++enginesRunning;
}

CallFaultRestart::EngineRunning::~EngineRunning()
{
    --enginesRunning;
}
