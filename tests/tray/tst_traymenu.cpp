// The tray menu, the language entries and the language change, the reconfiguration,
// the microphone warning and the way back without a system tray, on the offscreen
// platform (which has no system tray). The program's "languages" folder is the one
// beside this test's executable, which has a folder of its own.
#include "controller/UserSettings.h"
#include "controller/d_trayinfo.h"
#include "core/LanguageList.h"
#include "core/SettingsKeys.h"
#include "core/VisitHistory.h"
#include "tests/controller/ControllerTestSupport.h"
#include "tests/support/TestMain.h"
#include "windows/Configuration.h"
#include "windows/MultimediaTest.h"
#include "windows/VisitHistoryWindow.h"
#include "windows/userInfo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSystemTrayIcon>

#include <functional>

namespace {

// The icon is looked up among the controller's children, so the result is null if the controller
// made no tray icon. The callers below use the menu without a check, and only
// menu_entriesInOrderWithTheirData verifies it.
QMenu *trayMenu(UserSettings &controller)
{
    auto *icon = controller.findChild<QSystemTrayIcon *>();
    return icon ? icon->contextMenu() : nullptr;
}

// The submenu hangs on the entry at position 1. Like the other tests that pick entries by number,
// this depends on the order that menu_entriesInOrderWithTheirData pins down.
QMenu *languageMenu(UserSettings &controller)
{
    return trayMenu(controller)->actions().at(1)->menu();
}

QComboBox *languageList(UserSettings &controller)
{
    return controller.findChild<QComboBox *>(QStringLiteral("list_lang"));
}

// Qt lists hidden top-level windows too, so a result says that the window exists, not that it is
// shown; tests check isVisible() themselves. With several windows of the type, the first one
// listed is taken. Without any, the result is null.
template<typename T>
T *topLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(widget))
            return found;
    }
    return nullptr;
}

// Calls a function when a microphone test window is shown.
class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(std::function<void()> callback)
        : onShow(std::move(callback))
    {
    }

    // Installed on the application object, this sees the events of every object before their
    // receivers do. The callback therefore runs inside the call that shows the window, not later
    // from the event loop. Returning false lets each event go on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<MultimediaTest *>(watched))
            onShow();
        return false;
    }

private:
    std::function<void()> onShow;
};

// Two null images compare equal, so a mistyped resource path could pass for a match; the isNull()
// check rules that out. The expected image is converted to the format of the shown one, because
// the same pixels in another format may compare as different.
bool sameImage(const QIcon &icon, const QString &resource)
{
    const QImage expected(resource);
    // The icon is asked for the resource's own size, so that no scaling changes the pixels.
    const QImage shown = icon.pixmap(expected.size()).toImage();
    return !expected.isNull() && shown == expected.convertToFormat(shown.format());
}

} // namespace

class TestTrayMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menu_entriesInOrderWithTheirData();
    void languageEntries_data();
    void languageEntries();
    void fixedEntry_dispatch_data();
    void fixedEntry_dispatch();
    void quit_hidesIconAndQuits();
    void missedVisits_countedInEntryAndToolTip_untilLookedAt_data();
    void missedVisits_countedInEntryAndToolTip_untilLookedAt();
    void doNotDisturb_switchHoldsUntilSwitchedOff();
    void ringtoneTry_inTheOptions_playsTheControllersRingtone();
    void languageEntry_changesLanguage_evenWithANumericCode();
    void changeLanguage_appliesAtOnce_storesOneKey_reloadsQtTexts();
    void start_storedLanguage_qtTextsTranslated();
    void languageList_activated_changesLanguage();
    void languageChangeEvent_setsFormTextsAgain();
    void reconfigure_fromInformationWindow_storesSituation0_enablesFields_showsWindow();
    void loginAccepted_noSystemTray_windowMinimisedAndOffersTheMenu();
    void connected_noMicrophone_warnsOncePerRun();
    void connectedRegistered_noMicrophone_loginPreparedBeforeWarning();

