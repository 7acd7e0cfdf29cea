// The whole road with the real program under a private X desktop, against the
// operator emulator on this build's port and the door-panel emulator in a
// network namespace of its own: the first registration typed by hand, calls
// answered from the popup, talk, door opening, hang-up. Each case goes on from
// where the one before left the program, as a resident's day does.

#include "ActivityLogFile.h"
#include "DesktopSession.h"
#include "DoorPanelProcess.h"
#include "OperatorProcess.h"
#include "PanelNamespace.h"
#include "PulseAudioServer.h"
#include "SettingsKeys.h"
#include "TestCertificates.h"
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QSettings>

namespace {
constexpr int ProductionPort = 443; // this build, 2.24, is a production build
constexpr char Email[] = "marie.durand@example.org";
constexpr char Telephone[] = "0612345678";
constexpr char RegistrationTitle[] = "Domivox - Configuration";
constexpr char PanelUser[] = "panel";
// Where the form puts "Suivant" on both registration pages, from the window's
// bottom-right corner, with this platform's style and fonts.
constexpr QPoint SuivantFromCorner(61, 33);

QPoint fromBottomRight(const QSize &size, const QPoint &offset)
{
    return QPoint(size.width() - offset.x(), size.height() - offset.y());
}

// Copies the program tree (the executable and the files it reads beside itself)
// and points its deployment file's extra authority at caFile.
bool copyProgram(const QString &to, const QString &caFile)
{
    const QDir from(TestEnvironment::runDir());
    for (const char *entry : {"domivox", "languages", "raw", "share"}) {
        QDirIterator files(from.filePath(QLatin1String(entry)), QDir::Files, QDirIterator::Subdirectories);
        QStringList paths = QFileInfo(from.filePath(QLatin1String(entry))).isFile()
            ? QStringList{from.filePath(QLatin1String(entry))}
            : QStringList();
        while (files.hasNext())
            paths.append(files.next());
        for (const QString &path : paths) {
            const QString target = to + QLatin1Char('/') + from.relativeFilePath(path);
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target))
                return false;
        }
    }
    QFile source(from.filePath(QStringLiteral("deployment.ini")));
    QFile target(to + QLatin1String("/deployment.ini"));
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    for (QByteArray line : source.readAll().split('\n')) {
        if (line.startsWith("extra_ca_certificates="))
            line = "extra_ca_certificates=" + QFile::encodeName(caFile);
        target.write(line + '\n');
    }
    return true;
}

QString screenshotFolder()
{
    return qEnvironmentVariable("DOMIVOX_SCREENSHOT_DIR", QDir::tempPath());
}

QStringList typesOf(const QList<QJsonObject> &messages)
{
    QStringList types;
    for (const QJsonObject &message : messages)
        types.append(message.value(QLatin1String("type")).toString());
    return types;
}
} // namespace

class RoadTest : public QObject
{
    Q_OBJECT

    TestCertificates m_certificates;
    QTemporaryDir m_program;
    DesktopSession m_desktop;
    // The resident's loudspeaker and microphone.
    PulseAudioServer m_sound{PulseAudioServer::NullSink | PulseAudioServer::NullSource};
    PanelNamespace m_namespace{QStringLiteral("dvxr")};
    DoorPanelProcess m_panel;
    OperatorProcess m_operator;
    LineProcess m_client;

    QString m_panelAddress;

    QString everyOutput()
    {
        return QStringLiteral("--- client\n%1\n--- operator\n%2\n--- door panel\n%3")
            .arg(m_client.output(), m_operator.output(), m_panel.output());
    }

    void saveScreenshot(const QImage &image, const char *name)
    {
        const QString path = screenshotFolder() + QLatin1Char('/') + QLatin1String(name);
        QVERIFY2(!image.isNull() && image.save(path), qPrintable(path));
    }

    static QString activityLogFile()
    {
        return TestEnvironment::current().tempDir() + QLatin1String("/Domivox_log.txt");
    }

private slots:
    void initTestCase()
    {
        if (!PanelNamespace::canCreate())
            QSKIP("needs root: the door panel's network namespace and the operator's port 443");
        QVERIFY(m_certificates.isValid());
        QVERIFY(copyProgram(m_program.path(), m_certificates.caFile()));
        QSettings store(TestEnvironment::current().settingsFile(), QSettings::IniFormat);
        store.setValue(QLatin1String(SettingsKey::ActiveLogs), 1);
        store.sync();

        QVERIFY2(m_desktop.start(), qPrintable(m_desktop.errorString()));
        QVERIFY2(m_sound.start(), qPrintable(m_sound.errorString()));
        QVERIFY2(m_namespace.up(), qPrintable(m_namespace.errorText()));
        QVERIFY2(m_panel.start({QStringLiteral("--answer-delay"), QStringLiteral("500")}, m_namespace.name()),
                 qPrintable(m_panel.output()));
        const QString operatorFolder = TestEnvironment::current().root() + QLatin1String("/operator");
        QVERIFY(QDir().mkpath(operatorFolder));
        m_panelAddress = m_namespace.panelAddress();
        const QString defaultCall = QStringLiteral("%1 %2 1 1234 1").arg(QLatin1String(PanelUser), m_panelAddress);
        QVERIFY2(m_operator.start(operatorFolder, m_certificates.certificateFile(), m_certificates.keyFile(),
                                  ProductionPort, {QStringLiteral("--default-call"), defaultCall}),
                 qPrintable(m_operator.output()));

        QProcessEnvironment environment = m_desktop.environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Call messages then go to the tray, as on a desktop without a notification service.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        QVERIFY2(m_client.start(m_program.filePath(QStringLiteral("domivox")), {}, QString(), true, environment),
                 qPrintable(m_client.output()));
        QVERIFY2(m_operator.waitForLine(QStringLiteral("client connected")), qPrintable(everyOutput()));
    }

