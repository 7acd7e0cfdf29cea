#include "core/Deployment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class DeploymentTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    int m_written = 0;

    // A new file each time: QSettings keeps what it read of a path whose size and
    // time stamp look unchanged.
    QString write(const QByteArray &content)
    {
        const QString path = m_dir.path() + QStringLiteral("/deployment-%1.ini").arg(++m_written);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return path;
    }

    static QByteArray complete(const QByteArray &without = QByteArray(), const QByteArray &key = "0x0123456789ABCDEF")
    {
        QByteArray ini =
            "[servers]\nwebsocket_production=ws.example\nwebsocket_test=wstest.example\n"
            "sip_production=sip.example\nsip_test=siptest.example\n"
            "[operator]\ndomain=example\nweb_site=https://www.example/\nsetup_download=https://dl.example/setup.exe\n"
            "[security]\ncipher_key="
            + key + "\nextra_ca_certificates=certs/ca.pem\n";
        if (!without.isEmpty())
            ini.replace(without, "unused");
        return ini;
    }

    // The complete file with one line changed.
    static QByteArray withLine(const QByteArray &key, const QByteArray &value)
    {
        QByteArray ini = complete();
        const int start = ini.indexOf("\n" + key + '=') + 1;
        return ini.replace(start, ini.indexOf('\n', start) - start, key + '=' + value);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("certs")));
        QFile authorities(m_dir.path() + QLatin1String("/certs/ca.pem"));
        QVERIFY(authorities.open(QIODevice::WriteOnly));
    }

    void accepted_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("testBuild");
        QTest::newRow("complete, production build") << complete() << false;
        QTest::newRow("complete, test build") << complete() << true;
        // A production build never talks to the test servers.
        QTest::newRow("production build without test servers")
            << QByteArray(complete("websocket_test").replace("sip_test=siptest.example", "sip_test=")) << false;
    }

    void accepted()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, testBuild);
        Deployment loaded;
        QStringList faults;
        QVERIFY2(loadDeployment(write(content), testBuild, &loaded, &faults), qPrintable(faults.join('\n')));
        QVERIFY(faults.isEmpty());
        QCOMPARE(loaded.websocketProduction, QStringLiteral("ws.example"));
        QCOMPARE(loaded.operatorWebSite, QStringLiteral("https://www.example/"));
        QCOMPARE(loaded.cipherKey, 0x0123456789abcdefULL);
        QCOMPARE(loaded.extraCaCertificates, m_dir.path() + QLatin1String("/certs/ca.pem"));
        if (testBuild)
            QCOMPARE(loaded.sipTest, QStringLiteral("siptest.example"));
    }

    void acceptedHosts_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::newRow("name") << QByteArray("localhost");
        QTest::newRow("IPv4 address") << QByteArray("127.0.0.1");
        QTest::newRow("name with digits, hyphen and final dot") << QByteArray("sip-2.example.");
    }

    void acceptedHosts()
    {
        QFETCH(QByteArray, host);
        Deployment loaded;
        QStringList faults;
        QVERIFY2(loadDeployment(write(withLine("websocket_production", host)), false, &loaded, &faults),
                 qPrintable(faults.join('\n')));
        QCOMPARE(loaded.websocketProduction, QString::fromUtf8(host));
    }

    // Every fault of the file is named, each once, in one pass.
    void faults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("testBuild");
        QTest::addColumn<QStringList>("namedKeys");
        const QStringList production = {
            "servers/websocket_production", "servers/sip_production", "operator/domain", "operator/web_site",
            "operator/setup_download",      "security/cipher_key"};
        QTest::newRow("empty file, production build") << QByteArray() << false << production;
        QTest::newRow("empty file, test build")
            << QByteArray() << true << (production + QStringList{"servers/websocket_test", "servers/sip_test"});
        QTest::newRow("the shipped file's empty entries")
            << QByteArray("[servers]\nwebsocket_production=\nwebsocket_test=\n"
                          "[security]\ncipher_key=\nextra_ca_certificates=\n")
            << false << production;
        QTest::newRow("test servers missing, test build")
            << complete("websocket_test") << true << QStringList{"servers/websocket_test"};
        QByteArray threeWrong = withLine("websocket_production", "localhost:8443");
        threeWrong.replace("web_site=https://www.example/", "web_site=www.example")
            .replace("0x0123456789ABCDEF", "0x0123");
        QTest::newRow("three wrong at once")
            << threeWrong << false
            << QStringList{"servers/websocket_production", "operator/web_site", "security/cipher_key"};
        // Given though a production build does not use it, a wrong test host is still named.
        QTest::newRow("wrong test host, production build")
            << withLine("websocket_test", "wstest.example:9444") << false << QStringList{"servers/websocket_test"};
        QTest::newRow("missing key") << complete("cipher_key") << false << QStringList{"security/cipher_key"};
        QTest::newRow("key without 0x") << complete({}, "0123456789abcdef") << false
                                        << QStringList{"security/cipher_key"};
        QTest::newRow("key not hexadecimal")
            << complete({}, "0x0123456789abcdeg") << false << QStringList{"security/cipher_key"};
        QTest::newRow("key too long") << complete({}, "0x0123456789abcdef0") << false
                                      << QStringList{"security/cipher_key"};
        QTest::newRow("host with port, path and query") << withLine("websocket_production", "localhost:8443/x?y")
                                                        << false << QStringList{"servers/websocket_production"};
        QTest::newRow("host with scheme") << withLine("websocket_production", "wss://ws.example") << false
                                          << QStringList{"servers/websocket_production"};
        QTest::newRow("SIP domain with user")
            << withLine("sip_production", "door@sip.example") << false << QStringList{"servers/sip_production"};
        QTest::newRow("SIP domain with parameter")
            << withLine("sip_test", "\"siptest.example;transport=tcp\"") << true << QStringList{"servers/sip_test"};
        QTest::newRow("host with fragment")
            << withLine("sip_test", "siptest.example#x") << true << QStringList{"servers/sip_test"};
        QTest::newRow("host with blank") << withLine("websocket_test", "ws test.example") << true
                                         << QStringList{"servers/websocket_test"};
        QTest::newRow("IPv6 literal") << withLine("sip_production", "::1") << false
                                      << QStringList{"servers/sip_production"};
        QTest::newRow("host with invalid character")
            << withLine("websocket_test", "ws*.example") << true << QStringList{"servers/websocket_test"};
        QTest::newRow("web site, other scheme")
            << withLine("web_site", "javascript:alert(1)") << false << QStringList{"operator/web_site"};
        QTest::newRow("web site without host")
            << withLine("web_site", "https:///x") << false << QStringList{"operator/web_site"};
        QTest::newRow("download without scheme")
            << withLine("setup_download", "dl.example/setup.exe") << false << QStringList{"operator/setup_download"};
        QTest::newRow("authorities file missing") << withLine("extra_ca_certificates", "certs/absent.pem") << false
                                                  << QStringList{"security/extra_ca_certificates"};
        QTest::newRow("authorities path is a folder")
            << withLine("extra_ca_certificates", "certs") << false << QStringList{"security/extra_ca_certificates"};
    }

    void faults()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, testBuild);
        QFETCH(QStringList, namedKeys);
        Deployment loaded;
        loaded.websocketProduction = QStringLiteral("untouched");
        QStringList faults;
        const QString path = write(content);
        QVERIFY(!loadDeployment(path, testBuild, &loaded, &faults));
        QCOMPARE(faults.size(), namedKeys.size());
        for (const QString &key : namedKeys) {
            const QStringList naming = faults.filter(QLatin1Char(' ') + key + QLatin1Char(' '));
            QVERIFY2(naming.size() == 1 && naming.constFirst().startsWith(path),
                     qPrintable(key + ": " + faults.join('\n')));
        }
        QCOMPARE(loaded.websocketProduction, QStringLiteral("untouched"));
    }

    void missingFile()
    {
        Deployment loaded;
        QStringList faults;
        QVERIFY(!loadDeployment(m_dir.path() + QLatin1String("/absent.ini"), false, &loaded, &faults));
        QCOMPARE(faults.size(), 1);
        QVERIFY(faults.constFirst().contains(QLatin1String("absent.ini")));
    }
};

DOMIVOX_TEST_MAIN(DeploymentTest, QCoreApplication)
#include "tst_deployment.moc"
