#pragma once

#include "core/SettingsKeys.h"

#include <QDateTime>
#include <QTime>

class SettingsStore;

// Whether now lies in the quiet hours from start (included) to end (excluded). An
// end before the start crosses midnight; equal times make no quiet hours.
bool inQuietHours(const QTime &now, const QTime &start, const QTime &end);

// What keeps a ring silent: the do-not-disturb switch, or the quiet hours.
enum class QuietReason {
    None,
    DoNotDisturb,
    QuietHours
};

struct QuietState
{
    QuietReason reason = QuietReason::None;
    // When the quiet hours end; null unless the reason is QuietReason::QuietHours.
    QTime until;
};

// Why a ring at this time is to be silent under the stored options, if it is: the
// switch wins over the quiet hours, which it outlasts.
QuietState quietState(const SettingsStore &settings, const QDateTime &now);

// The stored start or end of the quiet hours ("HH:mm"); the default for a text that is no time.
QTime storedQuietTime(const SettingsStore &settings, const SettingsKey::Key &key);
