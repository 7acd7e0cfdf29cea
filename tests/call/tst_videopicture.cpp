// The call window's picture widget on its own, fed through its sink from a
// thread of its own as the video thread does, read back with QWidget::grab.
// Run at the screen's scale factor 1 and 2 (QT_SCALE_FACTOR).

#include "call/VideoFrameSink.h"
#include "call/VideoPictureWidget.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

#include <memory>
#include <thread>

namespace {
QImage solid(QSize size, QColor colour)
{
    QImage frame(size, QImage::Format_RGBA8888);
    frame.fill(colour);
    return frame;
}

// Hands the frame over from another thread, as the display filter does.
void putFromVideoThread(VideoPictureWidget &widget, const QImage &frame, QSize pictureSize = {})
{
    std::shared_ptr<VideoFrameSink> sink = widget.sink();
    std::thread([sink, frame, pictureSize] { sink->putFrame(frame, pictureSize); }).join();
}

QImage grabbed(QWidget &widget)
{
    return widget.grab().toImage();
}

bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 8 && qGreen(pixel) < 8 && qBlue(pixel) < 8;
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
}

bool isBlue(QRgb pixel)
{
    return qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) > 240;
}

// The picture of that colour where it belongs in the widget (in its
// coordinates), black bars around it.
void checkPicture(QWidget &widget, QRect picture, bool (*isColour)(QRgb))
{
    QImage shot;
    QTRY_VERIFY(isColour((shot = grabbed(widget)).pixel(shot.rect().center())));
    const qreal ratio = widget.devicePixelRatioF();
    QCOMPARE(shot.size(), widget.size() * ratio);
    auto at = [&](int x, int y) { return shot.pixel(qRound(x * ratio), qRound(y * ratio)); };
    const QRect inside = picture.adjusted(2, 2, -2, -2);
    auto where = [](QPoint point) { return QStringLiteral("%1,%2").arg(point.x()).arg(point.y()).toLatin1(); };
    for (const QPoint &corner : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()})
        QVERIFY2(isColour(at(corner.x(), corner.y())), where(corner).constData());
    // Just outside the picture, in the middle of each side: a bar, or the widget's edge.
    const QRect outside = picture.adjusted(-2, -2, 2, 2);
    const QPoint middle = picture.center();
    for (const QPoint &bar : {QPoint(outside.left(), middle.y()), QPoint(outside.right(), middle.y()),
                              QPoint(middle.x(), outside.top()), QPoint(middle.x(), outside.bottom())})
        if (widget.rect().contains(bar))
            QVERIFY2(isBlack(at(bar.x(), bar.y())), where(bar).constData());
}

// What the window shows, as painted into it (not painted anew as grab() does):
// the parts that a repaint left out show their old pixels.
QImage onScreen(QWidget &widget)
{
    return widget.screen()->grabWindow(widget.winId()).toImage();
}
} // namespace

