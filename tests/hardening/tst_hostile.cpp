// The controller of a test build against a hostile operator over real TLS on
// loopback: what the server sends may be absurd, oversized, broken or mistimed;
// the client keeps running, reads past it or drops the link, connects again at
// the next test and keeps what it had stored.
#include "controller/usersettings_code.h"
#include "tests/hardening/HardeningSupport.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QStackedWidget>

using namespace hardening;

namespace {

// Travels through the data table as an int and is cast back in faultWhileLoggedIn() to choose the
// sending call. The two truncated kinds share one call and differ only in its last argument.
enum class Send {
    Text,
    Binary,
    Fragments,
    Flood,
    Truncated,
    TruncatedThenCut
};

// Needs a QStackedWidget with the object name "stack" below the controller: findChild() gives null
// without it, so renaming that widget breaks the page check in unexpectedAnswer().
QWidget *currentPage(UserSettings &controller)
{
    return controller.findChild<QStackedWidget *>(QStringLiteral("stack"))->currentWidget();
}

} // namespace

// Each test gets a new server and an empty store from init(). The controllers are locals of the
// test functions, so they are gone before cleanup() takes the server away.
class TestHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void faultWhileLoggedIn_data();
    void faultWhileLoggedIn();
    void unexpectedAnswer_data();
    void unexpectedAnswer();
    void absurdCallRequest_data();
    void absurdCallRequest();
    void faultyOpening_data();
    void faultyOpening();

private:
    std::unique_ptr<UserSettings> loggedIn();
    void pingAnsweredAtNextTest(UserSettings &controller, int answeredBefore);

    std::unique_ptr<TestCertificates> m_certs;
    std::unique_ptr<HostileOperator> m_server;
};

void TestHostile::initTestCase()
{
    // Made once for all tests and kept as a member, because init() reads the certificate and key
    // files again for each new server.
    m_certs = startTestBuild();
    QVERIFY(m_certs->isValid());
}

void TestHostile::init()
{
    // Clearing comes first, or it would wipe the logging switch set next. Logging must be on and
    // the old log gone, since the tests count lines in that file.
    clearStore();
    store(SettingsKey::ActiveLogs, 1);
    QFile::remove(activityLogPath());
    m_server = std::make_unique<HostileOperator>();
    QVERIFY2(m_server->listen(serverTls(*m_certs), QHostAddress::LocalHost, TestPort),
             qPrintable(m_server->errorString()));
}

void TestHostile::cleanup()
{
    m_server.reset();
    // A warning window left open by one test would otherwise make the next one fail its check that
    // no warning is visible.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
}

std::unique_ptr<UserSettings> TestHostile::loggedIn()
{
    storeRegistered();
    auto controller = std::make_unique<UserSettings>();
    controller->show(); // as start-up does
    // The QTRY macros leave on failure with a plain return, which a function returning a pointer
    // cannot contain, hence the lambdas. A failure ends only its lambda: it is recorded, and the
    // controller is still returned.
    [&] { QTRY_COMPARE(count(m_server->received(), "login"), 1); }();
    [&] { QTRY_VERIFY(putAway(*controller)); }();
    return controller;
}

// A ping answered after a fault shows that the client read past the fault and the link works.
void TestHostile::pingAnsweredAtNextTest(UserSettings &controller, int answeredBefore)
{
    // Called directly instead of waiting for the timer. The count must be exact: after the flood
    // of 10000 pings the log has to show 10001, so a lost answer fails as well as an extra one.
    controller.timer_test_connexion_timeout();
    QTRY_COMPARE(activityLog().count(QLatin1String("ping serveur")), answeredBefore + 1);
}

