// Incoming calls end to end on a real X display: the controller logged in to the
// operator emulator (TLS on the loopback of the test's own network namespace, a
// test build on port 9444), the door-panel
// emulator in a network namespace of its own, a second one standing in for the SIP
// server that the test call reaches, and a real notification daemon on the test's
// private session bus.
#include "call/LinphoneLogging.h"
#include "call/Mainappli.h"
#include "call/SaisieCodes.h"
#include "controller/CallWindows.h"
#include "controller/IncomingCalls.h"
#include "controller/Ringtone.h"
#include "controller/UserSettings.h"
#include "controller/d_trayinfo.h"
#include "core/ActivityLog.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReaders.h"
#include "core/StoredValueCipher.h"
#include "core/VisitHistory.h"
#include "tests/call/LogCapture.h"
#include "tests/controller/ControllerTestSupport.h"
#include "tests/controller/NotificationDaemon.h"
#include "tests/support/DoorPanelProcess.h"
#include "tests/support/PanelNamespace.h"
#include "tests/support/PictureCheck.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestCertificates.h"
#include "tools/operator/OperatorServer.h"
#include "windows/Configuration.h"
#include "windows/FileViewer.h"
#include "windows/VisitHistoryWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>

namespace {

constexpr quint16 TestPort = 9444;
// Upper bound for steps that involve a real call. The waits return as soon as their condition
// holds, so its full length is spent only when something fails. exitCodeOf() uses it too, to leave
// an event loop that nothing else quits.
constexpr int CallTimeoutMs = 15000;
const QString Tel = QStringLiteral("0601020304");
const QString Mail = QStringLiteral("resident@example.org");
// The same value goes to both sides of the login: loggedIn() stores it encrypted for the
// controller and gives it in plain form to the server's account.
const QString Code = QStringLiteral("58213947");
// Compared with the notification body for equality, not as a prefix, so a change of wording in the
// controller has to be repeated here.
const QString OfferText = QStringLiteral("Un visiteur sonne. Cliquez pour décrocher");

// Goes through the application's top-level widgets, hidden ones included, so finding a window here
// does not mean that it is shown. Tests that care check isVisible() as well. The order of the
// result is whatever Qt gives, so only the count, or the sole element, can be relied on.
template<typename T>
QList<T *> topLevel()
{
    QList<T *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<T *>(widget))
            found << w;
    return found;
}

// Null as long as no such window exists, because value(0) on an empty list gives a null pointer.
// That is why the first wait in a test asks for the popup itself before asking whether it is
// visible.
d_trayinfo *popup()
{
    return topLevel<d_trayinfo>().value(0);
}

// Counts the hidden window of a test call like a visible one. Tests use this to see that a
// test-call tick did or did not start something.
QList<Mainappli *> callWindows()
{
    return topLevel<Mainappli>();
}

// Finds the button by its object name at any depth in the window, and gives null when there is
// none. Callers use the result directly, so renaming a button in a form breaks the tests that name
// it.
QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QLatin1String(name));
}

// A click as the display delivers it, through the window: one that a modal window
// would block (a click sent to the widget itself passes any modal window by).
void clickThroughWindow(QPushButton *target)
{
    // The event goes to the native window, so the target's centre is first translated into that
    // window's coordinates. windowHandle() is null until the window has been created natively, so
    // this is for windows that have been shown. Buttons in a hidden window are pressed with
    // click() instead.
    QWidget *window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, target->rect().center()));
}

// Runs f inside the application's event loop and returns the loop's exit code;
// -1 when nothing quits it within a generous bound.
int exitCodeOf(const std::function<void()> &f)
{
    // Queued rather than called here: f may end in a quit, and a quit requested before exec() is
    // running has no effect. With a zero delay it runs as soon as the loop turns.
    QTimer::singleShot(0, qApp, f);
    // A local timer, so it is destroyed when the loop returns and cannot end a later loop. Its
    // code -1 tells a loop that nobody quit from a regular quit, for which the tests expect 0.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    bound.start(CallTimeoutMs);
    return QCoreApplication::exec();
}

// The threads of this process (Linux): a ring's engine and its core add some (and
// Qt's pools may have ended some of theirs meanwhile, so never more than at idle).
// The ringtone's pool threads outlive the ring by up to 30 s (seen under ThreadSanitizer).
constexpr int ThreadsSettleMs = 45000;
// Reads the kernel's own count. From a line such as "Threads:", a tab and 12, mid(8) drops the
// eight characters of the label, trimmed() drops the tab, and 12 is returned. The result is -1
// when the file cannot be opened or has no such line.
int threadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

// What the engine's start writes to the activity log: nothing of it while it rings.
const QStringList EngineStartLines{"Run Linphone", "Linphone run - core Setted", "Linphone Core run call: iterations"};

} // namespace

class IncomingCallTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void callRequest_automaticAnswerOff_ringsNotifiesAndShowsPopup();
    void answer_data();
    void answer();
    void decline_data();
    void decline();
    void secondRingDuringTheFirst_oneEngine_answerPlacesTheCall();
    void quitWhileRinging_engineEndsNothingCalled();
    void ringDuringRingtoneTryOut_rings_closingTheOptionsLeavesIt();
    void requestWithoutLv_afterLv0_waitsForClickToTalk();
    void burstOfRequests_joinsOneOffer_latestRequestAnswered();
    void automaticAnswerOn_opensWindowAtOnce_withoutRingOrPopup();
    void connectionTest_conversationKept_toldThenEndedAtItsLimit();
    void testCallTick_hiddenWindowCallsTestAddressWithCodeStar();
    void callRequestDuringTestCall_testCallEnds_newCallKeepsRunning();
    void secondRequestDuringCall_unanswered_callGoesOn_data();
    void secondRequestDuringCall_unanswered_callGoesOn();
    void clickOnNoticeDuringCall_bringsWindowBack_callGoesOn();
    void clickOnEndNotice_callsTheSameAddressAgain();
    void clickOnTestCallNotice_beforeAnyRequest_opensNothing();
    void quitDuringCall_data();
    void quitDuringCall();
    void quitDuringCall_engineStuck_safetyWaitQuits();
    void endCode_data();
    void endCode();
    void visit_keptAsTheCallWent_data();
    void visit_keptAsTheCallWent();
    void quietTime_noRingNoPopupNoAutomaticAnswer_quietNoticeAndMissedVisit_data();
    void quietTime_noRingNoPopupNoAutomaticAnswer_quietNoticeAndMissedVisit();
    void windowOfOursOpen_popupStillAnswers_data();
    void windowOfOursOpen_popupStillAnswers();
    void refusedAddress_failedVisit_oneForARun_data();
    void refusedAddress_failedVisit_oneForARun();

