// The real program, logged in to the operator emulator with automatic answer on,
// called by a hostile door panel of our own (tools/hostile-panel) in a network
// namespace: the two inputs that crashed the SIP libraries (seven VP8 packets,
// from the panel and from another host; an answer whose video payload types do
// not match its rtpmap lines), and a fault during a call. Each leaves the program
// serving: the next call request rings and places its call.
#include "core/Deployment.h"
#include "core/SettingsKeys.h"
#include "core/StoredValueCipher.h"
#include "core/VisitHistory.h"
#include "tests/hardening/RealProgram.h"
#include "tests/support/ActivityLogFile.h"
#include "tests/support/LineProcess.h"
#include "tests/support/PanelNamespace.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestMain.h"
#include "tools/operator/OperatorServer.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

namespace {
using namespace realprogram;
constexpr char PanelUser[] = "panel";
// Generous: a start and a call on a loaded two-core machine.
constexpr int StepTimeoutMs = 30000;
constexpr char VideoReplay[] = "vp8-seven-packets.rtpdump";
constexpr char RemappingAnswer[] = "sdp-answer-payload-remap.sdp";

// Decides what the test waits for once the panel has its INVITE. In the last case the panel
// behaves, and the test itself sends the signal.
enum class Hostility {
    PanelSendsPackets,
    OtherHostSendsPackets,
    AnswerRemapsPayloadType,
    FaultDuringCall
};

// Read from the source tree, not from the copied program folder, so the tests need the sources at
// hand.
QString reproducer(const char *name)
{
    return TestEnvironment::sourceDir() + QLatin1String("/tests/hardening/reproducers/") + QLatin1String(name);
}

QString hostilePanel()
{
    return TestEnvironment::sourceDir() + QLatin1String("/tools/hostile-panel/hostile-panel.py");
}

// Text that is not a JSON object parses to an empty one, whose type reads as an empty string, so
// it simply does not count as a login.
bool isLogin(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object().value(QLatin1String("type")).toString()
           == QLatin1String("login");
}

// Compares whole lines, not parts: "APP START " is found only with its trailing space.
int count(const QStringList &lines, const QString &line)
{
    return int(lines.count(line));
}

// With 20 lines and a count of 15 it starts at index 5; with fewer lines than asked for, the start
// is held at 0 and all of them come back.
QString lastLines(const QStringList &lines, int count)
{
    return lines.mid(std::max(0, int(lines.size()) - count)).join(QLatin1Char('\n'));
}

// The program runs in its own process, so its log can only be followed through the file, looked up
// again at every poll.
QStringList activityLogLines()
{
    return activityLogMessagesIn(TestEnvironment::current().activityLogFile());
}
} // namespace

// One server and one client serve all rows, while the panel is started anew for each. Qt Test runs
// the slots in the order declared, and that order matters: the hostile calls need a running
// client, and the last test leaves it dead.
class TestHostileMedia : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hostileCall_programServesTheNextCall_data();
    void hostileCall_programServesTheNextCall();
    void faultNotToRestartFrom_endsTheProgram_data();
    void faultNotToRestartFrom_endsTheProgram();

private:
    // Starts the program with this left by a run before (none when empty) and waits for its login.
    void startClient(const QString &faultNote);
    // Counts over the server's whole life, so callers compare it with a value taken earlier.
    int loginCount() const;
    void startPanel(const QStringList &options);
    // Sends a call request; the panel's first line of that call.
    int ring();
    // The index keeps lines of an earlier call from matching. Waits that share one index prove
    // that the lines came, not in which order.
    bool waitForPanel(const QString &prefix, int from) { return m_panel.waitForLine(prefix, from, StepTimeoutMs); }
    // The ends of both, as a failure message has room for little.
    QString everyOutput()
    {
        return QStringLiteral("--- client\n%1\n--- panel\n%2")
            .arg(lastLines(m_client.lines(), 15), lastLines(m_panel.lines(), 6));
    }
    Visit latestVisit() const;

    // Members are destroyed in reverse order: the two processes go before the namespace, the
    // server and the folder they use.
    QTemporaryDir m_programDir;
    TestCertificates m_certs;
    OperatorServer m_server;
    PanelNamespace m_space{QStringLiteral("dvxm")};
    LineProcess m_panel;
    LineProcess m_client;
};

