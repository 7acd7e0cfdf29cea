/*
 * Checks where the incoming-call popup is placed and how one showing of it ends. The placement sum
 * is tested through popupPosition() with made-up screens, then on the widget itself. The other
 * tests show a popup, answer it by click, key, time-out or close, and read the outcome from two
 * signal spies and the state of its timer. The rule behind them is that one showing gives at most
 * one accept or decline, however many slots are called afterwards. The popup and spies are made
 * anew before each test function or data row, so the counts start at zero.
 */
#include "controller/PopupPlacement.h"
#include "controller/d_trayinfo.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

// The incoming-call popup, real widget on the offscreen platform. Its 15 s timer is
// driven by calling the time-out slot; the timer itself is only inspected.
class TrayInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void position_data();
    void position();
    void constructed_sitsAboveBottomCentreOfPrimaryScreen();
    void shown_isBlackPanelWithWhiteTextAndTwoIcons();

    void button_hidesAndAnswersOnce_data();
    void button_hidesAndAnswersOnce();
    void noAnswer_timeOutDeclinesOnce();
    void closedByController_emitsNothingNowOrLater();
    void secondShowWhileVisible_keepsFirstCountdown();
    void nextShowing_afterAnswer_offersAgain();
    void key_actsLikeItsButton_toolTipNamesIt_data();
    void key_actsLikeItsButton_toolTipNamesIt();

private:
    // Found by object name among the popup's children, so renaming the timer there makes this
    // return null and the tests that use it crash.
    QTimer *hideTimer() const { return popup->findChild<QTimer *>(QStringLiteral("t_hide")); }
    QPushButton *button(const char *name) const { return popup->findChild<QPushButton *>(QLatin1String(name)); }

    // These three live from init() to cleanup(); between two runs the pointers dangle until init()
    // sets them again.
    d_trayinfo *popup = nullptr;
    QSignalSpy *accepted = nullptr;
    QSignalSpy *declined = nullptr;
};

void TrayInfoTest::init()
{
    // Created without a parent, so cleanup() has to delete it. The spies come after it because
    // they connect to its signals.
    popup = new d_trayinfo;
    accepted = new QSignalSpy(popup, &d_trayinfo::accept);
    declined = new QSignalSpy(popup, &d_trayinfo::decline);
}

void TrayInfoTest::cleanup()
{
    delete accepted;
    delete declined;
    delete popup;
}

void TrayInfoTest::position_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("expected");

    // The sum is left edge + half the screen width - half the frame width, and top edge + screen
    // height - 235. Here that gives 400 - 169 = 231 and 600 - 235 = 365.
    QTest::newRow("800x600 at origin") << QRect(0, 0, 800, 600) << QSize(338, 175) << QPoint(231, 365);
    QTest::newRow("full HD") << QRect(0, 0, 1920, 1080) << QSize(338, 175) << QPoint(791, 845);
    // Integer halves: 1281 / 2 = 640 and 339 / 2 = 169, so x = 471.
    QTest::newRow("odd widths truncate") << QRect(0, 0, 1281, 1024) << QSize(339, 175) << QPoint(471, 789);
    // The screen's own origin must be added: 1920 + 640 - 169 = 2391. Without it the popup would
    // land on the neighbouring screen.
    QTest::newRow("primary screen right of another")
        << QRect(1920, 0, 1280, 1024) << QSize(338, 175) << QPoint(2391, 789);
    QTest::newRow("primary screen below another") << QRect(0, 1080, 1920, 1080) << QSize(338, 175) << QPoint(791, 1925);
}

void TrayInfoTest::position()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, frame);
    QFETCH(QPoint, expected);
    QCOMPARE(popupPosition(screen, frame), expected);
}

void TrayInfoTest::constructed_sitsAboveBottomCentreOfPrimaryScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(popup->size(), QSize(338, 175));
    // 169 is half the popup's width of 338. The screen's x and y are left out, so this expects a
    // primary screen at the origin.
    QCOMPARE(popup->pos(), QPoint(screen.width() / 2 - 169, screen.height() - 235));
    QVERIFY(popup->windowFlags().testFlag(Qt::SplashScreen));
    QVERIFY(popup->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!popup->isVisible());

    popup->show();
    // Showing the window must not move it from the place set during construction.
    QCOMPARE(popup->pos(), QPoint(screen.width() / 2 - 169, screen.height() - 235));
}

