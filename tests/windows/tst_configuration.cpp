/*
 * Drives the options dialog with clicks, keys and changed values, and checks what it shows, what
 * it writes to the settings file and what it does outside, such as opening the log or writing the
 * session entry. A test usually stores some values, opens the dialog, acts on widgets found by
 * their object names and then reads the settings file through storedLine(). That call destroys the
 * dialog first, so widget pointers taken earlier are void after it. Before each test the dialog
 * and the settings file are removed, while the sound server with its devices is started once and
 * shared by all tests.
 */
#include "core/ActivityLog.h"
#include "core/SessionStart.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/VisitHistory.h"
#include "tests/support/ActivityLogFile.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/TestMain.h"
#include "windows/Configuration.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>

#include <memory>

// Receives what the dialog asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Qt's desktop services call this by its name, given as a string, so it has to stay a slot
    // that takes one QUrl.
    void open(const QUrl &url) { opened << url; }
};

class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // The server is a process of its own and has to be ended once the last test is done.
    void cleanupTestCase() { sound.stop(); }
    void init();
    void firstOpening_noStoredOptions_allUntickedViewerAndNameHidden();
    void tickingOption_storesItsForm_data();
    void tickingOption_storesItsForm();
    void activeLogs_viewerButtonAndNextLineFollowTheBox();
    void authentification_showsSipUserName_refreshedAtEachOpening();
    void nextOpening_readsStoredOptionsAgain();
    void viewerButton_opensLogFileWithBlanksInPath_createsEmptyLog();
    void viewerButton_desktopOpener_data();
    void viewerButton_desktopOpener();
    void closeButton_hidesDialog();
    void residentOptions_firstOpening_defaultsShownNothingStored();
    void residentOption_changed_storesItsForm_data();
    void residentOption_changed_storesItsForm();
    void historyDays_appliedWhenClosed_zeroRemovesEveryVisitAndStill();
    void startWithSession_writesAndRemovesTheUsersEntry();
    void ringtoneTry_buttonFollowsThePlayer_hidingStopsOnlyATryOut();
    void startWithSession_entryCannotBeWritten_saysSo();
    void soundDevices_defaultFirstThenDescriptions_storedSelected_data();
    void soundDevices_defaultFirstThenDescriptions_storedSelected();
    void soundDevice_chosen_storedAtOnce_data();
    void soundDevice_chosen_storedAtOnce();
    void soundDevices_readAgainAtEachShowing();

private:
    std::unique_ptr<Configuration> openDialog();
    // The dialog opened with stored (if any) under the key of that device choice.
    QComboBox *openDeviceChoice(const QString &box, const QString &stored);
    // Looks in the dialog that is open now, so one must exist. An unknown name or another widget
    // type gives null, which most callers use without a check.
    template<typename T>
    T *child(const char *name)
    {
        return dialog->findChild<T *>(QLatin1String(name));
    }
    // The line that the store wrote for key, once every store object is flushed.
    QString storedLine(const QString &key);
    // A folder whose programs stand for the desktop's, put alone on PATH.
    QString pathOfStandIns() const { return TestEnvironment::current().root() + QStringLiteral("/stand-ins"); }

    // Held as a member so that storedLine() can destroy it in the middle of a test. There is one
    // dialog at a time.
    std::unique_ptr<Configuration> dialog;
    // Its outputs "Null Output" (the default) and "Casque", its inputs "Null Input" and "Micro USB".
    PulseAudioServer sound{PulseAudioServer::NullSink | PulseAudioServer::NullSource};
};

void TestConfiguration::initTestCase()
{
    QVERIFY2(sound.start(), qPrintable(sound.errorString()));
    // The order matters: the device tests expect "Casque" right after the default output, and
    // "Micro USB" right after the default input.
    QVERIFY2(sound.addNullSink(QStringLiteral("casque"), QStringLiteral("Casque")), qPrintable(sound.errorString()));
    QVERIFY2(sound.addNullSource(QStringLiteral("micro_usb"), QStringLiteral("Micro USB")),
             qPrintable(sound.errorString()));
}

void TestConfiguration::init()
{
    // The dialog goes before the file. In the opposite order its store could write the old options
    // back into a new file, and the next test would not start empty.
    dialog.reset();
    QFile::remove(TestEnvironment::current().settingsFile());
}

