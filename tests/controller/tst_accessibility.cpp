// What a screen reader is told of the windows, as Qt's accessibility layer hands it
// to the desktop's: a name for each control, in the program's language; and the
// windows that Escape closes; a mnemonic for each button and labelled field, in
// every language. On the offscreen platform.
#include "call/Mainappli.h"
#include "call/SaisieCodes.h"
#include "controller/UserSettings.h"
#include "controller/d_trayinfo.h"
#include "controller/usersettings_code.h"
#include "tests/controller/ControllerTestSupport.h"
#include "tests/support/TestMain.h"
#include "windows/Configuration.h"
#include "windows/MultimediaTest.h"
#include "windows/VisitHistoryWindow.h"
#include "windows/dialog_error.h"
#include "windows/userInfo.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>

#include <QPointer>
#include <cmath>

namespace {

// Asks Qt for the name it would expose to a screen reader. A widget without an interface gives a
// text that matches no expected name, so the comparison fails with a readable message. Qt keeps
// ownership of the interface.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// The letters marked with "&" ("&&" is an ampersand, not a mark).
QStringList mnemonics(const QString &text)
{
    // After each "&" the next character is consumed too, so the second half of "&&" is not taken
    // for a new mark: "R&&D &Fin" gives only "f". A lone "&" at the end is ignored. Letters are
    // lowered because "&Fin" and "&fermer" answer to the same key.
    QStringList marked;
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            marked << text.at(i + 1).toLower();
        ++i;
    }
    return marked;
}

// The secondary windows and the registration window, by the names of the tables.
std::unique_ptr<QWidget> makeWindow(const QString &window)
{
    // The caller owns the window, which is not shown yet. Texts are set while a window is built,
    // so a translator has to be installed before this call.
    if (window == QLatin1String("registration"))
        return std::make_unique<UserSettings>();
    if (window == QLatin1String("code"))
        return std::make_unique<usersettings_code>(nullptr);
    if (window == QLatin1String("options"))
        return std::make_unique<Configuration>();
    if (window == QLatin1String("microphone"))
        return std::make_unique<MultimediaTest>();
    if (window == QLatin1String("visits"))
        return std::make_unique<VisitHistoryWindow>();
    if (window == QLatin1String("warning"))
        return std::make_unique<dialog_error>();
    // Stands for "reconfigure", but also for a name that matches nothing above: a typing mistake
    // in a table would test this window.
    return std::make_unique<userInfo>();
}

} // namespace

// Qt Test runs each test once per row of the function of the same name ending in _data, and once
// if there is none. The class has no fields: every test builds its own windows, so the tests do
// not depend on their order.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controls_named_data();
    void controls_named();
    void mnemonics_oneEach_distinctInTheWindow_data();
    void mnemonics_oneEach_distinctInTheWindow();
    void placeholders_readable();
    void keypad_edgesSeen_targetsLargeEnough();
    void mainButtons_largeEnoughTargets_data();
    void mainButtons_largeEnoughTargets();
    void iconButtons_showTheirFocus_data();
    void iconButtons_showTheirFocus();
    void escape_closesTheWindow_data();
    void escape_closesTheWindow();
};

void TestAccessibility::initTestCase()
{
    // Runs once before all the tests, so every window built later finds the version and the
    // deployment already set.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.24"));
    setTestDeployment();
}

void TestAccessibility::controls_named_data()
{
    // The window column holds keys that controls_named() turns into classes; the control column is
    // an object name, empty for the window itself. The expected names are French because this test
    // installs no translator.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");

    QTest::newRow("popup: itself") << "popup"
                                   << ""
                                   << "Nouvel appel";
    QTest::newRow("popup: answer") << "popup"
                                   << "decroche"
                                   << "Décrocher";
    QTest::newRow("popup: decline") << "popup"
                                    << "Raccroche"
                                    << "Raccrocher";
    QTest::newRow("call: talk") << "call"
                                << "B_MUTE_OFF"
                                << "Parler au visiteur";
    QTest::newRow("call: door") << "call"
                                << "B_OFF"
                                << "Ouvrir la porte";
    QTest::newRow("call: hang up") << "call"
                                   << "B_RACCROCHE"
                                   << "Raccrocher";
    QTest::newRow("call: its title") << "call"
                                     << ""
                                     << "Domivox - Appel de l'interphone";
    // Named once, so that its text, new each second, is not announced each second.
    QTest::newRow("call: talk time") << "call"
                                     << "talkTime"
                                     << "Durée de la communication";
    QTest::newRow("registration: e-mail") << "registration"
                                          << "email"
                                          << "Merci de saisir votre adresse e-mail";
    QTest::newRow("registration: number") << "registration"
                                          << "telephone"
                                          << "Le numéro de téléphone appelé par la platine";
    QTest::newRow("registration: language") << "registration"
                                            << "list_lang"
                                            << "Langue";
    QTest::newRow("activation code") << "code"
                                     << "code"
                                     << "Code d'activation";
    QTest::newRow("warning: its image") << "warning"
                                        << "img"
                                        << "Avertissement";
    QTest::newRow("update notice: its image") << "information"
                                              << "img"
                                              << "Information";
    QTest::newRow("reconfigure: its title") << "reconfigure"
                                            << ""
                                            << "Domivox - Reconfigurer";
}

