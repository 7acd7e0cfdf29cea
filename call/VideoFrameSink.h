#pragma once

#include <QImage>

#include <functional>
#include <memory>
#include <mutex>

// Where the call's display filter leaves the latest decoded picture of the door
// panel, for the call window to paint. Shared by the filter (video thread) and
// the window (GUI thread), so that it outlives whichever goes last; every
// member is safe from any thread.
class VideoFrameSink : public std::enable_shared_from_this<VideoFrameSink>
{
public:
    using Notifier = std::function<void()>;

    // What the window paints: the picture, at the size it is drawn at when the
    // window had said it, and the size the panel sent.
    struct DisplayFrame
    {
        QImage image;
        QSize pictureSize;
    };

    VideoFrameSink();
    ~VideoFrameSink();
    VideoFrameSink(const VideoFrameSink &) = delete;
    VideoFrameSink &operator=(const VideoFrameSink &) = delete;

    // The sink whose address is this native window id, if it is one of ours and
    // still owned; anything else (another kind of window id) gives none.
    static std::shared_ptr<VideoFrameSink> fromWindowId(void *id);

    // Video thread. The frame must not be changed afterwards (it is shared, not
    // copied); pictureSize is the panel's, when the frame was scaled from it.
    void putFrame(const QImage &frame, QSize pictureSize = {});
    // The latest frame, as put (at the window's size once it was told); null
    // before the first.
    QImage latestFrame() const;
    // How many frames were put, for the call's figures.
    int frameCount() const;
    // The latest frame, for the one who is notified: the next frame notifies again.
    DisplayFrame takeFrameForDisplay();
    // Window: the device pixels a picture of pictureSize is drawn at, which
    // the display filter scales such pictures to.
    void setDisplaySize(QSize pictureSize, QSize displaySize);
    // Filter: the size to put a picture of this size at; empty when unknown.
    QSize displaySize(QSize pictureSize) const;
    // Called on the video thread after a frame when no notice is pending; it
    // must only post (never touch a widget). An empty one stops the notices:
    // once this returns, the previous notifier is no longer running.
    void setNotifier(Notifier notifier);

private:
    mutable std::mutex lock;
    QImage frame;
    QSize pictureSize;
    QSize toldFor;
    QSize told;
    Notifier notifier;
    bool noticePending = false;
    int framesPut = 0;
};
