#pragma once

#include <QString>

// The chat messages of a call that the door panel acts on.
inline constexpr char MuteOffMessage[] = "MUTE_OFF";
inline constexpr char HangupMessage[] = "hangup";
inline constexpr char OpenDoorPrefix[] = "opendoor:";

inline QString openDoorMessage(const QString &code)
{
    return QLatin1String(OpenDoorPrefix) + code;
}
