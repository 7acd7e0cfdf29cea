// The controller window, its registration pages and the information and error
// windows, on the offscreen platform. No server answers here.
#include "controller/UserSettings.h"
#include "controller/usersettings_code.h"
#include "core/ActivityLog.h"
#include "core/SettingsKeys.h"
#include "core/StoredValueCipher.h"
#include "core/VisitHistory.h"
#include "tests/controller/ControllerTestSupport.h"
#include "tests/support/ActivityLogFile.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/TestMain.h"
#include "windows/error_connexion.h"
#include "windows/userInfo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// Searches the whole object tree below parent for an object with both this type and this name. A
// miss gives null after a warning; many callers use the result at once, so the warning is what
// tells which widget was missing when such a test crashes.
template<typename T>
T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// Compares the class name held in the meta-object, so a test can reach a window without including
// its header. Subclasses match too, hidden windows are searched as well, and null means that no
// such window exists.
QWidget *topLevelNamed(const char *className)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits(className))
            return widget;
    }
    return nullptr;
}

// The settings folder, soon to refuse writes, with the activity log switched on while
// it still takes them.
class UnwritableSettings
{
public:
    // The members are built in declaration order, each from the one before: the file gives the
    // folder, the folder gives the mounts. The flag full chooses a folder with no room left; false
    // chooses a read-only one.
    explicit UnwritableSettings(bool full)
        : file(TestEnvironment::current().settingsFile())
        , folder(QFileInfo(file).absolutePath())
        , mounts(folder, full)
    {
    }

    // The mounts come first, so the settings and log written next land in the folder that will
    // later refuse writes. Call this before refuseWrites, because the final sync needs a folder
    // that still accepts them.
    bool prepare(QString *error)
    {
        if (!mounts.prepare(error))
            return false;
        // Removing the old log lets the tests count the failure line from zero.
        QFile::remove(activityLogPath());
        SettingsStore store;
        store.setValue(SettingsKey::ActiveLogs, 1);
        setActivityLogOn(true);
        // This puts the log switch in the file itself, so the content captured before the refusal
        // already holds it.
        return store.sync();
    }

    // Reads the raw file instead of asking SettingsStore, which can answer with a value still held
    // in memory. If the file cannot be opened, the result is a word containing none of the entries
    // the tests look for.
    QByteArray content() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    }

    // The log line of a write that did not reach the file.
    QString loggedFailure() const
    {
        // The folder is written with the platform's own separators, and the tests look for the
        // folder in the same form in the warning window.
        return QStringLiteral("Reglages non enregistres dans ") + QDir::toNativeSeparators(folder);
    }

    // Keep these three in this order: the constructor's initialisers read the member declared
    // before them.
    const QString file;
    const QString folder;
    PrivateMounts::UnwritableFolder mounts;
};

// The page comes back as a plain QWidget. Tests compare it with a page found by name, or cast it
// to usersettings_code to learn whether the code page is in front.
QWidget *currentPage(UserSettings &controller)
{
    return child<QStackedWidget>(&controller, "stack")->currentWidget();
}

} // namespace

// Qt Test runs these private slots in order. A slot ending in _data fills the table for the slot
// of the same name without that ending, which then runs once for each row.
class TestPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void emptyStore_registrationPageShownCentredAndEnabled();
    void storedSituation_data();
    void storedSituation();
    void confirm_data();
    void confirm();
    void settingsNotSaved_warnsNamingTheFolder_fileKeepsPreviousState_data();
    void settingsNotSaved_warnsNamingTheFolder_fileKeepsPreviousState();
    void settingsNotSaved_eachWriterToldOnce_valueHeldUntilWritten_data();
    void settingsNotSaved_eachWriterToldOnce_valueHeldUntilWritten();
    void codePage_limitsReturnKeyAndSignals();
    void codePage_backAndNext();
    void close_data();
    void close();
    void timers_connectionTestRunsTestCallFollowsOnlineState();
    void userInfo_showsNumber_reconfigureOncePerClick();
    void errorConnexion_showsDeploymentDomainAndSite();
    void dialogError_textAndImage();
};

