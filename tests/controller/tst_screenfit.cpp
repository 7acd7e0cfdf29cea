// Every window of the program on a real X display (Xvfb) of the screen given by
// XVFB_SCREEN, at the scale given by QT_SCALE_FACTOR: each opens on the screen's
// available area, and its buttons can be reached there.
#include "call/Mainappli.h"
#include "call/SaisieCodes.h"
#include "controller/UserSettings.h"
#include "controller/d_trayinfo.h"
#include "tests/controller/ControllerTestSupport.h"
#include "tests/support/TestMain.h"
#include "windows/Configuration.h"
#include "windows/MultimediaTest.h"
#include "windows/ScreenFit.h"
#include "windows/VisitHistoryWindow.h"
#include "windows/dialog_error.h"
#include "windows/userInfo.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>

#include <functional>
#include <map>
#include <memory>

namespace {

// The least a keypad key gives a finger or an unsteady hand.
constexpr QSize KeyMinimum(44, 44);
constexpr int CallWindowGoneMs = 10000;

// Shared by the reachability row and the minimum-size test, so a key added here is covered by
// both.
const QStringList KeypadKeys{QStringLiteral("B_1"), QStringLiteral("B_2"), QStringLiteral("B_3"),
                             QStringLiteral("B_4"), QStringLiteral("B_5"), QStringLiteral("B_6"),
                             QStringLiteral("B_7"), QStringLiteral("B_8"), QStringLiteral("B_9"),
                             QStringLiteral("B_E"), QStringLiteral("B_0"), QStringLiteral("B_D")};

// The widget's rectangle in global coordinates, without any window frame, so that widgets of
// different parents can be compared with each other and with the screen.
QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Where the window shows its content: all of it, or what its scroll area lets through.
QRect shownArea(QWidget *window, QWidget *part)
{
    // Only a direct child counts: a scroll area deeper in the content, such as one inside a page,
    // does not hold the whole window.
    auto *area = window->findChild<QScrollArea *>(QLatin1String(ScreenFit::ScrollAreaName), Qt::FindDirectChildrenOnly);
    if (!area)
        return onScreen(window);
    // This scrolls the content and so moves the part; its position on screen is only valid when
    // read afterwards. A part already in view stays where it is.
    area->ensureWidgetVisible(part, 0, 0);
    // The viewport leaves out the scroll bars, so a part hidden behind one does not count as
    // shown.
    return onScreen(area->viewport());
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void window_opensOnAvailableArea_buttonsReachable_data();
    void window_opensOnAvailableArea_buttonsReachable();
    void keypad_keysKeepTheirMinimum();

private:
    // The call window, without a call; it goes once its engine has ended.
    static QPointer<Mainappli> openCallWindow()
    {
        // The QPointer becomes null when the window is destroyed, and closeCallWindow() waits for
        // exactly that.
        QPointer<Mainappli> window = new Mainappli;
        window->show();
        return window;
    }
    static void closeCallWindow(QPointer<Mainappli> &window)
    {
        if (window)
            window->close();
        // Closing does not destroy the window at once, so the event loop runs until it is gone,
        // for 10 s at most. The next row then starts without the previous call window.
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), CallWindowGoneMs);
    }
    static void checkOnScreen(QWidget *window, const QStringList &parts);
};

