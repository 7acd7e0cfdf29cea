#pragma once

#include "tests/support/LineProcess.h"

#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

// A private X desktop on which a test uses the real program as a person would:
// an Xvfb display of its own, a window manager (typed keys go to the focused
// window) and a system tray; keys and clicks through xdotool, pictures of
// windows through ImageMagick.
class DesktopSession
{
public:
    using WindowId = qulonglong;

    ~DesktopSession();

    bool start();
    void stop();
    QString errorString() const { return m_error; }
    // This environment with DISPLAY set to the private display.
    QProcessEnvironment environment() const;

    // The biggest visible window with exactly this title, and when given at least
    // this size and of this process; 0 when none shows up in time.
    WindowId waitForWindow(const QString &title, const QSize &atLeast = QSize(), qint64 processId = 0,
                           int timeoutMs = 15000);
    bool isVisible(WindowId window);
    bool waitUntilHidden(WindowId window, int timeoutMs = 15000);
    QSize windowSize(WindowId window);

    void activate(WindowId window);
    // The window that has the keyboard.
    WindowId activeWindow();
    void type(const QString &text);
    // Key names as xdotool spells them ("Tab", "Return", "asterisk").
    void key(const QString &keys);
    // A left click at a point of the window, from its top-left corner.
    void click(WindowId window, const QPoint &at);

    QImage grab(WindowId window);
    // A picture once the window has stopped changing (painting is done).
    QImage grabStill(WindowId window);

private:
    bool waitForWindowManager();
    bool isManaged(WindowId window);
    QByteArray run(const QString &program, const QStringList &arguments);
    QList<WindowId> search(const QString &title, qint64 processId);

    LineProcess m_xvfb;
    LineProcess m_windowManager;
    LineProcess m_tray;
    QString m_display;
    QString m_error;
};
