#pragma once

#include <QString>

// Whether liblinphone may be given native window ids of this Qt platform: it
// understands X11 windows and Windows handles; handed anything else (offscreen,
// Wayland without XWayland) its video thread crashes.
bool platformTakesNativeVideoWindows(const QString &platformName);
