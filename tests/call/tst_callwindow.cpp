// The call window on a real X display (Xvfb), calling the door-panel emulator
// in a network namespace of its own.

#include "call/CallCodes.h"
#include "call/Mainappli.h"
#include "call/SaisieCodes.h"
#include "call/VideoPictureWidget.h"
#include "tests/call/EngineRun.h"
#include "tests/call/LogCapture.h"
#include "tests/call/PanelFixture.h"
#include "tests/support/DoorPanelProcess.h"
#include "tests/support/IndependentPanel.h"
#include "tests/support/PictureCheck.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

namespace {
// Means that setLv is not called at all, which differs from calling it with 0:
// lvZero_pressesTalkItself shows that 0 makes the window talk by itself.
constexpr int NoLv = -1;
// An upper bound and not a delay: a wait ends as soon as its condition holds.
constexpr int CallTimeoutMs = 10000;
// Holds an accented letter in the source's encoding, so the tests compare it through
// QString::fromUtf8.
constexpr char DoorFailure[] = "La porte n'a pas pu être ouverte";

// Callers use the result at once, so the label must keep the object name "info".
QLabel *statusOf(Mainappli *window)
{
    return window->findChild<QLabel *>(QStringLiteral("info"));
}

// Buttons are looked up by object name, so renaming one in the window shows up when the tests run
// and not when they are built.
QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QLatin1String(name));
}

// What the compositor shows, by its own screenshot tool (the with-weston.sh
// compositor lets it): Qt cannot read a Wayland screen.
QImage waylandScreenshot()
{
    QTemporaryDir folder;
    QProcess shooter;
    // The tool's PNG is looked for in its working folder. A new folder for each shot makes the
    // first PNG found the one just taken.
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), QStringList());
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
        return {};
    const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.first()));
}

// The video widget as the user sees it: from the screen on X11 and Wayland,
// drawn by the widget itself where there is no screen (offscreen).
QImage pictureOnScreen(QWidget *video)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        // Window 0 is the whole screen, so this takes what is displayed at the widget's place, not
        // what the widget would draw if asked.
        const QPoint origin = video->mapToGlobal(QPoint(0, 0));
        return video->screen()->grabWindow(0, origin.x(), origin.y(), video->width(), video->height()).toImage();
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        // A client does not know where its window is: full screen, it is at the origin.
        QWidget *window = video->window();
        // The compositor may apply full screen later. Until the window has the screen's size an
        // empty image is returned, and a test that polls comes back for another try.
        if (!window->isFullScreen())
            window->showFullScreen();
        if (window->size() != window->screen()->size())
            return {};
        // The screenshot counts device pixels, Qt's coordinates logical ones. At a ratio of 2, a
        // widget at (10, 20) measuring 300 by 200 is cut out at (20, 40), measuring 600 by 400.
        const qreal ratio = video->devicePixelRatioF();
        const QRect area(video->mapTo(video->window(), QPoint(0, 0)) * ratio, video->size() * ratio);
        return waylandScreenshot().copy(area);
    }
    return video->grab().toImage();
}

// Finds the keypad even while it is hidden: a result means that it exists, not that it shows, so
// callers check isVisible where that matters. The first one found is returned, which suits tests
// that have one call window at a time.
SaisieCodes *keypadOnScreen()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *keypad = qobject_cast<SaisieCodes *>(widget))
            return keypad;
    return nullptr;
}

} // namespace

// Lets the codec be a column of the test data.
Q_DECLARE_METATYPE(IndependentPanel::Codec)

class CallWindowTest : public QObject
{
    Q_OBJECT

    PanelFixture m_door{QStringLiteral("dvxw")};
    // Index of the panel's first output line for the current call. One panel process serves
    // several tests, and searches that start here leave out the earlier calls.
    int m_from = 0;

