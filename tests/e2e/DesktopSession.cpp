#include "tests/e2e/DesktopSession.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
constexpr int ToolTimeoutMs = 10000;
constexpr int ReadyTimeoutMs = 10000;
constexpr int StillIntervalMs = 250;
constexpr int StillTimeoutMs = 10000;
constexpr int TypingDelayMs = 30;

// Xvfb knows a display number is taken only by its abstract socket, which lives
// in a network namespace: started in a test's own, it took the number of a
// server outside and replaced that one's socket file, so that the programs of a
// third namespace (only that file reaches them) met the wrong display. It is
// started in the namespace that own-loopback.sh left, where every other one runs.
bool startXvfb(LineProcess &xvfb)
{
    const QStringList arguments{"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
    const QString hostNetwork = qEnvironmentVariable("DOMIVOX_HOST_NETWORK");
    if (hostNetwork.isEmpty())
        return xvfb.start(QStringLiteral("Xvfb"), arguments);
    return xvfb.start(QStringLiteral("nsenter"),
                      QStringList{QStringLiteral("--net=") + hostNetwork, "--", "Xvfb"} + arguments);
}
} // namespace

DesktopSession::~DesktopSession()
{
    stop();
}

bool DesktopSession::start()
{
    // Xvfb picks a free display number and prints it on the file descriptor given:
    // its first line.
    if (!startXvfb(m_xvfb) || !m_xvfb.waitForLine(QString(), 0, ReadyTimeoutMs)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_xvfb.output();
        return false;
    }
    m_display = QLatin1Char(':') + m_xvfb.lines().first().trimmed();
    if (!m_windowManager.start(QStringLiteral("openbox"), {"--sm-disable"}, QString(), true, environment())
        || !waitForWindowManager()) {
        m_error = QStringLiteral("openbox did not start: ") + m_windowManager.output();
        return false;
    }
    if (!m_tray.start(QStringLiteral("trayer"),
                      {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120", "--height", "32"},
                      QString(), true, environment())) {
        m_error = QStringLiteral("trayer did not start: ") + m_tray.output();
        return false;
    }
    return true;
}

void DesktopSession::stop()
{
    // The tray and the window manager are clients of the display, so the server goes last.
    m_tray.stop();
    m_windowManager.stop();
    m_xvfb.stop();
}

QProcessEnvironment DesktopSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    return env;
}

bool DesktopSession::waitForWindowManager()
{
    // A window manager that follows the desktop conventions announces itself on the root window.
    return QTest::qWaitFor(
        [this] {
            return run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        },
        ReadyTimeoutMs);
}

QByteArray DesktopSession::run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, arguments);
    // Also false when the program could not be started. Exit codes are not looked at: callers
    // judge by the text alone, which may be partial after a kill.
    if (!tool.waitForFinished(ToolTimeoutMs))
        tool.kill();
    return tool.readAllStandardOutput();
}

QList<DesktopSession::WindowId> DesktopSession::search(const QString &title, qint64 processId)
{
    // xdotool matches either the name or the process; the exact title is checked here.
    const QStringList arguments = processId
                                      ? QStringList{"search", "--onlyvisible", "--pid", QString::number(processId)}
                                      : QStringList{"search", "--onlyvisible", "--name",
                                                    QLatin1Char('^') + QRegularExpression::escape(title) + '$'};
    QList<WindowId> windows;
    for (const QByteArray &line : run(QStringLiteral("xdotool"), arguments).split('\n')) {
        const WindowId window = line.toULongLong();
        if (window
            && QString::fromUtf8(run(QStringLiteral("xdotool"), {"getwindowname", QString::number(window)})).trimmed()
                   == title)
            windows.append(window);
    }
    return windows;
}

DesktopSession::WindowId DesktopSession::waitForWindow(const QString &title, const QSize &atLeast, qint64 processId,
                                                       int timeoutMs)
{
    WindowId found = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            // The biggest top-level: a window's native children carry its title too, and
            // while the window manager is still taking the window in, only they may show.
            int largest = 0;
            for (const WindowId window : search(title, processId)) {
                if (!isManaged(window))
                    continue;
                const QSize size = windowSize(window);
                const int area = size.width() * size.height();
                // The default QSize() is -1 by -1, so it lets every size through. A window that
                // vanished since the search measures 0 by 0, and its area of 0 never beats
                // largest.
                if (size.width() >= atLeast.width() && size.height() >= atLeast.height() && area > largest) {
                    found = window;
                    largest = area;
                }
            }
            return largest > 0;
        },
        timeoutMs);
    return shown ? found : 0;
}

bool DesktopSession::isManaged(WindowId window)
{
    // The window manager marks the top-level windows it manages, never their children.
    return run(QStringLiteral("xprop"), {"-id", QString::number(window), "WM_STATE"}).contains("Normal");
}

bool DesktopSession::isVisible(WindowId window)
{
    // A destroyed window does not give this text either, so waitUntilHidden() accepts closing as
    // well as hiding.
    return run(QStringLiteral("xwininfo"), {"-id", QString::number(window)}).contains("IsViewable");
}

bool DesktopSession::waitUntilHidden(WindowId window, int timeoutMs)
{
    return QTest::qWaitFor([&] { return !isVisible(window); }, timeoutMs);
}

QSize DesktopSession::windowSize(WindowId window)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("xwininfo"), {"-id", QString::number(window)}));
    static const QRegularExpression width(QStringLiteral("Width: (\\d+)"));
    static const QRegularExpression height(QStringLiteral("Height: (\\d+)"));
    // Without a match the captured text is empty and converts to 0.
    return QSize(width.match(info).captured(1).toInt(), height.match(info).captured(1).toInt());
}

void DesktopSession::activate(WindowId window)
{
    // --sync returns once the window is active, so that keys sent next reach it and not the window
    // focused before.
    run(QStringLiteral("xdotool"), {"windowactivate", "--sync", QString::number(window)});
}

DesktopSession::WindowId DesktopSession::activeWindow()
{
    return run(QStringLiteral("xdotool"), {"getactivewindow"}).trimmed().toULongLong();
}

void DesktopSession::type(const QString &text)
{
    run(QStringLiteral("xdotool"), {"type", "--delay", QString::number(TypingDelayMs), text});
}

void DesktopSession::key(const QString &keys)
{
    run(QStringLiteral("xdotool"),
        QStringList{"key", "--delay", QString::number(TypingDelayMs)} + keys.split(QLatin1Char(' ')));
}

void DesktopSession::click(WindowId window, const QPoint &at)
{
    // Both steps go in one xdotool command: the click lands wherever the pointer is, so the move
    // must come first.
    run(QStringLiteral("xdotool"), {"mousemove", "--window", QString::number(window), QString::number(at.x()),
                                    QString::number(at.y()), "click", "1"});
}

QImage DesktopSession::grab(WindowId window)
{
    return QImage::fromData(run(QStringLiteral("import"), {"-window", QString::number(window), "png:-"}), "PNG");
}

QImage DesktopSession::grabStill(WindowId window)
{
    QImage last = grab(window);
    QImage shot;
    // A window that never settles is pictured as it is at the end.
    (void)QTest::qWaitFor(
        [&] {
            // The pause comes before each new picture, so two equal ones are at least 250 ms
            // apart. With pictures A, B, B the first round fails and the second succeeds.
            QTest::qSleep(StillIntervalMs);
            shot = grab(window);
            const bool still = shot == last;
            last = shot;
            return still;
        },
        StillTimeoutMs);
    return shot;
}