private:
    void tearDownCase();
    std::unique_ptr<UserSettings> loggedIn();
    OperatorServer::CallRequest panelCall() const;
    // The call request from the server, offered (popup shown).
    void offer();
    // The engine started for the ring has its core ready; nothing of it in the log.
    void engineReadyWhileRinging();
    // Debug lines of the engines started since the test began: one a core.
    int enginesStarted() { return m_debug->lines().filter(QStringLiteral("SIP ports:")).size(); }
    Mainappli *onlyCallWindow();
    // Starts at the mark set by init(), so that a line left by an earlier test's call cannot
    // satisfy it. Within one test it cannot tell a second call from the first; for that, compare
    // panelCount().
    bool panelSays(const QString &prefix) { return m_panel.waitForLine(prefix, m_panelFrom, CallTimeoutMs); }
    bool sipServerSays(const QString &prefix)
    {
        return m_sipServer.waitForLine(prefix, m_sipServerFrom, CallTimeoutMs);
    }
    // Lines of the panel since the test began that start with prefix.
    int panelCount(const QString &prefix);
    // Looks once, without waiting. Use it to show that a notice did not come, after waiting for
    // something that would have come later; use received() when the notice is expected.
    bool wasReceived(const QString &body);
    // Polls wasReceived() for up to Qt's default of five seconds, since the daemon is another
    // process and its record lags behind the controller.
    bool received(const QString &body)
    {
        return QTest::qWaitFor([&] { return wasReceived(body); });
    }
    // Hangs the window up and waits until it is gone.
    void hangUp(Mainappli *window);
    // Taken by position: the entry that quits has to stay the last one in the tray menu, or the
    // quit tests trigger something else.
    QAction *quitAction() { return m_controller->findChild<QSystemTrayIcon *>()->contextMenu()->actions().last(); }

    // Each namespace is declared before the process that runs in it. Members are destroyed in
    // reverse order, so the process goes first and its namespace after it.
    PanelNamespace m_namespace{QStringLiteral("dvxi")};
    DoorPanelProcess m_panel;
    PanelNamespace m_sipServerNamespace{QStringLiteral("dvxt")};
    DoorPanelProcess m_sipServer;
    // A panel that turns every call away, for the failed call.
    PanelNamespace m_refusingNamespace{QStringLiteral("dvxr")};
    DoorPanelProcess m_refusingPanel;
    NotificationDaemon m_daemon;
    std::unique_ptr<TestCertificates> m_certs;
    std::unique_ptr<OperatorServer> m_server;
    // Declared after the server, so that even without tearDownCase() the controller would be
    // destroyed before the server it is logged in to.
    std::unique_ptr<UserSettings> m_controller;
    // Replaced for each test, which is what makes the count in enginesStarted() begin at zero.
    std::unique_ptr<DebugCapture> m_debug;
    // Marks into the growing output of the helpers: the number of lines, or of notices, that were
    // there when the test began.
    int m_panelFrom = 0;
    int m_sipServerFrom = 0;
    int m_receivedFrom = 0;
};

// Starts what all tests share, in dependent order: a namespace has to be up before a panel can
// start inside it by name. Each failure prints the helper's own error text or output.
void IncomingCallTest::initTestCase()
{
    // A skip in initTestCase() skips all the tests of the class, so without the right to create
    // namespaces the run reports a skip and no failures.
    if (!PanelNamespace::canCreate())
        QSKIP("the door panel needs a network namespace: run as root");
    silenceLinphoneLog();
    m_certs = startTestBuild();
    QVERIFY(m_certs->isValid());
    const QStringList answering{QStringLiteral("--answer-delay"), QStringLiteral("200")};
    QVERIFY2(m_namespace.up(), qPrintable(m_namespace.errorText()));
    QVERIFY2(m_panel.start(answering, m_namespace.name()), qPrintable(m_panel.output()));
    QVERIFY2(m_sipServerNamespace.up(), qPrintable(m_sipServerNamespace.errorText()));
    QVERIFY2(m_sipServer.start(answering, m_sipServerNamespace.name()), qPrintable(m_sipServer.output()));
    QVERIFY2(m_refusingNamespace.up(), qPrintable(m_refusingNamespace.errorText()));
    QVERIFY2(m_refusingPanel.start({QStringLiteral("--refuse"), QStringLiteral("503")}, m_refusingNamespace.name()),
             qPrintable(m_refusingPanel.output()));
    // The test call goes to the SIP domain.
    Deployment withSipServer = deployment();
    // The address exists only once the namespace is up, so it is filled into a copy of the
    // deployment here and set before init() builds the first controller.
    // testCallTick_hiddenWindowCallsTestAddressWithCodeStar() checks that the test call goes to
    // it.
    withSipServer.sipTest = m_sipServerNamespace.panelAddress();
    setDeployment(withSipServer);
    QVERIFY2(m_daemon.start(), "dunst did not start");
}

// Brings each test to the same start: empty settings, no visits, an empty activity log, no notice
// on display and a controller freshly logged in. The cleaning comes before the login, because
// loggedIn() writes its own settings into the store and the controller adds to the log.
void IncomingCallTest::init()
{
    // QtTest skips cleanup() after a failed init(): what that init() left goes here.
    tearDownCase();
    clearStore();
    QVERIFY(VisitHistory().clear());
    store(SettingsKey::ActiveLogs, 1);
    clearActivityLog();
    m_debug = std::make_unique<DebugCapture>();
    // Taken after tearDownCase() has waited for the old call windows to go. A last line from the
    // panel may still arrive later than this, so a test that counts ends takes its own count
    // first.
    m_panelFrom = m_panel.lines().size();
    m_sipServerFrom = m_sipServer.lines().size();
    // Notices left on display would spoil the exact counts that the tests compare with
    // displayed(). The received ones stay in the daemon's record, so the next line notes where
    // this test's begin.
    m_daemon.closeAll();
    m_receivedFrom = m_daemon.received().size();
    m_server = std::make_unique<OperatorServer>();
    QSslConfiguration tls;
    QString error;
    QVERIFY2(OperatorServer::serverTls(m_certs->certificateFile(), m_certs->keyFile(), &tls, &error),
             qPrintable(error));
    QVERIFY2(m_server->listen(tls, QHostAddress::LocalHost, TestPort), qPrintable(m_server->errorString()));
    m_controller = loggedIn();
    // The two numbers show how far a failed login got: no client means that no connection stands,
    // a client without a message means that it connected and then said nothing.
    QVERIFY2(m_controller,
             qPrintable(QStringLiteral("not logged in: the server has %1 client(s) and received %2 message(s)")
                            .arg(m_server->clientCount())
                            .arg(m_server->received().size())));
}

void IncomingCallTest::cleanup()
{
    tearDownCase();
}

// Order matters. Call windows go first and are waited for, since closing one ends a call and takes
// time. The controller goes next, then the server it talks to, then the debug capture, which is
// still in place while the controller is destroyed. When a window never goes, the check returns
// from here and the rest stays until the next call.
void IncomingCallTest::tearDownCase()
{
    // callWindows() returns a list of its own, so windows that disappear while it is walked do not
    // disturb the loop.
    for (Mainappli *window : callWindows())
        window->close();
    QTRY_VERIFY_WITH_TIMEOUT(callWindows().isEmpty(), CallTimeoutMs);
    m_controller.reset();
    m_server.reset();
    m_debug.reset();
    // What is still there, such as a warning box, is hidden and not deleted. Later tests therefore
    // have to ask whether a warning is visible, not whether one exists.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
}

// Builds a controller that finds itself already registered: the settings and the matching server
// account are in place before it is constructed. Returns null when the login does not complete in
// time; the controller is destroyed then, and init() reports the failure.
std::unique_ptr<UserSettings> IncomingCallTest::loggedIn()
{
    store(SettingsKey::Tel, Tel);
    store(SettingsKey::Mail, Mail);
    store(SettingsKey::Etat, UserSettings::ETAT_ENREGISTRE);
    store(SettingsKey::Driver, StoredValueCipher(deployment().cipherKey).encryptToText(Code));
    m_server->addAccount({Tel, Mail, deviceId(), Code});
    auto controller = std::make_unique<UserSettings>();
    controller->show();
    // Generous: under ThreadSanitizer the microphone probe after connecting alone takes seconds.
    constexpr int LoginTimeoutMs = 30000;
    // Asks for exactly one message at the server together with putAway(). If a second message came
    // in before both hold, the condition would stay false until the timeout.
    if (!QTest::qWaitFor([&] { return m_server->received().size() == 1 && putAway(*controller); }, LoginTimeoutMs))
        return nullptr;
    return controller;
}

// A good request that the tests copy and then alter: the panel's real address, one door code
// (4321) and an lv of "1". The code comes back in the automatic-answer test as the panel's line
// "DOOR OPEN code=4321".
OperatorServer::CallRequest IncomingCallTest::panelCall() const
{
    return {QStringLiteral("panel"), m_namespace.panelAddress(), 1, QStringLiteral("4321"), QStringLiteral("1")};
}

// For the case where a request leads to a popup. With automatic answer on and no call running, the
// window opens directly and this would time out, so such tests call sendCall() themselves.
void IncomingCallTest::offer()
{
    QCOMPARE(m_server->sendCall(panelCall()), 1);
    QTRY_VERIFY(popup() && popup()->isVisible());
}

