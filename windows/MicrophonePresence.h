#pragma once

#include <QString>
#include <QStringList>

// Whether the PC has an audio input to talk to the visitor with.
//
// On Linux the multimedia back end's list of inputs cannot tell: it always holds
// a dozen ALSA plugin names, with or without a sound card. There the inputs are
// the sound server's sources that are not the monitor of an output, and the ALSA
// devices of a real card. Elsewhere the back end's list is meaningful as it is.

// The names of the audio inputs present, the default input first. Writes the
// first name to the debug output.
QStringList findAudioInputs();

// True when findAudioInputs() finds any.
bool microphonePresent();

// Whether a device that Qt's audio layer lists as an input is a real one: realm is
// its plugin ("alsa", or the sound server's), name its device name; soundCards is
// where the kernel lists the sound cards and their devices.
bool isRealAudioInput(const QString &realm, const QString &name,
                      const QString &soundCards = QStringLiteral("/proc/asound"));
