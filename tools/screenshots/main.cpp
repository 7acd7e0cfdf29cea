// Takes the screenshots of the tray menu, the tray icon's states, the options
// dialog, the visits and the microphone test in one language, on an X display with no tray (Xvfb): it brings its own
// tray, sound server and settings, so nothing of the user's is touched. With
// --fit, the whole screen instead, once with the call window and once with the
// options, named after the screen's size and scale.
//
//   domivox_screenshots <output folder> <language code> [--no-microphone] [--fit]
#include "ApplicationVersion.h"
#include "call/CallCodes.h"
#include "call/Mainappli.h"
#include "call/VideoFrameSink.h"
#include "call/VideoPictureWidget.h"
#include "controller/IncomingCalls.h"
#include "controller/UserSettings.h"
#include "core/Deployment.h"
#include "core/LanguageList.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/VisitHistory.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TrayHost.h"
#include "windows/VisitHistoryWindow.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int SettleMs = 300;
// Where TrayHost's tray sits.
constexpr int TrayWidth = 120;
constexpr int TrayHeight = 32;
// Room around the tray icon for the menu and its languages submenu.
constexpr int MenuShotWidth = 560;
constexpr int MenuShotHeight = 260;
// Room below the tray icon for its tool tip.
constexpr int ToolTipShotWidth = 560;
constexpr int ToolTipShotHeight = 110;

constexpr int ExitFailure = 1;

constexpr char HeadsetSink[] = "casque_usb";
constexpr char HeadsetMicrophone[] = "micro_casque";

bool fail(const QString &message)
{
    std::fprintf(stderr, "domivox_screenshots: %s\n", qPrintable(message));
    return false;
}

bool save(const QPixmap &picture, const QString &folder, const QString &name, const QString &code)
{
    const QString path = folder + QLatin1Char('/') + name + QLatin1Char('-') + code + QLatin1String(".png");
    if (!picture.save(path))
        return fail(QStringLiteral("cannot write a screenshot"));
    std::printf("%s\n", qPrintable(path));
    return true;
}

QAction *menuEntry(QMenu *menu, int data)
{
    for (QAction *action : menu->actions()) {
        if (action->data() == QVariant(data))
            return action;
    }
    return nullptr;
}

template<typename Predicate>
bool waitFor(Predicate done)
{
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The top right corner of the screen, where the tray is.
QPixmap trayCorner(int width, int height)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QGuiApplication::primaryScreen()->grabWindow(0, screen.right() - width + 1, screen.top(), width, height);
}

bool iconInTray(QSystemTrayIcon *icon)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect trayArea(screen.right() - TrayWidth + 1, screen.top(), TrayWidth, TrayHeight);
    return waitFor([&] { return trayArea.contains(icon->geometry()); })
           || fail(QStringLiteral("the icon did not reach the tray"));
}

// The tray icon with its tool tip, as hovering it shows them.
bool shootTrayState(UserSettings &controller, const QString &folder, const QString &name, const QString &code)
{
    auto *icon = controller.findChild<QSystemTrayIcon *>();
    if (!iconInTray(icon))
        return false;
    QTest::qWait(SettleMs); // the tray repaints the new icon
    QToolTip::showText(icon->geometry().bottomLeft(), icon->toolTip());
    QTest::qWait(SettleMs);
    const QPixmap shot = trayCorner(ToolTipShotWidth, ToolTipShotHeight);
    QToolTip::hideText();
    return save(shot, folder, name, code);
}

// The link's states: the server out of reach (the deployment's server is not
// running), then logged in, then a visit missed, then rings silenced. The link's own timers are
// stopped once the first state is reached, so that no attempt changes the others.
bool shootTrayStates(UserSettings &controller, const QString &folder, const QString &code)
{
    if (!waitFor([&] { return controller.findChild<QTimer *>(QStringLiteral("timer_reconnect"))->isActive(); }))
        return fail(QStringLiteral("the first attempt at the server did not fail: is an operator running?"));
    for (const char *timer : {"timer_reconnect", "timer_test_connexion", "timer_opening"})
        controller.findChild<QTimer *>(QLatin1String(timer))->stop();
    if (!shootTrayState(controller, folder, QStringLiteral("tray-unreachable"), code))
        return false;
    controller.onWSTextMessageReceived(QStringLiteral(R"({"type":"login","error":0})"));
    controller.hide();
    if (!shootTrayState(controller, folder, QStringLiteral("tray-connected"), code))
        return false;
    controller.findChild<IncomingCalls *>()->popupUnanswered();
    // Where no notification service runs, the notice is the tray's balloon: shot
    // alone, then put away so that it leaves the tool tip in sight.
    QTest::qWait(SettleMs);
    if (!save(trayCorner(ToolTipShotWidth, ToolTipShotHeight), folder, QStringLiteral("tray-missed-visit-notice"),
              code))
        return false;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("QBalloonTip"))
            widget->hide();
    if (!shootTrayState(controller, folder, QStringLiteral("tray-missed-visit"), code))
        return false;
    // Rings silenced: the marked icon. The switch is left as it was found.
    QAction *doNotDisturb = controller.findChild<QAction *>(QStringLiteral("do_not_disturb"));
    doNotDisturb->trigger();
    const bool shot = shootTrayState(controller, folder, QStringLiteral("tray-quiet"), code);
    doNotDisturb->trigger();
    return shot;
}

