#pragma once

#include "SettingsKeys.h"

#include <QDateTime>
#include <QTime>

class SettingsStore;

// Whether now lies in the quiet hours from start (included) to end (excluded). An
// end before the start crosses midnight; equal times make no quiet hours.
bool inQuietHours(const QTime &now, const QTime &start, const QTime &end);

// Whether a ring at this time is to be silent under the stored options: the
// do-not-disturb switch, or the quiet hours while they are on.
bool isQuietTime(const SettingsStore &settings, const QDateTime &now);

// The stored start or end of the quiet hours ("HH:mm"); the default for a text that is no time.
QTime storedQuietTime(const SettingsStore &settings, const SettingsKey::Key &key);
