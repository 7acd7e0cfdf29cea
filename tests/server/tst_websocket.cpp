// The secure link against a real TLS WebSocket server on loopback.
#include "core/ActivityLog.h"
#include "core/Deployment.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "server/KeepAlive.h"
#include "server/websocket.h"
#include "tests/support/ActivityLogFile.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"
#include "tools/operator/OperatorServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

// Replaces the whole deployment, not just the certificate file: the other fields return to their
// defaults. The setting outlives the test, so it is made before a link is built and renewed in
// init().
void trustOnly(const QString &caFile)
{
    Deployment d;
    d.extraCaCertificates = caFile;
    setDeployment(d);
}

// Records the three signals of one link. Create it right after the link, before an event loop
// runs: a spy counts only what is emitted after it was attached.
struct Spies
{
    explicit Spies(websocket *link)
        : connected(link, &websocket::onWSConnected)
        , text(link, &websocket::onWSTextMessageReceived)
        , disconnected(link, &websocket::onWSDisconnected)
    {
    }
    QSignalSpy connected;
    QSignalSpy text;
    QSignalSpy disconnected;
};

// Searches the link's children at any depth by object name, so the names used in the tests must
// match those set on the timers. The result is null when no child has the name.
QTimer *timer(websocket &link, const char *name)
{
    return link.findChild<QTimer *>(QLatin1String(name));
}

// Pings through the keep-alive's own slot, one after the other: whether each got
// its pong (the deadline stopped) and the link stayed.
bool pingsAnswered(websocket &link, int pings)
{
    auto *keepAlive = link.findChild<KeepAlive *>();
    QTimer *pong = timer(link, "timer_keepalive_pong");
    for (int i = 0; i < pings; ++i) {
        // Calling the slot directly saves waiting for the ping interval.
        keepAlive->timer_keepalive_ping_timeout();
        // The deadline must be running right after the ping; without that check, finding it
        // stopped later would prove nothing.
        if (!pong->isActive() || !QTest::qWaitFor([pong] { return !pong->isActive(); }))
            return false;
    }
    // A deadline that ran out would have stopped too, but it also cuts the link. A link still
    // valid means the pongs stopped it.
    return link.isValid();
}

} // namespace

// Drives the real link through its public signals, its return values and the activity log. In most
// tests client and server share this thread, so the waiting QTRY macros are what lets either side
// move on; between them nothing is received. A test that must block puts the server in a thread of
// its own.
class TestWebsocket : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void connected_sendsIndentedJson_passesTextOn_ignoresBinary();
    void sendBeforeHandshake_returnsZero_sendsNothing();
    void send_leavesAtOnce_whileTheSenderIsBusy();
    void close_reportsDisconnection();
    void refusedPort_reportsLossAndErrorZero();
    void keepAlive_onlyWhileConnected_answeredPingsKeepTheLink();
    void keepAlive_silentServer_linkAbortedAtTheDeadline();
    void keepAlive_independentServer_answersThePing();
    void certificate_data();
    void certificate();

private:
    void listen(OperatorServer &server, const TestCertificates &certs);

    // Made once in initTestCase and shared, as the same certificate serves the tests that are not
    // about certificates.
    std::unique_ptr<TestCertificates> m_certs;
};

void TestWebsocket::initTestCase()
{
    m_certs = std::make_unique<TestCertificates>();
    QVERIFY(m_certs->isValid());
    // Several tests look for lines in the activity log, so logging has to be on before the first
    // link.
    SettingsStore().setValue(SettingsKey::ActiveLogs, 1);
}

void TestWebsocket::init()
{
    // Runs before each test and each data row. Removing the log means that a line found later was
    // written by the current one.
    QFile::remove(activityLogPath());
    trustOnly(m_certs->caFile());
}

void TestWebsocket::listen(OperatorServer &server, const TestCertificates &certs)
{
    QSslConfiguration tls;
    QString error;
    QVERIFY2(OperatorServer::serverTls(certs.certificateFile(), certs.keyFile(), &tls, &error), qPrintable(error));
    // Port 0 lets the system pick a free port; the tests ask the server which one it got.
    QVERIFY(server.listen(tls, QHostAddress::LocalHost, 0));
}

