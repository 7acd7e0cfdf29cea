/*
 * Checks the ringtone first without any sound server, for its warnings and its volume, then with
 * one, for the sound that arrives. Qt Test runs the slots in the order of their declaration, and
 * the tests rely on it: the early ones expect the warning about a missing output device, which a
 * running server would take away. One server and one Ringtone are shared by the tests, while the
 * two about bad files build their own Ringtone. The sound tests start a recording, play, wait, and
 * then analyse the recorded samples.
 */
#include "controller/Ringtone.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/SoundAnalysis.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QRegularExpression>
#include <QtEndian>
#include <QtMath>

// The ringtone through a real PulseAudio server with a null sink; what reaches the
// sink is recorded from its monitor and checked for the chime's two tones.
class RingtoneTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();

    // These run before any sound server exists in this process.
    void missingFile_saysWhy_andStaysSilent();
    void noAudioOutput_saysWhy_andStillPlays();
    void unreadableFile_saysWhy();
    void play_atTheStoredVolume_data();
    void play_atTheStoredVolume();

    void withSoundServer_chimeReachesTheSink();
    void withSoundServer_ringsOnPastTheChimesEnd_forThePopupsTime();

private:
    qint64 playedMs() const { return ringtone.findChild<QMediaPlayer *>(QStringLiteral("player"))->position(); }

    PulseAudioServer server{PulseAudioServer::NullSink};
    // Built with the test object, so before the server starts: the same instance that found no
    // output device must later be heard through one.
    Ringtone ringtone{Ringtone::installedFile()};
};

void RingtoneTest::cleanupTestCase()
{
    ringtone.stop();
    server.stop();
}

void RingtoneTest::missingFile_saysWhy_andStaysSilent()
{
    Ringtone missing(QDir::tempPath() + QLatin1String("/raw/sf_sonnette_03.mp3"));
    // ignoreMessage() also demands the message: the test fails if the warning is not printed, so
    // this line is a check and not just a filter.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^No ringtone: the file .*/raw/sf_sonnette_03.mp3 is missing$")));
    missing.play();
    QVERIFY(!missing.isPlaying());
}

void RingtoneTest::noAudioOutput_saysWhy_andStillPlays()
{
    QTest::ignoreMessage(QtWarningMsg, "Ringtone may not be heard: no audio output device found");
    ringtone.play();
    // A missing device leads to a warning only and the ringtone still counts as playing, unlike a
    // missing file, which leaves it stopped.
    QVERIFY(ringtone.isPlaying());
    ringtone.stop();
    QVERIFY(!ringtone.isPlaying());
}

void RingtoneTest::play_atTheStoredVolume_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("volume");

    // Numbers outside 0 to 100 are brought to the nearer limit, so 150 gives 100 and -5 gives 0;
    // an absent or non-numeric value gives 50. Zero is a valid choice and must not be taken for an
    // absent one.
    QTest::newRow("nothing stored: 50") << QVariant() << 50;
    QTest::newRow("80") << QVariant(80) << 80;
    QTest::newRow("silent") << QVariant(0) << 0;
    QTest::newRow("above 100: 100") << QVariant(150) << 100;
    QTest::newRow("below 0: 0") << QVariant(-5) << 0;
    QTest::newRow("not a number: 50") << QVariant(QStringLiteral("loud")) << 50;
}

void RingtoneTest::play_atTheStoredVolume()
{
    QFETCH(QVariant, stored);
    QFETCH(int, volume);
    // Without this, the first row could read a volume left by an earlier run. An invalid QVariant
    // then means that nothing is written at all.
    QFile::remove(TestEnvironment::current().settingsFile());
    if (stored.isValid())
        SettingsStore().setValue(SettingsKey::RingtoneVolume, stored);

    QTest::ignoreMessage(QtWarningMsg, "Ringtone may not be heard: no audio output device found");
    ringtone.play();
    QCOMPARE(ringtone.findChild<QMediaPlayer *>(QStringLiteral("player"))->volume(), volume);
    ringtone.stop();
}