void TestHostile::faultWhileLoggedIn_data()
{
    QTest::addColumn<int>("send");
    QTest::addColumn<QByteArray>("payload");
    // Fragment size, flood count, or claimed frame length.
    QTest::addColumn<qint64>("amount");
    // The close code that our side gives the link, 0 for none (kept, or lost by the server's doing).
    QTest::addColumn<int>("closedWith");
    // How many "ping serveur" lines the row's own message adds to the log, before the ping that
    // follows it.
    QTest::addColumn<int>("pingsRead");

    constexpr int Kept = 0;
    // Negative to stand apart from real close codes: the link goes, as with a positive code, but
    // the log must hold no close line for it.
    constexpr int Lost = -1;
    constexpr int TooBig = QWebSocketProtocol::CloseCodeTooMuchData;
    const int limit = int(websocket::MaxIncomingSize);
    const QByteArray ping = R"({"type":"ping"})";
    const auto text = [](const QByteArray &payload) { return std::make_tuple(int(Send::Text), payload, qint64(0)); };
    // Without a last argument a row expects its message to log no ping.
    const auto row = [](const char *name, std::tuple<int, QByteArray, qint64> what, int closedWith, int pings = 0) {
        QTest::newRow(name) << std::get<0>(what) << std::get<1>(what) << std::get<2>(what) << closedWith << pings;
    };
    // This row and the next fix the boundary: a message of exactly the limit is read, a single
    // byte more closes the link.
    row("message at the size limit", text(HostileOperator::paddedMessage(limit)), Kept);
    row("one byte over the limit", text(HostileOperator::paddedMessage(limit + 1)), TooBig);
    row("1 MiB message", text(HostileOperator::paddedMessage(1 << 20)), TooBig);
    row("8 MiB of open braces", text(QByteArray(8 << 20, '{')), TooBig);
    // The limit holds for the reassembled message, not for a frame: 60 << 10 = 61440 bytes in 60
    // fragments pass, while 1 << 20 = 1048576 bytes in 1024 fragments of the same size close the
    // link.
    row("60 KiB in 1 KiB fragments", {int(Send::Fragments), HostileOperator::paddedMessage(60 << 10), 1024}, Kept);
    row("1 MiB in 1 KiB fragments", {int(Send::Fragments), HostileOperator::paddedMessage(1 << 20), 1024}, TooBig);
    // Kept with no ping counted: a ping in a binary frame must be passed over, not handled like
    // the same text.
    row("small binary ping", {int(Send::Binary), ping, 0}, Kept);
    row("1 MiB binary", {int(Send::Binary), HostileOperator::paddedMessage(1 << 20), 0}, TooBig);
    row("invalid UTF-8", text(HostileOperator::invalidUtf8Ping()), QWebSocketProtocol::CloseCodeWrongDatatype);
    row("arrays nested 30000 deep", text(HostileOperator::nestedArrays(30000)), Kept);
    // Depth is tested here, not size: 2000 openings of 5 bytes, one digit and 2000 closing braces
    // make only 12001 bytes.
    row("object nested 2000 deep", text(QByteArray(R"({"a":)").repeated(2000) + "1" + QByteArray(2000, '}')), Kept);
    // The frame announces 1 << 40 = 1099511627776 bytes but brings 50. The client has to close on
    // the announced length, as the rest never comes.
    row("frame claiming 1 TiB", {int(Send::Truncated), QByteArray(), qint64(1) << 40}, TooBig);
    row("frame cut after 50 of 200 bytes", {int(Send::TruncatedThenCut), QByteArray(), 200}, Lost);
    row("10000 ping answers at once", {int(Send::Flood), ping, 10000}, Kept, 10000);
    row("10000 unknown messages", {int(Send::Flood), QByteArray(R"({"type":"x","error":1})"), 10000}, Kept);
    row("every member mistyped", text(R"({"type":["call"],"error":{},"mess":null,"data":"x","versions":7})"), Kept);
}