std::unique_ptr<Configuration> TestConfiguration::openDialog()
{
    auto opened = std::make_unique<Configuration>();
    // Showing is part of opening: the options are read at each showing, and a child widget counts
    // as visible only while its window is shown.
    opened->show();
    return opened;
}

// The object name of each device list is also its settings key, so one string serves for both. An
// empty value stores nothing at all.
QComboBox *TestConfiguration::openDeviceChoice(const QString &box, const QString &stored)
{
    if (!stored.isEmpty())
        SettingsStore().setValue(box, stored);
    dialog = openDialog();
    return dialog->findChild<QComboBox *>(box);
}

QString TestConfiguration::storedLine(const QString &key)
{
    dialog.reset(); // its store writes the file when it goes
    QFile file(TestEnvironment::current().settingsFile());
    // A file that does not exist counts as "nothing stored", the same answer as for a key without
    // a line.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The equals sign is part of the comparison, so a key that merely begins with the same
        // letters is not taken: "auth" does not match a line "authentification=1".
        if (line.startsWith(key + QLatin1Char('=')))
            return line;
    }
    return QString();
}

void TestConfiguration::firstOpening_noStoredOptions_allUntickedViewerAndNameHidden()
{
    dialog = openDialog();
    QVERIFY(!child<QCheckBox>("authentification")->isChecked());
    QVERIFY(!child<QCheckBox>("mode_display_call")->isChecked());
    QVERIFY(!child<QCheckBox>("C_activeLogs")->isChecked());
    // The dialog itself is shown, so a false here comes from the button and not from a hidden
    // window.
    QVERIFY(!child<QPushButton>("B_LOG_VISUALISATION")->isVisible());
    QVERIFY(!child<QLabel>("ident")->isVisible());
}

void TestConfiguration::tickingOption_storesItsForm_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("expected");

    // One option is written as true or false and the other two as 1 or 0. The written form is
    // checked to the letter, since other readers of the settings depend on it. Two clicks bring a
    // box back to unticked, which must be stored as well and not just left out.
    QTest::newRow("auth on: a boolean") << "authentification" << 1 << "auth=true";
    QTest::newRow("auth off: a boolean") << "authentification" << 2 << "auth=false";
    QTest::newRow("automatic answer on: integer 1") << "mode_display_call" << 1 << "mode_display_call=1";
    QTest::newRow("automatic answer off: integer 0") << "mode_display_call" << 2 << "mode_display_call=0";
    QTest::newRow("activity log on: integer 1") << "C_activeLogs" << 1 << "C_activeLogs=1";
    QTest::newRow("activity log off: integer 0") << "C_activeLogs" << 2 << "C_activeLogs=0";
}

void TestConfiguration::tickingOption_storesItsForm()
{
    QFETCH(QString, box);
    QFETCH(int, clicks);
    QFETCH(QString, expected);

    dialog = openDialog();
    auto *checkBox = dialog->findChild<QCheckBox *>(box);
    QVERIFY(checkBox);
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(checkBox, Qt::LeftButton);
    // The key is the part before the equals sign: "auth=true" gives "auth". The box name would not
    // do, because the box "authentification" stores under another key.
    QCOMPARE(storedLine(expected.section(QLatin1Char('='), 0, 0)), expected);
}

void TestConfiguration::activeLogs_viewerButtonAndNextLineFollowTheBox()
{
    // An older log would add its messages to the list compared at the end.
    QFile::remove(activityLogPath());
    dialog = openDialog();
    auto *activeLogs = child<QCheckBox>("C_activeLogs");
    QTest::mouseClick(activeLogs, Qt::LeftButton);
    QVERIFY(child<QPushButton>("B_LOG_VISUALISATION")->isVisible());
    // The dialog stays open between the clicks, so the logging has to follow the box at once. Of
    // the two lines written, only the one sent while the box was ticked may be in the file.
    writeActivityLog(QStringLiteral("ticked"));
    QTest::mouseClick(activeLogs, Qt::LeftButton);
    QVERIFY(!child<QPushButton>("B_LOG_VISUALISATION")->isVisible());
    writeActivityLog(QStringLiteral("unticked"));
    QCOMPARE(activityLogMessagesIn(activityLogPath()), QStringList{"ticked"});
}