void RingtoneTest::unreadableFile_saysWhy()
{
    const QString path = QDir::tempPath() + QLatin1String("/not_a_sound.mp3");
    QFile garbage(path);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // The file exists, so the check for a missing file lets it through and the failure comes from
    // the player when it tries to read it.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    Ringtone unreadable(path);
    QTest::ignoreMessage(QtWarningMsg, "Ringtone may not be heard: no audio output device found");
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^No ringtone: .+ \\(.*/not_a_sound.mp3\\)$")));
    unreadable.play();
    // The player reports the error later, through the event loop, so the stop is awaited instead
    // of being tested right after play().
    QTRY_VERIFY(!unreadable.isPlaying());
}

void RingtoneTest::withSoundServer_chimeReachesTheSink()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString recording = QDir::tempPath() + QLatin1String("/heard.wav");
    QVERIFY2(server.startRecording(QLatin1String(PulseAudioServer::SinkName), recording),
             qPrintable(server.errorString()));

    ringtone.play();
    // The position counts sound actually played, so the recording holds about 2.5 s of chime even
    // when the output is slow to open.
    QTRY_VERIFY_WITH_TIMEOUT(playedMs() >= 2500, 20000);
    server.stopRecording();

    int rate = 0;
    const QString missing = chimeMissing(wavSamples(recording, &rate), rate);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void RingtoneTest::withSoundServer_ringsOnPastTheChimesEnd_forThePopupsTime()
{
    constexpr int PopupMs = 15000;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QString recording = QDir::tempPath() + QLatin1String("/rung.wav");
    QVERIFY2(server.startRecording(QLatin1String(PulseAudioServer::SinkName), recording),
             qPrintable(server.errorString()));

    ringtone.play();
    QElapsedTimer ringing;
    ringing.start();
    auto *player = ringtone.findChild<QMediaPlayer *>(QStringLiteral("player"));
    // The duration is unknown, and not positive, until the player has loaded the file; every later
    // offset is computed from it.
    QTRY_VERIFY(player->duration() > 0);
    const qint64 chimeMs = player->duration();
    // Leaves at least 3 s of the 15 s for a second chime, which is the part analysed below.
    QVERIFY2(chimeMs < PopupMs - 3000, "the chime is as long as the popup: nothing to ring again");
    // The popup's whole time, as the resident hears it.
    QTRY_VERIFY_WITH_TIMEOUT(ringing.elapsed() >= PopupMs, PopupMs + 5000);
    QVERIFY(ringtone.isPlaying());
    server.stopRecording();
    ringtone.stop();

    int rate = 0;
    const QVector<double> heard = wavSamples(recording, &rate);
    // For a chime of 4000 ms at 48000 Hz this asks for more than 336000 samples, so the 2 s window
    // taken next, from 4.5 s to 6.5 s, lies wholly within the recording.
    QVERIFY2(heard.size() > rate * (chimeMs + 3000) / 1000, "the recording is shorter than the ring");
    // After the first chime has ended: the second one.
    const QVector<double> again = heard.mid(int(rate * (chimeMs + 500) / 1000), 2 * rate);
    // Two frequencies outside the chime serve as the reference. Comparing powers by ratio makes
    // the result independent of the volume, whereas noise would raise all of them alike.
    const double offTone = qMax(tonePower(again, rate, 400), tonePower(again, rate, 800));
    // In near silence all the powers are tiny and their ratio says nothing, so the level is
    // checked first.
    QVERIFY2(rms(again) > 0.01, qPrintable(QStringLiteral("silent after the first chime: rms %1").arg(rms(again))));
    // One tone is enough here, since the window is not aligned with the chime's notes and may hold
    // mostly one of them.
    QVERIFY2(tonePower(again, rate, ChimeHighHz) > 20 * offTone || tonePower(again, rate, ChimeLowHz) > 20 * offTone,
             "no chime after the first one");
}

DOMIVOX_TEST_MAIN(RingtoneTest, QCoreApplication)

#include "tst_ringtone.moc"