void TestHostileMedia::initTestCase()
{
    if (!PanelNamespace::canCreate())
        QSKIP("the hostile panel needs a network namespace and the operator port 443: run as root");
    const QString dir = m_programDir.path();
    QVERIFY(m_certs.isValid());
    QVERIFY(copyProgram(dir, m_certs.caFile()));
    Deployment shipped;
    QStringList faults;
    // Reads the copy that the program will read and makes it this process's deployment, so that
    // the code stored below is enciphered with the key the program deciphers it with.
    QVERIFY2(loadDeployment(dir + QLatin1String("/deployment.ini"), false, &shipped, &faults),
             qPrintable(faults.join(QLatin1Char('\n'))));
    setDeployment(shipped);
    QString error;

    QSslConfiguration tls;
    QVERIFY2(OperatorServer::serverTls(m_certs.certificateFile(), m_certs.keyFile(), &tls, &error), qPrintable(error));
    QVERIFY2(m_server.listen(tls, QHostAddress::LocalHost, ProductionPort), qPrintable(m_server.errorString()));
    // The same four values go into the program's settings below; if they differed, its login would
    // not match the account.
    m_server.addAccount({Tel, Mail, Uuid, Code});
    QVERIFY2(m_space.up(), qPrintable(m_space.errorText()));

    // Registered and logging in, every ring answered at once.
    QSettings store(TestEnvironment::current().settingsFile(), QSettings::IniFormat);
    store.setValue(SettingsKey::Import, true);
    store.setValue(SettingsKey::Tel, Tel);
    store.setValue(SettingsKey::Mail, Mail);
    store.setValue(SettingsKey::Uuid, Uuid);
    store.setValue(SettingsKey::Driver, StoredValueCipher(deployment().cipherKey).encryptToText(Code));
    store.setValue(SettingsKey::Etat, 4);
    store.setValue(SettingsKey::ModeDisplayCall, 1);
    store.setValue(SettingsKey::ActiveLogs, 1);
    // Another process reads this file, and QSettings may hold its writes back, so they must be on
    // disk before the client starts.
    store.sync();

    startClient(QString());
}

void TestHostileMedia::startClient(const QString &faultNote)
{
    if (m_client.isRunning())
        m_client.stop();
    // Taken after the old client has stopped and before the new one starts, so only a login of the
    // new one can exceed it.
    const int before = loginCount();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the program's windows run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!faultNote.isEmpty())
        environment.insert(QStringLiteral("DOMIVOX_CALL_FAULT"), faultNote);
    // A failed check leaves only this helper: the failure is recorded, but the calling test goes
    // on.
    QVERIFY2(m_client.start(m_programDir.filePath(QStringLiteral("domivox")), {}, QString(), true, environment),
             qPrintable(m_client.output()));
    QTRY_VERIFY2_WITH_TIMEOUT(loginCount() > before, qPrintable(everyOutput()), StepTimeoutMs);
}

int TestHostileMedia::loginCount() const
{
    return int(std::count_if(m_server.received().cbegin(), m_server.received().cend(), isLogin));
}

void TestHostileMedia::cleanupTestCase()
{
    m_client.stop();
    m_panel.stop();
}

void TestHostileMedia::startPanel(const QStringList &options)
{
    // A new panel is needed because its behaviour is fixed by the options it starts with.
    m_panel.stop();
    const QStringList command =
        QStringList{"netns", "exec", m_space.name(), "/usr/bin/python3", hostilePanel(), "serve"} + options;
    // The program started is "ip", which runs the panel's script inside the namespace; READY is
    // the line that tells the panel is up.
    QVERIFY2(m_panel.start(QStringLiteral("ip"), command, QStringLiteral("READY")), qPrintable(m_panel.output()));
}

int TestHostileMedia::ring()
{
    // A request during a call joins it: the one before must be over.
    const auto enginesGone = [] {
        const QStringList log = activityLogLines();
        // Only the lines of the latest run count. A run ended by a fault leaves a "Run Linphone"
        // without its "destroyed" line, and over the whole log the two counts would then never
        // agree again.
        const QStringList thisRun = log.mid(int(log.lastIndexOf(QStringLiteral("APP START "))));
        return count(thisRun, QStringLiteral("Run Linphone"))
               == count(thisRun, QStringLiteral("Linphone Core destroyed"));
    };
    // Failures here only warn, as the function returns an int; the caller's wait for the panel
    // then fails and prints both outputs.
    if (!QTest::qWaitFor(enginesGone, StepTimeoutMs))
        qWarning("an engine is still running");
    // Read before the request is sent, so that even the first line of a quick panel falls within
    // the range searched.
    const int from = m_panel.lines().size();
    const OperatorServer::CallRequest call{
        QLatin1String(PanelUser), m_space.panelAddress(), 1, QStringLiteral("1234"), {}};
    if (m_server.sendCall(call) != 1)
        qWarning("the call request reached no logged-in client");
    return from;
}

Visit TestHostileMedia::latestVisit() const
{
    // Loaded anew at each call, because the program writes the history meanwhile. The first entry
    // is taken as the latest, and an empty history gives a default Visit.
    const QVector<Visit> visits = VisitHistory().load().visits;
    return visits.isEmpty() ? Visit() : visits.first();
}

