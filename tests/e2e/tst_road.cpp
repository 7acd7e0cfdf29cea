// The whole road with the real program under a private X desktop, against the
// operator emulator on this build's port and the door-panel emulator in a
// network namespace of its own: the first registration typed by hand, calls
// answered from the popup, talk, door opening, hang-up, and the program ended
// by a signal in mid-call. Each case goes on from where the one before left the
// program, as a resident's day does. The test's network holds only loopback and
// the panel's link: no default route, as on some PCs.

#include "ActivityLogFile.h"
#include "DesktopSession.h"
#include "DoorPanelProcess.h"
#include "OperatorProcess.h"
#include "PanelNamespace.h"
#include "PictureCheck.h"
#include "PulseAudioServer.h"
#include "SettingsKeys.h"
#include "TestCertificates.h"
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QSettings>

#include <csignal>
#include <sys/types.h>

namespace {
constexpr int ProductionPort = 443; // this build, 2.24, is a production build
constexpr char Email[] = "marie.durand@example.org";
constexpr char Telephone[] = "0612345678";
constexpr char RegistrationTitle[] = "Domivox - Configuration";
constexpr char PopupTitle[] = "Domivox - Appel";
constexpr char KeypadTitle[] = "Codes";
// The tray's message balloons, much smaller, carry the application's name alone.
constexpr char CallWindowTitle[] = "Domivox - Appel de l'interphone";
constexpr QSize CallWindowAtLeast(400, 400);
constexpr char PanelUser[] = "panel";
constexpr char DoorCode[] = "1234"; // the one code of the default call request
constexpr int CallTimeoutMs = 20000;
// Where the forms put their buttons, with this platform's style and fonts: "Suivant"
// on both registration pages from the window's bottom-right corner; the call
// window's row of three buttons and the popup's two at the bottom.
constexpr QPoint SuivantFromCorner(61, 33);
constexpr int CallButtonsFromBottom = 38;
constexpr int CallVideoFromBottom = 110; // above the status text and the buttons
constexpr int PopupButtonsFromBottom = 50;

QPoint fromBottomRight(const QSize &size, const QPoint &offset)
{
    return QPoint(size.width() - offset.x(), size.height() - offset.y());
}

// The centre of button index of count buttons laid side by side across the window.
QPoint buttonInRow(const QSize &size, int index, int count, int fromBottom)
{
    return QPoint(size.width() * (2 * index + 1) / (2 * count), size.height() - fromBottom);
}

enum CallButton { DoorButton, TalkButton, HangUpButton };

// Copies the program tree (the executable and the files it reads beside itself)
// and points its deployment file's extra authority at caFile.
bool copyProgram(const QString &to, const QString &caFile)
{
    const QDir from(TestEnvironment::runDir());
    QStringList paths{from.filePath(QStringLiteral("domivox"))};
    for (const char *folder : {"languages", "raw", "share"}) {
        QDirIterator files(from.filePath(QLatin1String(folder)), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            paths.append(files.next());
    }
    for (const QString &path : paths) {
        const QString target = to + QLatin1Char('/') + from.relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target))
            return false;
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
    QProcessEnvironment m_clientEnvironment;
    DesktopSession m_desktop;
    // The resident's loudspeaker and microphone.
    PulseAudioServer m_sound{PulseAudioServer::NullSink | PulseAudioServer::NullSource};
    PanelNamespace m_namespace{QStringLiteral("dvxr")};
    DoorPanelProcess m_panel;
    OperatorProcess m_operator;
    LineProcess m_client;

    QString m_panelAddress;
    DesktopSession::WindowId m_callWindow = 0;
    // The door panel's first line of the current call.
    int m_callFrom = 0;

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
        return TestEnvironment::current().activityLogFile();
    }

    QStringList panelMessagesFrom(int line)
    {
        QStringList texts;
        for (const QString &text : m_panel.lines().mid(line))
            if (text.startsWith(QLatin1String("MESSAGE ")))
                texts.append(text.mid(8));
        return texts;
    }

    // The menu entry's "Répondre": a later start with --answer, handed to the running client.
    bool answerFromTheMenuEntry()
    {
        QProcess answer;
        answer.setProcessEnvironment(m_clientEnvironment);
        answer.start(m_program.filePath(QStringLiteral("domivox")), {QStringLiteral("--answer")});
        return answer.waitForFinished(CallTimeoutMs) && answer.exitStatus() == QProcess::NormalExit
               && answer.exitCode() == 0;
    }

    enum class PickUp { Popup, MenuEntry };