void TestHostile::faultWhileLoggedIn()
{
    QFETCH(int, send);
    QFETCH(QByteArray, payload);
    QFETCH(qint64, amount);
    QFETCH(int, closedWith);
    QFETCH(int, pingsRead);
    // Both a positive code and -1 count as a lost link and take the path that logs in again.
    const bool linkKept = closedWith == 0;
    auto controller = loggedIn();
    // Taken after the login, so that what the login itself writes is not mistaken for damage. The
    // log is then removed, so the counts below start at zero.
    const auto before = storedState();
    QFile::remove(activityLogPath());

    switch (Send(send)) {
    case Send::Text:
        QCOMPARE(m_server->sendText(payload), 1);
        break;
    case Send::Binary:
        QCOMPARE(m_server->sendBinary(payload), 1);
        break;
    case Send::Fragments:
        QCOMPARE(m_server->sendFragmented(payload, int(amount)), 1);
        break;
    case Send::Flood:
        QCOMPARE(m_server->flood(payload, int(amount)), 1);
        break;
    case Send::Truncated:
    case Send::TruncatedThenCut:
        // The first argument is the length the frame claims, the second what is really sent of it.
        QCOMPARE(m_server->sendTruncated(quint64(amount), 50, Send(send) == Send::TruncatedThenCut), 1);
        break;
    }

    if (!linkKept) {
        // The link must be seen down before the connection test is run by hand: on a live link
        // that test would send a ping instead of opening a new one.
        QTRY_VERIFY(!linked(*controller));
        QVERIFY(activityLog().contains("Deconnecte au serveur\r\n"));
        controller->timer_test_connexion_timeout(); // the next test opens a new link and logs in
        // The first login was already counted in loggedIn(), on this same server, so the second
        // proves the new link.
        QTRY_COMPARE(count(m_server->received(), "login"), 2);
        QTRY_VERIFY(linked(*controller));
    }
    pingAnsweredAtNextTest(*controller, pingsRead);
    // Checked after the ping has been answered, so that a link dropped late, when it should have
    // been kept, is noticed too.
    QCOMPARE(activityLog().contains("Deconnecte au serveur"), !linkKept);
    // The space after the number keeps a code from matching the beginning of a longer one.
    const QString closeLine = QStringLiteral("socket fermee (QWebSocketProtocol::CloseCode):%1 ").arg(closedWith);
    QCOMPARE(activityLog().count(QLatin1String("socket fermee")), closedWith > 0 ? 1 : 0);
    QVERIFY2(closedWith <= 0 || activityLog().contains(closeLine), qPrintable(activityLog()));
    // A call request logs this line, so no fault may have been taken for one, not even the row
    // whose type is an array holding "call".
    QVERIFY(!activityLog().contains("RECEIVE CODE"));
    QVERIFY(putAway(*controller));
    QVERIFY(!warningWindow()->isVisible());
    QCOMPARE(storedState(), before);
}

void TestHostile::unexpectedAnswer_data()
{
    QTest::addColumn<int>("etat");
    QTest::addColumn<QByteArray>("message");
    // The stored state, which stays at 4 for a client that is logged in: 5 is the state while
    // running, and the rows that begin with it expect 4 in the store.
    QTest::addColumn<int>("etatAfter");
    QTest::addColumn<bool>("visibleAfter");
    QTest::addColumn<bool>("codePageAfter");

    // Outside the three waits every message but a ping answer is ignored.
    QTest::newRow("entering details: unasked acceptance")
        << 0 << QByteArray(R"({"type":"register","error":0})") << 0 << true << false;
    QTest::newRow("awaiting code: unasked code acceptance")
        << 2 << QByteArray(R"({"type":"registercode","error":0})") << 2 << true << true;
    QTest::newRow("logged in: late login refusal")
        << 5 << QByteArray(R"({"type":"login","error":1,"mess":"x"})") << 4 << false << false;
    QTest::newRow("logged in: late registration refusal")
        << 5 << QByteArray(R"({"type":"register","error":1,"mess":"x"})") << 4 << false << false;
    // While a request waits, whatever arrives is its answer, whatever its type;
    // an "error" that is neither a number nor a numeric text reads as 0.
    QTest::newRow("registering: a call request is the acceptance")
        << 1 << QByteArray(R"({"type":"call","error":0,"data":{"nbcodes":1}})") << 2 << true << true;
    QTest::newRow("registering: error as a word reads 0")
        << 1 << QByteArray(R"({"type":"register","error":"un","mess":"non"})") << 2 << true << true;
    QTest::newRow("registering: error 1.5 is ignored")
        << 1 << QByteArray(R"({"type":"register","error":1.5})") << 1 << true << false;
    // The stored state is 4 before and after, so only the window being put away shows that the
    // login was taken as accepted.
    QTest::newRow("awaiting login: a call request is the acceptance")
        << 4 << QByteArray(R"({"type":"call","error":0,"data":{"nbcodes":1,"codes":"1"}})") << 4 << false << false;
    QTest::newRow("awaiting login: every member mistyped is an acceptance")
        << 4 << QByteArray(R"({"type":4,"error":[2],"mess":4,"versions":"9.99"})") << 4 << false << false;
}