void TestHostileMedia::hostileCall_programServesTheNextCall_data()
{
    QTest::addColumn<int>("hostility");
    QTest::addColumn<QStringList>("panelOptions");
    QTest::addColumn<int>("outcome");
    const QString replay = reproducer(VideoReplay);
    QTest::newRow("VP8 packets from the panel")
        << int(Hostility::PanelSendsPackets) << QStringList{"--replay", replay, "--hangup-after", "3"}
        << int(VisitOutcome::AnsweredAutomatically);
    QTest::newRow("VP8 packets from another host")
        << int(Hostility::OtherHostSendsPackets) << QStringList{"--hangup-after", "3"}
        << int(VisitOutcome::AnsweredAutomatically);
    // No hangup option here: the client itself has to end the call, and the test waits for its BYE
    // at the panel.
    QTest::newRow("answer remapping a payload type")
        << int(Hostility::AnswerRemapsPayloadType) << QStringList{"--answer", reproducer(RemappingAnswer)}
        << int(VisitOutcome::Failed);
    // The visit is first recorded as answered and must read as failed once the program has started
    // again.
    QTest::newRow("fault during a call") << int(Hostility::FaultDuringCall) << QStringList()
                                         << int(VisitOutcome::Failed);
}

void TestHostileMedia::hostileCall_programServesTheNextCall()
{
    QFETCH(int, hostility);
    QFETCH(QStringList, panelOptions);
    QFETCH(int, outcome);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    if (Hostility(hostility) == Hostility::FaultDuringCall)
        QSKIP("a sanitizer's own fault handler reports the fault: no restart in its builds");
#endif
    QVERIFY(m_client.isRunning());
    startPanel(panelOptions);
    // Both counts are taken before the call, so that the checks below see only what this row adds.
    const int starts = count(activityLogLines(), QStringLiteral("APP START "));
    const int logins = loginCount();

    const int call = ring();
    QVERIFY2(waitForPanel(QStringLiteral("INVITE "), call), qPrintable(everyOutput()));
    switch (Hostility(hostility)) {
    case Hostility::PanelSendsPackets:
        // The offer asks for no more than the call window shows.
        QVERIFY2(waitForPanel(QStringLiteral("VP8 FMTP max-fs=3600;max-fr=30"), call), qPrintable(everyOutput()));
        QVERIFY2(waitForPanel(QStringLiteral("REPLAYED 7"), call), qPrintable(everyOutput()));
        QVERIFY2(waitForPanel(QStringLiteral("HANGUP"), call), qPrintable(everyOutput()));
        break;
    case Hostility::OtherHostSendsPackets: {
        QVERIFY2(waitForPanel(QStringLiteral("OFFER video "), call), qPrintable(everyOutput()));
        // The last match is the newest offer, should the panel have printed others before.
        const QString offer = m_panel.lines().filter(QRegularExpression(QStringLiteral("^OFFER video "))).last();
        const QStringList fields = offer.split(QLatin1Char(' '));
        // Guards the indexes below: "OFFER", "video" and the three values handed on to the sender
        // make five fields.
        QCOMPARE(fields.size(), 5);
        // From this side of the link: an address that is not the panel's.
        LineProcess sender;
        QVERIFY2(sender.start(QStringLiteral("/usr/bin/python3"),
                              {hostilePanel(), "send", reproducer(VideoReplay), fields[2], fields[3], fields[4]},
                              QStringLiteral("REPLAYED 7")),
                 qPrintable(sender.output()));
        QVERIFY2(waitForPanel(QStringLiteral("HANGUP"), call), qPrintable(everyOutput()));
        break;
    }
    case Hostility::AnswerRemapsPayloadType:
        QTRY_VERIFY2_WITH_TIMEOUT(
            activityLogLines().contains(QStringLiteral("Reponse du portier refusee : type de media sans nom (rtpmap)")),
            qPrintable(everyOutput()), StepTimeoutMs);
        QVERIFY2(waitForPanel(QStringLiteral("BYE"), call), qPrintable(everyOutput()));
        break;
    case Hostility::FaultDuringCall: {
        QVERIFY2(waitForPanel(QStringLiteral("ACK"), call), qPrintable(everyOutput()));
        // The answered visit must be on record before the fault, or the later change to failed
        // could not be told from a visit that was never answered.
        QTRY_COMPARE_WITH_TIMEOUT(int(latestVisit().outcome), int(VisitOutcome::AnsweredAutomatically), StepTimeoutMs);
        QElapsedTimer sinceFault;
        sinceFault.start();
        // A real SIGSEGV sent from outside takes the place of a fault inside a library.
        QVERIFY(::kill(pid_t(m_client.processId()), SIGSEGV) == 0);
        QTRY_VERIFY2_WITH_TIMEOUT(loginCount() > logins, qPrintable(everyOutput()), StepTimeoutMs);
        qInfo("logged in again %lld ms after the fault", sinceFault.elapsed());
        // The restart has to keep the process: this object still follows the one it started, and
        // the SIGTERM below goes to the same id.
        QVERIFY2(m_client.isRunning(), qPrintable(everyOutput()));
        QTRY_VERIFY2_WITH_TIMEOUT(
            activityLogLines().contains(QStringLiteral("Redemarrage apres une panne pendant un appel")),
            qPrintable(everyOutput()), StepTimeoutMs);
        break;
    }
    }
    QTRY_COMPARE_WITH_TIMEOUT(int(latestVisit().outcome), outcome, StepTimeoutMs);
    const bool restarted = Hostility(hostility) == Hostility::FaultDuringCall;
    // The count is exact because a crash followed by a quick restart would otherwise pass for
    // survival: only the fault row may add a start.
    QCOMPARE(count(activityLogLines(), QStringLiteral("APP START ")), starts + (restarted ? 1 : 0));

    // Still serving: the next call request rings and places its call.
    startPanel({QStringLiteral("--hangup-after"), QStringLiteral("1")});
    const int next = ring();
    QVERIFY2(waitForPanel(QStringLiteral("INVITE "), next), qPrintable(everyOutput()));
    QVERIFY2(waitForPanel(QStringLiteral("HANGUP"), next), qPrintable(everyOutput()));
    // After a row that ended as failed, this outcome can only belong to the new visit.
    QTRY_COMPARE_WITH_TIMEOUT(int(latestVisit().outcome), int(VisitOutcome::AnsweredAutomatically), StepTimeoutMs);
    QVERIFY2(m_client.isRunning(), qPrintable(everyOutput()));
    QCOMPARE(count(activityLogLines(), QStringLiteral("APP START ")), starts + (restarted ? 1 : 0));
    if (restarted) {
        // Started again from a library's thread, it still quits on a signal as a launched one does.
        QVERIFY(::kill(pid_t(m_client.processId()), SIGTERM) == 0);
        QVERIFY2(m_client.waitForExit(StepTimeoutMs), qPrintable(everyOutput()));
        QCOMPARE(m_client.exitCode(), 0);
        // The SIGTERM ended the client, but whatever runs next expects one that is running and
        // logged in.
        startClient(QString());
    }
}

