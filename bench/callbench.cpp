// callbench: how long a visitor waits. Times "accept → streams running" and
// "door click → message at the panel" for the SIP engine (TLinphone) and, side
// by side, for a bare liblinphone core iterated every 20 ms, over UDP to a panel
// in a network namespace and over TLS through Kamailio with registration.
// Needs root (network namespace). Prints medians of a few runs as a table.

#include "call/CallCodes.h"
#include "core/Deployment.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/StoredValueCipher.h"
#include "tests/call/EngineRun.h"
#include "tests/call/LogCapture.h"
#include "tests/call/SipServerProcess.h"
#include "tests/support/DoorPanelProcess.h"
#include "tests/support/PanelNamespace.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include <linphone/core.h>

namespace {
// Each table cell is drawn from this many repeats, run one after another.
constexpr int Runs = 5;
// Used twice: as the sleep between iterations in iterate() and as the longest wait for a panel
// line in the door loop of BareClient::call().
constexpr int BarePollMs = 20;
// Upper limit for each single wait (registration, streams, door message), not for a whole run.
constexpr int TimeoutMs = 15000;
constexpr quint64 CipherKey = 0x0123456789ABCDEFULL;
constexpr char UserName[] = "0600000000_abcd";
constexpr char Password[] = "bench-password";
constexpr int PanelPort = 5090;

// One run's result. A value still at -1 means the step was not reached; doorMs can only be set
// once streamsMs is, because the door message goes out inside a running call. median() drops the
// -1 entries.
struct Timing
{
    qint64 streamsMs = -1;
    qint64 doorMs = -1;
};

// tls selects the engine's stored Auth setting; target is the SIP address to call on that path.
struct Transport
{
    bool tls;
    QString target;
};

// A liblinphone core with nothing of ours around it, iterated every 20 ms on
// this thread.
class BareClient
{
public:
    explicit BareClient(bool tls)
    {
        const QByteArray dir = QFile::encodeName(m_dataDir.path() + QLatin1Char('/'));
        LinphoneFactory *factory = linphone_factory_get();
        linphone_factory_set_data_dir(factory, dir.constData());
        linphone_factory_set_config_dir(factory, dir.constData());
        // The null paths mean no configuration file is read, so each client starts from the
        // library's defaults and carries nothing over from the previous run.
        m_core = linphone_factory_create_core_3(factory, nullptr, nullptr, nullptr);
        LinphoneCoreCbs *cbs = linphone_factory_create_core_cbs(factory);
        linphone_core_cbs_set_call_state_changed(cbs, &BareClient::onCallState);
        linphone_core_cbs_set_user_data(cbs, this);
        // The core takes its own reference to the callbacks, so ours is released right after. They
        // are added before linphone_core_start so that no state change is missed.
        linphone_core_add_callbacks(m_core, cbs);
        linphone_core_cbs_unref(cbs);
        LinphoneTransports *transports = linphone_factory_create_transports(factory);
        // Only the transport under test gets a listening port: for UDP a random UDP port with TLS
        // disabled, for TLS a random TLS port with UDP left unbound. Random ports avoid a clash
        // with another SIP client on this machine.
        linphone_transports_set_udp_port(transports, tls ? LC_SIP_TRANSPORT_DONTBIND : LC_SIP_TRANSPORT_RANDOM);
        linphone_transports_set_tcp_port(transports, LC_SIP_TRANSPORT_DISABLED);
        linphone_transports_set_tls_port(transports, tls ? LC_SIP_TRANSPORT_RANDOM : LC_SIP_TRANSPORT_DISABLED);
        linphone_core_set_transports(m_core, transports);
        linphone_transports_unref(transports);
        linphone_core_set_video_display_filter(m_core, "MSGLXVideo");
        linphone_core_start(m_core);
    }

    // The calls are ended and the core stopped before its last reference goes. m_dataDir is
    // destroyed only after this body, so the directory still exists while the core shuts down.
    ~BareClient()
    {
        linphone_core_terminate_all_calls(m_core);
        linphone_core_stop(m_core);
        linphone_core_unref(m_core);
    }

