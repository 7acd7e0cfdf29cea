/*
 * Measures how loud a microphone is while it records. MicrophoneLevel opens itself as a device for
 * writing and hands itself to a QAudioInput, which pushes its blocks into writeData; each goes
 * through soundLevel, and the result is emitted as level. soundLevel takes the largest sample of a
 * block and turns it into decibels, then into a number from 0 to 100. start() begins with stop(),
 * and stop() does nothing without an input, so both can be called in any state.
 */
#include "core/MicrophoneLevel.h"

#include "core/LogCategories.h"
#include "core/QtAudioDevice.h"

#include <QAudioInput>
#include <QDebug>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {
constexpr double FloorDb = -60;
constexpr int LevelMax = 100;
// Enough for a voice's peaks; one channel is what a call hears.
constexpr int MeterSampleRate = 16000;
constexpr int MeterChannels = 1;

template<typename T>
T sampleAt(const char *data, QAudioFormat::Endian order)
{
    // Copied bytewise because data need not be aligned for T.
    T value;
    std::memcpy(&value, data, sizeof value);
    return order == QAudioFormat::LittleEndian ? qFromLittleEndian(value) : qFromBigEndian(value);
}

// One sample as a fraction of full scale, 0 to 1.
double magnitude(const char *data, const QAudioFormat &format)
{
    const QAudioFormat::Endian order = format.byteOrder();
    switch (format.sampleSize()) {
    case 8:
        // Unsigned samples rest at 128: 0 gives 1.0, 128 gives 0 and 255 gives 127/128.
        return std::abs(int(quint8(*data)) - 128) / 128.0;
    case 16:
        return std::abs(double(sampleAt<qint16>(data, order))) / 32768.0;
    case 32:
        if (format.sampleType() == QAudioFormat::Float) {
            float value;
            // The byte order is put right on the integer bits, before they are read as a float.
            const quint32 bits = sampleAt<quint32>(data, order);
            std::memcpy(&value, &bits, sizeof value);
            // A NaN or an infinity counts as silence, so that one bad sample does not set the
            // peak.
            return std::isfinite(value) ? std::abs(double(value)) : 0;
        }
        // Widened before abs: the lowest qint32 has no positive counterpart in 32 bits.
        return std::abs(double(sampleAt<qint32>(data, order))) / 2147483648.0;
    default:
        return 0;
    }
}

bool readable(const QAudioFormat &format)
{
    switch (format.sampleSize()) {
    case 8:
        return format.sampleType() == QAudioFormat::UnSignedInt;
    case 16:
        return format.sampleType() == QAudioFormat::SignedInt;
    case 32:
        return format.sampleType() == QAudioFormat::SignedInt || format.sampleType() == QAudioFormat::Float;
    default:
        return false;
    }
}
} // namespace

int soundLevel(const QByteArray &block, const QAudioFormat &format)
{
    if (!readable(format))
        return 0;
    const int step = format.sampleSize() / 8;
    double peak = 0;
    // An incomplete sample at the end of the block is left out.
    for (int at = 0; at + step <= block.size(); at += step)
        peak = qMax(peak, magnitude(block.constData() + at, format));
    // Silence is answered here, as the logarithm of 0 is minus infinity.
    if (peak <= 0)
        return 0;
    const double db = 20 * std::log10(qMin(peak, 1.0));
    // A peak of 0.1 is -20 dB: (-20 + 60) * 100 / 60 is 66.7, so the level is 67. Anything under
    // -60 dB comes out negative and is raised to 0.
    return qBound(0, qRound((db - FloorDb) * LevelMax / -FloorDb), LevelMax);
}

MicrophoneLevel::MicrophoneLevel(QObject *parent)
    : QIODevice(parent)
{
}

// The input writes into this object until it is stopped.
MicrophoneLevel::~MicrophoneLevel()
{
    stop();
}

void MicrophoneLevel::start(const QAudioDeviceInfo &device)
{
    stop();
    input = new QAudioInput(device, pcmFormatFor(device, MeterSampleRate, MeterChannels), this);
    input->setObjectName(QStringLiteral("input"));
    open(QIODevice::WriteOnly);
    input->start(this);
    if (input->error() != QAudio::NoError) {
        qCWarning(lcSound).noquote() << "No microphone level: cannot record from" << device.deviceName();
        stop();
    }
}

void MicrophoneLevel::stop()
{
    if (!input)
        return;
    // The input goes before the device is closed, since it writes into this object while it runs.
    input->stop();
    delete input;
    input = nullptr;
    close();
}

bool MicrophoneLevel::isRunning() const
{
    return input && input->state() != QAudio::StoppedState;
}

qint64 MicrophoneLevel::writeData(const char *data, qint64 size)
{
    // fromRawData wraps the input's buffer without copying it, which is enough because soundLevel
    // only reads it during this call.
    if (input && size > 0)
        emit level(soundLevel(QByteArray::fromRawData(data, int(size)), input->format()));
    return size;
}
