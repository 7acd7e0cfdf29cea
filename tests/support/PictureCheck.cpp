#include "tests/support/PictureCheck.h"

#include <QImage>
#include <QPair>
#include <QSet>
#include <QVector>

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

namespace {
// Which of red, green and blue stands out in a pixel: 0, 1, 2, or -1 for none.
int dominantChannel(QRgb pixel)
{
    const int channels[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    for (int strong = 0; strong < 3; ++strong) {
        bool standsOut = true;
        for (int other = 0; other < 3; ++other)
            standsOut = standsOut && (other == strong || channels[strong] >= channels[other] + 100);
        if (standsOut)
            return strong;
    }
    return -1;
}

// A red, a green and a blue run, in that order, each at least minimum wide; the
// few pixels blurred at their edges are passed over.
bool rowHoldsBars(const QImage &image, int y, int minimum)
{
    constexpr int Blur = 4;
    QVector<QPair<int, int>> runs; // channel, width
    for (int x = 0; x < image.width(); ++x) {
        const int channel = dominantChannel(image.pixel(x, y));
        if (!runs.isEmpty() && runs.last().first == channel)
            ++runs.last().second;
        else
            runs.append({channel, 1});
    }
    QVector<QPair<int, int>> wide;
    for (const auto &run : runs) {
        if (run.second < Blur)
            continue;
        if (!wide.isEmpty() && wide.last().first == run.first)
            wide.last().second += run.second;
        else
            wide.append(run);
    }
    for (int i = 0; i + 2 < wide.size(); ++i)
        if (wide[i].first == 0 && wide[i + 1].first == 1 && wide[i + 2].first == 2 && wide[i].second >= minimum
            && wide[i + 1].second >= minimum && wide[i + 2].second >= minimum)
            return true;
    return false;
}
} // namespace

bool showsColourBars(const QImage &image)
{
    // Drawn at any size and place in the area: every tenth row is looked at.
    const int minimum = qMax(4, image.width() / 20);
    for (int y = 0; y < image.height(); y += 10)
        if (rowHoldsBars(image, y, minimum))
            return true;
    return false;
}
