#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {
TestEnvironment *currentEnvironment = nullptr;
constexpr char RuntimeFolder[] = "runtime";

QString makeDir(const QString &root, const char *name)
{
    const QString path = root + QLatin1Char('/') + QLatin1String(name);
    QDir().mkpath(path);
    return path;
}
} // namespace

TestEnvironment::TestEnvironment()
{
    m_dir.setAutoRemove(true);
    qputenv("HOME", m_dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", makeDir(m_dir.path(), "config").toLocal8Bit());
    qputenv("TMPDIR", makeDir(m_dir.path(), "tmp").toLocal8Bit());
    const QString runtime = makeDir(m_dir.path(), RuntimeFolder);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // No session bus unless a test starts its own: nothing reaches the developer's
    // desktop, and libdbus does not launch one on the X display.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime.toLocal8Bit() + "/no-session-bus");
    // The program's debug lines are what many tests wait for: on (they are off by
    // default), and without their category's name in front.
    qputenv("QT_LOGGING_RULES", "domivox.*.debug=true");
    qputenv("QT_MESSAGE_PATTERN", "%{message}");
    currentEnvironment = this;
}

TestEnvironment::~TestEnvironment()
{
    currentEnvironment = nullptr;
}

TestEnvironment &TestEnvironment::current()
{
    // Callers need a living TestEnvironment. The assertion is gone in release builds, where a null
    // pointer would be dereferenced.
    Q_ASSERT(currentEnvironment);
    return *currentEnvironment;
}

QString TestEnvironment::configHome() const
{
    return m_dir.path() + QLatin1String("/config");
}

QString TestEnvironment::tempDir() const
{
    return m_dir.path() + QLatin1String("/tmp");
}

QString TestEnvironment::runtimeDir() const
{
    return m_dir.path() + QLatin1Char('/') + QLatin1String(RuntimeFolder);
}

QString TestEnvironment::activityLogFile() const
{
    return runtimeDir() + QLatin1String("/Domivox_log.txt");
}

QString TestEnvironment::settingsFile() const
{
    return configHome() + QLatin1String("/Marvane/Devavavi.ini");
}

QString TestEnvironment::runDir()
{
    return qEnvironmentVariable("DOMIVOX_RUN_DIR");
}

QString TestEnvironment::sourceDir()
{
    return qEnvironmentVariable("DOMIVOX_SOURCE_DIR");
}

int TestEnvironment::fileMode(const QString &path)
{
    struct stat st;
    // The mask keeps the setuid, setgid and sticky bits besides the nine permission bits, and
    // drops the file type. stat follows symbolic links, and any failure of it gives -1.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