private:
    // Lays out the program's languages folder with (empty) files of these names.
    void setLanguageFiles(const QStringList &names);
    // Copies Qt's translation of code, with the module files it points to.
    void addQtTranslation(const QString &code);
    // Puts the program's own translation of code in place of its empty file.
    void addOwnTranslation(const QString &code);
};

void TestTrayMenu::initTestCase()
{
    // A production build whose server is never trusted here: no link ever connects.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.24"));
    setTestDeployment();
}

// Runs before each test and before each data row. The menu lists the four files by name, so de,
// en, fr and nl stand at positions 0 to 3, which later tests count on. The files are empty: enough
// to be listed, but they hold no texts to load.
void TestTrayMenu::init()
{
    clearStore();
    setLanguageFiles({"lang_de.qm", "lang_en.qm", "lang_fr.qm", "lang_nl.qm"});
}

// Runs after failed tests as well. A window left visible would turn up in the list that
// fixedEntry_dispatch takes of everything on screen.
void TestTrayMenu::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->hide();
    QDir(translationFolder()).removeRecursively();
}

void TestTrayMenu::setLanguageFiles(const QStringList &names)
{
    // The old folder goes first, so that the menu sees exactly the names given here and an empty
    // list really means an empty folder.
    QDir(translationFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(translationFolder()));
    for (const QString &name : names) {
        QFile file(translationFolder() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestTrayMenu::addQtTranslation(const QString &code)
{
    // The pattern for "de" takes in qt_de.qm and, for example, qtbase_de.qm. The first one only
    // refers to the module files, so copying it alone would translate nothing.
    const QDir shipped(TestEnvironment::runDir() + QStringLiteral("/languages"));
    const QStringList files = shipped.entryList({QStringLiteral("qt*_") + code + QStringLiteral(".qm")});
    QVERIFY(files.contains(QStringLiteral("qt_") + code + QStringLiteral(".qm")));
    for (const QString &file : files)
        QVERIFY(QFile::copy(shipped.filePath(file), translationFolder() + QLatin1Char('/') + file));
}

void TestTrayMenu::addOwnTranslation(const QString &code)
{
    const QString name = QStringLiteral("/lang_") + code + QStringLiteral(".qm");
    // QFile::copy() does not overwrite, and init() has already put an empty file under this name.
    QFile::remove(translationFolder() + name);
    QVERIFY(QFile::copy(TestEnvironment::runDir() + QStringLiteral("/languages") + name, translationFolder() + name));
}

void TestTrayMenu::menu_entriesInOrderWithTheirData()
{
    UserSettings controller;
    QMenu *menu = trayMenu(controller);
    QVERIFY(menu);
    // As a child of the controller, the menu is deleted together with it.
    QCOMPARE(menu->parent(), &controller);

    QStringList texts;
    QVariantList data;
    for (QAction *action : menu->actions()) {
        QVERIFY(!action->isSeparator());
        texts << action->text();
        data << action->data();
    }
    QCOMPARE(texts, QStringList({"Version : 2.24", "Langues", "Reconfigurer l'application", "Tester le microphone",
                                 "Configuration", "Visites", "Ne pas déranger", "Quitter"}));
    // The data are the numbers by which fixed entries are told apart, and they do not follow the
    // position: the version entry, first in the menu, carries 4 and Quit, the last, carries 1. The
    // languages, visits and do-not-disturb entries (positions 1, 5 and 6) carry none.
    QCOMPARE(data, QVariantList({4, QVariant(), 2, 3, 5, QVariant(), QVariant(), 1}));
    QVERIFY(menu->actions().at(1)->menu());
    QVERIFY(controller.findChild<QSystemTrayIcon *>()->isVisible());
}

void TestTrayMenu::languageEntries_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QVariant>("lang");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("current"); // index of the checked entry, -1 for none

    const QStringList four{"lang_de.qm", "lang_en.qm", "lang_fr.qm", "lang_nl.qm"};
    const QStringList fourNames{"Deutsch", "English", "Français", "Nederlands"};
    const QStringList fourCodes{"de", "en", "fr", "nl"};
    // An invalid QVariant stands for "nothing stored". French is then the checked entry, at
    // position 2.
    QTest::newRow("no Lang stored: French") << four << QVariant() << fourNames << fourCodes << 2;
    QTest::newRow("Lang fr") << four << QVariant("fr") << fourNames << fourCodes << 2;
    QTest::newRow("Lang de") << four << QVariant("de") << fourNames << fourCodes << 0;
    // The stored code is compared with its case: "FR" is not the "fr" of lang_fr.qm, so no entry
    // is checked and the list in the form has no current item either.
    QTest::newRow("Lang FR in capitals: none") << four << QVariant("FR") << fourNames << fourCodes << -1;
    QTest::newRow("Qt's files are not languages")
        << QStringList{"lang_fr.qm", "qt_fr.qm", "qtbase_fr.qm"} << QVariant("fr") << QStringList{"Français"}
        << QStringList{"fr"} << 0;
    QTest::newRow("empty folder") << QStringList() << QVariant("fr") << QStringList() << QStringList() << -1;
}

void TestTrayMenu::languageEntries()
{
    QFETCH(QStringList, files);
    QFETCH(QVariant, lang);
    QFETCH(QStringList, names);
    QFETCH(QStringList, codes);
    QFETCH(int, current);

    setLanguageFiles(files);
    // The language must be stored before the controller is built, since the entries are checked by
    // the time its constructor returns. For the row without a language the key stays absent, which
    // is not the same as storing an empty value.
    if (lang.isValid())
        SettingsStore().setValue(SettingsKey::Lang, lang);
    UserSettings controller;

    const QList<QAction *> entries = languageMenu(controller)->actions();
    QComboBox *list = languageList(controller);
    QCOMPARE(entries.size(), names.size());
    QCOMPARE(list->count(), names.size());
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries.at(i)->text(), names.at(i));
        QCOMPARE(entries.at(i)->data(), QVariant(codes.at(i)));
        QVERIFY(entries.at(i)->isCheckable());
        QCOMPARE(entries.at(i)->isChecked(), i == current);
        // In the row "Lang de", entry 0 must show de_check.png and entry 1 plain en.png. The list
        // in the form, checked below, uses the plain flag even for the current language.
        const QString flag = QStringLiteral(":/img/img/") + codes.at(i) + (i == current ? "_check.png" : ".png");
        QVERIFY2(sameImage(entries.at(i)->icon(), flag), qPrintable(flag));

        QCOMPARE(list->itemText(i), names.at(i));
        QCOMPARE(list->itemData(i, Qt::UserRole), QVariant(codes.at(i)));
        QVERIFY(sameImage(list->itemIcon(i), QStringLiteral(":/img/img/") + codes.at(i) + ".png"));
    }
    QCOMPARE(list->currentIndex(), current);
}