// The tray menu opened from the icon, with the languages submenu open.
bool shootTrayMenu(UserSettings &controller, const QString &folder, const QString &code)
{
    auto *icon = controller.findChild<QSystemTrayIcon *>();
    if (!iconInTray(icon))
        return false;
    QMenu *menu = icon->contextMenu();
    const QRect iconArea = icon->geometry();
    menu->popup(QPoint(iconArea.right() - menu->sizeHint().width(), iconArea.bottom() + 1));
    QTest::qWait(SettleMs);
    QAction *languages = menu->actions().at(1);
    QTest::mouseMove(menu, menu->actionGeometry(languages).center());
    menu->setActiveAction(languages);
    languages->menu()->popup(menu->mapToGlobal(menu->actionGeometry(languages).topLeft())
                             - QPoint(languages->menu()->sizeHint().width(), 0));
    QTest::qWait(SettleMs);
    const QPixmap shot = trayCorner(MenuShotWidth, MenuShotHeight);
    languages->menu()->hide();
    menu->hide();
    return save(shot, folder, QStringLiteral("tray-menu"), code);
}

// The window that a menu entry opens, once ready (if given) says it shows what it should.
bool shootWindow(UserSettings &controller, int entry, const char *className, const QString &folder, const QString &name,
                 const QString &code, const std::function<bool(QWidget *)> &ready = {})
{
    menuEntry(controller.findChild<QSystemTrayIcon *>()->contextMenu(), entry)->trigger();
    QTest::qWait(SettleMs);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits(className)) {
            if (ready && !waitFor([&] { return ready(widget); }))
                return fail(QStringLiteral("the window did not show what it should"));
            const bool saved = save(widget->grab(), folder, name, code);
            widget->hide();
            return saved;
        }
    }
    return fail(QStringLiteral("a window did not open"));
}

// A day's visits, the answered ones with the emulator's picture as their still.
bool addVisits()
{
    struct Sample
    {
        int minutesAgo;
        VisitOutcome outcome;
        int talkSeconds;
        const char *doorKey;
        bool quiet;
    };
    const Sample samples[] = {
        {12, VisitOutcome::Missed, 0, "", false},
        {95, VisitOutcome::Answered, 48, Visit::DoorButton, false},
        {240, VisitOutcome::AnsweredAutomatically, 21, "2", false},
        {430, VisitOutcome::Declined, 0, "", false},
        {610, VisitOutcome::Missed, 0, "", true},
    };
    VisitHistory history;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Sample &sample : samples) {
        Visit visit;
        visit.time = now.addSecs(-60 * sample.minutesAgo);
        visit.panel = QStringLiteral("hall-a");
        visit.outcome = sample.outcome;
        visit.talkSeconds = sample.talkSeconds;
        visit.doorKey = QLatin1String(sample.doorKey);
        visit.quiet = sample.quiet ? QuietReason::DoNotDisturb : QuietReason::None;
        if (!history.add(visit))
            return fail(QStringLiteral("cannot store a visit"));
        if (sample.talkSeconds > 0
            && !QFile::copy(QStringLiteral(DOMIVOX_RUN_DIR "/visitor.jpg"), history.stillPath(visit.id)))
            return fail(QStringLiteral("no picture for a still"));
    }
    return true;
}

// The visits window from its tray entry, with the answered visit's still shown.
bool shootVisits(UserSettings &controller, const QString &folder, const QString &code)
{
    controller.findChild<QAction *>(QStringLiteral("visits"))->trigger();
    QTest::qWait(SettleMs);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<VisitHistoryWindow *>(widget);
        if (!window || !window->isVisible())
            continue;
        auto *list = window->findChild<QTreeWidget *>(QStringLiteral("visitList"));
        list->setCurrentItem(list->topLevelItem(1));
        QTest::qWait(SettleMs);
        const bool saved = save(window->grab(), folder, QStringLiteral("visits"), code);
        window->hide();
        return saved;
    }
    return fail(QStringLiteral("the visits window did not open"));
}

// The screen's size in its own pixels and its scale, as "1024x600" or "1280x800-scale2".
QString screenShape()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    QString shape = QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height());
    if (screen->devicePixelRatio() != 1)
        shape += QStringLiteral("-scale") + QString::number(screen->devicePixelRatio());
    return shape;
}

bool saveScreen(const QString &folder, const QString &name, const QString &code)
{
    QTest::qWait(SettleMs);
    return save(QGuiApplication::primaryScreen()->grabWindow(0), folder, name + QLatin1Char('-') + screenShape(), code);
}

