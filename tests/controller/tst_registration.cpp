// The registration road end to end: the controller against the operator emulator
// over real TLS on loopback, as a test build (port 9444).
#include "controller/LinkSupervisor.h"
#include "controller/UserSettings.h"
#include "controller/usersettings_code.h"
#include "core/ActivityLog.h"
#include "core/SessionStart.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReaders.h"
#include "core/StoredValueCipher.h"
#include "server/websocket.h"
#include "tests/controller/ControllerTestSupport.h"
#include "tests/support/ActivityLogFile.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"
#include "tools/operator/OperatorServer.h"
#include "windows/error_connexion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Shared by the operator emulator and the plain QTcpServer that some tests put in its place, so a
// test closes m_server before another server listens here.
constexpr quint16 TestPort = 9444;
const QString Tel = QStringLiteral("0601020304");
const QString Mail = QStringLiteral("resident@example.org");
const QString Code = QStringLiteral("58213947");
const QString DoorCodes = QStringLiteral("7391#");

// Holds each message passed to captureDebug since the last init(), which empties it. The secrecy
// checks search it line by line.
QStringList debugOutput;
QtMessageHandler forward = nullptr;

// Keeps the message whole and shortens only what it forwards. The tests that look for secrets in
// debugOutput therefore see text past the 2000th character too, which the console does not show.
void captureDebug(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    constexpr int Shown = 2000; // the huge messages of the bad-input cases
    debugOutput << message;
    forward(type, context, message.size() > Shown ? message.left(Shown) + QLatin1String("...") : message);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// The client's writer: one member a line, four spaces, members in key order.
QString indented(const QList<QPair<QString, QString>> &members)
{
    // The result is compared with the wire as exact text, so spaces, line ends and order all
    // count. One member {"type", "ping"} gives an opening brace line, the line `    "type":
    // "ping"` and a closing brace line. Values are put in without JSON escaping, so they must hold
    // no quote or backslash.
    QStringList lines;
    // The two-argument arg() fills both places in one pass, so a percent sign in a value is not
    // taken for a place marker.
    for (const auto &[name, value] : members)
        lines << QStringLiteral("    \"%1\": \"%2\"").arg(name, value);
    return "{\n" + lines.join(",\n") + "\n}\n";
}

// Built from the same deviceId() and locale as the running process, so the text fits the machine
// the test runs on. The member sys_version is expected to be present and empty.
QString expectedRegister()
{
    return indented({{"device_id", deviceId()},
                     {"email", Mail},
                     {"lang", QLocale().bcp47Name()},
                     {"sys", "WINDOWS"},
                     {"sys_version", ""},
                     {"tel", Tel},
                     {"type", "register"}});
}

// The registercode and login requests differ only in their type, so one builder serves both. The
// default code is the one init() fixes on the server.
QString expectedWithCode(const char *type, const QString &code = Code)
{
    return indented({{"code", code},
                     {"device_id", deviceId()},
                     {"email", Mail},
                     {"lang", QLocale().bcp47Name()},
                     {"tel", Tel},
                     {"type", QLatin1String(type)}});
}

// Searches by object name through all levels below the parent and gives null when nothing matches.
// Most callers use the result at once, so the name must exist. Pass the narrowest parent: a
// controller may hold more than one code page, each with its own "code" field.
template<typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// The tests tell pages apart by the type of this widget or by its pointer, so a page that was
// replaced by one of the same type still counts as a change.
QWidget *currentPage(UserSettings &controller)
{
    return child<QStackedWidget>(&controller, "stack")->currentWidget();
}

QSystemTrayIcon *trayIcon(UserSettings &controller)
{
    return controller.findChild<QSystemTrayIcon *>();
}

// Two QIcon objects loaded from the same resource cannot be compared directly, so both are drawn
// at 32x32 and their pixels compared.
bool iconIs(UserSettings &controller, const char *resource)
{
    const QSize size(32, 32);
    return trayIcon(controller)->icon().pixmap(size).toImage() == QIcon(QLatin1String(resource)).pixmap(size).toImage();
}

const QString ToolTipUnreachable =
    QStringLiteral("Serveur injoignable : les appels ne sont pas reçus. Nouvelle tentative en cours.");

// Leaves the store as an earlier run would have. Call it before creating a UserSettings, whose
// constructor already acts on these values. As the tests show, 0 is not registered, 1 is form
// confirmed, 2 is awaiting the code, 3 is code typed and 4 is registered.
void storeRegistration(int etat)
{
    store(SettingsKey::Tel, Tel);
    store(SettingsKey::Mail, Mail);
    store(SettingsKey::Etat, etat);
}

// The loss's own line, with the cause's line right before it.
bool lossLogged(const QString &cause)
{
    const QStringList messages = activityLogMessagesIn(activityLogPath());
    const int at = messages.indexOf(cause);
    return at >= 0 && messages.value(at + 1) == QLatin1String("Deconnecte au serveur");
}

// The one resident these tests know. addAccount() takes it as already registered,
// addRegistration() as a registration still waiting for its code.
OperatorServer::Account account()
{
    return {Tel, Mail, deviceId(), Code};
}

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so no row sees the store,
// log or server of the one before. Each test owns its controller locally, which means the
// controller is destroyed before cleanup() removes the server.
class TestRegistration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstRegistration_wireShowsEachRequestInTurn_secretsStayHidden();
    void refusal_data();
    void refusal();
    void restart_data();
    void restart();
    void refusedLoginAtRestart_registrationPageCanBeFilledIn();
    void serverRestart_logsInAgainAtNextTick();
    void silentServer_pingThenCloseThenReopen();
    void silentLink_keepAliveCutsIt_trayRed_loggedInOnNewLinkWithin25s();
    void flappingServer_pausesGrowToTheMinute();
    void lateReportFromReplacedLink_keepsCurrentLink();
    void refusedConnection_situationMinus1_showsOneUnreachablePage();
    void lossAwaitingCode_keepsSituation2_showsCodePageAtNextConnection();
    void firstRegistration_serverDown_registerSentOnceItIsUp();
    void badInputWhileLoggedIn_data();
    void badInputWhileLoggedIn();
    void garbageWhileWaitingForLogin_isNoAcceptance();
    void callRequest_recordsFields_masksDoorCodes();
    void updateNotice_oncePerRun_data();
    void updateNotice_oncePerRun();
    void serverBackAfterLoss_loggedInAgainWithinSeconds_trayTellsEachState();
    void registration_serverUnreachable_saidOnPage_pageStaysUsable_data();
    void registration_serverUnreachable_saidOnPage_pageStaysUsable();
    void doubleConfirm_requestSentOnce_data();
    void doubleConfirm_requestSentOnce();

private:
    bool listen();
    // Every call creates a new controller, which stands for a new run of the client against the
    // same server.
    std::unique_ptr<UserSettings> loggedIn();
    void enterCode(UserSettings &controller, const QString &code);

    // Made once and kept for the whole run: listen() reads the certificate and key files each time
    // it is called, and the test deployment refers to the CA file.
    std::unique_ptr<TestCertificates> m_certs;
    // Replaced in init(). Within a test the object outlives close(), so its record of received
    // messages goes on counting over a simulated server restart.
    std::unique_ptr<OperatorServer> m_server;
};