void TestAccessibility::controls_named()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);

    // Starts each row from empty settings, so that values saved by an earlier window cannot change
    // what this one shows.
    clearStore();
    std::unique_ptr<QWidget> shown;
    if (window == QLatin1String("popup")) {
        shown = std::make_unique<d_trayinfo>();
    } else if (window == QLatin1String("call")) {
        shown = std::make_unique<Mainappli>();
    } else if (window == QLatin1String("registration")) {
        shown = std::make_unique<UserSettings>();
    } else if (window == QLatin1String("code")) {
        shown = std::make_unique<usersettings_code>(nullptr);
    } else if (window == QLatin1String("reconfigure")) {
        shown = std::make_unique<userInfo>();
    } else {
        // "warning" and "information" are one class shown in two kinds. The kind has to be given
        // before the image is examined, as the two rows expect different names for the same "img"
        // label.
        auto warning = std::make_unique<dialog_error>();
        warning->showMessage(QStringLiteral("texte"), window == QLatin1String("warning")
                                                          ? dialog_error::Kind::Warning
                                                          : dialog_error::Kind::Information);
        shown = std::move(warning);
    }
    shown->show();
    // A renamed or removed control gives null here, and the next check then reports which one.
    QWidget *target = control.isEmpty() ? shown.get() : shown->findChild<QWidget *>(control);
    QVERIFY2(target, qPrintable(control));
    QCOMPARE(accessibleName(target), name);
    // The popup is an alert to screen readers.
    if (window == QLatin1String("popup") && control.isEmpty())
        QCOMPARE(QAccessible::queryAccessibleInterface(target)->role(), QAccessible::AlertMessage);
    if (auto *call = qobject_cast<Mainappli *>(shown.get())) {
        QPointer<Mainappli> closing = call;
        // release() gives up ownership first, otherwise the unique_ptr would delete the window a
        // second time. The QPointer turns null when the window is destroyed; waiting for that
        // keeps a closing call from overlapping the next row.
        shown.release()->close(); // it deletes itself once its engine has stopped
        QTRY_VERIFY_WITH_TIMEOUT(closing.isNull(), 15000);
    }
}

void TestAccessibility::mnemonics_oneEach_distinctInTheWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    const QStringList windows{"registration", "code", "options", "microphone", "visits", "warning", "reconfigure"};
    // Four languages by seven windows give 28 rows, named like "de, visits", so that a failure
    // tells both.
    for (const char *language : {"fr", "en", "de", "nl"})
        for (const QString &window : windows)
            QTest::addRow("%s, %s", language, qPrintable(window)) << QString::fromLatin1(language) << window;
}

