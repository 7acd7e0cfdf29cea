#include "call/VideoFramePool.h"

#include <new>

namespace {
// Rows on 64 bytes: the converter's vector code works on whole aligned rows.
qsizetype bytesPerLine(QSize size)
{
    return (qsizetype(size.width()) * 4 + 63) / 64 * 64;
}
} // namespace

std::shared_ptr<VideoFramePool> VideoFramePool::create()
{
    return std::shared_ptr<VideoFramePool>(new VideoFramePool);
}

VideoFramePool::VideoFramePool()
{
    for (Buffer &buffer : buffers)
        buffer.pool = this;
}

QImage VideoFramePool::take(QSize size)
{
    Buffer *buffer = nullptr;
    {
        const std::lock_guard<std::mutex> locker(lock);
        buffer = freeBufferLocked(size);
        if (!buffer)
            return {};
        buffer->out = true;
        buffer->keptAlive = shared_from_this();
    }
    return QImage(buffer->pixels.get(), size.width(), size.height(), bytesPerLine(size), Format, &giveBack, buffer);
}

VideoFramePool::Buffer *VideoFramePool::freeBufferLocked(QSize size)
{
    if (size != currentSize) {
        currentSize = size;
        for (Buffer &buffer : buffers)
            if (!buffer.out)
                buffer.pixels.reset();
    }
    Buffer *empty = nullptr;
    for (Buffer &buffer : buffers) {
        if (buffer.out)
            continue;
        if (buffer.pixels)
            return &buffer;
        if (!empty)
            empty = &buffer;
    }
    if (!empty)
        return nullptr;
    // Without the memory for it the frame is dropped, the call goes on.
    empty->pixels.reset(new (std::nothrow) uchar[size_t(bytesPerLine(size)) * size_t(size.height())]);
    empty->size = size;
    return empty->pixels ? empty : nullptr;
}

// QImage's clean-up: the frame's last copy is gone, on whichever thread held it.
void VideoFramePool::giveBack(void *data)
{
    auto *buffer = static_cast<Buffer *>(data);
    std::shared_ptr<VideoFramePool> last;
    {
        const std::lock_guard<std::mutex> locker(buffer->pool->lock);
        buffer->out = false;
        if (buffer->size != buffer->pool->currentSize)
            buffer->pixels.reset();
        last.swap(buffer->keptAlive);
    }
    // The pool itself may go here, with its lock no longer held.
}