void TestRegistration::initTestCase()
{
    // The call returns the handler active until now, which captureDebug needs for passing messages
    // on. It comes before startTestBuild() so that messages from that step are recorded as well.
    forward = qInstallMessageHandler(captureDebug);
    m_certs = startTestBuild();
    QVERIFY(m_certs->isValid());
}

void TestRegistration::init()
{
    // The order matters: the log switch is stored after the store is emptied, which would remove
    // it. Many tests wait on lines of the activity log and would time out without it.
    clearStore();
    store(SettingsKey::ActiveLogs, 1);
    // Several tests count occurrences of a log line from zero, so lines of an earlier test must be
    // gone.
    QFile::remove(activityLogPath());
    debugOutput.clear();
    m_server = std::make_unique<OperatorServer>();
    // Makes the server expect the code that the tests type or store.
    m_server->setFixedCode(Code);
    QVERIFY(listen());
}

void TestRegistration::cleanup()
{
    m_server.reset();
    // Runs after a failed test too. A warning window left open would make the next test's
    // isVisible() checks read true.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
}

// Also called in the middle of tests, after m_server->close(), to bring the same server back on
// the same port. The && keeps the server from listening when the certificate or key could not be
// loaded.
bool TestRegistration::listen()
{
    QSslConfiguration tls;
    QString error;
    return OperatorServer::serverTls(m_certs->certificateFile(), m_certs->keyFile(), &tls, &error)
           && m_server->listen(tls, QHostAddress::LocalHost, TestPort);
}

// Types into the page now shown, so the code page must already be current: wait for it first. A
// failed QVERIFY here leaves only this helper, and the calling test goes on.
void TestRegistration::enterCode(UserSettings &controller, const QString &code)
{
    auto *page = qobject_cast<usersettings_code *>(currentPage(controller));
    QVERIFY(page);
    auto *field = child<QLineEdit>(page, "code");
    QTest::keyClicks(field, code);
    QTest::keyClick(field, Qt::Key_Return);
}

// A registered client, logged in, as at any start after the registration.
std::unique_ptr<UserSettings> TestRegistration::loggedIn()
{
    storeRegistration(UserSettings::ETAT_ENREGISTRE);
    // The code is stored encrypted with the key of the current deployment, so the deployment must
    // be in place before this call.
    store(SettingsKey::Driver, StoredValueCipher(deployment().cipherKey).encryptToText(Code));
    m_server->addAccount(account());
    auto controller = std::make_unique<UserSettings>();
    controller->show();
    // Counted relative to what the server already has, since the helper can run twice in one test.
    // With two messages received before, it waits for the third.
    const int before = m_server->received().size();
    // The QTRY macros contain a bare return, which does not compile in a function that returns a
    // value, hence the lambdas. On a timeout the failure is recorded, only the lambda is left and
    // the controller is still returned.
    [&] { QTRY_COMPARE(m_server->received().size(), before + 1); }();
    [&] { QTRY_VERIFY(putAway(*controller)); }();
    return controller;
}

