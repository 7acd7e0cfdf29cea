/*
 * Checks how the program is entered into the desktop's session start and taken out again.
 * SessionStart::apply writes or removes an autostart entry in the user's configuration folder, and
 * isOn reports the effect. applyStored chooses between the two from a stored option and whether
 * the program is registered. The tests share that folder and the environment, so init clears both
 * first. Written entries are also passed to the external desktop-file-validate tool, which must be
 * installed.
 */
#include "core/SessionStart.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

class TestSessionStart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void on_writesValidEntryNamingTheProgram_offRemovesIt();
    void off_withSystemEntry_writesHiddenEntry();
    void autostartFolderCannotBeMade_failsWithMessage();
    void applyStored_data();
    void applyStored();
    void execArgument_data();
    void execArgument();

private:
    static bool validate(const QString &path, QByteArray *output);
    static QByteArray read(const QString &path);
};

// A folder with a blank and a quote: the entry must still name the program as one argument.
static const QString program = QStringLiteral("/opt/domi vox \"x\"/domivox");

// Succeeds only if the tool started, ended by itself within 30 seconds and returned 0. Its merged
// output goes to the caller as the failure message; it is empty if the tool could not be started.
bool TestSessionStart::validate(const QString &path, QByteArray *output)
{
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    const bool finished = validator.waitForFinished(30000);
    *output = validator.readAll();
    return finished && validator.exitStatus() == QProcess::NormalExit && validator.exitCode() == 0;
}

// A file that cannot be opened reads as empty, so a check that some text is absent also passes for
// a missing file and needs a second check beside it.
QByteArray TestSessionStart::read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSessionStart::init()
{
    QFile::remove(SessionStart::entryPath());
    // The variable outlives the test that sets it. Left in place, the system entry it leads to
    // would make a later switch-off write an entry instead of removing one.
    qunsetenv("XDG_CONFIG_DIRS");
}

void TestSessionStart::on_writesValidEntryNamingTheProgram_offRemovesIt()
{
    const QString expected = TestEnvironment::current().configHome() + QStringLiteral("/autostart/domivox.desktop");
    QCOMPARE(SessionStart::entryPath(), expected);
    QVERIFY(!SessionStart::isOn());

    QString error;
    QVERIFY2(SessionStart::apply(true, program, &error), qPrintable(error));
    QVERIFY(SessionStart::isOn());
    QByteArray output;
    QVERIFY2(validate(expected, &output), output.constData());
    // The file holds two backslashes before each inner quote: quoting the argument adds one, and
    // the escaping of the file's string values doubles it.
    QVERIFY(read(expected).contains(R"(Exec="/opt/domi vox \\"x\\"/domivox")"));

    QVERIFY(SessionStart::apply(false, program, &error));
    QVERIFY(!QFile::exists(expected));
    QVERIFY(!SessionStart::isOn());
    // Off again: nothing to remove is no fault.
    QVERIFY(SessionStart::apply(false, program, &error));
}

void TestSessionStart::off_withSystemEntry_writesHiddenEntry()
{
    // A system-wide entry would start the program even with no entry of the user's own, so
    // deleting the user's file is not enough to switch it off.
    const QString system = TestEnvironment::current().root() + QStringLiteral("/xdg");
    QVERIFY(QDir().mkpath(system + QStringLiteral("/autostart")));
    QFile entry(system + QStringLiteral("/autostart/domivox.desktop"));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write(SessionStart::entryText(program));
    // Closing writes the buffered text to disk before apply looks for the entry.
    entry.close();
    qputenv("XDG_CONFIG_DIRS", system.toLocal8Bit());

    QVERIFY(SessionStart::apply(false, program));
    // The surrounding line breaks make sure that Hidden=true is a line of its own.
    QVERIFY(read(SessionStart::entryPath()).contains("\nHidden=true\n"));
    QVERIFY(!SessionStart::isOn());
    QByteArray output;
    QVERIFY2(validate(SessionStart::entryPath(), &output), output.constData());

    QVERIFY(SessionStart::apply(true, program));
    // Switching on must replace the hiding entry; the isOn check that follows also rules out that
    // the file is simply missing.
    QVERIFY(!read(SessionStart::entryPath()).contains("Hidden"));
    QVERIFY(SessionStart::isOn());
}