void TestPages::initTestCase()
{
    // A production build whose server is never trusted here: no link ever connects.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.24"));
    setTestDeployment();
}

// Qt Test calls this before each test function and again before each data row, so settings stored
// by one row cannot decide the outcome of the next.
void TestPages::init()
{
    clearStore();
}

void TestPages::emptyStore_registrationPageShownCentredAndEnabled()
{
    UserSettings controller;
    QVERIFY(controller.isVisible());
    QCOMPARE(controller.objectName(), QStringLiteral("UserSettings"));
    QCOMPARE(controller.windowTitle(), QStringLiteral("Domivox - Configuration"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Domivox"));
    // The designed size, unless this machine's fonts need more room than it gives.
    const QSize size = QSize(511, 242).expandedTo(controller.minimumSizeHint());
    QCOMPARE(controller.size(), size);
    // The halves are integer divisions, so 511 / 2 counts as 255. On an 800 by 800 screen starting
    // at 0, 0 the window belongs at x = 400 - 255 = 145 and y = 400 - 121 = 279. If fonts enlarge
    // the window, the position still follows the designed size.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred at the designed size, before the first showing.
    QCOMPARE(controller.pos(),
             QPoint(screen.left() + screen.width() / 2 - 511 / 2, screen.top() + screen.height() / 2 - 242 / 2));

    QCOMPARE(currentPage(controller), child<QWidget>(&controller, "page"));
    QVERIFY(child<QWidget>(&controller, "page_2"));
    QVERIFY(child<QComboBox>(&controller, "list_lang"));
    for (const char *label : {"label", "label_2", "label_3"})
        QVERIFY(child<QLabel>(&controller, label));
    auto *email = child<QLineEdit>(&controller, "email");
    auto *telephone = child<QLineEdit>(&controller, "telephone");
    auto *next = child<QPushButton>(&controller, "B_SUIVANT");
    // Checked before use, so a missing widget fails the test here instead of crashing on the lines
    // below.
    QVERIFY(email && telephone && next);
    QCOMPARE(email->placeholderText(), QStringLiteral("E-mail"));
    QCOMPARE(telephone->placeholderText(), QStringLiteral("Téléphone"));
    QCOMPARE(telephone->maxLength(), 20);
    QCOMPARE(next->text(), QStringLiteral("&Suivant"));
    QVERIFY(email->text().isEmpty() && telephone->text().isEmpty());
    QVERIFY(email->isEnabled() && telephone->isEnabled() && next->isEnabled());
}

void TestPages::storedSituation_data()
{
    QTest::addColumn<QString>("etat");
    QTest::addColumn<bool>("registered");
    // The value is one the client cannot act on: logged, read as not registered.
    QTest::addColumn<bool>("unusable");
    // The rows mark both edges of what is accepted: -1 is usable while -2 is not, and 4 is the one
    // value here that counts as registered. The values are stored as text, which lets a word such
    // as abc be tried too.
    QTest::newRow("registered") << "4" << true << false;
    QTest::newRow("awaiting code") << "2" << false << false;
    QTest::newRow("server unreachable") << "-1" << false << false;
    QTest::newRow("not a number") << "abc" << false << true;
    QTest::newRow("not a situation") << "9" << false << true;
    QTest::newRow("below every situation") << "-2" << false << true;
    // Only ever held in memory: stored, it left a connected client silent.
    QTest::newRow("connected") << "5" << false << true;
}

void TestPages::storedSituation()
{
    QFETCH(QString, etat);
    QFETCH(bool, registered);
    QFETCH(bool, unusable);
    // A line left by an earlier row would otherwise satisfy the search made at the end.
    QFile::remove(activityLogPath());
    SettingsStore store;
    store.setValue(SettingsKey::ActiveLogs, 1);
    // Logging must be on before the controller is built, or the complaint about an unusable value
    // would not reach the file.
    setActivityLogOn(true);
    store.setValue(SettingsKey::Etat, etat);
    store.setValue(SettingsKey::Tel, QStringLiteral("0601020304"));
    store.setValue(SettingsKey::Mail, QStringLiteral("a@b.fr"));
    store.sync();

    UserSettings controller;
    // A registered client starts with the window hidden and its entry fields disabled. Any other
    // stored value, usable or not, shows the window with the fields open to input.
    QCOMPARE(controller.isVisible(), !registered);
    for (const char *name : {"email", "telephone", "B_SUIVANT"})
        QCOMPARE(child<QWidget>(&controller, name)->isEnabled(), !registered);
    QCOMPARE(child<QLineEdit>(&controller, "telephone")->text(), QStringLiteral("0601020304"));
    QCOMPARE(child<QLineEdit>(&controller, "email")->text(), QStringLiteral("a@b.fr"));
    // Comparing with the flag tests both directions: -2 must leave the line in the log, and -1
    // must not. The line ends with the value as it was stored, so abc is reported as abc and not
    // as 0.
    QCOMPARE(activityLogMessagesIn(activityLogPath())
                 .contains(QStringLiteral("ETAT stocke inutilisable, lu comme 0 : ") + etat),
             unusable);
    // Nothing stored is lost on the way.
    QCOMPARE(storedValue(SettingsKey::Tel).toString(), QStringLiteral("0601020304"));
    QCOMPARE(storedValue(SettingsKey::Mail).toString(), QStringLiteral("a@b.fr"));
}

void TestPages::confirm_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("telephone");
    // "suivant", or the field in which Return is pressed.
    QTest::addColumn<QString>("by");
    // What the page says is wrong; empty when the entries are taken.
    QTest::addColumn<QString>("problem");
    // Object name of the field that must hold the focus after a refusal; empty when the entries
    // are accepted.
    QTest::addColumn<QString>("focused");
    QTest::newRow("Suivant, both filled") << "a@b.fr"
                                          << "0601"
                                          << "suivant"
                                          << ""
                                          << "";
    // Spaces, a hyphen, a dot and a leading plus are accepted, and the number must be stored
    // exactly as typed, separators included.
    QTest::newRow("Return in the number") << "a@b.fr"
                                          << "+33 6 01-02.03"
                                          << "telephone"
                                          << ""
                                          << "";
    QTest::newRow("Return in the e-mail") << "a@b.fr"
                                          << "0601"
                                          << "email"
                                          << ""
                                          << "";
    QTest::newRow("Suivant, no telephone") << "a@b.fr"
                                           << ""
                                           << "suivant"
                                           << "Saisissez le numéro de téléphone appelé par la platine."
                                           << "telephone";
    // Return is pressed in one field while the other is at fault, so the focus has to move for
    // this row to pass. The row for a number with letters does the same in the other direction.
    QTest::newRow("Return, no e-mail") << ""
                                       << "0601"
                                       << "telephone"
                                       << "Saisissez votre adresse e-mail."
                                       << "email";
    QTest::newRow("e-mail without a domain")
        << "resident"
        << "0601"
        << "suivant"
        << "Cette adresse e-mail n'est pas valide : elle s'écrit comme nom@exemple.fr."
        << "email";
    QTest::newRow("number with letters")
        << "a@b.fr"
        << "06 AB"
        << "email"
        << "Ce numéro n'est pas valide : il s'écrit avec des chiffres, un « + » en tête s'il le faut."
        << "telephone";
}

// Types the entries as a user would, confirms them by button or Return, then checks that either
// all three settings were stored or none was. The column by doubles as the object name of the
// field receiving Return.
void TestPages::confirm()
{
    QFETCH(QString, email);
    QFETCH(QString, telephone);
    QFETCH(QString, by);
    QFETCH(QString, problem);
    QFETCH(QString, focused);
    UserSettings controller;
    controller.show();
    QTest::keyClicks(child<QLineEdit>(&controller, "email"), email);
    QTest::keyClicks(child<QLineEdit>(&controller, "telephone"), telephone);
    if (by == QLatin1String("suivant"))
        QTest::mouseClick(child<QPushButton>(&controller, "B_SUIVANT"), Qt::LeftButton);
    else
        QTest::keyClick(child<QLineEdit>(&controller, by.toLatin1().constData()), Qt::Key_Return);

    // An accepted entry moves ETAT to 1. A refused one leaves the store empty, which reads as 0
    // and as empty strings.
    const bool stored = problem.isEmpty();
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), stored ? 1 : 0);
    QCOMPARE(storedValue(SettingsKey::Tel).toString(), stored ? telephone : QString());
    QCOMPARE(storedValue(SettingsKey::Mail).toString(), stored ? email : QString());
    auto *said = child<QLabel>(&controller, "inputProblem");
    // isVisible is true only when the parents are visible too, so this check depends on the window
    // being shown.
    QCOMPARE(said->isVisible(), !stored);
    if (!stored) {
        QCOMPARE(said->text(), problem);
        // focusWidget answers with the child last given the focus inside this window, even if the
        // window is not the active one.
        QCOMPARE(controller.focusWidget(), child<QLineEdit>(&controller, focused.toLatin1().constData()));
    }
}