void TestTrayMenu::fixedEntry_dispatch_data()
{
    // The number is the entry's position in the menu, not the number held in its data.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("shownWindow");

    QTest::newRow("version: nothing") << 0 << QString();
    QTest::newRow("reconfigure: information window") << 2 << "userInfo";
    QTest::newRow("microphone: microphone test") << 3 << "MultimediaTest";
    QTest::newRow("configuration: options") << 4 << "Configuration";
    QTest::newRow("visits: the history") << 5 << "VisitHistoryWindow";
}

void TestTrayMenu::fixedEntry_dispatch()
{
    QFETCH(int, entry);
    QFETCH(QString, shownWindow);

    UserSettings controller;
    // Hidden first, so that the controller's own window does not count among the windows the entry
    // opens.
    controller.hide();
    QAction *action = trayMenu(controller)->actions().at(entry);
    // The result 1 goes with an application that keeps running; quit_hidesIconAndQuits expects 0
    // for the same helper.
    QCOMPARE(quitsApplication([&] { action->trigger(); }), 1);

    QStringList shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            shown << QString::fromLatin1(widget->metaObject()->className());
    }
    // The whole list is compared, so an entry that opened a second window would fail too. The
    // version row expects an empty list.
    QCOMPARE(shown, shownWindow.isEmpty() ? QStringList() : QStringList{shownWindow});
    // The fixed entries carry numbers as data; none of them may end up stored as a language code.
    QVERIFY(!SettingsStore().contains(SettingsKey::Lang));
}