void TestSessionStart::autostartFolderCannotBeMade_failsWithMessage()
{
    const QString folder = TestEnvironment::current().configHome() + QStringLiteral("/autostart");
    QDir(folder).removeRecursively();
    // A plain file with the folder's name makes creating the folder fail, whatever the user's
    // rights.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QString error;
    QVERIFY(!SessionStart::apply(true, program, &error));
    QVERIFY2(error.contains(SessionStart::entryPath()), qPrintable(error));
    QVERIFY(!SessionStart::isOn());
    // The blocking file must go, or the later tests could not create their entries.
    QFile::remove(folder);
}

void TestSessionStart::applyStored_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("entry");
    QTest::addColumn<QVariant>("storedAfter");

    // An invalid QVariant stands for an option that is not stored, before or after the call.
    // Without registration nothing is decided, so the option must still be absent afterwards.
    QTest::newRow("not registered: nothing") << QVariant() << false << false << QVariant();
    QTest::newRow("registered: on by default") << QVariant() << true << true << QVariant(true);
    QTest::newRow("registered, resident chose off") << QVariant(false) << true << false << QVariant(false);
    // A stored choice counts even without registration; only the default depends on it.
    QTest::newRow("on: written at each start") << QVariant(true) << false << true << QVariant(true);
}

void TestSessionStart::applyStored()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, registered);
    QFETCH(bool, entry);
    QFETCH(QVariant, storedAfter);

    // init clears the entry but not the settings, so the option stored by the row before is
    // removed here, ahead of opening the store.
    QFile::remove(TestEnvironment::current().settingsFile());
    SettingsStore settings;
    if (stored.isValid())
        settings.setValue(QLatin1String(SettingsKey::StartWithSession), stored);
    QVERIFY(SessionStart::applyStored(settings, registered, program));
    QCOMPARE(SessionStart::isOn(), entry);
    const QVariant after = settings.value(QLatin1String(SettingsKey::StartWithSession));
    // Comparing validity first tells an absent option from a stored false, since toBool gives
    // false for both.
    QCOMPARE(after.isValid(), storedAfter.isValid());
    if (after.isValid())
        QCOMPARE(after.toBool(), storedAfter.toBool());
}

void TestSessionStart::execArgument_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("argument");

    QTest::newRow("plain") << "/usr/bin/domivox"
                           << R"("/usr/bin/domivox")";
    QTest::newRow("blank") << "/opt/a b/domivox"
                           << R"("/opt/a b/domivox")";
    // One quote in the path becomes two backslashes and a quote, and the dollar sign and backtick
    // are treated alike. A backslash is itself escaped and then doubled, which makes four.
    QTest::newRow("quote") << R"(/opt/a"b)"
                           << R"("/opt/a\\"b")";
    QTest::newRow("dollar and backtick") << "/opt/$a`b"
                                         << R"("/opt/\\$a\\`b")";
    QTest::newRow("backslash: four") << R"(/opt/a\b)"
                                     << R"("/opt/a\\\\b")";
    // A percent sign starts a field code in an Exec line, so it is doubled instead of being given
    // a backslash.
    QTest::newRow("percent: doubled") << "/opt/100%/domivox"
                                      << R"("/opt/100%%/domivox")";
}

void TestSessionStart::execArgument()
{
    QFETCH(QString, path);
    QFETCH(QString, argument);
    QCOMPARE(SessionStart::execArgument(path), argument);
}

DOMIVOX_TEST_MAIN(TestSessionStart, QCoreApplication)
#include "tst_sessionstart.moc"