void TestRegistration::firstRegistration_wireShowsEachRequestInTurn_secretsStayHidden()
{
    // Removes an entry left by an earlier run, so that isOn() at the end can only be true through
    // this registration.
    QFile::remove(SessionStart::entryPath());
    UserSettings controller;
    // Waits for the link first, so that the tray shows the registration state and not one of the
    // connecting states.
    QTRY_VERIFY(linked(controller));
    QCOMPARE(trayIcon(controller)->toolTip(),
             QStringLiteral("Inscription en cours : les appels ne sont pas encore reçus."));
    QVERIFY(iconIs(controller, ":/img/img/phoneoff"));
    QTest::keyClicks(child<QLineEdit>(&controller, "email"), Mail);
    QTest::keyClicks(child<QLineEdit>(&controller, "telephone"), Tel);
    QTest::mouseClick(child<QPushButton>(&controller, "B_SUIVANT"), Qt::LeftButton);

    QTRY_COMPARE(m_server->received().size(), 1);
    QCOMPARE(m_server->received().at(0), expectedRegister());
    QTRY_VERIFY(qobject_cast<usersettings_code *>(currentPage(controller)));
    // The accepted register request moves the stored state to 2, so a restart from here would open
    // on the code page.
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 2);

    enterCode(controller, Code);
    // One confirmation by the user leads to two requests: once registercode is accepted, the
    // client sends login by itself. The count goes from 1 to 3.
    QTRY_COMPARE(m_server->received().size(), 3);
    QCOMPARE(m_server->received().at(1), expectedWithCode("registercode"));
    QCOMPARE(m_server->received().at(2), expectedWithCode("login"));
    QTRY_VERIFY(putAway(controller));
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 4);
    QCOMPARE(controller.findChild<QSystemTrayIcon *>()->toolTip(), QStringLiteral("Connecté avec le numéro : ") + Tel);
    QVERIFY(iconIs(controller, ":/img/img/phoneon"));
    QCOMPARE(sipPassword(), Code);

    QVERIFY(activityLog().contains("Connecte au serveur\r\n"));
    QVERIFY(activityLog().contains("Envoi des informations\r\n"));
    // The code must not appear in the activity log, the settings file or the debug output,
    // although the client has stored it and sipPassword() can give it back.
    QVERIFY(!activityLog().contains(Code));
    QVERIFY(!fileText(TestEnvironment::current().settingsFile()).contains(Code));
    QVERIFY(std::none_of(debugOutput.cbegin(), debugOutput.cend(), [](const QString &l) { return l.contains(Code); }));
    // The first registration switches the start with the session on.
    QCOMPARE(storedValue(SettingsKey::StartWithSession).toBool(), true);
    QVERIFY(SessionStart::isOn());
}

// Each row refuses one of the three requests. A refused code keeps state 2 and asks again on a
// code page, while a refused register or login ends at state 0 on the registration page.
void TestRegistration::refusal_data()
{
    QTest::addColumn<int>("refused");
    QTest::addColumn<int>("etatAfter");
    QTest::addColumn<bool>("codePageAfter");
    QTest::newRow("register") << int(OperatorServer::Request::Register) << 0 << false;
    QTest::newRow("registercode") << int(OperatorServer::Request::RegisterCode) << 2 << true;
    QTest::newRow("login") << int(OperatorServer::Request::Login) << 0 << false;
}

void TestRegistration::refusal()
{
    QFETCH(int, refused);
    QFETCH(int, etatAfter);
    QFETCH(bool, codePageAfter);
    const auto request = OperatorServer::Request(refused);
    // Markup in the server's text is shown as it is written.
    m_server->setAnswer(request, 1, QStringLiteral("Refus <b>n°42</b>"));
    // A value already present under this key lets the test see that it is emptied on the way; an
    // empty store would prove nothing.
    store(SettingsKey::Code, QStringLiteral("plain"));
    UserSettings controller;
    QTRY_VERIFY(linked(controller));
    QTest::keyClicks(child<QLineEdit>(&controller, "email"), Mail);
    QTest::keyClicks(child<QLineEdit>(&controller, "telephone"), Tel);
    QTest::keyClick(child<QLineEdit>(&controller, "telephone"), Qt::Key_Return);
    // The register row is refused on the first page, so no code page appears. The other two rows
    // must get through it to reach their request.
    if (request != OperatorServer::Request::Register) {
        QTRY_VERIFY(qobject_cast<usersettings_code *>(currentPage(controller)));
        // The page may be deleted when it is replaced. QPointer then turns null, so the comparison
        // below stays valid instead of using a dangling pointer.
        QPointer<QWidget> firstCodePage = currentPage(controller);
        enterCode(controller, Code);
        QTRY_VERIFY(currentPage(controller) != firstCodePage);
    }

    QTRY_VERIFY(warningWindow()->isVisible());
    // The angle brackets arrive as &lt; and &gt;, so the window displays the tags as text and does
    // not turn the number bold.
    QVERIFY2(warningText().contains(QStringLiteral("Refus &lt;b&gt;n°42&lt;/b&gt;")), qPrintable(warningText()));
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), etatAfter);
    QVERIFY(controller.isVisible());
    // When a code page is expected it must have an empty field, so the refused code is not offered
    // again. Otherwise the registration page itself must be back.
    auto *codePage = qobject_cast<usersettings_code *>(currentPage(controller));
    QCOMPARE(codePage != nullptr, codePageAfter);
    if (codePage)
        QCOMPARE(child<QLineEdit>(codePage, "code")->text(), QString());
    else
        QCOMPARE(currentPage(controller), child<QWidget>(&controller, "page"));
    if (request != OperatorServer::Request::Register)
        QCOMPARE(storedValue(SettingsKey::Code).toString(), QString());
    if (request == OperatorServer::Request::Login)
        QCOMPARE(trayIcon(controller)->toolTip(),
                 QStringLiteral("Connexion refusée par le serveur : les appels ne sont pas reçus."));
}

// The wire column lists the requests expected after a restart, in order. State 3 repeats
// registercode from the stored code with no typing, and state 4 goes straight to login.
void TestRegistration::restart_data()
{
    QTest::addColumn<int>("etat");
    QTest::addColumn<QStringList>("wire");
    QTest::newRow("awaiting code") << 2 << QStringList{"registercode", "login"};
    QTest::newRow("code typed") << 3 << QStringList{"registercode", "login"};
    QTest::newRow("registered") << 4 << QStringList{"login"};
}

