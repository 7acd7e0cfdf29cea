#pragma once

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QString>

// The realm of the multimedia back end's ALSA plugin devices on Linux.
inline constexpr char AlsaRealm[] = "alsa";

// The multimedia back end's device for a system identifier of the sound devices
// list (AudioDevices): under a sound server Qt names its devices as the server
// does, beside ALSA plugins that may bear the same name. Null when it has none.
QAudioDeviceInfo qtAudioDevice(QAudio::Mode mode, const QString &id);

// 16-bit signed PCM at that rate and channel count, or the device's nearest format
// when it cannot take that one.
QAudioFormat pcmFormatFor(const QAudioDeviceInfo &device, int sampleRate, int channels);
