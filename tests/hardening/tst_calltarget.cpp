// What a hostile operator may put into a call request's "LOGIN_TO_CALL" and
// "ip_adress", seen on the wire: the real controller over real TLS, the real call
// window and engine, and plain sockets on the SIP port of every address the INVITE
// could be steered to, which record each datagram as it arrives. A request whose
// host is not a plain host places no call and the resident is told; an odd login
// reaches the intended host escaped, adding nothing to the INVITE. Also: a full
// temporary folder, where the engine cannot be made.
#include "call/LinphoneLogging.h"
#include "call/Mainappli.h"
#include "tests/hardening/HardeningSupport.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QScopeGuard>
#include <QTcpServer>
#include <QUdpSocket>

using namespace hardening;

namespace {

constexpr quint16 SipPort = 5060;
constexpr int CallTimeoutMs = 20000;

QList<Mainappli *> callWindows()
{
    QList<Mainappli *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Mainappli *>(w))
            windows << window;
    return windows;
}

QByteArray callRequest(const QString &login, const QString &host)
{
    const QJsonObject data{{"LOGIN_TO_CALL", login}, {"ip_adress", host}, {"nbcodes", 1}, {"codes", "1234"}};
    return QJsonDocument(QJsonObject{{"type", "call"}, {"error", 0}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// One address the INVITE could reach: what arrived there, over UDP and TCP.
class Wire
{
public:
    bool listen(const QHostAddress &address, quint16 port)
    {
        QObject::connect(&udp, &QUdpSocket::readyRead, [this] {
            while (udp.hasPendingDatagrams())
                received << udp.receiveDatagram().data();
        });
        QObject::connect(&tcp, &QTcpServer::newConnection, [this] { ++tcpConnections; });
        return udp.bind(address, port) && tcp.listen(address, port);
    }
    QByteArray invite() const
    {
        for (const QByteArray &datagram : received)
            if (datagram.startsWith("INVITE "))
                return datagram;
        return QByteArray();
    }
    bool reached() const { return !received.isEmpty() || tcpConnections > 0; }

    QUdpSocket udp;
    QTcpServer tcp;
    QList<QByteArray> received;
    int tcpConnections = 0;
};

} // namespace

class TestCallTarget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void hostileTarget_data();
    void hostileTarget();
    void fullTemporaryFolder_residentToldWhy_nothingCalled();

private:
    std::unique_ptr<UserSettings> loggedIn();
    bool anyWireReached() const;

    std::unique_ptr<TestCertificates> m_certs;
    std::unique_ptr<HostileOperator> m_server;
    std::unique_ptr<UserSettings> m_controller;
    // The intended panel, the addresses and port an injection would steer to, IPv6 loopback.
    QMap<QString, std::shared_ptr<Wire>> m_wires;
};

void TestCallTarget::initTestCase()
{
    QString error;
    if (!PrivateMounts::enter(&error))
        QSKIP(qPrintable(error + QLatin1String(" (needs root)")));
    silenceLinphoneLog();
    m_certs = startTestBuild();
    QVERIFY(m_certs->isValid());
}

void TestCallTarget::init()
{
    clearStore();
    store(SettingsKey::ActiveLogs, 1);
    store(SettingsKey::ModeDisplayCall, 1); // the call window at once: the INVITE follows the request
    QFile::remove(activityLogPath());
    m_wires.clear();
    const QList<QPair<QString, quint16>> places{
        {"127.0.0.1", SipPort}, {"127.0.0.2", SipPort}, {"127.0.0.3", SipPort}, {"127.0.0.2", 5070}, {"::1", SipPort}};
    for (const auto &place : places) {
        auto wire = std::make_shared<Wire>();
        QVERIFY2(wire->listen(QHostAddress(place.first), place.second), qPrintable(place.first));
        m_wires.insert(QStringLiteral("%1 %2").arg(place.first).arg(place.second), wire);
    }
    m_server = std::make_unique<HostileOperator>();
    QVERIFY2(m_server->listen(serverTls(*m_certs), QHostAddress::LocalHost, TestPort),
             qPrintable(m_server->errorString()));
    m_controller = loggedIn();
    QVERIFY(m_controller);
}

void TestCallTarget::cleanup()
{
    for (Mainappli *window : callWindows())
        window->close();
    QTRY_VERIFY_WITH_TIMEOUT(callWindows().isEmpty(), CallTimeoutMs);
    m_controller.reset();
    m_server.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
}

std::unique_ptr<UserSettings> TestCallTarget::loggedIn()
{
    storeRegistered();
    auto controller = std::make_unique<UserSettings>();
    controller->show(); // as start-up does
    if (!QTest::qWaitFor([&] { return count(m_server->received(), "login") == 1 && putAway(*controller); }, 30000))
        return nullptr;
    return controller;
}

bool TestCallTarget::anyWireReached() const
{
    return std::any_of(m_wires.cbegin(), m_wires.cend(), [](const std::shared_ptr<Wire> &w) { return w->reached(); });
}

void TestCallTarget::hostileTarget_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("host");
    // Where the INVITE must arrive, and the host of its request URI; none: the request is refused.
    QTest::addColumn<QStringList>("arrivesAt");
    QTest::addColumn<QByteArray>("uriHost");

    const QStringList panel{"127.0.0.2 5060"};
    QTest::newRow("plain IPv4") << "panel"
                                << "127.0.0.2" << panel << QByteArray("127.0.0.2");
    QTest::newRow("IPv6 in brackets") << "panel"
                                      << "::1" << QStringList{"::1 5060"} << QByteArray("[::1]");
    QTest::newRow("host name") << "panel"
                               << "localhost" << QStringList{"127.0.0.1 5060", "::1 5060"} << QByteArray("localhost");
    QTest::newRow("maddr in the host") << "panel"
                                       << "127.0.0.2;maddr=127.0.0.3" << QStringList() << QByteArray();
    QTest::newRow("Route header in the host")
        << "panel"
        << "127.0.0.2?Route=%3Csip:127.0.0.3;lr%3E" << QStringList() << QByteArray();
    QTest::newRow("transport in the host") << "panel"
                                           << "127.0.0.2;transport=tcp" << QStringList() << QByteArray();
    QTest::newRow("port in the host") << "panel"
                                      << "127.0.0.2:5070" << QStringList() << QByteArray();
    QTest::newRow("CR LF in the host") << "panel"
                                       << "127.0.0.2\r\nRoute: <sip:127.0.0.3;lr>" << QStringList() << QByteArray();
    QTest::newRow("maddr in the login") << "panel;maddr=127.0.0.3"
                                        << "127.0.0.2" << panel << QByteArray("127.0.0.2");
    QTest::newRow("Route header in the login") << "panel?Route=%3Csip:127.0.0.3;lr%3E"
                                               << "127.0.0.2" << panel << QByteArray("127.0.0.2");
    QTest::newRow("host and port in the login") << "panel@127.0.0.3:5070"
                                                << "127.0.0.2" << panel << QByteArray("127.0.0.2");
    QTest::newRow("CR LF in the login") << "panel\r\nRoute: <sip:127.0.0.3;lr>"
                                        << "127.0.0.2" << panel << QByteArray("127.0.0.2");
}

