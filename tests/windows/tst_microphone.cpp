#include "MicrophonePresence.h"
#include "MultimediaTest.h"
#include "PulseAudioServer.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

// Built once per audio setup: Qt's sound-server client keeps the state that it
// found at its first use for the whole process, so each setup is a process of its own.
#if AUDIO_SETUP == 0
// No sound server at all.
constexpr int serverDevices = -1;
constexpr bool inputExpected = false;
#elif AUDIO_SETUP == 1
// A sound server with an output only: its monitor is not a microphone.
constexpr int serverDevices = PulseAudioServer::NullSink;
constexpr bool inputExpected = false;
#else
// A sound server with an output and an input.
constexpr int serverDevices = PulseAudioServer::NullSink | PulseAudioServer::NullSource;
constexpr bool inputExpected = true;
#endif

class TestMicrophone : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isRealAudioInput_data();
    void isRealAudioInput();
    void microphonePresent_followsTheAudioSetup();
    void window_showsTheStateFound();
    void window_closedAndShownAgain_checksAgain();

private:
    void expectFirstInputInDebugOutput();
    void verifyWindowState(MultimediaTest &window);

    std::unique_ptr<PulseAudioServer> server;
    // Laid out as the kernel lists sound cards: a card that records (PCH, also
    // listed as card0), one that only plays (HDMI).
    QTemporaryDir soundCards;
};

void TestMicrophone::initTestCase()
{
    QVERIFY(soundCards.isValid());
    for (const char *device : {"PCH/pcm0p", "PCH/pcm0c", "card0/pcm0p", "card0/pcm0c", "HDMI/pcm3p", "HDMI/pcm7p"})
        QVERIFY(QDir(soundCards.path()).mkpath(QLatin1String(device)));
    if (serverDevices < 0)
        return;
    server = std::make_unique<PulseAudioServer>(serverDevices);
    QVERIFY2(server->start(), qPrintable(server->errorString()));
}

void TestMicrophone::isRealAudioInput_data()
{
    QTest::addColumn<QString>("realm");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("real");

    QTest::newRow("sound server source") << "default" << "alsa_input.pci-0000_00_1f.3.analog-stereo" << true;
    QTest::newRow("sound server monitor") << "default" << "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor"
                                          << false;
    QTest::newRow("sound server absent: empty name") << "default" << "" << false;
    QTest::newRow("ALSA plugin default") << "alsa" << "default" << false;
    QTest::newRow("ALSA plugin pulse") << "alsa" << "pulse" << false;
    QTest::newRow("ALSA card device") << "alsa" << "sysdefault:CARD=PCH" << true;
    QTest::newRow("ALSA card device with a device number") << "alsa" << "front:CARD=PCH,DEV=0" << true;
    QTest::newRow("ALSA card named by its index") << "alsa" << "hw:CARD=0,DEV=0" << true;
    QTest::newRow("ALSA device number that does not record") << "alsa" << "hw:CARD=PCH,DEV=1" << false;
    QTest::newRow("ALSA card that only plays") << "alsa" << "sysdefault:CARD=HDMI" << false;
    QTest::newRow("ALSA device of a card that only plays") << "alsa" << "hdmi:CARD=HDMI,DEV=3" << false;
    QTest::newRow("ALSA card that is gone") << "alsa" << "sysdefault:CARD=USB" << false;
}

void TestMicrophone::isRealAudioInput()
{
    QFETCH(QString, realm);
    QFETCH(QString, name);
    QFETCH(bool, real);
    QCOMPARE(::isRealAudioInput(realm, name, soundCards.path()), real);
}

void TestMicrophone::expectFirstInputInDebugOutput()
{
    if (inputExpected)
        QTest::ignoreMessage(QtDebugMsg, "\"" + QByteArray(PulseAudioServer::SourceName) + "\"");
}

void TestMicrophone::microphonePresent_followsTheAudioSetup()
{
    expectFirstInputInDebugOutput();
    QCOMPARE(microphonePresent(), inputExpected);
}

void TestMicrophone::verifyWindowState(MultimediaTest &window)
{
    const QString image = inputExpected ? QStringLiteral(":/img/img/ic_mic_green_48dp.png")
                                        : QStringLiteral(":/img/img/ic_mic_red_48dp.png");
    const QString text = inputExpected ? QStringLiteral("Microphone détecté") : QStringLiteral("Microphone absent");
    auto *picture = window.findChild<QLabel *>(QStringLiteral("I_MIC"));
    QVERIFY(picture);
    const QImage shown = picture->pixmap(Qt::ReturnByValue).toImage();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown, QImage(image).convertToFormat(shown.format()));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("information"))->text(), text);
}

void TestMicrophone::window_showsTheStateFound()
{
    MultimediaTest window;
    QCOMPARE(window.size(), QSize(662, 388));
    expectFirstInputInDebugOutput();
    window.show();
    verifyWindowState(window);
}

void TestMicrophone::window_closedAndShownAgain_checksAgain()
{
    MultimediaTest window;
    expectFirstInputInDebugOutput();
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("B_Close")), Qt::LeftButton);
    QVERIFY(window.isHidden());

    expectFirstInputInDebugOutput();
    window.show();
    verifyWindowState(window);
}

DOMIVOX_TEST_MAIN(TestMicrophone, QApplication)
#include "tst_microphone.moc"