void TestRegistration::restart()
{
    QFETCH(int, etat);
    QFETCH(QStringList, wire);
    storeRegistration(etat);
    // The server must match the stored state: it knows a finished account for state 4, and only a
    // registration awaiting its code for 2 and 3.
    if (etat == UserSettings::ETAT_ENREGISTRE)
        m_server->addAccount(account());
    else
        m_server->addRegistration(account());
    // In state 2 the user has not typed a code yet, so none is stored; the test types it further
    // down.
    if (etat != UserSettings::ETAT_ATTENTE_CODE)
        store(SettingsKey::Driver, StoredValueCipher(deployment().cipherKey).encryptToText(Code));

    UserSettings controller;
    // A registered client starts hidden, with its form filled from the store and the button
    // disabled.
    if (etat == UserSettings::ETAT_ENREGISTRE) {
        QVERIFY(!controller.isVisible());
        QVERIFY(!child<QWidget>(&controller, "B_SUIVANT")->isEnabled());
        QCOMPARE(child<QLineEdit>(&controller, "email")->text(), Mail);
    }
    controller.show(); // as start-up does
    if (etat == UserSettings::ETAT_ATTENTE_CODE) {
        QTRY_VERIFY(qobject_cast<usersettings_code *>(currentPage(controller)));
        enterCode(controller, Code); // nothing went out before: the first message is the code
    }
    // The size is awaited before the entries are read, since at() must not be called past the end
    // of the list.
    QTRY_COMPARE(m_server->received().size(), wire.size());
    for (int i = 0; i < wire.size(); ++i)
        QCOMPARE(m_server->received().at(i), expectedWithCode(qPrintable(wire.at(i))));
    QTRY_VERIFY(putAway(controller));
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 4);
}

void TestRegistration::refusedLoginAtRestart_registrationPageCanBeFilledIn()
{
    storeRegistration(UserSettings::ETAT_ENREGISTRE);
    store(SettingsKey::Driver, StoredValueCipher(deployment().cipherKey).encryptToText(Code));
    m_server->addAccount(account());
    m_server->setAnswer(OperatorServer::Request::Login, 1, QStringLiteral("Compte inconnu"));
    UserSettings controller;
    controller.show(); // as start-up does
    QTRY_VERIFY(warningWindow()->isVisible());
    QCOMPARE(currentPage(controller), child<QWidget>(&controller, "page"));
    // A start in state 4 disables the form, so the refusal has to enable it again or the resident
    // could not register anew.
    for (const char *name : {"email", "telephone", "B_SUIVANT"})
        QVERIFY2(child<QWidget>(&controller, name)->isEnabled(), name);

    // Nothing is typed here. The fields still hold the stored address and number, which is why the
    // full register request is expected.
    QTest::mouseClick(child<QPushButton>(&controller, "B_SUIVANT"), Qt::LeftButton);
    QTRY_COMPARE(m_server->received().size(), 2);
    QCOMPARE(m_server->received().at(1), expectedRegister());
}

void TestRegistration::serverRestart_logsInAgainAtNextTick()
{
    auto controller = loggedIn();
    m_server->close();
    QTRY_VERIFY(!linked(*controller));
    QVERIFY(activityLog().contains("Deconnecte au serveur\r\n"));
    // Calling the slot directly makes an attempt at once, without waiting for a timer. Error 0 in
    // the log is Qt's ConnectionRefusedError.
    controller->timer_test_connexion_timeout(); // the server is still down
    QTRY_VERIFY(activityLog().contains("socket erreur (QAbstractSocket::SocketError):0\r\n"));
    QVERIFY(listen());
    controller->timer_test_connexion_timeout();
    // The server object keeps its record over close(), so the login before the restart is entry 0
    // and the new one is entry 1.
    QTRY_COMPARE(m_server->received().size(), 2);
    QCOMPARE(m_server->received().at(1), expectedWithCode("login"));
    QTRY_VERIFY(linked(*controller));
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 4);
}

void TestRegistration::silentServer_pingThenCloseThenReopen()
{
    auto controller = loggedIn();
    const QString ping = "{\n    \"type\": \"ping\"\n}\n";
    controller->timer_test_connexion_timeout();
    // This wait must come before the next tick: a tick that finds the previous ping unanswered
    // closes the link instead of sending another.
    QTRY_VERIFY(activityLog().contains("ping serveur\r\n"));
    controller->timer_test_connexion_timeout(); // answered: another ping, no close
    QTRY_COMPARE(m_server->received(), (QStringList{expectedWithCode("login"), ping, ping}));

    m_server->setAnswerPings(false);
    controller->timer_test_connexion_timeout();
    QTRY_COMPARE(m_server->received().size(), 4);
    QCOMPARE(m_server->received().at(3), ping);
    // One unanswered ping is not enough to drop the link; only the following tick decides.
    QCOMPARE(m_server->clientCount(), 1);
    controller->timer_test_connexion_timeout(); // unanswered since the last tick: closed
    QTRY_COMPARE(m_server->clientCount(), 0);
    QVERIFY(lossLogged("Pas de reponse au ping : lien ferme"));
    QTRY_VERIFY(!linked(*controller));
    // The tick that closes the link sends nothing, so the count stays at 4 until the reopened link
    // logs in.
    QCOMPARE(m_server->received().size(), 4);
    controller->timer_test_connexion_timeout(); // reopened
    QTRY_COMPARE(m_server->received().size(), 5);
    QCOMPARE(m_server->received().at(4), expectedWithCode("login"));
}