// Shows that the engine is prepared during the ring without a trace in the activity log. It also
// asserts that there is exactly one engine, so it fits only the first ring of a test.
void IncomingCallTest::engineReadyWhileRinging()
{
    QTRY_COMPARE_WITH_TIMEOUT(enginesStarted(), 1, CallTimeoutMs);
    // Checked after the wait above: earlier, the lines would be absent simply because the engine
    // had not started yet.
    for (const QString &line : EngineStartLines)
        QVERIFY2(!activityLogMessages().contains(line), qPrintable(line));
}

// Null for no window and also for two or more. Waiting for it to become non-null therefore also
// waits until an ending call's window has left and the new one stands alone.
Mainappli *IncomingCallTest::onlyCallWindow()
{
    const QList<Mainappli *> windows = callWindows();
    return windows.size() == 1 ? windows.first() : nullptr;
}

// Counts what has arrived so far and does not wait. For an expected line, wait with panelSays() or
// a QTRY macro first; for an expected zero, first wait for something that shows the step is over.
int IncomingCallTest::panelCount(const QString &prefix)
{
    const QStringList lines = m_panel.lines().mid(m_panelFrom);
    return int(
        std::count_if(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.startsWith(prefix); }));
}

bool IncomingCallTest::wasReceived(const QString &body)
{
    const QList<QVariantMap> all = m_daemon.received().mid(m_receivedFrom);
    return std::any_of(all.cbegin(), all.cend(),
                       [&](const QVariantMap &n) { return n.value(QStringLiteral("body")).toString() == body; });
}

// The window is deleted once its call has ended, so it is watched through a QPointer, which turns
// null at that moment. The caller's plain pointer dangles afterwards and must not be used again.
void IncomingCallTest::hangUp(Mainappli *window)
{
    QPointer<Mainappli> watched = window;
    button(window, "B_RACCROCHE")->click();
    QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), CallTimeoutMs);
}

// The plain case, with nothing stored for automatic answer: one request gives a ringtone, a popup
// and a single notice, and no call window until somebody answers.
void IncomingCallTest::callRequest_automaticAnswerOff_ringsNotifiesAndShowsPopup()
{
    offer();

    QVERIFY(m_controller->findChild<Ringtone *>()->isPlaying());
    // This test runs no sound server: the offer goes on and says why it may be silent.
    QVERIFY(m_debug->contains(QStringLiteral("Ringtone may not be heard: no audio output device found")));
    QVERIFY(received(OfferText));
    QCOMPARE(m_daemon.displayed(), 1);
    QVERIFY(callWindows().isEmpty());
    QVERIFY(activityLogMessages().contains(QStringLiteral("demande d'appel recu")));
}

void IncomingCallTest::answer_data()
{
    // A value beginning with # is passed to the daemon as it stands, as the action to choose on
    // the notice. The other values select a branch in answer().
    QTest::addColumn<QString>("by");
    QTest::newRow("popup pick-up") << QStringLiteral("popup");
    QTest::newRow("popup pick-up while a warning is open") << QStringLiteral("warning");
    QTest::newRow("click on the tray message") << QStringLiteral("click");
    QTest::newRow("Décrocher on the tray message") << QStringLiteral("#Décrocher");
    // What the panel does at a click on the icon, or at its keyboard's activation.
    QTest::newRow("the tray icon activated") << QStringLiteral("icon");
}

void IncomingCallTest::answer()
{
    QFETCH(QString, by);
    if (by == QLatin1String("warning")) {
        m_controller->finAppel(0); // "Communication avec l'interphone impossible !"
        QVERIFY(warningWindow()->isVisible());
    }
    offer();
    // The click and the action need a notice that is already on display, so the test waits for it
    // before it answers.
    QTRY_COMPARE(m_daemon.displayed(), 1);
    engineReadyWhileRinging();

    if (by == QLatin1String("popup") || by == QLatin1String("warning"))
        clickThroughWindow(button(popup(), "decroche"));
    else if (by == QLatin1String("click"))
        QVERIFY(m_daemon.click());
    else if (by == QLatin1String("icon"))
        emit m_controller->findChild<QSystemTrayIcon *>()->activated(QSystemTrayIcon::Trigger);
    else
        QVERIFY(m_daemon.choose(by));

    QTRY_VERIFY(onlyCallWindow());
    Mainappli *window = onlyCallWindow();
    QVERIFY(window->isVisible());
    QVERIFY(!popup()->isVisible());
    QVERIFY(!m_controller->findChild<Ringtone *>()->isPlaying());
    QTRY_COMPARE(m_daemon.displayed(), 0);
    QVERIFY(activityLogMessages().contains(QStringLiteral("Tentative affichage ihm appel video")));
    // The single arg() replaces both places marked %1, so the address has to appear in the SIP
    // address as well as after ip_adress.
    QVERIFY(m_debug->contains(
        QStringLiteral("Linphone call uri=sip:panel@%1 & ip_adress=%1").arg(m_namespace.panelAddress())));
    QVERIFY(panelSays(QStringLiteral("STREAMS")));
    QVERIFY(received(QStringLiteral("Appel en cours")));
    // Answering used the ring's engine, and the log reads as for a call started then.
    QCOMPARE(enginesStarted(), 1);
    QVERIFY2(
        containsInOrder(activityLogMessages(),
                        QStringList{"demande d'appel recu", "Tentative affichage ihm appel video"} + EngineStartLines),
        qPrintable(activityLogMessages().join(QLatin1Char('\n'))));
    QCOMPARE(activityLogMessages().count(QStringLiteral("Run Linphone")), 1);

    hangUp(window);
    QVERIFY(received(QStringLiteral("Fin d'appel")));
    if (by == QLatin1String("warning"))
        warningWindow()->close();
    QVERIFY(!warningWindow() || !warningWindow()->isVisible());
    // Nothing is tracked any more: a test-call tick places the test call.
    m_controller->timer_test_call_timeout();
    // This one is the hidden window of the test call just started, not the call that was hung up.
    // If the controller still held on to the old call, the tick would start nothing and the count
    // would be 0. cleanup() closes it.
    QCOMPARE(callWindows().size(), 1);
}

// Three ways for a ring to end without a call. Just the one where nobody reacts counts as missed;
// the two where the resident hangs up must leave the tray as it was.
void IncomingCallTest::decline_data()
{
    QTest::addColumn<QString>("by");
    QTest::addColumn<bool>("missed");
    QTest::newRow("popup hang-up") << QStringLiteral("popup") << false;
    QTest::newRow("no answer for 15 s") << QStringLiteral("timeout") << true;
    QTest::newRow("Raccrocher on the tray message") << QStringLiteral("#Raccrocher") << false;
}

void IncomingCallTest::decline()
{
    QFETCH(QString, by);
    QFETCH(bool, missed);
    // Taken before the request, with the controller idle. The ring has to raise the number above
    // it, and the count has to come back to it or below, which shows that the prepared engine is
    // really gone.
    const int idleThreads = threadCount();
    offer();
    QTRY_COMPARE(m_daemon.displayed(), 1);
    engineReadyWhileRinging();
    QVERIFY(threadCount() > idleThreads);
    QSystemTrayIcon *icon = m_controller->findChild<QSystemTrayIcon *>();
    // Read during the ring and before it ends, so it holds no line about this visit yet. The
    // checks below compare against it exactly.
    const QString loggedInTip = icon->toolTip();

    if (by == QLatin1String("popup"))
        clickThroughWindow(button(popup(), "Raccroche"));
    else if (by == QLatin1String("timeout"))
        popup()->t_hide_timeOut();
    else
        QVERIFY(m_daemon.choose(by));

    QTRY_VERIFY(!popup()->isVisible());
    QTRY_VERIFY(!m_controller->findChild<Ringtone *>()->isPlaying());
    QVERIFY(callWindows().isEmpty());
    // The engine was ready but must not have placed a call: the panel has seen nothing.
    QCOMPARE(panelCount(QStringLiteral("INCOMING")), 0);
    // The ring's engine has gone, and left nothing in the log.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= idleThreads, ThreadsSettleMs);
    for (const QString &line : EngineStartLines + QStringList{"Linphone Stop", "Linphone Core destroyed"})
        QVERIFY2(!activityLogMessages().contains(line), qPrintable(line));
    if (!missed) {
        QTRY_COMPARE(m_daemon.displayed(), 0);
        QCOMPARE(icon->toolTip(), loggedInTip);
        return;
    }
    // Kept for the resident: in the tool tip and a notification, until the tray menu opens.
    const QString visit = icon->toolTip().section(QLatin1Char('\n'), 1);
    QVERIFY2(visit.startsWith(QStringLiteral("Visite manquée à ")), qPrintable(icon->toolTip()));
    QCOMPARE(icon->toolTip(), loggedInTip + QLatin1Char('\n') + visit);
    QVERIFY(received(visit));
    QVERIFY(activityLogMessages().contains(QStringLiteral("visite manquee")));
    icon->contextMenu()->popup(QPoint(0, 0));
    icon->contextMenu()->hide();
    QCOMPARE(icon->toolTip(), loggedInTip);
}

