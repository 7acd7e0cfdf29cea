#pragma once

#include <QList>
#include <QString>

// The sound devices as the system shows them to the resident, for the choice of
// the ringing device, the speaker and the microphone. On Linux they are the sound
// server's (PulseAudio, or PipeWire's PulseAudio service): its outputs, and its
// inputs that are not the monitor of an output. Elsewhere they are the multimedia
// back end's, whose device names are the system's own.
struct AudioDevice
{
    // The system's identifier: what the settings store keeps for a choice.
    QString id;
    // What the system shows: the sound server's description (or the id).
    QString name;
};

struct AudioDevices
{
    QList<AudioDevice> outputs;
    QList<AudioDevice> inputs;
    // The identifiers of the system's default output and input; empty when unknown.
    QString defaultOutput;
    QString defaultInput;

    // Asks the system now. Without a sound server on Linux both lists are empty.
    static AudioDevices current();

    // The output or input of that identifier, else nullptr.
    const AudioDevice *output(const QString &id) const;
    const AudioDevice *input(const QString &id) const;
};
