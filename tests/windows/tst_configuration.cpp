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
    void closeButton_hidesDialog();

private:
    std::unique_ptr<Configuration> openDialog();
    template<typename T> T *child(const char *name) { return dialog->findChild<T *>(QLatin1String(name)); }
    // The line that the store wrote for key, once every store object is flushed.
    QString storedLine(const QString &key);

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

    SettingsStore().setValue(SettingsKey::ActiveLogs, 1);
    dialog = openDialog();
    QTest::mouseClick(child<QPushButton>("B_LOG_VISUALISATION"), Qt::LeftButton);

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    qputenv("XDG_RUNTIME_DIR", previousTemp);
    const QString expected = folder + QLatin1Char('/') + QCoreApplication::applicationName() + QLatin1String("_log.txt");
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(expected)});
    QCOMPARE(catcher.opened.first().toLocalFile(), expected);
    QVERIFY(QFile::exists(expected));
    QCOMPARE(QFile::permissions(expected) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

void TestConfiguration::closeButton_hidesDialog()
{
    dialog = openDialog();
    QTest::mouseClick(child<QPushButton>("B_Close"), Qt::LeftButton);
    QVERIFY(dialog->isHidden());
}

DOMIVOX_TEST_MAIN(TestConfiguration, QApplication)
#include "tst_configuration.moc"