// The try-out and a visitor's ring share the one ringtone: the visitor's takes it over,
// and neither "Essayer" nor the options closing may silence a visitor.
void IncomingCallTest::ringDuringRingtoneTryOut_rings_closingTheOptionsLeavesIt()
{
    // Reached by position, so the next line checks the entry's text: a reordered menu fails there,
    // and not later in a confusing place.
    QAction *entry = m_controller->findChild<QSystemTrayIcon *>()->contextMenu()->actions().at(4);
    QCOMPARE(entry->text(), QStringLiteral("Configuration"));
    entry->trigger();
    QCOMPARE(topLevel<Configuration>().size(), 1);
    Configuration *options = topLevel<Configuration>().first();
    QPushButton *tryOut = button(options, "B_RINGTONE_TRY");
    auto *ringtone = m_controller->findChild<Ringtone *>();
    tryOut->click();
    QVERIFY(ringtone->isPlaying());
    // text() keeps the ampersand that marks the keyboard shortcut, so it belongs to the expected
    // wording.
    QCOMPARE(tryOut->text(), QStringLiteral("Arrê&ter"));

    offer();
    QVERIFY(ringtone->isPlaying());
    // The visitor's ring has taken the ringtone over, so the button is back to its idle text
    // although the sound goes on. Pressing it now must neither start a try-out nor stop the ring.
    QCOMPARE(tryOut->text(), QStringLiteral("Essa&yer"));
    tryOut->click();
    QCOMPARE(tryOut->text(), QStringLiteral("Essa&yer"));
    button(options, "B_Close")->click();
    QVERIFY(!options->isVisible());
    QVERIFY(ringtone->isPlaying());
    QVERIFY(popup()->isVisible());
}

// Guards against a value carried over from one request to the next. The first request has an lv of
// "0" and is declined; the second has none and must behave like a click-to-talk call, not inherit
// the earlier "0".
void IncomingCallTest::requestWithoutLv_afterLv0_waitsForClickToTalk()
{
    OperatorServer::CallRequest speakAtOnce = panelCall();
    speakAtOnce.lv = QStringLiteral("0");
    QCOMPARE(m_server->sendCall(speakAtOnce), 1);
    QTRY_VERIFY(popup() && popup()->isVisible());
    clickThroughWindow(button(popup(), "Raccroche"));

    OperatorServer::CallRequest withoutLv = panelCall();
    // Leaves the optional field without a value, which is different from sending an empty one.
    withoutLv.lv.reset();
    QCOMPARE(m_server->sendCall(withoutLv), 1);
    QTRY_VERIFY(popup()->isVisible());
    clickThroughWindow(button(popup(), "decroche"));
    QTRY_VERIFY(onlyCallWindow());
    Mainappli *window = onlyCallWindow();
    QVERIFY(panelSays(QStringLiteral("STREAMS")));
    QTRY_COMPARE(window->findChild<QLabel *>(QStringLiteral("info"))->text(), QStringLiteral("Cliquer pour parler"));
    QVERIFY(button(window, "B_MUTE_OFF")->isVisible());
    // Checked after the label and the button have settled: the call is up, and nothing has told
    // the panel to open the microphone.
    QCOMPARE(panelCount(QStringLiteral("MESSAGE MUTE_OFF")), 0);
    hangUp(window);
}

// The requests carry the names panel1 to panel200, so the address that is finally called shows
// which of them was used. The 200 requests share one ringtone start, one notice and one call, and
// the call goes to panel200.
void IncomingCallTest::burstOfRequests_joinsOneOffer_latestRequestAnswered()
{
    constexpr int Burst = 200;
    for (int i = 1; i <= Burst; ++i) {
        OperatorServer::CallRequest call = panelCall();
        call.loginToCall = QStringLiteral("panel%1").arg(i);
        QCOMPARE(m_server->sendCall(call), 1);
    }
    // All requests have to be taken in before the answer, or a call to an earlier name would be
    // correct too.
    QTRY_COMPARE(activityLogMessages().count(QStringLiteral("demande d'appel recu")), Burst);
    QVERIFY(popup()->isVisible());
    QVERIFY(m_controller->findChild<Ringtone *>()->isPlaying());
    // One ringing: the ringtone started once (this test runs no sound server).
    QCOMPARE(m_debug->lines().count(QStringLiteral("Ringtone may not be heard: no audio output device found")), 1);
    QTRY_COMPARE(m_daemon.displayed(), 1);
    // The daemon's own record of it may come a moment after.
    QVERIFY(received(OfferText));
    const QList<QVariantMap> all = m_daemon.received().mid(m_receivedFrom);
    QCOMPARE(std::count_if(all.cbegin(), all.cend(),
                           [](const QVariantMap &n) { return n.value(QStringLiteral("body")) == OfferText; }),
             1);

    clickThroughWindow(button(popup(), "decroche"));
    QTRY_VERIFY(onlyCallWindow());
    // The first arg() puts 200 in for %1, the second puts the address into both places marked %2,
    // which gives sip:panel200@ followed by the address.
    QVERIFY(m_debug->contains(
        QStringLiteral("Linphone call uri=sip:panel%1@%2 & ip_adress=%2").arg(Burst).arg(m_namespace.panelAddress())));
    QVERIFY(panelSays(QStringLiteral("INCOMING")));
    QVERIFY(panelSays(QStringLiteral("STREAMS")));
    QCOMPARE(panelCount(QStringLiteral("INCOMING")), 1);
    hangUp(onlyCallWindow());
}

// A second request while the first rings: still one engine, which the answer uses.
void IncomingCallTest::secondRingDuringTheFirst_oneEngine_answerPlacesTheCall()
{
    offer();
    engineReadyWhileRinging();
    QCOMPARE(m_server->sendCall(panelCall()), 1);
    // The second request is known to have been handled before the popup is answered, otherwise the
    // test might only cover a single ring.
    QTRY_COMPARE(activityLogMessages().count(QStringLiteral("demande d'appel recu")), 2);
    QVERIFY(popup()->isVisible());

    clickThroughWindow(button(popup(), "decroche"));
    QVERIFY(panelSays(QStringLiteral("STREAMS")));
    QCOMPARE(enginesStarted(), 1);
    QCOMPARE(panelCount(QStringLiteral("INCOMING")), 1);
    QTRY_VERIFY(onlyCallWindow());
    hangUp(onlyCallWindow());
}

void IncomingCallTest::quitWhileRinging_engineEndsNothingCalled()
{
    const int idleThreads = threadCount();
    offer();
    engineReadyWhileRinging();
    // 0 is the regular quit. If quitting hung on the engine, the bound in exitCodeOf() would end
    // the loop with -1.
    QCOMPARE(exitCodeOf([&] { quitAction()->trigger(); }), 0);
    // Torn down before the quit, not left to the end of the process.
    QVERIFY(m_debug->contains(QStringLiteral("Terminating the call...")));
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= idleThreads, ThreadsSettleMs);
    QCOMPARE(panelCount(QStringLiteral("INCOMING")), 0);
    QVERIFY(!activityLogMessages().contains(QStringLiteral("Run Linphone")));
}