    // Rings, picks up and waits for the panel's picture in the call window.
    void ringAndPickUp(const QString &ringCommand, const char *popupScreenshot, PickUp pickUp = PickUp::Popup)
    {
        m_operator.command(ringCommand);
        const auto popup = m_desktop.waitForWindow(QLatin1String(PopupTitle));
        QVERIFY2(popup, qPrintable(everyOutput()));
        const QImage popupShot = m_desktop.grabStill(popup);
        if (popupScreenshot)
            saveScreenshot(popupShot, popupScreenshot);
        if (pickUp == PickUp::Popup)
            m_desktop.click(popup, buttonInRow(m_desktop.windowSize(popup), 0, 2, PopupButtonsFromBottom));
        else
            QVERIFY2(answerFromTheMenuEntry(), qPrintable(everyOutput()));
        QVERIFY2(m_desktop.waitUntilHidden(popup), qPrintable(everyOutput()));
        m_callWindow =
            m_desktop.waitForWindow(QLatin1String(CallWindowTitle), CallWindowAtLeast, m_client.processId());
        QVERIFY2(m_callWindow, qPrintable(everyOutput()));
        QVERIFY2(m_panel.waitForLine(QStringLiteral("STREAMS"), m_callFrom, CallTimeoutMs), qPrintable(everyOutput()));
        const bool picture = QTest::qWaitFor(
            [this] { return showsAPicture(videoOf(m_desktop.grab(m_callWindow))); }, CallTimeoutMs);
        QVERIFY2(picture, qPrintable(everyOutput()));
    }

    // The video area of the call window, above its status text and buttons.
    QImage videoOf(const QImage &callWindow)
    {
        return callWindow.copy(0, 0, callWindow.width(), callWindow.height() - CallVideoFromBottom);
    }

    void press(CallButton button)
    {
        m_desktop.click(m_callWindow, buttonInRow(m_desktop.windowSize(m_callWindow), button, 3, CallButtonsFromBottom));
    }

