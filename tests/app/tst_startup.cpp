/*
 * Runs a copy of the program as a child process and judges it from outside, by its exit code, its
 * output and the files it leaves. init() restores the deployment file and clears the settings
 * before each case and each data row, and the case then alters what it needs. The version file
 * tells that a start has got far enough, so an old one must go before a start is watched. The
 * lock, the settings and the temporary folder are shared by the cases, which therefore run one
 * after another.
 */
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

// Runs the real program from a private copy of its folder, so that each case can
// lay out its own deployment file and version file.
class StartupTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programDir;

    QString program() const { return m_programDir.path() + QLatin1String("/domivox"); }
    QString versionFile() const { return m_programDir.path() + QLatin1String("/version"); }
    // The lock sits in the runtime folder, not beside the program, so the copy run here and the
    // one installed under a prefix meet at the same file.
    QString lockFile() const { return TestEnvironment::current().runtimeDir() + QLatin1String("/domivox.lock"); }

    // A file that is absent or cannot be opened reads as empty, so a polling check may call this
    // before the program has written anything.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeDeployment(const QByteArray &content)
    {
        QFile file(m_programDir.path() + QLatin1String("/deployment.ini"));
        // A failed QVERIFY returns from this helper only: the failure is recorded, but the calling
        // case goes on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Starts the program and waits until it has stamped its version file.
    void startRunning(QProcess &process)
    {
        // A version file left by an earlier start would satisfy the wait below at once, before
        // this process has done anything.
        QFile::remove(versionFile());
        process.start(program(), QStringList());
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(versionFile()), 10000);
    }

    // A private runtime folder for one start, owner-only as the program requires.
    QString privateRuntimeDir(const char *name) const
    {
        const QString path = TestEnvironment::current().root() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        // mkpath() leaves the rights to the umask, which may let others in, so they are narrowed
        // afterwards.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    static QProcessEnvironment withRuntimeDir(const QString &path)
    {
        // The whole environment is copied and one variable replaced, because a process given its
        // own environment does not inherit the rest.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path);
        return environment;
    }

    // One fault line of ours on standard error (Qt may add warnings of its own).
    static QByteArray faultLine(QProcess &process)
    {
        // Stays empty when no line has the prefix. Two such lines give a fixed sentence instead,
        // so that the caller's contains() check fails and shows why.
        QByteArray found;
        for (const QByteArray &line : process.readAllStandardError().split('\n'))
            if (line.startsWith("domivox: ")) {
                if (!found.isEmpty())
                    return QByteArray("more than one fault line");
                found = line;
            }
        return found;
    }

    static void stop(QProcess &process)
    {
        // SIGKILL leaves the program no chance to clean up: its lock and version files stay behind
        // for the next start to meet. Waiting afterwards keeps the old process from overlapping
        // with that start.
        process.kill();
        process.waitForFinished();
    }

private slots:
    // Done once for all the cases: later steps change the files around the copied program, not the
    // program itself.
    void initTestCase()
    {
        QVERIFY(QFile::copy(TestEnvironment::runDir() + QLatin1String("/domivox"), program()));
        QFile::setPermissions(program(), QFile::permissions(program()) | QFileDevice::ExeOwner);
    }

    void init()
    {
        // Copied under another name first, because QFile::copy() refuses an existing target; if
        // the copy fails, the former deployment file is still there.
        QVERIFY(QFile::copy(TestEnvironment::sourceDir() + QLatin1String("/deployment.ini"),
                            m_programDir.path() + QLatin1String("/deployment.ini.tmp")));
        // rename() does not overwrite either, so the former file, perhaps a faulty one written by
        // a case, goes first.
        QFile::remove(m_programDir.path() + QLatin1String("/deployment.ini"));
        QFile::rename(m_programDir.path() + QLatin1String("/deployment.ini.tmp"),
                      m_programDir.path() + QLatin1String("/deployment.ini"));
        // The authority the shipped deployment file names.
        QDir(m_programDir.path()).mkpath(QStringLiteral("local-certs"));
        // From the second run of init() on, the certificate is already there and copy() returns
        // false, so the result is not checked.
        QFile::copy(TestEnvironment::runDir() + QLatin1String("/local-certs/ca.pem"),
                    m_programDir.path() + QLatin1String("/local-certs/ca.pem"));
        // Settings of an earlier case would carry over, among them the IMPORT mark that
        // legacyImportRunsOnce() waits for.
        QFile::remove(TestEnvironment::current().settingsFile());
    }

    void versionFileHoldsExactlyTheVersion()
    {
        QFile old(versionFile());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("1.99 and a much longer former content\n");
        old.close();

        QProcess first;
        startRunning(first);
        // The file can exist a moment before its content does, so the content is polled as well.
        // The comparison is exact: a trailing line break would fail it.
        QTRY_COMPARE(readFile(versionFile()), QByteArray("2.24"));
        stop(first);
    }

    // The second start must give way to the first without a word on standard error. Its code 1
    // keeps this apart from the 2 of an installation fault, and the first process has to survive
    // the meeting.
    void secondInstanceEndsWithOne()
    {
        QProcess first;
        startRunning(first);

        QProcess second;
        second.start(program(), QStringList());
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(second.readAllStandardError(), QByteArray());
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);

        // The lock of a killed instance is stale: the next start takes it.
        QProcess next;
        // startRunning() removes the first process's version file, so a new one shows that this
        // start got past the lock left behind.
        startRunning(next);
        QCOMPARE(next.state(), QProcess::Running);
        stop(next);
    }

    // Each row pairs a deployment text with what the error line must name. An empty text stands
    // for no file at all.
    void installationFaults_data()
    {
        QTest::addColumn<QByteArray>("deployment");
        QTest::addColumn<QByteArray>("namedKey");
        QTest::newRow("no deployment file") << QByteArray() << QByteArray("deployment.ini");
        // The SIP hosts and the other sections are absent too, yet a single line naming this key
        // is expected.
        QTest::newRow("no production host")
            << QByteArray("[servers]\nwebsocket_test=localhost\n") << QByteArray("servers/websocket_production");
        // The entry takes a host alone, so a port, path and query make it a fault. The remaining
        // entries are filled in, which ties the fault to this one.
        QTest::newRow("host with a port")
            << QByteArray("[servers]\nwebsocket_production=localhost:8443/x?y\nwebsocket_test=a\nsip_production=a\n"
                          "sip_test=a\n[operator]\ndomain=a\nweb_site=https://a/\nsetup_download=https://a/s.exe\n"
                          "[security]\ncipher_key=0x0123456789abcdef\n")
            << QByteArray("servers/websocket_production");
        // The hosts are plain here and the key has 4 hexadecimal digits against the 16 of the row
        // above, so the key is what must be named.
        QTest::newRow("short cipher key")
            << QByteArray("[servers]\nwebsocket_production=a\nwebsocket_test=a\nsip_production=a\nsip_test=a\n"
                          "[operator]\ndomain=a\nweb_site=https://a/\nsetup_download=https://a/s.exe\n"
                          "[security]\ncipher_key=0x1234\n")
            << QByteArray("security/cipher_key");
    }

    void installationFaults()
    {
        QFETCH(QByteArray, deployment);
        QFETCH(QByteArray, namedKey);
        if (deployment.isEmpty())
            QFile::remove(m_programDir.path() + QLatin1String("/deployment.ini"));
        else
            writeDeployment(deployment);
        // Killed processes of earlier cases may have left both files. With them gone, their
        // absence at the end shows that this start made neither.
        QFile::remove(versionFile());
        QFile::remove(lockFile());

        QProcess process;
        process.start(program(), QStringList());
        QVERIFY(process.waitForFinished(10000));
        // 2 is the code of an installation fault, apart from 1 for a second instance and 64 for a
        // bad command line.
        QCOMPARE(process.exitCode(), 2);
        const QByteArray error = process.readAllStandardError();
        // The whole of standard error is counted, not just the prefixed line, so a Qt warning
        // beside the fault would fail the case.
        QCOMPARE(error.count('\n'), 1);
        QVERIFY2(error.contains(namedKey) && error.contains("deployment.ini"), error.constData());
        // Nothing was written before the fault was found.
        QVERIFY(!QFile::exists(versionFile()));
        QVERIFY(!QFile::exists(lockFile()));
        QVERIFY(!QFile::exists(TestEnvironment::current().settingsFile()));
    }

    // An expected output that ends in a line break is compared whole; any other only has to occur
    // in what was printed, which lets the help text change without touching these rows.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray("Usage: ") << QByteArray();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << QByteArray("--version") << QByteArray();
        QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("domivox 2.24\n") << QByteArray();
        // A Qt option and its value standing before the program's own must not be reported as
        // unknown or stray.
        QTest::newRow("-v after a Qt option")
            << QStringList{"-platform", "offscreen", "-v"} << 0 << QByteArray("domivox 2.24\n") << QByteArray();
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << 64 << QByteArray()
            << QByteArray("domivox: Unknown option 'bogus'.\nTry 'domivox --help' for more information.\n");
        QTest::newRow("argument")
            << QStringList{"stray"} << 64 << QByteArray()
            << QByteArray("domivox: Unexpected argument 'stray'.\nTry 'domivox --help' for more information.\n");
    }

    // Answered before any display is opened (xcb with no display would abort) and
    // before the installation is read or anything written.
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, error);
        // With no deployment file, a start that read the installation would end with 2, so a code
        // of 0 or 64 shows that the command line was answered first.
        QFile::remove(m_programDir.path() + QLatin1String("/deployment.ini"));
        QFile::remove(versionFile());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program(), arguments);
        QVERIFY(process.waitForFinished(10000));
        // An abort comes back as CrashExit, and the exit code means something only once that is
        // ruled out.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QByteArray printed = process.readAllStandardOutput();
        if (output.endsWith('\n'))
            QCOMPARE(printed, output);
        else
            QVERIFY2(printed.contains(output), printed.constData());
        QCOMPARE(process.readAllStandardError(), error);
        QVERIFY(!QFile::exists(versionFile()));
        // The lock is not removed in this case: installationFaults() runs earlier and leaves none.
        // A case that starts the program must not be placed between the two without removing its
        // lock.
        QVERIFY(!QFile::exists(lockFile()));
    }

    // Laid out as under a prefix, the program reads PREFIX/etc/domivox/deployment.ini
    // and leaves its program folder alone.
    void systemInstall_deploymentFromThePrefix()
    {
        const QString prefix = TestEnvironment::current().root() + QLatin1String("/prefix");
        QVERIFY(QDir().mkpath(prefix + QLatin1String("/bin")));
        QVERIFY(QDir().mkpath(prefix + QLatin1String("/share/domivox")));
        QVERIFY(QDir().mkpath(prefix + QLatin1String("/etc/domivox")));
        const QString installed = prefix + QLatin1String("/bin/domivox");
        // copy() returns false when the program is already installed there, which is accepted.
        QVERIFY(QFile::copy(program(), installed) || QFile::exists(installed));
        const QString deploymentFile = prefix + QLatin1String("/etc/domivox/deployment.ini");

        // The first start has to fail. The full path in its message shows which place the program
        // looked in.
        QFile::remove(deploymentFile);
        QProcess faulty;
        faulty.start(installed, QStringList());
        QVERIFY(faulty.waitForFinished(10000));
        QCOMPARE(faulty.exitCode(), 2);
        const QByteArray line = faultLine(faulty);
        QVERIFY2(line.contains(deploymentFile.toLocal8Bit() + ": the deployment file is missing"), line.constData());

        QVERIFY(QFile::copy(m_programDir.path() + QLatin1String("/deployment.ini"), deploymentFile));
        // The certificate keeps the same place relative to the deployment file as in the program
        // folder.
        QVERIFY(QDir().mkpath(prefix + QLatin1String("/etc/domivox/local-certs")));
        QVERIFY(QFile::copy(m_programDir.path() + QLatin1String("/local-certs/ca.pem"),
                            prefix + QLatin1String("/etc/domivox/local-certs/ca.pem")));
        // The lock is the sign of life in this case, since no version file is expected beside an
        // installed program. An old one would end the wait below at once.
        QFile::remove(lockFile());
        QProcess running;
        running.start(installed, QStringList());
        QVERIFY(running.waitForStarted());
        // The wait also ends when the process quits, so a failed start shows in the next check
        // without spending the full 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lockFile()) || running.state() != QProcess::Running, 10000);
        QCOMPARE(running.state(), QProcess::Running);
        QVERIFY(!QFile::exists(prefix + QLatin1String("/bin/version")));
        stop(running);
    }

    // Started from a desktop menu nobody reads standard error: the fault shows in a box.
    void installationFault_onADisplay_showsABox()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no X display (the test command provides one)");
        QFile::remove(m_programDir.path() + QLatin1String("/deployment.ini"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The box must be a real X11 window, because xdotool sees no other kind.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program(), QStringList());
        QVERIFY(process.waitForStarted());

        QProcess search;
        // With --sync the search blocks until a window matches, so no polling is needed here, and
        // the wait below caps it at 20 s. The process id keeps out other programs' windows, and
        // the pattern asks for the exact title.
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(process.processId()), QStringLiteral("--name"),
                      QStringLiteral("^Domivox$")});
        QVERIFY(search.waitForFinished(20000));
        // Splitting an empty output still gives one empty element, so constFirst() is valid even
        // when nothing was found.
        const QList<QByteArray> windows = search.readAllStandardOutput().trimmed().split('\n');
        QVERIFY2(!windows.constFirst().isEmpty(), "no window titled Domivox");
        QCOMPARE(process.state(), QProcess::Running);

        // Its OK button has the focus once the box is up; a key sent sooner is lost,
        // so it is sent again until the box has gone.
        for (int attempt = 0; attempt < 40 && process.state() == QProcess::Running; ++attempt) {
            // The search can list several windows, and the key goes to each of them.
            for (const QByteArray &window : windows)
                QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"),
                                                              QString::fromLatin1(window), QStringLiteral("Return")});
            // Half a second per attempt makes about 20 s of waiting over the 40 attempts; a box
            // that goes sooner ends the loop.
            process.waitForFinished(500);
        }
        QCOMPARE(process.state(), QProcess::NotRunning);
        QCOMPARE(process.exitCode(), 2);
        // The box comes in addition to the line on standard error, which must still be there once.
        QVERIFY(faultLine(process).contains("deployment.ini: the deployment file is missing"));
    }

    // Qt aborts when the display named cannot be opened; the fault keeps its code.
    void installationFault_displayUnreachable_stillTwo()
    {
        QFile::remove(m_programDir.path() + QLatin1String("/deployment.ini"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // No X server is expected under this number, so opening the display fails.
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":65000"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program(), QStringList());
        QVERIFY(process.waitForFinished(10000));
        // Qt's abort would show here as CrashExit, before the code is looked at.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
    }

    void unusableRuntimeFolderIsAFault()
    {
        // Qt refuses a runtime folder that is not a folder of ours, then falls back on
        // "runtime-<user>" in the temporary folder: both made impossible here.
        const QString notAFolder = TestEnvironment::current().root() + QLatin1String("/not-a-folder");
        // An empty plain file stands where a folder is wanted. Nothing can be created beneath it,
        // not even by root, so the case does not depend on who runs it.
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QProcessEnvironment environment = withRuntimeDir(notAFolder);
        // Qt takes its temporary folder from TMPDIR, so the fallback folder would have to be made
        // inside the same plain file.
        environment.insert(QStringLiteral("TMPDIR"), notAFolder);
        QFile::remove(versionFile());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program(), QStringList());
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
        // Qt may warn about the runtime folder on its own account, so only the program's line is
        // looked at.
        const QByteArray line = faultLine(process);
        QVERIFY2(line.contains(notAFolder.toLocal8Bit()), line.constData());
        QVERIFY(!QFile::exists(versionFile()));
    }

    void lockThatCannotBeMadeIsAFault()
    {
        // A read-only runtime folder, in a mount namespace of this test's own.
        const QString runtime = privateRuntimeDir("read-only-runtime");
        // $1 is the runtime folder and $2 the program. Binding the folder onto itself makes it a
        // mount point, which can then be remounted read-only; that stops even root, while the
        // folder keeps its owner-only rights. exec replaces the shell, so the exit code and
        // standard error are the program's own.
        const QString readOnlyStart =
            QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$2\"");
        QProcess probe;
        // unshare -r maps the user to root in a new user namespace and -m gives it mounts of its
        // own, which end with the process. The probe tries the bind mount alone, so a system that
        // forbids it skips the case. The second "sh" fills $0, which makes the folder $1.
        probe.start(QStringLiteral("unshare"),
                    {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("mount --bind \"$1\" \"$1\""), QStringLiteral("sh"), runtime});
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP("no private mount namespace here (unshare -rm)");

        QFile::remove(versionFile());
        QProcess process;
        process.setProcessEnvironment(withRuntimeDir(runtime));
        process.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                  readOnlyStart, QStringLiteral("sh"), runtime, program()});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
        const QByteArray line = faultLine(process);
        QVERIFY2(line.contains((runtime + QLatin1String("/domivox.lock")).toLocal8Bit()), line.constData());
        QVERIFY(!QFile::exists(versionFile()));
    }

    void staleSipDataFoldersAreRemoved()
    {
        const QString temp = TestEnvironment::current().tempDir();
        // The file inside makes the folder non-empty, so removing it has to be recursive.
        const auto folderWithDatabase = [&temp](const QString &name) {
            const QString path = temp + QLatin1Char('/') + name;
            QDir().mkpath(path);
            QFile database(path + QLatin1String("/linphone.db"));
            database.open(QIODevice::WriteOnly);
            database.write("door codes");
            return path;
        };
        // The one folder expected to go: the prefix with six characters after it, a real folder
        // and the user's own. Those below each differ in one respect: "kept" has four characters,
        // and the next has its capitals elsewhere.
        const QString stale = folderWithDatabase(QStringLiteral("domivox-sip-Ab3xY9"));
        const QString otherName = folderWithDatabase(QStringLiteral("domivox-sip-kept"));
        const QString otherCase = folderWithDatabase(QStringLiteral("Domivox-SIP-Ab3xY9"));
        const QString target = folderWithDatabase(QStringLiteral("link-target"));
        // The link's name fits, but both the link and the database behind it must survive: the
        // clean-up may not follow it.
        const QString link = temp + QLatin1String("/domivox-sip-Link00");
        QVERIFY(QFile::link(target, link));
        // A plain file with a fitting name is to be kept as well.
        QFile sameNamedFile(temp + QLatin1String("/domivox-sip-File00"));
        QVERIFY(sameNamedFile.open(QIODevice::WriteOnly));
        sameNamedFile.close();
        // Another user's folder is theirs (only root can make one here).
        const QString foreign = folderWithDatabase(QStringLiteral("domivox-sip-Other1"));
        // Without the right to change owners this fails and the folder remains the user's own, so
        // it is checked only when the change worked.
        const bool foreignMade = ::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;

        QProcess process;
        // The checks follow right after the stop, so the clean-up has to be finished by the time
        // the version file appears.
        startRunning(process);
        stop(process);

        QVERIFY(!QFile::exists(stale));
        for (const QString &kept :
             {otherName, otherCase, target + QLatin1String("/linphone.db"), link, sameNamedFile.fileName()})
            QVERIFY2(QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(), qPrintable(kept));
        if (foreignMade)
            QVERIFY(QFile::exists(foreign + QLatin1String("/linphone.db")));
        // The survivors are removed here, or they would stay in the temporary folder for later
        // starts to meet.
        for (const QString &path : {otherName, otherCase, target, foreign})
            QDir(path).removeRecursively();
        QFile::remove(link);
        QFile::remove(sameNamedFile.fileName());
    }

    void legacyImportRunsOnce()
    {
        const QString legacy = TestEnvironment::current().configHome() + QLatin1String("/PortheliaInterCom.conf");
        QFile file(legacy);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\nMAIL=first@example.fr\nETAT=4\n");
        file.close();

        QProcess process;
        startRunning(process);
        // The mark may reach the settings file after the version file is there. stop() kills the
        // process, so the mark must be on disk first.
        QTRY_VERIFY(readFile(TestEnvironment::current().settingsFile()).contains("IMPORT=true"));
        stop(process);
        const QByteArray afterFirst = readFile(TestEnvironment::current().settingsFile());
        QVERIFY2(afterFirst.contains("MAIL=first@example.fr") && afterFirst.contains("ETAT=4"), afterFirst.constData());

        // The legacy file now holds another address. A second import would bring it into the
        // settings, so its absence at the end shows that the first import was remembered.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\nMAIL=second@example.fr\n");
        file.close();
        startRunning(process);
        stop(process);
        QVERIFY(!readFile(TestEnvironment::current().settingsFile()).contains("second@example.fr"));
    }
};

// A QCoreApplication is enough, as the windows in these cases belong to the child processes.
DOMIVOX_TEST_MAIN(StartupTest, QCoreApplication)
#include "tst_startup.moc"
