#include "call/VideoFrameSink.h"

#include "call/VideoFramePool.h"
#include "core/FreedMemory.h"

#include <QPainter>

#include <set>

namespace {
// Every sink alive, so that a window id is only taken for one when it is one.
std::mutex sinksLock;
std::set<const VideoFrameSink *> sinks;
} // namespace

VideoFrameSink::VideoFrameSink()
    : displayPool(VideoFramePool::create())
{
    const std::lock_guard<std::mutex> locker(sinksLock);
    sinks.insert(this);
}

VideoFrameSink::~VideoFrameSink()
{
    {
        const std::lock_guard<std::mutex> locker(sinksLock);
        sinks.erase(this);
    }
    // The call's last picture goes, after its engine and core (which hold this
    // sink until then): what the call's threads freed goes back with it.
    frame = QImage();
    displayed = QImage();
    FreedMemory::giveBack();
}

std::shared_ptr<VideoFrameSink> VideoFrameSink::fromWindowId(void *id)
{
    const std::lock_guard<std::mutex> locker(sinksLock);
    const auto found = sinks.find(static_cast<const VideoFrameSink *>(id));
    // Not owned (any more): its last share is going, and it with it.
    return found == sinks.end() ? nullptr : const_cast<VideoFrameSink *>(*found)->weak_from_this().lock();
}

QImage VideoFrameSink::scaledForDisplay(const QImage &picture)
{
    QSize target;
    {
        const std::lock_guard<std::mutex> locker(lock);
        if (picture.size() == displaySizeFor)
            target = displaySize;
    }
    if (target.isEmpty() || target == picture.size())
        return picture;
    QImage scaled = displayPool->take(target);
    if (scaled.isNull())
        return picture;
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(scaled.rect(), picture);
    return scaled;
}

void VideoFrameSink::putFrame(const QImage &newFrame)
{
    QImage forDisplay = scaledForDisplay(newFrame);
    const std::lock_guard<std::mutex> locker(lock);
    frame = newFrame;
    displayed = std::move(forDisplay);
    ++framesPut;
    if (noticePending || !notifier)
        return;
    noticePending = true;
    notifier();
}

QImage VideoFrameSink::latestFrame() const
{
    const std::lock_guard<std::mutex> locker(lock);
    return frame;
}

int VideoFrameSink::frameCount() const
{
    const std::lock_guard<std::mutex> locker(lock);
    return framesPut;
}

VideoFrameSink::DisplayFrame VideoFrameSink::takeFrameForDisplay()
{
    const std::lock_guard<std::mutex> locker(lock);
    noticePending = false;
    return {displayed, frame.size()};
}

void VideoFrameSink::setDisplaySize(QSize pictureSize, QSize newDisplaySize)
{
    const std::lock_guard<std::mutex> locker(lock);
    displaySizeFor = pictureSize;
    displaySize = newDisplaySize;
}

void VideoFrameSink::setNotifier(Notifier newNotifier)
{
    const std::lock_guard<std::mutex> locker(lock);
    notifier = std::move(newNotifier);
    noticePending = false;
}