void TestConfiguration::authentification_showsSipUserName_refreshedAtEachOpening()
{
    {
        // The block ends the store's life, so both values are written before the dialog opens.
        SettingsStore store;
        store.setValue(SettingsKey::Tel, QStringLiteral("0611223344"));
        store.setValue(SettingsKey::Uuid, QStringLiteral("{abcd1234-0000-0000-0000-000000000000}"));
    }
    dialog = openDialog();
    QTest::mouseClick(child<QCheckBox>("authentification"), Qt::LeftButton);
    QVERIFY(child<QLabel>("ident")->isVisible());
    // The name is the phone number, an underscore and the first four characters of the identifier
    // after its brace: "{abcd1234-..." gives "abcd".
    QCOMPARE(child<QLabel>("ident")->text(), QStringLiteral("0611223344_abcd"));

    QTest::mouseClick(child<QPushButton>("B_Close"), Qt::LeftButton);
    // The number changes while the dialog is hidden. Only its next showing can pick that up, as
    // the object is the same.
    SettingsStore().setValue(SettingsKey::Tel, QStringLiteral("0799887766"));
    dialog->show();
    QVERIFY(child<QCheckBox>("authentification")->isChecked());
    QCOMPARE(child<QLabel>("ident")->text(), QStringLiteral("0799887766_abcd"));

    QTest::mouseClick(child<QCheckBox>("authentification"), Qt::LeftButton);
    QVERIFY(!child<QLabel>("ident")->isVisible());
}

void TestConfiguration::nextOpening_readsStoredOptionsAgain()
{
    dialog = openDialog();
    // Hidden but not destroyed: the values stored below must reach the widgets through the next
    // show(), not through a new dialog.
    dialog->hide();
    {
        SettingsStore store;
        store.setValue(SettingsKey::ActiveLogs, 1);
        store.setValue(SettingsKey::ModeDisplayCall, 1);
        store.setValue(SettingsKey::Auth, true);
    }
    dialog->show();
    QVERIFY(child<QCheckBox>("C_activeLogs")->isChecked());
    QVERIFY(child<QPushButton>("B_LOG_VISUALISATION")->isVisible());
    QVERIFY(child<QCheckBox>("mode_display_call")->isChecked());
    QVERIFY(child<QCheckBox>("authentification")->isChecked());
    QVERIFY(child<QLabel>("ident")->isVisible());
}

