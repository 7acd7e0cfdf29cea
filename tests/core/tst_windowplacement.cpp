// Where a window goes on screens of every shape and scale, without a window.
#include "core/WindowPlacement.h"

#include <QtTest>

// Checks the geometry placeWindow() works out from plain rectangles, so no display is needed. The
// data function fills a table of wanted rectangles, minimum sizes and screens with the expected
// results; Qt Test then runs the test function once per row, which compares both results and
// checks that window and frame stay inside the available area. The expected numbers of framed rows
// assume 8 at the left, right and bottom and 40 on top, so changing AssumedWindowFrame can break
// them.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void window_onScreenAtFittingSize_data();
    void window_onScreenAtFittingSize();
};

namespace {

// A screen of the given pixels at a scale, as Qt gives it to widgets.
QRect screenAt(int width, int height, qreal scale, int panel = 0)
{
    // The panel is counted in scaled units and taken off the top: the area starts lower and is
    // shorter by as much, so its bottom edge stays put. 1280x800 at 1.5 gives 853x533.
    return QRect(0, panel, qRound(width / scale), qRound(height / scale) - panel);
}

constexpr int ScrollBar = 16;

} // namespace

void TestWindowPlacement::window_onScreenAtFittingSize_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<bool>("hasPlace");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("available");
    // With room for a window manager's frame, or none (a popup).
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("scrolls");

    const QSize call(509, 648);
    const QSize callMinimum(428, 248);
    // Without a place the window is centred, the frame left out of the sum: (800 - 648) / 2 = 76
    // down, and 385.5 across rounds to 386.
    QTest::newRow("call window, 1280x800 at 1: as designed, centred")
        << QRect(QPoint(), call) << false << callMinimum << screenAt(1280, 800, 1) << true << QRect(386, 76, 509, 648)
        << false;
    // 600 less 40 above and 8 below leaves 552. Centring alone would give y = 24, where the
    // frame's top would be cut off, hence 40.
    QTest::newRow("call window, 1024x600 at 1: its height cut to the room")
        << QRect(QPoint(), call) << false << callMinimum << screenAt(1024, 600, 1) << true << QRect(258, 40, 509, 552)
        << false;
    QTest::newRow("call window, 1024x600 at 2: both ways, still above its minimum")
        << QRect(QPoint(), call) << false << callMinimum << screenAt(1024, 600, 2) << true << QRect(8, 40, 496, 252)
        << false;
    QTest::newRow("call window, 1280x800 at 1.5")
        << QRect(QPoint(), call) << false << callMinimum << screenAt(1280, 800, 1.5) << true << QRect(172, 40, 509, 485)
        << false;
    QTest::newRow("keypad, 1024x600 at 2, over its call window: kept at its place")
        << QRect(100, 20, 257, 320) << true << QSize(170, 250) << screenAt(1024, 600, 2) << true
        << QRect(100, 40, 257, 252) << false;
    QTest::newRow("fits as it is: untouched") << QRect(200, 100, 300, 200) << true << QSize(100, 100)
                                              << screenAt(1280, 800, 1) << false << QRect(200, 100, 300, 200) << false;
    QTest::newRow("off the right and bottom edges: moved back, size kept")
        << QRect(1200, 700, 300, 200) << true << QSize(100, 100) << screenAt(1280, 800, 1) << false
        << QRect(980, 600, 300, 200) << false;
    QTest::newRow("off the left and top edges, frame included")
        << QRect(-50, 0, 300, 200) << true << QSize(100, 100) << screenAt(1280, 800, 1) << true
        << QRect(8, 40, 300, 200) << false;
    QTest::newRow("below a top panel") << QRect(10, 0, 300, 200) << true << QSize(100, 100)
                                       << screenAt(1280, 800, 1, 30) << false << QRect(10, 30, 300, 200) << false;
    // The screen's own offset counts: its right edge is 1280 + 1024 = 2304, and 2304 - 300 = 2004.
    QTest::newRow("on a second screen to the right")
        << QRect(2500, 100, 300, 200) << true << QSize(100, 100) << QRect(1280, 0, 1024, 768) << false
        << QRect(2004, 100, 300, 200) << false;
    // Only 252 of the minimum height 400 fits, so it scrolls. The minimum width with the bar, 200
    // + 16, is still below the wanted 300, which stays.
    QTest::newRow("minimum taller than the room: the room, scrolling")
        << QRect(0, 0, 300, 640) << false << QSize(200, 400) << screenAt(1024, 600, 2) << true
        << QRect(106, 40, 300, 252) << true;
    // Here the minimum width and the bar need 290 + 16 = 306, more than the wanted 300, so the
    // window grows to 306.
    QTest::newRow("options, 1024x600 at 1: taller than the room, widened for the scroll bar")
        << QRect(0, 0, 300, 640) << false << QSize(290, 600) << screenAt(1024, 600, 1) << true
        << QRect(359, 40, 306, 552) << true;
    QTest::newRow("minimum wider than the room: the room, scrolling")
        << QRect(0, 0, 662, 388) << false << QSize(600, 200) << screenAt(1024, 600, 2) << true << QRect(8, 40, 496, 252)
        << true;
    QTest::newRow("asks for less than its minimum: the minimum")
        << QRect(0, 0, 100, 100) << true << QSize(240, 320) << screenAt(1280, 800, 1) << false << QRect(0, 0, 240, 320)
        << false;
}

void TestWindowPlacement::window_onScreenAtFittingSize()
{
    QFETCH(QRect, wanted);
    QFETCH(bool, hasPlace);
    QFETCH(QSize, minimum);
    QFETCH(QRect, available);
    QFETCH(bool, framed);
    QFETCH(QRect, geometry);
    QFETCH(bool, scrolls);

    const QMargins frame = framed ? AssumedWindowFrame : QMargins();
    const WindowPlacement placement = placeWindow(wanted, hasPlace, minimum, available, frame, ScrollBar);
    QCOMPARE(placement.geometry, geometry);
    QCOMPARE(placement.scrolls, scrolls);
    // Checks the rows as well as the code: an expected geometry whose frame leaves the screen
    // fails here even when placeWindow() returns it.
    QVERIFY(available.contains(placement.geometry.marginsAdded(frame)));
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
