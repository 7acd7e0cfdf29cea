/*
 * Installs the built program into a staging folder with cmake and checks the resulting tree:
 * desktop entry, metainfo, icons, data files and autostart entry. initTestCase() does the full
 * install that the other tests read, so if it fails Qt Test skips them. verifyEntry() holds the
 * checks shared by the application and autostart entries. The autostart test installs again into
 * the same stage, and it comes last because Qt Test runs slots in the order of their declaration.
 */
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

// The desktop entries that cmake --install writes, staged under a DESTDIR.
class TestDesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void applicationEntry_isValid_namesTheInstalledProgramAndIcon();
    void metainfo_validAndNamesTheEntry();
    void programData_underTheDataFolder();
    void autostartEntry_installedWithItsComponent();

private:
    QString stage() const { return TestEnvironment::current().root() + QStringLiteral("/stage"); }
    bool install(const QStringList &extraArguments);
    // The value of key in the entry's [Desktop Entry] group.
    static QString entryValue(const QString &entryFile, const QString &key);
    void verifyEntry(const QString &entryFile);
};

// A prefix with a blank: the entry must still name the program as one argument.
static const QString prefix = QStringLiteral("/opt/domivox test");

// cmake puts DESTDIR in front of the install paths, so files meant for /opt land under stage() and
// the real /opt is left alone, while paths written inside the files keep the bare prefix. Extra
// arguments can narrow the install to one component.
bool TestDesktopEntry::install(const QStringList &extraArguments)
{
    QProcess cmake;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), stage());
    cmake.setProcessEnvironment(environment);
    cmake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cmake.start(
        QStringLiteral(CMAKE_COMMAND),
        QStringList{QStringLiteral("--install"), QStringLiteral(DOMIVOX_BUILD_DIR), QStringLiteral("--prefix"), prefix}
            + extraArguments);
    // The exit code means nothing after a crash, so the exit status is asked first. A cmake that
    // cannot start or takes over two minutes counts as a failure too.
    return cmake.waitForFinished(120000) && cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0;
}

void TestDesktopEntry::initTestCase()
{
    QVERIFY(install({}));
}

QString TestDesktopEntry::entryValue(const QString &entryFile, const QString &key)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The "=" has to follow the key directly, so a translated key such as Icon[de]= does not
        // match Icon. For "Icon=domivox" the value starts at 4 + 1 = 5. The first match wins; a
        // missing key or unreadable file gives a null string.
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

void TestDesktopEntry::verifyEntry(const QString &entryFile)
{
    QVERIFY2(QFile::exists(entryFile), qPrintable(entryFile));
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {entryFile});
    QVERIFY(validate.waitForFinished());
    // The validator can print warnings and still exit with 0, so any output at all fails the test.
    QVERIFY2(validate.exitCode() == 0 && validate.readAll().isEmpty(), "desktop-file-validate complained");

    const QString program = prefix + QStringLiteral("/bin/domivox");
    // The entry names the path without the stage, in quotes because of the blank in the prefix;
    // the file itself is looked up under the stage.
    QCOMPARE(entryValue(entryFile, QStringLiteral("Exec")), QLatin1Char('"') + program + QLatin1Char('"'));
    QVERIFY(QFileInfo(stage() + program).isExecutable());
    // The theme's icon, found in every size a desktop asks for.
    const QString icon = entryValue(entryFile, QStringLiteral("Icon"));
    QCOMPARE(icon, QStringLiteral("domivox"));
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage image(stage() + prefix
                           + QStringLiteral("/share/icons/hicolor/%1x%1/apps/%2.png").arg(side).arg(icon));
        // An icon that is missing or cannot be read gives a null image of size 0x0, so this also
        // proves that the file exists.
        QCOMPARE(image.size(), QSize(side, side));
    }
}

void TestDesktopEntry::metainfo_validAndNamesTheEntry()
{
    const QString metainfo = stage() + prefix + QStringLiteral("/share/metainfo/org.domivox.domivox.metainfo.xml");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    QVERIFY(validate.waitForFinished());
    const QByteArray said = validate.readAll();
    QVERIFY2(validate.exitCode() == 0, said.constData());
    QFile file(metainfo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("<launchable type=\"desktop-id\">domivox.desktop</launchable>"));
    // The closing quote is part of the search, so that a version 2.2 is not found in an entry for
    // 2.24.
    QVERIFY(content.contains("<release version=\"" DOMIVOX_VERSION "\""));
}

// The layout the installed program looks for: data under share/domivox, the
// deployment file to be filled in under etc/domivox.
void TestDesktopEntry::programData_underTheDataFolder()
{
    const QString data = stage() + prefix + QStringLiteral("/share/domivox");
    for (const char *file : {"/languages/lang_de.qm", "/languages/qt_de.qm", "/raw/sf_sonnette_03.mp3"})
        QVERIFY2(QFileInfo(data + QLatin1String(file)).isFile(), file);
    QVERIFY(QFileInfo(data + QStringLiteral("/rootca.pem")).isSymLink());
    // isSymLink() looks at the link itself, exists() at its target: together they rule out both a
    // plain copy and a dangling link.
    QVERIFY(QFileInfo(data + QStringLiteral("/rootca.pem")).exists());
    const QString deploymentFile = stage() + prefix + QStringLiteral("/etc/domivox/deployment.ini");
    QVERIFY(QFileInfo(deploymentFile).isFile());
    QVERIFY(!QFile::exists(stage() + prefix + QStringLiteral("/bin/deployment.ini")));
}

void TestDesktopEntry::applicationEntry_isValid_namesTheInstalledProgramAndIcon()
{
    verifyEntry(stage() + prefix + QStringLiteral("/share/applications/domivox.desktop"));
}

void TestDesktopEntry::autostartEntry_installedWithItsComponent()
{
    const QString autostart = stage() + QStringLiteral(DOMIVOX_AUTOSTART_DIR "/domivox.desktop");
    // This has to come before the component is installed below, which writes the entry whatever
    // the build's setting. Until then the file shows only what the full install did.
    QCOMPARE(QFile::exists(autostart), DOMIVOX_INSTALL_AUTOSTART);
    QVERIFY(install({QStringLiteral("--component"), QStringLiteral("autostart")}));
    verifyEntry(autostart);
}

DOMIVOX_TEST_MAIN(TestDesktopEntry, QCoreApplication)
#include "tst_desktopentry.moc"