void IncomingCallTest::automaticAnswerOn_opensWindowAtOnce_withoutRingOrPopup()
{
    // Stored after the controller was built, so it also shows that the setting is looked up when a
    // request arrives and not just at start.
    store(SettingsKey::ModeDisplayCall, 1);
    QCOMPARE(m_server->sendCall(panelCall()), 1);

    QTRY_VERIFY(onlyCallWindow());
    Mainappli *window = onlyCallWindow();
    QVERIFY(window->isVisible());
    QVERIFY(!popup()->isVisible());
    QVERIFY(!m_controller->findChild<Ringtone *>()->isPlaying());
    QVERIFY(panelSays(QStringLiteral("STREAMS")));
    QVERIFY(received(QStringLiteral("Appel en cours")));
    QVERIFY(!wasReceived(OfferText));

    // Nobody chose it: it asks for no keyboard, and what reaches it all the same (a
    // window manager that gives new windows the focus) does nothing, door and hang-up
    // letters included.
    QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(QApplication::activeWindow() != window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    for (const char key : QByteArray("Bonjour a tous, on se voit ce soir ?"))
        QTest::keyClick(window->windowHandle(), key);
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    // The resident clicks it: from then on its keys act, and the door's message is the first one.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, window->rect().center());
    QTest::keyClick(window->windowHandle(), Qt::Key_O);
    QVERIFY(panelSays(QStringLiteral("DOOR OPEN code=4321")));
    // The whole list is compared. Had one of the letters typed before the click acted, a message
    // would stand before or beside this one; the o in "Bonjour" is the very key that opens the
    // door after the click.
    QCOMPARE(m_panel.messages(m_panelFrom), QStringList{QStringLiteral("opendoor:4321")});
    hangUp(window);
}

void IncomingCallTest::connectionTest_conversationKept_toldThenEndedAtItsLimit()
{
    store(SettingsKey::ModeDisplayCall, 1);
    QCOMPARE(m_server->sendCall(panelCall()), 1);
    QTRY_VERIFY(onlyCallWindow());
    QPointer<Mainappli> window = onlyCallWindow();
    QVERIFY(panelSays(QStringLiteral("STREAMS")));
    // The end of the case before may reach the panel's output only now.
    const int endedBefore = panelCount(QStringLiteral("ENDED"));
    auto *info = window->findChild<QLabel *>(QStringLiteral("info"));
    QTRY_COMPARE(info->text(), QStringLiteral("Cliquer pour parler"));

    // The guard is the connection test's: its ticks driven here with a chosen clock,
    // one a minute for four minutes of conversation.
    for (int minute = 1; minute <= 4; ++minute)
        m_controller->findChild<IncomingCalls *>()->closeOverdueCallWindow(window->creationTime() + 60 * minute + 1);
    // Gives a close that was merely queued the time to take effect. Without it the checks below
    // could pass before the window had a chance to go.
    QTest::qWait(200);
    QVERIFY(window && window->isVisible());
    QVERIFY(!m_debug->contains(QStringLiteral("demande de fermeture")));
    QCOMPARE(panelCount(QStringLiteral("ENDED")), endedBefore);

    // Near its limit the window says it, and the call goes on.
    const qint64 limit = CallWindows::ConversationMaxSecs;
    m_controller->findChild<IncomingCalls *>()->closeOverdueCallWindow(window->creationTime() + limit - 60);
    QCOMPARE(info->text(), QStringLiteral("Cet appel va être coupé : un appel dure au plus 30 minutes."));
    QVERIFY(window->isVisible());

    m_controller->findChild<IncomingCalls *>()->closeOverdueCallWindow(window->creationTime() + limit + 1);
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), CallTimeoutMs);
    QVERIFY(panelSays(QStringLiteral("ENDED")));
    QVERIFY(m_debug->contains(QStringLiteral("mainAppli 3")));
}

void IncomingCallTest::testCallTick_hiddenWindowCallsTestAddressWithCodeStar()
{
    m_controller->timer_test_call_timeout();

    // Read without waiting: the window exists as soon as the tick returns.
    Mainappli *window = onlyCallWindow();
    QVERIFY(window);
    // Since the window is hidden, its button is pressed below through click(). A mouse event sent
    // through the window is meant for shown windows.
    QVERIFY(!window->isVisible());
    // Before any call request the test call carries no IP address.
    QVERIFY(m_debug->contains(QStringLiteral("Linphone call uri=tls:test_call_auth@%1 & ip_adress=")
                                  .arg(m_sipServerNamespace.panelAddress())));
    QVERIFY(sipServerSays(QStringLiteral("STREAMS")));
    // One code: the door button sends it without a keypad.
    button(window, "B_OFF")->click();
    QVERIFY(sipServerSays(QStringLiteral("DOOR OPEN code=*")));
    QCOMPARE(panelCount(QStringLiteral("INCOMING")), 0);
}

void IncomingCallTest::callRequestDuringTestCall_testCallEnds_newCallKeepsRunning()
{
    m_controller->timer_test_call_timeout();
    // Watched through a QPointer, because the point of the test is that this window deletes itself
    // while another one takes its place.
    QPointer<Mainappli> testCall = onlyCallWindow();
    QVERIFY(testCall);
    QVERIFY(sipServerSays(QStringLiteral("STREAMS")));
    // A tick during the test call starts nothing.
    m_controller->timer_test_call_timeout();
    QCOMPARE(callWindows().size(), 1);

    offer();
    QTest::mouseClick(button(popup(), "decroche"), Qt::LeftButton);

    // The test call ends its call and goes; the new window stays and reaches the panel.
    QTRY_VERIFY_WITH_TIMEOUT(testCall.isNull(), CallTimeoutMs);
    // Two windows exist for a while, and onlyCallWindow() is null during that time. It is asked
    // only after the test call has gone.
    QPointer<Mainappli> call = onlyCallWindow();
    QVERIFY(call);
    QVERIFY(call->isVisible());
    QVERIFY(sipServerSays(QStringLiteral("ENDED")));
    QVERIFY(panelSays(QStringLiteral("STREAMS")));
    // Asked once more after the test call has ended and the panel is streaming: the end of the old
    // call must not take the new window with it.
    QVERIFY(call);

    // The controller tracks the new window: a tick starts nothing.
    m_controller->timer_test_call_timeout();
    QCOMPARE(callWindows().size(), 1);
    hangUp(call);
}

void IncomingCallTest::secondRequestDuringCall_unanswered_callGoesOn_data()
{
    QTest::addColumn<bool>("automaticAnswer");
    QTest::newRow("first call answered in the popup") << false;
    // The second request is offered all the same: answering it at once would end the first call.
    QTest::newRow("automatic answer") << true;
}

void IncomingCallTest::secondRequestDuringCall_unanswered_callGoesOn()
{
    QFETCH(bool, automaticAnswer);
    // The first call comes about in two ways. With automatic answer there is no popup to wait for,
    // so the request is sent directly; otherwise it is offered and picked up.
    if (automaticAnswer) {
        store(SettingsKey::ModeDisplayCall, 1);
        QCOMPARE(m_server->sendCall(panelCall()), 1);
    } else {
        offer();
        QTest::mouseClick(button(popup(), "decroche"), Qt::LeftButton);
    }
    QTRY_VERIFY(onlyCallWindow());
    QPointer<Mainappli> call = onlyCallWindow();
    QVERIFY(panelSays(QStringLiteral("STREAMS")));

    // Expects the popup in both rows, even with automatic answer on, because a call is already
    // running.
    offer();
    QVERIFY(m_controller->findChild<Ringtone *>()->isPlaying());
    QVERIFY(received(OfferText));
    QCOMPARE(callWindows().size(), 1);
    popup()->t_hide_timeOut();

    QVERIFY(!m_controller->findChild<Ringtone *>()->isPlaying());
    // The running call was not asked to close (a close request is handled at once).
    QVERIFY(!m_debug->contains(QStringLiteral("mainappli demande de fermeture")));
    QVERIFY(call);
    QVERIFY(call->isVisible());
    hangUp(call);
}