void TestConfiguration::viewerButton_opensLogFileWithBlanksInPath_createsEmptyLog()
{
    const QString folder = TestEnvironment::current().root() + QStringLiteral("/temp with blanks");
    QVERIFY(QDir().mkpath(folder));
    // A runtime folder has to be open to its owner alone, as the desktop standard asks.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QByteArray previousTemp = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
    UrlCatcher catcher;
    // URLs with this scheme now go to the catcher instead of starting a real program on the
    // machine.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    // Without xdg-open, the file goes to Qt's desktop services.
    QVERIFY(QDir().mkpath(pathOfStandIns()));
    const QByteArray previousPath = qgetenv("PATH");
    // With this folder alone on the path, no xdg-open is found. The next test puts one there and
    // leaves it, so this test has to run before it.
    qputenv("PATH", pathOfStandIns().toLocal8Bit());

    SettingsStore().setValue(SettingsKey::ActiveLogs, 1);
    dialog = openDialog();
    QTest::mouseClick(child<QPushButton>("B_LOG_VISUALISATION"), Qt::LeftButton);

    // Handler and environment belong to the whole process. They are put back before the checks,
    // since a failed check leaves the function at once.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    qputenv("XDG_RUNTIME_DIR", previousTemp);
    qputenv("PATH", previousPath);
    const QString expected =
        folder + QLatin1Char('/') + QCoreApplication::applicationName() + QLatin1String("_log.txt");
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(expected)});
    // Turned back into a path, the URL must still have its blanks, which shows that they were
    // neither cut nor encoded twice.
    QCOMPARE(catcher.opened.first().toLocalFile(), expected);
    // Nothing had been logged yet, so the click itself must have created the file; an opener would
    // have nothing to show otherwise.
    QVERIFY(QFile::exists(expected));
    // The log must not be readable by the group or by others: of these two bits none may be left.
    QCOMPARE(QFile::permissions(expected) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

void TestConfiguration::viewerButton_desktopOpener_data()
{
    // Exit code 0 means that a program took the file, and no message may appear. The codes 3 and 4
    // must both lead to the message.
    QTest::addColumn<int>("openerExitCode");
    QTest::addColumn<bool>("saysNoViewer");
    QTest::newRow("a program takes the file") << 0 << false;
    QTest::newRow("no program for text files") << 3 << true;
    QTest::newRow("the program failed") << 4 << true;
}

// Where xdg-open exists it opens the file, and its exit code tells whether anything did.
void TestConfiguration::viewerButton_desktopOpener()
{
    QFETCH(int, openerExitCode);
    QFETCH(bool, saysNoViewer);
    const QString folder = TestEnvironment::current().root() + QStringLiteral("/log folder");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(QDir().mkpath(pathOfStandIns()));
    const QString arguments = TestEnvironment::current().root() + QStringLiteral("/opener-arguments");
    // The arguments written in the previous data row would otherwise pass for those of this one.
    QFile::remove(arguments);
    QFile opener(pathOfStandIns() + QStringLiteral("/xdg-open"));
    QVERIFY(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The script writes each argument on a line of its own into the file named by %1 and ends with
    // the exit code %2. If the dialog passed a path with blanks in pieces, the file would hold
    // several lines.
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n")
                     .arg(arguments)
                     .arg(openerExitCode)
                     .toLocal8Bit());
    opener.close();
    QVERIFY(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));
    const QByteArray previousTemp = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray previousPath = qgetenv("PATH");
    qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
    qputenv("PATH", pathOfStandIns().toLocal8Bit() + ":/usr/bin:/bin");

    SettingsStore().setValue(SettingsKey::ActiveLogs, 1);
    dialog = openDialog();
    QTest::mouseClick(child<QPushButton>("B_LOG_VISUALISATION"), Qt::LeftButton);
    // The click has started the opener by now, so the environment can go back before any check is
    // able to leave the test.
    qputenv("XDG_RUNTIME_DIR", previousTemp);
    qputenv("PATH", previousPath);
    auto *process = dialog->findChild<QProcess *>();
    QVERIFY(process);
    // The spy is set after the start but does not come too late: the end of the process is
    // reported through the event loop, which runs next in wait().
    QSignalSpy ended(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    QVERIFY(ended.wait());

    const QString log = folder + QLatin1Char('/') + QCoreApplication::applicationName() + QLatin1String("_log.txt");
    QFile passed(arguments);
    QVERIFY(passed.open(QIODevice::ReadOnly));
    // One line with the whole path means exactly one argument, with the blank in "log folder"
    // kept.
    QCOMPARE(QString::fromLocal8Bit(passed.readAll()), log + QLatin1Char('\n'));
    // The answer to the opener's end has been given by now.
    const auto *box = dialog->findChild<QMessageBox *>(QStringLiteral("noViewer"));
    QCOMPARE(box != nullptr, saysNoViewer);
    if (box) {
        // The message names the log file, and its text can be selected with the mouse, so the user
        // can copy the path and open it by hand.
        QCOMPARE(box->informativeText(), log);
        QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    }
}

void TestConfiguration::closeButton_hidesDialog()
{
    dialog = openDialog();
    QTest::mouseClick(child<QPushButton>("B_Close"), Qt::LeftButton);
    QVERIFY(dialog->isHidden());
}

// Showing a default must not store it. Otherwise an option the user never touched would look like
// a choice of theirs.
void TestConfiguration::residentOptions_firstOpening_defaultsShownNothingStored()
{
    dialog = openDialog();
    QCOMPARE(child<QSpinBox>("history_days")->value(), 30);
    QCOMPARE(child<QSlider>("ringtone_volume")->value(), 50);
    QCOMPARE(child<QSlider>("call_volume")->value(), 100);
    QVERIFY(!child<QCheckBox>("quiet_hours")->isChecked());
    QCOMPARE(child<QTimeEdit>("quiet_start")->time(), QTime(22, 0));
    QCOMPARE(child<QTimeEdit>("quiet_end")->time(), QTime(7, 0));
    // The two times can be edited only while the quiet hours are switched on.
    QVERIFY(!child<QTimeEdit>("quiet_start")->isEnabled());
    QVERIFY(!child<QCheckBox>("start_with_session")->isChecked());
    QVERIFY(!child<QLabel>("session_error")->isVisible());
    // The first call to storedLine() destroys the dialog, so the checks on widgets have to come
    // before this loop.
    for (const char *key : {SettingsKey::HistoryDays, SettingsKey::QuietStart, SettingsKey::QuietEnd,
                            SettingsKey::RingtoneVolume, SettingsKey::CallVolume, SettingsKey::RingerDevice,
                            SettingsKey::SpeakerDevice, SettingsKey::MicrophoneDevice})
        QCOMPARE(storedLine(QLatin1String(key)), QString());
}

void TestConfiguration::residentOption_changed_storesItsForm_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("days kept") << "history_days" << QVariant(7) << "history_days=7";
    QTest::newRow("no history") << "history_days" << QVariant(0) << "history_days=0";
    QTest::newRow("quiet from") << "quiet_start" << QVariant(QTime(23, 15)) << "quiet_start=23:15";
    // Times are stored with two digits for hours and minutes: five past six becomes 06:05.
    QTest::newRow("quiet until") << "quiet_end" << QVariant(QTime(6, 5)) << "quiet_end=06:05";
    // This row has no value, because its widget is a box that is clicked rather than set.
    QTest::newRow("quiet hours on") << "quiet_hours" << QVariant() << "quiet_hours=true";
    QTest::newRow("ringtone volume") << "ringtone_volume" << QVariant(35) << "ringtone_volume=35";
    QTest::newRow("call volume") << "call_volume" << QVariant(40) << "call_volume=40";
}