// Real seconds: the keep-alive's ping interval and pong deadline are what is tested.
void TestRegistration::silentLink_keepAliveCutsIt_trayRed_loggedInOnNewLinkWithin25s()
{
    constexpr int NewLoginWithinMs = 25000;
    auto controller = loggedIn();
    QTRY_VERIFY(iconIs(*controller, ":/img/img/phoneon"));
    // Silences the connections the server has now and returns how many there were. The link opened
    // later is not affected and can log in.
    QCOMPARE(m_server->silenceConnections(), 1);
    QElapsedTimer silent;
    silent.start();

    // Between the loss and the new login (a pause of a second at least) the tray is red.
    QTRY_VERIFY_WITH_TIMEOUT(!linked(*controller), NewLoginWithinMs);
    QVERIFY(iconIs(*controller, ":/img/img/phoneoff"));
    QCOMPARE(trayIcon(*controller)->toolTip(), QStringLiteral("Connexion au serveur en cours…"));
    QVERIFY2(lossLogged("Pas de reponse au keep-alive : lien coupe"), qPrintable(activityLog()));
    QCOMPARE(m_server->received(), QStringList{expectedWithCode("login")}); // nothing read on the silent link

    // The limit covers loss and new login together, so the second wait gets only what is left. If
    // the loss took 12000 ms, 13000 ms remain.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->received().size() == 2, int(NewLoginWithinMs - silent.elapsed()));
    QCOMPARE(m_server->received().at(1), expectedWithCode("login"));
    qInfo("silent at 0 ms, new login at %lld ms", silent.elapsed());
    QTRY_VERIFY(iconIs(*controller, ":/img/img/phoneon"));
    QTRY_COMPARE(m_server->clientCount(), 1); // the silent link's TCP was cut by the client
    // The link is cut without a WebSocket closing handshake, so the line that reports a close code
    // must be absent.
    QVERIFY(!activityLog().contains("socket fermee"));
}

// A server that closes each link right after the login: the pauses before the next
// attempts grow as when it is down, so that it is not asked every second.
void TestRegistration::flappingServer_pausesGrowToTheMinute()
{
    // Set before the first login, so that the very first link is closed as well and counts as the
    // first loss.
    m_server->setCloseAfterLogin(true);
    auto controller = loggedIn();
    auto *reconnect = controller->findChild<QTimer *>(QStringLiteral("timer_reconnect"));
    QList<int> pauses;
    // Each round waits for the armed timer, notes its pause and calls its slot at once, so the
    // test does not sit through 63 seconds of pauses. Round 1 notes 1000 ms and brings the second
    // login; round 6 notes 32000 ms and brings the seventh.
    for (int logins = 1; logins <= 6; ++logins) {
        QTRY_VERIFY(reconnect->isActive());
        pauses << reconnect->interval();
        controller->findChild<LinkSupervisor *>()->timer_reconnect_timeout();
        QTRY_COMPARE(count(m_server->received(), "login"), logins + 1);
    }
    QCOMPARE(pauses, (QList<int>{1000, 2000, 4000, 8000, 16000, 32000}));
    // The next pause is the minute: the one-minute test makes that attempt.
    QTRY_COMPARE(activityLog().count("Deconnecte au serveur"), 7);
    // Doubling 32000 ms would give 64000 ms, more than a minute, so this timer is left stopped
    // after the seventh loss.
    QVERIFY(!reconnect->isActive());
    QCOMPARE(activityLog().count("socket fermee (QWebSocketProtocol::CloseCode):1001 closing after the login\r\n"), 7);
}

void TestRegistration::lateReportFromReplacedLink_keepsCurrentLink()
{
    // A peer that accepts TCP and never answers the TLS handshake keeps links opening.
    m_server->close();
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, TestPort));
    storeRegistration(UserSettings::ETAT_ERREUR_CONNEXION);
    UserSettings controller;
    QTRY_VERIFY(silent.hasPendingConnections());
    // QPointer shows later whether the controller deleted the link, without touching freed memory.
    QPointer<websocket> first = controller.findChild<websocket *>();
    QVERIFY(first);

    controller.timer_test_connexion_timeout(); // still opening: replaced
    // The replaced link may still be a child while it waits for deletion, so it is taken out of
    // the list before the remaining one is called current.
    QList<websocket *> links = controller.findChildren<websocket *>();
    links.removeAll(first.data());
    QCOMPARE(links.size(), 1);
    QPointer<websocket> current = links.first();
    // Sent twice, as a refused port also reports its loss twice. Neither report may delete the
    // current link or bring up the unreachable page.
    emit first->onWSDisconnected();
    emit first->onWSDisconnected();
    // Objects given to deleteLater() go only when their DeferredDelete event is handled.
    // Delivering those events here makes the result visible without running the event loop, which
    // could let the real links change state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(current);
    QVERIFY(!first);
    QVERIFY(controller.findChildren<error_connexion *>().isEmpty());

    // The same signal from the current link does count: that link is deleted and exactly one
    // unreachable page appears. Deletion has to be deferred, because the link is still emitting at
    // that moment.
    emit current->onWSDisconnected(); // while its own report is taken
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!current);
    QCOMPARE(controller.findChildren<error_connexion *>().size(), 1);
}

void TestRegistration::refusedConnection_situationMinus1_showsOneUnreachablePage()
{
    m_server->close();
    store(SettingsKey::Etat, UserSettings::ETAT_ERREUR_CONNEXION);
    UserSettings controller;
    // A refused port reports the loss twice (disconnected, then error 0).
    QTRY_VERIFY(activityLog().contains("socket erreur (QAbstractSocket::SocketError):0\r\n"));
    // Checked after the second report of the same loss has been logged, so a loss handled twice
    // would show as 2.
    QCOMPARE(activityLog().count("Deconnecte au serveur"), 1);
    auto pages = controller.findChildren<error_connexion *>();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(currentPage(controller), pages.first());
    QVERIFY(child<QWidget>(&controller, "B_SUIVANT")->isHidden());

    // A further failure must reuse the page already there. Both the count and the pointer are
    // compared, so neither a second page nor a replacement goes unnoticed.
    controller.timer_test_connexion_timeout(); // another failed attempt
    QTRY_COMPARE(activityLog().count("socket erreur (QAbstractSocket::SocketError):0"), 2);
    QCOMPARE(controller.findChildren<error_connexion *>().size(), 1);
    QCOMPARE(currentPage(controller), pages.first());
}

