#include "PictureCheck.h"

#include <QImage>
#include <QSet>

bool showsAPicture(const QImage &image)
{
    QSet<QRgb> colours;
    qint64 lightness = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            lightness += qGray(pixel);
        }
    const qint64 samples = qint64((image.width() + 1) / 2) * ((image.height() + 1) / 2);
    return colours.size() > 100 && samples > 0 && lightness / samples > 30;
}

bool samePicture(const QImage &a, const QImage &b)
{
    // 8 x 6 blocks: coarse enough for any scaling, fine enough to tell the figure from the corridor.
    constexpr int Columns = 8;
    constexpr int Rows = 6;
    constexpr int MaxMeanDifference = 24;
    if (a.isNull() || b.isNull())
        return false;
    const QImage small = a.scaled(Columns, Rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage other = b.scaled(Columns, Rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int difference = 0;
    for (int y = 0; y < Rows; ++y)
        for (int x = 0; x < Columns; ++x)
            difference += qAbs(qGray(small.pixel(x, y)) - qGray(other.pixel(x, y)));
    return difference / (Columns * Rows) <= MaxMeanDifference;
}