void TestWebsocket::connected_sendsIndentedJson_passesTextOn_ignoresBinary()
{
    OperatorServer server;
    listen(server, *m_certs);
    // The URL says localhost because the host name is checked against the certificate.
    websocket link(QUrl(QStringLiteral("wss://localhost:%1").arg(server.port())), nullptr);
    Spies spies(&link);
    QTRY_COMPARE(spies.connected.count(), 1);
    QVERIFY(link.isValid());
    QVERIFY(activityLog().contains("Network connected\r\n"));

    // A type the emulator does not answer, so that only our texts come back.
    const QString expected = "{\n    \"email\": \"é@x\",\n    \"type\": \"hello\"\n}\n";
    // The result counts UTF-8 bytes, so é counts twice. Keys are written in sorted order, hence
    // email before type whatever the order given here.
    QCOMPARE(link.sendMessage({{"type", "hello"}, {"email", "é@x"}}), qint64(expected.toUtf8().size()));
    QTRY_COMPARE(server.received(), QStringList{expected});

    QTRY_COMPARE(server.clientCount(), 1);
    // Sent ahead of the two texts on the same ordered connection: had it been passed on, it would
    // be the first entry and the count would go past 2.
    server.sendBinary("{\"type\":\"ping\"}");
    server.sendText(QString());
    server.sendText(QStringLiteral("{ \"type\" : \"x\" }"));
    QTRY_COMPARE(spies.text.count(), 2);
    QCOMPARE(spies.text.at(0).at(0).toString(), QString());
    QCOMPARE(spies.text.at(1).at(0).toString(), QStringLiteral("{ \"type\" : \"x\" }"));
    QCOMPARE(spies.disconnected.count(), 0);
}

void TestWebsocket::sendBeforeHandshake_returnsZero_sendsNothing()
{
    OperatorServer server;
    listen(server, *m_certs);
    websocket link(QUrl(QStringLiteral("wss://localhost:%1").arg(server.port())), nullptr);
    Spies spies(&link);
    // No event loop has run since the link was built, so the handshake cannot have finished.
    QCOMPARE(link.sendMessage({{"type", "ping"}}), qint64(0));
    QTRY_COMPARE(spies.connected.count(), 1);
    QTRY_COMPARE(server.clientCount(), 1);
    QCOMPARE(link.sendMessage({{"type", "after"}}) > 0, true);
    // Messages arrive in order. If the early ping had been queued rather than dropped, it would
    // stand first in the list instead of "after".
    QTRY_COMPARE(server.received().size(), 1);
    QVERIFY(server.received().first().contains("after"));
}

void TestWebsocket::send_leavesAtOnce_whileTheSenderIsBusy()
{
    // The server runs its own event loop, so that it reads while this thread does not.
    QThread serverThread;
    serverThread.start();
    // Made without a parent, because an object with one cannot be moved to another thread.
    auto *server = new OperatorServer;
    server->moveToThread(&serverThread);
    // Written in the server's thread and read in this one, hence atomic.
    std::atomic<int> received{0};
    connect(
        server, &OperatorServer::messageReceived, server, [&] { ++received; }, Qt::DirectConnection);
    quint16 port = 0;
    // The listening socket must be created in the thread that will serve it. The blocking call
    // also ensures that port is written before it is read here; it stays 0 if listening failed.
    QMetaObject::invokeMethod(
        server,
        [&] {
            QSslConfiguration tls;
            QString error;
            if (OperatorServer::serverTls(m_certs->certificateFile(), m_certs->keyFile(), &tls, &error)
                && server->listen(tls, QHostAddress::LocalHost, 0))
                port = server->port();
        },
        Qt::BlockingQueuedConnection);
    // Results are kept and checked only after the clean-up. A failing QVERIFY returns at once,
    // which here would leave the thread running while its QThread is destroyed, and Qt aborts on
    // that.
    bool connected = false;
    bool sent = false;
    if (port != 0) {
        websocket link(QUrl(QStringLiteral("wss://localhost:%1").arg(port)), nullptr);
        Spies spies(&link);
        connected = QTest::qWaitFor([&] { return spies.connected.count() == 1; }, 5000);
        sent = connected && link.sendMessage({{"type", "busy"}}) > 0;
        // Busy: no event loop here until the server has the message, or 5 s have passed.
        const QDeadlineTimer deadline(5000);
        // Sleeping keeps this thread's events from being handled. A message left in a buffer for
        // the event loop to write would not arrive, and received would still be 0 after 5 s.
        while (sent && received == 0 && !deadline.hasExpired())
            QThread::msleep(10);
    }
    // The server is deleted in its own thread, and before quit(): a blocking call needs that event
    // loop still running.
    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();

    QVERIFY(connected);
    QVERIFY(sent);
    QCOMPARE(received.load(), 1);
}

