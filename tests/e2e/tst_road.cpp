// The whole road with the real program under a private X desktop, against the
// operator emulator on this build's port and the door-panel emulator in a
// network namespace of its own: the first registration typed by hand, calls
// answered from the popup, talk, door opening, hang-up, and the program ended
// by a signal in mid-call. Each case goes on from where the one before left the
// program, as a resident's day does. The test's network holds only loopback and
// the panel's link: no default route, as on some PCs.

#include "core/SettingsKeys.h"
#include "tests/e2e/ProgramOnDesktop.h"
#include "tests/support/ActivityLogFile.h"
#include "tests/support/PictureCheck.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QSettings>

#include <csignal>
#include <sys/types.h>

namespace {
constexpr char KeypadTitle[] = "Codes";
constexpr int CallVideoFromBottom = 110; // above the status text and the buttons
constexpr const char *PopupTitle = ProgramOnDesktop::PopupTitle;
constexpr const char *CallWindowTitle = ProgramOnDesktop::CallWindowTitle;
constexpr QSize CallWindowAtLeast = ProgramOnDesktop::CallWindowAtLeast;
constexpr const char *PanelUser = ProgramOnDesktop::PanelUser;
constexpr const char *DoorCode = ProgramOnDesktop::DoorCode;
constexpr int CallTimeoutMs = ProgramOnDesktop::CallTimeoutMs;
constexpr int CallButtonsFromBottom = ProgramOnDesktop::CallButtonsFromBottom;
constexpr int PopupButtonsFromBottom = ProgramOnDesktop::PopupButtonsFromBottom;

enum CallButton {
    DoorButton,
    TalkButton,
    HangUpButton
};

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

    ProgramOnDesktop m_road{QStringLiteral("dvxr")};
    DesktopSession &m_desktop = m_road.desktop;
    DoorPanelProcess &m_panel = m_road.panel;
    OperatorProcess &m_operator = m_road.operatorEmulator;
    LineProcess &m_client = m_road.client;

    DesktopSession::WindowId m_callWindow = 0;
    // The door panel's first line of the current call.
    int m_callFrom = 0;

    QString everyOutput() { return m_road.everyOutput(); }

    void saveScreenshot(const QImage &image, const char *name)
    {
        const QString path = screenshotFolder() + QLatin1Char('/') + QLatin1String(name);
        QVERIFY2(!image.isNull() && image.save(path), qPrintable(path));
    }

    static QString activityLogFile() { return TestEnvironment::current().activityLogFile(); }

    // Rings, picks up in the popup and waits for the panel's picture in the call window.
    void ringAndPickUp(const QString &ringCommand, const char *popupScreenshot)
    {
        m_operator.command(ringCommand);
        const auto popup = m_desktop.waitForWindow(QLatin1String(PopupTitle));
        QVERIFY2(popup, qPrintable(everyOutput()));
        const QImage popupShot = m_desktop.grabStill(popup);
        if (popupScreenshot)
            saveScreenshot(popupShot, popupScreenshot);
        m_desktop.click(popup, buttonInRow(m_desktop.windowSize(popup), 0, 2, PopupButtonsFromBottom));
        QVERIFY2(m_desktop.waitUntilHidden(popup), qPrintable(everyOutput()));
        m_callWindow = m_desktop.waitForWindow(QLatin1String(CallWindowTitle), CallWindowAtLeast, m_client.processId());
        QVERIFY2(m_callWindow, qPrintable(everyOutput()));
        QVERIFY2(m_panel.waitForLine(QStringLiteral("STREAMS"), m_callFrom, CallTimeoutMs), qPrintable(everyOutput()));
        const bool picture =
            QTest::qWaitFor([this] { return showsAPicture(videoOf(m_desktop.grab(m_callWindow))); }, CallTimeoutMs);
        QVERIFY2(picture, qPrintable(everyOutput()));
    }

    // The video area of the call window, above its status text and buttons.
    QImage videoOf(const QImage &callWindow)
    {
        return callWindow.copy(0, 0, callWindow.width(), callWindow.height() - CallVideoFromBottom);
    }

    void press(CallButton button)
    {
        m_desktop.click(m_callWindow,
                        buttonInRow(m_desktop.windowSize(m_callWindow), button, 3, CallButtonsFromBottom));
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
        if (!ProgramOnDesktop::canStart())
            QSKIP("needs root: the door panel's network namespace and the operator's port 443");
        QVERIFY2(m_road.start(), qPrintable(m_road.errorString()));
        QProcessEnvironment environment = m_desktop.environment();
        // Call messages then go to the tray, as on a desktop without a notification service.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        QVERIFY2(m_road.startClient(environment), qPrintable(m_road.errorString()));
    }

    void cleanupTestCase() { m_road.stop(); }

