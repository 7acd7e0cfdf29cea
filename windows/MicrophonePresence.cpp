#include "MicrophonePresence.h"

#include <QDebug>

#if defined(Q_OS_LINUX)
#include <QAudioDeviceInfo>
#else
#include <QAudioRecorder>
#endif

namespace {
constexpr char AlsaRealm[] = "alsa";
// ALSA names a device of a physical card "...:CARD=<id>,..."; its plugin names do not.
constexpr char AlsaCardTag[] = "CARD=";
// A sound server lists the monitor of each output as a source.
constexpr char MonitorSuffix[] = ".monitor";

QStringList listAudioInputs()
{
#if defined(Q_OS_LINUX)
    QList<QAudioDeviceInfo> devices = QAudioDeviceInfo::availableDevices(QAudio::AudioInput);
    devices.prepend(QAudioDeviceInfo::defaultInputDevice());
    QStringList names;
    for (const QAudioDeviceInfo &device : qAsConst(devices)) {
        if (isRealAudioInput(device.realm(), device.deviceName()) && !names.contains(device.deviceName()))
            names << device.deviceName();
    }
    return names;
#else
    return QAudioRecorder().audioInputs();
#endif
}
} // namespace

bool isRealAudioInput(const QString &realm, const QString &name)
{
    if (name.isEmpty() || name.endsWith(QLatin1String(MonitorSuffix)))
        return false;
    if (realm == QLatin1String(AlsaRealm))
        return name.contains(QLatin1String(AlsaCardTag));
    return true;
}

QStringList findAudioInputs()
{
    const QStringList names = listAudioInputs();
    if (!names.isEmpty())
        qDebug() << names.first();
    return names;
}

bool microphonePresent()
{
    return !findAudioInputs().isEmpty();
}