void TestTrayMenu::quit_hidesIconAndQuits()
{
    UserSettings controller;
    auto *icon = controller.findChild<QSystemTrayIcon *>();
    QCOMPARE(quitsApplication([&] { trayMenu(controller)->actions().last()->trigger(); }), 0);
    // The icon must be gone when the application quits, not merely when the controller is
    // destroyed.
    QVERIFY(!icon->isVisible());
}

void TestTrayMenu::missedVisits_countedInEntryAndToolTip_untilLookedAt_data()
{
    QTest::addColumn<bool>("byHistoryWindow");

    QTest::newRow("the history window opened") << true;
    // The menu shows the count: once it has been read there, it is seen.
    QTest::newRow("the tray menu opened and closed") << false;
}

void TestTrayMenu::missedVisits_countedInEntryAndToolTip_untilLookedAt()
{
    QFETCH(bool, byHistoryWindow);
    VisitHistory history;
    // Visits left by another test would change the count of two expected below.
    QVERIFY(history.clear());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime lastMissed = now.addSecs(-120);
    // The newest visit was answered, so it must neither be counted nor named as the last one. That
    // leaves two missed visits, the later of them 120 seconds old.
    const QVector<QPair<int, VisitOutcome>> visitsAgo = {
        {60, VisitOutcome::Answered}, {120, VisitOutcome::Missed}, {600, VisitOutcome::Missed}};
    for (const auto &[secondsAgo, outcome] : visitsAgo) {
        Visit visit;
        visit.time = now.addSecs(-secondsAgo);
        visit.outcome = outcome;
        QVERIFY(history.add(visit));
    }
    // Built after the visits are stored, so the count has to be there from the start, without any
    // new visit arriving.
    UserSettings controller;
    QMenu *menu = trayMenu(controller);
    QAction *visits = menu->actions().at(5);
    auto *icon = controller.findChild<QSystemTrayIcon *>();
    QCOMPARE(visits->text(), QStringLiteral("Visites (2 manquée(s))"));
    // The same two, with the later one's local time.
    const QDateTime local = lastMissed.toLocalTime();
    // The tooltip gives only the time for a visit of today and the date as well for an older one.
    // When the test runs at 00:01, a visit 120 seconds ago was at 23:59 the day before, so both
    // forms can occur here.
    const QString lastTime = local.date() == QDate::currentDate()
                                 ? QLocale().toString(local.time(), QLocale::ShortFormat)
                                 : QLocale().toString(local, QLocale::ShortFormat);
    // The count is on the second line of the tooltip; section() with start 1 drops the first line,
    // which tells something else.
    QCOMPARE(icon->toolTip().section(QLatin1Char('\n'), 1),
             QStringLiteral("2 visites manquées, la dernière à ") + lastTime);

    if (byHistoryWindow) {
        visits->trigger();
        auto *window = topLevel<VisitHistoryWindow>();
        QVERIFY(window && window->isVisible());
    } else {
        // popup() returns at once, whereas exec() would hold the test until the menu closed.
        // Hiding the menu afterwards is what marks the visits as seen.
        menu->popup(QPoint(0, 0));
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    }
    QCOMPARE(visits->text(), QStringLiteral("Visites"));
    QVERIFY2(!icon->toolTip().contains(QLatin1Char('\n')), qPrintable(icon->toolTip()));
    QVERIFY(history.clear());
}

