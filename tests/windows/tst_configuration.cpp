#include "ActivityLog.h"
#include "Configuration.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QPushButton>

#include <memory>

// Receives what the dialog asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstOpening_noStoredOptions_allUntickedViewerAndNameHidden();
    void tickingOption_storesItsForm_data();
    void tickingOption_storesItsForm();
    void activeLogs_showsViewerButtonExactlyWhileTicked();
    void authentification_showsSipUserName_refreshedAtEachOpening();
    void nextOpening_readsStoredOptionsAgain();
    void viewerButton_opensLogFileWithBlanksInPath_createsEmptyLog();
    void viewerButton_desktopOpener_data();
    void viewerButton_desktopOpener();
    void closeButton_hidesDialog();

private:
    std::unique_ptr<Configuration> openDialog();
    template<typename T> T *child(const char *name) { return dialog->findChild<T *>(QLatin1String(name)); }
    // The line that the store wrote for key, once every store object is flushed.
    QString storedLine(const QString &key);
    // A folder whose programs stand for the desktop's, put alone on PATH.
    QString pathOfStandIns() const { return TestEnvironment::current().root() + QStringLiteral("/stand-ins"); }

    std::unique_ptr<Configuration> dialog;
};

void TestConfiguration::init()
{
    dialog.reset();
    QFile::remove(TestEnvironment::current().settingsFile());
}

std::unique_ptr<Configuration> TestConfiguration::openDialog()
{
    auto opened = std::make_unique<Configuration>();
    opened->show();
    return opened;
}

QString TestConfiguration::storedLine(const QString &key)
{
    dialog.reset(); // its store writes the file when it goes
    QFile file(TestEnvironment::current().settingsFile());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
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
    QVERIFY(!child<QPushButton>("B_LOG_VISUALISATION")->isVisible());
    QVERIFY(!child<QLabel>("ident")->isVisible());
}

void TestConfiguration::tickingOption_storesItsForm_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("expected");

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
    QCOMPARE(storedLine(expected.section(QLatin1Char('='), 0, 0)), expected);
}

void TestConfiguration::activeLogs_showsViewerButtonExactlyWhileTicked()
{
    dialog = openDialog();
    auto *activeLogs = child<QCheckBox>("C_activeLogs");
    QTest::mouseClick(activeLogs, Qt::LeftButton);
    QVERIFY(child<QPushButton>("B_LOG_VISUALISATION")->isVisible());
    QTest::mouseClick(activeLogs, Qt::LeftButton);
    QVERIFY(!child<QPushButton>("B_LOG_VISUALISATION")->isVisible());
}

void TestConfiguration::authentification_showsSipUserName_refreshedAtEachOpening()
{
    {
        SettingsStore store;
        store.setValue(SettingsKey::Tel, QStringLiteral("0611223344"));
        store.setValue(SettingsKey::Uuid, QStringLiteral("{abcd1234-0000-0000-0000-000000000000}"));
    }
    dialog = openDialog();
    QTest::mouseClick(child<QCheckBox>("authentification"), Qt::LeftButton);
    QVERIFY(child<QLabel>("ident")->isVisible());
    QCOMPARE(child<QLabel>("ident")->text(), QStringLiteral("0611223344_abcd"));

    QTest::mouseClick(child<QPushButton>("B_Close"), Qt::LeftButton);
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
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QByteArray previousTemp = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    // Without xdg-open, the file goes to Qt's desktop services.
    QVERIFY(QDir().mkpath(pathOfStandIns()));
    const QByteArray previousPath = qgetenv("PATH");
    qputenv("PATH", pathOfStandIns().toLocal8Bit());

    SettingsStore().setValue(SettingsKey::ActiveLogs, 1);
    dialog = openDialog();
    QTest::mouseClick(child<QPushButton>("B_LOG_VISUALISATION"), Qt::LeftButton);

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    qputenv("XDG_RUNTIME_DIR", previousTemp);
    qputenv("PATH", previousPath);
    const QString expected = folder + QLatin1Char('/') + QCoreApplication::applicationName() + QLatin1String("_log.txt");
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(expected)});
    QCOMPARE(catcher.opened.first().toLocalFile(), expected);
    QVERIFY(QFile::exists(expected));
    QCOMPARE(QFile::permissions(expected) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

void TestConfiguration::viewerButton_desktopOpener_data()
{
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
    QFile::remove(arguments);
    QFile opener(pathOfStandIns() + QStringLiteral("/xdg-open"));
    QVERIFY(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n").arg(arguments).arg(openerExitCode).toLocal8Bit());
    opener.close();
    QVERIFY(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));
    const QByteArray previousTemp = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray previousPath = qgetenv("PATH");
    qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
    qputenv("PATH", pathOfStandIns().toLocal8Bit() + ":/usr/bin:/bin");

    SettingsStore().setValue(SettingsKey::ActiveLogs, 1);
    dialog = openDialog();
    QTest::mouseClick(child<QPushButton>("B_LOG_VISUALISATION"), Qt::LeftButton);
    qputenv("XDG_RUNTIME_DIR", previousTemp);
    qputenv("PATH", previousPath);
    auto *process = dialog->findChild<QProcess *>();
    QVERIFY(process);
    QSignalSpy ended(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished));
    QVERIFY(ended.wait());

    const QString log = folder + QLatin1Char('/') + QCoreApplication::applicationName() + QLatin1String("_log.txt");
    QFile passed(arguments);
    QVERIFY(passed.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(passed.readAll()), log + QLatin1Char('\n'));
    // The answer to the opener's end has been given by now.
    const auto *box = dialog->findChild<QMessageBox *>(QStringLiteral("noViewer"));
    QCOMPARE(box != nullptr, saysNoViewer);
    if (box) {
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

DOMIVOX_TEST_MAIN(TestConfiguration, QApplication)
#include "tst_configuration.moc"