    // Registers and iterates until the state is Ok or TimeoutMs has passed; returns whether it
    // succeeded. Nothing else iterates this core, so without the loop the registration would not
    // advance. Must come before call() on the TLS path, and its duration stays out of the Timing.
    bool registerOverTls(const QString &caFile)
    {
        // Both the certificate chain and the server name are checked, which is why the server is
        // addressed as localhost and the registrar's own CA is loaded as root.
        linphone_core_verify_server_certificates(m_core, TRUE);
        linphone_core_verify_server_cn(m_core, TRUE);
        linphone_core_set_root_ca(m_core, QFile::encodeName(caFile).constData());
        LinphoneAddress *identity = linphone_core_create_address(m_core, "sip:127.0.0.1");
        linphone_address_set_username(identity, UserName);
        // No realm or domain is given, so the password answers whichever realm the server names in
        // its challenge.
        LinphoneAuthInfo *auth = linphone_auth_info_new(UserName, nullptr, Password, nullptr, nullptr, nullptr);
        linphone_core_add_auth_info(m_core, auth);
        linphone_auth_info_unref(auth);
        LinphoneProxyConfig *proxy = linphone_core_create_proxy_config(m_core);
        linphone_proxy_config_set_identity_address(proxy, identity);
        linphone_proxy_config_set_server_addr(proxy, "sip:localhost;transport=tls");
        linphone_proxy_config_enable_register(proxy, TRUE);
        linphone_core_add_proxy_config(m_core, proxy);
        // As the default proxy, this account supplies the identity and the route for the call that
        // follows.
        linphone_core_set_default_proxy_config(m_core, proxy);
        linphone_address_unref(identity);
        QElapsedTimer waited;
        waited.start();
        while (linphone_proxy_config_get_state(proxy) != LinphoneRegistrationOk && waited.elapsed() < TimeoutMs)
            iterate();
        const bool ok = linphone_proxy_config_get_state(proxy) == LinphoneRegistrationOk;
        // Drops only our reference, after the last read of the state; the core keeps its own from
        // linphone_core_add_proxy_config.
        linphone_proxy_config_unref(proxy);
        return ok;
    }

    // Good for one call per client: m_streamsMs is not reset, so a second call would skip the wait
    // and return the first call's time. The clock starts just before the invite; a null call or a
    // timeout returns with both values at -1.
    Timing call(const QString &target, DoorPanelProcess &panel)
    {
        Timing timing;
        m_clock.start();
        LinphoneCall *call = linphone_core_invite(m_core, target.toUtf8().constData());
        while (call && m_streamsMs < 0 && m_clock.elapsed() < TimeoutMs)
            iterate();
        timing.streamsMs = m_streamsMs;
        if (timing.streamsMs < 0)
            return timing;
        // The panel process serves all runs of its path, so its output already holds the same
        // MESSAGE line from earlier runs. Counting the lines before sending makes the search start
        // behind them.
        const int from = panel.lines().size();
        LinphoneChatMessage *message =
            linphone_chat_room_create_message_from_utf8(linphone_call_get_chat_room(call), "opendoor:1");
        QElapsedTimer door;
        door.start();
        linphone_chat_message_send(message);
        linphone_chat_message_unref(message);
        while (door.elapsed() < TimeoutMs) {
            linphone_core_iterate(m_core);
            // Waiting for the line replaces the sleep of iterate(): the core still gets its turn
            // about every 20 ms, but the wait ends as soon as the line appears.
            if (panel.waitForLine(QStringLiteral("MESSAGE opendoor:1"), from, BarePollMs)) {
                timing.doorMs = door.elapsed();
                break;
            }
        }
        return timing;
    }

private:
    void iterate()
    {
        linphone_core_iterate(m_core);
        QThread::msleep(BarePollMs);
    }

    // Runs inside linphone_core_iterate, hence on the thread that called call(), so m_streamsMs
    // needs no lock. Only the first StreamsRunning counts; a later one, after a media update for
    // example, leaves the time alone.
    static void onCallState(LinphoneCore *core, LinphoneCall *, LinphoneCallState state, const char *)
    {
        auto *self =
            static_cast<BareClient *>(linphone_core_cbs_get_user_data(linphone_core_get_current_callbacks(core)));
        if (state == LinphoneCallStateStreamsRunning && self->m_streamsMs < 0)
            self->m_streamsMs = self->m_clock.elapsed();
    }