void TestWebsocket::close_reportsDisconnection()
{
    OperatorServer server;
    listen(server, *m_certs);
    websocket link(QUrl(QStringLiteral("wss://localhost:%1").arg(server.port())), nullptr);
    Spies spies(&link);
    QTRY_COMPARE(spies.connected.count(), 1);
    link.close();
    QTRY_VERIFY(spies.disconnected.count() >= 1);
    QVERIFY(!link.isValid());
    QCOMPARE(link.sendMessage({{"type", "ping"}}), qint64(0));
    QTRY_COMPARE(server.clientCount(), 0);
}

void TestWebsocket::refusedPort_reportsLossAndErrorZero()
{
    // Borrows a free port and closes it again, so that nothing is listening where the link will
    // try to connect.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();

    websocket link(QUrl(QStringLiteral("wss://127.0.0.1:%1").arg(port)), nullptr);
    Spies spies(&link);
    // 0 is ConnectionRefusedError. By the time this line is in the log the loss must have been
    // signalled, so the next check does not wait.
    QTRY_VERIFY(activityLog().contains("socket erreur (QAbstractSocket::SocketError):0\r\n"));
    QVERIFY(spies.disconnected.count() >= 1);
    QCOMPARE(spies.connected.count(), 0);
}

void TestWebsocket::keepAlive_onlyWhileConnected_answeredPingsKeepTheLink()
{
    OperatorServer server;
    listen(server, *m_certs);
    websocket link(QUrl(QStringLiteral("wss://localhost:%1").arg(server.port())), nullptr);
    Spies spies(&link);
    QTimer *ping = timer(link, "timer_keepalive_ping");
    QTimer *pong = timer(link, "timer_keepalive_pong");
    QVERIFY(ping && pong);
    // Both timers exist from the start, but pinging may begin only once the link is up.
    QVERIFY(!ping->isActive());
    QTRY_COMPARE(spies.connected.count(), 1);
    QVERIFY(ping->isActive());
    QCOMPARE(ping->interval(), KeepAlive::PingIntervalMs);
    QCOMPARE(pong->interval(), KeepAlive::PongTimeoutMs);

    // Each ping's deadline runs until Qt's server answers by itself.
    QVERIFY(pingsAnswered(link, 3));
    QCOMPARE(spies.disconnected.count(), 0);

    link.close();
    QTRY_VERIFY(spies.disconnected.count() >= 1);
    QVERIFY(!ping->isActive());
    // A close asked for by the client must not leave this line in the log.
    QVERIFY(!activityLog().contains("socket fermee"));
}

