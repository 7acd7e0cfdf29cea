// burstbench: a burst of call requests, as the client's event loop lives it. The
// controller runs here, logged in over TLS on loopback to the operator emulator
// (domivox-operator, a process of its own, as the real server would be), which is
// told to send the whole burst at once. A probe timer on the GUI thread records
// how late each of its ticks comes: the longest lateness is the longest the window
// was frozen. The handler's own cost is timed apart, request by request. Prints a
// table.
#include "bench/BenchSupport.h"
#include "call/LinphoneLogging.h"
#include "call/Mainappli.h"
#include "controller/UserSettings.h"
#include "controller/d_trayinfo.h"
#include "core/SettingsKeys.h"
#include "server/websocket.h"
#include "tests/controller/ControllerTestSupport.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnvironment.h"
#include "tools/operator/OperatorServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int ProbeMs = 5;
constexpr int TimeoutMs = 60000;

struct Usage
{
    qint64 residentKiB = 0;
    int threads = 0;
};

// Read from the kernel's text for this process, so the emulator, a process of its own, is not
// counted. Fields stay 0 when the file cannot be opened or a line is absent.
Usage usage()
{
    QFile status(QStringLiteral("/proc/self/status"));
    Usage u;
    if (!status.open(QIODevice::ReadOnly))
        return u;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmRSS:   123456 kB" loses its six-character label, then its padding, and the part
        // before the next space gives 123456.
        if (line.startsWith("VmRSS:"))
            u.residentKiB = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        else if (line.startsWith("Threads:"))
            u.threads = line.mid(8).trimmed().toInt();
    }
    return u;
}

// The request the emulator sends for "ring panelN 127.0.0.1 1 4321 1".
OperatorServer::CallRequest request(int i)
{
    return {QStringLiteral("panel%1").arg(i), QStringLiteral("127.0.0.1"), 1, QStringLiteral("4321"),
            QStringLiteral("1")};
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// Counts the showings of a window.
class ShowCounter : public QObject
{
public:
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        // The event is only watched: returning true would keep it from the window.
        return false;
    }
};

// How late each tick of a timer comes, from start() until stop().
class EventLoopProbe : public QObject
{
public:
    EventLoopProbe()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(ProbeMs);
        connect(&timer, &QTimer::timeout, this, [this] {
            // The clock runs from the previous tick, so a tick 12 ms after it counts as 7 ms late,
            // and one that comes a little early gives a negative value. A loop blocked for 50 ms
            // yields one late tick of 45 ms, not ten, as Qt does not queue up missed timeouts.
            lateness.push_back(double(clock.nsecsElapsed()) / 1e6 - ProbeMs);
            clock.restart();
        });
    }
    void start()
    {
        lateness.clear();
        clock.start();
        timer.start();
    }
    void stop() { timer.stop(); }
    std::vector<double> lateness;

private:
    QTimer timer;
    QElapsedTimer clock;
};

struct Result
{
    qint64 burstMs = 0;
    double maxLateMs = 0;
    double p99LateMs = 0;
    double handlerMedianUs = 0;
    double handlerMaxUs = 0;
    // Taken with the client logged in, just before the burst and again once it has settled: the
    // difference is what the burst added, not what starting the client cost.
    Usage before, after;
    int popupsShown = 0;
    int callWindows = 0;
};

void closeCallWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Mainappli *>(w))
            window->close();
    // Waits until the windows are gone, not just hidden: a deletion put off with deleteLater()
    // runs only as the loop spins, and a window left over would be counted in the next mode.
    spinUntil(
        [] {
            const auto all = QApplication::topLevelWidgets();
            return std::none_of(all.cbegin(), all.cend(), [](QWidget *w) { return qobject_cast<Mainappli *>(w); });
        },
        TimeoutMs);
}