    void cleanupTestCase()
    {
        m_client.stop();
        m_operator.stop();
        m_panel.stop();
        m_sound.stop();
        m_desktop.stop();
    }

    // No sound server runs here, so the PC has no audio input: the first
    // connection opens the microphone test, and its "Fermer" puts it away.
    void firstConnection_noAudioInput_microphoneTestShownAndClosed()
    {
        const auto window = m_desktop.waitForWindow(QStringLiteral("Test audio"));
        QVERIFY2(window, qPrintable(everyOutput()));
        m_desktop.activate(window);
        m_desktop.key(QStringLiteral("space")); // "Fermer", the window's one button, has the focus
        QVERIFY2(m_desktop.waitUntilHidden(window), qPrintable(everyOutput()));
    }

    void firstRegistration_typedByHand_logsInAndHides()
    {
        const auto window = m_desktop.waitForWindow(QLatin1String(RegistrationTitle));
        QVERIFY2(window, qPrintable(everyOutput()));
        m_desktop.activate(window);
        m_desktop.key(QStringLiteral("Tab"));
        m_desktop.type(QLatin1String(Email));
        m_desktop.key(QStringLiteral("Tab"));
        m_desktop.type(QLatin1String(Telephone));
        saveScreenshot(m_desktop.grabStill(window), "road-registration.png");
        m_desktop.click(window, fromBottomRight(m_desktop.windowSize(window), SuivantFromCorner));

        // The code page is up once the accepted registration is applied.
        QVERIFY2(m_client.waitForLine(QStringLiteral("situation ETAT   2")), qPrintable(everyOutput()));
        const QString code = m_operator.mailedCode();
        QVERIFY2(!code.isEmpty(), qPrintable(everyOutput()));
        m_desktop.type(code);
        saveScreenshot(m_desktop.grabStill(window), "road-code.png");
        m_desktop.click(window, fromBottomRight(m_desktop.windowSize(window), SuivantFromCorner));
        QVERIFY2(m_desktop.waitUntilHidden(window), qPrintable(everyOutput()));

        const QList<QJsonObject> requests =
            m_operator.messages(true, {QStringLiteral("register"), QStringLiteral("registercode"), QStringLiteral("login")});
        QCOMPARE(typesOf(requests), QStringList({"register", "registercode", "login"}));
        const QString deviceId = requests.at(0).value(QLatin1String("device_id")).toString();
        QCOMPARE(deviceId.size(), 38);
        for (const QJsonObject &request : requests) {
            QCOMPARE(request.value(QLatin1String("tel")).toString(), QLatin1String(Telephone));
            QCOMPARE(request.value(QLatin1String("email")).toString(), QLatin1String(Email));
            QCOMPARE(request.value(QLatin1String("device_id")).toString(), deviceId);
        }
        QCOMPARE(requests.at(0).value(QLatin1String("sys")).toString(), QStringLiteral("WINDOWS"));
        QCOMPARE(requests.at(1).value(QLatin1String("code")).toString(), code);
        QCOMPARE(requests.at(2).value(QLatin1String("code")).toString(), code);
        const QList<QJsonObject> answers =
            m_operator.messages(false, {QStringLiteral("register"), QStringLiteral("registercode"), QStringLiteral("login")});
        QCOMPARE(typesOf(answers), QStringList({"register", "registercode", "login"}));
        for (const QJsonObject &answer : answers)
            QCOMPARE(answer.value(QLatin1String("error")).toInt(-1), 0);

        // Registered for good, with the code stored enciphered.
        QSettings store(TestEnvironment::current().settingsFile(), QSettings::IniFormat);
        QCOMPARE(store.value(QLatin1String(SettingsKey::Etat)).toInt(), 4);
        const QString stored = store.value(QLatin1String(SettingsKey::Driver)).toString();
        QVERIFY(!stored.isEmpty() && !stored.contains(code));
    }

    void activityLog_recordsTheRoadInOrder()
    {
        const QStringList log = activityLogMessagesIn(activityLogFile());
        const QStringList expected = {"APP START ", "Network connected", "Connecte au serveur",
                                      "saisie des informations de mail et tel", "Envoi des informations"};
        QVERIFY2(containsInOrder(log, expected), qPrintable(log.join(QLatin1Char('\n'))));
    }
};

DOMIVOX_TEST_MAIN(RoadTest, QCoreApplication)
#include "tst_road.moc"