void IncomingCallTest::clickOnNoticeDuringCall_bringsWindowBack_callGoesOn()
{
    offer();
    QTest::mouseClick(button(popup(), "decroche"), Qt::LeftButton);
    QTRY_VERIFY(onlyCallWindow());
    QPointer<Mainappli> call = onlyCallWindow();
    QVERIFY(panelSays(QStringLiteral("STREAMS")));
    QVERIFY(received(QStringLiteral("Appel en cours")));
    QTRY_COMPARE(m_daemon.displayed(), 1);
    // Minimised so that bringing it back can be observed at all.
    call->showMinimized();

    QVERIFY(m_daemon.click());
    // The wait also ends when the window has disappeared, which would mean that the click ended or
    // replaced the call. The next line then reports that at once instead of after a timeout on a
    // null pointer.
    QTRY_VERIFY(call.isNull() || !call->isMinimized());
    QVERIFY(call);
    QVERIFY(call->isVisible());
    QCOMPARE(callWindows().size(), 1);
    QVERIFY(!m_debug->contains(QStringLiteral("mainappli demande de fermeture")));
    // Still the one call from the beginning: the click did not place a second one.
    QCOMPARE(panelCount(QStringLiteral("INCOMING")), 1);
    hangUp(call);
}

void IncomingCallTest::clickOnEndNotice_callsTheSameAddressAgain()
{
    offer();
    QTest::mouseClick(button(popup(), "decroche"), Qt::LeftButton);
    QTRY_VERIFY(onlyCallWindow());
    QVERIFY(panelSays(QStringLiteral("STREAMS")));
    hangUp(onlyCallWindow());
    QVERIFY(received(QStringLiteral("Fin d'appel")));
    // One notice is left after the call, the one about its end, and the click below goes to it.
    QTRY_COMPARE(m_daemon.displayed(), 1);

    QVERIFY(m_daemon.click());
    QTRY_VERIFY(onlyCallWindow());
    // A count and not panelSays(), which the first call's line would already satisfy. Each of the
    // two calls brings one STREAMS line, so 2 means that the second call is connected.
    QTRY_VERIFY_WITH_TIMEOUT(panelCount(QStringLiteral("STREAMS")) == 2, CallTimeoutMs);
    QCOMPARE(m_debug->lines().filter(QStringLiteral("Linphone call uri=sip:panel@")).size(), 2);
    hangUp(onlyCallWindow());
}

// A click on a notice can lead back to a visible call or call the last address again. Here there
// is neither, just a hidden test call, so the click removes the notice, opens no window and leaves
// the test call hidden and running.
void IncomingCallTest::clickOnTestCallNotice_beforeAnyRequest_opensNothing()
{
    m_controller->timer_test_call_timeout();
    QPointer<Mainappli> testCall = onlyCallWindow();
    QVERIFY(received(QStringLiteral("Appel en cours")));
    QTRY_COMPARE(m_daemon.displayed(), 1);

    QVERIFY(m_daemon.click());
    QTRY_COMPARE(m_daemon.displayed(), 0);
    QCOMPARE(callWindows().size(), 1);
    QVERIFY(testCall);
    QVERIFY(!testCall->isVisible());
}

void IncomingCallTest::quitDuringCall_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("testCall");
    QTest::newRow("Quitter") << QStringLiteral("menu") << false;
    QTest::newRow("controller window closed") << QStringLiteral("close") << false;
    QTest::newRow("Quitter during the hidden test call") << QStringLiteral("menu") << true;
}

void IncomingCallTest::quitDuringCall()
{
    QFETCH(QString, how);
    QFETCH(bool, testCall);
    if (testCall) {
        m_controller->timer_test_call_timeout();
        QVERIFY(sipServerSays(QStringLiteral("STREAMS")));
    } else {
        offer();
        QTest::mouseClick(button(popup(), "decroche"), Qt::LeftButton);
        QVERIFY(panelSays(QStringLiteral("STREAMS")));
    }
    // One window before the quit and none directly after the loop has returned, with no waiting in
    // between: the quit itself has to wait for the call windows.
    QCOMPARE(callWindows().size(), 1);

    const int exitCode = exitCodeOf([&] {
        if (how == QLatin1String("menu"))
            quitAction()->trigger();
        else
            m_controller->close();
    });
    QCOMPARE(exitCode, 0);
    // Gone before the quit: their engines had ended the calls.
    QVERIFY(callWindows().isEmpty());
    QVERIFY(testCall ? sipServerSays(QStringLiteral("ENDED")) : panelSays(QStringLiteral("ENDED")));
}

// Covers the way out when a call window does not go in time. Normally the last window's end lets
// the application quit; here the safety wait runs out first and must quit just as cleanly, with
// code 0.
void IncomingCallTest::quitDuringCall_engineStuck_safetyWaitQuits()
{
    offer();
    QTest::mouseClick(button(popup(), "decroche"), Qt::LeftButton);
    QVERIFY(panelSays(QStringLiteral("STREAMS")));
    auto *wait = m_controller->findChild<QTimer *>(QStringLiteral("timer_quit"));
    QVERIFY(wait);

    // The wait's end is driven here, before the window could go.
    const int exitCode = exitCodeOf([&] {
        quitAction()->trigger();
        // The quit must have started the wait immediately. The three steps run within one event,
        // so the window has had no turn of the loop in which to close.
        QVERIFY(wait->isActive());
        m_controller->findChild<CallWindows *>()->quitWaitOver();
    });
    QCOMPARE(exitCode, 0);
    // Stopped once it has served, so that it cannot fire into a later event loop.
    QVERIFY(!wait->isActive());
}

void IncomingCallTest::endCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("warned");
    QTest::newRow("0 call failed") << 0 << true;
    QTest::newRow("1 engine stopped") << 1 << false;
}

void IncomingCallTest::endCode()
{
    QFETCH(int, code);
    QFETCH(bool, warned);
    m_controller->finAppel(code);
    // The warning box may be missing, or be left hidden from an earlier test, so both are asked.
    // The && makes it a plain bool that can be compared with the expected one.
    QCOMPARE(warningWindow() && warningWindow()->isVisible(), warned);
    if (warned)
        QCOMPARE(warningText(), QStringLiteral("Communication avec l'interphone impossible !"));
}

// Each row takes one road through a visit and names what the history must hold at its end: the
// outcome by its stored name, and how the door was opened, empty when it was not.
void IncomingCallTest::visit_keptAsTheCallWent_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("doorKey");

    QTest::newRow("answered on the popup") << "popup"
                                           << "answered"
                                           << "";
    QTest::newRow("answered, door opened") << "door"
                                           << "answered"
                                           << "button";
    QTest::newRow("answered automatically") << "automatic"
                                            << "answered-automatically"
                                            << "";
    QTest::newRow("declined on the popup") << "decline"
                                           << "declined"
                                           << "";
    QTest::newRow("nobody answers for 15 s") << "timeout"
                                             << "missed"
                                             << "";
    QTest::newRow("panel turns the call away") << "refused"
                                               << "failed"
                                               << "";
}