void TrayInfoTest::shown_isBlackPanelWithWhiteTextAndTwoIcons()
{
    popup->show();
    const QImage image = popup->grab().toImage();
    // A pixel near the corner, clear of the label and buttons, stands for the panel's background.
    QCOMPARE(QColor(image.pixel(2, 2)), QColor(Qt::black));

    auto *label = popup->findChild<QLabel *>(QStringLiteral("label"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Nouvel appel"));
    // The label's rectangle is used directly as image coordinates. That holds while the label is a
    // direct child of the popup and the grab has a device pixel ratio of 1.
    const QRect text = label->geometry();
    bool whiteSeen = false;
    // Looks for one bright pixel and stops at the first. The threshold of 200 out of 255 leaves
    // room for smoothed glyph edges, which are darker than pure white.
    for (int y = text.top(); y <= text.bottom() && !whiteSeen; ++y)
        for (int x = text.left(); x <= text.right() && !whiteSeen; ++x)
            whiteSeen = qGray(image.pixel(x, y)) > 200;
    QVERIFY2(whiteSeen, "no white writing in the label");

    for (const char *name : {"decroche", "Raccroche"}) {
        QPushButton *b = button(name);
        QVERIFY(b);
        QVERIFY(b->text().isEmpty());
        QVERIFY(!b->icon().isNull());
        QCOMPARE(b->iconSize(), QSize(64, 64));
    }
}

void TrayInfoTest::key_actsLikeItsButton_toolTipNamesIt_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("accepts");
    QTest::addColumn<int>("declines");
    // The key is cast to int because the type put in must match the column's type exactly. The
    // accented tool tips are read as UTF-8, so the source has to stay in that encoding.
    QTest::newRow("Return picks up") << "decroche" << int(Qt::Key_Return) << "Décrocher (Return)" << 1 << 0;
    QTest::newRow("Escape hangs up") << "Raccroche" << int(Qt::Key_Escape) << "Raccrocher (Esc)" << 0 << 1;
}

void TrayInfoTest::key_actsLikeItsButton_toolTipNamesIt()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, toolTip);
    QFETCH(int, accepts);
    QFETCH(int, declines);
    // The fetched variable named button hides the button() helper in this scope, hence the direct
    // findChild().
    QCOMPARE(popup->findChild<QPushButton *>(button)->toolTip(), toolTip);
    popup->show();
    popup->activateWindow();
    // Keyboard input goes by window activation, so the key is sent after the window has become
    // active.
    QVERIFY(QTest::qWaitForWindowActive(popup));
    QTest::keyClick(popup, Qt::Key(key));
    // A button's key presses it as a click would be seen, a moment later.
    QTRY_COMPARE(accepted->count() + declined->count(), 1);
    // The wait above ends when the sum is 1; these two tell which of the signals it was.
    QCOMPARE(accepted->count(), accepts);
    QCOMPARE(declined->count(), declines);
    QVERIFY(!popup->isVisible());
}

void TrayInfoTest::button_hidesAndAnswersOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("accepts");
    QTest::addColumn<int>("declines");
    QTest::newRow("pick-up") << QStringLiteral("decroche") << 1 << 0;
    QTest::newRow("hang-up") << QStringLiteral("Raccroche") << 0 << 1;
}

void TrayInfoTest::button_hidesAndAnswersOnce()
{
    QFETCH(QString, button);
    QFETCH(int, accepts);
    QFETCH(int, declines);
    popup->show();
    // A real mouse click, so the connection from the button to its slot is tested too, not just
    // the slot.
    QTest::mouseClick(popup->findChild<QPushButton *>(button), Qt::LeftButton);

    QVERIFY(!popup->isVisible());
    QVERIFY(!hideTimer()->isActive());
    // Neither a late time-out nor a second click adds a signal to this showing.
    popup->t_hide_timeOut();
    // Both slots are called whichever button was clicked. In the pick-up row the counts must stay
    // at 1 and 0 after the time-out, a second pick-up and a hang-up.
    popup->on_decroche_clicked();
    popup->on_Raccroche_clicked();
    QCOMPARE(accepted->count(), accepts);
    QCOMPARE(declined->count(), declines);
}

void TrayInfoTest::noAnswer_timeOutDeclinesOnce()
{
    popup->show();
    QVERIFY(hideTimer()->isActive());
    QCOMPARE(hideTimer()->interval(), 15000);
    QVERIFY(hideTimer()->isSingleShot());

    popup->t_hide_timeOut();
    QVERIFY(!popup->isVisible());
    QCOMPARE(declined->count(), 1);
    // The slot was called by hand, so the timer was still running; it is inactive here because the
    // slot, or the hiding it causes, stopped it.
    QVERIFY(!hideTimer()->isActive());

    popup->t_hide_timeOut();
    QCOMPARE(declined->count(), 1);
    QCOMPARE(accepted->count(), 0);
}

void TrayInfoTest::closedByController_emitsNothingNowOrLater()
{
    popup->show();
    // close() is the way out without an answer: it hides the popup and stops the countdown but
    // must emit neither signal, even if a time-out arrives late.
    QVERIFY(popup->close());

    QVERIFY(!popup->isVisible());
    QVERIFY(!hideTimer()->isActive());
    popup->t_hide_timeOut();
    QCOMPARE(declined->count(), 0);
    QCOMPARE(accepted->count(), 0);
}

void TrayInfoTest::secondShowWhileVisible_keepsFirstCountdown()
{
    popup->show();
    // A QTimer that is started again gets a new timer id, so an unchanged id shows that the second
    // show() did not restart the 15 seconds.
    const int firstCountdown = hideTimer()->timerId();
    popup->show();

    QVERIFY(hideTimer()->isActive());
    QCOMPARE(hideTimer()->timerId(), firstCountdown);
    popup->t_hide_timeOut();
    QCOMPARE(declined->count(), 1);
}

void TrayInfoTest::nextShowing_afterAnswer_offersAgain()
{
    popup->show();
    QTest::mouseClick(button("decroche"), Qt::LeftButton);
    popup->show();

    QVERIFY(popup->isVisible());
    QVERIFY(hideTimer()->isActive());
    // The first showing was accepted, so a decline here proves that the answered state is reset by
    // the next show(). The totals are one accept from the first showing and one decline from the
    // second.
    popup->t_hide_timeOut();
    QCOMPARE(accepted->count(), 1);
    QCOMPARE(declined->count(), 1);
}

// Widgets need a QApplication; a QCoreApplication would not do here.
DOMIVOX_TEST_MAIN(TrayInfoTest, QApplication)

#include "tst_trayinfo.moc"