    QTemporaryDir m_dataDir;
    LinphoneCore *m_core = nullptr;
    QElapsedTimer m_clock;
    qint64 m_streamsMs = -1;
};

// Same two measurements through TLinphone, with a new engine for each run. The setting is written
// before the engine starts, and the log is cleared so that a readiness line from an earlier run
// cannot be mistaken for this one.
Timing engineCall(const Transport &transport, DoorPanelProcess &panel)
{
    clearActivityLog();
    SettingsStore().setValue(QLatin1String(SettingsKey::Auth), transport.tls);
    Timing timing;
    EngineRun run;
    // Atomic because the lambda below writes it on whichever thread emits the signal while this
    // function polls it.
    std::atomic<qint64> streamsMs{-1};
    QElapsedTimer clock;
    QObject::connect(
        &run.engine, &TLinphone::state, &run.engine,
        [&](int code) {
            if (code == STATE_STREAMS_RUNNING && streamsMs < 0)
                streamsMs = clock.elapsed();
        },
        Qt::DirectConnection);
    run.start();
    // The registration is not part of the wait being measured.
    const QString ready =
        transport.tls ? QStringLiteral("Registration OK") : QStringLiteral("Linphone Core run call: iterations");
    QElapsedTimer waited;
    waited.start();
    while (!activityLogMessages().contains(ready) && waited.elapsed() < TimeoutMs)
        QThread::msleep(2);
    // Started before the target is handed over, so the time the engine needs to notice the new
    // target is part of the result.
    clock.start();
    run.engine.setCallTarget(transport.target);
    while (streamsMs < 0 && clock.elapsed() < TimeoutMs)
        QThread::msleep(1);
    timing.streamsMs = streamsMs;
    if (timing.streamsMs >= 0) {
        const int from = panel.lines().size();
        QElapsedTimer door;
        door.start();
        run.engine.sendMessage(QStringLiteral("opendoor:1"));
        if (panel.waitForLine(QStringLiteral("MESSAGE opendoor:1"), from, TimeoutMs))
            timing.doorMs = door.elapsed();
    }
    // Also reached when the streams never ran. The lambda refers to streamsMs and clock, which are
    // destroyed before run, so the engine has to be brought to its end before this function
    // returns.
    run.engine.stop();
    run.waitForEnd();
    run.finish();
    return timing;
}

// Failed runs are left out, so the figures cover the successful ones only. For 30, -1, 10, 40, 20
// the sorted rest is 10, 20, 30, 40; index 4 / 2 = 2 gives "30 [10-40]", the upper of the two
// middle values. With no success at all the cell reads "failed".
QString median(std::vector<qint64> values)
{
    values.erase(std::remove(values.begin(), values.end(), -1), values.end());
    if (values.empty())
        return QStringLiteral("failed");
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 [%2-%3]").arg(values[values.size() / 2]).arg(values.front()).arg(values.back());
}

void printRow(const char *path, const char *client, const std::vector<Timing> &timings)
{
    std::vector<qint64> streams, door;
    for (const Timing &timing : timings) {
        streams.push_back(timing.streamsMs);
        door.push_back(timing.doorMs);
    }
    std::printf("| %-4s | %-26s | %-24s | %-24s |\n", path, client, qPrintable(median(streams)),
                qPrintable(median(door)));
    // A row can take minutes to measure; flushing shows it at once even when stdout is a pipe or a
    // file.
    std::fflush(stdout);
}

// Calls measure strictly in sequence, so runs never compete for the panel.
template<typename Measure>
std::vector<Timing> repeat(Measure measure)
{
    std::vector<Timing> timings;
    for (int i = 0; i < Runs; ++i)
        timings.push_back(measure());
    return timings;
}

// Gives the engine the account that the registrar is started with: the number and the first four
// characters of the uuid are the two halves of UserName. Needs the application object for
// applicationDirPath() and a registrar that already has its CA file.
void prepareSettings(const QString &caFile)
{
    Deployment bench;
    bench.sipProduction = bench.sipTest = QStringLiteral("localhost");
    // The same key encrypts the stored password below; with two different keys the engine could
    // not read it back.
    bench.cipherKey = CipherKey;
    setDeployment(bench);
    SettingsStore store;
    store.setValue(QLatin1String(SettingsKey::Tel), QStringLiteral("0600000000"));
    store.setValue(QLatin1String(SettingsKey::Uuid), QStringLiteral("{abcd0000-0000-4000-8000-000000000000}"));
    store.setValue(QLatin1String(SettingsKey::Driver),
                   StoredValueCipher(CipherKey).encryptToText(QLatin1String(Password)));
    const QString rootCa = QCoreApplication::applicationDirPath() + QLatin1String("/share/linphone/rootca.pem");
    QDir().mkpath(QFileInfo(rootCa).path());
    // QFile::copy does not overwrite, so a CA left by an earlier bench would stay in place and the
    // new registrar's certificate would be rejected.
    QFile::remove(rootCa);
    QFile::copy(caFile, rootCa);
}
} // namespace