void TestTrayMenu::doNotDisturb_switchHoldsUntilSwitchedOff()
{
    {
        // This controller is destroyed at the end of its block, so the next one can know the
        // setting only from the store, as after a restart.
        UserSettings controller;
        QAction *entry = trayMenu(controller)->actions().at(6);
        QVERIFY(entry->isCheckable());
        QVERIFY(!entry->isChecked());
        entry->trigger();
        QCOMPARE(storedValue(SettingsKey::DoNotDisturb).toBool(), true);
    }
    {
        UserSettings restarted;
        QAction *entry = trayMenu(restarted)->actions().at(6);
        QVERIFY(entry->isChecked());
        entry->trigger();
    }
    QCOMPARE(storedValue(SettingsKey::DoNotDisturb).toBool(), false);
}

void TestTrayMenu::ringtoneTry_inTheOptions_playsTheControllersRingtone()
{
    UserSettings controller;
    // The try button belongs to the options window, while the sound is played by the controller.
    // The click below goes through the connection between the two.
    trayMenu(controller)->actions().at(4)->trigger();
    auto *options = topLevel<Configuration>();
    QVERIFY(options && options->isVisible());
    // No doorbell file beside this test: the controller's ringtone says so when asked to play.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No ringtone: the file .* is missing$")));
    QTest::mouseClick(options->findChild<QPushButton *>(QStringLiteral("B_RINGTONE_TRY")), Qt::LeftButton);
}

void TestTrayMenu::languageEntry_changesLanguage_evenWithANumericCode()
{
    // A file lang_1.qm is a language "1", not the menu's Quit entry (data 1).
    setLanguageFiles({"lang_1.qm", "lang_de.qm"});
    UserSettings controller;
    const QList<QAction *> entries = languageMenu(controller)->actions();
    // The name lang_1.qm sorts before lang_de.qm, so position 0 is the language "1". The expected
    // 1 means that the application was not told to quit.
    QCOMPARE(quitsApplication([&] { entries.at(0)->trigger(); }), 1);
    QCOMPARE(SettingsStore().value(SettingsKey::Lang).toString(), QStringLiteral("1"));

    entries.at(1)->trigger();
    QCOMPARE(SettingsStore().value(SettingsKey::Lang).toString(), QStringLiteral("de"));
}