void TestRegistration::lossAwaitingCode_keepsSituation2_showsCodePageAtNextConnection()
{
    m_server->close();
    storeRegistration(UserSettings::ETAT_ATTENTE_CODE);
    m_server->addRegistration(account());
    UserSettings controller;
    QTRY_VERIFY(activityLog().contains("Deconnecte au serveur\r\n"));
    // The loss must not overwrite state 2 with the connection error state, or the client would
    // forget that a code is awaited.
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 2);

    QVERIFY(listen());
    controller.timer_test_connexion_timeout();
    QTRY_VERIFY(qobject_cast<usersettings_code *>(currentPage(controller)));
    // Nothing goes out before a code is typed: the first message is the ping of the next tick.
    controller.timer_test_connexion_timeout();
    QTRY_VERIFY(activityLog().contains("ping serveur\r\n"));
    // The whole list is compared, which proves that no request went out before the ping.
    QCOMPARE(m_server->received(), QStringList{"{\n    \"type\": \"ping\"\n}\n"});
    enterCode(controller, Code);
    QTRY_COMPARE(m_server->received().size(), 3);
    QCOMPARE(m_server->received().at(1), expectedWithCode("registercode"));
}

void TestRegistration::firstRegistration_serverDown_registerSentOnceItIsUp()
{
    m_server->close();
    UserSettings controller;
    QTRY_VERIFY(activityLog().contains("Deconnecte au serveur\r\n"));
    QTest::keyClicks(child<QLineEdit>(&controller, "email"), Mail);
    QTest::keyClicks(child<QLineEdit>(&controller, "telephone"), Tel);
    QTest::mouseClick(child<QPushButton>(&controller, "B_SUIVANT"), Qt::LeftButton);
    controller.timer_test_connexion_timeout(); // the server is still down
    // Two losses in the log mean the start and the tick have both failed, so the confirmed form
    // has been through a failed attempt before state 1 is checked.
    QTRY_COMPARE(activityLog().count("Deconnecte au serveur"), 2);
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 1);

    QVERIFY(listen());
    controller.timer_test_connexion_timeout();
    // Two failed attempts must not leave two copies of the request waiting: one register message
    // arrives, with the data typed while the server was down.
    QTRY_COMPARE(m_server->received().size(), 1);
    QCOMPARE(m_server->received().at(0), expectedRegister());
    QTRY_VERIFY(qobject_cast<usersettings_code *>(currentPage(controller)));
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 2);
}

// The logged column holds the call line expected in the activity log, and an empty value means
// that no such line may appear.
void TestRegistration::badInputWhileLoggedIn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QString>("logged");
    // A call request read with no door panel to call: refused, and the resident told.
    QTest::addColumn<bool>("refused");
    QTest::newRow("not JSON") << "call me" << false << "" << false;
    QTest::newRow("array") << R"([{"type":"call","error":0}])" << false << "" << false;
    QTest::newRow("empty text") << "" << false << "" << false;
    // A well-formed call request, but in a binary frame. Were it read like a text message, the log
    // would show "RECEIVE CODE 5".
    QTest::newRow("binary call request") << R"({"type":"call","error":0,"data":{"nbcodes":5}})" << true << "" << false;
    // The count is a string where a number is expected and reads as 0, hence "RECEIVE CODE 0" and
    // not 2.
    QTest::newRow("call with wrong types")
        << R"({"type":"call","data":{"LOGIN_TO_CALL":7,"nbcodes":"2","codes":["1"],"lv":1}})" << false
        << "RECEIVE CODE 0\r\n"
        << true;
}

void TestRegistration::badInputWhileLoggedIn()
{
    QFETCH(QString, text);
    QFETCH(bool, binary);
    QFETCH(QString, logged);
    QFETCH(bool, refused);
    auto controller = loggedIn();
    // Clears the lines written during login, so the checks below see only what the bad input and
    // the ping caused.
    QFile::remove(activityLogPath());
    if (binary)
        m_server->sendBinary(text.toUtf8());
    else
        m_server->sendText(text);
    // A ping answer after it shows the input was read past and the link still works.
    controller->timer_test_connexion_timeout();
    QTRY_VERIFY(activityLog().contains("ping serveur\r\n"));
    // The input was sent before the ping answer on the same link and messages arrive in order, so
    // by now it has been handled and a missing line is final.
    QCOMPARE(activityLog().contains("RECEIVE CODE"), !logged.isEmpty());
    if (!logged.isEmpty())
        QVERIFY(activityLog().contains(logged));
    QVERIFY(linked(*controller));
    QVERIFY(putAway(*controller));
    QCOMPARE(warningWindow()->isVisible(), refused);
    QCOMPARE(activityLog().contains("Demande d'appel refusee, adresse invalide : "), refused);
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 4);
}

void TestRegistration::garbageWhileWaitingForLogin_isNoAcceptance()
{
    // With the server closed no real answer can arrive, so the texts passed in by hand are the
    // only ones the client sees.
    m_server->close();
    storeRegistration(UserSettings::ETAT_ENREGISTRE);
    UserSettings controller;
    controller.show();
    // An empty text, a text that is not JSON, an array and a cut-off object. None is a JSON
    // object, so none may count as the answer to the login.
    for (const QString &garbage : {QString(), QStringLiteral("ok"), QStringLiteral("[0]"), QStringLiteral("{")})
        controller.onWSTextMessageReceived(garbage);
    QVERIFY(controller.isVisible());
    QVERIFY(!warningWindow()->isVisible());
    controller.onWSTextMessageReceived(QStringLiteral("{}")); // an object without "error" is an acceptance
    QVERIFY(putAway(controller));
}

