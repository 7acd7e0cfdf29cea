// TLS 1.2 or later on both of the client's links, whatever the system allows: the
// process runs with an OpenSSL configuration that allows TLS 1.0 (as some systems
// do), and the servers are Debian's own "openssl s_server" limited to one version.
// The link to the operator (websocket) and the SIP engine's link to the registrar
// (TLinphone) must refuse TLS 1.0 and 1.1 before sending anything.
#include "core/Deployment.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/StoredValueCipher.h"
#include "server/websocket.h"
#include "tests/call/EngineRun.h"
#include "tests/call/LogCapture.h"
#include "tests/support/LineProcess.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSslSocket>
#include <QtTest>

namespace {

constexpr quint16 OperatorPort = 9444;
constexpr quint16 RegistrarPort = 5061; // what a bare host name means for SIP over TLS
constexpr quint64 CipherKey = 0x0123456789abcdefULL;

// What Debian's own policy (MinProtocol = TLSv1.2) would otherwise refuse for us.
constexpr char PermissiveOpenSsl[] = "openssl_conf = openssl_init\n"
                                     "[openssl_init]\n"
                                     "ssl_conf = ssl_sect\n"
                                     "[ssl_sect]\n"
                                     "system_default = system_default_sect\n"
                                     "[system_default_sect]\n"
                                     "MinProtocol = TLSv1\n"
                                     "CipherString = DEFAULT@SECLEVEL=0\n";

} // namespace

class TlsVersionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestCertificates> m_certs;
    LineProcess m_server;

    // An "openssl s_server" that speaks only the given version ("tls1", "tls1_2", ...)
    // and prints what it receives.
    bool startServer(quint16 port, const QString &version) { return startServer(port, version, *m_certs); }

    bool startServer(quint16 port, const QString &version, const TestCertificates &certs)
    {
        m_server.stop();
        // Line-buffered: into a pipe it would keep what it read until it quits.
        return m_server.start(QStringLiteral("stdbuf"),
                              {QStringLiteral("-oL"), QStringLiteral("openssl"), QStringLiteral("s_server"),
                               QStringLiteral("-accept"), QStringLiteral("127.0.0.1:%1").arg(port),
                               QStringLiteral("-cert"), certs.certificateFile(), QStringLiteral("-key"),
                               certs.keyFile(), QLatin1Char('-') + version},
                              QStringLiteral("ACCEPT"), true);
    }

    static void versions(bool withTls13)
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("TLS 1.0") << "tls1" << false;
        QTest::newRow("TLS 1.1") << "tls1_1" << false;
        QTest::newRow("TLS 1.2") << "tls1_2" << true;
        if (withTls13)
            QTest::newRow("TLS 1.3") << "tls1_3" << true;
    }