    void hangUp()
    {
        press(HangUpButton);
        QVERIFY2(m_panel.waitForLine(QStringLiteral("ENDED"), m_callFrom, CallTimeoutMs), qPrintable(everyOutput()));
        QVERIFY2(m_desktop.waitUntilHidden(m_callWindow), qPrintable(everyOutput()));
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
        const QString defaultCall = QStringLiteral("%1 %2 1 %3 1").arg(QLatin1String(PanelUser), m_panelAddress, QLatin1String(DoorCode));
        QVERIFY2(m_operator.start(operatorFolder, m_certificates.certificateFile(), m_certificates.keyFile(),
                                  ProductionPort, {QStringLiteral("--default-call"), defaultCall}),
                 qPrintable(m_operator.output()));

        m_clientEnvironment = m_desktop.environment();
        m_clientEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Call messages then go to the tray, as on a desktop without a notification service.
        m_clientEnvironment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        QVERIFY2(m_client.start(m_program.filePath(QStringLiteral("domivox")), {}, QString(), true, m_clientEnvironment),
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

    // Automatic answer is off (the default): the ring is offered in the popup. The
    // default call request has one door code and asks for a click to talk.
    void ring_pickedUpInThePopup_showsVideo_talks_opensTheDoor_hangsUp()
    {
        m_callFrom = m_panel.lines().size();
        ringAndPickUp(QStringLiteral("ring"), "road-popup.png");
        if (QTest::currentTestFailed())
            return;
        press(TalkButton);
        QVERIFY2(m_panel.waitForLine(QStringLiteral("MESSAGE MUTE_OFF"), m_callFrom), qPrintable(everyOutput()));
        saveScreenshot(m_desktop.grabStill(m_callWindow), "road-call.png");
        press(DoorButton);
        QVERIFY2(m_panel.waitForLine(QStringLiteral("DOOR OPEN code=") + QLatin1String(DoorCode), m_callFrom),
                 qPrintable(everyOutput()));
        press(DoorButton); // once per call
        hangUp();

        QCOMPARE(panelMessagesFrom(m_callFrom),
                 QStringList({"MUTE_OFF", QStringLiteral("opendoor:") + QLatin1String(DoorCode), "hangup"}));
        QCOMPARE(m_panel.lines().mid(m_callFrom).filter(QRegularExpression(QStringLiteral("^INCOMING "))).size(), 1);
        const QList<QJsonObject> calls = m_operator.messages(false, {QStringLiteral("call")});
        QCOMPARE(calls.size(), 1);
        const QJsonObject data = calls.first().value(QLatin1String("data")).toObject();
        QCOMPARE(data.value(QLatin1String("LOGIN_TO_CALL")).toString(), QLatin1String(PanelUser));
        QCOMPARE(data.value(QLatin1String("ip_adress")).toString(), m_panelAddress);
    }

    // A panel with several codes: the door button opens the keypad, each key sends
    // its own code. "lv" 0 opens the speech path without a click.
    void ring_withSeveralCodes_keypadSendsEachKey()
    {
        m_callFrom = m_panel.lines().size();
        ringAndPickUp(QStringLiteral("ring %1 %2 3 123 0").arg(QLatin1String(PanelUser), m_panelAddress), nullptr);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(m_panel.waitForLine(QStringLiteral("MESSAGE MUTE_OFF"), m_callFrom), qPrintable(everyOutput()));

        press(DoorButton);
        const auto keypad = m_desktop.waitForWindow(QLatin1String(KeypadTitle));
        QVERIFY2(keypad, qPrintable(everyOutput()));
        m_desktop.activate(keypad);
        m_desktop.key(QStringLiteral("2"));
        m_desktop.key(QStringLiteral("asterisk"));
        QVERIFY2(m_panel.waitForLine(QStringLiteral("MESSAGE opendoor:*"), m_callFrom), qPrintable(everyOutput()));
        saveScreenshot(m_desktop.grabStill(keypad), "road-keypad.png");
        m_desktop.key(QStringLiteral("Return")); // OK
        QVERIFY2(m_desktop.waitUntilHidden(keypad), qPrintable(everyOutput()));
        hangUp();

        QCOMPARE(panelMessagesFrom(m_callFrom), QStringList({"MUTE_OFF", "opendoor:2", "opendoor:*", "hangup"}));
    }

    void activityLog_recordsTheRoadInOrder()
    {
        const QStringList registration = {"APP START ", "Network connected", "Connecte au serveur",
                                          "saisie des informations de mail et tel", "Envoi des informations"};
        // The window's constructor starts the engine thread, so its "Run Linphone" may come
        // before or after the controller's "Tentative affichage ihm appel video": counted apart.
        const QStringList callStart = {"demande d'appel recu", "Tentative affichage ihm appel video",
                                       "Linphone run - core Setted", "Linphone Core run call: iterations",
                                       "It is now ringing remotely !", "We are connected !",
                                       "Media streams established !", "MainAppli: on_B_MUTE_OFF_clicked"};
        const QStringList callEnd = {"MainAppli: on_B_RACCROCHE_clicked", "Linphone Stop",
                                     "Linphone Core run call: Terminate the call", "Prepare to destroy Linphone Core",
                                     "Linphone Core destroyed", "MainAppli: on_linphone_end", "Fin appel"};
        const QStringList expected = registration + QStringList{"RECEIVE CODE 1"} + callStart
            + QStringList{"MainAppli: on_B_OFF_clicked", "Ouverture porte", "MainAppli: on_B_OFF_clicked"} + callEnd
            + QStringList{"RECEIVE CODE 3"} + callStart
            + QStringList{"MainAppli: on_B_OFF_clicked", "MainAppli: DTMF", "NB CODE3", "SEND DTMF 2",
                          "MainAppli: DTMF", "NB CODE3", "SEND DTMF *"}
            + callEnd;
        const QStringList log = activityLogMessagesIn(activityLogFile());
        QVERIFY2(containsInOrder(log, expected), qPrintable(log.join(QLatin1Char('\n'))));
        // The door button sent its code once: the second click did nothing.
        QCOMPARE(log.count(QStringLiteral("Ouverture porte")), 1);
        QCOMPARE(log.count(QStringLiteral("Run Linphone")), 2);
    }

    // The menu entry's "Répondre" action has the running client answer the ring on offer.
    void ring_answeredByTheMenuEntrysAction_callsThePanel()
    {
        m_callFrom = m_panel.lines().size();
        ringAndPickUp(QStringLiteral("ring"), nullptr, PickUp::MenuEntry);
        if (QTest::currentTestFailed())
            return;
        hangUp();
        QCOMPARE(panelMessagesFrom(m_callFrom), QStringList({"hangup"}));
    }

    // A log-out, a shutdown or kill: the panel hears the hang-up, the program ends
    // by itself, leaves its settings whole and the engine's data folder (with the
    // door code in its database) removed.
    void terminatedDuringCall_hangsUp_leavesNothingBehind()
    {
        m_callFrom = m_panel.lines().size();
        ringAndPickUp(QStringLiteral("ring"), nullptr);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!QDir(QDir::tempPath()).entryList({QStringLiteral("domivox-sip-*")}).isEmpty());
        QVERIFY(::kill(pid_t(m_client.processId()), SIGTERM) == 0);
        QVERIFY2(m_panel.waitForLine(QStringLiteral("ENDED"), m_callFrom, CallTimeoutMs), qPrintable(everyOutput()));
        QVERIFY2(m_client.waitForExit(CallTimeoutMs), qPrintable(everyOutput()));
        QCOMPARE(m_client.exitCode(), 0);
        QVERIFY(QDir(QDir::tempPath()).entryList({QStringLiteral("domivox-sip-*")}).isEmpty());
        QSettings store(TestEnvironment::current().settingsFile(), QSettings::IniFormat);
        QCOMPARE(store.status(), QSettings::NoError);
        QCOMPARE(store.value(QLatin1String(SettingsKey::Etat)).toInt(), 4);
    }
};

DOMIVOX_TEST_MAIN(RoadTest, QCoreApplication)
#include "tst_road.moc"
