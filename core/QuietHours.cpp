#include "QuietHours.h"

#include "SettingsKeys.h"
#include "SettingsStore.h"

bool inQuietHours(const QTime &now, const QTime &start, const QTime &end)
{
    if (start == end)
        return false;
    if (start < end)
        return start <= now && now < end;
    return now >= start || now < end;
}

QTime storedQuietTime(const SettingsStore &settings, const char *key, const char *defaultValue)
{
    const QTime stored =
        QTime::fromString(settings.value(QLatin1String(key)).toString(), QLatin1String(SettingsKey::QuietTimeFormat));
    return stored.isValid() ? stored : QTime::fromString(QLatin1String(defaultValue), QLatin1String(SettingsKey::QuietTimeFormat));
}

bool isQuietTime(const SettingsStore &settings, const QDateTime &now)
{
    if (settings.value(QLatin1String(SettingsKey::DoNotDisturb), false).toBool())
        return true;
    if (!settings.value(QLatin1String(SettingsKey::QuietHours), false).toBool())
        return false;
    return inQuietHours(now.time(),
                        storedQuietTime(settings, SettingsKey::QuietStart, SettingsKey::QuietStartDefault),
                        storedQuietTime(settings, SettingsKey::QuietEnd, SettingsKey::QuietEndDefault));
}
