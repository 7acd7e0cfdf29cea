// The real program killed (SIGKILL) at points of the registration road, against
// the operator emulator on the production port: the settings file it leaves holds
// a consistent situation, its stale lock does not block the next start, and that
// start goes on to the end of the road.
#include "core/Deployment.h"
#include "core/SettingsKeys.h"
#include "core/StoredValueCipher.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestMain.h"
#include "tools/operator/OperatorServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <sys/stat.h>

namespace {

constexpr quint16 ProductionPort = 443; // the program is a production build
const QString Tel = QStringLiteral("0601020304");
const QString Mail = QStringLiteral("resident@example.org");
const QString Code = QStringLiteral("58213947");
const QString Uuid = QStringLiteral("{4d1c2a7e-9b3f-4e8a-a1c5-0f2b6d9e8c71}");
// Generous: on a loaded two-core machine a start and its first requests took 32 s.
constexpr int RoadTimeout = 60000;
// Set by scripts/soak.sh: that many more rows, each killing after a random delay.
constexpr char RandomKillsVariable[] = "DOMIVOX_RANDOM_KILLS";

// The road as it goes on by itself from a stored situation: 1 sends register (its
// acceptance stores 2 and waits for the user); 3 sends registercode, then login.
enum Seed {
    Registering = 1,
    CodeTyped = 3
};

// The file as the program left it (sync re-reads a file changed by another process).
std::unique_ptr<QSettings> storedSettings()
{
    auto s = std::make_unique<QSettings>(TestEnvironment::current().settingsFile(), QSettings::IniFormat);
    s->sync();
    return s;
}

int storedSituation()
{
    return storedSettings()->value(SettingsKey::Etat).toInt();
}

QString decipheredCode(const QSettings &s)
{
    return StoredValueCipher(deployment().cipherKey).decryptToText(s.value(SettingsKey::Driver).toString());
}

// What a store left by any kill must hold. Empty when it is consistent.
QString inconsistency(Seed seed, const QStringList &deviceIdsSent)
{
    const auto stored = storedSettings();
    const QSettings &s = *stored;
    if (s.status() != QSettings::NoError)
        return QStringLiteral("the settings file cannot be read");
    bool isNumber = false;
    const int etat = s.value(SettingsKey::Etat).toInt(&isNumber);
    if (!isNumber || etat < seed || etat > 4)
        return QStringLiteral("ETAT is %1 after a road from %2").arg(s.value(SettingsKey::Etat).toString()).arg(seed);
    if (s.value(SettingsKey::Tel).toString() != Tel || s.value(SettingsKey::Mail).toString() != Mail)
        return QStringLiteral("TEL or MAIL lost");
    if (etat >= CodeTyped && decipheredCode(s) != Code)
        return QStringLiteral("the activation code is lost in situation %1").arg(etat);
    // An identifier that reached the server must be the one kept.
    const QString uuid = s.value(SettingsKey::Uuid).toString();
    for (const QString &sent : deviceIdsSent) {
        if (sent != uuid)
            return QStringLiteral("the server got device_id %1, the store holds %2").arg(sent, uuid);
    }
    if (!uuid.isEmpty() && QUuid(uuid).isNull())
        return QStringLiteral("UUID %1 is no identifier").arg(uuid);
    return QString();
}

QString killPointName(const QString &after, int delay)
{
    return QStringLiteral("%1 + %2 ms").arg(after).arg(delay);
}

} // namespace

class TestKillIntegrity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void killedOnTheRoad_storeConsistent_nextStartFinishes_data();
    void killedOnTheRoad_storeConsistent_nextStartFinishes();

private:
    void seedStore(Seed seed);
    void startProgram(QProcess &program);
    void killAt(QProcess &program, const QString &after, int delay);
    void runToTheEnd(Seed seed);
    QStringList deviceIdsSent() const;

    QTemporaryDir m_programDir;
    std::unique_ptr<TestCertificates> m_certs;
    std::unique_ptr<OperatorServer> m_server;
};

void TestKillIntegrity::initTestCase()
{
    const QString dir = m_programDir.path();
    QVERIFY(QFile::copy(TestEnvironment::runDir() + QLatin1String("/domivox"), dir + QLatin1String("/domivox")));
    QVERIFY(QFile::copy(TestEnvironment::sourceDir() + QLatin1String("/deployment.ini"),
                        dir + QLatin1String("/deployment.ini")));
    m_certs = std::make_unique<TestCertificates>();
    QVERIFY(m_certs->isValid());
    // Where the shipped deployment file looks for the extra authority.
    QVERIFY(QDir(dir).mkpath(QStringLiteral("local-certs")));
    QVERIFY(QFile::copy(m_certs->caFile(), dir + QLatin1String("/local-certs/ca.pem")));
    Deployment shipped;
    QString error;
    QVERIFY2(loadDeployment(dir + QLatin1String("/deployment.ini"), &shipped, &error), qPrintable(error));
    setDeployment(shipped);
}

void TestKillIntegrity::init()
{
    QFile::remove(TestEnvironment::current().settingsFile());
    m_server = std::make_unique<OperatorServer>();
    m_server->setFixedCode(Code);
    QSslConfiguration tls;
    QString error;
    QVERIFY2(OperatorServer::serverTls(m_certs->certificateFile(), m_certs->keyFile(), &tls, &error),
             qPrintable(error));
    QVERIFY2(m_server->listen(tls, QHostAddress::LocalHost, ProductionPort), qPrintable(m_server->errorString()));
}

