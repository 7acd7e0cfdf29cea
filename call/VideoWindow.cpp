/*
 * Matches Qt's platform name exactly; an unlisted name gives false.
 */
#include "VideoWindow.h"

bool platformTakesNativeVideoWindows(const QString &platformName)
{
    return platformName == QLatin1String("xcb") || platformName == QLatin1String("windows");
}
