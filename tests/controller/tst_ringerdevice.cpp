/*
 * Plays the ringtone into a sound server with two sinks and judges the result by what the sinks'
 * monitors recorded, by the activity log and by the tryingChanged signal. The server is started
 * once and shared by all the tests, while init() gives each row fresh settings and an empty log. A
 * row stores the chosen device first, then builds its own Ringtone and plays it. Depending on the
 * choice, the sound goes through a QAudioOutput or a QMediaPlayer, and the helpers accept either.
 */
#include "controller/Ringtone.h"
#include "core/ActivityLog.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "tests/support/ActivityLogFile.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/SoundAnalysis.h"
#include "tests/support/TestMain.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QtEndian>
#include <QtMath>

namespace {
// Serves both as the name of the second sink and as the value stored for the chosen device, so the
// two have to stay identical.
constexpr char RingerSink[] = "sonnette";
constexpr int Volume = 80;
// The try-out limits derive from this: at 1500 ms, the end is awaited for at most 15 s and at
// least 750 ms must have been played.
constexpr int ShortSoundMs = 1500;
} // namespace

// The ringtone on the ringing device of the options, through a real PulseAudio
// server with two null sinks: both monitors are recorded, the chime must reach
// the one expected and only that one. Qt's audio layer keeps the sound server that
// it found first, so this is a process of its own, with the server there from the start.
class RingerDeviceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void ringsOnTheChosenDeviceOnly_data();
    void ringsOnTheChosenDeviceOnly();
    void tryOut_playsOnce_endsByItself_data();
    void tryOut_playsOnce_endsByItself();
    void tryOut_visitorsRingTakesOver_endTryOutLeavesIt();

private:
    static qint64 playedMs(const Ringtone &ringtone);
    // A short tone, for what happens at the end of the sound.
    static QString shortSound();

    PulseAudioServer server{PulseAudioServer::NullSink};
};

void RingerDeviceTest::initTestCase()
{
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY2(server.addNullSink(QLatin1String(RingerSink), QStringLiteral("Sonnette")),
             qPrintable(server.errorString()));
    // The default is set explicitly once both sinks exist: the rows with no device, or with one
    // that is gone, expect the sound on this sink.
    QVERIFY2(server.setDefault(true, QLatin1String(PulseAudioServer::SinkName)), qPrintable(server.errorString()));
}

void RingerDeviceTest::cleanupTestCase()
{
    server.stop();
}

void RingerDeviceTest::init()
{
    // The settings go first, so a device chosen by the previous row does not carry over; the log
    // goes too, since the rows compare its notes exactly.
    QFile::remove(TestEnvironment::current().settingsFile());
    QFile::remove(activityLogPath());
    SettingsStore store;
    // The row with the absent device reads its note from the activity log, so logging is switched
    // on.
    store.setValue(SettingsKey::ActiveLogs, 1);
    store.setValue(SettingsKey::RingtoneVolume, Volume);
}

// Gives the milliseconds of sound played, whichever way the ringtone plays. The child named
// "output" is looked for first and counts in microseconds, so 2500000 becomes 2500; without it,
// the media player's position is already in milliseconds.
qint64 RingerDeviceTest::playedMs(const Ringtone &ringtone)
{
    if (const auto *output = ringtone.findChild<QAudioOutput *>(QStringLiteral("output")))
        return output->processedUSecs() / 1000;
    return ringtone.findChild<QMediaPlayer *>(QStringLiteral("player"))->position();
}

void RingerDeviceTest::ringsOnTheChosenDeviceOnly_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("heardOn");
    QTest::addColumn<QString>("logged");

    const QString speaker = QLatin1String(PulseAudioServer::SinkName);
    const QString ringer = QLatin1String(RingerSink);
    QTest::newRow("none chosen: the system's default") << QString() << speaker << QString();
    QTest::newRow("another device than the default") << ringer << ringer << QString();
    QTest::newRow("the default device, chosen by its name") << speaker << speaker << QString();
    // No sink bears this name, so the sound has to fall back on the default sink, and the exact
    // note is expected in the log.
    QTest::newRow("a device that is gone: the default, with a note")
        << "casque_usb" << speaker << "Sonnerie choisie absente (casque_usb) : peripherique par defaut";
}

void RingerDeviceTest::ringsOnTheChosenDeviceOnly()
{
    QFETCH(QString, chosen);
    QFETCH(QString, heardOn);
    QFETCH(QString, logged);
    SettingsStore().setValue(SettingsKey::RingerDevice, chosen);

    QMap<QString, QString> recordings;
    // Both recordings run before the ring starts, so the wrong sink is observed for the whole ring
    // and not just for a part of it.
    for (const char *sink : {PulseAudioServer::SinkName, RingerSink}) {
        const QString name = QLatin1String(sink);
        recordings[name] = QDir::tempPath() + QLatin1Char('/') + name + QLatin1String(".wav");
        QVERIFY2(server.startRecording(name, recordings[name]), qPrintable(server.errorString()));
    }
    Ringtone ringtone(Ringtone::installedFile());
    ringtone.play();
    QVERIFY(ringtone.isPlaying());
    // Waits on the sound played, not on the clock: a slow start delays the check without
    // shortening what is recorded. The 20 s are only the limit for giving up.
    QTRY_VERIFY_WITH_TIMEOUT(playedMs(ringtone) >= 2500, 20000);
    // The two classes use different scales for the same setting: 80 is 0.8 for QAudioOutput and 80
    // for QMediaPlayer.
    if (const auto *output = ringtone.findChild<QAudioOutput *>(QStringLiteral("output")))
        QCOMPARE(output->volume(), Volume / 100.0);
    else
        QCOMPARE(ringtone.findChild<QMediaPlayer *>(QStringLiteral("player"))->volume(), Volume);
    server.stopRecording();
    ringtone.stop();
    QVERIFY(!ringtone.isPlaying());

    for (auto recording = recordings.cbegin(); recording != recordings.cend(); ++recording) {
        int rate = 0;
        const QVector<double> heard = wavSamples(recording.value(), &rate);
        if (recording.key() == heardOn) {
            const QString missing = chimeMissing(heard, rate);
            QVERIFY2(missing.isEmpty(), qPrintable(recording.key() + QLatin1String(": ") + missing));
        } else {
            // An empty recording would pass for silence, so the quiet sink must first prove that
            // it was recorded: more samples than the rate, which is over one second of a single
            // channel.
            QVERIFY2(heard.size() > rate, "nothing was recorded from the other sink's monitor");
            QVERIFY2(rms(heard) < 0.001,
                     qPrintable(QStringLiteral("%1 heard it too: rms %2").arg(recording.key()).arg(rms(heard))));
        }
    }
    const QStringList log = activityLogMessagesIn(activityLogPath());
    // The whole filtered list is compared, so the note must appear exactly once when expected, and
    // no such line may appear in the other rows.
    QCOMPARE(log.filter(QStringLiteral("Sonnerie choisie")), logged.isEmpty() ? QStringList() : QStringList{logged});
}

