// Network faults as the controller of a test build meets them: a server down for
// hours (a thousand attempts, driven by calling the timer slots) and a
// server whose certificate must not be trusted. Afterwards it logs in as before.
#include "controller/LinkSupervisor.h"
#include "tests/hardening/HardeningSupport.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTimer>

#include <unistd.h>

using namespace hardening;

namespace {

constexpr int WarmUpAttempts = 50;
constexpr int DefaultAttempts = 1000;
// Set by scripts/soak.sh for longer runs.
constexpr char AttemptsVariable[] = "DOMIVOX_SOAK_ATTEMPTS";
// A leak of 1 KiB an attempt shows well above this; heap noise stays below it.
constexpr qint64 MaxResidentGrowth = 1 << 20;
// AddressSanitizer keeps freed blocks in its quarantine: resident size then measures nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ResidentSizeIsMemoryUse = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ResidentSizeIsMemoryUse = false;
#else
constexpr bool ResidentSizeIsMemoryUse = true;
#endif
#else
constexpr bool ResidentSizeIsMemoryUse = true;
#endif

// Runs the event loop until done() holds, without the fixed pauses of QTRY_*: a
// thousand attempts must not cost a thousand pauses.
template<typename Predicate>
bool spinUntil(Predicate done, int timeoutMs = 10000)
{
    QTimer wake; // returns from waiting for events even when none comes
    wake.start(5);
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

int openFileCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Each attempt writes some ten debug lines: thousands of them are kept out of the
// test's output (where they would also use up its count of messages).
// Nested ones share the first one's handler: taking its own handler as the one to
// forward to would recurse without end.
class QuietDebug
{
public:
    QuietDebug()
    {
        if (s_depth++ == 0)
            s_previous = qInstallMessageHandler(forwardAllButDebug);
    }
    ~QuietDebug()
    {
        if (--s_depth == 0)
            qInstallMessageHandler(s_previous);
    }
    QuietDebug(const QuietDebug &) = delete;
    QuietDebug &operator=(const QuietDebug &) = delete;

private:
    static void forwardAllButDebug(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtDebugMsg)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline int s_depth = 0;
};

struct Usage
{
    int files;
    qint64 resident;
    int objects;
};

Usage usage(const QObject &controller)
{
    QTest::qWait(20); // the last attempt's socket may still wait for its deletion
    return {openFileCount(), residentBytes(), int(controller.findChildren<QObject *>().size())};
}

} // namespace

class TestNetworkFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void serverDown_thousandTests_oneAttemptEach_noGrowth_data();
    void serverDown_thousandTests_oneAttemptEach_noGrowth();
    void untrustedCertificate_neverLogsIn_thenRecovers_data();
    void untrustedCertificate_neverLogsIn_thenRecovers();

private:
    bool listen(const TestCertificates &certs, HostileOperator::Opening opening = HostileOperator::Opening::Serve);

    std::unique_ptr<TestCertificates> m_certs;
    std::unique_ptr<HostileOperator> m_server;
};

void TestNetworkFaults::initTestCase()
{
    m_certs = startTestBuild();
    QVERIFY(m_certs->isValid());
}

void TestNetworkFaults::init()
{
    clearStore();
    store(SettingsKey::ActiveLogs, 1);
    QFile::remove(activityLogPath());
    storeRegistered();
    m_server = std::make_unique<HostileOperator>();
}

void TestNetworkFaults::cleanup()
{
    m_server.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        w->hide();
}

bool TestNetworkFaults::listen(const TestCertificates &certs, HostileOperator::Opening opening)
{
    m_server = std::make_unique<HostileOperator>();
    m_server->setOpening(opening);
    return m_server->listen(serverTls(certs), QHostAddress::LocalHost, TestPort);
}

void TestNetworkFaults::serverDown_thousandTests_oneAttemptEach_noGrowth_data()
{
    QTest::addColumn<bool>("accepting");
    QTest::addColumn<bool>("byReconnection");
    QTest::newRow("connection refused, one-minute test") << false << false;
    QTest::newRow("connection refused, attempts after each loss, then the one-minute test") << false << true;
    QTest::newRow("TLS handshake never answered") << true << false;
}