void TestConfiguration::residentOption_changed_storesItsForm()
{
    QFETCH(QString, widget);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);

    dialog = openDialog();
    // The widget's type decides how the value is set: the lookups for spin box, slider and time
    // edit are tried in turn, and a name that fits none of them is taken for a check box. Setting
    // a value from code sends the same change signal as a user's input.
    if (auto *box = dialog->findChild<QSpinBox *>(widget))
        box->setValue(value.toInt());
    else if (auto *slider = dialog->findChild<QSlider *>(widget))
        slider->setValue(value.toInt());
    else if (auto *edit = dialog->findChild<QTimeEdit *>(widget))
        edit->setTime(value.toTime());
    else
        QTest::mouseClick(dialog->findChild<QCheckBox *>(widget), Qt::LeftButton);
    // Ticking the box must enable the times immediately, in the dialog that is open.
    if (widget == QLatin1String("quiet_hours"))
        QVERIFY(child<QTimeEdit>("quiet_end")->isEnabled());
    QCOMPARE(storedLine(expected.section(QLatin1Char('='), 0, 0)), expected);
}

void TestConfiguration::historyDays_appliedWhenClosed_zeroRemovesEveryVisitAndStill()
{
    VisitHistory history;
    QVERIFY(history.clear());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // One visit is a minute old and the other three days and a minute. The panel name holds the
    // age, so the visit that is left can be recognised. Each gets a still, an empty file, to see
    // whether pictures go with their visits.
    for (int daysAgo : {0, 3}) {
        Visit visit;
        visit.time = now.addDays(-daysAgo).addSecs(-60);
        visit.panel = QString::number(daysAgo);
        QVERIFY(history.add(visit));
        QFile still(history.stillPath(visit.id));
        QVERIFY(still.open(QIODevice::WriteOnly));
    }

    dialog = openDialog();
    child<QSpinBox>("history_days")->setValue(2);
    QCOMPARE(history.load().visits.size(), 2); // nothing goes while the box is being set
    // Closing applies the limit. With two days kept, the visit of three days ago goes and the one
    // of today stays.
    QTest::mouseClick(child<QPushButton>("B_Close"), Qt::LeftButton);
    const QVector<Visit> left = history.load().visits;
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).panel, QStringLiteral("0"));

    dialog->show();
    child<QSpinBox>("history_days")->setValue(0);
    // Zero is shown as a word instead of a number, since it means that no history is kept at all.
    QCOMPARE(child<QSpinBox>("history_days")->text(), QStringLiteral("Jamais"));
    // Closed as by the window's own close button this time, not by the button in the dialog: both
    // ways must apply the limit.
    dialog->close();
    QVERIFY(history.load().visits.isEmpty());
    QVERIFY(!QFile::exists(history.stillPath(left.at(0).id)));
}

