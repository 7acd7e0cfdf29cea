// The display filter and its frame sink, without a call: pictures handed to the
// filter as the library's decoder would, the filter's RGB32 frames read back.

#include "call/SinkDisplayFilter.h"
#include "call/VideoFrameSink.h"
#include "tests/call/LogCapture.h"
#include "tests/support/TestMain.h"

#include <mediastreamer2/msfactory.h>
#include <mediastreamer2/msfilter.h>
#include <mediastreamer2/msinterfaces.h>
#include <mediastreamer2/msvideo.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {
// Limited-range BT.601, as the decoders give it.
struct Yuv
{
    // Y runs from 16 (black) to 235 (white); U and V are centred on 128, so any grey is {y, 128,
    // 128}.
    uint8_t y, u, v;
};

// The block returned is the caller's until it is put into the filter's queue, which then owns it.
mblk_t *solidFrame(int width, int height, Yuv colour)
{
    // Only a description: its planes point into the block's own buffer, so writing through them
    // fills the frame, and it may go out of scope.
    MSPicture picture;
    mblk_t *frame = ms_yuv_buf_alloc(&picture, width, height);
    // Whole strides are filled, since a row may be longer in memory than the picture is wide.
    std::memset(picture.planes[0], colour.y, size_t(picture.strides[0]) * height);
    // A chroma row serves two picture rows. Rounding up gives the last row of an odd height its
    // colour too: 7 rows need 4.
    std::memset(picture.planes[1], colour.u, size_t(picture.strides[1]) * ((height + 1) / 2));
    std::memset(picture.planes[2], colour.v, size_t(picture.strides[2]) * ((height + 1) / 2));
    return frame;
}

// In RGB about (254, 0, 0): 1.164 * (81 - 16) + 1.596 * (240 - 128) for red, while green and blue
// come out just below 0 and are clamped.
constexpr Yuv red{81, 90, 240};
constexpr Yuv blue{41, 240, 110};

// The left half of one colour, the right half of another (for a picture's
// orientation through halving and scaling).
mblk_t *halvesFrame(int width, int height, Yuv left, Yuv right)
{
    MSPicture picture;
    mblk_t *frame = ms_yuv_buf_alloc(&picture, width, height);
    const int chromaWidth = (width + 1) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.planes[0][y * picture.strides[0] + x] = x < width / 2 ? left.y : right.y;
    // One chroma sample covers two by two pixels. At a width of 642 the brightness changes at
    // column 321 but the colour at 2 * 160 = 320, so the columns next to the edge may be mixed and
    // the checks keep clear of them.
    for (int y = 0; y < (height + 1) / 2; ++y)
        for (int x = 0; x < chromaWidth; ++x) {
            const Yuv &colour = x < chromaWidth / 2 ? left : right;
            picture.planes[1][y * picture.strides[1] + x] = colour.u;
            picture.planes[2][y * picture.strides[2] + x] = colour.v;
        }
    return frame;
}

// Colours may differ a little per channel, as the conversion rounds, but alpha must be exactly
// 255: a frame left partly transparent fails.
bool near(QRgb pixel, QColor expected)
{
    const int tolerance = 4;
    return qAbs(qRed(pixel) - expected.red()) <= tolerance && qAbs(qGreen(pixel) - expected.green()) <= tolerance
           && qAbs(qBlue(pixel) - expected.blue()) <= tolerance && qAlpha(pixel) == 255;
}

// One filter of a media factory of its own, fed by hand through its input queue.
class FilterUnderTest
{
public:
    // The filter type has to be registered before it can be created by name. The filter then keeps
    // the address of the input member, so this object must stay where it is while the filter
    // lives.
    FilterUnderTest()
        : factory(ms_factory_new())
    {
        registerSinkDisplayFilter(factory);
        filter = ms_factory_create_filter_from_name(factory, SinkDisplayFilterName);
        ms_queue_init(&input);
        if (filter)
            filter->inputs[0] = &input;
    }
    // The filter goes before the factory that made it. A test may have destroyed it already;
    // destroyFilter() then does nothing.
    ~FilterUnderTest()
    {
        destroyFilter();
        ms_factory_destroy(factory);
    }

    void destroyFilter()
    {
        if (!filter)
            return;
        // Frees the pictures that were queued but never processed.
        ms_queue_flush(&input);
        // The queue is a member of this object, not the filter's, so it is unhooked before the
        // filter goes.
        filter->inputs[0] = nullptr;
        ms_filter_destroy(filter);
        filter = nullptr;
    }