void TestAccessibility::mnemonics_oneEach_distinctInTheWindow()
{
    QFETCH(QString, language);
    QFETCH(QString, window);
    QTranslator translation;
    // French is the language of the source texts and needs no file. For the others a missing
    // translation file fails the row, rather than letting it pass on the French texts.
    if (language != QLatin1String("fr")) {
        QVERIFY(translation.load(QStringLiteral("lang_") + language,
                                 TestEnvironment::runDir() + QStringLiteral("/languages")));
        QCoreApplication::installTranslator(&translation);
    }
    clearStore();
    std::unique_ptr<QWidget> shown = makeWindow(window);
    shown->show();

    // Each button with a text, and each label that names a field, has one letter to
    // reach it by, and no two of them share it.
    QStringList texts;
    // isVisibleTo() leaves out the controls the window itself keeps hidden, which cannot compete
    // for a letter. Buttons without a text show only an icon and have no place for a mark.
    for (QAbstractButton *button : shown->findChildren<QAbstractButton *>())
        if (button->isVisibleTo(shown.get()) && !button->text().isEmpty())
            texts << button->text();
    // A label's mnemonic moves the focus to its buddy, so only labels that have one need a letter.
    for (QLabel *label : shown->findChildren<QLabel *>())
        if (label->buddy() && label->isVisibleTo(shown.get()))
            texts << label->text();
    // Without this, a window where nothing was found would pass the loop below unchecked.
    QVERIFY(!texts.isEmpty());
    QStringList letters;
    for (const QString &text : texts) {
        const QStringList marked = mnemonics(text);
        // Exactly one mark: none leaves the control without a key, two are ambiguous. It also
        // makes first() valid below. With "&Fermer" and "&Fin" in one window, the second fails on
        // "f".
        QVERIFY2(marked.size() == 1, qPrintable(text));
        QVERIFY2(!letters.contains(marked.first()), qPrintable(text + QLatin1String(" shares its letter")));
        letters << marked.first();
    }
    // In French nothing was installed and this does nothing. After a failed check above, the
    // translator's destructor removes it instead, so the next row starts without it.
    QCoreApplication::removeTranslator(&translation);
}

// WCAG's contrast ratio of two colours: at least 4.5 for a text to be read.
static double contrast(const QColor &a, const QColor &b)
{
    // Relative luminance: each channel is brought from its sRGB value to linear light, then
    // weighted, green counting most. The weights add up to 1, so the result runs from 0 (black) to
    // 1 (white). Alpha is ignored, so a transparent colour has to be blended first.
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1; black and white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void TestAccessibility::placeholders_readable()
{
    clearStore();
    UserSettings controller;
    for (const char *name : {"email", "telephone"}) {
        auto *field = controller.findChild<QLineEdit *>(QLatin1String(name));
        QVERIFY(field && !field->placeholderText().isEmpty());
        const QPalette palette = field->palette();
        // Drawn over the field's background: a half-transparent black is a grey.
        const QColor base = palette.color(QPalette::Base);
        const QColor text = palette.color(QPalette::PlaceholderText);
        const double a = text.alphaF();
        // Blends the text over the background by its alpha, channel by channel. Black at alpha 0.5
        // on white becomes 0.5 in each channel, a grey with a ratio of about 3.98, which fails;
        // its opaque colour alone would have given 21.
        const QColor drawn =
            QColor::fromRgbF(a * text.redF() + (1 - a) * base.redF(), a * text.greenF() + (1 - a) * base.greenF(),
                             a * text.blueF() + (1 - a) * base.blueF());
        const double ratio = contrast(drawn, base);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(QLatin1String(name)).arg(ratio)));
    }
}

void TestAccessibility::keypad_edgesSeen_targetsLargeEnough()
{
    SaisieCodes keypad;
    keypad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keypad));
    // One picture of the whole keypad, so that a key and what surrounds it can be read in the same
    // coordinates. Widget positions serve as pixel positions, which holds at a scale factor of 1.
    const QImage shot = keypad.grab().toImage();
    for (QAbstractButton *button : keypad.findChildren<QAbstractButton *>()) {
        QVERIFY2(button->width() >= 44 && button->height() >= 44, qPrintable(button->objectName()));
        // The buttons of the dialog's button box have to be large enough too, but their edges are
        // not measured.
        if (button->parentWidget()->inherits("QDialogButtonBox"))
            continue;
        // The edge of the key against the keypad just outside it, at mid-height.
        const QPoint edge = button->mapTo(&keypad, QPoint(0, button->height() / 2));
        // Compares the leftmost pixel of the key with the one 3 pixels further left. For a key 44
        // high, both are read at 22 below its top, away from the corners. A ratio of 3 is WCAG's
        // minimum for the outline of a control, lower than the 4.5 for text.
        const double ratio = contrast(shot.pixelColor(edge), shot.pixelColor(edge - QPoint(3, 0)));
        QVERIFY2(ratio >= 3, qPrintable(QStringLiteral("%1: %2:1").arg(button->objectName()).arg(ratio)));
    }
}

