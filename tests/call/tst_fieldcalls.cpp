// Calls on networks shaped like residents' homes, to our door-panel emulator
// and to a panel on another SIP stack (VP8, and H.264 only). The test runs in a
// network namespace of its own, which is the resident's PC: a link to the panel,
// and another link holding a routed IPv4 and IPv6 address whose default routes
// lead nowhere (or no default route at all), the registrar on loopback.

#include "call/CallCodes.h"
#include "tests/call/CallTestAccount.h"
#include "tests/call/EngineRun.h"
#include "tests/call/LogCapture.h"
#include "tests/call/SipServerProcess.h"
#include "tests/support/DoorPanelProcess.h"
#include "tests/support/IndependentPanel.h"
#include "tests/support/PanelNamespace.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/SoundAnalysis.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

namespace {

enum class Panel {
    Ours,
    Vp8,
    H264
};
enum class Route {
    Default,
    None
};
constexpr char HomeLink[] = "dvxhome";
constexpr char HomeAddress4[] = "192.168.77.10/24";
constexpr char HomeAddress6[] = "2001:db8:77::10/64";
constexpr char NowhereRouter4[] = "192.168.77.1";
constexpr char NowhereRouter6[] = "2001:db8:77::1";
constexpr int FrameWaitMs = 20000;
// The panel's own tone (baresip's sine source).
constexpr double PanelToneHz = 440;
// Long enough a stretch of each side of "talk" to hear what the panel got.
constexpr int ListenMs = 3000;
// Left out at each edge of a stretch: the jitter buffers' delay and the panel's start.
constexpr double EdgeSeconds = 0.7;

QVector<double> stretch(const QVector<double> &samples, int rate, double fromSeconds, double toSeconds)
{
    const int from = qMax(0, int(fromSeconds * rate));
    const int to = qMin(samples.size(), int(toSeconds * rate));
    return to > from ? samples.mid(from, to - from) : QVector<double>();
}

bool ip(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ip"), arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Both ends of the pair stay here: what goes out on it reaches nobody.
bool makeHomeLink()
{
    const QString link = QLatin1String(HomeLink);
    return ip({"link", "add", link, "type", "veth", "peer", "name", link + QLatin1String("-x")})
           && ip({"link", "set", link, "up"}) && ip({"link", "set", link + QLatin1String("-x"), "up"})
           && ip({"addr", "add", QLatin1String(HomeAddress4), "dev", link})
           && ip({"addr", "add", QLatin1String(HomeAddress6), "dev", link, "nodad"});
}

bool setDefaultRoutes(Route route)
{
    ip({"route", "del", "default"});
    ip({"-6", "route", "del", "default"});
    if (route == Route::None)
        return true;
    return ip({"route", "add", "default", "via", QLatin1String(NowhereRouter4)})
           && ip({"-6", "route", "add", "default", "via", QLatin1String(NowhereRouter6)});
}
} // namespace

Q_DECLARE_METATYPE(Panel)
Q_DECLARE_METATYPE(Route)

// The call's account; with auth, registered at a registrar on loopback.
static bool prepareAccount(SipServerProcess &registrar, bool auth)
{
    const QString password = randomPassword();
    if (auth) {
        if (!registrar.start(QStringLiteral("127.0.0.1"), QLatin1String(UserName), password, QStringLiteral("other"),
                             randomPassword()))
            return false;
        installRootCa(registrar.caFile());
    }
    clearActivityLog();
    storeAccount(password, auth);
    return true;
}

class FieldCallsTest : public QObject
{
    Q_OBJECT

    // An IPv4-only panel and an IPv6-only one.
    PanelNamespace m_panel4{QStringLiteral("dvxf")};
    PanelNamespace m_panel6{QStringLiteral("dvxg")};

private slots:
    void initTestCase()
    {
        if (!PanelNamespace::canCreate())
            QSKIP("the door panels need network namespaces: run as root");
        prepareCallTests();
        setCallTestDeployment();
        QVERIFY2(m_panel4.up() && m_panel4.removePanelAddresses(true), qPrintable(m_panel4.errorText()));
        QVERIFY2(m_panel6.up() && m_panel6.removePanelAddresses(false), qPrintable(m_panel6.errorText()));
        QVERIFY(makeHomeLink());
    }

