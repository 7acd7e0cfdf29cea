#pragma once

#include "core/AudioDevices.h"

#include <QList>
#include <QString>

// The entries of one sound device choice in the options (ringing device, speaker
// or microphone): the system's default first, then the devices as the system shows
// them, then the stored device when it is not there now, so that showing the choice
// loses nothing stored.
struct SoundDeviceChoice
{
    // What the settings store keeps for it; empty for the system's default.
    QString id;
    // The system's description; empty for the system's default.
    QString name;
    // False for a stored device that the system does not list now.
    bool present = true;
};

struct SoundDeviceChoices
{
    QList<SoundDeviceChoice> entries;
    // The entry of the stored choice.
    int selected = 0;
};

SoundDeviceChoices soundDeviceChoices(const QList<AudioDevice> &devices, const QString &stored);
