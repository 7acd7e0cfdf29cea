#pragma once

#include <QString>
#include <QStringList>

// Whether the PC has an audio input to talk to the visitor with.
//
// On Linux Qt's audio layer cannot tell: it always lists a dozen ALSA plugin names,
// with or without a sound card, and listing them loads each plugin on the GUI
// thread (seconds under a sanitizer, each time the link comes up). There the
// inputs are the sound server's sources that are not the monitor of an output
// (AudioDevices), or, with no sound server, the sound cards that record.
// Elsewhere the back end's list is meaningful as it is.

// The names of the audio inputs present, the default input first. Writes the
// first name to the debug output.
QStringList findAudioInputs();

// True when findAudioInputs() finds any.
bool microphonePresent();

// The ids of the sound cards with a capture device, as the kernel lists them in
// soundCards ("card<N>/pcm<M>c", the card's id in "card<N>/id").
QStringList recordingSoundCards(const QString &soundCards = QStringLiteral("/proc/asound"));
