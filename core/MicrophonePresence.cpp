/*
 * Lists the audio inputs the PC can record with. On Linux the sound server's inputs come first,
 * and the kernel's sound cards are consulted only when it names none; on other systems Qt's
 * recorder gives the list. microphonePresent only asks whether that list is empty, and no result
 * is kept here between calls.
 */
#include "core/MicrophonePresence.h"

#include "core/LogCategories.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#if defined(Q_OS_LINUX)
#include "core/AudioDevices.h"
#else
#include <QAudioRecorder>
#endif

namespace {
#if defined(Q_OS_LINUX)
QStringList soundServerInputs()
{
    const AudioDevices devices = AudioDevices::current();
    QStringList names;
    for (const AudioDevice &input : devices.inputs) {
        // The default goes to the front because findAudioInputs() promises it first; the others
        // keep their order.
        if (input.id == devices.defaultInput)
            names.prepend(input.id);
        else
            names << input.id;
    }
    return names;
}
#endif

QStringList listAudioInputs()
{
#if defined(Q_OS_LINUX)
    const QStringList names = soundServerInputs();
    return names.isEmpty() ? recordingSoundCards() : names;
#else
    return QAudioRecorder().audioInputs();
#endif
}
} // namespace

QStringList recordingSoundCards(const QString &soundCards)
{
    // The kernel also lists each card under its id, as a link to the card's folder; without this
    // pattern a card could be counted twice.
    static const QRegularExpression cardFolder(QStringLiteral("^card\\d+$"));
    QStringList cards;
    const QDir folder(soundCards);
    for (const QString &card : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!cardFolder.match(card).hasMatch())
            continue;
        const QDir devices(folder.filePath(card));
        // The final "c" marks capture: a card with only pcm0p plays sound but cannot record, and
        // is passed over.
        if (devices.entryList({QStringLiteral("pcm*c")}, QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
            continue;
        QFile id(devices.filePath(QStringLiteral("id")));
        const QString name = id.open(QIODevice::ReadOnly) ? QString::fromUtf8(id.readAll()).trimmed() : QString();
        cards << (name.isEmpty() ? card : name);
    }
    return cards;
}

QStringList findAudioInputs()
{
    const QStringList names = listAudioInputs();
    if (!names.isEmpty())
        qCDebug(lcSound) << names.first();
    return names;
}

bool microphonePresent()
{
    return !findAudioInputs().isEmpty();
}