int main(int argc, char *argv[])
{
    // A value set by the caller wins; the build's default fills in only when the variable is unset
    // or empty.
    if (qEnvironmentVariableIsEmpty("DOMIVOX_RUN_DIR"))
        qputenv("DOMIVOX_RUN_DIR", DOMIVOX_DEFAULT_RUN_DIR);
    if (qEnvironmentVariableIsEmpty("DOMIVOX_SOURCE_DIR"))
        qputenv("DOMIVOX_SOURCE_DIR", DOMIVOX_DEFAULT_SOURCE_DIR);
    TestEnvironment environment; // a private HOME: the user's settings stay untouched
    QCoreApplication app(argc, argv);
    if (geteuid() != 0) {
        std::fprintf(stderr, "callbench: needs root for the door panel's network namespace\n");
        return 2;
    }
    prepareCallTests();
    // Debug messages are dropped and the rest goes to stderr, which keeps the table on stdout
    // whole.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });

    // Declared before the processes, so it is destroyed after them: the namespace outlasts the
    // panels running in it.
    PanelNamespace network(QStringLiteral("dvxb"));
    DoorPanelProcess udpPanel;
    SipServerProcess registrar;
    DoorPanelProcess tlsPanel;
    // The order matters, and || stops at the first failure: the registrar needs the namespace's
    // host address, the second panel needs the options from the started registrar, and calls to it
    // can be routed only once it has registered.
    if (!network.up() || !udpPanel.start({}, network.name())
        || !registrar.start(network.hostAddress(), QLatin1String(UserName), QLatin1String(Password),
                            QStringLiteral("panel"), QLatin1String(Password))
        || !tlsPanel.start(registrar.panelOptions(PanelPort), network.name())
        || !tlsPanel.waitForLine(QStringLiteral("REGISTERED"))) {
        std::fprintf(stderr, "callbench: set-up failed\n%s\n%s\n", qPrintable(network.errorText()),
                     qPrintable(registrar.output()));
        return 1;
    }
    prepareSettings(registrar.caFile());

    const Transport udp{false, QStringLiteral("sip:panel@") + network.panelAddress()};
    const Transport tls{true, QStringLiteral("sip:panel@localhost")};
    std::printf("Medians of %d runs in ms [min-max]; the panel iterates every 20 ms.\n", Runs);
    std::printf("| path | client                     | accept -> streams running | door click -> at the panel |\n");
    std::printf("|------|----------------------------|--------------------------|--------------------------|\n");
    printRow("UDP", "engine (TLinphone, 20 ms)", repeat([&] { return engineCall(udp, udpPanel); }));
    // The temporary client lives until call() has returned, so every run has a fresh core and its
    // teardown falls outside the measured time.
    printRow("UDP", "bare core (20 ms)", repeat([&] { return BareClient(false).call(udp.target, udpPanel); }));
    printRow("TLS", "engine (TLinphone, 20 ms)", repeat([&] { return engineCall(tls, tlsPanel); }));
    printRow("TLS", "bare core (20 ms)", repeat([&] {
                 BareClient client(true);
                 // A failed registration yields a Timing with both values at -1, which counts as a
                 // failed run.
                 return client.registerOverTls(registrar.caFile()) ? client.call(tls.target, tlsPanel) : Timing{};
             }));
    return 0;
}