    // A shown call window calling the panel.
    Mainappli *callPanel(int lv, int nbCodes = 1, const QString &codes = QStringLiteral("1234"))
    {
        // Taken before the call starts, so that no line the panel prints for this call falls
        // before the index.
        m_from = m_door.panel.lines().size();
        // No owner deletes this window: it goes away by itself once its call is over, which is why
        // the tests hold it in a QPointer and wait for that to become null.
        auto *window = new Mainappli;
        window->show();
        if (lv != NoLv)
            window->setLv(qint16(lv));
        window->startCall(m_door.uri, nbCodes, codes, m_door.space.panelAddress());
        return window;
    }

    QStringList panelMessages() { return m_door.panel.messages(m_from); }

    // Waits on the panel's own output, so success means that the message arrived and not merely
    // that the window sent it.
    bool waitForPanelMessage(const QString &text)
    {
        return m_door.panel.waitForLine(QStringLiteral("MESSAGE ") + text, m_from, CallTimeoutMs);
    }

    // Goes through the signals already recorded instead of waiting for the next one, so a streams
    // state that came before this call counts too. The spy must exist before that state is
    // emitted.
    static bool waitForStreams(QSignalSpy &states)
    {
        return QTest::qWaitFor(
            [&] {
                for (const QList<QVariant> &signal : states)
                    if (signal.at(0).toInt() == STATE_STREAMS_RUNNING)
                        return true;
                return false;
            },
            CallTimeoutMs);
    }

    // The first argument of each recorded signal, in order of arrival. It serves both state and
    // finAppel, which carry their code there.
    static QList<int> codes(const QSignalSpy &spy)
    {
        QList<int> list;
        for (const QList<QVariant> &signal : spy)
            list.append(signal.at(0).toInt());
        return list;
    }

    // What the user sees in the window's video area.
    static QImage videoShot(Mainappli *window)
    {
        return pictureOnScreen(window->findChild<VideoPictureWidget *>(QStringLiteral("openGLWidget")));
    }