void TestHostileMedia::faultNotToRestartFrom_endsTheProgram_data()
{
    QTest::addColumn<QString>("faultNote");
    QTest::addColumn<bool>("inCall");
    QTest::newRow("no call under way") << QString() << false;
    // As the fifth restart within ten minutes leaves it for the next run.
    const QString fifthRestart = QStringLiteral("5,%1,").arg(QDateTime::currentSecsSinceEpoch() - 60);
    // With the clock at 1000000 s the note reads "5,999940,". It ages while the first row runs,
    // and 60 s leaves ample room below the 600 s of ten minutes.
    QTest::newRow("sixth fault within ten minutes") << fifthRestart << true;
}

void TestHostileMedia::faultNotToRestartFrom_endsTheProgram()
{
    QFETCH(QString, faultNote);
    QFETCH(bool, inCall);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("a sanitizer's own fault handler reports the fault: no restart in its builds");
#endif
    // Replaces the client of the row before, which is dead by then, or still running after the
    // hostile calls.
    startClient(faultNote);
    if (inCall) {
        startPanel({});
        // The ACK shows that the call is established. Without this wait the signal could arrive
        // before the call, and the row would test the same as the first.
        QVERIFY2(waitForPanel(QStringLiteral("ACK"), ring()), qPrintable(everyOutput()));
    }
    QVERIFY(::kill(pid_t(m_client.processId()), SIGSEGV) == 0);
    // False means either an abnormal end or no end in time; the next check rules out the second,
    // which leaves death by the signal.
    QVERIFY2(!m_client.waitForExit(StepTimeoutMs), "the program ended normally");
    QVERIFY2(!m_client.isRunning(), qPrintable(everyOutput()));
    // The program prints this line when it restarts, so its absence shows that no restart was
    // tried.
    QVERIFY2(!m_client.lines().contains(QStringLiteral("domivox: a fault during a call, starting again")),
             qPrintable(everyOutput()));
}

// A QCoreApplication is enough, because the windows belong to the program's own process.
DOMIVOX_TEST_MAIN(TestHostileMedia, QCoreApplication)
#include "tst_hostilemedia.moc"
