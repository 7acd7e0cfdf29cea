/*
 * Converts a planar YUV picture to RGB and brings it to the display size in up to three steps:
 * halving in YUV, conversion without a change of size, then a smooth scaling by the painter. The
 * first is skipped when the display is too large or the sides do not divide by four, the last when
 * the size already fits. The conversion context and the halving buffer are reused from one call to
 * the next, so calls on one object must not overlap.
 */
#include "call/PictureConverter.h"

#include "call/VideoFramePool.h"

#include <QPainter>

#include <mediastreamer2/msvideo.h>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {
// QImage::Format_RGB32 as the converter names it (its native-endian 0xffRRGGBB).
constexpr AVPixelFormat PoolPixelFormat = AV_PIX_FMT_RGB32;
static_assert(VideoFramePool::Format == QImage::Format_RGB32, "the converter writes the pool's format");

// Halved only when every plane halves evenly (the usual sizes all do).
bool halves(QSize picture, QSize display)
{
    // Sides divisible by 4 leave the halved luma even, as its chroma needs: 1280x720 gives 640x360
    // luma and 320x180 chroma, for displays up to 640x360.
    return !display.isEmpty() && display.width() * 2 <= picture.width() && display.height() * 2 <= picture.height()
           && picture.width() % 4 == 0 && picture.height() % 4 == 0;
}

// Each byte of to (width x height) the rounded mean of two by two of from.
void halvePlane(const std::uint8_t *from, int fromStride, int width, int height, std::uint8_t *to)
{
    // The source rows may be padded to their stride; those written are packed. Adding 2 before the
    // shift rounds: 1, 2, 2, 2 sum to 7 and give 2, not 1.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *above = from + std::ptrdiff_t(2 * y) * fromStride;
        const std::uint8_t *below = above + fromStride;
        std::uint8_t *row = to + std::ptrdiff_t(y) * width;
        for (int x = 0; x < width; ++x)
            row[x] = std::uint8_t((above[2 * x] + above[2 * x + 1] + below[2 * x] + below[2 * x + 1] + 2) >> 2);
    }
}
} // namespace

PictureConverter::PictureConverter()
    : converted(VideoFramePool::create())
    , displayed(VideoFramePool::create())
{
}

PictureConverter::~PictureConverter()
{
    sws_freeContext(context);
}

QImage PictureConverter::convert(const _MSPicture &picture, QSize displaySize)
{
    const QSize size(picture.w, picture.h);
    QImage image;
    if (halves(size, displaySize)) {
        const QSize half = size / 2;
        const QSize chroma = half / 2;
        const std::size_t lumaBytes = std::size_t(half.width()) * half.height();
        const std::size_t chromaBytes = std::size_t(chroma.width()) * chroma.height();
        // One buffer holds the three planes end to end: for 640x360, 230400 bytes and twice 57600.
        // At an unchanged size the resize allocates nothing.
        halved.resize(lumaBytes + 2 * chromaBytes);
        std::uint8_t *planes[3] = {halved.data(), halved.data() + lumaBytes, halved.data() + lumaBytes + chromaBytes};
        halvePlane(picture.planes[0], picture.strides[0], half.width(), half.height(), planes[0]);
        for (int plane = 1; plane < 3; ++plane)
            halvePlane(picture.planes[plane], picture.strides[plane], chroma.width(), chroma.height(), planes[plane]);
        const int strides[3] = {half.width(), chroma.width(), chroma.width()};
        image = toRgb(planes, strides, half);
    } else {
        image = toRgb(picture.planes, picture.strides, size);
    }
    if (image.isNull() || displaySize.isEmpty() || image.size() == displaySize)
        return image;
    return scaled(image, displaySize);
}

QImage PictureConverter::toRgb(const std::uint8_t *const planes[3], const int strides[3], QSize size)
{
    // Returns the same context while the sizes stay the same, otherwise frees it and makes
    // another, so the result must replace the old pointer.
    context = sws_getCachedContext(context, size.width(), size.height(), AV_PIX_FMT_YUV420P, size.width(),
                                   size.height(), PoolPixelFormat, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!context)
        return {};
    QImage image = converted->take(size);
    if (image.isNull())
        return {};
    // RGB32 is a packed format: only the first plane is used.
    std::uint8_t *to[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int toStrides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(context, planes, strides, 0, size.height(), to, toStrides);
    return image;
}

QImage PictureConverter::scaled(const QImage &image, QSize size)
{
    QImage result = displayed->take(size);
    // Without a buffer for scaling, the picture goes out at its converted size rather than being
    // lost.
    if (result.isNull())
        return image;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(result.rect(), image);
    return result;
}