// Writes a 440 Hz tone as a mono 16-bit WAV file in the temporary directory and returns its path,
// or an empty string when the file cannot be opened or is not written whole. Callers must test for
// that.
QString RingerDeviceTest::shortSound()
{
    constexpr int Rate = 48000;
    // 48000 * 1500 / 1000 gives 72000 samples. Multiplying first keeps the division exact, and the
    // product of 72 million still fits an int.
    constexpr int Samples = Rate * ShortSoundMs / 1000;
    QByteArray pcm;
    for (int i = 0; i < Samples; ++i) {
        // WAV samples are little-endian whatever the machine; the peak of 8000 stays well inside
        // the 16-bit limit of 32767.
        const auto sample = qToLittleEndian(qint16(8000 * qSin(2 * M_PI * 440 * i / Rate)));
        pcm.append(reinterpret_cast<const char *>(&sample), 2);
    }
    QByteArray wav("RIFF");
    const auto le32 = [&wav](quint32 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&v), 4);
    };
    const auto le16 = [&wav](quint16 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&v), 2);
    };
    // The RIFF size leaves out its own first 8 bytes: with 144000 bytes of samples the header is
    // 44 bytes long, the file 144044, and this field 144036.
    le32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    le32(16);
    le16(1); // PCM
    le16(1); // mono
    le32(Rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; for mono 16-bit sound
    // these are 96000, 2 and 16, and they must agree with each other.
    le32(Rate * 2);
    le16(2);
    le16(16);
    wav.append("data");
    le32(quint32(pcm.size()));
    wav.append(pcm);
    const QString path = QDir::tempPath() + QLatin1String("/short.wav");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(wav) != wav.size())
        return QString();
    return path;
}

// The two rows take the two playback paths, since each has to detect the end of the sound in its
// own way.
void RingerDeviceTest::tryOut_playsOnce_endsByItself_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the system's default: the media player") << QString();
    QTest::newRow("a chosen device: decoded") << QString::fromLatin1(RingerSink);
}

// An offer's ring goes on over and over; a try-out is heard once, and the options learn of its end.
void RingerDeviceTest::tryOut_playsOnce_endsByItself()
{
    QFETCH(QString, chosen);
    SettingsStore().setValue(SettingsKey::RingerDevice, chosen);
    const QString sound = shortSound();
    QVERIFY(!sound.isEmpty());
    Ringtone ringtone(sound);
    // The spy is attached before tryOut() because the first signal is expected during that call,
    // without returning to the event loop.
    QSignalSpy trying(&ringtone, &Ringtone::tryingChanged);
    ringtone.tryOut();
    QCOMPARE(trying.count(), 1);
    QCOMPARE(trying.at(0).at(0).toBool(), true);
    QVERIFY(ringtone.isPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(trying.count(), 2, 10 * ShortSoundMs);
    QCOMPARE(trying.at(1).at(0).toBool(), false);
    QVERIFY(!ringtone.isPlaying());
    // At its end, not at once.
    QVERIFY2(playedMs(ringtone) >= ShortSoundMs / 2, qPrintable(QString::number(playedMs(ringtone))));
}

void RingerDeviceTest::tryOut_visitorsRingTakesOver_endTryOutLeavesIt()
{
    Ringtone ringtone(Ringtone::installedFile());
    QSignalSpy trying(&ringtone, &Ringtone::tryingChanged);
    ringtone.tryOut();
    // A real ring ends the try-out at once: the second signal carries false while the sound keeps
    // playing, so the options can reset their button without silencing the visitor.
    ringtone.play();
    QCOMPARE(trying.count(), 2);
    QCOMPARE(trying.at(1).at(0).toBool(), false);
    QVERIFY(ringtone.isPlaying());

    // The options closing, or "Essayer" again: the visitor's ring goes on, as it was.
    ringtone.endTryOut();
    // During a real ring, both calls must change nothing: the sound goes on and the signal count
    // stays at 2.
    ringtone.tryOut();
    QVERIFY(ringtone.isPlaying());
    QCOMPARE(trying.count(), 2);
    // The try-out was already reported as over when the ring took its place, so stopping the ring
    // must not report it again.
    ringtone.stop();
    QVERIFY(!ringtone.isPlaying());
    QCOMPARE(trying.count(), 2);
}

DOMIVOX_TEST_MAIN(RingerDeviceTest, QCoreApplication)

#include "tst_ringerdevice.moc"