void TestRegistration::callRequest_recordsFields_masksDoorCodes()
{
    auto controller = loggedIn();
    // The return value is the number of clients the call was sent to.
    QCOMPARE(
        m_server->sendCall({QStringLiteral("panel12"), QStringLiteral("127.0.0.1"), 2, DoorCodes, QStringLiteral("0")}),
        1);
    QTRY_VERIFY(activityLog().contains("demande d'appel recu\r\n"));
    QVERIFY(activityLog().contains("RECEIVE CODE 2\r\n"));
    // Compares whole entries of the list. The quotes around the address are there because qDebug()
    // puts them around a QString.
    QVERIFY(debugOutput.contains(QStringLiteral("uriToCall \"sip:panel12@127.0.0.1\"")));
    QVERIFY(debugOutput.contains(QStringLiteral("LV 0")));
    // The incoming message is still logged, but with its door codes masked. Checking for the mask
    // shows that the line exists, so the search for the codes below is not passed merely because
    // nothing was logged.
    QVERIFY(std::any_of(debugOutput.cbegin(), debugOutput.cend(),
                        [](const QString &l) { return l.startsWith("Message received:") && l.contains("***"); }));
    QVERIFY(
        std::none_of(debugOutput.cbegin(), debugOutput.cend(), [](const QString &l) { return l.contains(DoorCodes); }));
    QVERIFY(!activityLog().contains(DoorCodes));
}

void TestRegistration::updateNotice_oncePerRun_data()
{
    QTest::addColumn<QString>("download");
    QTest::addColumn<QString>("href");
    QTest::newRow("plain link") << "https://www.operateur.example/setup.exe"
                                << "https://www.operateur.example/setup.exe";
    // The link stands in an attribute with single quotes, so a raw apostrophe would end the
    // address early. It becomes %27, the angle brackets %3C and %3E and the space %20, while ? &
    // and = stay and keep the query intact.
    QTest::newRow("apostrophe, ampersand, angle brackets, space")
        << "https://www.operateur.example/l'installeur.exe?v=2&a=<b> c"
        << "https://www.operateur.example/l%27installeur.exe?v=2&a=%3Cb%3E%20c";
}

void TestRegistration::updateNotice_oncePerRun()
{
    QFETCH(QString, download);
    QFETCH(QString, href);
    // Works on a copy with only the download address changed. It is installed before the
    // controller is created, and the test deployment is put back at the end for the tests that
    // follow.
    Deployment withDownload = deployment();
    withDownload.setupDownload = download;
    setDeployment(withDownload);
    m_server->setLatestVersion(QStringLiteral("2.26"));
    {
        // The inner block ends the life of this controller, so the one created after it counts as
        // a new run.
        auto controller = loggedIn();
        QTRY_VERIFY(warningWindow()->isVisible());
        QCOMPARE(warningText(),
                 QStringLiteral("Une mise à jour est disponible.<br/><a href='%1'>Télécharger la nouvelle version</a>")
                     .arg(href));
        // The link, read as the window reads it, is the whole address.
        QTextDocument notice;
        // Parses the text as HTML and reads the address back from the link, which catches a
        // quoting error that a plain text comparison would accept.
        notice.setHtml(warningText());
        QTextCursor linkText = notice.find(QStringLiteral("Télécharger la nouvelle version"));
        QVERIFY(!linkText.isNull());
        QCOMPARE(linkText.charFormat().anchorHref(), href);
        // Closed by hand so that a visible window later on can only mean a second notice.
        warningWindow()->close();
        m_server->dropConnections();
        QTRY_VERIFY(!linked(*controller));
        controller->timer_test_connexion_timeout();
        // The server still announces the newer version with this second login, yet the same run
        // must not show the notice again.
        QTRY_COMPARE(m_server->received().size(), 2);
        QTRY_VERIFY(putAway(*controller));
        QVERIFY(!warningWindow()->isVisible());
    }
    auto nextRun = loggedIn();
    QTRY_VERIFY(warningWindow()->isVisible());
    setTestDeployment(m_certs->caFile());
}

void TestRegistration::serverBackAfterLoss_loggedInAgainWithinSeconds_trayTellsEachState()
{
    constexpr int BackWithinMs = 5000;
    auto controller = loggedIn();
    QVERIFY(iconIs(*controller, ":/img/img/phoneon"));
    m_server->close();
    QTRY_VERIFY(!linked(*controller));
    // The tray passes through three states: connecting right after the loss, unreachable once an
    // attempt has failed, connected after the new login.
    QVERIFY(iconIs(*controller, ":/img/img/phoneoff"));
    QCOMPARE(trayIcon(*controller)->toolTip(), QStringLiteral("Connexion au serveur en cours…"));
    // Tried again by itself, with no tick of the one-minute test: still down.
    QTRY_VERIFY(activityLog().contains("socket erreur (QAbstractSocket::SocketError):0\r\n"));
    QCOMPARE(trayIcon(*controller)->toolTip(), ToolTipUnreachable);

    QVERIFY(listen());
    // Two messages in all, the first login and the new one. The limit holds because the pauses
    // between attempts start at one second and are still short here.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->received().size() == 2, BackWithinMs);
    QCOMPARE(m_server->received().at(1), expectedWithCode("login"));
    QTRY_COMPARE(trayIcon(*controller)->toolTip(), QStringLiteral("Connecté avec le numéro : ") + Tel);
    QVERIFY(iconIs(*controller, ":/img/img/phoneon"));
    // A ring after the return reaches the resident.
    QCOMPARE(m_server->sendCall({QStringLiteral("panel12"), QStringLiteral("127.0.0.1"), 1, DoorCodes, {}}), 1);
    QTRY_VERIFY(activityLog().contains("demande d'appel recu\r\n"));
}