void IncomingCallTest::visit_keptAsTheCallWent()
{
    QFETCH(QString, road);
    QFETCH(QString, outcome);
    QFETCH(QString, doorKey);
    // Set back by a second, so that the lower bound checked at the end also holds if the stored
    // time has lost its fraction of a second.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

    OperatorServer::CallRequest request = panelCall();
    // Same request, but addressed to the panel that turns calls away. The popup is answered as
    // usual and the failure comes from the call itself.
    if (road == QLatin1String("refused"))
        request.ipAdress = m_refusingNamespace.panelAddress();
    if (road == QLatin1String("automatic"))
        store(SettingsKey::ModeDisplayCall, 1);
    QCOMPARE(m_server->sendCall(request), 1);
    if (road != QLatin1String("automatic"))
        QTRY_VERIFY(popup() && popup()->isVisible());

    // Covers the roads on which the resident picks up and the call succeeds. The refused road also
    // presses the pick-up button but never gets a conversation, and the automatic one has no
    // popup.
    const bool answered = road == QLatin1String("popup") || road == QLatin1String("door");
    if (answered || road == QLatin1String("refused"))
        QTest::mouseClick(button(popup(), "decroche"), Qt::LeftButton);
    else if (road == QLatin1String("decline"))
        QTest::mouseClick(button(popup(), "Raccroche"), Qt::LeftButton);
    else if (road == QLatin1String("timeout"))
        popup()->t_hide_timeOut();

    if (answered || road == QLatin1String("automatic")) {
        QTRY_VERIFY(onlyCallWindow());
        QVERIFY(panelSays(QStringLiteral("STREAMS")));
        if (road == QLatin1String("door")) {
            // Set up before the click, so that the signal cannot slip by before anyone listens.
            QSignalSpy opened(onlyCallWindow(), &Mainappli::doorOpenedWith);
            button(onlyCallWindow(), "B_OFF")->click();
            QVERIFY(opened.wait(CallTimeoutMs));
        }
        QSignalSpy still(onlyCallWindow(), &Mainappli::stillTaken);
        QVERIFY(still.count() == 1 || still.wait(CallTimeoutMs));
        // Hung up after the still has been taken, because the picture file is examined below.
        hangUp(onlyCallWindow());
    } else if (road == QLatin1String("refused")) {
        // Searches from the first line, unlike the other waits: this panel has no mark of its own,
        // and this row is the only one that calls it.
        QVERIFY(m_refusingPanel.waitForLine(QStringLiteral("INCOMING"), 0, CallTimeoutMs));
        QTRY_VERIFY_WITH_TIMEOUT(callWindows().isEmpty(), CallTimeoutMs);
    }

    const VisitHistory::Loaded loaded = VisitHistory().load();
    QVERIFY(loaded.problems.isEmpty());
    QCOMPARE(loaded.visits.size(), 1);
    const Visit &visit = loaded.visits.first();
    QCOMPARE(visitOutcomeName(visit.outcome), outcome);
    QCOMPARE(visit.panel, request.loginToCall);
    QVERIFY(visit.time >= before && visit.time <= QDateTime::currentDateTimeUtc());
    QCOMPARE(visit.quiet, QuietReason::None);
    QCOMPARE(visit.doorKey, doorKey);
    // Never the door code.
    QFile file(VisitHistory().folder() + QLatin1Char('/') + visit.id + QStringLiteral(".visit"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains(request.codes.toUtf8()));
    const QString still = VisitHistory().stillPath(visit.id);
    // A still is expected exactly when there was a conversation. For declined, missed and failed
    // visits its absence is checked as well.
    const bool talked = answered || road == QLatin1String("automatic");
    QCOMPARE(QFile::exists(still), talked);
    if (talked) {
        const QImage picture(still);
        QVERIFY2(showsAPicture(picture), "the still is no picture");
        QVERIFY2(samePicture(picture, QImage(TestEnvironment::runDir() + QStringLiteral("/visitor.jpg"))),
                 "the still is not the panel's picture");
        // The picture of a visitor must be readable and writable by its owner and nobody else.
        QCOMPARE(TestEnvironment::fileMode(still), 0600);
    }
}

// The texts differ between the two kinds of quiet time, the behaviour does not. The %1 in the
// second tool tip is the end of the quiet hours; it depends on the time of the run, so the test
// fills it in. The first row's text has no such place.
void IncomingCallTest::quietTime_noRingNoPopupNoAutomaticAnswer_quietNoticeAndMissedVisit_data()
{
    QTest::addColumn<bool>("doNotDisturb");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("the tray's switch") << true
                                       << QStringLiteral(
                                              "Une visite pendant « Ne pas déranger ». Cliquez pour décrocher")
                                       << QStringLiteral("Ne pas deranger: appel silencieux")
                                       << int(QuietReason::DoNotDisturb) << QStringLiteral("Ne pas déranger");
    QTest::newRow("quiet hours across midnight")
        << false << QStringLiteral("Une visite pendant les heures calmes. Cliquez pour décrocher")
        << QStringLiteral("Heures calmes: appel silencieux") << int(QuietReason::QuietHours)
        << QStringLiteral("Ne pas déranger jusqu'à %1 (heures calmes)");
}

void IncomingCallTest::quietTime_noRingNoPopupNoAutomaticAnswer_quietNoticeAndMissedVisit()
{
    QFETCH(bool, doNotDisturb);
    QFETCH(QString, notice);
    QFETCH(QString, logged);
    QFETCH(int, reason);
    QFETCH(QString, toolTip);
    QSystemTrayIcon *icon = m_controller->findChild<QSystemTrayIcon *>();
    // Kept before quiet time begins and drawn at the same size as the later one, so that a
    // difference means the mark and not the scaling.
    const QImage usualIcon = icon->icon().pixmap(32).toImage();
    if (doNotDisturb) {
        // As the resident does it: the menu's switch.
        m_controller->findChild<QAction *>(QStringLiteral("do_not_disturb"))->trigger();
    } else {
        // From a minute ago to two minutes ago: all but one minute of the day, across midnight.
        const QTime now = QTime::currentTime();
        // At 10:30:20 this stores a start of 10:29 and an end of 10:28, so the quiet time runs
        // through midnight to the next morning and leaves out just the minute from 10:28 to 10:29.
        // Just after midnight QTime wraps round: 00:00:30 gives 23:59 and 23:58.
        store(SettingsKey::QuietHours, true);
        store(SettingsKey::QuietStart, now.addSecs(-60).toString(QStringLiteral("HH:mm")));
        store(SettingsKey::QuietEnd, now.addSecs(-120).toString(QStringLiteral("HH:mm")));
        // The expected end goes through the same HH:mm text that was stored, which drops the
        // seconds, and is then written in the locale's short form as the tool tip shows it.
        toolTip = toolTip.arg(QLocale().toString(
            QTime::fromString(now.addSecs(-120).toString(QStringLiteral("HH:mm")), QStringLiteral("HH:mm")),
            QLocale::ShortFormat));
        m_controller->timer_test_connexion_timeout(); // the minute's tick notices the hours
    }
    // Told in the tray before any visitor: a line of the tool tip and a mark on the icon.
    QCOMPARE(icon->toolTip().section(QLatin1Char('\n'), 1, 1), toolTip);
    QVERIFY(icon->icon().pixmap(32).toImage() != usualIcon);
    // Automatic answer is switched on deliberately: quiet time must win over it, which the missing
    // call window below shows.
    store(SettingsKey::ModeDisplayCall, 1);

    // A visitor who rings again and again is one visit, one notice.
    constexpr int Rings = 20;
    for (int i = 0; i < Rings; ++i)
        QCOMPARE(m_server->sendCall(panelCall()), 1);
    // Waits until the 20 requests have been handled, so that the counts of one notice, one log
    // line and one visit are not taken too early.
    QTRY_COMPARE(activityLogMessages().count(QStringLiteral("demande d'appel recu")), Rings);

    QVERIFY(received(notice));
    const QList<QVariantMap> shown = m_daemon.received().mid(m_receivedFrom);
    QCOMPARE(shown.last().value(QStringLiteral("urgency")).toString(), QStringLiteral("LOW"));
    QStringList bodies;
    for (const QVariantMap &each : shown)
        bodies << each.value(QStringLiteral("body")).toString();
    // The complete list of this test's notices, so it shows two things at once: the 20 rings gave
    // one quiet notice, and the usual offer was not sent.
    QVERIFY2(bodies == QStringList{notice}, qPrintable(bodies.join(QLatin1Char('|'))));
    QCOMPARE(activityLogMessages().count(logged), 1);
    QVERIFY(!popup() || !popup()->isVisible());
    QVERIFY(!m_controller->findChild<Ringtone *>()->isPlaying());
    QVERIFY(callWindows().isEmpty());
    QCOMPARE(panelCount(QStringLiteral("INCOMING")), 0);
    const QVector<Visit> visits = VisitHistory().load().visits;
    QCOMPARE(visits.size(), 1);
    QCOMPARE(visits.first().outcome, VisitOutcome::Missed);
    QCOMPARE(int(visits.first().quiet), reason);
    QCOMPARE(m_controller->findChild<QAction *>(QStringLiteral("visits"))->text(),
             QStringLiteral("Visites (1 manquée(s))"));

    // A click on the notice still answers: the resident chose to.
    QVERIFY(m_daemon.click());
    QTRY_VERIFY(onlyCallWindow());
    QVERIFY(panelSays(QStringLiteral("STREAMS")));
    hangUp(onlyCallWindow());
    // The visit recorded as missed is changed to answered, and no second one is added: the history
    // held one entry before the click, and the count reaches 2 only with the next request below.
    QCOMPARE(VisitHistory().load().visits.first().outcome, VisitOutcome::Answered);

    // Once the ring is over, the next request is a visit of its own.
    m_controller->findChild<QTimer *>(QStringLiteral("timer_quiet_ring"))->stop();
    QCOMPARE(m_server->sendCall(panelCall()), 1);
    QTRY_COMPARE(VisitHistory().load().visits.size(), 2);
    // A function and not a number, because the QTRY macro evaluates it again at each poll and the
    // daemon's record grows meanwhile.
    const auto notices = [&] {
        const QList<QVariantMap> all = m_daemon.received().mid(m_receivedFrom);
        return std::count_if(all.cbegin(), all.cend(), [&](const QVariantMap &n) {
            return n.value(QStringLiteral("body")).toString() == notice;
        });
    };
    QTRY_COMPARE(notices(), 2);
    // The switch is a toggle, so triggering it a second time puts it back as it was found.
    if (doNotDisturb)
        m_controller->findChild<QAction *>(QStringLiteral("do_not_disturb"))->trigger();
}

void IncomingCallTest::windowOfOursOpen_popupStillAnswers_data()
{
    QTest::addColumn<QString>("open");
    QTest::newRow("the history's clear question") << QStringLiteral("question");
    QTest::newRow("the door keypad of a call") << QStringLiteral("keypad");
    QTest::newRow("the options' box of a log without viewer") << QStringLiteral("noViewer");
}

void IncomingCallTest::windowOfOursOpen_popupStillAnswers()
{
    QFETCH(QString, open);
    // A QPointer, since the keypad belongs to the first call and may be deleted when the second
    // call replaces it.
    QPointer<QWidget> blocking;
    if (open == QLatin1String("question")) {
        // The question about clearing needs something to clear. The visit is dated ten minutes
        // back so that the new one ranks before it: the history lists the latest visit first, and
        // first() is checked below.
        Visit earlier;
        earlier.time = QDateTime::currentDateTimeUtc().addSecs(-600);
        QVERIFY(VisitHistory().add(earlier));
        m_controller->findChild<QAction *>(QStringLiteral("visits"))->trigger();
        auto *history = topLevel<VisitHistoryWindow>().value(0);
        QVERIFY(history && history->isVisible());
        clickThroughWindow(button(history, "B_CLEAR"));
        blocking = history->findChild<QMessageBox *>(QStringLiteral("clearQuestion"));
    } else if (open == QLatin1String("noViewer")) {
        m_controller->findChild<QSystemTrayIcon *>()->contextMenu()->actions().at(4)->trigger(); // "Configuration"
        auto *options = topLevel<Configuration>().value(0);
        QVERIFY(options && options->isVisible());
        // The signal is raised by hand, which brings up the message without depending on which
        // viewers the machine has.
        emit options->findChild<FileViewer *>()->failed(activityLogPath());
        blocking = options->findChild<QMessageBox *>(QStringLiteral("noViewer"));
    } else {
        OperatorServer::CallRequest withKeypad = panelCall();
        // With several codes the door button opens the keypad. With a single one it sends the code
        // straight away, as the test call shows.
        withKeypad.nbcodes = 3;
        withKeypad.codes = QStringLiteral("1111;2222;3333");
        QCOMPARE(m_server->sendCall(withKeypad), 1);
        QTRY_VERIFY(popup() && popup()->isVisible());
        clickThroughWindow(button(popup(), "decroche"));
        QTRY_VERIFY(onlyCallWindow());
        QVERIFY(panelSays(QStringLiteral("STREAMS")));
        clickThroughWindow(button(onlyCallWindow(), "B_OFF"));
        blocking = topLevel<SaisieCodes>().value(0);
    }
    QTRY_VERIFY(blocking && blocking->isVisible());
    QVERIFY(blocking->isModal());
    // The decisive property. A window-modal box blocks its own parent windows and leaves the popup
    // usable; an application-modal one would swallow the click on the popup, and the visitor could
    // not be answered.
    QCOMPARE(blocking->windowModality(), Qt::WindowModal);
    // 1 in the keypad row, where a call is already running, and 0 in the other two. The new call
    // must raise it by exactly one, and the STREAMS count must reach the same number, one for each
    // call.
    const int incomingBefore = panelCount(QStringLiteral("INCOMING"));

    offer();
    clickThroughWindow(button(popup(), "decroche"));

    QTRY_VERIFY(!popup()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(onlyCallWindow() && panelCount(QStringLiteral("INCOMING")) == incomingBefore + 1,
                             CallTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(panelCount(QStringLiteral("STREAMS")) == incomingBefore + 1, CallTimeoutMs);
    QCOMPARE(VisitHistory().load().visits.first().outcome, VisitOutcome::Answered);
    hangUp(onlyCallWindow());
    // For the keypad the cast gives null, as it does when the box has already gone. The history's
    // question is answered with No, so nothing is cleared.
    if (auto *box = qobject_cast<QMessageBox *>(blocking.data()))
        box->button(open == QLatin1String("question") ? QMessageBox::No : QMessageBox::Ok)->click();
}

void IncomingCallTest::refusedAddress_failedVisit_oneForARun_data()
{
    // Each row spoils one part of an otherwise good request, the address in the first three and
    // the name to call in the last.
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("address");
    QTest::newRow("a parameter after the address")
        << QStringLiteral("panel") << QStringLiteral("10.0.0.1;transport=tcp");
    QTest::newRow("a port") << QStringLiteral("panel") << QStringLiteral("10.0.0.1:5070");
    QTest::newRow("no address") << QStringLiteral("panel") << QString();
    QTest::newRow("nobody to call") << QString() << QStringLiteral("10.0.0.1");
}

void IncomingCallTest::refusedAddress_failedVisit_oneForARun()
{
    QFETCH(QString, login);
    QFETCH(QString, address);
    OperatorServer::CallRequest bad = panelCall();
    bad.loginToCall = login;
    bad.ipAdress = address;
    for (int i = 0; i < 5; ++i)
        QCOMPARE(m_server->sendCall(bad), 1);
    // The five refusals are logged one by one, yet the history below holds a single visit:
    // repeated bad requests are one failed visit. Waiting for the fifth makes that count
    // meaningful.
    QTRY_COMPARE(activityLogMessages().filter(QStringLiteral("Demande d'appel refusee")).size(), 5);
    QVERIFY(warningWindow() && warningWindow()->isVisible());
    QVector<Visit> visits = VisitHistory().load().visits;
    QCOMPARE(visits.size(), 1);
    QCOMPARE(visits.first().outcome, VisitOutcome::Failed);
    QCOMPARE(visits.first().panel, bad.loginToCall);
    QVERIFY(callWindows().isEmpty());
    QCOMPARE(panelCount(QStringLiteral("INCOMING")), 0);

    // A good request meanwhile still rings, as a visit of its own.
    offer();
    // The failed visit and the new one. The latest is listed first, so declining the popup must
    // show on first() and leave the failed one as it is.
    QCOMPARE(VisitHistory().load().visits.size(), 2);
    clickThroughWindow(button(popup(), "Raccroche"));
    QCOMPARE(VisitHistory().load().visits.first().outcome, VisitOutcome::Declined);
    warningWindow()->hide();
}

// An own network: the test build's port 9444 on loopback is this test's alone.
DOMIVOX_BUS_TEST_MAIN(IncomingCallTest, QApplication, TestNetwork::Own)

#include "tst_incomingcall.moc"
