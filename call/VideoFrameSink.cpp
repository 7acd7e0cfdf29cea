#include "VideoFrameSink.h"

void VideoFrameSink::putFrame(const QImage &newFrame)
{
    const std::lock_guard<std::mutex> locker(lock);
    frame = newFrame;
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

QImage VideoFrameSink::takeFrameForDisplay()
{
    const std::lock_guard<std::mutex> locker(lock);
    noticePending = false;
    return frame;
}

void VideoFrameSink::setNotifier(Notifier newNotifier)
{
    const std::lock_guard<std::mutex> locker(lock);
    notifier = std::move(newNotifier);
    noticePending = false;
}