// The notice must appear for a refused connection and also for a peer that accepts TCP but stays
// silent, where no error would arrive by itself.
void TestRegistration::registration_serverUnreachable_saidOnPage_pageStaysUsable_data()
{
    QTest::addColumn<int>("etat");
    QTest::addColumn<bool>("silentPeer");
    QTest::newRow("registration page, connection refused") << 0 << false;
    QTest::newRow("registration page, TLS never answered") << 0 << true;
    QTest::newRow("code page, server gone after the registration") << 2 << false;
}

void TestRegistration::registration_serverUnreachable_saidOnPage_pageStaysUsable()
{
    QFETCH(int, etat);
    QFETCH(bool, silentPeer);
    // Declared before the controller, so it is destroyed after it and the port stays answered for
    // the controller's whole life.
    QTcpServer silent;
    UserSettings controller;
    controller.show();
    // State 2 is reached by a real registration and not through the store, so the server is lost
    // while the code page is already open.
    if (etat == UserSettings::ETAT_ATTENTE_CODE) {
        QTRY_VERIFY(linked(controller));
        QTest::keyClicks(child<QLineEdit>(&controller, "email"), Mail);
        QTest::keyClicks(child<QLineEdit>(&controller, "telephone"), Tel);
        QTest::keyClick(child<QLineEdit>(&controller, "telephone"), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<usersettings_code *>(currentPage(controller)));
        // Forgets the register request, so that entry 0 below is the first message after the
        // server's return.
        m_server->clearReceived();
    }
    m_server->close();
    if (silentPeer)
        QVERIFY(silent.listen(QHostAddress::LocalHost, TestPort));
    auto *notice = child<QLabel>(&controller, "connectionNotice");
    QVERIFY(notice);
    if (silentPeer) {
        QTRY_VERIFY(silent.hasPendingConnections());
        // This timer limits how long a link may stay opening. Its interval is checked and its slot
        // then called directly, which spares the test the real wait.
        auto *opening = child<QTimer>(&controller, "timer_opening");
        QVERIFY(opening->isActive());
        QVERIFY(opening->interval() <= 5000); // within seconds
        QVERIFY(!notice->isVisible());
        controller.findChild<LinkSupervisor *>()->timer_opening_timeout();
    }
    QTRY_VERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("Impossible de joindre le serveur. Vérifiez votre connexion internet : "
                                            "nouvelle tentative en cours."));
    QCOMPARE(trayIcon(controller)->toolTip(), ToolTipUnreachable);

    // The page goes on: what is typed is kept and sent once the server is back.
    if (etat == 0) {
        QTest::keyClicks(child<QLineEdit>(&controller, "email"), Mail);
        QTest::keyClicks(child<QLineEdit>(&controller, "telephone"), Tel);
        QVERIFY(child<QPushButton>(&controller, "B_SUIVANT")->isVisible());
        QTest::mouseClick(child<QPushButton>(&controller, "B_SUIVANT"), Qt::LeftButton);
        // The confirmed form is stored as state 1 although nothing could be sent, which is what
        // lets the request go out later.
        QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 1);
    } else {
        enterCode(controller, Code);
        QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 3);
    }
    // The port must be free before the operator server can listen on it again.
    silent.close();
    QVERIFY(listen());
    controller.findChild<LinkSupervisor *>()->timer_reconnect_timeout(); // the pause may have grown long: driven
    QTRY_VERIFY(!m_server->received().isEmpty());
    // The closing quote is part of the searched text, so "register" does not match a registercode
    // message.
    QVERIFY(m_server->received().at(0).contains(etat == 0 ? "\"register\"" : "\"registercode\""));
    QVERIFY(!notice->isVisible());
}

void TestRegistration::doubleConfirm_requestSentOnce_data()
{
    QTest::addColumn<bool>("codePage");
    QTest::newRow("register: Return then Suivant") << false;
    QTest::newRow("registercode: Return then Suivant") << true;
}

void TestRegistration::doubleConfirm_requestSentOnce()
{
    QFETCH(bool, codePage);
    UserSettings controller;
    QTRY_VERIFY(linked(controller));
    QTest::keyClicks(child<QLineEdit>(&controller, "email"), Mail);
    QTest::keyClicks(child<QLineEdit>(&controller, "telephone"), Tel);
    if (!codePage) {
        // Both confirmations follow each other before any answer is awaited, so the second one
        // meets a request still under way.
        QTest::keyClick(child<QLineEdit>(&controller, "telephone"), Qt::Key_Return);
        QTest::mouseClick(child<QPushButton>(&controller, "B_SUIVANT"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<usersettings_code *>(currentPage(controller)));
        QCOMPARE(count(m_server->received(), "register"), 1);
        return;
    }
    QTest::mouseClick(child<QPushButton>(&controller, "B_SUIVANT"), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<usersettings_code *>(currentPage(controller)));
    // Kept because Return may already lead to another page, while the second confirmation must go
    // to the button of this one.
    QWidget *page = currentPage(controller);
    enterCode(controller, Code);
    QTest::mouseClick(child<QPushButton>(page, "B_CODE_SUIVANT"), Qt::LeftButton);
    QTRY_VERIFY(putAway(controller));
    // A repeated registercode would also bring a second login, so both are counted.
    QCOMPARE(count(m_server->received(), "registercode"), 1);
    QCOMPARE(count(m_server->received(), "login"), 1);
    QTest::qWait(100); // a second answer would come now
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 4);
    QCOMPARE(sipPassword(), Code);
    QVERIFY(!warningWindow()->isVisible());
}

// The tests create widgets, so QApplication is needed. The .moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
DOMIVOX_TEST_MAIN(TestRegistration, QApplication)
#include "tst_registration.moc"
