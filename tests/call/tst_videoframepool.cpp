// The display filter's pool of picture buffers: a buffer is filled again only
// once every copy of its frame is gone, whichever thread let go last.

#include "call/VideoFramePool.h"
#include "tests/support/TestMain.h"

#include <QVector>

#include <memory>
#include <thread>
#include <vector>

class VideoFramePoolTest : public QObject
{
    Q_OBJECT

private slots:
    void frame_inThePaintersFormat()
    {
        auto pool = VideoFramePool::create();
        const QImage frame = pool->take(QSize(33, 7));
        QCOMPARE(frame.size(), QSize(33, 7));
        QCOMPARE(frame.format(), QImage::Format_RGB32);
        QVERIFY(frame.bytesPerLine() >= 33 * 4);
    }

    // The same pixels come back once the frame and all its copies are gone, and
    // not while one copy is kept.
    void buffer_reusedOnlyAfterItsLastCopy()
    {
        auto pool = VideoFramePool::create();
        QImage first = pool->take(QSize(64, 48));
        const uchar *firstPixels = first.constBits();
        QImage kept = first;
        first = QImage();
        QVector<QImage> others;
        for (int i = 1; i < VideoFramePool::Capacity; ++i) {
            others.append(pool->take(QSize(64, 48)));
            QVERIFY(!others.last().isNull());
            QVERIFY(others.last().constBits() != firstPixels);
        }
        QVERIFY2(pool->take(QSize(64, 48)).isNull(), "a buffer still held was handed out again");
        kept = QImage();
        QCOMPARE(pool->take(QSize(64, 48)).constBits(), firstPixels);
    }

    // A new size: the old buffers go as they come back, and the pool's full
    // capacity is of the new size once they all have.
    void sizeChange_oldBuffersLetGoAsTheyReturn()
    {
        auto pool = VideoFramePool::create();
        QImage old = pool->take(QSize(64, 48));
        QVector<QImage> resized;
        for (int i = 0; i < VideoFramePool::Capacity; ++i)
            resized.append(pool->take(QSize(1280, 720)));
        QVERIFY(!resized[VideoFramePool::Capacity - 2].isNull());
        QVERIFY2(resized.last().isNull(), "more buffers out than the pool holds");
        old = QImage();
        resized.last() = pool->take(QSize(1280, 720));
        QCOMPARE(resized.last().size(), QSize(1280, 720));
        // Every row of the new size can be written.
        resized.last().fill(Qt::red);
        QCOMPARE(resized.last().pixel(1279, 719), qRgb(255, 0, 0));
    }

    // The filter (and its pool) may go while the window still shows a frame.
    void frame_outlivesThePool()
    {
        auto pool = VideoFramePool::create();
        std::weak_ptr<VideoFramePool> watch = pool;
        QImage frame = pool->take(QSize(16, 16));
        pool.reset();
        QVERIFY(!watch.expired());
        frame.fill(Qt::blue);
        QCOMPARE(frame.pixel(15, 15), qRgb(0, 0, 255));
        frame = QImage();
        QVERIFY(watch.expired());
    }

    // Frames let go on other threads, as by the window, while new ones are taken:
    // every buffer is back once they are done.
    void framesReturnedFromOtherThreads()
    {
        auto pool = VideoFramePool::create();
        std::vector<std::thread> holders;
        int taken = 0;
        for (int round = 0; round < 200; ++round) {
            QImage frame = pool->take(QSize(32 + round % 3, 24));
            if (frame.isNull())
                continue;
            ++taken;
            frame.fill(Qt::green);
            holders.emplace_back([held = std::move(frame)]() mutable { held = QImage(); });
        }
        for (std::thread &holder : holders)
            holder.join();
        QVERIFY(taken > 0);
        QVector<QImage> all;
        for (int i = 0; i < VideoFramePool::Capacity; ++i)
            all.append(pool->take(QSize(32, 24)));
        QVERIFY(!all.last().isNull());
    }
};

DOMIVOX_TEST_MAIN(VideoFramePoolTest, QCoreApplication)
#include "tst_videoframepool.moc"