// The player answers with showRingtoneTrying(); here the test stands in for it.
void TestConfiguration::ringtoneTry_buttonFollowsThePlayer_hidingStopsOnlyATryOut()
{
    dialog = openDialog();
    auto *button = child<QPushButton>("B_RINGTONE_TRY");
    QSignalSpy tried(dialog.get(), &Configuration::ringtoneTried);
    QSignalSpy stopped(dialog.get(), &Configuration::ringtoneTryStopped);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(tried.count(), 1);
    // Nothing heard (no file, no sound): asked again at the next click.
    QCOMPARE(button->text(), QStringLiteral("Essa&yer"));
    // The button changes its text only when the player reports back. Without an answer the dialog
    // still takes the ringtone for silent, so a second click asks to play and not to stop.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(tried.count(), 2);

    dialog->showRingtoneTrying(true);
    QCOMPARE(button->text(), QStringLiteral("Arrê&ter"));
    // While a try-out plays, the same button asks to stop. The number of tries must stay at two.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(tried.count(), 2);
    dialog->showRingtoneTrying(false);
    QCOMPARE(button->text(), QStringLiteral("Essa&yer"));

    // Hidden while no try-out plays (a visitor's ring perhaps): nothing to stop.
    dialog->hide();
    QCOMPARE(stopped.count(), 1);
    dialog->show();
    dialog->showRingtoneTrying(true);
    // Here a try-out is playing, so hiding the dialog has to end it; otherwise it would go on with
    // no button left to stop it.
    dialog->hide();
    QCOMPARE(stopped.count(), 2);
    QCOMPARE(tried.count(), 2);
}

void TestConfiguration::startWithSession_writesAndRemovesTheUsersEntry()
{
    dialog = openDialog();
    auto *box = child<QCheckBox>("start_with_session");
    QTest::mouseClick(box, Qt::LeftButton);
    // The entry is written with the click, not when the dialog closes.
    QVERIFY(SessionStart::isOn());
    QFile entry(SessionStart::entryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    // The entry has to start this very program, here the test's own executable.
    QVERIFY(entry.readAll().contains(QCoreApplication::applicationFilePath().toUtf8()));
    QVERIFY(!child<QLabel>("session_error")->isVisible());
    QCOMPARE(storedLine(QLatin1String(SettingsKey::StartWithSession)), QStringLiteral("start_with_session=true"));

    // storedLine() has destroyed the first dialog, so "box" no longer points to anything; the
    // widget is looked up anew.
    dialog = openDialog();
    QVERIFY(child<QCheckBox>("start_with_session")->isChecked());
    QTest::mouseClick(child<QCheckBox>("start_with_session"), Qt::LeftButton);
    // Switching off removes the file itself, while the settings keep the choice as false.
    QVERIFY(!QFile::exists(SessionStart::entryPath()));
    QCOMPARE(storedLine(QLatin1String(SettingsKey::StartWithSession)), QStringLiteral("start_with_session=false"));
}

void TestConfiguration::startWithSession_entryCannotBeWritten_saysSo()
{
    const QString folder = QFileInfo(SessionStart::entryPath()).path();
    QDir(folder).removeRecursively();
    // A plain file takes the place of the folder, so no entry can be created below it. This works
    // whatever rights the user running the test has.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    dialog = openDialog();
    QTest::mouseClick(child<QCheckBox>("start_with_session"), Qt::LeftButton);
    auto *error = child<QLabel>("session_error");
    QVERIFY(error->isVisible());
    QVERIFY2(error->text().contains(SessionStart::entryPath()), qPrintable(error->text()));
    // The blocking file goes again, so that the folder can be made by whatever needs it later.
    QFile::remove(folder);
}

void TestConfiguration::soundDevices_defaultFirstThenDescriptions_storedSelected_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selected");

    const QString systems = QStringLiteral("Par défaut du système");
    const QStringList outputs{systems, QStringLiteral("Null Output"), QStringLiteral("Casque")};
    // The outputs' monitors are no microphones.
    const QStringList inputs{systems, QStringLiteral("Null Input"), QStringLiteral("Micro USB")};
    // The settings hold a device's internal name, while the list shows its description: stored
    // "casque" selects "Casque" at position 2. Position 0 is the system's default and stands for
    // nothing stored.
    QTest::newRow("ringing device, nothing stored") << "ringer_device" << QString() << outputs << 0;
    QTest::newRow("ringing device stored") << "ringer_device"
                                           << "casque" << outputs << 2;
    QTest::newRow("speaker stored") << "speaker_device"
                                    << "domivox_speaker" << outputs << 1;
    QTest::newRow("microphone stored") << "microphone_device"
                                       << "micro_usb" << inputs << 2;
    // A stored device that is not connected is added at the end, under its internal name and with
    // a mark. It comes after the default and two real outputs, hence position 3.
    QTest::newRow("speaker gone: kept, marked")
        << "speaker_device"
        << "casque_bt" << (outputs + QStringList{QStringLiteral("casque_bt (absent)")}) << 3;
    QTest::newRow("microphone gone: kept, marked")
        << "microphone_device"
        << "webcam" << (inputs + QStringList{QStringLiteral("webcam (absent)")}) << 3;
}