void TestTrayMenu::changeLanguage_appliesAtOnce_storesOneKey_reloadsQtTexts()
{
    addQtTranslation(QStringLiteral("de"));
    addOwnTranslation(QStringLiteral("de"));
    SettingsStore().setValue(SettingsKey::Lang, QStringLiteral("fr"));
    UserSettings controller;
    // The options window exists before the change and is shown, because the point is that a window
    // already open takes the new texts.
    auto *options = topLevel<Configuration>();
    options->show();
    // Positions 0 and 3 are lang_de.qm, which holds real texts by now, and lang_nl.qm, which is
    // still the empty file from init().
    QAction *german = languageMenu(controller)->actions().at(0);
    QAction *dutch = languageMenu(controller)->actions().at(3);
    QCOMPARE(trayMenu(controller)->actions().last()->text(), QStringLiteral("Quitter"));

    german->trigger();
    QCOMPARE(QLocale().language(), QLocale::German);
    // This text comes from Qt's own catalogue, so it shows that the Qt translation was changed
    // along with the program's.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // The program's own texts too, at once, in the windows open and in the menu: nothing to quit for.
    QVERIFY(!warningWindow() || !warningWindow()->isVisible());
    // The windows hear of it from the event loop.
    QTRY_COMPARE(controller.findChild<QPushButton *>(QStringLiteral("B_SUIVANT"))->text(), QStringLiteral("&Weiter"));
    QCOMPARE(options->findChild<QPushButton *>(QStringLiteral("B_Close"))->text(), QStringLiteral("S&chließen"));
    QCOMPARE(trayMenu(controller)->actions().last()->text(), QStringLiteral("Beenden"));
    QCOMPARE(languageMenu(controller)->title(), QStringLiteral("Sprachen"));
    QCOMPARE(topLevel<d_trayinfo>()->findChild<QPushButton *>(QStringLiteral("decroche"))->accessibleName(),
             QStringLiteral("Abheben"));
    QVERIFY2(controller.findChild<QSystemTrayIcon *>()->toolTip().startsWith(QStringLiteral("Registrierung läuft")),
             qPrintable(controller.findChild<QSystemTrayIcon *>()->toolTip()));
    // Written as "lang", it is the one entry that "Lang" reads.
    const QStringList keys = QSettings(TestEnvironment::current().settingsFile(), QSettings::IniFormat).allKeys();
    QCOMPARE(keys.filter(QStringLiteral("lang"), Qt::CaseInsensitive), QStringList{"Lang"});
    QCOMPARE(SettingsStore().value(SettingsKey::Lang).toString(), QStringLiteral("de"));

    // A language whose file cannot be read: French texts, Qt's own fall back, and a restart is asked for.
    dutch->trigger();
    QCOMPARE(SettingsStore().value(SettingsKey::Lang).toString(), QStringLiteral("nl"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    QTRY_COMPARE(controller.findChild<QPushButton *>(QStringLiteral("B_SUIVANT"))->text(), QStringLiteral("&Suivant"));
    QVERIFY(warningWindow()->isVisible());
    QCOMPARE(warningText(), QStringLiteral("Quitter l'application pour prendre en compte les changements."));
    // Changing the language also sets the default locale, which belongs to the whole process. It
    // is put back so that later tests format and compare times as before.
    QLocale::setDefault(QLocale::c());
}

// The stored language has to work from the start, not only after a change in the menu. Here
// lang_de.qm is the empty file, so just Qt's own texts are expected in German.
void TestTrayMenu::start_storedLanguage_qtTextsTranslated()
{
    addQtTranslation(QStringLiteral("de"));
    SettingsStore().setValue(SettingsKey::Lang, QStringLiteral("de"));
    {
        UserSettings controller;
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Rückgängig"));
    }
    // The controller is gone, and its translator with it: Qt's text is the English source text
    // again. Otherwise German would leak into the tests that follow.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

void TestTrayMenu::languageList_activated_changesLanguage()
{
    SettingsStore().setValue(SettingsKey::Lang, QStringLiteral("fr"));
    UserSettings controller;
    QComboBox *list = languageList(controller);
    // On a closed list the Down key moves to the next item and counts as a choice by the user.
    // From French at position 2 this gives Dutch at position 3.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), QStringLiteral("Nederlands"));
    QCOMPARE(SettingsStore().value(SettingsKey::Lang).toString(), QStringLiteral("nl"));
    // The Dutch file is empty and cannot be loaded, hence the message asking for a restart.
    QVERIFY(warningWindow()->isVisible());
    QLocale::setDefault(QLocale::c());
}

void TestTrayMenu::languageChangeEvent_setsFormTextsAgain()
{
    UserSettings controller;
    // The translator is installed past the controller's own language change, so the new texts can
    // only come from the way the form handles the event.
    QTranslator german;
    QVERIFY(german.load(QStringLiteral("lang_de"), TestEnvironment::runDir() + QStringLiteral("/languages")));
    QCoreApplication::installTranslator(&german); // posts the language-change event to each window
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(controller.windowTitle(), QCoreApplication::translate("UserSettings", "Domivox - Configuration"));
    // Without this line the comparison above would also pass if no translation had been loaded,
    // since both sides would then be the source text.
    QVERIFY(controller.windowTitle() != QStringLiteral("Domivox - Configuration"));
    QCOMPARE(controller.findChild<QPushButton *>(QStringLiteral("B_SUIVANT"))->text(), QStringLiteral("&Weiter"));
    QCOMPARE(controller.findChild<QLineEdit *>(QStringLiteral("telephone"))->placeholderText(),
             QStringLiteral("Telefon"));
    // Removing the translator posts the same event again, so the form must find its way back to
    // the French source texts.
    QCoreApplication::removeTranslator(&german);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(controller.findChild<QPushButton *>(QStringLiteral("B_SUIVANT"))->text(), QStringLiteral("&Suivant"));
}

void TestTrayMenu::reconfigure_fromInformationWindow_storesSituation0_enablesFields_showsWindow()
{
    storeRegisteredClient();
    UserSettings controller;
    // With a registered client the form stays hidden at start. This makes sure that its appearance
    // below comes from the reconfiguration.
    QVERIFY(!controller.isVisible());
    trayMenu(controller)->actions().at(2)->trigger();
    auto *information = topLevel<userInfo>();
    QVERIFY(information && information->isVisible());
    QTest::mouseClick(information->findChild<QPushButton *>(QStringLiteral("btn_reconfigure")), Qt::LeftButton);

    // Reconfiguring sets the situation back to 0 but keeps the phone number, so the user does not
    // have to type it again.
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 0);
    QCOMPARE(storedValue(SettingsKey::Tel).toString(), QStringLiteral("0611223344"));
    QVERIFY(controller.isVisible());
    for (const char *name : {"email", "telephone", "B_SUIVANT"})
        QVERIFY(controller.findChild<QWidget *>(QLatin1String(name))->isEnabled());
}

void TestTrayMenu::loginAccepted_noSystemTray_windowMinimisedAndOffersTheMenu()
{
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    storeRegisteredClient();
    UserSettings controller;
    controller.show();
    // The server's answer is handed straight to the slot; no connection is needed. Error 0 means
    // that the login was accepted.
    controller.onWSTextMessageReceived(QStringLiteral(R"({"type":"login","error":0})"));
    QVERIFY(controller.isVisible());
    QVERIFY(controller.isMinimized());

    // Without a tray icon to click, the right button on the window is the way to the menu. The
    // event is sent directly, and the menu must open without blocking, or the lines below would
    // not be reached.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10));
    QCoreApplication::sendEvent(&controller, &request);
    QVERIFY(trayMenu(controller)->isVisible());
    trayMenu(controller)->hide();

    // Reconfiguring brings the minimised window back.
    controller.reconfigure();
    QVERIFY(!controller.isMinimized());
    QVERIFY(controller.isVisible());
}

void TestTrayMenu::connected_noMicrophone_warnsOncePerRun()
{
    // This process has no sound server, so no audio input.
    UserSettings controller;
    controller.onConnected();
    auto *microphoneTest = topLevel<MultimediaTest>();
    QVERIFY(microphoneTest && microphoneTest->isVisible());
    QCOMPARE(microphoneTest->findChild<QLabel *>(QStringLiteral("information"))->text(),
             QStringLiteral("Microphone absent"));

    microphoneTest->hide();
    // The same controller connects a second time, as after a lost link. The warning was given once
    // and must not come back.
    controller.onConnected();
    QVERIFY(!microphoneTest->isVisible());
}

void TestTrayMenu::connectedRegistered_noMicrophone_loginPreparedBeforeWarning()
{
    // A plain code is moved into "driver" when the login is built.
    storeRegisteredClient();
    SettingsStore().setValue(SettingsKey::Code, QStringLiteral("123456"));
    UserSettings controller;
    bool loginBuiltFirst = false;
    // The store is read at the very moment the warning appears. If the warning came before the
    // login was built, the driver value would still be empty and the flag would stay false.
    ShowWatcher watcher([&] { loginBuiltFirst = !SettingsStore().value(SettingsKey::Driver).toString().isEmpty(); });
    qApp->installEventFilter(&watcher);
    controller.onConnected();
    qApp->removeEventFilter(&watcher);
    QVERIFY(topLevel<MultimediaTest>()->isVisible());
    QVERIFY(loginBuiltFirst);
}

// The classes with Q_OBJECT are declared in this source file itself, so their generated code has
// to be included here, after the declarations.
DOMIVOX_TEST_MAIN(TestTrayMenu, QApplication)
#include "tst_traymenu.moc"