void TestPages::settingsNotSaved_warnsNamingTheFolder_fileKeepsPreviousState_data()
{
    QTest::addColumn<bool>("full");
    QTest::newRow("read-only folder") << false;
    QTest::newRow("full folder") << true;
}

void TestPages::settingsNotSaved_warnsNamingTheFolder_fileKeepsPreviousState()
{
    QFETCH(bool, full);
    QString error;
    // Without the rights to set up private mounts the test is skipped with the reason, not failed.
    if (!PrivateMounts::UnwritableFolder::enterOnce(&error))
        QSKIP(qPrintable(error + QLatin1String(" (needs root)")));
    UnwritableSettings unwritable(full);
    QVERIFY2(unwritable.prepare(&error), qPrintable(error));
    const QString &folder = unwritable.folder;
    const auto fileContent = [&unwritable] { return unwritable.content(); };
    // Taken after prepare has synced and before writes are refused; the later comparisons rest on
    // this moment.
    const QByteArray before = fileContent();
    // Writes are refused before the controller exists, so whatever it stores from its construction
    // on meets the refusal.
    QVERIFY2(unwritable.mounts.refuseWrites(&error), qPrintable(error));

    UserSettings controller;
    QTest::keyClicks(child<QLineEdit>(&controller, "email"), QStringLiteral("a@b.fr"));
    QTest::keyClicks(child<QLineEdit>(&controller, "telephone"), QStringLiteral("0601"));
    QTest::mouseClick(child<QPushButton>(&controller, "B_SUIVANT"), Qt::LeftButton);
    QVERIFY(warningWindow() && warningWindow()->isVisible());
    QVERIFY2(warningText().contains(QDir::toNativeSeparators(folder)), qPrintable(warningText()));
    const QString logged = unwritable.loggedFailure();
    // The failure must be both shown in a window and logged, and one click that stores several
    // settings may log it just once.
    QCOMPARE(activityLogMessagesIn(activityLogPath()).count(logged), 1);
    QCOMPARE(fileContent(), before);
    // Said once while it lasts, not at every write.
    QTest::mouseClick(child<QPushButton>(&controller, "B_SUIVANT"), Qt::LeftButton);
    QCOMPARE(activityLogMessagesIn(activityLogPath()).count(logged), 1);
    QCOMPARE(fileContent(), before);

    // With room again, the next write brings what was pending to the file.
    QVERIFY2(unwritable.mounts.acceptWrites(&error), qPrintable(error));
    // The entries were typed before the refusal and are still in the fields; this third click is
    // the write that finds the folder open again.
    QTest::mouseClick(child<QPushButton>(&controller, "B_SUIVANT"), Qt::LeftButton);
    QVERIFY(fileContent().contains("TEL=0601"));
    QVERIFY(fileContent().contains("ETAT=1"));
    // The next test begins by requiring that no warning is visible.
    warningWindow()->hide();
}