private slots:
    static void storeAccount()
    {
        SettingsStore store;
        store.setValue(QLatin1String(SettingsKey::Tel), QStringLiteral("0601020304"));
        store.setValue(QLatin1String(SettingsKey::Driver),
                       StoredValueCipher(CipherKey).encryptToText(QStringLiteral("58213947")));
        store.setValue(QLatin1String(SettingsKey::Auth), true);
        QVERIFY(store.sync());
    }

    static void installRootCa(const QString &caFile)
    {
        const QString rootCa = QCoreApplication::applicationDirPath() + QLatin1String("/share/linphone/rootca.pem");
        QDir().mkpath(QFileInfo(rootCa).path());
        QFile::remove(rootCa);
        QVERIFY(QFile::copy(caFile, rootCa));
    }

    void initTestCase()
    {
        // Before anything in this process touches OpenSSL, which reads it once.
        const QString conf = TestEnvironment::current().root() + QLatin1String("/openssl-permissive.cnf");
        QFile file(conf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PermissiveOpenSsl);
        file.close();
        qputenv("OPENSSL_CONF", QFile::encodeName(conf));

        prepareCallTests();
        m_certs = std::make_unique<TestCertificates>();
        QVERIFY(m_certs->isValid());
        Deployment d;
        d.websocketProduction = d.websocketTest = QStringLiteral("localhost");
        d.sipProduction = d.sipTest = QStringLiteral("localhost");
        d.extraCaCertificates = m_certs->caFile();
        d.cipherKey = CipherKey;
        setDeployment(d);
    }

    void init() { installRootCa(m_certs->caFile()); }

    void cleanup() { m_server.stop(); }

    // Without this, a refusal below could be the system's and not ours.
    void environmentAllowsTls10()
    {
        QVERIFY2(startServer(OperatorPort, QStringLiteral("tls1")), qPrintable(m_server.output()));
        QSslSocket socket;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_0OrLater);
        tls.setCaCertificates(QSslCertificate::fromPath(m_certs->caFile()));
        socket.setSslConfiguration(tls);
        QSignalSpy encrypted(&socket, &QSslSocket::encrypted);
        socket.connectToHostEncrypted(QStringLiteral("localhost"), OperatorPort);
        QVERIFY2(encrypted.wait(10000), qPrintable(socket.errorString() + QLatin1Char('\n') + m_server.output()));
        QCOMPARE(socket.sessionProtocol(), QSsl::TlsV1_0);
    }

    void operatorLink_data() { versions(true); }

    void operatorLink()
    {
        QFETCH(QString, version);
        QFETCH(bool, allowed);
        QVERIFY2(startServer(OperatorPort, version), qPrintable(m_server.output()));
        websocket link(QUrl(QStringLiteral("wss://localhost:%1").arg(OperatorPort)), nullptr);
        QSignalSpy lost(&link, &websocket::onWSDisconnected);
        if (allowed) {
            // Through TLS, the upgrade request is what the server reads first.
            QVERIFY2(m_server.waitForLine(QStringLiteral("GET / HTTP/1.1")), qPrintable(m_server.output()));
        } else {
            QVERIFY(lost.wait(10000));
            QVERIFY2(!m_server.output().contains(QLatin1String("GET ")), qPrintable(m_server.output()));
            QVERIFY(!link.isValid());
        }
    }

    // The SIP library's TLS (mbed TLS 2.28) has no TLS 1.3.
    void registrarLink_data() { versions(false); }

    void registrarLink()
    {
        QFETCH(QString, version);
        QFETCH(bool, allowed);
        QVERIFY2(startServer(RegistrarPort, version), qPrintable(m_server.output()));
        clearActivityLog();
        storeAccount();

        EngineRun run;
        run.start();
        if (allowed) {
            QVERIFY2(m_server.waitForLine(QStringLiteral("REGISTER sip:")), qPrintable(m_server.output()));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(activityLogMessages().contains(QStringLiteral("Registration KO")), 15000);
            QVERIFY2(!m_server.output().contains(QLatin1String("REGISTER")), qPrintable(m_server.output()));
        }
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
    }

    // The engine's own TLS settings keep the library's check of the server's name.
    void registrarLink_certificateForAnotherHost_refused()
    {
        TestCertificates otherHost(QStringLiteral("otherhost"));
        QVERIFY(otherHost.isValid());
        installRootCa(otherHost.caFile());
        QVERIFY2(startServer(RegistrarPort, QStringLiteral("tls1_2"), otherHost), qPrintable(m_server.output()));
        clearActivityLog();
        storeAccount();
        EngineRun run;
        run.start();
        QTRY_VERIFY_WITH_TIMEOUT(activityLogMessages().contains(QStringLiteral("Registration KO")), 15000);
        QVERIFY2(!m_server.output().contains(QLatin1String("REGISTER")), qPrintable(m_server.output()));
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
    }
};

DOMIVOX_TEST_MAIN(TlsVersionTest, QCoreApplication)
#include "tst_tlsversion.moc"