void TestWebsocket::keepAlive_silentServer_linkAbortedAtTheDeadline()
{
    OperatorServer server;
    listen(server, *m_certs);
    websocket link(QUrl(QStringLiteral("wss://localhost:%1").arg(server.port())), nullptr);
    Spies spies(&link);
    // The server must have registered the connection before it can be silenced; the count of 1
    // returned below confirms that it was.
    QTRY_COMPARE(server.clientCount(), 1);
    QTRY_COMPARE(spies.connected.count(), 1);
    QCOMPARE(server.silenceConnections(), 1);
    auto *keepAlive = link.findChild<KeepAlive *>();
    keepAlive->timer_keepalive_ping_timeout();
    QTest::qWait(500); // a pong on loopback takes a millisecond
    // Still running after the wait, so no pong came in and the silence is real.
    QVERIFY(timer(link, "timer_keepalive_pong")->isActive());
    QCOMPARE(server.clientCount(), 1); // TCP is still up

    // Fires the deadline by hand instead of waiting out PongTimeoutMs.
    keepAlive->timer_keepalive_pong_timeout();
    // At once: no closing handshake waits on the silent peer.
    QCOMPARE(spies.disconnected.count(), 1);
    QVERIFY(!link.isValid());
    QVERIFY(!timer(link, "timer_keepalive_ping")->isActive());
    QVERIFY(activityLog().contains("Pas de reponse au keep-alive : lien coupe\r\n"));
    QVERIFY(!activityLog().contains("socket fermee"));
    QTRY_COMPARE(server.clientCount(), 0); // the server sees the cut too
}

// Not only Qt's server: another stack's answers the protocol's ping by itself too.
void TestWebsocket::keepAlive_independentServer_answersThePing()
{
    QProcess server;
    // Errors of the script go to the test's own output, leaving standard output to carry the port
    // number.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("/usr/bin/python3"),
                 {TestEnvironment::sourceDir() + QLatin1String("/tools/independent-server/websocket-server.py"),
                  m_certs->certificateFile(), m_certs->keyFile()});
    QVERIFY(server.waitForReadyRead(10000));
    // The script prints its port as the first line. Anything that is not a number gives 0 and
    // fails the next check.
    const int port = server.readLine().trimmed().toInt();
    QVERIFY(port > 0);
    websocket link(QUrl(QStringLiteral("wss://localhost:%1").arg(port)), nullptr);
    Spies spies(&link);
    QTRY_COMPARE(spies.connected.count(), 1);
    QVERIFY(pingsAnswered(link, 2));
    QCOMPARE(spies.disconnected.count(), 0);
    server.kill();
    server.waitForFinished();
}

// Each refused row spoils one thing only, the name, the dates or the trust, so the cause found in
// the log belongs to it. The cause is a fragment of the TLS error text; -1 day gives a certificate
// already out of date.
void TestWebsocket::certificate_data()
{
    QTest::addColumn<QString>("certificateHost");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<QString>("cause");
    QTest::newRow("valid, CA from the deployment") << "localhost" << 30 << true << true << "";
    QTest::newRow("host name mismatch") << "elsewhere.invalid" << 30 << true << false << "host name did not match";
    QTest::newRow("expired") << "localhost" << -1 << true << false << "certificate has expired";
    QTest::newRow("CA not trusted") << "localhost" << 30 << false << false << "issuer certificate";
}

void TestWebsocket::certificate()
{
    QFETCH(QString, certificateHost);
    QFETCH(int, days);
    QFETCH(bool, trusted);
    QFETCH(bool, connects);
    QFETCH(QString, cause);
    const TestCertificates certs(certificateHost, days);
    QVERIFY(certs.isValid());
    // Overrides what init() set, since these rows use certificates of their own. The next init()
    // restores the shared one.
    trustOnly(trusted ? certs.caFile() : QString());
    OperatorServer server;
    listen(server, certs);

    websocket link(QUrl(QStringLiteral("wss://localhost:%1").arg(server.port())), nullptr);
    Spies spies(&link);
    if (connects) {
        QTRY_COMPARE(spies.connected.count(), 1);
        return;
    }
    QTRY_VERIFY(spies.disconnected.count() >= 1);
    QCOMPARE(spies.connected.count(), 0);
    // 13 is SslHandshakeFailedError: TCP was connected and the TLS handshake was given up.
    QTRY_VERIFY(activityLog().contains("socket erreur (QAbstractSocket::SocketError):13\r\n"));
    QVERIFY2(activityLog().contains(cause), qPrintable(activityLog()));
    // Nothing may reach a server whose certificate was refused.
    QCOMPARE(server.received(), QStringList());
}

DOMIVOX_TEST_MAIN(TestWebsocket, QCoreApplication)
#include "tst_websocket.moc"
