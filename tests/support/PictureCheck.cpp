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