void TestConfiguration::soundDevices_defaultFirstThenDescriptions_storedSelected()
{
    QFETCH(QString, box);
    QFETCH(QString, stored);
    QFETCH(QStringList, entries);
    QFETCH(int, selected);
    QComboBox *choice = openDeviceChoice(box, stored);
    QVERIFY(choice);
    QStringList shown;
    for (int i = 0; i < choice->count(); ++i)
        shown << choice->itemText(i);
    QCOMPARE(shown, entries);
    // The selected position is checked apart from the texts, since a right list could still point
    // to the wrong device.
    QCOMPARE(choice->currentIndex(), selected);
    // Shown, nothing changed: a device that is gone stays chosen.
    QCOMPARE(storedLine(box), stored.isEmpty() ? QString() : box + QLatin1Char('=') + stored);
}

void TestConfiguration::soundDevice_chosen_storedAtOnce_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");

    // From the default at position 0 one step down reaches the first real output, whose internal
    // name is stored.
    QTest::newRow("ringing device: the first device")
        << "ringer_device" << QString() << int(Qt::Key_Down) << "ringer_device=domivox_speaker";
    QTest::newRow("speaker: the next device") << "speaker_device"
                                              << "domivox_speaker" << int(Qt::Key_Down) << "speaker_device=casque";
    // One step up from the first input leads to the default. That is stored as an empty value, so
    // the line stays in the file with nothing after the equals sign.
    QTest::newRow("microphone: back to the default") << "microphone_device"
                                                     << "domivox_microphone" << int(Qt::Key_Up) << "microphone_device=";
    // The missing device stands last, at position 3, so one step up lands on "Casque" at position
    // 2.
    QTest::newRow("a gone device left for one listed") << "ringer_device"
                                                       << "casque_bt" << int(Qt::Key_Up) << "ringer_device=casque";
}

void TestConfiguration::soundDevice_chosen_storedAtOnce()
{
    QFETCH(QString, box);
    QFETCH(QString, stored);
    QFETCH(int, key);
    QFETCH(QString, expected);
    QComboBox *choice = openDeviceChoice(box, stored);
    QVERIFY(choice);
    // A key press counts as a choice by the user. Setting the index from code would not send the
    // list's activated signal.
    QTest::keyClick(choice, Qt::Key(key));
    // Stored before the dialog goes: another reader sees it at once.
    QCOMPARE(SettingsStore().value(box).toString(), expected.section(QLatin1Char('='), 1));
    QCOMPARE(storedLine(box), expected);
}

void TestConfiguration::soundDevices_readAgainAtEachShowing()
{
    dialog = openDialog();
    QTest::mouseClick(child<QPushButton>("B_Close"), Qt::LeftButton);
    // The output appears while the dialog is hidden, like a screen plugged in between two
    // openings. It stays on the server afterwards, so this test comes last: the lists expected in
    // the tests above do not contain it.
    QVERIFY2(sound.addNullSink(QStringLiteral("hdmi"), QStringLiteral("HDMI")), qPrintable(sound.errorString()));
    dialog->show();
    auto *ringer = child<QComboBox>("ringer_device");
    QCOMPARE(ringer->itemText(ringer->count() - 1), QStringLiteral("HDMI"));
    // The default, the two outputs from the start and the new one make four. A higher number would
    // mean that the list was filled again without being emptied first.
    QCOMPARE(ringer->count(), 4);
}

// Both classes with Q_OBJECT are declared in this source file, so the code generated for them is
// included at its end.
DOMIVOX_TEST_MAIN(TestConfiguration, QApplication)
#include "tst_configuration.moc"