void TestKillIntegrity::seedStore(Seed seed)
{
    const auto s = storedSettings();
    s->setValue(SettingsKey::Import, true);
    s->setValue(SettingsKey::Tel, Tel);
    s->setValue(SettingsKey::Mail, Mail);
    s->setValue(SettingsKey::Etat, int(seed));
    if (seed == CodeTyped) {
        // The identifier of a registration already under way, as the operator knows it.
        s->setValue(SettingsKey::Uuid, Uuid);
        s->setValue(SettingsKey::Driver, StoredValueCipher(deployment().cipherKey).encryptToText(Code));
        m_server->addRegistration({Tel, Mail, Uuid, Code});
    }
    s->sync();
    // As an earlier installation left them: readable by every local user.
    const QString file = TestEnvironment::current().settingsFile();
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
    QVERIFY(::chmod(QFile::encodeName(QFileInfo(file).path()).constData(), 0755) == 0);
}

void TestKillIntegrity::startProgram(QProcess &program)
{
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    program.start(m_programDir.path() + QLatin1String("/domivox"), QStringList());
    QVERIFY(program.waitForStarted());
}

// Kills the program `delay` ms after it started ("start") or after the server got a
// request of that type: the answer is then on its way or being handled.
void TestKillIntegrity::killAt(QProcess &program, const QString &after, int delay)
{
    const auto kill = [&program, delay] { QTimer::singleShot(delay, &program, &QProcess::kill); };
    QMetaObject::Connection waiting;
    if (after == QLatin1String("start")) {
        kill();
    } else {
        waiting = connect(m_server.get(), &OperatorServer::messageReceived, this, [=](const QString &text) {
            if (QJsonDocument::fromJson(text.toUtf8()).object().value("type").toString() == after)
                kill();
        });
    }
    QSignalSpy finished(&program, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    startProgram(program);
    QVERIFY2(finished.wait(RoadTimeout), "the kill point was never reached");
    disconnect(waiting);
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
}

QStringList TestKillIntegrity::deviceIdsSent() const
{
    QStringList ids;
    for (const QString &text : m_server->received())
        ids << QJsonDocument::fromJson(text.toUtf8()).object().value("device_id").toString();
    return ids;
}

// The next start, from what the kill left: it takes the stale lock (its version
// file shows it) and goes on to the end of the road.
void TestKillIntegrity::runToTheEnd(Seed seed)
{
    if (seed == CodeTyped)
        m_server->addRegistration({Tel, Mail, Uuid, Code}); // a retried registercode stays good
    const int endSituation = seed == CodeTyped ? 4 : 2;
    // From situation 2 nothing more is sent: the program waits for the user.
    const bool sendsAgain = seed == CodeTyped || storedSituation() != endSituation;
    const QString versionFile = m_programDir.path() + QLatin1String("/version");
    QFile::remove(versionFile);
    const int before = m_server->received().size();
    QProcess program;
    startProgram(program);
    const auto reachedEnd = [&] {
        const QStringList received = m_server->received().mid(before);
        const QString request = seed == CodeTyped ? "\"type\": \"login\"" : "\"type\": \"register\"";
        const bool sent =
            std::any_of(received.cbegin(), received.cend(), [&](const QString &m) { return m.contains(request); });
        return QFile::exists(versionFile) && (sent || !sendsAgain) && storedSituation() == endSituation;
    };
    QTRY_VERIFY_WITH_TIMEOUT(reachedEnd(), RoadTimeout);
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished();
    const QString fault = inconsistency(seed, deviceIdsSent());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The program made the file and its folder the user's alone.
    const QString file = TestEnvironment::current().settingsFile();
    QCOMPARE(TestEnvironment::fileMode(file), 0600);
    QCOMPARE(TestEnvironment::fileMode(QFileInfo(file).path()), 0700);
}

void TestKillIntegrity::killedOnTheRoad_storeConsistent_nextStartFinishes_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("delay");
    const QList<std::pair<Seed, QStringList>> roads = {{Registering, {"start", "register"}},
                                                       {CodeTyped, {"start", "registercode", "login"}}};
    for (const auto &[seed, points] : roads) {
        for (const QString &after : points) {
            for (int delay : after == QLatin1String("start") ? QList<int>{0, 100, 250} : QList<int>{0, 2, 8}) {
                const QString name = QStringLiteral("from %1, %2").arg(seed).arg(killPointName(after, delay));
                QTest::newRow(qPrintable(name)) << int(seed) << after << delay;
            }
        }
    }
    const int randomKills = qEnvironmentVariableIntValue(RandomKillsVariable);
    for (int i = 0; i < randomKills; ++i) {
        const auto &[seed, points] = roads.at(i % roads.size());
        const QString after = points.at(QRandomGenerator::global()->bounded(points.size()));
        const int delay = QRandomGenerator::global()->bounded(after == QLatin1String("start") ? 400 : 30);
        QTest::newRow(
            qPrintable(QStringLiteral("random %1: from %2, %3").arg(i).arg(seed).arg(killPointName(after, delay))))
            << int(seed) << after << delay;
    }
}

void TestKillIntegrity::killedOnTheRoad_storeConsistent_nextStartFinishes()
{
    QFETCH(int, seed);
    QFETCH(QString, after);
    QFETCH(int, delay);
    seedStore(Seed(seed));
    QProcess program;
    killAt(program, after, delay);
    qInfo("killed with ETAT %d stored, %d message(s) received", storedSituation(), int(m_server->received().size()));
    const QString fault = inconsistency(Seed(seed), deviceIdsSent());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    runToTheEnd(Seed(seed));
}

DOMIVOX_TEST_MAIN(TestKillIntegrity, QCoreApplication)
#include "tst_killintegrity.moc"