void TestAccessibility::mainButtons_largeEnoughTargets_data()
{
    QTest::addColumn<QString>("window");
    // A list, so that a window with several buttons is built once and all of them are measured in
    // it.
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("registration") << "registration" << QStringList{"B_SUIVANT"};
    QTest::newRow("activation code") << "code" << QStringList{"B_CODE_PREC", "B_CODE_SUIVANT"};
    QTest::newRow("reconfigure") << "reconfigure" << QStringList{"btn_reconfigure"};
    QTest::newRow("warning") << "warning" << QStringList{"B_OK"};
    QTest::newRow("options") << "options" << QStringList{"B_Close"};
    QTest::newRow("microphone test") << "microphone" << QStringList{"B_Close"};
    QTest::newRow("visits") << "visits" << QStringList{"B_CLEAR", "B_Close"};
}

void TestAccessibility::mainButtons_largeEnoughTargets()
{
    QFETCH(QString, window);
    QFETCH(QStringList, buttons);
    clearStore();
    std::unique_ptr<QWidget> shown = makeWindow(window);
    // The sizes are only meaningful once the window is shown: the layout is applied then, and
    // before that a widget reports a default size.
    shown->show();
    for (const QString &name : buttons) {
        auto *button = shown->findChild<QAbstractButton *>(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(button->width() >= 44 && button->height() >= 44,
                 qPrintable(QStringLiteral("%1: %2x%3").arg(name).arg(button->width()).arg(button->height())));
    }
}

void TestAccessibility::iconButtons_showTheirFocus_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    // These rows use the two windows that makeWindow() does not know, so the test builds them
    // itself.
    QTest::newRow("popup: answer") << "popup"
                                   << "decroche";
    QTest::newRow("popup: decline") << "popup"
                                    << "Raccroche";
    QTest::newRow("call: talk") << "call"
                                << "B_MUTE_OFF";
    QTest::newRow("call: door") << "call"
                                << "B_OFF";
    QTest::newRow("call: hang up") << "call"
                                   << "B_RACCROCHE";
}

void TestAccessibility::iconButtons_showTheirFocus()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    // A QPointer rather than a unique_ptr, because the two windows end differently: the call
    // window deletes itself, the popup is deleted by the test.
    QPointer<QWidget> shown;
    if (window == QLatin1String("popup"))
        shown = new d_trayinfo;
    else
        shown = new Mainappli;
    shown->show();
    shown->activateWindow();
    // A widget gets the keyboard focus only in the active window, so without this wait the focus
    // check below could fail for a reason unrelated to the button.
    QVERIFY(QTest::qWaitForWindowActive(shown));
    auto *target = shown->findChild<QAbstractButton *>(button);
    QVERIFY(target);
    shown->setFocus(); // away from the button
    // The reference picture, taken while the focus is elsewhere. It must come before the button
    // gets the focus, or both pictures would be alike.
    const QImage without = target->grab().toImage();
    // The Tab reason stands for keyboard navigation, the case where the user depends on seeing the
    // focus; a style may draw it differently after a mouse click.
    target->setFocus(Qt::TabFocusReason);
    // Separates the two failures: once the button is known to have the focus, identical pictures
    // can only mean that nothing is drawn for it.
    QVERIFY(target->hasFocus());
    QVERIFY2(target->grab().toImage() != without, "the focus does not show");
    if (qobject_cast<Mainappli *>(shown)) {
        shown->close(); // it deletes itself once its engine has stopped
        QTRY_VERIFY_WITH_TIMEOUT(shown.isNull(), 15000);
    } else {
        delete shown;
    }
}

void TestAccessibility::escape_closesTheWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("microphone test") << "microphone";
    QTest::newRow("visits") << "visits";
    QTest::newRow("reconfigure") << "reconfigure";
}

void TestAccessibility::escape_closesTheWindow()
{
    QFETCH(QString, window);
    std::unique_ptr<QWidget> shown;
    if (window == QLatin1String("microphone"))
        shown = std::make_unique<MultimediaTest>();
    else if (window == QLatin1String("visits"))
        shown = std::make_unique<VisitHistoryWindow>();
    else
        shown = std::make_unique<userInfo>();
    shown->show();
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown.get()));
    // The key goes to the native window, not to a chosen widget, so Qt routes it as it would a
    // real key press, through whatever has the focus. windowHandle() is null until the window has
    // been shown.
    QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
    // Closing may take a turn of the event loop, so the check is repeated until it holds or times
    // out. The window only has to hide: the unique_ptr still owns it and deletes it at the end.
    QTRY_VERIFY(!shown->isVisible());
}

// Widgets cannot be built without a QApplication, hence the second argument. The moc output is
// included after it because the Q_OBJECT class is declared in a source file, not in a header.
DOMIVOX_TEST_MAIN(TestAccessibility, QApplication)
#include "tst_accessibility.moc"