    void firstRegistration_typedByHand_logsInAndHides()
    {
        m_road.registerByHand([this](DesktopSession::WindowId window, const char *page) {
            saveScreenshot(m_desktop.grabStill(window), QByteArray("road-") + page + ".png");
        });
        if (QTest::currentTestFailed())
            return;
        const QString code = m_operator.mailedCode();

        const QList<QJsonObject> requests = m_operator.messages(
            true, {QStringLiteral("register"), QStringLiteral("registercode"), QStringLiteral("login")});
        QCOMPARE(typesOf(requests), QStringList({"register", "registercode", "login"}));
        const QString deviceId = requests.at(0).value(QLatin1String("device_id")).toString();
        QCOMPARE(deviceId.size(), 38);
        for (const QJsonObject &request : requests) {
            QCOMPARE(request.value(QLatin1String("tel")).toString(), QLatin1String(ProgramOnDesktop::Telephone));
            QCOMPARE(request.value(QLatin1String("email")).toString(), QLatin1String(ProgramOnDesktop::Email));
            QCOMPARE(request.value(QLatin1String("device_id")).toString(), deviceId);
        }
        QCOMPARE(requests.at(0).value(QLatin1String("sys")).toString(), QStringLiteral("WINDOWS"));
        QCOMPARE(requests.at(1).value(QLatin1String("code")).toString(), code);
        QCOMPARE(requests.at(2).value(QLatin1String("code")).toString(), code);
        const QList<QJsonObject> answers = m_operator.messages(
            false, {QStringLiteral("register"), QStringLiteral("registercode"), QStringLiteral("login")});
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

        QCOMPARE(m_road.panelMessagesFrom(m_callFrom),
                 QStringList({"MUTE_OFF", QStringLiteral("opendoor:") + QLatin1String(DoorCode), "hangup"}));
        QCOMPARE(m_panel.lines().mid(m_callFrom).filter(QRegularExpression(QStringLiteral("^INCOMING "))).size(), 1);
        const QList<QJsonObject> calls = m_operator.messages(false, {QStringLiteral("call")});
        QCOMPARE(calls.size(), 1);
        const QJsonObject data = calls.first().value(QLatin1String("data")).toObject();
        QCOMPARE(data.value(QLatin1String("LOGIN_TO_CALL")).toString(), QLatin1String(PanelUser));
        QCOMPARE(data.value(QLatin1String("ip_adress")).toString(), m_road.panelAddress);
    }

    // A panel with several codes: the door button opens the keypad, each key sends
    // its own code. "lv" 0 opens the speech path without a click.
    void ring_withSeveralCodes_keypadSendsEachKey()
    {
        m_callFrom = m_panel.lines().size();
        ringAndPickUp(QStringLiteral("ring %1 %2 3 123 0").arg(QLatin1String(PanelUser), m_road.panelAddress), nullptr);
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

        QCOMPARE(m_road.panelMessagesFrom(m_callFrom), QStringList({"MUTE_OFF", "opendoor:2", "opendoor:*", "hangup"}));
    }

    void activityLog_recordsTheRoadInOrder()
    {
        const QStringList registration = {"APP START ", "Network connected", "Connecte au serveur",
                                          "saisie des informations de mail et tel", "Envoi des informations"};
        // The window's constructor starts the engine thread, so its "Run Linphone" may come
        // before or after the controller's "Tentative affichage ihm appel video": counted apart.
        const QStringList callStart = {"demande d'appel recu",         "Tentative affichage ihm appel video",
                                       "Linphone run - core Setted",   "Linphone Core run call: iterations",
                                       "It is now ringing remotely !", "We are connected !",
                                       "Media streams established !",  "MainAppli: on_B_MUTE_OFF_clicked"};
        const QStringList callEnd = {"MainAppli: on_B_RACCROCHE_clicked",
                                     "Linphone Stop",
                                     "Linphone Core run call: Terminate the call",
                                     "Prepare to destroy Linphone Core",
                                     "Linphone Core destroyed",
                                     "MainAppli: on_linphone_end",
                                     "Fin appel"};
        const QStringList expected =
            registration + QStringList{"RECEIVE CODE 1"} + callStart
            + QStringList{"MainAppli: on_B_OFF_clicked", "Ouverture porte", "MainAppli: on_B_OFF_clicked"} + callEnd
            + QStringList{"RECEIVE CODE 3"} + callStart
            + QStringList{"MainAppli: on_B_OFF_clicked",
                          "MainAppli: DTMF",
                          "NB CODE3",
                          "SEND DTMF 2",
                          "MainAppli: DTMF",
                          "NB CODE3",
                          "SEND DTMF *"}
            + callEnd;
        const QStringList log = activityLogMessagesIn(activityLogFile());
        QVERIFY2(containsInOrder(log, expected), qPrintable(log.join(QLatin1Char('\n'))));
        // The door button sent its code once: the second click did nothing.
        QCOMPARE(log.count(QStringLiteral("Ouverture porte")), 1);
        QCOMPARE(log.count(QStringLiteral("Run Linphone")), 2);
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
