#include "call/VideoFrameSink.h"

#include "core/FreedMemory.h"

#include <set>

namespace {
// Every sink alive, so that a window id is only taken for one when it is one.
std::mutex sinksLock;
std::set<const VideoFrameSink *> sinks;
} // namespace

VideoFrameSink::VideoFrameSink()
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
    FreedMemory::giveBack();
}

std::shared_ptr<VideoFrameSink> VideoFrameSink::fromWindowId(void *id)
{
    const std::lock_guard<std::mutex> locker(sinksLock);
    const auto found = sinks.find(static_cast<const VideoFrameSink *>(id));
    // Not owned (any more): its last share is going, and it with it.
    return found == sinks.end() ? nullptr : const_cast<VideoFrameSink *>(*found)->weak_from_this().lock();
}

void VideoFrameSink::putFrame(const QImage &newFrame, QSize newPictureSize)
{
    const std::lock_guard<std::mutex> locker(lock);
    frame = newFrame;
    pictureSize = newPictureSize.isValid() ? newPictureSize : newFrame.size();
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
    return {frame, pictureSize};
}

void VideoFrameSink::setDisplaySize(QSize forPictureSize, QSize displaySize)
{
    const std::lock_guard<std::mutex> locker(lock);
    toldFor = forPictureSize;
    told = displaySize;
}

QSize VideoFrameSink::displaySize(QSize ofPictureSize) const
{
    const std::lock_guard<std::mutex> locker(lock);
    return ofPictureSize == toldFor ? told : QSize();
}

void VideoFrameSink::setNotifier(Notifier newNotifier)
{
    const std::lock_guard<std::mutex> locker(lock);
    notifier = std::move(newNotifier);
    noticePending = false;
}