void TestPages::settingsNotSaved_eachWriterToldOnce_valueHeldUntilWritten_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("an option") << "option" << QString::fromLatin1(SettingsKey::ModeDisplayCall) << QVariant(1);
    QTest::newRow("Ne pas déranger") << "doNotDisturb" << QString::fromLatin1(SettingsKey::DoNotDisturb)
                                     << QVariant(true);
    QTest::newRow("the language") << "language" << QString::fromLatin1(SettingsKey::LangWritten) << QVariant("de");
    // The value is left empty because it is known only once the menu has been opened; the test
    // fills it in then.
    QTest::newRow("the look at the missed visits")
        << "seen" << QString::fromLatin1(SettingsKey::HistorySeen) << QVariant();
}

// Runs four different ways of writing a setting against a read-only folder. Each must warn and log
// once, leave the file alone, and keep the new value readable until a write succeeds.
void TestPages::settingsNotSaved_eachWriterToldOnce_valueHeldUntilWritten()
{
    QFETCH(QString, writer);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QString error;
    if (!PrivateMounts::UnwritableFolder::enterOnce(&error))
        QSKIP(qPrintable(error + QLatin1String(" (needs root)")));
    UnwritableSettings unwritable(false);
    QVERIFY2(unwritable.prepare(&error), qPrintable(error));
    // The registered client and the missed visit are set up while writes are still accepted, and
    // before the file content is captured for comparison.
    storeRegisteredClient();
    Visit missed;
    // One minute in the past, so the visit lies before the moment at which the menu is opened.
    missed.time = QDateTime::currentDateTimeUtc().addSecs(-60);
    QVERIFY(VisitHistory().clear());
    QVERIFY(VisitHistory().add(missed));
    const auto fileContent = [&unwritable] { return unwritable.content(); };
    const QByteArray before = fileContent();
    QVERIFY2(unwritable.mounts.refuseWrites(&error), qPrintable(error));

    UserSettings controller;
    // Building the controller must not raise the warning by itself; otherwise the check after the
    // write would prove nothing about the writer under test.
    QVERIFY(!warningWindow() || !warningWindow()->isVisible());
    QMenu *menu = controller.findChild<QSystemTrayIcon *>()->contextMenu();
    QAction *doNotDisturb = controller.findChild<QAction *>(QStringLiteral("do_not_disturb"));
    if (writer == QLatin1String("option")) {
        // The entry is found by its position, so adding or moving entries above it in the tray
        // menu means changing this index.
        menu->actions().at(4)->trigger(); // "Configuration"
        QWidget *options = topLevelNamed("Configuration");
        QVERIFY(options && options->isVisible());
        QTest::mouseClick(child<QCheckBox>(options, "mode_display_call"), Qt::LeftButton);
    } else if (writer == QLatin1String("doNotDisturb")) {
        doNotDisturb->trigger();
    } else if (writer == QLatin1String("language")) {
        // SMenu is called directly with an action carrying the language code as its data, which
        // avoids depending on the layout of the language menu.
        QAction german;
        german.setData(QStringLiteral("de"));
        controller.SMenu(&german);
    } else {
        // Opening the menu is what counts as looking at the missed visits. QTRY_VERIFY keeps
        // events running until the menu is really up.
        menu->popup(QPoint(0, 0));
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        // The expected value is read back from the store, so comparing it with the store proves
        // only that it stays unchanged. The next check, that it is a valid time, shows that a look
        // was recorded at all.
        value = SettingsStore().value(SettingsKey::HistorySeen);
        QVERIFY(storedLastLook(SettingsStore()).isValid());
    }
    QVERIFY(warningWindow() && warningWindow()->isVisible());
    QVERIFY2(warningText().contains(QDir::toNativeSeparators(unwritable.folder)), qPrintable(warningText()));
    QVERIFY2(warningText().contains(QStringLiteral("jusqu'à la fermeture du programme")), qPrintable(warningText()));
    const QString logged = unwritable.loggedFailure();
    QCOMPARE(activityLogMessagesIn(activityLogPath()).count(logged), 1);
    QCOMPARE(fileContent(), before);
    // Held for the rest of the run, and said once while it lasts, whoever writes next.
    QCOMPARE(SettingsStore().value(key).toString(), value.toString());
    // Two triggers bring the option back to where it was. In the row that tests this option, true
    // becomes false and then true again, so the final comparison with true still holds.
    doNotDisturb->trigger();
    doNotDisturb->trigger();
    QCOMPARE(activityLogMessagesIn(activityLogPath()).count(logged), 1);
    QCOMPARE(fileContent(), before);

    // With writes taken again, the next one brings what was pending to the file.
    QVERIFY2(unwritable.mounts.acceptWrites(&error), qPrintable(error));
    doNotDisturb->trigger();
    doNotDisturb->trigger();
    // Only the presence of the key is checked in the file; its value is checked through the store
    // on the next line. On failure the whole file is printed.
    QVERIFY2(fileContent().contains(key.toLatin1() + '='), fileContent().constData());
    QCOMPARE(SettingsStore().value(key).toString(), value.toString());
    warningWindow()->hide();
    QVERIFY(VisitHistory().clear());
}