    // Hangs up and waits until the window is gone.
    static bool hangUp(QPointer<Mainappli> &window)
    {
        // A window that has already gone counts as hung up; there is no button left to click.
        if (!window)
            return true;
        button(window, "B_RACCROCHE")->click();
        return QTest::qWaitFor([&] { return window.isNull(); }, CallTimeoutMs);
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so without the rights for a namespace no
        // test function runs.
        if (!PanelNamespace::canCreate())
            QSKIP("the door panel needs a network namespace: run as root");
        prepareCallTests();
        const QString error = m_door.setUp({QStringLiteral("--answer-delay"), QStringLiteral("200")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Qt Test calls this before each test function and each data row, so every run starts with an
    // emptied activity log.
    void init() { clearActivityLog(); }

    // Stands among the slots but is not run as a test, because Qt Test calls only slots without
    // parameters.
    void restartPanel(const QStringList &options)
    {
        const QString error = m_door.restart(options);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void statusTexts_data()
    {
        QTest::addColumn<int>("lv");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");

        // Put into the label before the code is handed over; finding it afterwards shows that the
        // window left its status alone.
        const QString unchanged = QStringLiteral("(unchanged)");
        QTest::newRow("1 ringing") << 1 << int(STATE_RINGING) << QStringLiteral("Appel en cours");
        QTest::newRow("2 with lv 1") << 1 << int(STATE_STREAMS_RUNNING) << QStringLiteral("Cliquer pour parler");
        QTest::newRow("2 without lv (test call)")
            << NoLv << int(STATE_STREAMS_RUNNING) << QStringLiteral("Cliquer pour parler");
        QTest::newRow("3 ended") << 1 << int(STATE_CALL_ENDED) << QStringLiteral("Fin d'appel");
        QTest::newRow("4 talking") << 1 << int(STATE_TALKING) << QStringLiteral("Communication établie");
        QTest::newRow("5 door opened") << 1 << int(STATE_DOOR_OPENED) << QStringLiteral("La porte est ouverte");
        QTest::newRow("9 error") << 1 << int(STATE_CALL_ERROR) << unchanged;
        QTest::newRow("7 unknown") << 1 << 7 << unchanged;
    }

    // The codes handed to the window as the engine would, without a call.
    void statusTexts()
    {
        QFETCH(int, lv);
        QFETCH(int, code);
        QFETCH(QString, text);

        QPointer<Mainappli> window = new Mainappli;
        if (lv != NoLv)
            window->setLv(qint16(lv));
        QSignalSpy relayed(window.data(), &Mainappli::state);
        statusOf(window)->setText(QStringLiteral("(unchanged)"));
        window->linphone_state(code);
        QCOMPARE(statusOf(window)->text(), text);
        // The window passes the code on exactly once, including one without a text of its own such
        // as 7.
        QCOMPARE(codes(relayed), QList<int>{code});
        // The window is not shown in this test, so isVisible would be false in any case. isHidden
        // tells whether the button itself was hidden.
        QVERIFY(!button(window, "B_MUTE_OFF")->isHidden());

        // With no call running the window must still delete itself after close;
        // closeDuringCall_waitsForTheEngine covers a close that is refused at first.
        window->close();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), CallTimeoutMs);
    }

    void video_showsThePanelsPicture()
    {
        QPointer<Mainappli> window = callPanel(1);
        // Read before the event loop runs again, while no call state has replaced the first text.
        QCOMPARE(statusOf(window)->text(), QStringLiteral("Initialisation de l'appel"));
        QSignalSpy states(window.data(), &Mainappli::state);
        QVERIFY(waitForStreams(states));
        // Ringing must be the first code relayed, so the spy above is connected straight after the
        // call is started.
        QCOMPARE(codes(states).first(), int(STATE_RINGING));

        QPointer<VideoPictureWidget> video = window->findChild<VideoPictureWidget *>(QStringLiteral("openGLWidget"));
        QVERIFY(video);
        // A video widget that has gone also ends the wait. seen is then true, and the check on
        // window that follows names the real cause instead of a missing picture.
        const bool seen =
            QTest::qWaitFor([&] { return !video || showsAPicture(pictureOnScreen(video)); }, PictureTimeoutMs);
        QVERIFY2(window, "the call ended before its picture showed");
        const QString folder = qEnvironmentVariable("DOMIVOX_SCREENSHOT_DIR", QDir::tempPath());
        // Saved before seen is checked, so a run that fails for want of a picture still leaves the
        // window's image to look at.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            window->screen()
                ->grabWindow(0, window->x(), window->y(), window->frameGeometry().width(),
                             window->frameGeometry().height())
                .save(folder + QLatin1String("/call-window.png"));
        QVERIFY2(seen, "the video widget shows no picture");
        QVERIFY(hangUp(window));
    }

    void video_independentPanel_showsItsPicture_data()
    {
        QTest::addColumn<IndependentPanel::Codec>("codec");
        QTest::newRow("VP8") << IndependentPanel::Codec::Vp8;
        QTest::newRow("H.264 only") << IndependentPanel::Codec::H264;
    }

    // A panel on another SIP stack, in a namespace of its own (ours holds port
    // 5060 of the other): its test picture, three bars, shows in the video area.
    void video_independentPanel_showsItsPicture()
    {
        QFETCH(IndependentPanel::Codec, codec);
        PanelNamespace space(QStringLiteral("dvxj"));
        QVERIFY2(space.up(), qPrintable(space.errorText()));
        // Declared after its namespace and so destroyed before it, whichever check ends the test.
        IndependentPanel panel;
        QVERIFY2(panel.start(space.name(), codec, IndependentPanel::Family::IPv4), qPrintable(panel.output()));
        QPointer<Mainappli> window = new Mainappli;
        window->show();
        window->startCall(QStringLiteral("sip:panel@") + space.panelAddress(), 1, QStringLiteral("1234"),
                          space.panelAddress());
        QSignalSpy states(window.data(), &Mainappli::state);
        QVERIFY2(waitForStreams(states), qPrintable(panel.output()));
        QImage shot;
        // shot keeps the last picture tried, so on failure the saved file shows what the check
        // really saw.
        const bool seen = QTest::qWaitFor([&] { return showsColourBars(shot = videoShot(window)); }, PictureTimeoutMs);
        if (!seen)
            shot.save(qEnvironmentVariable("DOMIVOX_SCREENSHOT_DIR", QDir::tempPath())
                      + QLatin1String("/independent-panel.png"));
        QVERIFY2(seen, qPrintable(QStringLiteral("no bars in the video area (%1)").arg(QDir::tempPath())));
        QVERIFY(hangUp(window));
        // Confirms from the panel's side that hanging up closed the session, beyond the window
        // having gone.
        QVERIFY2(panel.waitFor(QStringLiteral("session closed")), qPrintable(panel.output()));
    }

    void lvZero_pressesTalkItself()
    {
        QPointer<Mainappli> window = callPanel(0);
        QSignalSpy states(window.data(), &Mainappli::state);
        QVERIFY(waitForStreams(states));
        const QList<int> relayed = codes(states);
        // The window presses talk while it handles the streams state, before relaying that state:
        // a list of ringing, talking, streams running leaves talking, streams running from the
        // first STATE_TALKING on.
        QCOMPARE(relayed.mid(relayed.indexOf(STATE_TALKING)), QList<int>({STATE_TALKING, STATE_STREAMS_RUNNING}));
        // The call is already in talk mode, so the talk button has nothing left to do.
        QVERIFY(button(window, "B_MUTE_OFF")->isHidden());
        QCOMPARE(statusOf(window)->text(), QStringLiteral("Communication établie"));
        QVERIFY2(waitForPanelMessage(QStringLiteral("MUTE_OFF")), qPrintable(m_door.panel.output()));
        QVERIFY(hangUp(window));
    }

    void talkTwice_sendsOnce_hangUpEndsCall()
    {
        // Made before the window, so that the checks at the end can also find what is printed
        // early in the call.
        DebugCapture debug;
        QPointer<Mainappli> window = callPanel(1);
        QSignalSpy states(window.data(), &Mainappli::state);
        QSignalSpy ends(window.data(), &Mainappli::finAppel);
        QVERIFY(waitForStreams(states));
        QCOMPARE(statusOf(window)->text(), QStringLiteral("Cliquer pour parler"));

        button(window, "B_MUTE_OFF")->click();
        button(window, "B_MUTE_OFF")->click();
        // The second click changes nothing: one talking state here and one MUTE_OFF at the panel
        // below, although the activity log holds both clicks.
        QCOMPARE(codes(states).count(STATE_TALKING), 1);
        QCOMPARE(statusOf(window)->text(), QStringLiteral("Communication établie"));

        button(window, "B_RACCROCHE")->click();
        // Checked with no event loop turn after the click. The button is off at once, so hanging
        // up cannot be asked twice, while the engine's stop is still to come.
        QVERIFY(!button(window, "B_RACCROCHE")->isEnabled());
        QVERIFY(!activityLogMessages().contains(QStringLiteral("Linphone Stop")));
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), CallTimeoutMs);

        QCOMPARE(codes(ends), QList<int>{CALL_END_STOPPED});
        // Read once the window has gone, and compared as a whole list, so a second MUTE_OFF sent
        // late would show.
        QCOMPARE(panelMessages(), QStringList({"MUTE_OFF", "hangup"}));
        // The order is the point: the library's core is destroyed before the window handles the
        // end of the call.
        QVERIFY(containsInOrder(activityLogMessages(),
                                {"MainAppli: on_B_MUTE_OFF_clicked", "MainAppli: on_B_MUTE_OFF_clicked",
                                 "MainAppli: on_B_RACCROCHE_clicked", "Linphone Stop", "Linphone Core destroyed",
                                 "MainAppli: on_linphone_end", "Fin appel"}));
        QVERIFY(debug.contains(QStringLiteral("inError 0")));
        // The engine object goes with its call, as the window does: nothing stays behind.
        QVERIFY(debug.contains(QStringLiteral("linphone destroyed")));
    }