void TestHostile::unexpectedAnswer()
{
    QFETCH(int, etat);
    QFETCH(QByteArray, message);
    QFETCH(int, etatAfter);
    QFETCH(bool, visibleAfter);
    QFETCH(bool, codePageAfter);
    storeRegistered();
    const bool loggedInFirst = etat == UserSettings::ETAT_CONNECTE;
    // State 5 cannot be stored and must be reached by a real login, so the registered state is
    // stored and the server answers. For the other states it stays silent, and the request is
    // still open when the test's message arrives.
    store(SettingsKey::Etat, loggedInFirst ? int(UserSettings::ETAT_ENREGISTRE) : etat);
    m_server->setAnswering(loggedInFirst);
    UserSettings controller;
    controller.show();
    // The request that the situation sends, if any, is waiting for its answer.
    const QMap<int, const char *> request = {{1, "register"}, {3, "registercode"}, {4, "login"}, {5, "login"}};
    QTRY_VERIFY(linked(controller));
    // States 0 and 2 send no request, so there is nothing to wait for beyond the link.
    if (request.contains(etat))
        QTRY_COMPARE(count(m_server->received(), request.value(etat)), 1);
    // The window is put away once the login answer has been handled. Sent any sooner, the message
    // could be taken as that answer instead of arriving late.
    if (loggedInFirst)
        QTRY_VERIFY(putAway(controller));

    QCOMPARE(m_server->sendText(message), 1);
    QCOMPARE(m_server->sendText(R"({"type":"ping"})"), 1); // read in order: after it, the message was handled
    QTRY_VERIFY(activityLog().contains("ping serveur\r\n"));
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), etatAfter);
    QCOMPARE(!putAway(controller), visibleAfter); // shown, not put away after a login
    // The cast gives null for a page of another class, so this tells the code page from the rest.
    QCOMPARE(qobject_cast<usersettings_code *>(currentPage(controller)) != nullptr, codePageAfter);
    QVERIFY(!warningWindow()->isVisible());
    // A call request that served as the answer to a waiting request must not be handled as a call
    // as well.
    QVERIFY(!activityLog().contains("demande d'appel recu"));
    // Even a refusal must leave the stored activation code as it was.
    QCOMPARE(sipPassword(), Code);
}

void TestHostile::absurdCallRequest_data()
{
    // Begins with a comma because it is spliced in after the error member: ,"data":[1,2] gives
    // {"type":"call","error":0,"data":[1,2]}, and an empty value leaves the member out.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("logged");
    const QByteArray tenKiB(10 << 10, '7');
    QTest::newRow("no data") << QByteArray() << "RECEIVE CODE 0";
    QTest::newRow("data not an object") << QByteArray(R"(,"data":[1,2])") << "RECEIVE CODE 0";
    QTest::newRow("empty address") << QByteArray(
        R"(,"data":{"LOGIN_TO_CALL":"","ip_adress":"","nbcodes":1,"codes":"1"})")
                                   << "RECEIVE CODE 1";
    QTest::newRow("negative nbcodes") << QByteArray(R"(,"data":{"LOGIN_TO_CALL":"p","ip_adress":"h","nbcodes":-5})")
                                      << "RECEIVE CODE -5";
    // Numbers outside the int range end at its nearest limit, and fractions are cut off, not
    // rounded: 3.99 gives 3.
    QTest::newRow("huge nbcodes") << QByteArray(R"(,"data":{"nbcodes":1e300})") << "RECEIVE CODE 2147483647";
    QTest::newRow("hugely negative nbcodes")
        << QByteArray(R"(,"data":{"nbcodes":-1e300})") << "RECEIVE CODE -2147483648";
    QTest::newRow("fractional nbcodes") << QByteArray(R"(,"data":{"nbcodes":3.99})") << "RECEIVE CODE 3";
    QTest::newRow("codes of 10 KiB") << QByteArray(R"(,"data":{"nbcodes":1,"codes":")" + tenKiB + R"("})")
                                     << "RECEIVE CODE 1";
    QTest::newRow("absurd lv") << QByteArray(R"(,"data":{"nbcodes":2,"lv":"99999999999999999999"})")
                               << "RECEIVE CODE 2";
}

