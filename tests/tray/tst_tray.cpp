// The tray icon in a real system tray (trayer on the test's X display), with a
// sound server that has an audio input.
#include "controller/UserSettings.h"
#include "core/SettingsKeys.h"
#include "tests/controller/ControllerTestSupport.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/TestMain.h"
#include "tests/support/TrayHost.h"
#include "windows/MultimediaTest.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>

#include <memory>

namespace {
constexpr int ClickAttempts = 4;
constexpr int MenuWaitMs = 2500;
} // namespace

class TestTray : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void icon_sitsInTheTray_rightClickShowsTheMenu();
    void loginAccepted_withSystemTray_windowHidden();
    void rightClickInWindow_withSystemTray_opensNoMenu();
    void connected_withMicrophone_noWarning();

private:
    std::unique_ptr<PulseAudioServer> sound;
    TrayHost tray;
};

void TestTray::initTestCase()
{
    // Before anything asks for audio devices: Qt keeps what it finds first.
    sound = std::make_unique<PulseAudioServer>(PulseAudioServer::NullSink | PulseAudioServer::NullSource);
    QVERIFY2(sound->start(), qPrintable(sound->errorString()));
    QVERIFY(tray.start());
    QCoreApplication::setApplicationVersion(QStringLiteral("2.24"));
    setTestDeployment();
}

void TestTray::init()
{
    clearStore();
}

void TestTray::icon_sitsInTheTray_rightClickShowsTheMenu()
{
    UserSettings controller;
    auto *icon = controller.findChild<QSystemTrayIcon *>();
    QVERIFY(icon->isVisible());
    // trayer holds its icons at the top right of the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect trayArea(screen.right() - 120, screen.top(), 120, 32);
    QTRY_VERIFY2(trayArea.contains(icon->geometry()),
                 qPrintable(QStringLiteral("icon at %1,%2").arg(icon->geometry().x()).arg(icon->geometry().y())));

    // The tray may still be laying its icons out when the geometry first reads right,
    // and a click then lands beside the icon: a few tries, each at where it is now.
    bool shown = false;
    for (int attempt = 0; attempt < ClickAttempts && !shown; ++attempt) {
        const QPoint centre = icon->geometry().center();
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QString::number(centre.x()),
                                    QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("3")}),
                 0);
        shown = QTest::qWaitFor([icon] { return icon->contextMenu()->isVisible(); }, MenuWaitMs);
    }
    QVERIFY(shown);
    QVERIFY(screen.contains(icon->contextMenu()->geometry()));
    icon->contextMenu()->hide();
}

void TestTray::loginAccepted_withSystemTray_windowHidden()
{
    storeRegisteredClient();
    UserSettings controller;
    controller.show();
    controller.onWSTextMessageReceived(QStringLiteral(R"({"type":"login","error":0})"));
    QVERIFY(!controller.isVisible());
    QCOMPARE(controller.findChild<QSystemTrayIcon *>()->toolTip(),
             QStringLiteral("Connecté avec le numéro : 0611223344"));
}

void TestTray::rightClickInWindow_withSystemTray_opensNoMenu()
{
    UserSettings controller;
    QVERIFY(controller.isVisible());
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10));
    QCoreApplication::sendEvent(&controller, &request);
    QVERIFY(!controller.findChild<QSystemTrayIcon *>()->contextMenu()->isVisible());
}

void TestTray::connected_withMicrophone_noWarning()
{
    UserSettings controller;
    controller.onConnected();
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<MultimediaTest *>(widget) || !widget->isVisible());
}

DOMIVOX_TEST_MAIN(TestTray, QApplication)
#include "tst_tray.moc"