void TestPages::codePage_limitsReturnKeyAndSignals()
{
    usersettings_code page(nullptr);
    page.show();
    QCOMPARE(page.objectName(), QStringLiteral("usersettings_code"));
    QCOMPARE(page.size(), QSize(495, 300).expandedTo(page.minimumSizeHint()));
    QVERIFY(!child<QLabel>(&page, "label_2")->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(child<QLabel>(&page, "label")->text().contains(QStringLiteral("code d'activation")));
    auto *code = child<QLineEdit>(&page, "code");
    QCOMPARE(code->maxLength(), 8);
    // Ten keys are typed and the field keeps the first eight.
    QTest::keyClicks(code, QStringLiteral("1234567890"));
    QCOMPARE(code->text(), QStringLiteral("12345678"));

    QSignalSpy next(&page, &usersettings_code::sB_CODE_NEXT);
    QSignalSpy back(&page, &usersettings_code::sB_CODE_PREC);
    // The surrounding spaces must arrive in the signal unchanged: the page passes on the text as
    // typed and leaves any trimming to the receiver.
    code->setText(QStringLiteral(" 12 "));
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(next.count(), 1);
    QCOMPARE(next.at(0).at(0).toString(), QStringLiteral(" 12 "));
    QTest::mouseClick(child<QPushButton>(&page, "B_CODE_SUIVANT"), Qt::LeftButton);
    // The spy adds up: one signal from Return and one from the button. A click connected twice
    // would give 3.
    QCOMPARE(next.count(), 2);
    QTest::mouseClick(child<QPushButton>(&page, "B_CODE_PREC"), Qt::LeftButton);
    QCOMPARE(back.count(), 1);
    QCOMPARE(child<QPushButton>(&page, "B_CODE_PREC")->text(), QStringLiteral("&Précedent"));
}

// Starts in situation 2 with an old code stored, goes back, enters the situation again and types a
// new code. The order matters, since the second entry must not bring back the first page's text.
void TestPages::codePage_backAndNext()
{
    SettingsStore store;
    store.setValue(SettingsKey::Etat, 2);
    store.setValue(SettingsKey::Tel, QStringLiteral("0601"));
    store.setValue(SettingsKey::Mail, QStringLiteral("a@b.fr"));
    store.setValue(SettingsKey::Code, QStringLiteral("old"));
    store.sync();
    UserSettings controller;
    controller.situation();
    auto *page = qobject_cast<usersettings_code *>(currentPage(controller));
    QVERIFY(page);

    QTest::mouseClick(child<QPushButton>(page, "B_CODE_PREC"), Qt::LeftButton);
    QCOMPARE(currentPage(controller), child<QWidget>(&controller, "page"));
    // Going back discards the stored code but keeps ETAT at 2, so the client is still waiting for
    // a code.
    QCOMPARE(storedValue(SettingsKey::Code).toString(), QString());
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 2);

    // Entering situation 2 again gives one fresh, empty code page.
    controller.situation();
    // The pointer is fetched again because the earlier page may be on its way to deletion.
    page = qobject_cast<usersettings_code *>(currentPage(controller));
    QVERIFY(page);
    QCOMPARE(child<QLineEdit>(page, "code")->text(), QString());
    QTest::keyClicks(child<QLineEdit>(page, "code"), QStringLiteral("4711"));
    QTest::keyClick(child<QLineEdit>(page, "code"), Qt::Key_Return);
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), 3);
    // The typed code is kept encrypted under the Driver key: the plain digits must not appear in
    // it, and the deployment's cipher key must turn it back into 4711.
    const QString driver = storedValue(SettingsKey::Driver).toString();
    QVERIFY(!driver.contains(QStringLiteral("4711")));
    QCOMPARE(StoredValueCipher(deployment().cipherKey).decryptToText(driver), QStringLiteral("4711"));
    // An object given to deleteLater stays a child until its deferred deletion is handled, and no
    // event loop is running here to do it. Without this call a replaced page could still be
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(controller.findChildren<usersettings_code *>().size(), 1);
}