    void call_data()
    {
        QTest::addColumn<Panel>("panel");
        QTest::addColumn<bool>("ipv6");
        QTest::addColumn<Route>("route");
        QTest::addColumn<bool>("auth");

        QTest::newRow("ours, IPv4, dual-stack PC") << Panel::Ours << false << Route::Default << false;
        QTest::newRow("ours, IPv4, registrar on loopback") << Panel::Ours << false << Route::Default << true;
        QTest::newRow("VP8, IPv4-only, dual-stack PC") << Panel::Vp8 << false << Route::Default << false;
        QTest::newRow("H.264, IPv4-only, dual-stack PC") << Panel::H264 << false << Route::Default << false;
        QTest::newRow("H.264, IPv6-only, dual-stack PC") << Panel::H264 << true << Route::Default << false;
        QTest::newRow("VP8, IPv6-only, no default route") << Panel::Vp8 << true << Route::None << false;
        QTest::newRow("H.264, IPv4-only, no default route") << Panel::H264 << false << Route::None << false;
        QTest::newRow("H.264, IPv4-only, registrar on loopback") << Panel::H264 << false << Route::Default << true;
        QTest::newRow("VP8, IPv4-only, registrar on loopback, no default route")
            << Panel::Vp8 << false << Route::None << true;
    }

    // The media go to and from the PC's own address on the route to the panel, in
    // the panel's family: the picture arrives, the panel sends its media to us,
    // takes the chat messages and hears the hang-up.
    void call()
    {
        QFETCH(Panel, panel);
        QFETCH(bool, ipv6);
        QFETCH(Route, route);
        QFETCH(bool, auth);
        QVERIFY(setDefaultRoutes(route));
        const PanelNamespace &space = ipv6 ? m_panel6 : m_panel4;
        const QString ours = ipv6 ? space.hostAddress6() : space.hostAddress();
        const QString theirs = ipv6 ? space.panelAddress6() : space.panelAddress();
        const QString target = QStringLiteral("sip:panel@") + (ipv6 ? '[' + theirs + ']' : theirs);

        DoorPanelProcess emulator;
        IndependentPanel independent;
        if (panel == Panel::Ours)
            QVERIFY2(emulator.start({QStringLiteral("--answer-delay"), QStringLiteral("200")}, space.name()),
                     qPrintable(emulator.output()));
        else
            QVERIFY2(
                independent.start(space.name(),
                                  panel == Panel::H264 ? IndependentPanel::Codec::H264 : IndependentPanel::Codec::Vp8,
                                  ipv6 ? IndependentPanel::Family::IPv6 : IndependentPanel::Family::IPv4),
                qPrintable(independent.output()));

        SipServerProcess registrar;
        QVERIFY2(prepareAccount(registrar, auth), qPrintable(registrar.output()));

        DebugCapture debug;
        EngineRun run;
        run.start(target);
        if (auth)
            QTRY_VERIFY_WITH_TIMEOUT(activityLogMessages().contains(QStringLiteral("Registration OK")), 10000);
        QVERIFY2(run.waitForState(STATE_STREAMS_RUNNING, 15000),
                 qPrintable(debug.lines().join('\n') + emulator.output() + independent.output()));
        QVERIFY(debug.contains(QStringLiteral("Media address %1 towards %2").arg(ours, theirs)));
        QTRY_VERIFY_WITH_TIMEOUT(debug.contains(QStringLiteral("First video frame decoded")), FrameWaitMs);

        run.engine.sendMessage(QStringLiteral("MUTE_OFF"));
        run.engine.sendMessage(QStringLiteral("opendoor:4711"), TLinphone::MessageLog::HideDoorCode);
        QTRY_COMPARE_WITH_TIMEOUT(run.answers.size(), 2, 10000);
        QCOMPARE(run.answers.at(0).second && run.answers.at(1).second, true);
        if (panel == Panel::Ours) {
            QCOMPARE(emulator.messages(), QStringList({"MUTE_OFF", "opendoor:4711"}));
        } else {
            // The panel sends its media where we said, in our family.
            const QString mediaTo = ipv6 ? '[' + ours + "]:" : ours + ':';
            QVERIFY2(independent.waitFor(QStringLiteral("starting RTCP with remote ") + mediaTo),
                     qPrintable(independent.output()));
            QCOMPARE(independent.messages(), QStringList({"MUTE_OFF", "opendoor:4711"}));
        }

        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
        QVERIFY(!debug.contains(QStringLiteral("Hang-up unanswered")));
        if (panel == Panel::Ours)
            QVERIFY2(emulator.waitForLine(QStringLiteral("ENDED")), qPrintable(emulator.output()));
        else
            QVERIFY2(independent.waitFor(QStringLiteral("session closed")), qPrintable(independent.output()));
    }

