/*
 * Picks the multimedia back end's device for a system identifier and the 16-bit format to open it
 * with.
 */
#include "core/QtAudioDevice.h"

QAudioDeviceInfo qtAudioDevice(QAudio::Mode mode, const QString &id)
{
    QAudioDeviceInfo found;
    for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(mode)) {
        if (device.deviceName() != id)
            continue;
        if (device.realm() != QLatin1String(AlsaRealm))
            return device;
        // An ALSA device is only a fallback: the search goes on, so a device of that name in
        // another realm wins wherever it stands in the list.
        found = device;
    }
    return found;
}

QAudioFormat pcmFormatFor(const QAudioDeviceInfo &device, int sampleRate, int channels)
{
    QAudioFormat format;
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    return device.isFormatSupported(format) ? format : device.nearestFormat(format);
}
