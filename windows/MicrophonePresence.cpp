#include "MicrophonePresence.h"

#include "QtAudioDevice.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>

#if defined(Q_OS_LINUX)
#include <QAudioDeviceInfo>
#else
#include <QAudioRecorder>
#endif

namespace {
// ALSA names a device of a physical card "...:CARD=<id>[,DEV=<n>]"; its plugin names do not.
// Card-wide names are listed for output-only cards too, so the card must have a capture device.
const QRegularExpression alsaCardDevice(QStringLiteral("CARD=([^,]+)(?:,DEV=(\\d+))?"));
// A sound server lists the monitor of each output as a source.
constexpr char MonitorSuffix[] = ".monitor";

bool hasCaptureDevice(const QString &soundCards, const QString &card, const QString &device)
{
    // The kernel lists a card both by its id and as "card<index>".
    bool isIndex = false;
    card.toUInt(&isIndex);
    const QDir folder(soundCards + QLatin1Char('/') + (isIndex ? QLatin1String("card") + card : card));
    const QString capture = QLatin1String("pcm") + (device.isEmpty() ? QStringLiteral("*") : device) + QLatin1Char('c');
    return !folder.entryList({capture}, QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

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

bool isRealAudioInput(const QString &realm, const QString &name, const QString &soundCards)
{
    if (name.isEmpty() || name.endsWith(QLatin1String(MonitorSuffix)))
        return false;
    if (realm != QLatin1String(AlsaRealm))
        return true;
    const QRegularExpressionMatch card = alsaCardDevice.match(name);
    return card.hasMatch() && hasCaptureDevice(soundCards, card.captured(1), card.captured(2));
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
