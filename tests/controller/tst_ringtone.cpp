#include "Ringtone.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QMediaPlayer>
#include <QProcess>
#include <QRegularExpression>
#include <QtMath>

namespace {

constexpr int SampleRate = 44100;
constexpr double Ding = 659.26;
constexpr double Dong = 523.25;

// Power of one frequency in a block of samples (Goertzel).
double tonePower(const QVector<double> &samples, double frequency)
{
    const double coefficient = 2 * qCos(2 * M_PI * frequency / SampleRate);
    double previous = 0, beforePrevious = 0;
    for (double s : samples) {
        const double current = s + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return (previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious)
           / samples.size();
}

double rms(const QVector<double> &samples)
{
    double sum = 0;
    for (double s : samples)
        sum += s * s;
    return samples.isEmpty() ? 0 : qSqrt(sum / samples.size());
}

QVector<double> samplesOf(const QByteArray &pcm)
{
    QVector<double> samples(pcm.size() / 2);
    const auto *raw = reinterpret_cast<const qint16 *>(pcm.constData());
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = raw[i] / 32768.0;
    return samples;
}

// Records the null sink's monitor from start() to finish().
class SinkRecorder
{
public:
    bool start()
    {
        process.start(QStringLiteral("parec"), {QStringLiteral("-d"), QStringLiteral("spk.monitor"),
                                                QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                                                QStringLiteral("--rate=%1").arg(SampleRate)});
        return process.waitForStarted();
    }
    QVector<double> finish()
    {
        process.terminate();
        process.waitForFinished();
        return samplesOf(process.readAllStandardOutput());
    }

private:
    QProcess process;
};

} // namespace

// The ringtone through a real PulseAudio server with a null sink; what reaches the
// sink is recorded from its monitor and checked for the chime's two tones.
class RingtoneTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();

    // These two run before any sound server exists in this process.
    void missingFile_saysWhy_andStaysSilent();
    void noAudioOutput_saysWhy_andStillPlays();
    void unreadableFile_saysWhy();

    void withSoundServer_chimeReachesTheSink();

private:
    bool startSoundServer();
    qint64 playedMs() const { return ringtone.findChild<QMediaPlayer *>(QStringLiteral("player"))->position(); }

    QProcess server;
    Ringtone ringtone{Ringtone::besideProgram()};
};

void RingtoneTest::cleanupTestCase()
{
    ringtone.stop();
    server.terminate();
    server.waitForFinished();
}

void RingtoneTest::missingFile_saysWhy_andStaysSilent()
{
    Ringtone missing(QDir::tempPath() + QLatin1String("/raw/sf_sonnette_03.mp3"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No ringtone: the file .*/raw/sf_sonnette_03.mp3 is missing$")));
    missing.play();
    QVERIFY(!missing.isPlaying());
}

void RingtoneTest::noAudioOutput_saysWhy_andStillPlays()
{
    QTest::ignoreMessage(QtWarningMsg, "Ringtone may not be heard: no audio output device found");
    ringtone.play();
    QVERIFY(ringtone.isPlaying());
    ringtone.stop();
    QVERIFY(!ringtone.isPlaying());
}

void RingtoneTest::unreadableFile_saysWhy()
{
    const QString path = QDir::tempPath() + QLatin1String("/not_a_sound.mp3");
    QFile garbage(path);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    Ringtone unreadable(path);
    QTest::ignoreMessage(QtWarningMsg, "Ringtone may not be heard: no audio output device found");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No ringtone: .+ \\(.*/not_a_sound.mp3\\)$")));
    unreadable.play();
    QTRY_VERIFY(!unreadable.isPlaying());
}

bool RingtoneTest::startSoundServer()
{
    // XDG_RUNTIME_DIR is the test's private folder, so the server's socket is ours alone.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                  QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix"), QStringLiteral("-L"),
                  QStringLiteral("module-null-sink sink_name=spk")});
    if (!server.waitForStarted())
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("info")}) == 0)
            return true;
        QTest::qWait(100);
    }
    return false;
}

void RingtoneTest::withSoundServer_chimeReachesTheSink()
{
    QVERIFY2(startSoundServer(), "PulseAudio did not start");

    SinkRecorder recorder;
    QVERIFY(recorder.start());
    ringtone.play();
    QTRY_VERIFY_WITH_TIMEOUT(playedMs() >= 2500, 20000);
    const QVector<double> heard = recorder.finish();

    QVERIFY2(heard.size() > SampleRate, "nothing was recorded from the sink's monitor");
    QVERIFY2(rms(heard) > 0.01, qPrintable(QStringLiteral("too quiet: rms %1").arg(rms(heard))));
    // The chime's tones stand well above frequencies it does not contain.
    const double offTone = qMax(tonePower(heard, 400), tonePower(heard, 800));
    QVERIFY2(tonePower(heard, Ding) > 20 * offTone, "the high tone of the chime is missing");
    QVERIFY2(tonePower(heard, Dong) > 20 * offTone, "the low tone of the chime is missing");
}

DOMIVOX_TEST_MAIN(RingtoneTest, QCoreApplication)

#include "tst_ringtone.moc"