    // The method takes a pointer to its argument, hence the address of id; the id itself is the
    // sink's address. Returns 0 on success.
    int setWindowId(void *id) { return ms_filter_call_method(filter, MS_VIDEO_DISPLAY_SET_NATIVE_WINDOW_ID, &id); }
    // Stands in for one tick of the library's ticker. It runs on the calling thread, so the result
    // can be read from the sink as soon as it returns. Frames already in the queue are handled in
    // the same call.
    void feed(mblk_t *frame)
    {
        ms_queue_put(&input, frame);
        filter->desc->process(filter);
    }

    MSFactory *factory;
    MSFilter *filter = nullptr;
    MSQueue input;
};
} // namespace

class SinkDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void picture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("u");
        QTest::addColumn<int>("v");
        QTest::addColumn<QColor>("rgb");
        QTest::newRow("white, VGA") << QSize(640, 480) << 235 << 128 << 128 << QColor(255, 255, 255);
        QTest::newRow("black, CIF") << QSize(352, 288) << 16 << 128 << 128 << QColor(0, 0, 0);
        // Red and blue tell the channel order apart.
        QTest::newRow("red, 720p") << QSize(1280, 720) << 81 << 90 << 240 << QColor(255, 0, 0);
        QTest::newRow("blue, QVGA") << QSize(320, 240) << 41 << 240 << 110 << QColor(0, 0, 255);
        QTest::newRow("green") << QSize(320, 240) << 145 << 54 << 34 << QColor(0, 255, 0);
    }

    void picture()
    {
        QFETCH(QSize, size);
        QFETCH(int, y);
        QFETCH(int, u);
        QFETCH(int, v);
        QFETCH(QColor, rgb);

        FilterUnderTest display;
        QVERIFY(display.filter);
        // Held by a shared_ptr, not on the stack: the filter is given the bare address but takes a
        // share of its own from it.
        auto sink = std::make_shared<VideoFrameSink>();
        QCOMPARE(display.setWindowId(sink.get()), 0);
        display.feed(solidFrame(size.width(), size.height(), {uint8_t(y), uint8_t(u), uint8_t(v)}));

        const QImage frame = sink->latestFrame();
        QCOMPARE(frame.size(), size);
        QCOMPARE(frame.format(), QImage::Format_RGB32);
        // The first pixel, the centre and the very last one (639,479 for VGA): a wrong stride or a
        // missing last row or column would show at one of them.
        for (const QPoint &at :
             {QPoint(0, 0), QPoint(size.width() / 2, size.height() / 2), QPoint(size.width() - 1, size.height() - 1)})
            QVERIFY2(
                near(frame.pixel(at), rgb),
                qPrintable(QStringLiteral("%1,%2: %3").arg(at.x()).arg(at.y()).arg(QColor(frame.pixel(at)).name())));
        // Starts at zero so that the size compared below can only be the filter's answer.
        MSVideoSize told{0, 0};
        ms_filter_call_method(display.filter, MS_FILTER_GET_VIDEO_SIZE, &told);
        QCOMPARE(QSize(told.width, told.height), size);
    }

    // A new size mid-call (the panel changes its resolution): the next frame has it.
    void sizeChange_nextFrameHasTheNewSize()
    {
        FilterUnderTest display;
        auto sink = std::make_shared<VideoFrameSink>();
        display.setWindowId(sink.get());
        display.feed(solidFrame(352, 288, {235, 128, 128}));
        display.feed(solidFrame(640, 480, {81, 90, 240}));
        QCOMPARE(sink->latestFrame().size(), QSize(640, 480));
        // This point lies outside the first picture of 352x288, so its colour can only come from
        // the second.
        QVERIFY(near(sink->latestFrame().pixel(600, 400), QColor(255, 0, 0)));
    }

    void oversized_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shown");
        // The other side is kept at 16, so that one side alone decides, and the buffers stay
        // small.
        QTest::newRow("the widest shown") << QSize(MaxDisplayedSide, 16) << true;
        QTest::newRow("the tallest shown") << QSize(16, MaxDisplayedSide) << true;
        QTest::newRow("one column too wide") << QSize(MaxDisplayedSide + 1, 16) << false;
        QTest::newRow("one row too tall") << QSize(16, MaxDisplayedSide + 1) << false;
    }

    // A picture larger than any screen is dropped, the one before it stays, and
    // the debug output says so once however many come.
    void oversized()
    {
        QFETCH(QSize, size);
        QFETCH(bool, shown);
        FilterUnderTest display;
        auto sink = std::make_shared<VideoFrameSink>();
        display.setWindowId(sink.get());
        DebugCapture debug;
        // A small white picture goes first: it is the one that must still be there when the large
        // ones are dropped.
        display.feed(solidFrame(64, 48, {235, 128, 128}));
        for (int i = 0; i < 3; ++i)
            display.feed(solidFrame(size.width(), size.height(), {81, 90, 240}));
        QCOMPARE(sink->latestFrame().size(), shown ? size : QSize(64, 48));
        // The small picture plus three large ones make 4; if those are dropped, only the first was
        // counted.
        QCOMPARE(sink->frameCount(), shown ? 4 : 1);
        const QStringList told = debug.lines().filter(QStringLiteral("larger than 4096x4096"));
        QCOMPARE(told.size(), shown ? 0 : 1);
        // The next call of a filter of its own says it again.
        if (shown)
            return;
        // It shares the sink but is a new filter, so the message is held back per filter, not per
        // sink or process: one from each makes 2.
        FilterUnderTest nextCall;
        nextCall.setWindowId(sink.get());
        nextCall.feed(solidFrame(size.width(), size.height(), {81, 90, 240}));
        QCOMPARE(debug.lines().filter(QStringLiteral("larger than 4096x4096")).size(), 2);
    }

    // Frames of changing sizes, each kept by the window while the next ones come:
    // none is written over while held, each has its own size and colour.
    void changingSizes_heldFramesUntouched()
    {
        FilterUnderTest display;
        auto sink = std::make_shared<VideoFrameSink>();
        display.setWindowId(sink.get());
        struct Step
        {
            QSize size;
            Yuv yuv;
            QColor rgb;
        };
        const Step steps[] = {{{352, 288}, {235, 128, 128}, Qt::white},
                              {{640, 480}, {81, 90, 240}, Qt::red},
                              {{352, 288}, {41, 240, 110}, Qt::blue},
                              {{352, 288}, {145, 54, 34}, Qt::green},
                              {{1280, 720}, {16, 128, 128}, Qt::black}};
        QVector<QImage> held;
        for (const Step &step : steps) {
            display.feed(solidFrame(step.size.width(), step.size.height(), step.yuv));
            // The copy shares its pixels with the sink's frame, so the filter has to leave that
            // buffer alone while it is held here.
            held.append(sink->latestFrame());
            if (held.size() > 2)
                held.removeFirst(); // the window lets the older go
            QCOMPARE(held.last().size(), step.size);
        }
        // With two kept at a time, the fourth and fifth pictures are left: green at 352x288, then
        // black at 1280x720.
        QVERIFY(near(held[0].pixel(300, 200), Qt::green));
        QVERIFY(near(held[1].pixel(1200, 700), Qt::black));
        QCOMPARE(sink->frameCount(), 5);
    }

    // Several pictures in one tick: only the newest is converted.
    void severalPicturesInATick_newestShown()
    {
        FilterUnderTest display;
        auto sink = std::make_shared<VideoFrameSink>();
        display.setWindowId(sink.get());
        // Queued without running the filter, so this black picture and the white one below wait
        // together for a single tick.
        ms_queue_put(&display.input, solidFrame(64, 48, {16, 128, 128}));
        display.feed(solidFrame(64, 48, {235, 128, 128}));
        QVERIFY(near(sink->latestFrame().pixel(10, 10), QColor(255, 255, 255)));
        // The older picture was taken out as well, not left for the next tick.
        QVERIFY(ms_queue_empty(&display.input));
    }

    void noSink_data()
    {
        QTest::addColumn<quintptr>("id");
        QTest::newRow("none given (0)") << quintptr(0);
        QTest::newRow("no display (-1)") << quintptr(-1);
        QTest::newRow("another kind of window (an X window number)") << quintptr(0x2a00007);
        auto gone = std::make_shared<VideoFrameSink>();
        const quintptr goneId = quintptr(gone.get());
        // The last share goes here, leaving a number that once was a sink's address. The filter
        // has to recognise that without reading the memory behind it.
        gone.reset();
        QTest::newRow("a sink already gone") << goneId;
    }

    // No sink: the pictures are dropped, and the library is told no window.
    void noSink()
    {
        QFETCH(quintptr, id);
        FilterUnderTest display;
        QCOMPARE(display.setWindowId(reinterpret_cast<void *>(id)), 0);
        display.feed(solidFrame(64, 48, {235, 128, 128}));
        // Pictures are taken from the queue even with nowhere to show them; otherwise they would
        // pile up for the length of a call.
        QVERIFY(ms_queue_empty(&display.input));
        // Any address but null, so that the null compared below must have been written by the
        // filter.
        void *told = &display;
        ms_filter_call_method(display.filter, MS_VIDEO_DISPLAY_GET_NATIVE_WINDOW_ID, &told);
        QCOMPARE(told, nullptr);
    }

    // The window may go first: the filter's share keeps the sink until the filter goes.
    void sinkReleasedByTheWindow_filterKeepsIt()
    {
        FilterUnderTest display;
        auto sink = std::make_shared<VideoFrameSink>();
        // Watches the sink without keeping it alive, so expired() tells whether the filter still
        // has its share.
        std::weak_ptr<VideoFrameSink> watch = sink;
        display.setWindowId(sink.get());
        sink.reset();
        QVERIFY(!watch.expired());
        display.feed(solidFrame(64, 48, {235, 128, 128}));
        QCOMPARE(watch.lock()->latestFrame().size(), QSize(64, 48));
        display.destroyFilter();
        QVERIFY(watch.expired());
    }

    void displaySize_data()
    {
        QTest::addColumn<QSize>("toldFor");
        QTest::addColumn<QSize>("told");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("displayed");
        QTest::newRow("nothing told yet") << QSize() << QSize() << QSize(640, 480) << QSize(640, 480);
        // Halving gives 640x360, still larger than 487x274 on both sides, so the scaling that
        // follows only has to shrink it.
        QTest::newRow("told for this picture: halved, then scaled")
            << QSize(1280, 720) << QSize(487, 274) << QSize(1280, 720) << QSize(487, 274);
        QTest::newRow("told for this picture: halved exactly")
            << QSize(640, 480) << QSize(320, 240) << QSize(640, 480) << QSize(320, 240);
        // Half would be 320x240, smaller than the 400x300 wanted, so the full picture is scaled
        // instead.
        QTest::newRow("told for this picture: scaled down, not halved")
            << QSize(640, 480) << QSize(400, 300) << QSize(640, 480) << QSize(400, 300);
        // The halves would be 321x241, both odd.
        QTest::newRow("a size that does not halve evenly: scaled")
            << QSize(642, 482) << QSize(300, 225) << QSize(642, 482) << QSize(300, 225);
        QTest::newRow("told for this picture: scaled up (a screen at 200 %)")
            << QSize(176, 144) << QSize(704, 576) << QSize(176, 144) << QSize(704, 576);
        QTest::newRow("told for the panel's former size: as sent")
            << QSize(640, 480) << QSize(320, 240) << QSize(1280, 720) << QSize(1280, 720);
        QTest::newRow("told its own size: as sent")
            << QSize(320, 240) << QSize(320, 240) << QSize(320, 240) << QSize(320, 240);
    }

    // Converted at the size the window draws it at, as long as that size was
    // said for pictures of this size; the window is told the panel's size.
    void displaySize()
    {
        QFETCH(QSize, toldFor);
        QFETCH(QSize, told);
        QFETCH(QSize, picture);
        QFETCH(QSize, displayed);
        FilterUnderTest display;
        auto sink = std::make_shared<VideoFrameSink>();
        display.setWindowId(sink.get());
        // QSize() is invalid and stands for a window that has not told its size yet.
        if (told.isValid())
            sink->setDisplaySize(toldFor, told);
        display.feed(halvesFrame(picture.width(), picture.height(), red, blue));

        const VideoFrameSink::DisplayFrame shown = sink->takeFrameForDisplay();
        QCOMPARE(shown.image.size(), displayed);
        // Stays the size of the picture sent, even where the image was scaled.
        QCOMPARE(shown.pictureSize, picture);
        const int middle = displayed.height() / 2;
        // At a width of 487 these are columns 1 and 240, and below 246 and 485: near each outer
        // edge and three columns from the middle, clear of the blend there. A mirrored picture
        // would fail.
        for (const int x : {1, displayed.width() / 2 - 3})
            QVERIFY2(near(shown.image.pixel(x, middle), QColor(255, 0, 0)), qPrintable(QString::number(x)));
        for (const int x : {displayed.width() / 2 + 3, displayed.width() - 2})
            QVERIFY2(near(shown.image.pixel(x, middle), QColor(0, 0, 255)), qPrintable(QString::number(x)));
    }

    // Each frame notifies once, and not again until the notified one has taken it.
    void notices_oneUntilTaken()
    {
        VideoFrameSink sink;
        // Atomic because the notifier can run on the thread that puts the frame, while the count
        // is read here.
        std::atomic<int> notices{0};
        sink.setNotifier([&] { ++notices; });
        QImage frame(8, 8, QImage::Format_RGBA8888);
        std::thread video([&] {
            sink.putFrame(frame);
            sink.putFrame(frame);
        });
        // Both frames are in before the count is read, and none has been taken, so the second must
        // have stayed silent.
        video.join();
        QCOMPARE(notices.load(), 1);
        QCOMPARE(sink.takeFrameForDisplay().image.size(), QSize(8, 8));
        sink.putFrame(frame);
        QCOMPARE(notices.load(), 2);
        sink.setNotifier({});
        // Takes the waiting frame first. Otherwise the next one would be silent anyway, and the
        // check would not show that the notifier is gone.
        sink.takeFrameForDisplay();
        sink.putFrame(frame);
        QCOMPARE(notices.load(), 2);
    }
};

DOMIVOX_TEST_MAIN(SinkDisplayTest, QCoreApplication)
#include "tst_sinkdisplay.moc"
