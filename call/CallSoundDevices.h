#pragma once

#include "core/AudioDevices.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <linphone/core.h>

// A sound device as the media library lists it.
struct LibrarySoundDevice
{
    // What the library's device calls take.
    QString id;
    // The system's description of the device.
    QString name;
    QString driver;
    bool canPlay = false;
    bool canRecord = false;
};

// The speaker and microphone of a call: the resident's choice in the options, found
// among the media library's devices by the description the system shows. "The
// system's default" is looked up as the sound server's default device: left to
// itself, the library takes the first device it lists, whatever the default.
struct CallSoundDevices
{
    // The library's identifiers; empty leaves the library's own choice (nothing matched).
    QString playback;
    QString capture;
    // For the activity log: each chosen device that the system does not list now.
    QStringList notes;

    // speaker and microphone: the stored system identifiers, empty for the default.
    static CallSoundDevices choose(const QString &speaker, const QString &microphone, const AudioDevices &system,
                                   const QList<LibrarySoundDevice> &library);
};

// The sound devices of a core, as it detected them when it was made.
QList<LibrarySoundDevice> librarySoundDevices(const LinphoneCore *core);

// The library's playback gain for a call volume of 0 to 100 ("call_volume"): the
// visitor's voice at volume/100 of its level; 100 leaves it as it comes.
float playbackGainDb(int volume);