void TestPages::close_data()
{
    QTest::addColumn<int>("etat");
    QTest::addColumn<int>("etatAfter");
    // Only situation 3 changes on closing, falling back to 2; the other two rows must keep their
    // value.
    QTest::newRow("code typed: asks for it again next time") << 3 << 2;
    QTest::newRow("not registered") << 0 << 0;
    QTest::newRow("registered") << 4 << 4;
}

void TestPages::close()
{
    QFETCH(int, etat);
    QFETCH(int, etatAfter);
    SettingsStore store;
    store.setValue(SettingsKey::Etat, etat);
    store.sync();
    UserSettings controller;
    // A registered client starts hidden, so the window is shown here to give close something to
    // hide in that row as well.
    controller.show();
    // Closing the window must leave the application running, so no quit is expected.
    QCOMPARE(quitsApplication([&controller] { controller.close(); }), 0);
    QCOMPARE(storedValue(SettingsKey::Etat).toInt(), etatAfter);
    QVERIFY(!controller.isVisible());
}

void TestPages::timers_connectionTestRunsTestCallFollowsOnlineState()
{
    UserSettings controller;
    auto *connectionTest = child<QTimer>(&controller, "timer_test_connexion");
    QVERIFY(connectionTest->isActive());
    // In milliseconds: one minute for the connection test, against 600000, or ten minutes, for the
    // test call below.
    QCOMPARE(connectionTest->interval(), 60000);
    auto *testCall = child<QTimer>(&controller, "timer_test_call");
    QVERIFY(!testCall->isActive());
    // Going offline while the timer is already stopped must change nothing. The test then goes
    // online and offline again to see it start and stop.
    controller.onlineStateChanged(false);
    QVERIFY(!testCall->isActive());
    controller.onlineStateChanged(true);
    QVERIFY(testCall->isActive());
    QCOMPARE(testCall->interval(), 600000);
    controller.onlineStateChanged(false);
    QVERIFY(!testCall->isActive());
}

