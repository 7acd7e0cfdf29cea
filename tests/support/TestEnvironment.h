#pragma once

#include <QString>
#include <QTemporaryDir>

// A private HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and TMPDIR for one test
// process, so that the settings store, the activity log and the lock file never
// touch the developer's own. Must be set up before the application object exists:
// Qt caches the settings location at first use.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    // The environment of the running test process.
    static TestEnvironment &current();

    QString root() const { return m_dir.path(); }
    QString configHome() const;
    QString tempDir() const;
    // The user's own temporary folder of the program (XDG_RUNTIME_DIR): lock and log.
    QString runtimeDir() const;
    // Where the program writes its activity log, under its French name.
    QString activityLogFile() const;
    // The settings file that the store writes for the program's organisation.
    QString settingsFile() const;

    // The program tree and the source tree of this build (from the test's environment).
    static QString runDir();
    static QString sourceDir();
    // The permission bits of a file or folder (0644 and the like), -1 when it is absent.
    static int fileMode(const QString &path);

private:
    QTemporaryDir m_dir;
};