void TestCallTarget::hostileTarget()
{
    QFETCH(QString, login);
    QFETCH(QString, host);
    QFETCH(QStringList, arrivesAt);
    QFETCH(QByteArray, uriHost);
    const auto before = storedState();
    QCOMPARE(m_server->sendText(callRequest(login, host)), 1);
    QTRY_VERIFY(activityLog().contains(QLatin1String("demande d'appel recu\r\n")));

    if (arrivesAt.isEmpty()) {
        // Refused before any call window: no engine, so nothing can reach the wire.
        QVERIFY(activityLog().contains(QLatin1String("Demande d'appel refusee, adresse invalide : ")));
        QVERIFY(callWindows().isEmpty());
        QVERIFY(warningWindow() && warningWindow()->isVisible());
        QVERIFY2(warningText().contains(QLatin1String("n'est pas valide")), qPrintable(warningText()));
        QVERIFY(!anyWireReached());
    } else {
        const auto arrived = [&] {
            return std::any_of(arrivesAt.cbegin(), arrivesAt.cend(),
                               [&](const QString &at) { return !m_wires.value(at)->invite().isEmpty(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(arrived(), CallTimeoutMs);
        for (auto it = m_wires.cbegin(); it != m_wires.cend(); ++it) {
            if (arrivesAt.contains(it.key())) {
                const QByteArray invite = it.value()->invite();
                if (invite.isEmpty())
                    continue;
                // One user at the intended host: the stack writes the user part in its own
                // escaping (';' and '?' may stand as they are in a user part), so it is
                // compared decoded.
                const QByteArray line = invite.left(invite.indexOf("\r\n"));
                QVERIFY2(line.startsWith("INVITE sip:") && line.endsWith(" SIP/2.0"), line.constData());
                const QByteArray uri = line.mid(11, line.size() - 11 - 8);
                const int at = uri.lastIndexOf('@');
                QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(uri.left(at))), login);
                QCOMPARE(uri.mid(at + 1), uriHost);
                // The login adds no header of its own.
                QVERIFY2(!invite.contains("\r\nRoute:"), invite.constData());
            } else {
                QVERIFY2(!it.value()->reached(), qPrintable(it.key()));
            }
        }
        QVERIFY(!activityLog().contains(QLatin1String("Demande d'appel refusee")));
    }
    QCOMPARE(storedState(), before);
}

void TestCallTarget::fullTemporaryFolder_residentToldWhy_nothingCalled()
{
    const QString temp = QDir::tempPath();
    QString error;
    QVERIFY2(PrivateMounts::mountSmall(temp, 256, &error), qPrintable(error));
    const auto unmount = qScopeGuard([&] { PrivateMounts::unmount(temp, &error); });
    QVERIFY2(PrivateMounts::fill(temp, &error), qPrintable(error));

    QCOMPARE(m_server->sendText(callRequest(QStringLiteral("panel"), QStringLiteral("127.0.0.2"))), 1);
    QTRY_VERIFY_WITH_TIMEOUT(activityLog().contains(QLatin1String("Linphone Core not created\r\n")), CallTimeoutMs);
    QTRY_VERIFY(warningWindow() && warningWindow()->isVisible());
    QVERIFY2(warningText().contains(QDir::toNativeSeparators(temp)), qPrintable(warningText()));
    QTRY_VERIFY(callWindows().isEmpty());
    QVERIFY(!anyWireReached());

    // With room again, the next request is called.
    QVERIFY(QFile::remove(temp + QLatin1String("/filler")));
    QCOMPARE(m_server->sendText(callRequest(QStringLiteral("panel"), QStringLiteral("127.0.0.2"))), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_wires.value(QStringLiteral("127.0.0.2 5060"))->invite().isEmpty(), CallTimeoutMs);
}

DOMIVOX_TEST_MAIN(TestCallTarget, QApplication)
#include "tst_calltarget.moc"
