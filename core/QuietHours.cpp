/*
 * Decides whether a ring is silent at a given moment from the options as stored: the
 * do-not-disturb switch first, then the switch of the quiet hours, then their times.
 */
#include "core/QuietHours.h"

#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"

bool inQuietHours(const QTime &now, const QTime &start, const QTime &end)
{
    if (start == end)
        return false;
    if (start < end)
        return start <= now && now < end;
    // Across midnight the span is two pieces, so either test is enough: from 22:00 to 07:00, 23:30
    // passes the first and 06:59 the second, while 07:00 fails both.
    return now >= start || now < end;
}

QTime storedQuietTime(const SettingsStore &settings, const SettingsKey::Key &key)
{
    const QLatin1String format(SettingsKey::QuietTimeFormat);
    const QTime stored = QTime::fromString(settings.value(key).toString(), format);
    return stored.isValid() ? stored : QTime::fromString(QLatin1String(key.defaultText()), format);
}

QuietState quietState(const SettingsStore &settings, const QDateTime &now)
{
    if (settings.value(SettingsKey::DoNotDisturb).toBool())
        return {QuietReason::DoNotDisturb, QTime()};
    if (!settings.value(SettingsKey::QuietHours).toBool())
        return {};
    const QTime end = storedQuietTime(settings, SettingsKey::QuietEnd);
    if (!inQuietHours(now.time(), storedQuietTime(settings, SettingsKey::QuietStart), end))
        return {};
    return {QuietReason::QuietHours, end};
}