    void panelHangsUp_data()
    {
        QTest::addColumn<bool>("auth");
        QTest::newRow("direct") << false;
        QTest::newRow("registrar on loopback") << true;
    }

    // The panel's own hang-up reaches us: the address we gave it for the dialog is
    // on its route too, not the registrar's.
    void panelHangsUp()
    {
        QFETCH(bool, auth);
        QVERIFY(setDefaultRoutes(Route::Default));
        DoorPanelProcess emulator;
        QVERIFY2(emulator.start({QStringLiteral("--hangup-after"), QStringLiteral("1")}, m_panel4.name()),
                 qPrintable(emulator.output()));
        SipServerProcess registrar;
        QVERIFY2(prepareAccount(registrar, auth), qPrintable(registrar.output()));
        EngineRun run;
        run.start(QStringLiteral("sip:panel@") + m_panel4.panelAddress());
        QVERIFY(run.waitForEnd());
        run.finish();
        QCOMPARE(run.states, QList<int>({STATE_STREAMS_RUNNING, STATE_CALL_ENDED}));
    }

    // The panel hears the PC's microphone (a steady tone) only once "talk" has been
    // asked for (MUTE_OFF), never before; the PC plays the panel's sound.
    void sound_bothWays_microphoneOnlyAfterTalk()
    {
        QVERIFY(setDefaultRoutes(Route::Default));
        PulseAudioServer sound(PulseAudioServer::NullSink | PulseAudioServer::ToneSource);
        QVERIFY2(sound.start(), qPrintable(sound.errorString()));
        const QString played = QDir::tempPath() + QLatin1String("/played.wav");
        QVERIFY2(sound.startRecording(QLatin1String(PulseAudioServer::SinkName), played),
                 qPrintable(sound.errorString()));
        IndependentPanel panel;
        QVERIFY2(panel.start(m_panel4.name(), IndependentPanel::Codec::Vp8, IndependentPanel::Family::IPv4),
                 qPrintable(panel.output()));
        storeAccount(QString(), false);

        EngineRun run;
        run.start(QStringLiteral("sip:panel@") + m_panel4.panelAddress());
        QVERIFY2(run.waitForState(STATE_STREAMS_RUNNING, 15000), qPrintable(panel.output()));
        QElapsedTimer sinceAnswer;
        sinceAnswer.start();
        QTest::qWait(ListenMs);
        const double talkAt = sinceAnswer.elapsed() / 1000.0;
        run.engine.sendMessage(QStringLiteral("MUTE_OFF"));
        QVERIFY2(panel.waitFor(QStringLiteral("\"MUTE_OFF\"")), qPrintable(panel.output()));
        QTest::qWait(ListenMs);
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
        QVERIFY2(panel.waitFor(QStringLiteral("session closed")), qPrintable(panel.output()));
        sound.stopRecording();

        int rate = 0;
        const QVector<double> heard = wavSamples(panel.receivedSoundFile(), &rate);
        QVERIFY2(heard.size() > 2 * rate, qPrintable(panel.receivedSoundFile()));
        const QVector<double> beforeTalk = stretch(heard, rate, EdgeSeconds, talkAt - EdgeSeconds);
        const QVector<double> afterTalk =
            stretch(heard, rate, talkAt + EdgeSeconds, talkAt + ListenMs / 1000.0 - EdgeSeconds);
        const double toneBefore = tonePower(beforeTalk, rate, PulseAudioServer::ToneHz);
        const double toneAfter = tonePower(afterTalk, rate, PulseAudioServer::ToneHz);
        qInfo("panel heard: rms %.5f then %.5f, tone power %.3g then %.3g", rms(beforeTalk), rms(afterTalk), toneBefore,
              toneAfter);
        QVERIFY2(rms(beforeTalk) < 0.001, "the panel heard the microphone before talk");
        QVERIFY2(rms(afterTalk) > 0.01 && toneAfter > 1000 * toneBefore,
                 "the panel did not hear the microphone after talk");

        const QVector<double> ours = wavSamples(played, &rate);
        QVERIFY2(ours.size() > rate, "nothing was played");
        const double offTone = qMax(tonePower(ours, rate, 300), tonePower(ours, rate, 700));
        qInfo("PC played: rms %.5f, tone power %.3g, off-tone %.3g", rms(ours), tonePower(ours, rate, PanelToneHz),
              offTone);
        QVERIFY2(tonePower(ours, rate, PanelToneHz) > 20 * offTone, "the PC did not play the panel's tone");
    }
};

DOMIVOX_TEST_MAIN(FieldCallsTest, QCoreApplication)
#include "tst_fieldcalls.moc"