    void closeDuringCall_waitsForTheEngine()
    {
        DebugCapture debug;
        QPointer<Mainappli> window = callPanel(1);
        QSignalSpy states(window.data(), &Mainappli::state);
        QSignalSpy ends(window.data(), &Mainappli::finAppel);
        QVERIFY(waitForStreams(states));

        // close returns false, as the window ignores the request while the engine runs. The
        // request it accepts comes later, once the call has ended, and that one removes it.
        QVERIFY(!window->close());
        QVERIFY(window);
        QVERIFY(debug.contains(QStringLiteral("mainappli demande de fermeture - ignore")));
        QVERIFY(!debug.contains(QStringLiteral("mainappli demande de fermeture - accept")));
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), CallTimeoutMs);
        QCOMPARE(codes(ends), QList<int>{CALL_END_STOPPED});
        QVERIFY(containsInOrder(
            debug.lines(), {"mainappli demande de fermeture - ignore", "mainappli demande de fermeture - accept"}));
        // This number tells the two ways out apart: closing prints 5 where hanging up prints 0,
        // while finAppel carries CALL_END_STOPPED in both.
        QVERIFY(debug.contains(QStringLiteral("inError 5")));
        QVERIFY(m_door.panel.waitForLine(QStringLiteral("ENDED"), m_from));
    }

    // The controller may delete a window whose call still runs: its engine
    // ends the call and goes away by itself.
    void deletedDuringCall_engineEndsTheCall()
    {
        QPointer<Mainappli> window = callPanel(1);
        QSignalSpy states(window.data(), &Mainappli::state);
        QVERIFY(waitForStreams(states));
        delete window.data();
        QVERIFY2(m_door.panel.waitForLine(QStringLiteral("ENDED"), m_from), qPrintable(m_door.panel.output()));
        // With the window gone there is no finAppel to watch, so the activity log serves to show
        // that the engine finished its own shutdown.
        QTRY_VERIFY(activityLogMessages().contains(QStringLiteral("Linphone Core destroyed")));
    }

    void doorButton_oneCode_opensOnce()
    {
        QPointer<Mainappli> window = callPanel(1, 1, QStringLiteral("1234"));
        QSignalSpy states(window.data(), &Mainappli::state);
        QVERIFY(waitForStreams(states));

        // Open only once the panel has taken the message; one message meanwhile and after.
        button(window, "B_OFF")->click();
        QCOMPARE(statusOf(window)->text(), QStringLiteral("Cliquer pour parler"));
        button(window, "B_OFF")->click();
        QTRY_COMPARE(statusOf(window)->text(), QStringLiteral("La porte est ouverte"));
        QCOMPARE(codes(states).count(STATE_DOOR_OPENED), 1);
        // A click after the door has opened sends nothing either: the log below has three clicks,
        // the panel a single opendoor.
        button(window, "B_OFF")->click();
        // With a single code the keypad exists but is not shown; the button sends that code
        // itself.
        QVERIFY(!keypadOnScreen()->isVisible());
        QVERIFY(hangUp(window));
        // Read after the hang-up, so a second opendoor sent late would still appear in the list.
        QCOMPARE(panelMessages(), QStringList({"opendoor:1234", "hangup"}));
        QVERIFY(m_door.panel.waitForLine(QStringLiteral("DOOR OPEN code=1234"), m_from));
        QVERIFY(containsInOrder(activityLogMessages(), {"MainAppli: on_B_OFF_clicked", "Ouverture porte",
                                                        "MainAppli: on_B_OFF_clicked", "MainAppli: on_B_OFF_clicked"}));
    }

    void doorRefused_data()
    {
        QTest::addColumn<int>("nbCodes");
        QTest::newRow("door button") << 1;
        QTest::newRow("keypad") << 3;
    }

    // A panel that refuses the door message: the window says so, tells nobody
    // the door opened, and lets the user try again.
    void doorRefused()
    {
        QFETCH(int, nbCodes);
        restartPanel({QStringLiteral("--refuse-messages")});
        DebugCapture debug;
        QPointer<Mainappli> window = callPanel(1, nbCodes, QStringLiteral("1234"));
        QSignalSpy states(window.data(), &Mainappli::state);
        QVERIFY(waitForStreams(states));
        QPointer<SaisieCodes> keypad = keypadOnScreen();
        // With one code the door button sends the message itself; with three it shows the keypad,
        // and key 2 does the sending.
        auto openTheDoor = [&] {
            button(window, "B_OFF")->click();
            if (nbCodes != 1)
                button(keypad, "B_2")->click();
        };

        openTheDoor();
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(window)->text(), QString::fromUtf8(DoorFailure), CallTimeoutMs);
        // Another try: the call's status until its answer, which fails again.
        openTheDoor();
        QCOMPARE(statusOf(window)->text(), QStringLiteral("Cliquer pour parler"));
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(window)->text(), QString::fromUtf8(DoorFailure), CallTimeoutMs);
        QVERIFY(!codes(states).contains(STATE_DOOR_OPENED));
        // Anchored to the start of the line, to count the sending and not another line that merely
        // contains the message. Two tries must give two sends and two failures, so nothing is sent
        // again by itself.
        QCOMPARE(debug.lines().filter(QRegularExpression(QStringLiteral("^sendMessage opendoor:"))).size(), 2);
        QCOMPARE(debug.lines().filter(QStringLiteral("Door message not delivered")).size(), 2);

        QVERIFY(hangUp(window));
        // Looked at again after the hang-up, in case a late answer made the window report an open
        // door.
        QVERIFY(!codes(states).contains(STATE_DOOR_OPENED));
        // The following tests share this panel, so it gets back the options that initTestCase gave
        // it.
        restartPanel({QStringLiteral("--answer-delay"), QStringLiteral("200")});
    }

    void doorButton_keypad_data()
    {
        QTest::addColumn<int>("nbCodes");
        QTest::addColumn<QStringList>("sent");
        // Both rows press the same two keys, B_2 and B_E. With three codes they send "2" and "*";
        // with none they send nothing.
        QTest::newRow("three codes") << 3 << QStringList({"opendoor:2", "opendoor:*"});
        QTest::newRow("no code") << 0 << QStringList();
    }

    // Any number of codes but one: the door button shows the keypad, whose keys
    // each send their character when there are several codes.
    void doorButton_keypad()
    {
        QFETCH(int, nbCodes);
        QFETCH(QStringList, sent);

        QPointer<Mainappli> window = callPanel(1, nbCodes, QStringLiteral("123"));
        QSignalSpy states(window.data(), &Mainappli::state);
        QVERIFY(waitForStreams(states));

        button(window, "B_OFF")->click();
        QPointer<SaisieCodes> keypad = keypadOnScreen();
        QVERIFY(keypad && keypad->isVisible());
        button(keypad, "B_2")->click();
        button(keypad, "B_E")->click();
        // One door state is due for each message sent. With no code the expected count is 0 and
        // this passes at once; the panel's list after the hang-up then shows that nothing was
        // sent.
        QTRY_COMPARE(codes(states).count(STATE_DOOR_OPENED), sent.size());
        // Opening through the keypad leaves the status text as it was, even though the door state
        // is relayed, whereas the single-code button changes it.
        QCOMPARE(statusOf(window)->text(), QStringLiteral("Cliquer pour parler"));

        QVERIFY(hangUp(window));
        // The keypad is destroyed along with its call window.
        QVERIFY(keypad.isNull());
        QCOMPARE(panelMessages(), sent + QStringList{"hangup"});
        // For three codes the log must hold MainAppli: DTMF, NB CODE3, SEND DTMF 2, MainAppli:
        // DTMF, NB CODE3, SEND DTMF * in this order. For no code both keys are still logged, each
        // with NB CODE0, but without a SEND.
        const QString nb = QStringLiteral("NB CODE") + QString::number(nbCodes);
        QStringList expected{"MainAppli: DTMF", nb};
        if (!sent.isEmpty())
            expected << "SEND DTMF 2"
                     << "MainAppli: DTMF" << nb << "SEND DTMF *";
        else
            expected << "MainAppli: DTMF" << nb;
        QVERIFY2(containsInOrder(activityLogMessages(), expected), qPrintable(activityLogMessages().join('\n')));
        // The exact count rules out a send when there is no code, and a third one when there are
        // several.
        QCOMPARE(activityLogMessages().filter(QStringLiteral("SEND DTMF")).size(), sent.size());
    }

    void keypad_keysAndShortcuts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("sent");

        const char *names[] = {"B_1", "B_2", "B_3", "B_4", "B_5", "B_6", "B_7", "B_8", "B_9", "B_E", "B_0", "B_D"};
        // Paired with names by index: 9 is B_E with "*", 10 is B_0 with "0" and 11 is B_D with
        // "#". The loop's bound of 12 is the length of both arrays, so a new key means changing
        // all three.
        const char *characters[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
        for (int i = 0; i < 12; ++i)
            QTest::addRow("click %s", names[i]) << names[i] << 0 << 0 << characters[i];
        QTest::newRow("key 1") << QString() << int(Qt::Key_1) << 0 << "1";
        QTest::newRow("key 9") << QString() << int(Qt::Key_9) << 0 << "9";
        QTest::newRow("key *") << QString() << int(Qt::Key_Asterisk) << 0 << "*";
        // An empty last column means that the key must do nothing. The 0 key can be clicked but
        // not typed, and # needs Ctrl+Alt.
        QTest::newRow("key 0 does nothing") << QString() << int(Qt::Key_0) << 0 << QString();
        QTest::newRow("key # does nothing") << QString() << int(Qt::Key_NumberSign) << 0 << QString();
        QTest::newRow("Ctrl+Alt+#") << QString() << int(Qt::Key_NumberSign)
                                    << int(Qt::ControlModifier | Qt::AltModifier) << "#";
    }

    void keypad_keysAndShortcuts()
    {
        QFETCH(QString, key);
        QFETCH(int, keyCode);
        QFETCH(int, modifiers);
        QFETCH(QString, sent);

        SaisieCodes keypad;
        QSignalSpy dtmf(&keypad, &SaisieCodes::dtmf);
        keypad.show();
        keypad.activateWindow();
        // Keyboard shortcuts act in the active window, so no key is sent before the keypad is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&keypad));
        if (!key.isEmpty())
            button(&keypad, key.toLatin1())->click();
        else
            QTest::keyClick(keypad.windowHandle(), Qt::Key(keyCode), Qt::KeyboardModifiers(modifiers));
        // A shortcut clicks its button a moment later: a key that does
        // nothing is followed by one that does, which must come alone.
        if (sent.isEmpty()) {
            // For the 0 key the sequence typed is 0, then 1. Had the 0 acted, the spy would hold
            // "0" first and the comparison with "1" would fail.
            QTest::keyClick(keypad.windowHandle(), Qt::Key_1);
            sent = QStringLiteral("1");
        }
        QTRY_COMPARE(dtmf.size(), 1);
        QCOMPARE(dtmf.first().first().toString(), sent);
        QVERIFY(keypad.isVisible());
    }

    // A still of the panel's picture, a moment after it shows, where the window was told.
    void still_isThePanelsPicture()
    {
        const QString path = TestEnvironment::current().root() + QStringLiteral("/still.jpg");
        // A file from an earlier run must not be taken for this call's still.
        QFile::remove(path);
        // The call is started here and not through callPanel, because the still's path has to be
        // set before startCall; the index is therefore taken here as well.
        m_from = m_door.panel.lines().size();
        QPointer<Mainappli> window = new Mainappli;
        window->show();
        window->setLv(1);
        window->setStillPath(path);
        QSignalSpy still(window.data(), &Mainappli::stillTaken);
        window->startCall(m_door.uri, 1, QStringLiteral("1234"), m_door.space.panelAddress());

        QVERIFY(still.wait(CallTimeoutMs));
        // The signal names the path it was given, and the file is opened straight after it with no
        // further wait, so it must be complete by then.
        QCOMPARE(still.first().first().toString(), path);
        const QImage picture(path);
        QVERIFY2(showsAPicture(picture), "the still is no picture");
        QVERIFY2(samePicture(picture, QImage(TestEnvironment::runDir() + QStringLiteral("/visitor.jpg"))),
                 "the still is not the panel's picture");
        QVERIFY(hangUp(window));
    }

    // The three buttons answer their keys once the resident has chosen the window (a
    // window that opened by itself drops them), their tool tips name them, and the
    // talk time counts from the established call.
    void keysAndTalkTime_talkDoorHangUp()
    {
        QPointer<Mainappli> window = callPanel(1);
        QCOMPARE(button(window, "B_MUTE_OFF")->toolTip(), QStringLiteral("Parler au visiteur (P)"));
        QCOMPARE(button(window, "B_OFF")->toolTip(), QStringLiteral("Ouvrir la porte (O)"));
        QCOMPARE(button(window, "B_RACCROCHE")->toolTip(), QStringLiteral("Raccrocher (Esc)"));
        auto *talkTime = window->findChild<QLabel *>(QStringLiteral("talkTime"));
        // The label exists from the start but shows only once the call is established.
        QVERIFY(talkTime && !talkTime->isVisible());

        QSignalSpy states(window.data(), &Mainappli::state);
        QVERIFY(waitForStreams(states));
        QVERIFY(talkTime->isVisible());
        // Waiting for 0:01 and not 0:00 shows that the clock runs, beyond the label having
        // appeared.
        QTRY_COMPARE(talkTime->text(), QStringLiteral("0:01"));

        // A key works in the active window; other tests' windows share this display.
        const auto press = [&](Qt::Key key) {
            window->activateWindow();
            // Gives false instead of checking here, because QVERIFY returns without a value, which
            // a lambda returning bool does not allow. The callers verify the result.
            if (!QTest::qWaitForWindowActive(window))
                return false;
            QTest::keyClick(window, key);
            return true;
        };
        // Typed before the resident chose the window: none of it acts. The focus
        // starts on talk, so Space is no door either.
        QCOMPARE(window->focusWidget(), button(window, "B_MUTE_OFF"));
        // Escape comes last: had it acted, the call would be ending and the keys tried after the
        // click would fail.
        for (const Qt::Key key : {Qt::Key_O, Qt::Key_Space, Qt::Key_P, Qt::Key_Escape})
            QVERIFY(press(key));
        QVERIFY(!window.isNull());
        // A click in it is the choice; the door's message then comes first, so no key before it went out.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, window->rect().center());
        QVERIFY(press(Qt::Key_O));
        QVERIFY2(waitForPanelMessage(QStringLiteral("opendoor:1234")), qPrintable(m_door.panel.output()));
        // The exact list also covers the keys typed before the click: had O, Space or P acted,
        // another opendoor or a MUTE_OFF would stand here.
        QCOMPARE(panelMessages(), QStringList{QStringLiteral("opendoor:1234")});
        QVERIFY(press(Qt::Key_P));
        QVERIFY2(waitForPanelMessage(QStringLiteral("MUTE_OFF")), qPrintable(m_door.panel.output()));
        // The same key that did nothing before the click now hangs up, and the window goes away.
        QVERIFY(press(Qt::Key_Escape));
        QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }, CallTimeoutMs));
    }

    // The keys are black: their writing must be light to be read.
    void keypad_keysAreReadable()
    {
        SaisieCodes keypad;
        const QPalette palette = button(&keypad, "B_5")->palette();
        // Each colour group is checked, since a palette can dim the writing of an inactive window
        // or of a disabled key.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const int text = qGray(palette.color(group, QPalette::ButtonText).rgb());
            const int key = qGray(palette.color(group, QPalette::Button).rgb());
            // A signed difference of grey levels from 0 to 255, so the direction counts: writing
            // at 200 on a key at 40 gives 160 and passes, while 40 on 200 gives -160 and fails.
            QVERIFY2(text - key > 100, qPrintable(QStringLiteral("group %1: %2 on %3").arg(group).arg(text).arg(key)));
        }
    }
};

// Widgets need a QApplication; a QCoreApplication is enough for tests that show no window.
DOMIVOX_TEST_MAIN(CallWindowTest, QApplication)
#include "tst_callwindow.moc"
