#include "core/SoundDeviceChoices.h"

SoundDeviceChoices soundDeviceChoices(const QList<AudioDevice> &devices, const QString &stored)
{
    SoundDeviceChoices choices;
    choices.entries.append(SoundDeviceChoice());
    for (const AudioDevice &device : devices) {
        // Before the append, the size is the index this device will get.
        if (device.id == stored)
            choices.selected = choices.entries.size();
        choices.entries.append({device.id, device.name, true});
    }
    // Index 0 is the system's default, so here it means that no device matched.
    if (!stored.isEmpty() && choices.selected == 0) {
        choices.selected = choices.entries.size();
        choices.entries.append({stored, stored, false});
    }
    return choices;
}
