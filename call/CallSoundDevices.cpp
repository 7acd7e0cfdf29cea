/*
 * Turns the stored choice of speaker and microphone into the media library's own device
 * identifiers, and a call volume into a gain in decibels. The system's device list and the
 * library's are joined by description: a stored identifier gives a description, which is then
 * searched among the library's devices able to play or to record. Nothing is kept between calls,
 * so the caller supplies both lists.
 */
#include "call/CallSoundDevices.h"

#include <cmath>

namespace {
// On Linux the library also lists ALSA devices; the sound server's are the system's.
constexpr char PreferredDriver[] = "PulseAudio";
// The media library's volume filter multiplies the samples by 10^(dB/10).
constexpr float GainDbPerDecade = 10.0f;
// Far below one step of 16-bit sound: a call volume of 0 is silence.
constexpr float SilentGainDb = -100.0f;
constexpr int FullVolume = 100;

// The description of the device wanted in one direction: the chosen one while the
// system lists it, else the system's default; empty when neither is known.
QString wantedName(const QString &chosenId, const AudioDevice *chosen, const AudioDevice *systemDefault,
                   const QString &missingNote, QStringList &notes)
{
    if (chosen)
        return chosen->name;
    // An empty identifier asks for the default itself, so using the default then leaves no note.
    if (!chosenId.isEmpty())
        notes.append(missingNote.arg(chosenId));
    return systemDefault ? systemDefault->name : QString();
}

QString libraryId(const QString &name, bool playback, const QList<LibrarySoundDevice> &library)
{
    // Without this, an unknown device would match a library device that has no description, since
    // text() makes a null description an empty one.
    if (name.isEmpty())
        return QString();
    const LibrarySoundDevice *found = nullptr;
    for (const LibrarySoundDevice &device : library) {
        if (device.name != name || !(playback ? device.canPlay : device.canRecord))
            continue;
        // The preferred driver ends the search at once; a match from another driver is only
        // remembered, the first one winning. If ALSA and then PulseAudio list the same
        // description, the PulseAudio identifier is returned.
        if (device.driver == QLatin1String(PreferredDriver))
            return device.id;
        if (!found)
            found = &device;
    }
    return found ? found->id : QString();
}

QString text(const char *value)
{
    return QString::fromUtf8(value ? value : "");
}
} // namespace

CallSoundDevices CallSoundDevices::choose(const QString &speaker, const QString &microphone, const AudioDevices &system,
                                          const QList<LibrarySoundDevice> &library)
{
    CallSoundDevices devices;
    const QString speakerName =
        wantedName(speaker, system.output(speaker), system.output(system.defaultOutput),
                   QStringLiteral("Haut-parleur choisi absent (%1) : peripherique par defaut"), devices.notes);
    const QString microphoneName =
        wantedName(microphone, system.input(microphone), system.input(system.defaultInput),
                   QStringLiteral("Microphone choisi absent (%1) : peripherique par defaut"), devices.notes);
    devices.playback = libraryId(speakerName, true, library);
    devices.capture = libraryId(microphoneName, false, library);
    return devices;
}

QList<LibrarySoundDevice> librarySoundDevices(const LinphoneCore *core)
{
    QList<LibrarySoundDevice> devices;
    bctbx_list_t *listed = linphone_core_get_extended_audio_devices(core);
    for (const bctbx_list_t *item = listed; item; item = bctbx_list_next(item)) {
        const auto *device = static_cast<const LinphoneAudioDevice *>(bctbx_list_get_data(item));
        const int capabilities = linphone_audio_device_get_capabilities(device);
        devices.append({text(linphone_audio_device_get_id(device)), text(linphone_audio_device_get_device_name(device)),
                        text(linphone_audio_device_get_driver_name(device)),
                        (capabilities & LinphoneAudioDeviceCapabilityPlay) != 0,
                        (capabilities & LinphoneAudioDeviceCapabilityRecord) != 0});
    }
    // The list and a reference on each device are ours to release. The strings were copied into
    // QString above, so they outlive the devices.
    bctbx_list_free_with_data(
        listed, [](void *device) { linphone_audio_device_unref(static_cast<LinphoneAudioDevice *>(device)); });
    return devices;
}

float playbackGainDb(int volume)
{
    if (volume >= FullVolume)
        return 0.0f;
    if (volume <= 0)
        return SilentGainDb;
    // Volume 50 gives 10 * log10(0.5), about -3 dB, which the filter turns back into a factor of
    // 0.5. The two tests above keep zero and negative values out of the logarithm.
    return GainDbPerDecade * std::log10(float(volume) / FullVolume);
}