class VideoPictureTest : public QObject
{
    Q_OBJECT

private slots:
    // Before the first picture: black, with the notice in light writing in the middle.
    void beforeTheFirstFrame_showsTheWaitingNotice()
    {
        VideoPictureWidget widget;
        widget.resize(400, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const QImage shot = grabbed(widget);
        QVERIFY(isBlack(shot.pixel(2, 2)));
        int light = 0;
        const int middle = shot.height() / 2;
        for (int x = 0; x < shot.width(); ++x)
            light += qGray(shot.pixel(x, middle)) > 128 || qGray(shot.pixel(x, middle - shot.height() / 60)) > 128;
        QVERIFY2(light > 5, "no notice written");
        QVERIFY(!VideoPictureWidget::waitingText().isEmpty());
    }

    void aspectRatioKept_data()
    {
        QTest::addColumn<QSize>("widgetSize");
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<QRect>("picture"); // in the widget's coordinates
        QTest::newRow("same shape") << QSize(400, 300) << QSize(640, 480) << QRect(0, 0, 400, 300);
        QTest::newRow("taller widget: bars above and below")
            << QSize(400, 400) << QSize(640, 480) << QRect(0, 50, 400, 300);
        QTest::newRow("wider widget: bars left and right")
            << QSize(600, 300) << QSize(640, 480) << QRect(100, 0, 400, 300);
        QTest::newRow("smaller picture, scaled up") << QSize(500, 600) << QSize(176, 144) << QRect(0, 95, 500, 409);
    }

    // The picture as large as fits, centred, black bars around; scaled with the
    // window, at the screen's resolution. The first frame is scaled by the
    // window, which then tells the sink its size; the next comes at that size,
    // as the display filter converts it, and is drawn as it is.
    void aspectRatioKept()
    {
        QFETCH(QSize, widgetSize);
        QFETCH(QSize, frameSize);
        QFETCH(QRect, picture);

        VideoPictureWidget widget;
        widget.resize(widgetSize);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const qreal ratio = widget.devicePixelRatioF();
        putFromVideoThread(widget, solid(frameSize, Qt::red));
        checkPicture(widget, picture, &isRed);
        if (QTest::currentTestFailed())
            return;

        const QSize told = widget.sink()->displaySize(frameSize);
        QCOMPARE(told, picture.size() * ratio);
        putFromVideoThread(widget, solid(told, Qt::blue), frameSize);
        checkPicture(widget, picture, &isBlue);
    }

    // A picture with as many pixels as the widget has device pixels is drawn
    // pixel for pixel: its one-pixel stripes stay sharp at any scale factor.
    void picture_drawnAtTheScreensResolution()
    {
        VideoPictureWidget widget;
        widget.resize(320, 240);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const qreal ratio = widget.devicePixelRatioF();
        QImage stripes(QSize(320, 240) * ratio, QImage::Format_RGBA8888);
        for (int x = 0; x < stripes.width(); ++x)
            for (int y = 0; y < stripes.height(); ++y)
                stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        putFromVideoThread(widget, stripes);
        QImage shot;
        QTRY_VERIFY(!isBlack((shot = grabbed(widget)).pixel(1, shot.height() / 2)));
        const int y = shot.height() / 2;
        for (int x = 0; x < 16; ++x)
            QVERIFY2(qGray(shot.pixel(x, y)) == (x % 2 ? 255 : 0), qPrintable(QString::number(x)));
    }

    // A frame of another shape: its bars are painted over the old picture; a
    // frame of the same size (which repaints the picture's area alone) replaces
    // the whole picture.
    void nextFrames_pictureAndBarsRepainted()
    {
        VideoPictureWidget widget;
        widget.resize(400, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        if (widget.devicePixelRatioF() != 1)
            QSKIP("Qt 5's offscreen screen grabs the top left of the window only at other scale factors");
        QImage shot;
        putFromVideoThread(widget, solid(QSize(640, 480), Qt::red));
        QTRY_VERIFY(isRed((shot = onScreen(widget)).pixel(5, 150)));

        // 150 by 300 in the middle: bars over the sides of the red picture.
        putFromVideoThread(widget, solid(QSize(240, 480), Qt::blue));
        QTRY_VERIFY(isBlue((shot = onScreen(widget)).pixel(200, 150)));
        for (const QPoint &bar : {QPoint(5, 150), QPoint(120, 5), QPoint(280, 295), QPoint(395, 150)})
            QVERIFY2(isBlack(shot.pixel(bar)), qPrintable(QStringLiteral("%1,%2").arg(bar.x()).arg(bar.y())));

        putFromVideoThread(widget, solid(QSize(240, 480), Qt::red));
        QTRY_VERIFY(isRed((shot = onScreen(widget)).pixel(200, 150)));
        for (const QPoint &corner : {QPoint(127, 2), QPoint(272, 2), QPoint(127, 297), QPoint(272, 297)})
            QVERIFY2(isRed(shot.pixel(corner)), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        QVERIFY(isBlack(shot.pixel(5, 150)));
    }

    // Frames keep coming after the widget is gone (the filter holds the sink):
    // nothing reaches the deleted widget.
    void widgetDeleted_framesStillArrive()
    {
        auto widget = std::make_unique<VideoPictureWidget>();
        std::shared_ptr<VideoFrameSink> sink = widget->sink();
        widget->show();
        std::thread video([sink] {
            for (int i = 0; i < 200; ++i)
                sink->putFrame(solid(QSize(64, 48), i % 2 ? Qt::red : Qt::blue));
        });
        QTest::qWait(1);
        widget.reset();
        video.join();
        QCoreApplication::processEvents();
        QCOMPARE(sink->latestFrame().size(), QSize(64, 48));
    }
};

DOMIVOX_TEST_MAIN(VideoPictureTest, QApplication)
#include "tst_videopicture.moc"
