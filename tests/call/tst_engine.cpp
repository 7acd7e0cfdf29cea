// The SIP engine against the door-panel emulator in a network namespace of its
// own, and through Kamailio over TLS for the "auth" path.

#include "call/CallCodes.h"
#include "call/VideoFrameSink.h"
#include "core/Deployment.h"
#include "tests/call/CallTestAccount.h"
#include "tests/call/EngineRun.h"
#include "tests/call/LogCapture.h"
#include "tests/call/PanelFixture.h"
#include "tests/call/SipServerProcess.h"
#include "tests/support/DoorPanelProcess.h"
#include "tests/support/PictureCheck.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QTcpServer>
#include <QUdpSocket>

namespace {
// Gives the trimmed content, so a value read from /proc comes without its final newline. A file
// that can't be opened and an empty one both give an empty array, which is why the caller checks
// for emptiness before it relies on the value.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Replaces the whole content of the file. True only when the file opened and the write accepted as
// many bytes as the text has.
bool writeAll(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}
// Value of the panel's --answer-delay option, kept as text because it is passed on a command line.
// This pause is what lets the engine report STATE_RINGING: the tests that expect that state need a
// panel started with it, and the "panel hangs up" row of endsOnce, which runs without it, expects
// no ringing.
constexpr char RingBeforeAnswer[] = "200";
// Far longer than any wait of the tests: only a request can cut such a pause short.
constexpr int LongPauseMs = 600000;

// The engine's UDP port, from its debug line; 0 until it is written.
int engineUdpPort(const DebugCapture &debug)
{
    // The space after the group makes the match cover the complete number: "SIP ports: UDP 41001 "
    // gives 41001. Being static, the pattern is compiled once although callers poll this function.
    static const QRegularExpression portLine(QStringLiteral("^SIP ports: UDP (\\d+) "));
    for (const QString &line : debug.lines()) {
        const QRegularExpressionMatch match = portLine.match(line);
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    return 0;
}

// Runs the certificate script in the given directory, waiting up to 30 seconds, and returns the
// path of the authority it makes there. That authority has not signed the registrar's certificate,
// which is what the "unknown authority" row of auth needs.
QString otherAuthority(const QString &dir)
{
    QProcess make;
    make.start(TestEnvironment::sourceDir() + QLatin1String("/tools/certs/make-certs.sh"), {dir});
    make.waitForFinished(30000);
    return dir + QLatin1String("/ca.pem");
}
} // namespace

// Drives real engines against one panel emulator that all the tests share. The usual course is to
// note how many lines the panel has printed, start an EngineRun, wait for a state or a line,
// request the stop, wait for the end, call finish() and only then compare the recorded states,
// ends and logs. Since the panel and its output outlive each test, a test searches only from its
// noted line on, and one that restarts the panel with other options puts the answer delay back
// before it ends.
class EngineTest : public QObject
{
    Q_OBJECT

    PanelFixture m_door{QStringLiteral("dvxe")};