void TestHostile::absurdCallRequest()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, logged);
    auto controller = loggedIn();
    const auto before = storedState();
    QCOMPARE(m_server->sendText(R"({"type":"call","error":0)" + data + "}"), 1);
    QTRY_VERIFY(activityLog().contains("demande d'appel recu\r\n"));
    // The line end belongs to the match: without it "RECEIVE CODE 2" would also be found in
    // "RECEIVE CODE 2147483647".
    QVERIFY2(activityLog().contains(logged + "\r\n"), qPrintable(activityLog()));
    // The codes must not reach the log. Ten sevens are enough to recognise any longer piece of the
    // 10240 sent.
    QVERIFY(!activityLog().contains("7777777777"));
    pingAnsweredAtNextTest(*controller, 0);
    QCOMPARE(storedState(), before);
}

void TestHostile::faultyOpening_data()
{
    // Stands for HostileOperator::Opening, cast to int for the table and back in the test.
    QTest::addColumn<int>("opening");
    QTest::addColumn<bool>("lossReported");
    QTest::newRow("cut in the TLS handshake") << int(HostileOperator::Opening::CutInTls) << true;
    QTest::newRow("no TLS answer, garbage") << int(HostileOperator::Opening::GarbageInTls) << true;
    // Nothing fails on a stalled handshake while the test looks on, so no loss is expected in the
    // log; the next connection test has to replace the link.
    QTest::newRow("TLS handshake never answered") << int(HostileOperator::Opening::StallInTls) << false;
    QTest::newRow("cut in the WebSocket upgrade") << int(HostileOperator::Opening::CutInUpgrade) << true;
    QTest::newRow("upgrade refused with 403") << int(HostileOperator::Opening::RefuseUpgrade) << true;
}

void TestHostile::faultyOpening()
{
    QFETCH(int, opening);
    QFETCH(bool, lossReported);
    // Set before the controller exists, so that its very first connection meets the fault.
    m_server->setOpening(HostileOperator::Opening(opening));
    storeRegistered();
    const auto before = storedState();
    UserSettings controller;
    controller.show();
    QTRY_COMPARE(m_server->acceptedCount(), 1);
    if (lossReported) {
        QTRY_VERIFY(activityLog().contains("Deconnecte au serveur\r\n"));
        QVERIFY(activityLog().contains("socket erreur (QAbstractSocket::SocketError):"));
        // The server's side must be gone too, or the count of one connection at the end would be
        // spoilt by a leftover.
        QTRY_COMPARE(m_server->connectionCount(), 0);
    }
    QVERIFY(!linked(controller));
    // No opening got as far as a WebSocket, so the server cannot have received a single message.
    QVERIFY(m_server->received().isEmpty());
    QVERIFY(!warningWindow()->isVisible());
    QCOMPARE(storedState(), before);

    m_server->setOpening(HostileOperator::Opening::Serve);
    controller.timer_test_connexion_timeout(); // a stalled link is replaced, a lost one opened again
    QTRY_COMPARE(count(m_server->received(), "login"), 1);
    QTRY_VERIFY(putAway(controller));
    // One faulty connection and one good one: the client has made no attempts of its own in
    // between.
    QCOMPARE(m_server->acceptedCount(), 2);
    // For the stalled opening this shows that the client dropped the old link and did not leave it
    // beside the new one.
    QTRY_COMPARE(m_server->connectionCount(), 1);
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), int(UserSettings::ETAT_ENREGISTRE));
}

// Needs a QApplication, as the controller's windows live in this process.
DOMIVOX_TEST_MAIN(TestHostile, QApplication)
#include "tst_hostile.moc"