void TestNetworkFaults::serverDown_thousandTests_oneAttemptEach_noGrowth()
{
    QFETCH(bool, accepting);
    QFETCH(bool, byReconnection);
    const QuietDebug quiet;
    if (accepting)
        QVERIFY(listen(*m_certs, HostileOperator::Opening::StallInTls));
    const auto before = storedState();
    UserSettings controller;
    controller.show();
    int attempts = 1;
    // A refused attempt ends with its link released; a stalled one is replaced by the next.
    const auto attemptOver = [&] {
        return accepting ? m_server->acceptedCount() == attempts : controller.findChildren<websocket *>().isEmpty();
    };
    auto *reconnect = controller.findChild<QTimer *>(QStringLiteral("timer_reconnect"));
    QList<int> pauses;
    const auto runAttempts = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // The next attempt is set only once the last has failed: one at a time.
            if (byReconnection && reconnect->isActive()) {
                pauses << reconnect->interval();
                controller.findChild<LinkSupervisor *>()->timer_reconnect_timeout();
            } else {
                controller.timer_test_connexion_timeout();
            }
            ++attempts;
            if (!spinUntil(attemptOver))
                return false;
        }
        return true;
    };
    QVERIFY(spinUntil(attemptOver));
    QVERIFY(runAttempts(WarmUpAttempts));
    const Usage start = usage(controller);
    const int measured =
        qEnvironmentVariableIsSet(AttemptsVariable) ? qEnvironmentVariableIntValue(AttemptsVariable) : DefaultAttempts;
    QVERIFY(runAttempts(measured));
    const Usage end = usage(controller);
    qInfo("after %d attempts: %d open files (%d before), resident %lld KiB (%lld before), %d objects (%d before)",
          measured, end.files, start.files, end.resident >> 10, start.resident >> 10, end.objects, start.objects);

    QCOMPARE(end.files, start.files);
    QCOMPARE(end.objects, start.objects);
    QVERIFY2(!ResidentSizeIsMemoryUse || end.resident - start.resident < MaxResidentGrowth,
             "resident memory grows with the attempts");
    if (accepting) {
        QVERIFY(spinUntil([&] { return m_server->connectionCount() == 1; })); // replaced links are closed
    } else {
        QCOMPARE(activityLog().count(QLatin1String("socket erreur (QAbstractSocket::SocketError):0\r\n")), attempts);
        QCOMPARE(activityLog().count(QLatin1String("Deconnecte au serveur\r\n")), attempts);
    }
    QCOMPARE(storedState(), before);
    if (byReconnection) {
        // Seconds at first, then the one-minute test's minute for as long as the
        // server stays away: one attempt after each loss, never two.
        QCOMPARE(pauses, (QList<int>{1000, 2000, 4000, 8000, 16000, 32000}));
    }

    // The server comes back: the next test logs in.
    QVERIFY(listen(*m_certs));
    controller.timer_test_connexion_timeout();
    QTRY_COMPARE(count(m_server->received(), "login"), 1);
    QTRY_VERIFY(putAway(controller));
}

void TestNetworkFaults::untrustedCertificate_neverLogsIn_thenRecovers_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("cause");
    QTest::newRow("expired") << "localhost" << -1 << "certificate has expired";
    QTest::newRow("for another host") << "elsewhere.invalid" << 30 << "host name did not match";
}

void TestNetworkFaults::untrustedCertificate_neverLogsIn_thenRecovers()
{
    QFETCH(QString, host);
    QFETCH(int, days);
    QFETCH(QString, cause);
    const TestCertificates wrong(host, days);
    QVERIFY(wrong.isValid());
    setTestDeployment(wrong.caFile());
    QVERIFY(listen(wrong));
    const auto before = storedState();
    UserSettings controller;
    controller.show();
    QTRY_VERIFY(activityLog().contains("socket erreur (QAbstractSocket::SocketError):13\r\n"));
    QVERIFY2(activityLog().contains(cause), qPrintable(activityLog()));
    controller.timer_test_connexion_timeout(); // tried again, refused again
    QTRY_COMPARE(activityLog().count(QLatin1String("socket erreur (QAbstractSocket::SocketError):13")), 2);
    QVERIFY(m_server->received().isEmpty());
    QCOMPARE(m_server->clientCount(), 0);
    QVERIFY(!warningWindow()->isVisible());
    QCOMPARE(storedState(), before);

    setTestDeployment(m_certs->caFile());
    QVERIFY(listen(*m_certs));
    controller.timer_test_connexion_timeout();
    QTRY_COMPARE(count(m_server->received(), "login"), 1);
}

DOMIVOX_TEST_MAIN(TestNetworkFaults, QApplication)
#include "tst_networkfaults.moc"
