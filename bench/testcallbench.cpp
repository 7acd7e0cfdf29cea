// testcallbench: a week of periodic test calls and more, driven quickly. The
// controller runs here, logged in over TLS to the operator emulator (a process
// of its own, as the real server would be); the test call's SIP server is our
// door-panel emulator in a network namespace. Each tick of the test call's
// timer opens the hidden call window; once the emulator has its streams
// running the window is closed, as the end of the test call closes it, and the
// next tick follows. After the 10th call and every BENCH_STEP (100) calls to
// the last (BENCH_RUNS, 1000): the process's private memory, anonymous memory,
// threads and open descriptors. Prints a table. Needs root (the namespace).
#include "bench/BenchSupport.h"
#include "call/CallCodes.h"
#include "call/LinphoneLogging.h"
#include "call/Mainappli.h"
#include "controller/UserSettings.h"
#include "core/FreedMemory.h"
#include "tests/support/DoorPanelProcess.h"
#include "tests/support/PanelNamespace.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int TimeoutMs = 20000;
constexpr int BaselineCall = 10;

struct Usage
{
    int call = 0;
    double privateMiB = 0;
    double anonymousMiB = 0;
    int threads = 0;
    int descriptors = 0;
};

// Private memory is the dirty part: the clean part (library and font pages)
// counts as private only while no other process maps the same pages.
double smapsMiB(const QByteArray &rollup, const QByteArray &key)
{
    for (const QByteArray &line : rollup.split('\n'))
        if (line.startsWith(key))
            return double(line.mid(key.size()).trimmed().split(' ').value(0).toLongLong()) / 1024;
    return 0;
}

Usage usage(int call)
{
    Usage u;
    u.call = call;
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (rollup.open(QIODevice::ReadOnly)) {
        const QByteArray text = rollup.readAll();
        u.privateMiB = smapsMiB(text, "Private_Dirty:");
        u.anonymousMiB = smapsMiB(text, "Anonymous:");
    }
    u.threads = int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    u.descriptors = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    return u;
}

Mainappli *callWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Mainappli *>(w))
            return window;
    return nullptr;
}

int linesStartingWith(DoorPanelProcess &panel, const QString &prefix)
{
    const QStringList lines = panel.lines();
    return int(
        std::count_if(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.startsWith(prefix); }));
}

// One test call: the tick, the streams running at both ends, the window closed
// and gone, the call ended at the SIP server too.
bool testCall(UserSettings &controller, DoorPanelProcess &sipServer, int number)
{
    controller.timer_test_call_timeout();
    QPointer<Mainappli> window = callWindow();
    if (!window)
        return false;
    bool streaming = false;
    QObject::connect(window, &Mainappli::state, window,
                     [&](int state) { streaming |= state == STATE_STREAMS_RUNNING; });
    const auto bothStreaming = [&] {
        return streaming && linesStartingWith(sipServer, QStringLiteral("STREAMS")) >= number;
    };
    if (!spinUntil(bothStreaming, TimeoutMs))
        return false;
    window->close();
    const auto ended = [&] {
        return window.isNull() && linesStartingWith(sipServer, QStringLiteral("ENDED")) >= number;
    };
    return spinUntil(ended, TimeoutMs);
}

int environmentNumber(const char *name, int fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    FreedMemory::keepThresholdsFixed(); // as the client does
    TestEnvironment environment;
    QApplication app(argc, argv);
    routeLinphoneLogToDebug();
    const int calls = std::max(BaselineCall, environmentNumber("BENCH_RUNS", 1000));
    const int step = std::max(1, environmentNumber("BENCH_STEP", 100));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.25")); // a test build: port 9444
    TestCertificates certs;
    PanelNamespace network(QStringLiteral("dvxc"));
    if (!certs.isValid() || !network.up()) {
        std::fprintf(stderr, "testcallbench: no certificates or no namespace (run as root): %s\n",
                     qPrintable(network.errorText()));
        return 1;
    }
    setTestDeployment(certs.caFile());
    DoorPanelProcess sipServer;
    if (!sipServer.start({}, network.name())) {
        std::fprintf(stderr, "testcallbench: the SIP server emulator did not start: %s\n",
                     qPrintable(sipServer.output()));
        return 1;
    }
    Deployment withSipServer = deployment();
    withSipServer.sipTest = network.panelAddress();
    setDeployment(withSipServer);

    QProcess server;
    if (!startOperatorEmulator(server, certs, environment.root())) {
        std::fprintf(stderr, "testcallbench: the operator emulator did not start on port %d\n", OperatorTestPort);
        return 1;
    }

    storeBenchClient();
    std::vector<Usage> samples;
    int done = 0;
    {
        UserSettings controller;
        controller.show();
        if (!spinUntil([&] { return putAway(controller); }, TimeoutMs)) {
            std::fprintf(stderr, "testcallbench: the client did not log in\n");
            return 1;
        }
        samples.push_back(usage(0));
        for (done = 0; done < calls; ++done) {
            if (!testCall(controller, sipServer, done + 1)) {
                std::fprintf(stderr, "testcallbench: test call %d did not go through: %s\n", done + 1,
                             qPrintable(sipServer.lines().mid(sipServer.lines().size() - 4).join(QLatin1Char(' '))));
                break;
            }
            if (done + 1 == BaselineCall || (done + 1) % step == 0 || done + 1 == calls)
                samples.push_back(usage(done + 1));
        }
    }
    server.closeWriteChannel();
    server.terminate();
    server.waitForFinished();
    if (done < BaselineCall)
        return 1;

    const Usage &baseline =
        *std::find_if(samples.begin(), samples.end(), [](const Usage &u) { return u.call == BaselineCall; });
    const Usage &last = samples.back();
    std::printf("%d test calls in one process (%d asked), each to the SIP server emulator until its streams run.\n\n",
                done, calls);
    std::printf("From the %dth call to the %dth: private memory %+.2f MiB, anonymous %+.2f MiB, threads %+d, "
                "descriptors %+d.\n\n",
                BaselineCall, last.call, last.privateMiB - baseline.privateMiB,
                last.anonymousMiB - baseline.anonymousMiB, last.threads - baseline.threads,
                last.descriptors - baseline.descriptors);
    std::printf("| after call | private MiB | anonymous MiB | threads | descriptors |\n|---|---|---|---|---|\n");
    for (const Usage &u : samples)
        std::printf("| %d | %.2f | %.2f | %d | %d |\n", u.call, u.privateMiB, u.anonymousMiB, u.threads, u.descriptors);
    return done == calls ? 0 : 1;
}
