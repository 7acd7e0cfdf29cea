// The options' ringtone try-out as the resident lives it: the real controller,
// the options opened from its tray menu, the doorbell file beside the program and
// a private PulseAudio server with a null sink, there from the start of this
// process (Qt's audio layer keeps the first sound server it finds).
#include "controller/Ringtone.h"
#include "controller/UserSettings.h"
#include "tests/controller/ControllerTestSupport.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/SoundAnalysis.h"
#include "tests/support/TestMain.h"
#include "windows/Configuration.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMediaPlayer>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QWindow>

namespace {
// How long the sink is heard after the closing.
constexpr int SilenceMs = 1500;
} // namespace

class TestRingtoneTryOut : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { server.stop(); }
    void init() { clearStore(); }
    void optionsGone_tryOutStops_data();
    void optionsGone_tryOutStops();

private:
    PulseAudioServer server{PulseAudioServer::NullSink};
};

void TestRingtoneTryOut::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // A production build whose server is never trusted here: no link ever connects.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.24"));
    setTestDeployment();
}

void TestRingtoneTryOut::optionsGone_tryOutStops_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Fermer") << QStringLiteral("Fermer");
    QTest::newRow("the window's close button") << QStringLiteral("close button");
    QTest::newRow("Escape") << QStringLiteral("Escape");
    QTest::newRow("hidden by the program") << QStringLiteral("hidden");
}

void TestRingtoneTryOut::optionsGone_tryOutStops()
{
    QFETCH(QString, how);
    UserSettings controller;
    QMenu *menu = controller.findChild<QSystemTrayIcon *>()->contextMenu();
    QCOMPARE(menu->actions().at(4)->text(), QStringLiteral("Configuration"));
    menu->actions().at(4)->trigger();
    Configuration *options = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<Configuration *>(widget))
            options = found;
    QVERIFY(options && options->isVisible());
    auto *button = options->findChild<QPushButton *>(QStringLiteral("B_RINGTONE_TRY"));
    auto *ringtone = controller.findChild<Ringtone *>();
    auto *player = ringtone->findChild<QMediaPlayer *>(QStringLiteral("player"));
    QCOMPARE(button->text(), QStringLiteral("Essa&yer"));

    const QString recording = QDir::tempPath() + QLatin1String("/tried.wav");
    QVERIFY2(server.startRecording(QLatin1String(PulseAudioServer::SinkName), recording),
             qPrintable(server.errorString()));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(ringtone->isPlaying());
    QCOMPARE(button->text(), QStringLiteral("Arrê&ter"));
    QTRY_VERIFY_WITH_TIMEOUT(player->position() >= 1500, 10000);
    QCOMPARE(player->state(), QMediaPlayer::PlayingState);

    if (how == QLatin1String("Fermer"))
        QTest::mouseClick(options->findChild<QPushButton *>(QStringLiteral("B_Close")), Qt::LeftButton);
    else if (how == QLatin1String("close button"))
        QVERIFY(options->windowHandle()->close());
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(options, Qt::Key_Escape);
    else
        options->hide();
    QVERIFY(!options->isVisible());
    QVERIFY(!ringtone->isPlaying());
    QCOMPARE(player->state(), QMediaPlayer::StoppedState);
    QCOMPARE(button->text(), QStringLiteral("Essa&yer"));

    // What the sink played: the chime up to the closing, then silence.
    server.stopRecording();
    int rate = 0;
    const QVector<double> heard = wavSamples(recording, &rate);
    const QString silence = QDir::tempPath() + QLatin1String("/after.wav");
    QVERIFY2(server.startRecording(QLatin1String(PulseAudioServer::SinkName), silence),
             qPrintable(server.errorString()));
    QTest::qWait(SilenceMs);
    server.stopRecording();
    const QVector<double> after = wavSamples(silence, &rate);
    const QString missing = chimeMissing(heard, rate);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(after.size() > rate * SilenceMs / 2000, "the sink's monitor gave nothing to hear");
    QVERIFY2(rms(after) < 0.001, qPrintable(QStringLiteral("still heard after the closing: rms %1").arg(rms(after))));
}

DOMIVOX_TEST_MAIN(TestRingtoneTryOut, QApplication)
#include "tst_ringtonetryout.moc"
