/*
 * Reads a WAV recording into mono samples between -1 and 1 and judges whether the chime is in
 * them. The samples and rate from wavSamples() go to chimeMissing(), which checks length, then
 * loudness, then each tone against frequencies outside the chime. A file that cannot be used gives
 * no samples, which chimeMissing() reports as nothing recorded.
 */
#include "tests/support/SoundAnalysis.h"

#include <QFile>
#include <QtEndian>
#include <QtMath>

double tonePower(const QVector<double> &samples, int rate, double frequency)
{
    const double coefficient = 2 * qCos(2 * M_PI * frequency / rate);
    double previous = 0, beforePrevious = 0;
    for (double s : samples) {
        const double current = s + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // For a steady tone of amplitude A over N samples this is about A * A * N / 4, so compare only
    // blocks of equal length. samples must not be empty, because of the division.
    return (previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious)
           / samples.size();
}

double rms(const QVector<double> &samples)
{
    double sum = 0;
    for (double s : samples)
        sum += s * s;
    return samples.isEmpty() ? 0 : qSqrt(sum / samples.size());
}

QVector<double> wavSamples(const QString &path, int *rate)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wav = file.readAll();
    if (!wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return {};
    int channels = 0;
    // Chunks follow the 12-byte RIFF header, each with a 4-byte id and a 4-byte size before its
    // body. Unknown ones are skipped.
    for (int at = 12; at + 8 <= wav.size();) {
        const QByteArray id = wav.mid(at, 4);
        const qint64 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        const int body = at + 8;
        if (id == "fmt ") {
            channels = qFromLittleEndian<quint16>(wav.constData() + body + 2);
            *rate = int(qFromLittleEndian<quint32>(wav.constData() + body + 4));
            if (qFromLittleEndian<quint16>(wav.constData() + body + 14) != 16)
                return {};
        } else if (id == "data" && channels > 0) {
            // A recording cut short may leave the size unwritten: take what is there.
            const int bytes = int(qMin<qint64>(size, wav.size() - body));
            // Two bytes per value, and an incomplete last frame is dropped: 10 bytes in stereo
            // give 10 / 2 / 2 = 2 samples.
            QVector<double> samples(bytes / 2 / channels);
            const auto *raw = reinterpret_cast<const qint16 *>(wav.constData() + body);
            for (int i = 0; i < samples.size(); ++i) {
                double sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += qFromLittleEndian(raw[i * channels + c]) / 32768.0;
                samples[i] = sum / channels;
            }
            return samples;
        }
        // Bodies are padded to an even length: a chunk at 12 with size 5 has its body at 20, and
        // the next chunk starts at 26.
        at = body + int(size) + int(size & 1);
    }
    return {};
}

QString chimeMissing(const QVector<double> &samples, int rate)
{
    // One second of sound or less counts as no recording.
    if (samples.size() <= rate)
        return QStringLiteral("nothing was recorded from the sink's monitor");
    if (rms(samples) <= 0.01)
        return QStringLiteral("too quiet: rms %1").arg(rms(samples));
    // The louder of two frequencies outside the chime sets the floor. Each tone needs over 20
    // times its power, a ratio that does not depend on the volume.
    const double offTone = qMax(tonePower(samples, rate, 400), tonePower(samples, rate, 800));
    if (tonePower(samples, rate, ChimeHighHz) <= 20 * offTone)
        return QStringLiteral("the high tone of the chime is missing");
    if (tonePower(samples, rate, ChimeLowHz) <= 20 * offTone)
        return QStringLiteral("the low tone of the chime is missing");
    return QString();
}
