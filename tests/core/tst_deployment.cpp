#include "Deployment.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

class DeploymentTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QByteArray &content)
    {
        const QString path = m_dir.path() + QLatin1String("/deployment.ini");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return path;
    }

    static QByteArray complete(const QByteArray &without = QByteArray(), const QByteArray &key = "0x0123456789ABCDEF")
    {
        QByteArray ini = "[servers]\nwebsocket_production=ws.example\nwebsocket_test=wstest.example\n"
                         "sip_production=sip.example\nsip_test=siptest.example\n"
                         "[operator]\ndomain=example\nweb_site=https://www.example/\nsetup_download=https://dl.example/setup.exe\n"
                         "[security]\ncipher_key=" + key + "\nextra_ca_certificates=certs/ca.pem\n";
        if (!without.isEmpty())
            ini.replace(without, "unused");
        return ini;
    }

private slots:
    void completeFile()
    {
        Deployment loaded;
        QString error;
        QVERIFY2(loadDeployment(write(complete()), &loaded, &error), qPrintable(error));
        QCOMPARE(loaded.websocketProduction, QStringLiteral("ws.example"));
        QCOMPARE(loaded.sipTest, QStringLiteral("siptest.example"));
        QCOMPARE(loaded.operatorWebSite, QStringLiteral("https://www.example/"));
        QCOMPARE(loaded.cipherKey, 0x0123456789abcdefULL);
        QCOMPARE(loaded.extraCaCertificates, m_dir.path() + QLatin1String("/certs/ca.pem"));
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("namedKey");
        QTest::newRow("missing host") << complete("sip_test") << "servers/sip_test";
        QTest::newRow("missing key") << complete("cipher_key") << "security/cipher_key";
        QTest::newRow("key too short") << complete({}, "0x0123") << "security/cipher_key";
        QTest::newRow("key without 0x") << complete({}, "0123456789abcdef") << "security/cipher_key";
        QTest::newRow("key not hexadecimal") << complete({}, "0x0123456789abcdeg") << "security/cipher_key";
        QTest::newRow("key too long") << complete({}, "0x0123456789abcdef0") << "security/cipher_key";
    }

    void faults()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, namedKey);
        Deployment loaded;
        loaded.websocketProduction = QStringLiteral("untouched");
        QString error;
        const QString path = write(content);
        QVERIFY(!loadDeployment(path, &loaded, &error));
        QVERIFY2(error.contains(namedKey) && error.contains(path), qPrintable(error));
        QCOMPARE(loaded.websocketProduction, QStringLiteral("untouched"));
    }

    void missingFile()
    {
        Deployment loaded;
        QString error;
        QVERIFY(!loadDeployment(m_dir.path() + QLatin1String("/absent.ini"), &loaded, &error));
        QVERIFY(error.contains(QLatin1String("absent.ini")));
    }
};

DOMIVOX_TEST_MAIN(DeploymentTest, QCoreApplication)
#include "tst_deployment.moc"
