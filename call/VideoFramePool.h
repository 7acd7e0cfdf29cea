#pragma once

#include <QImage>

#include <array>
#include <memory>
#include <mutex>

// The display filter's picture buffers, used again frame after frame: a frame
// handed out stays out until its last copy (the sink's, the window's) is gone,
// whatever the thread, and only then is it filled again. Frames are in the
// raster engine's own format, so that painting them converts nothing.
class VideoFramePool : public std::enable_shared_from_this<VideoFramePool>
{
public:
    // The frame being filled, the sink's latest and the one on screen, and one to spare.
    static constexpr int Capacity = 4;
    static constexpr QImage::Format Format = QImage::Format_RGB32;

    static std::shared_ptr<VideoFramePool> create();
    VideoFramePool(const VideoFramePool &) = delete;
    VideoFramePool &operator=(const VideoFramePool &) = delete;

    // A frame of this size to fill, its pixels undefined; a null image when
    // every buffer is still out. Buffers of another size are let go.
    QImage take(QSize size);

private:
    struct Buffer
    {
        VideoFramePool *pool = nullptr;
        std::unique_ptr<uchar[]> pixels;
        QSize size;
        bool out = false;
        // While out: the pool lives on for the frame's return, even after its filter is gone.
        std::shared_ptr<VideoFramePool> keptAlive;
    };

    VideoFramePool();
    Buffer *freeBufferLocked(QSize size);
    static void giveBack(void *buffer);

    std::mutex lock;
    std::array<Buffer, Capacity> buffers;
    QSize currentSize;
};
