#pragma once

#include <QString>

// Readers of the settings store; each opens its own store object, so they may be
// called from any thread.

// The installation identifier, a braced UUID, created and stored on first use.
QString deviceId();
// "TEL" + "_" + the four hexadecimal digits after the identifier's opening brace.
QString sipUserName();
// The activation code, deciphered from "driver"; empty when absent or unreadable.
QString sipPassword();
// The ringtone's volume, 0 to 100; the default for a stored value that is no number.
int ringtoneVolume();
// The loudness of the visitor's voice, 0 to 100, read as the ringtone's volume is.
int callVolume();
