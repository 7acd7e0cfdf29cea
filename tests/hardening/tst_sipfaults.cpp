// Calls that fail on the SIP side, each through a real call window on Xvfb: the
// door panel (its emulator in a network namespace) refusing, busy, hanging up or
// out of reach, the registrar (Kamailio) refusing our credentials, and absurd
// values from a call request. Each call ends with its window closed, its engine
// gone and one end report; the next call then works.
#include "call/CallCodes.h"
#include "call/Mainappli.h"
#include "tests/call/CallTestAccount.h"
#include "tests/call/EngineRun.h"
#include "tests/call/LogCapture.h"
#include "tests/call/PanelFixture.h"
#include "tests/call/SipServerProcess.h"
#include "tests/support/DoorPanelProcess.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QUuid>

namespace {

// Bounds each of the two waits in callUntilClosed, so a call that presses the door can take up to
// 2 x 15 s = 30 s before it is given up.
constexpr int CallTimeoutMs = 15000;

// Where a row's call goes. The table stores it as an int and the test casts it back. Panel keeps
// the fixture's uri, the other values replace it.
enum class Target {
    Panel,
    RefusedPort,
    EmptyAddress,
    ThroughRegistrar
};

int threadCount()
{
    // Linux keeps one folder per live thread of the process here, so the number of entries is the
    // number of threads, the main one and those of the libraries included.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QStringList engineFolders()
{
    // Goes by name alone: a matching folder that was there before the test counts too.
    return QDir(QDir::tempPath()).entryList({QStringLiteral("domivox-sip-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

class TestSipFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void failedCall_windowClosed_engineGone_endedOnce_nextCallWorks_data();
    void failedCall_windowClosed_engineGone_endedOnce_nextCallWorks();

private:
    void restartPanel(const QStringList &options);
    // A call window calling uri; returns its end codes once it has closed.
    QList<int> callUntilClosed(const QString &uri, int nbCodes, const QString &codes, bool pressDoor);

    // One panel serves all the rows, so a row that restarts it with options has to put a plain one
    // back.
    PanelFixture m_door{QStringLiteral("dvxs")};
    int m_idleThreads = 0;
};

void TestSipFaults::initTestCase()
{
    // A skip in initTestCase skips the test functions of the class as well.
    if (!PanelNamespace::canCreate())
        QSKIP("the door panel needs a network namespace: run as root");
    prepareCallTests();
    setCallTestDeployment();
    const QString error = m_door.setUp({});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A first call starts what the libraries keep for the whole process.
    QCOMPARE(callUntilClosed(m_door.uri, 1, QStringLiteral("1"), true), QList<int>{CALL_END_STOPPED});
    // Taken after the warm-up call: with a count from before it, the threads that the libraries
    // keep would make every later comparison fail.
    m_idleThreads = threadCount();
}

// Runs before each row, so the message counts start from an empty log and the account stored by
// the registrar row does not reach the next one.
void TestSipFaults::init()
{
    clearActivityLog();
    storeAccount(QString(), false);
}

void TestSipFaults::restartPanel(const QStringList &options)
{
    const QString error = m_door.restart(options);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QList<int> TestSipFaults::callUntilClosed(const QString &uri, int nbCodes, const QString &codes, bool pressDoor)
{
    // Becomes null when the window is deleted. That is how the last wait learns that the window is
    // gone.
    QPointer<Mainappli> window = new Mainappli;
    // Both spies are connected before startCall, so signals sent during it are recorded too. Their
    // records outlive the window and can still be read at the end.
    QSignalSpy states(window.data(), &Mainappli::state);
    QSignalSpy ends(window.data(), &Mainappli::finAppel);
    window->show();
    window->startCall(uri, nbCodes, codes, m_door.space.panelAddress());
    // Searches all the states seen so far, not just the latest, so a state that follows quickly
    // cannot hide the one looked for.
    const auto streaming = [&] {
        return std::any_of(states.cbegin(), states.cend(),
                           [](const QList<QVariant> &s) { return s.at(0).toInt() == STATE_STREAMS_RUNNING; });
    };
    // B_OFF is clicked first, while the call is still up, and B_RACCROCHE after it. If the streams
    // do not run in time, neither is clicked and the wait for the window decides.
    if (pressDoor && QTest::qWaitFor(streaming, CallTimeoutMs)) {
        window->findChild<QPushButton *>(QStringLiteral("B_OFF"))->click();
        window->findChild<QPushButton *>(QStringLiteral("B_RACCROCHE"))->click();
    }
    // A window still open after the wait is deleted here so that it does not live on into the next
    // call. The codes seen so far are returned all the same.
    if (!QTest::qWaitFor([&] { return window.isNull(); }, CallTimeoutMs)) {
        qWarning("the call window is still open");
        delete window.data();
    }
    // One entry per finAppel signal, so comparing with a list of one value checks both the code
    // and that the signal came once.
    QList<int> codesSeen;
    for (const QList<QVariant> &end : ends)
        codesSeen << end.at(0).toInt();
    return codesSeen;
}

void TestSipFaults::failedCall_windowClosed_engineGone_endedOnce_nextCallWorks_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("panelOptions");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<bool>("pressDoor");
    const QString oneCode = QStringLiteral("1");
    QTest::newRow("panel out of reach") << int(Target::RefusedPort) << QStringList() << oneCode << false;
    QTest::newRow("panel busy (486)") << int(Target::Panel) << QStringList{"--refuse", "486"} << oneCode << false;
    QTest::newRow("panel unavailable (503)")
        << int(Target::Panel) << QStringList{"--refuse", "503"} << oneCode << false;
    QTest::newRow("panel hangs up in the middle")
        << int(Target::Panel) << QStringList{"--hangup-after", "1"} << oneCode << false;
    QTest::newRow("registrar refuses the credentials")
        << int(Target::ThroughRegistrar) << QStringList() << oneCode << false;
    // What a call request with empty members and 10 KiB of codes hands to the window.
    QTest::newRow("empty address") << int(Target::EmptyAddress) << QStringList() << oneCode << false;
    // 10 << 10 is 10 * 1024, so the code is the digit 7 repeated 10240 times. This is the one row
    // that presses the door in its first call, and the whole code must reach the panel.
    QTest::newRow("door codes of 10 KiB") << int(Target::Panel) << QStringList() << QString(10 << 10, '7') << true;
}

void TestSipFaults::failedCall_windowClosed_engineGone_endedOnce_nextCallWorks()
{
    QFETCH(int, target);
    QFETCH(QStringList, panelOptions);
    QFETCH(QString, codes);
    QFETCH(bool, pressDoor);
    if (!panelOptions.isEmpty())
        restartPanel(panelOptions);

    // Started only in the registrar row, but declared out here so that both stay alive through the
    // second call.
    SipServerProcess registrar;
    DoorPanelProcess registeredPanel;
    QString uri = m_door.uri;
    if (Target(target) == Target::RefusedPort) {
        // Keeps the panel's address and names port 9, so the host is there and the port is what
        // fails.
        uri = QStringLiteral("sip:panel@%1:9;transport=tcp").arg(m_door.space.panelAddress());
    } else if (Target(target) == Target::EmptyAddress) {
        uri = QStringLiteral("sip:@");
    } else if (Target(target) == Target::ThroughRegistrar) {
        // The registrar knows both users by this random password and the panel registers with it.
        // Only the account stored below differs, so the refusal can come from nothing but the
        // client's credentials.
        const QString password = QUuid::createUuid().toString(QUuid::Id128);
        QVERIFY2(registrar.start(m_door.space.hostAddress(), QLatin1String(UserName), password,
                                 QLatin1String(PanelUser), password),
                 qPrintable(registrar.output()));
        QVERIFY2(registeredPanel.start(registrar.panelOptions(PanelPortBehindRegistrar), m_door.space.name()),
                 qPrintable(registeredPanel.output()));
        // Shows that the registrar is up and accepts the right password before the client tries a
        // wrong one.
        QVERIFY2(registeredPanel.waitForLine(QStringLiteral("REGISTERED")), qPrintable(registeredPanel.output()));
        // Without this CA the engine could stop at the registrar's certificate and never get as
        // far as the credentials.
        installRootCa(registrar.caFile());
        storeAccount(QStringLiteral("not the password"), true);
        uri = QStringLiteral("sip:panel@localhost");
    }

    // The wait below starts from this line, so a door opening printed by an earlier call cannot
    // satisfy it.
    const int before = m_door.panel.lines().size();
    QCOMPARE(callUntilClosed(uri, 1, codes, pressDoor), QList<int>{CALL_END_STOPPED});
    if (pressDoor) // the whole code, in one chat message
        QVERIFY2(m_door.panel.waitForLine(QStringLiteral("DOOR OPEN code=") + codes, before),
                 qPrintable(m_door.panel.output()));
    // Exactly one of each: none would mean that the engine was not taken down, two that the end
    // was handled twice.
    QCOMPARE(activityLogMessages().count(QStringLiteral("MainAppli: on_linphone_end")), 1);
    QCOMPARE(activityLogMessages().count(QStringLiteral("Linphone Core destroyed")), 1);
    if (Target(target) == Target::ThroughRegistrar)
        QVERIFY(activityLogMessages().contains(QStringLiteral("Registration KO")));
    // Threads may finish a little after the window closes, hence the repeated comparison. The
    // folders are looked at once, when the thread count has settled.
    QTRY_COMPARE(threadCount(), m_idleThreads);
    QCOMPARE(engineFolders(), QStringList());

    // The next call, to a panel that answers.
    storeAccount(QString(), false);
    if (!panelOptions.isEmpty())
        restartPanel({});
    clearActivityLog();
    const int from = m_door.panel.lines().size();
    // Opens the door as well, because the end code alone is the same as for a failed call and
    // would not show that this one got through.
    QCOMPARE(callUntilClosed(m_door.uri, 1, QStringLiteral("4711"), true), QList<int>{CALL_END_STOPPED});
    QVERIFY2(m_door.panel.waitForLine(QStringLiteral("DOOR OPEN code=4711"), from), qPrintable(m_door.panel.output()));
    QTRY_COMPARE(threadCount(), m_idleThreads);
}

DOMIVOX_TEST_MAIN(TestSipFaults, QApplication)
#include "tst_sipfaults.moc"