void TestPages::userInfo_showsNumber_reconfigureOncePerClick()
{
    userInfo info;
    QSignalSpy reconfigure(&info, &userInfo::reconfigure);
    info.show();
    auto *number = child<QLabel>(&info, "PhoneNumber");
    QCOMPARE(number->text(), QString());
    QVERIFY(child<QLabel>(&info, "label")->text().startsWith(QStringLiteral("L'application est configurée")));

    SettingsStore store;
    store.setValue(SettingsKey::Tel, QStringLiteral("0611223344"));
    store.sync();
    // The number was stored while the window was open; it is hidden and shown again because the
    // label is expected to be current after a new showing.
    info.hide();
    info.show();
    QCOMPARE(number->text(), QStringLiteral("0611223344"));

    QTest::mouseClick(child<QPushButton>(&info, "btn_reconfigure"), Qt::LeftButton);
    // A click handler connected twice would give 2 here.
    QCOMPARE(reconfigure.count(), 1);
    QVERIFY(!info.isVisible());
}

void TestPages::errorConnexion_showsDeploymentDomainAndSite()
{
    setTestDeployment();
    Deployment d = deployment();
    // Markup in the domain shows whether the page escapes it: the tags must appear as text and not
    // turn the name bold.
    d.operatorDomain = QStringLiteral("<b>op</b>.example");
    setDeployment(d);
    error_connexion page;
    // Restored before the first check, because a failing check leaves the function at once and
    // would pass the altered deployment on to the next test. The page must therefore have taken
    // its text while it was being built.
    setTestDeployment();
    QCOMPARE(page.windowTitle(), QStringLiteral("Erreur technique"));
    auto *notice = child<QLabel>(&page, "label_2");
    QVERIFY(notice->openExternalLinks());
    const QString text = notice->text();
    QVERIFY(text.contains(QStringLiteral("Impossible de contacter nos serveurs.")));
    QVERIFY(text.contains(QStringLiteral("color:#008000;\">443</span>")));
    QVERIFY2(text.contains(QStringLiteral("&lt;b&gt;op&lt;/b&gt;.example")), qPrintable(text));
    // The link target keeps the full address with its path, while the visible text on the next
    // line shows the host name alone.
    QVERIFY(text.contains(QStringLiteral("<a href=\"https://www.operateur.example/aide\">")));
    QVERIFY(text.contains(QStringLiteral("color:#0000ff;\">www.operateur.example</span></a>")));
}