// The call window as it opens on this screen, showing the emulator's picture
// (put where the call's video goes), and the options from the tray menu.
bool shootFit(UserSettings &controller, const QString &folder, const QString &code)
{
    QPointer<Mainappli> call = new Mainappli;
    call->show();
    call->findChild<VideoPictureWidget *>(QStringLiteral("openGLWidget"))
        ->sink()
        ->putFrame(QImage(QStringLiteral(DOMIVOX_RUN_DIR "/visitor.jpg")));
    call->linphone_state(STATE_STREAMS_RUNNING);
    if (!saveScreen(folder, QStringLiteral("fit-call"), code))
        return false;
    call->close();
    if (!waitFor([&] { return call.isNull(); }))
        return fail(QStringLiteral("the call window did not close"));
    menuEntry(controller.findChild<QSystemTrayIcon *>()->contextMenu(), 5)->trigger();
    return saveScreen(folder, QStringLiteral("fit-configuration"), code);
}

} // namespace

int main(int argc, char *argv[])
{
    TestEnvironment environment;
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QLatin1String(ApplicationVersion));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return fail(QStringLiteral("usage: domivox_screenshots <output folder> <language code> [--no-microphone]")),
               ExitFailure;
    const QString folder = QDir(arguments.at(1)).absolutePath();
    const QString code = arguments.at(2);
    const bool microphone = !arguments.contains(QStringLiteral("--no-microphone"));
    const bool fit = arguments.contains(QStringLiteral("--fit"));

    std::unique_ptr<PulseAudioServer> sound;
    if (microphone) {
        sound = std::make_unique<PulseAudioServer>(PulseAudioServer::NullSink | PulseAudioServer::NullSource);
        // A headset beside the default devices, its microphone hearing a tone so
        // that the microphone test's level shows.
        if (!sound->start() || !sound->addNullSink(QLatin1String(HeadsetSink), QStringLiteral("Casque-USB"))
            || !sound->loadModule(QStringLiteral("module-sine-source"),
                                  {QStringLiteral("source_name=") + QLatin1String(HeadsetMicrophone),
                                   QStringLiteral("frequency=440"),
                                   QStringLiteral("source_properties=device.description=Micro-casque")}))
            return fail(sound->errorString()), ExitFailure;
    }
    TrayHost tray;
    if (!tray.start())
        return fail(QStringLiteral("no system tray")), ExitFailure;

    Deployment loaded;
    QString error;
    if (!loadDeployment(QStringLiteral(DOMIVOX_RUN_DIR "/deployment.ini"), &loaded, &error))
        return fail(error), ExitFailure;
    setDeployment(loaded);
    {
        // Every option on, so that the options dialog shows all it can; the quiet
        // hours only while it shows, so that the tray's shots do not hang on the clock.
        SettingsStore store;
        store.setValue(SettingsKey::LangWritten, code);
        store.setValue(SettingsKey::Tel, QStringLiteral("0611223344"));
        store.setValue(SettingsKey::Uuid, QStringLiteral("{4f2a9c1e-0b7d-4e61-9a3c-5d8e2f10b6a7}"));
        store.setValue(SettingsKey::Auth, true);
        store.setValue(SettingsKey::ActiveLogs, 1);
        store.setValue(SettingsKey::ModeDisplayCall, 1);
        store.setValue(SettingsKey::StartWithSession, true);
        if (microphone) {
            store.setValue(SettingsKey::RingerDevice, QLatin1String(HeadsetSink));
            store.setValue(SettingsKey::MicrophoneDevice, QLatin1String(HeadsetMicrophone));
        }
        store.setValue(SettingsKey::Mail, QStringLiteral("resident@example.org"));
        store.setValue(SettingsKey::Etat, 4); // registered: the tray tells the link's state
    }
    if (!addVisits())
        return ExitFailure;
    QTranslator translator;
    if (translator.load(QStringLiteral("lang_") + code, translationFolder()))
        QCoreApplication::installTranslator(&translator);
    QLocale::setDefault(QLocale(code)); // as the program does: times in the language shown

    UserSettings controller;
    controller.hide();
    if (fit)
        return shootFit(controller, folder, code) ? 0 : ExitFailure;
    // The microphone's level shows once its first blocks are heard.
    const auto levelShown = [microphone](QWidget *window) {
        return !microphone || window->findChild<QProgressBar *>(QStringLiteral("niveau"))->value() > 0;
    };
    const auto quietHours = [](bool on) {
        SettingsStore().setValue(SettingsKey::QuietHours, on);
        return true;
    };
    // The options with the sound devices chosen only where there are devices.
    const bool done =
        shootTrayMenu(controller, folder, code)
        && (!microphone
            || (quietHours(true)
                && shootWindow(controller, 5, "Configuration", folder, QStringLiteral("configuration"), code)
                && quietHours(false)))
        && shootVisits(controller, folder, code)
        && shootWindow(controller, 3, "MultimediaTest", folder,
                       microphone ? QStringLiteral("microphone-test") : QStringLiteral("microphone-test-absent"), code,
                       levelShown)
        && (!microphone || shootTrayStates(controller, folder, code));
    return done ? 0 : ExitFailure;
}
