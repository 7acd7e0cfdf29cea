/*
 * Feeds small INI files to loadDeployment and checks what it accepts, what it refuses and how it
 * reports a refusal. The cases start from one complete, valid file; complete and withLine change a
 * single thing in it, so a refusal can be put down to that change. write stores the result in a
 * temporary folder shared by the tests, where initTestCase has put the certificate file that a
 * valid configuration refers to. A refused file must leave the caller's Deployment as it was.
 */
#include "core/Deployment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class DeploymentTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Numbers the files, so no two calls of write in one run share a path.
    int m_written = 0;

    // A new file each time: QSettings keeps what it read of a path whose size and
    // time stamp look unchanged.
    QString write(const QByteArray &content)
    {
        // The path is also what faults expects to find in the error message. The file is closed
        // when the function returns, so its content is on disk before loadDeployment opens it.
        const QString path = m_dir.path() + QStringLiteral("/deployment-%1.ini").arg(++m_written);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return path;
    }

    // Passing a key name as the first argument makes that key missing: "sip_test=siptest.example"
    // becomes "unused=siptest.example". The name must occur once in the text, since replace
    // changes each occurrence.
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
        // The leading line break and the '=' make the search match a whole key, not the end or
        // beginning of a longer one. The key must exist: for an unknown one indexOf gives -1,
        // start becomes 0 and the "[servers]" line would be overwritten.
        const int start = ini.indexOf("\n" + key + '=') + 1;
        return ini.replace(start, ini.indexOf('\n', start) - start, key + '=' + value);
    }

private slots:
    void initTestCase()
    {
        // The loader refuses a certificate path that is missing or a folder, so without this file
        // the valid cases would fail too. An empty file is enough.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("certs")));
        QFile authorities(m_dir.path() + QLatin1String("/certs/ca.pem"));
        QVERIFY(authorities.open(QIODevice::WriteOnly));
    }

    void completeFile()
    {
        Deployment loaded;
        QString error;
        QVERIFY2(loadDeployment(write(complete()), &loaded, &error), qPrintable(error));
        QCOMPARE(loaded.websocketProduction, QStringLiteral("ws.example"));
        QCOMPARE(loaded.sipTest, QStringLiteral("siptest.example"));
        QCOMPARE(loaded.operatorWebSite, QStringLiteral("https://www.example/"));
        // The file spells the key with capital letters, so both cases of hexadecimal digits must
        // be read.
        QCOMPARE(loaded.cipherKey, 0x0123456789abcdefULL);
        // The file gives "certs/ca.pem"; a relative path is resolved against the folder of the INI
        // file.
        QCOMPARE(loaded.extraCaCertificates, m_dir.path() + QLatin1String("/certs/ca.pem"));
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
        QString error;
        QVERIFY2(loadDeployment(write(withLine("websocket_production", host)), &loaded, &error), qPrintable(error));
        QCOMPARE(loaded.websocketProduction, QString::fromUtf8(host));
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("namedKey");
        QTest::newRow("missing host") << complete("sip_test") << "servers/sip_test";
        QTest::newRow("missing key") << complete("cipher_key") << "security/cipher_key";
        // The key must be 0x and exactly 16 hexadecimal digits. These rows try 4 digits, no
        // prefix, a final g and 17 digits.
        QTest::newRow("key too short") << complete({}, "0x0123") << "security/cipher_key";
        QTest::newRow("key without 0x") << complete({}, "0123456789abcdef") << "security/cipher_key";
        QTest::newRow("key not hexadecimal") << complete({}, "0x0123456789abcdeg") << "security/cipher_key";
        QTest::newRow("key too long") << complete({}, "0x0123456789abcdef0") << "security/cipher_key";
        QTest::newRow("host with port, path and query")
            << withLine("websocket_production", "localhost:8443/x?y") << "servers/websocket_production";
        QTest::newRow("host with port") << withLine("websocket_test", "wstest.example:9444")
                                        << "servers/websocket_test";
        QTest::newRow("host with scheme")
            << withLine("websocket_production", "wss://ws.example") << "servers/websocket_production";
        QTest::newRow("SIP domain with user")
            << withLine("sip_production", "door@sip.example") << "servers/sip_production";
        // The quotes belong to the INI syntax: without them QSettings would take the semicolon as
        // the start of a comment, and the loader would see only the valid "siptest.example".
        QTest::newRow("SIP domain with parameter")
            << withLine("sip_test", "\"siptest.example;transport=tcp\"") << "servers/sip_test";
        QTest::newRow("host with fragment") << withLine("sip_test", "siptest.example#x") << "servers/sip_test";
        QTest::newRow("host with blank") << withLine("websocket_test", "ws test.example") << "servers/websocket_test";
        QTest::newRow("IPv6 literal") << withLine("sip_production", "::1") << "servers/sip_production";
        QTest::newRow("host with invalid character")
            << withLine("websocket_test", "ws*.example") << "servers/websocket_test";
        QTest::newRow("web site without scheme") << withLine("web_site", "www.example") << "operator/web_site";
        QTest::newRow("web site, other scheme") << withLine("web_site", "javascript:alert(1)") << "operator/web_site";
        QTest::newRow("web site without host") << withLine("web_site", "https:///x") << "operator/web_site";
        QTest::newRow("authorities file missing")
            << withLine("extra_ca_certificates", "certs/absent.pem") << "security/extra_ca_certificates";
        QTest::newRow("authorities path is a folder")
            << withLine("extra_ca_certificates", "certs") << "security/extra_ca_certificates";
        QTest::newRow("download without scheme")
            << withLine("setup_download", "dl.example/setup.exe") << "operator/setup_download";
    }

    void faults()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, namedKey);
        Deployment loaded;
        // A marker value shows whether a failed load has written to the output.
        loaded.websocketProduction = QStringLiteral("untouched");
        QString error;
        const QString path = write(content);
        QVERIFY(!loadDeployment(path, &loaded, &error));
        // The message must name both the faulty key with its section and the file, so that whoever
        // installs the program can find the line.
        QVERIFY2(error.contains(namedKey) && error.contains(path), qPrintable(error));
        QCOMPARE(loaded.websocketProduction, QStringLiteral("untouched"));
    }

    void missingFile()
    {
        Deployment loaded;
        QString error;
        QVERIFY(!loadDeployment(m_dir.path() + QLatin1String("/absent.ini"), &loaded, &error));
        // With no file there is no key to name, so only the file name is required.
        QVERIFY(error.contains(QLatin1String("absent.ini")));
    }
};

DOMIVOX_TEST_MAIN(DeploymentTest, QCoreApplication)
#include "tst_deployment.moc"
