#include "call/SinkDisplayFilter.h"

#include "call/PictureConverter.h"
#include "call/VideoFrameSink.h"
#include "core/LogCategories.h"

#include <QDebug>

#include <mediastreamer2/msfactory.h>
#include <mediastreamer2/msfilter.h>
#include <mediastreamer2/msinterfaces.h>
#include <mediastreamer2/msvideo.h>

#include <memory>
#include <mutex>

namespace {
// The library's default display size, until the first picture tells the real one.
constexpr int DefaultWidth = MS_VIDEO_SIZE_CIF_W;
constexpr int DefaultHeight = MS_VIDEO_SIZE_CIF_H;

struct SinkDisplay
{
    std::shared_ptr<VideoFrameSink> sink;
    void *windowId = nullptr;
    PictureConverter converter;
    MSVideoSize size{DefaultWidth, DefaultHeight};
    bool oversizeTold = false;
};

// The library calls init, uninit and the methods on the core's thread and
// process on the video thread, ordered by locks of its own that ThreadSanitizer
// cannot see (it is not instrumented): every filter's state is used under this
// lock. Calls rarely overlap, so one lock for all costs nothing.
std::mutex displaysLock;

SinkDisplay *displayOf(MSFilter *filter)
{
    return static_cast<SinkDisplay *>(filter->data);
}

void init(MSFilter *filter)
{
    const std::lock_guard<std::mutex> locker(displaysLock);
    filter->data = new SinkDisplay;
}

void uninit(MSFilter *filter)
{
    const std::lock_guard<std::mutex> locker(displaysLock);
    delete displayOf(filter);
    filter->data = nullptr;
}

// A panel's picture larger than any screen is not worth its memory: dropped
// before it is converted, and said once a call.
bool tooLarge(SinkDisplay *display, const MSPicture &picture)
{
    if (picture.w <= MaxDisplayedSide && picture.h <= MaxDisplayedSide)
        return false;
    if (!display->oversizeTold)
        qCWarning(lcCall).nospace() << "Video display: pictures of " << picture.w << 'x' << picture.h
                                    << " are larger than " << MaxDisplayedSide << 'x' << MaxDisplayedSide
                                    << ", none is shown";
    display->oversizeTold = true;
    return true;
}

// At the size the window draws it, once the window has said it.
QImage toImage(SinkDisplay *display, mblk_t *frame)
{
    MSPicture picture;
    if (ms_yuv_buf_init_from_mblk(&picture, frame) != 0 || picture.w <= 0 || picture.h <= 0
        || tooLarge(display, picture))
        return {};
    display->size = {picture.w, picture.h};
    return display->converter.convert(picture, display->sink->displaySize(QSize(picture.w, picture.h)));
}

// Only the newest picture of a tick is worth converting; the preview input
// (a camera's own picture, which we never send) is dropped.
void process(MSFilter *filter)
{
    if (filter->inputs[1])
        ms_queue_flush(filter->inputs[1]);
    if (!filter->inputs[0])
        return;
    mblk_t *newest = nullptr;
    while (mblk_t *frame = ms_queue_get(filter->inputs[0])) {
        if (newest)
            freemsg(newest);
        newest = frame;
    }
    if (!newest)
        return;
    std::shared_ptr<VideoFrameSink> sink;
    QImage image;
    QSize pictureSize;
    {
        const std::lock_guard<std::mutex> locker(displaysLock);
        SinkDisplay *display = displayOf(filter);
        sink = display->sink;
        if (sink)
            image = toImage(display, newest);
        pictureSize = QSize(display->size.width, display->size.height);
    }
    freemsg(newest);
    if (sink && !image.isNull())
        sink->putFrame(image, pictureSize);
}

// The id is a VideoFrameSink owned by a shared pointer; anything else (0, -1,
// another kind of window) means no display.
int setNativeWindowId(MSFilter *filter, void *arg)
{
    void *id = *static_cast<void **>(arg);
    std::shared_ptr<VideoFrameSink> sink = VideoFrameSink::fromWindowId(id);
    const std::lock_guard<std::mutex> locker(displaysLock);
    SinkDisplay *display = displayOf(filter);
    display->sink = std::move(sink);
    display->windowId = display->sink ? id : nullptr;
    return 0;
}

int getNativeWindowId(MSFilter *filter, void *arg)
{
    const std::lock_guard<std::mutex> locker(displaysLock);
    *static_cast<void **>(arg) = displayOf(filter)->windowId;
    return 0;
}

// The size is the picture's: what the library sets beforehand is only its guess.
int setVideoSize(MSFilter *, void *)
{
    return 0;
}

int getVideoSize(MSFilter *filter, void *arg)
{
    const std::lock_guard<std::mutex> locker(displaysLock);
    *static_cast<MSVideoSize *>(arg) = displayOf(filter)->size;
    return 0;
}

// The library's decoders give YUV420P to a display filter.
int setPixFmt(MSFilter *, void *arg)
{
    return *static_cast<MSPixFmt *>(arg) == MS_YUV420P ? 0 : -1;
}

int getPixFmt(MSFilter *, void *arg)
{
    *static_cast<MSPixFmt *>(arg) = MS_YUV420P;
    return 0;
}

// The widget fits the picture to the window, with black bars; it shows no local view.
int ignored(MSFilter *, void *)
{
    return 0;
}

MSFilterMethod methods[] = {
    {MS_VIDEO_DISPLAY_SET_NATIVE_WINDOW_ID, setNativeWindowId},
    {MS_VIDEO_DISPLAY_GET_NATIVE_WINDOW_ID, getNativeWindowId},
    {MS_FILTER_SET_VIDEO_SIZE, setVideoSize},
    {MS_FILTER_GET_VIDEO_SIZE, getVideoSize},
    {MS_FILTER_SET_PIX_FMT, setPixFmt},
    {MS_FILTER_GET_PIX_FMT, getPixFmt},
    {MS_VIDEO_DISPLAY_ENABLE_AUTOFIT, ignored},
    {MS_VIDEO_DISPLAY_SET_LOCAL_VIEW_MODE, ignored},
    {MS_VIDEO_DISPLAY_ENABLE_MIRRORING, ignored},
    {MS_VIDEO_DISPLAY_SHOW_VIDEO, ignored},
    {0, nullptr},
};

MSFilterDesc makeDescription()
{
    MSFilterDesc description{};
    description.id = MS_FILTER_PLUGIN_ID;
    description.name = SinkDisplayFilterName;
    description.text = "Leaves each picture in the program's frame sink";
    description.category = MS_FILTER_OTHER;
    description.ninputs = 2; // the picture, and the local preview the library may link
    description.noutputs = 0;
    description.init = init;
    description.process = process;
    description.uninit = uninit;
    description.methods = methods;
    return description;
}

MSFilterDesc description = makeDescription();
} // namespace

void registerSinkDisplayFilter(_MSFactory *factory)
{
    ms_factory_register_filter(factory, &description);
}