    // A failed check returns from this helper only, not from the test that called it; the failure
    // is still recorded against that test.
    void restartPanel(const QStringList &options)
    {
        const QString error = m_door.restart(options);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips all the tests of the class, so none runs without its panel.
        if (!PanelNamespace::canCreate())
            QSKIP("the door panel needs a network namespace: run as root");
        prepareCallTests();
        setCallTestDeployment();
        const QString error = m_door.setUp({QStringLiteral("--answer-delay"), QLatin1String(RingBeforeAnswer)});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Runs before each test and each data row. The emptied log lets a test read
    // activityLogMessages() as its own, and the account stored here leaves registration off; the
    // tests that need a registration store another one afterwards.
    void init()
    {
        clearActivityLog();
        storeAccount(QString(), false);
    }

    // The engine's pause is ten minutes here, so each step passes in time only if the request
    // itself wakes the engine: first the call target, then the message, then the stop.
    void requests_cutTheEnginesPauseShort()
    {
        DebugCapture debug;
        const int from = m_door.panel.lines().size();
        EngineRun run(LongPauseMs);
        run.start();
        // This line shows that the engine has reached its loop. A target set earlier could be
        // picked up before the first pause and would prove nothing about waking it.
        QTRY_VERIFY(activityLogMessages().contains(QStringLiteral("Linphone Core run call: iterations")));
        run.engine.setCallTarget(m_door.uri);
        QTRY_VERIFY(debug.contains(QStringLiteral("Call to ") + m_door.uri + QStringLiteral(" is in progress...")));
        run.engine.sendMessage(QStringLiteral("MUTE_OFF"));
        QVERIFY2(m_door.panel.waitForLine(QStringLiteral("MESSAGE MUTE_OFF"), from), qPrintable(m_door.panel.output()));
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
        QCOMPARE(run.ends, QList<int>{CALL_END_STOPPED});
    }

    void call_panelVideo_marksFirstDecodedFrameOnce()
    {
        // Created before the run so that it is already capturing when the engine writes its first
        // lines.
        DebugCapture debug;
        EngineRun run;
        run.start(m_door.uri);
        QVERIFY(run.waitForState(STATE_STREAMS_RUNNING));
        const QString mark = QStringLiteral("First video frame decoded");
        QTRY_VERIFY_WITH_TIMEOUT(debug.contains(mark), 10000);
        // Later frames leave no mark.
        QTest::qWait(500);
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
        // The filter keeps every line that contains the mark, so a second mark anywhere in the
        // call makes the size 2 and fails.
        QCOMPARE(debug.lines().filter(mark).size(), 1);
    }

    void heldLog_data()
    {
        QTest::addColumn<bool>("called");
        QTest::newRow("given a call target") << true;
        QTest::newRow("stopped without one (a declined ring)") << false;
    }

    // An engine started while the popup rings: its lines reach the log, in their
    // order, only once it has a call target; never without one.
    void heldLog()
    {
        QFETCH(bool, called);
        DebugCapture debug;
        EngineRun run(TLinphone::PollIntervalMs, TLinphone::LogFrom::CallTarget);
        run.start();
        // The debug output is not held back, so this line proves that the engine is up. Without
        // that wait, the empty activity log checked next could just mean that nothing had happened
        // yet.
        QTRY_VERIFY_WITH_TIMEOUT(debug.contains(QStringLiteral("SIP ports:")), 10000);
        QVERIFY(activityLogMessages().isEmpty());
        if (called) {
            run.engine.setCallTarget(m_door.uri);
            QVERIFY(run.waitForState(STATE_STREAMS_RUNNING));
            // The first three lines belong to the time before the target was set. Finding them
            // ahead of the media line shows that they were kept and released in their order, not
            // dropped.
            QVERIFY(containsInOrder(activityLogMessages(),
                                    {"Run Linphone", "Linphone run - core Setted", "Linphone Core run call: iterations",
                                     "Media streams established !"}));
        }
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
        // With a target, lines written after the release arrive too, down to the core's
        // destruction. Without one, even the lines of the stop stay out of the log.
        if (called)
            QVERIFY(activityLogMessages().contains(QStringLiteral("Linphone Core destroyed")));
        else
            QVERIFY2(activityLogMessages().isEmpty(), qPrintable(activityLogMessages().join(QLatin1Char('\n'))));
    }

    // No widget, no window system: the display filter leaves the panel's
    // picture in the engine's sink.
    void call_panelPicture_reachesTheSink()
    {
        EngineRun run;
        run.start(m_door.uri);
        QVERIFY(run.waitForState(STATE_STREAMS_RUNNING));
        // Polled while the call is up, because running streams do not mean that a frame has
        // already been decoded.
        QTRY_VERIFY_WITH_TIMEOUT(showsAPicture(run.pictures->latestFrame()), PictureTimeoutMs);
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
    }

    void call_deliversMessagesInOrder_keepsNothingAfter()
    {
        DebugCapture debug;
        // The number of lines the shared panel has printed so far. Searches start here, so a
        // MUTE_OFF or an INCOMING left by an earlier test can't satisfy the checks below.
        const int from = m_door.panel.lines().size();
        EngineRun run;
        run.start(m_door.uri);
        QVERIFY(run.waitForState(STATE_STREAMS_RUNNING));
        // Exactly one such directory may exist while this engine lives, and none at the end of the
        // test. One left behind by another engine would make the size 2 here.
        QCOMPARE(QDir(QDir::tempPath()).entryList({QStringLiteral("domivox-sip-*")}).size(), 1);

        run.engine.sendMessage(QStringLiteral("MUTE_OFF"));
        // Long enough never to stand by chance in a port number or an address in the output.
        run.engine.sendMessage(QStringLiteral("opendoor:80473196"), TLinphone::MessageLog::HideDoorCode);
        run.engine.sendMessage(QStringLiteral("hangup"));
        // Waiting for the last message is enough: the messages travel in order, so the two before
        // it have been printed by then.
        QVERIFY2(m_door.panel.waitForLine(QStringLiteral("MESSAGE hangup"), from), qPrintable(m_door.panel.output()));
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();

        QCOMPARE(m_door.panel.messages(from), QStringList({"MUTE_OFF", "opendoor:80473196", "hangup"}));
        QVERIFY(m_door.panel.waitForLine(QStringLiteral("DOOR OPEN code=80473196"), from));
        QCOMPARE(m_door.panel.lines().mid(from).filter(QRegularExpression("^INCOMING ")).size(), 1);
        // STATE_RINGING is seen because the panel delays its answer. The end of the call is
        // reported as a state and, separately, as a single entry in run.ends.
        QCOMPARE(run.states, QList<int>({STATE_RINGING, STATE_STREAMS_RUNNING, STATE_CALL_ENDED}));
        QCOMPARE(run.ends, QList<int>{CALL_END_STOPPED});

        const QStringList log = activityLogMessages();
        // "Linphone Stop" is listed twice on purpose: it is logged when the stop is requested,
        // before the call is terminated, and again after "Call is terminated."
        QVERIFY2(
            containsInOrder(log, {"Run Linphone", "Linphone run - core Setted", "Linphone Core run call: iterations",
                                  "It is now ringing remotely !", "We are connected !", "Media streams established !",
                                  "Linphone Stop", "Linphone Core run call: Terminate the call", "Call is terminated.",
                                  "Linphone Stop", "Prepare to destroy Linphone Core", "Linphone Core destroyed"}),
            qPrintable(log.join('\n')));
        // This line belongs to runs with a registration, as in auth; init() stored an account that
        // uses none.
        QVERIFY(!log.contains(QStringLiteral("Linphone run core configured")));

        QVERIFY(debug.contains(QStringLiteral("Call to ") + m_door.uri + QStringLiteral(" is in progress...")));
        QVERIFY(debug.contains(QStringLiteral("sendMessage MUTE_OFF")));
        // HideDoorCode masks only what follows the colon, and only in the log: the panel received
        // the full code above. The next check makes sure that the digits appear nowhere else in
        // the debug output either.
        QVERIFY(debug.contains(QStringLiteral("sendMessage opendoor:****")));
        QVERIFY(!debug.contains(QStringLiteral("80473196")));
        QVERIFY(
            debug.contains(QStringLiteral("Unhandled notification ") + QString::number(LinphoneCallStateOutgoingInit)));

        // The library's database (chat messages with the door code, call
        // history) went with the engine.
        QVERIFY(QDir(QDir::tempPath()).entryList({QStringLiteral("domivox-sip-*")}).isEmpty());
        QVERIFY(!QDir(QDir::homePath() + QLatin1String("/.local/share/linphone")).exists());
    }

    void messages_arriveWholeAndInOrder()
    {
        // Near twins of a command (another case, a trailing "!"), long texts of 255 and 1000
        // characters and characters outside ASCII. A text that is cut, normalised or wrongly
        // encoded on the way no longer equals its original.
        const QStringList texts{QStringLiteral("MUTE_OFF!"),
                                QStringLiteral("mute_off"),
                                QString(255, QLatin1Char('a')),
                                QString(1000, QLatin1Char('7')),
                                QStringLiteral("opendoor:\u00e9\u20ac"),
                                QStringLiteral("MUTE_OFF")};
        const int from = m_door.panel.lines().size();
        EngineRun run;
        // Handed over before the call is placed: they wait for it.
        run.start();
        for (const QString &text : texts)
            run.engine.sendMessage(text);
        run.engine.setCallTarget(m_door.uri);
        QVERIFY2(m_door.panel.waitForLine(QStringLiteral("MESSAGE MUTE_OFF"), from + 1),
                 qPrintable(m_door.panel.output()));
        // The retried comparison is the real wait: it passes only once the panel has exactly these
        // six texts, unaltered and in this order.
        QTRY_COMPARE_WITH_TIMEOUT(m_door.panel.messages(from), texts, 10000);
    }

    void intrudingCall_data()
    {
        QTest::addColumn<bool>("duringDoorCall");
        QTest::newRow("during the door call") << true;
        QTest::newRow("while waiting for the call target") << false;
    }

    // Anyone may call the engine's port: such a call is declined at once and
    // its states neither end nor stop the door call.
    void intrudingCall()
    {
        QFETCH(bool, duringDoorCall);
        // A second namespace gives the intruder a network of its own, apart from the door panel's,
        // from which it reaches the engine through the host's address.
        PanelNamespace outside(QStringLiteral("dvxo"));
        QVERIFY2(outside.up(), qPrintable(outside.errorText()));
        DebugCapture debug;
        const int from = m_door.panel.lines().size();
        EngineRun run;
        run.start(duringDoorCall ? m_door.uri : QString());
        if (duringDoorCall)
            QVERIFY(run.waitForState(STATE_STREAMS_RUNNING));
        // The intruder's target address is built from this port, so the engine's debug line must
        // have been written first.
        QTRY_VERIFY(engineUdpPort(debug) > 0);

        DoorPanelProcess intruder;
        const QString engineAddress =
            QStringLiteral("sip:resident@%1:%2").arg(outside.hostAddress()).arg(engineUdpPort(debug));
        QVERIFY2(intruder.start({QStringLiteral("--ring"), engineAddress}, outside.name()),
                 qPrintable(intruder.output()));
        // 603 is SIP's "Decline": the caller gets a final answer and is not left ringing.
        QVERIFY2(intruder.waitForLine(QStringLiteral("FAILED 603")), qPrintable(intruder.output()));
        QVERIFY(debug.contains(QStringLiteral("Incoming call declined: sip:linphone@")));

        // In the waiting row the door call is placed only after the intruder was declined, which
        // shows that the engine still accepts its target then.
        if (!duringDoorCall)
            run.engine.setCallTarget(m_door.uri);
        QVERIFY(run.waitForState(STATE_STREAMS_RUNNING));
        run.engine.sendMessage(QStringLiteral("MUTE_OFF"));
        QVERIFY2(m_door.panel.waitForLine(QStringLiteral("MESSAGE MUTE_OFF"), from), qPrintable(m_door.panel.output()));
        // Takes the panel's output from its latest INCOMING line on, which leaves out the ENDED
        // lines of earlier calls. The ".*" is needed because lastIndexOf matches a pattern against
        // the whole string.
        const QStringList doorCall = m_door.panel.lines().mid(
            m_door.panel.lines().lastIndexOf(QRegularExpression(QStringLiteral("INCOMING .*"))));
        QVERIFY2(doorCall.filter(QRegularExpression(QStringLiteral("^ENDED"))).isEmpty(),
                 qPrintable(m_door.panel.output()));
        // The exact list matters: a state coming from the intruder's call would appear as an extra
        // entry.
        QCOMPARE(run.states, QList<int>({STATE_RINGING, STATE_STREAMS_RUNNING}));
        QVERIFY(run.ends.isEmpty());
        QVERIFY(!activityLogMessages().contains(QStringLiteral("Linphone Stop")));

        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
        QCOMPARE(run.states, QList<int>({STATE_RINGING, STATE_STREAMS_RUNNING, STATE_CALL_ENDED}));
        QCOMPARE(run.ends, QList<int>{CALL_END_STOPPED});
        QCOMPARE(activityLogMessages().filter(QStringLiteral("Call is terminated.")).size(), 1);
        QVERIFY(m_door.panel.waitForLine(QStringLiteral("ENDED"), from));
    }

    void messageAnswers_data()
    {
        QTest::addColumn<QStringList>("panelOptions");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("delivered to the panel") << QStringList() << true;
        QTest::newRow("refused by the panel") << QStringList{"--refuse-messages"} << false;
    }

    // Each message is answered once, by its own id.
    void messageAnswers()
    {
        QFETCH(QStringList, panelOptions);
        QFETCH(bool, delivered);
        restartPanel(panelOptions);
        const int from = m_door.panel.lines().size();
        EngineRun run;
        run.start(m_door.uri);
        QVERIFY(run.waitForState(STATE_STREAMS_RUNNING));
        const quint64 door = run.engine.sendMessage(QStringLiteral("opendoor:12"), TLinphone::MessageLog::HideDoorCode);
        const quint64 talk = run.engine.sendMessage(QStringLiteral("MUTE_OFF"));
        // The ids are what tie an answer to its message, so the two must differ for the comparison
        // below to mean anything.
        QVERIFY(door != talk);
        QTRY_COMPARE_WITH_TIMEOUT(run.answers.size(), 2, 10000);
        QCOMPARE(run.answers, (QList<QPair<quint64, bool>>{{door, delivered}, {talk, delivered}}));
        // A refused message does not count among the panel's messages, hence 0 in that row
        // although both were answered.
        QCOMPARE(m_door.panel.messages(from).size(), delivered ? 2 : 0);
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
        // Checked again after the end: stopping must not answer a second time messages that
        // already have their answer. Compare stopBeforeTarget_noCall_endsOnce, where the stop
        // answers the one still waiting.
        QCOMPARE(run.answers.size(), 2);
        restartPanel({QStringLiteral("--answer-delay"), QLatin1String(RingBeforeAnswer)});
    }

    void endsOnce_data()
    {
        QTest::addColumn<QStringList>("panelOptions");
        QTest::addColumn<bool>("callPanel");
        QTest::addColumn<QString>("otherTarget");
        QTest::addColumn<QList<int>>("states");

        QTest::newRow("panel hangs up") << QStringList{"--hangup-after", "1"} << true << QString()
                                        << QList<int>{STATE_STREAMS_RUNNING, STATE_CALL_ENDED};
        QTest::newRow("panel busy (486)")
            << QStringList{"--refuse", "486"} << true << QString() << QList<int>{STATE_CALL_ERROR};
        QTest::newRow("panel unavailable (503)")
            << QStringList{"--refuse", "503"} << true << QString() << QList<int>{STATE_CALL_ERROR};
        // A loopback address with no SIP peer behind it, so the call fails without the panel,
        // which is not restarted for this row.
        QTest::newRow("nothing listening")
            << QStringList() << false << QStringLiteral("sip:nobody@127.0.0.1:9;transport=tcp")
            << QList<int>{STATE_CALL_ERROR};
    }

    void endsOnce()
    {
        QFETCH(QStringList, panelOptions);
        QFETCH(bool, callPanel);
        QFETCH(QString, otherTarget);
        QFETCH(QList<int>, states);
        if (callPanel)
            restartPanel(panelOptions);

        EngineRun run;
        run.start(callPanel ? m_door.uri : otherTarget);
        // The test never calls stop() here: the engine has to end by itself after a hang-up, a
        // refusal or a failed connection, and run.ends holds the same single CALL_END_STOPPED in
        // each case.
        QVERIFY(run.waitForEnd());
        run.finish();
        QCOMPARE(run.states, states);
        QCOMPARE(run.ends, QList<int>{CALL_END_STOPPED});
        QVERIFY(containsInOrder(activityLogMessages(), {"Linphone Stop", "Linphone Core destroyed"}));

        if (callPanel)
            restartPanel({QStringLiteral("--answer-delay"), QLatin1String(RingBeforeAnswer)});
    }

    void stopBeforeTarget_noCall_endsOnce()
    {
        const int from = m_door.panel.lines().size();
        EngineRun run;
        run.start();
        QTRY_VERIFY(activityLogMessages().contains(QStringLiteral("Linphone Core run call: iterations")));
        const quint64 neverSent = run.engine.sendMessage(QStringLiteral("opendoor:1"));
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
        // A message still waiting when the engine stops is answered as not delivered, so its
        // sender is not left without a result.
        QCOMPARE(run.answers, (QList<QPair<quint64, bool>>{{neverSent, false}}));
        QVERIFY(run.states.isEmpty());
        QCOMPARE(run.ends, QList<int>{CALL_END_STOPPED});
        QVERIFY(
            containsInOrder(activityLogMessages(), {"Linphone Stop", "Linphone Core run call: Terminate the call",
                                                    "Prepare to destroy Linphone Core", "Linphone Core destroyed"}));
        // An unchanged line count shows that neither a call nor the message reached the panel.
        QCOMPARE(m_door.panel.lines().size(), from);
    }

    // A registrar that takes the connection and never answers keeps the
    // registration pending for half a minute: a stop must not wait for it.
    void stopDuringRegistration_endsAtOnce()
    {
        QTcpServer silentRegistrar;
        QVERIFY(silentRegistrar.listen(QHostAddress(QStringLiteral("127.0.0.2")), SipServerProcess::TlsPort));
        Deployment silent = deployment();
        // Both servers are replaced, so the engine meets the silent registrar whichever of the two
        // it uses.
        silent.sipProduction = silent.sipTest = QStringLiteral("127.0.0.2");
        const Deployment saved = deployment();
        setDeployment(silent);
        storeAccount(randomPassword(), true);

        EngineRun run;
        run.start(m_door.uri);
        // A pending connection proves that the registration has begun; a stop before that would
        // not test the case.
        QTRY_VERIFY_WITH_TIMEOUT(silentRegistrar.hasPendingConnections(), 10000);
        run.engine.stop();
        // The result is kept and checked only after the deployment is restored, because a failing
        // QVERIFY returns at once and would leave the silent registrar in place for later tests.
        const bool ended = run.waitForEnd(5000);
        setDeployment(saved);
        QVERIFY(ended);
        run.finish();
        // The target was given at the start, yet no call state appears: the call waits for the
        // registration to be settled.
        QVERIFY(run.states.isEmpty());
        QCOMPARE(run.ends, QList<int>{CALL_END_STOPPED});
        QVERIFY(containsInOrder(activityLogMessages(), {"Linphone run core configured", "Linphone Stop",
                                                        "Registration KO", "Linphone Core destroyed"}));
    }

    // A port that another engine holds is never an engine's, though the system
    // may hand such a port to a socket that shares its address: with two ports
    // left to choose from and one held, each engine gets the other.
    void sipPort_neverOneHeldByAnotherEngine()
    {
        const QString range = QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range");
        const QByteArray before = readAll(range);
        QVERIFY(!before.isEmpty());
        // Set up before the range is changed, so the system's setting comes back on every way out,
        // including a failed check below.
        const auto restore = qScopeGuard([&] { writeAll(range, before); });
        QVERIFY(writeAll(range, "41000 41001"));
        QUdpSocket held;
        QVERIFY(held.bind(QHostAddress::Any, 41000, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
        // Repeated because one engine could get the free port by luck: with an even pick between
        // two ports, six lucky runs in a row would happen once in 64.
        for (int run = 0; run < 6; ++run) {
            DebugCapture debug;
            EngineRun idle;
            idle.start();
            QTRY_VERIFY(!debug.lines().filter(QStringLiteral("SIP ports:")).isEmpty());
            QVERIFY2(debug.contains(QStringLiteral("SIP ports: UDP 41001 ")),
                     qPrintable(debug.lines().filter("SIP ports").join('\n')));
            idle.engine.stop();
            QVERIFY(idle.waitForEnd());
            idle.finish();
        }
    }

    // Each core reaches its own engine, and an idle engine started later does
    // not take the datagrams of the call in progress.
    void twoEngines_eachGetsOnlyItsOwnCall()
    {
        restartPanel({QStringLiteral("--hangup-after"), QStringLiteral("2")});
        EngineRun calling;
        calling.start(m_door.uri);
        QVERIFY(calling.waitForState(STATE_STREAMS_RUNNING));
        EngineRun idle;
        idle.start();
        // The call ends by the panel's hang-up, whose datagram must reach the calling engine. If
        // the idle one took it, this wait would fail.
        QVERIFY(calling.waitForEnd());
        calling.finish();
        QCOMPARE(calling.states, QList<int>({STATE_STREAMS_RUNNING, STATE_CALL_ENDED}));

        idle.engine.stop();
        QVERIFY(idle.waitForEnd());
        idle.finish();
        QVERIFY(idle.states.isEmpty());
        QCOMPARE(idle.ends, QList<int>{CALL_END_STOPPED});
        restartPanel({QStringLiteral("--answer-delay"), QLatin1String(RingBeforeAnswer)});
    }

    void auth_data()
    {
        QTest::addColumn<bool>("rightAuthority");
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<QString>("registration");

        QTest::newRow("registered") << true << true << QStringLiteral("Registration OK");
        QTest::newRow("certificate of an unknown authority") << false << true << QStringLiteral("Registration KO");
        QTest::newRow("wrong password") << true << false << QStringLiteral("Registration KO");
    }

    void auth()
    {
        QFETCH(bool, rightAuthority);
        QFETCH(bool, rightPassword);
        QFETCH(QString, registration);

        const QString password = randomPassword();
        SipServerProcess registrar;
        QVERIFY2(registrar.start(m_door.space.hostAddress(), QLatin1String(UserName), password,
                                 QLatin1String(PanelUser), password),
                 qPrintable(registrar.output()));
        DoorPanelProcess panel;
        QVERIFY2(panel.start(registrar.panelOptions(PanelPortBehindRegistrar), m_door.space.name()),
                 qPrintable(panel.output()));
        // The panel must be registered before the engine calls, since the server finds it by its
        // registration.
        QVERIFY2(panel.waitForLine(QStringLiteral("REGISTERED")), qPrintable(panel.output()));

        QTemporaryDir otherCa;
        // The engine checks the registrar's certificate against this authority, so installing an
        // unrelated one makes the registration fail even with the right password.
        installRootCa(rightAuthority ? registrar.caFile() : otherAuthority(otherCa.path()));
        const QString storedPassword = rightPassword ? password : randomPassword();
        storeAccount(storedPassword, true);

        DebugCapture debug;
        EngineRun run;
        run.start(QStringLiteral("sip:panel@localhost"));
        QTRY_VERIFY_WITH_TIMEOUT(activityLogMessages().contains(registration), 10000);
        // Expected in all rows: the call is still attempted after a failed registration.
        QTRY_VERIFY(debug.contains(QStringLiteral("Call to sip:panel@localhost is in progress...")));
        if (registration == QLatin1String("Registration OK")) {
            QVERIFY(run.waitForState(STATE_STREAMS_RUNNING));
            QVERIFY(panel.waitForLine(QStringLiteral("INCOMING sip:") + QLatin1String(UserName) + '@'));
            run.engine.sendMessage(QStringLiteral("opendoor:88"), TLinphone::MessageLog::HideDoorCode);
            QVERIFY2(panel.waitForLine(QStringLiteral("DOOR OPEN code=88")), qPrintable(panel.output()));
            run.engine.stop();
        }
        // Only the registered row asked for a stop. In the other two the call fails and the engine
        // ends by itself, with STATE_CALL_ERROR as its single state.
        QVERIFY(run.waitForEnd());
        run.finish();
        QCOMPARE(run.ends, QList<int>{CALL_END_STOPPED});
        if (registration != QLatin1String("Registration OK"))
            QCOMPARE(run.states, QList<int>{STATE_CALL_ERROR});
        QVERIFY(containsInOrder(activityLogMessages(),
                                {"Linphone run core configured", registration, "Linphone Core run call: iterations"}));
        QVERIFY(debug.contains(QStringLiteral("identifiant ") + QLatin1String(UserName)));
        // Looks for the password the engine was given, so the wrong one must stay out of the debug
        // output as well.
        QVERIFY(!debug.contains(storedPassword));
    }
};

DOMIVOX_TEST_MAIN(EngineTest, QCoreApplication)
#include "tst_engine.moc"
