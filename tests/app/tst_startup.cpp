#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// Runs the real program from a private copy of its folder, so that each case can
// lay out its own deployment file and version file.
class StartupTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programDir;

    QString program() const { return m_programDir.path() + QLatin1String("/domivox"); }
    QString versionFile() const { return m_programDir.path() + QLatin1String("/version"); }
    QString lockFile() const { return TestEnvironment::current().tempDir() + QLatin1String("/domivox.lock"); }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeDeployment(const QByteArray &content)
    {
        QFile file(m_programDir.path() + QLatin1String("/deployment.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Starts the program and waits until it has stamped its version file.
    void startRunning(QProcess &process)
    {
        QFile::remove(versionFile());
        process.start(program(), QStringList());
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(versionFile()), 10000);
    }

    static void stop(QProcess &process)
    {
        process.kill();
        process.waitForFinished();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::copy(TestEnvironment::runDir() + QLatin1String("/domivox"), program()));
        QFile::setPermissions(program(), QFile::permissions(program()) | QFileDevice::ExeOwner);
    }

    void init()
    {
        QVERIFY(QFile::copy(TestEnvironment::sourceDir() + QLatin1String("/deployment.ini"),
                            m_programDir.path() + QLatin1String("/deployment.ini.tmp")));
        QFile::remove(m_programDir.path() + QLatin1String("/deployment.ini"));
        QFile::rename(m_programDir.path() + QLatin1String("/deployment.ini.tmp"),
                      m_programDir.path() + QLatin1String("/deployment.ini"));
        QFile::remove(TestEnvironment::current().settingsFile());
    }

    void versionFileHoldsExactlyTheVersion()
    {
        QFile old(versionFile());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("1.99 and a much longer former content\n");
        old.close();

        QProcess first;
        startRunning(first);
        QTRY_COMPARE(readFile(versionFile()), QByteArray("2.24"));
        stop(first);
    }

    void secondInstanceEndsWithOne()
    {
        QProcess first;
        startRunning(first);

        QProcess second;
        second.start(program(), QStringList());
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(second.readAllStandardError(), QByteArray());
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);

        // The lock of a killed instance is stale: the next start takes it.
        QProcess next;
        startRunning(next);
        QCOMPARE(next.state(), QProcess::Running);
        stop(next);
    }

    void installationFaults_data()
    {
        QTest::addColumn<QByteArray>("deployment");
        QTest::addColumn<QByteArray>("namedKey");
        QTest::newRow("no deployment file") << QByteArray() << QByteArray("deployment.ini");
        QTest::newRow("no production host") << QByteArray("[servers]\nwebsocket_test=localhost\n")
                                            << QByteArray("servers/websocket_production");
        QTest::newRow("short cipher key")
            << QByteArray("[servers]\nwebsocket_production=a\nwebsocket_test=a\nsip_production=a\nsip_test=a\n"
                          "[operator]\ndomain=a\nweb_site=https://a/\nsetup_download=https://a/s.exe\n"
                          "[security]\ncipher_key=0x1234\n")
            << QByteArray("security/cipher_key");
    }

    void installationFaults()
    {
        QFETCH(QByteArray, deployment);
        QFETCH(QByteArray, namedKey);
        if (deployment.isEmpty())
            QFile::remove(m_programDir.path() + QLatin1String("/deployment.ini"));
        else
            writeDeployment(deployment);
        QFile::remove(versionFile());
        QFile::remove(lockFile());

        QProcess process;
        process.start(program(), QStringList());
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
        const QByteArray error = process.readAllStandardError();
        QCOMPARE(error.count('\n'), 1);
        QVERIFY2(error.contains(namedKey) && error.contains("deployment.ini"), error.constData());
        // Nothing was written before the fault was found.
        QVERIFY(!QFile::exists(versionFile()));
        QVERIFY(!QFile::exists(lockFile()));
        QVERIFY(!QFile::exists(TestEnvironment::current().settingsFile()));
    }

    void legacyImportRunsOnce()
    {
        const QString legacy = TestEnvironment::current().configHome() + QLatin1String("/PortheliaInterCom.conf");
        QFile file(legacy);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\nMAIL=first@example.fr\nETAT=4\n");
        file.close();

        QProcess process;
        startRunning(process);
        QTRY_VERIFY(readFile(TestEnvironment::current().settingsFile()).contains("IMPORT=true"));
        stop(process);
        const QByteArray afterFirst = readFile(TestEnvironment::current().settingsFile());
        QVERIFY2(afterFirst.contains("MAIL=first@example.fr") && afterFirst.contains("ETAT=4"), afterFirst.constData());

        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\nMAIL=second@example.fr\n");
        file.close();
        startRunning(process);
        stop(process);
        QVERIFY(!readFile(TestEnvironment::current().settingsFile()).contains("second@example.fr"));
    }
};

DOMIVOX_TEST_MAIN(StartupTest, QCoreApplication)
#include "tst_startup.moc"
