#pragma once

#include <QProcess>

// A system tray for tests on an X display that has none (Xvfb): runs trayer, an
// XEmbed tray that needs no window manager. One tray per display: ctest runs the
// tests that use it, and those that need there to be no tray, under the resource
// lock "system_tray".
class TrayHost
{
public:
    TrayHost() = default;
    ~TrayHost();
    TrayHost(const TrayHost &) = delete;
    TrayHost &operator=(const TrayHost &) = delete;

    // Starts trayer on the current DISPLAY and waits until Qt sees a system tray.
    bool start();
    void stop();

private:
    QProcess m_trayer;
};
