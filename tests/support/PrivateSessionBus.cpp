/*
 * Gives a test process a D-Bus session bus and, on request, a network namespace of its own. The
 * constructor writes a configuration, starts dbus-daemon with it and puts the address the daemon
 * prints into the environment, where clients and child processes started later find it. The object
 * therefore has to exist before the first session bus connection is made. The destructor ends the
 * daemon but leaves the variable set.
 */
#include "tests/support/PrivateSessionBus.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <unistd.h>

namespace {
constexpr int StartTimeoutMs = 10000;

QString writeConfiguration()
{
    const QString root = TestEnvironment::current().root();
    const QString path = root + QLatin1String("/session-bus.conf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // No <servicedir>: only what the test starts itself owns a name.
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                              "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                              "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                   .arg(qEnvironmentVariable("XDG_RUNTIME_DIR"))
                   .toUtf8());
    return path;
}
} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    const QString configuration = writeConfiguration();
    // Without forking, the daemon stays the direct child that terminate() reaches;
    // --print-address=1 sends the address to standard output.
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + configuration,
                                                   QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (m_daemon.waitForStarted(StartTimeoutMs)) {
        // A read may bring only part of a line, so this waits for a whole one; it gives up when a
        // wait times out or the daemon ends.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(StartTimeoutMs)) { }
        m_address = m_daemon.readLine().trimmed();
    }
    // Covers both a daemon that did not start and one that printed nothing; the environment then
    // stays as it was.
    if (m_address.isEmpty()) {
        std::fprintf(stderr, "FAIL: no private session bus: %s\n", qPrintable(m_daemon.errorString()));
        return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
}

PrivateSessionBus::~PrivateSessionBus()
{
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

bool enterOwnNetwork()
{
    if (geteuid() != 0) {
        std::fprintf(stderr, "FAIL: an own network namespace needs root\n");
        return false;
    }
    // Moves only the calling thread; threads and processes it creates afterwards inherit the new
    // namespace.
    if (unshare(CLONE_NEWNET) != 0) {
        std::fprintf(stderr, "FAIL: no own network namespace: %s\n", std::strerror(errno));
        return false;
    }
    // The loopback device of a new namespace starts down, so local connections would fail without
    // this.
    return QProcess::execute(QStringLiteral("ip"), {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
                                                    QStringLiteral("up")})
           == 0;
}