// Runs one mode from a fresh store and a new controller, against an emulator both modes share.
// False when the login or the burst times out; result is then incomplete and must not be printed.
bool runMode(QProcess &server, bool automaticAnswer, int burst, Result *result)
{
    // Clears the store, so it has to come before the settings of this mode; these are synced
    // before the controller is built.
    storeBenchClient();
    SettingsStore store;
    store.setValue(SettingsKey::ModeDisplayCall, automaticAnswer ? 1 : 0);
    store.setValue(SettingsKey::ActiveLogs, 1); // the heavier case: every request is logged
    store.sync();

    UserSettings controller;
    controller.show();
    // The burst must wait for this, or the time of logging in would be measured with it.
    if (!spinUntil([&] { return putAway(controller); }, TimeoutMs)) {
        std::fprintf(stderr, "burstbench: the client did not log in\n");
        return false;
    }
    auto *popup = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<d_trayinfo *>(w))
                return p;
        return static_cast<d_trayinfo *>(nullptr);
    }();
    int handled = 0;
    ShowCounter popups;
    popup->installEventFilter(&popups);
    websocket *link = controller.findChild<websocket *>();
    // Qt calls directly connected slots in the order of connection, so those the controller
    // connected to this signal earlier have returned by the time the count goes up.
    QObject::connect(link, &websocket::onWSTextMessageReceived, &controller, [&] { ++handled; });

    EventLoopProbe probe;
    result->before = usage();
    QElapsedTimer burstClock;
    probe.start();
    burstClock.start();
    // Gathered first and written in one go, so that the requests are not spaced out by the loop
    // that builds them.
    QByteArray commands;
    for (int i = 1; i <= burst; ++i)
        commands += QStringLiteral("ring panel%1 127.0.0.1 1 4321 1\n").arg(i).toLatin1();
    server.write(commands);
    if (!spinUntil([&] { return handled == burst; }, TimeoutMs)) {
        std::fprintf(stderr, "burstbench: %d of %d requests handled\n", handled, burst);
        return false;
    }
    // Read before the settling time below, which would otherwise add its 300 ms to the figure.
    result->burstMs = burstClock.elapsed();
    // The predicate never holds, so the loop spins for the full time. The probe is still running:
    // late work counts towards the lateness, and even a tiny burst leaves room for ticks, without
    // which there would be no maximum to take below.
    spinUntil([] { return false; }, 300); // what the last requests left to do
    probe.stop();
    result->after = usage();
    result->maxLateMs = *std::max_element(probe.lateness.begin(), probe.lateness.end());
    result->p99LateMs = percentile(probe.lateness, 0.99);
    result->popupsShown = popups.shown;
    const auto all = QApplication::topLevelWidgets();
    // Counted, like the popups, before the handler is called again below, so that those extra
    // calls cannot add to the figures of the burst.
    result->callWindows =
        int(std::count_if(all.cbegin(), all.cend(), [](QWidget *w) { return qobject_cast<Mainappli *>(w); }));

    // The handler alone, request by request, while the offer stands.
    std::vector<double> micros;
    QElapsedTimer clock;
    for (int i = 1; i <= burst; ++i) {
        // Building the JSON text stays outside the timed stretch; the clock starts right before
        // the handler.
        const QString text = QString::fromUtf8(QJsonDocument(OperatorServer::callMessage(request(i))).toJson());
        clock.start();
        controller.onWSTextMessageReceived(text);
        micros.push_back(double(clock.nsecsElapsed()) / 1e3);
    }
    result->handlerMedianUs = percentile(micros, 0.5);
    result->handlerMaxUs = *std::max_element(micros.begin(), micros.end());
    popup->removeEventFilter(&popups);
    popup->on_Raccroche_clicked();
    closeCallWindows();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    TestEnvironment environment;
    QApplication app(argc, argv);
    routeLinphoneLogToDebug(); // as the program does: to the debug output, not to the table
    const int burst = qEnvironmentVariableIsSet("BENCH_BURST") ? qEnvironmentVariableIntValue("BENCH_BURST") : 1000;
    QCoreApplication::setApplicationVersion(QStringLiteral("2.25")); // a test build: port 9444
    TestCertificates certs;
    if (!certs.isValid()) {
        std::fprintf(stderr, "burstbench: no test certificates\n");
        return 1;
    }
    setTestDeployment(certs.caFile());

    QProcess server;
    if (!startOperatorEmulator(server, certs, environment.root())) {
        std::fprintf(stderr, "burstbench: the operator emulator did not start on port %d\n", OperatorTestPort);
        return 1;
    }

    Result off, on;
    // The second mode is skipped when the first fails. Either way the emulator is stopped before
    // the result is looked at, so a failure does not leave it running.
    const bool ok = runMode(server, false, burst, &off) && runMode(server, true, burst, &on);
    server.closeWriteChannel();
    server.terminate();
    server.waitForFinished();
    if (!ok)
        return 1;

    std::printf("%d call requests sent at once by the operator emulator to the logged-in client.\n\n", burst);
    std::printf("| | automatic answer off | automatic answer on |\n|---|---|---|\n");
    std::printf("| all requests handled, ms | %lld | %lld |\n", off.burstMs, on.burstMs);
    std::printf("| event loop: longest lateness of a %d ms probe tick, ms | %.1f | %.1f |\n", ProbeMs, off.maxLateMs,
                on.maxLateMs);
    std::printf("| event loop: 99th percentile of that lateness, ms | %.2f | %.2f |\n", off.p99LateMs, on.p99LateMs);
    std::printf("| handler per request, median [max], µs | %.0f [%.0f] | %.0f [%.0f] |\n", off.handlerMedianUs,
                off.handlerMaxUs, on.handlerMedianUs, on.handlerMaxUs);
    std::printf("| popups shown | %d | %d |\n", off.popupsShown, on.popupsShown);
    std::printf("| call windows opened | %d | %d |\n", off.callWindows, on.callWindows);
    // KiB divided by 1024: 204800 KiB prints as 200.0.
    std::printf("| resident memory before → after, MiB | %.1f → %.1f | %.1f → %.1f |\n",
                off.before.residentKiB / 1024.0, off.after.residentKiB / 1024.0, on.before.residentKiB / 1024.0,
                on.after.residentKiB / 1024.0);
    std::printf("| threads before → after | %d → %d | %d → %d |\n", off.before.threads, off.after.threads,
                on.before.threads, on.after.threads);
    return 0;
}
