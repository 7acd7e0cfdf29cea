#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

struct SwsContext;
struct _MSPicture;
class VideoFramePool;

// The display filter's converter, on the video thread: a decoded picture
// (YUV 4:2:0) into a frame of the raster engine's format, at the size the
// window draws it once the window has said that size. Scaled here, while the
// picture is in this core's cache (drawn scaled by the window a moment later,
// on another core, it cost several times as much); at half the picture's size
// or less, the picture is first halved in YUV, which quarters the conversion
// and filters what the scaling would skip.
class PictureConverter
{
public:
    PictureConverter();
    ~PictureConverter();
    PictureConverter(const PictureConverter &) = delete;
    PictureConverter &operator=(const PictureConverter &) = delete;

    // At displaySize, or at the picture's own size when that is empty; a null
    // image when no buffer or converter is to be had (the frame is dropped).
    QImage convert(const _MSPicture &picture, QSize displaySize);

private:
    QImage toRgb(const std::uint8_t *const planes[3], const int strides[3], QSize size);
    QImage scaled(const QImage &image, QSize size);

    SwsContext *context = nullptr;
    const std::shared_ptr<VideoFramePool> converted;
    const std::shared_ptr<VideoFramePool> displayed;
    std::vector<std::uint8_t> halved;
};
