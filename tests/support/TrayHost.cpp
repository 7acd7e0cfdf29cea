/*
 * Runs trayer as a child process and polls until Qt reports a system tray. start() handles events
 * while it waits, so the application object must exist first. A failed start() may leave trayer
 * running until stop() or the destructor ends it.
 */
#include "tests/support/TrayHost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSystemTrayIcon>
#include <QThread>

namespace {
constexpr int ReadyTimeoutMs = 10000;
constexpr int PollIntervalMs = 20;
constexpr int StopTimeoutMs = 5000;
} // namespace

TrayHost::~TrayHost()
{
    stop();
}

bool TrayHost::start()
{
    m_trayer.start(QStringLiteral("trayer"),
                   {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                    QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"),
                    QStringLiteral("120"), QStringLiteral("--height"), QStringLiteral("32")});
    if (!m_trayer.waitForStarted())
        return false;
    const QDeadlineTimer deadline(ReadyTimeoutMs);
    while (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Gives up early when trayer has ended, instead of waiting out the whole timeout.
        if (deadline.hasExpired() || m_trayer.state() != QProcess::Running)
            return false;
        // Qt learns of the new tray from an X event.
        QCoreApplication::processEvents();
        QThread::msleep(PollIntervalMs);
    }
    return true;
}

void TrayHost::stop()
{
    // Makes a second call harmless, such as the destructor's after a test's own stop().
    if (m_trayer.state() == QProcess::NotRunning)
        return;
    m_trayer.terminate();
    if (!m_trayer.waitForFinished(StopTimeoutMs)) {
        // Only a trayer that ignores the polite request for StopTimeoutMs is killed.
        m_trayer.kill();
        m_trayer.waitForFinished(StopTimeoutMs);
    }
}