void TestScreenFit::initTestCase()
{
    setTestDeployment();
    // The store is emptied before the number is written; in the other order the number would be
    // lost.
    clearStore();
    store(SettingsKey::Tel, QStringLiteral("0601020304"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    qInfo("available area %s at scale %s", qPrintable(describe(available)), qgetenv("QT_SCALE_FACTOR").constData());
}

// Checks that the window lies on the available area, then that each named part can be seen there.
// A failing check returns from this function only, so the callers still go on to close their
// window.
void TestScreenFit::checkOnScreen(QWidget *window, const QStringList &parts)
{
    // Position and frame are settled only once the window is on the display, so they are read
    // after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect available = window->screen()->availableGeometry();
    // The frame geometry includes the title bar and borders: content that fits is not enough if
    // its frame goes beyond the available area.
    QVERIFY2(available.contains(window->frameGeometry()),
             qPrintable(describe(window->frameGeometry()) + QLatin1String(" not on ") + describe(available)));
    for (const QString &name : parts) {
        QWidget *part = window->findChild<QWidget *>(name);
        // isVisible() is also true for a part that is scrolled out of view or beyond the screen,
        // which is why its rectangle is compared below.
        QVERIFY2(part && part->isVisible(), qPrintable(name));
        // Has to come before the calls of onScreen(part), as it may scroll the part to another
        // place.
        const QRect shown = shownArea(window, part);
        // The shown area must be on the screen and the part wholly inside it. With a shown area of
        // 800x600 at 0,0, a button of 100x44 at 10,560 reaches down to row 603 and fails, since
        // the last row is 599.
        QVERIFY2(available.contains(shown) && shown.contains(onScreen(part)),
                 qPrintable(name + QLatin1Char(' ') + describe(onScreen(part)) + QLatin1String(" outside ")
                            + describe(shown)));
    }
}

void TestScreenFit::window_opensOnAvailableArea_buttonsReachable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("call window") << QStringLiteral("Mainappli")
                                 << QStringList{QStringLiteral("openGLWidget"), QStringLiteral("info"),
                                                QStringLiteral("B_OFF"), QStringLiteral("B_MUTE_OFF"),
                                                QStringLiteral("B_RACCROCHE")};
    // All twelve keys and the button box are named, so a keypad cut off at any edge fails with the
    // name of the first key concerned.
    QTest::newRow("door keypad") << QStringLiteral("SaisieCodes")
                                 << (KeypadKeys + QStringList{QStringLiteral("buttonBox")});
    QTest::newRow("options") << QStringLiteral("Configuration") << QStringList{QStringLiteral("B_Close")};
    QTest::newRow("visits") << QStringLiteral("VisitHistoryWindow")
                            << QStringList{QStringLiteral("visitList"), QStringLiteral("B_Close")};
    QTest::newRow("microphone test") << QStringLiteral("MultimediaTest")
                                     << QStringList{QStringLiteral("information"), QStringLiteral("B_Close")};
    QTest::newRow("registration") << QStringLiteral("UserSettings")
                                  << QStringList{QStringLiteral("email"), QStringLiteral("telephone"),
                                                 QStringLiteral("B_SUIVANT")};
    QTest::newRow("configured number") << QStringLiteral("userInfo")
                                       << QStringList{QStringLiteral("PhoneNumber"), QStringLiteral("btn_reconfigure")};
    QTest::newRow("warning") << QStringLiteral("dialog_error") << QStringList{QStringLiteral("B_OK")};
    QTest::newRow("incoming-call popup") << QStringLiteral("d_trayinfo")
                                         << QStringList{QStringLiteral("decroche"), QStringLiteral("Raccroche")};
}

void TestScreenFit::window_opensOnAvailableArea_buttonsReachable()
{
    QFETCH(QString, window);
    QFETCH(QStringList, parts);

    // The keypad is a child of the call window and is reached through it, so both rows open the
    // call window, and both need its delayed closing instead of a plain delete.
    if (window == QLatin1String("Mainappli") || window == QLatin1String("SaisieCodes")) {
        QPointer<Mainappli> call = openCallWindow();
        QWidget *shown = call;
        if (window == QLatin1String("SaisieCodes")) {
            // The keypad is opened over a call window that is already on the display, as in the
            // keypad test below.
            QVERIFY(QTest::qWaitForWindowExposed(call));
            shown = call->findChild<SaisieCodes *>();
            shown->show();
        }
        checkOnScreen(shown, parts);
        closeCallWindow(call);
        return;
    }
    // The map holds functions, not windows, so a row builds only the one it names.
    const std::map<QString, std::function<QWidget *()>> makers{
        {QStringLiteral("Configuration"), [] { return new Configuration; }},
        {QStringLiteral("VisitHistoryWindow"), [] { return new VisitHistoryWindow; }},
        {QStringLiteral("MultimediaTest"), [] { return new MultimediaTest; }},
        {QStringLiteral("UserSettings"), [] { return new UserSettings; }},
        {QStringLiteral("userInfo"), [] { return new userInfo; }},
        {QStringLiteral("dialog_error"),
         [] {
             auto *warning = new dialog_error;
             // The warning is given a message so that it is measured with text in it and not as an
             // empty box.
             warning->setText(QStringLiteral("Le serveur ne répond pas."));
             return warning;
         }},
        {QStringLiteral("d_trayinfo"), [] { return new d_trayinfo; }},
    };
    // The row owns its window and destroys it on return, even after a failed check. A name absent
    // from the map makes at() throw, so a new row needs its entry here.
    const std::unique_ptr<QWidget> made(makers.at(window)());
    made->show();
    checkOnScreen(made.get(), parts);
}

void TestScreenFit::keypad_keysKeepTheirMinimum()
{
    QPointer<Mainappli> call = openCallWindow();
    QVERIFY(QTest::qWaitForWindowExposed(call));
    auto *keypad = call->findChild<SaisieCodes *>();
    keypad->show();
    QVERIFY(QTest::qWaitForWindowExposed(keypad));
    for (const QString &name : KeypadKeys) {
        // The keypad must have been shown first, since the layout gives the keys their final size
        // only then. Sizes are in device-independent pixels: at a scale of 2, a key of 44 covers
        // 88 pixels of the display.
        const QSize key = keypad->findChild<QWidget *>(name)->size();
        // Width and height are tested apart, so a key of 60x40 fails in spite of its larger area.
        QVERIFY2(key.width() >= KeyMinimum.width() && key.height() >= KeyMinimum.height(),
                 qPrintable(name + QLatin1Char(' ') + QString::number(key.width()) + QLatin1Char('x')
                            + QString::number(key.height())));
    }
    closeCallWindow(call);
}

DOMIVOX_TEST_MAIN(TestScreenFit, QApplication)
#include "tst_screenfit.moc"