void TestPages::dialogError_textAndImage()
{
    dialog_error warning;
    QCOMPARE(warning.windowTitle(), QStringLiteral("Avertissement"));
    // It blocks no other window: a ring must stay answerable while it is open.
    QCOMPARE(warning.windowModality(), Qt::NonModal);
    auto *image = child<QLabel>(&warning, "img");
    QCOMPARE(image->pixmap(Qt::ReturnByValue).size(), QSize(108, 108));
    // The picture is chosen by name and the label takes on its size, going from 108 to 72 pixels a
    // side.
    warning.setImage(QStringLiteral("ic_error_blue_36pt_3x"));
    QCOMPARE(image->pixmap(Qt::ReturnByValue).size(), QSize(72, 72));
    warning.setText(QStringLiteral("Une <a href='x'>ligne</a>"));
    // Unlike the domain on the connection error page, this text keeps its markup, so callers can
    // put links in a message. A caller inserting outside text has to escape it first.
    QCOMPARE(warningText(), QStringLiteral("Une <a href='x'>ligne</a>"));
    QVERIFY(child<QLabel>(&warning, "Message")->openExternalLinks());
}

// QApplication is needed instead of the plain core application because the tests create widgets.
DOMIVOX_TEST_MAIN(TestPages, QApplication)
#include "tst_pages.moc"
