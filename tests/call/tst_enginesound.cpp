// The call's sound on the resident's devices: a sound server of the test's own with
// two speakers and two microphones that hear different tones, and our door-panel
// emulator sending its tone and recording what it hears from us.

#include "call/CallCodes.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "tests/call/EngineRun.h"
#include "tests/call/LogCapture.h"
#include "tests/call/PanelFixture.h"
#include "tests/support/PulseAudioServer.h"
#include "tests/support/SoundAnalysis.h"
#include "tests/support/TestMain.h"

#include <QTemporaryDir>

namespace {
// The emulator's own tone.
constexpr double PanelToneHz = 440;
// How long the call goes on once the microphone is open: the monitors' recordings
// begin up to two seconds late.
constexpr int ListenMs = 4000;
// Left out after the sound begins: the jitter buffer settling.
constexpr double SettleSeconds = 0.5;
constexpr double LevelSeconds = 1.0;
// What a null sink's monitor records while nothing plays: zeros.
constexpr double Silence = 0.001;
// The microphone's tone as the panel hears it in its first half second: rms about
// 0.25 (the canceller's noise suppression lowers a steady tone later on); below
// the onset, the closed microphone's silence.
constexpr double FirstWordsOnset = 0.01;
constexpr double FirstWordsLevel = 0.15;
constexpr double FirstWordsSeconds = 0.5;
constexpr char GoneSpeaker[] = "alsa_output.usb-Gone_Headset-00.analog-stereo";
constexpr char GoneMicrophone[] = "alsa_input.usb-Gone_Headset-00.mono-fallback";

struct Speaker
{
    const char *id;
    const char *description;
};
// Listed in this order by the server, so the first is the one the library takes by itself.
const Speaker Speakers[] = {{"dvx_speakers", "HautParleurs"}, {"dvx_headset", "Casque"}};

struct Microphone
{
    const char *id;
    const char *description;
    int toneHz;
};
// Tones apart from the panel's, so that the echo canceller has nothing of ours to take away.
const Microphone Microphones[] = {{"dvx_room_microphone", "MicroSalon", 600},
                                  {"dvx_headset_microphone", "MicroCasque", 1000}};

void storeSound(const QString &speaker, const QString &microphone, int volume)
{
    SettingsStore store;
    store.setValue(QLatin1String(SettingsKey::SpeakerDevice), speaker);
    store.setValue(QLatin1String(SettingsKey::MicrophoneDevice), microphone);
    store.setValue(QLatin1String(SettingsKey::CallVolume), volume);
}

// The loudness of the steady part of a recording: from a moment after it first rises
// above silence; 0 when it never does.
double steadyLevel(const QVector<double> &samples, int rate)
{
    int onset = 0;
    while (onset < samples.size() && qAbs(samples[onset]) < Silence)
        ++onset;
    const int from = onset + int(SettleSeconds * rate);
    if (onset == samples.size() || from >= samples.size())
        return 0;
    return rms(samples.mid(from, int(LevelSeconds * rate)));
}
} // namespace

class EngineSoundTest : public QObject
{
    Q_OBJECT

    PanelFixture m_door{QStringLiteral("dvxa")};
    PulseAudioServer m_sound{0};
    QTemporaryDir m_files;
    int m_calls = 0;

    QString panelHeard() const { return m_files.filePath(QStringLiteral("panel-heard.wav")); }
    // Each call's own, so that no recording reads a file that an earlier one left.
    QString played(int speaker) const
    {
        return m_files.filePath(QStringLiteral("%1-%2.wav").arg(QLatin1String(Speakers[speaker].id)).arg(m_calls));
    }

    // A microphone hearing a steady tone in small blocks, as a sound card's does: the
    // tone played into a sink of its own, whose monitor is remapped as an input.
    // module-sine-source delivers in half-second bursts, which the echo canceller
    // waits for (holding the speaker back) and the panel's jitter buffer drops.
    void addToneMicrophone(const Microphone &microphone)
    {
        const QString air = QLatin1String(microphone.id) + QLatin1String("_air");
        QVERIFY2(m_sound.loadModule(QStringLiteral("module-null-sink"), {QStringLiteral("sink_name=") + air}),
                 qPrintable(m_sound.errorString()));
        QVERIFY2(
            m_sound.loadModule(QStringLiteral("module-sine"),
                               {QStringLiteral("sink=") + air, QStringLiteral("frequency=%1").arg(microphone.toneHz)}),
            qPrintable(m_sound.errorString()));
        QVERIFY2(m_sound.loadModule(
                     QStringLiteral("module-remap-source"),
                     {QStringLiteral("master=") + air + QLatin1String(".monitor"),
                      QStringLiteral("source_name=") + QLatin1String(microphone.id),
                      QStringLiteral("source_properties=device.description=") + QLatin1String(microphone.description)}),
                 qPrintable(m_sound.errorString()));
    }

    void setDefaults(int index)
    {
        QVERIFY2(m_sound.setDefault(true, QLatin1String(Speakers[index].id)), qPrintable(m_sound.errorString()));
        QVERIFY2(m_sound.setDefault(false, QLatin1String(Microphones[index].id)), qPrintable(m_sound.errorString()));
    }

    // One call with the microphone open, both speakers recorded all along.
    void callWithMicrophoneOpen()
    {
        ++m_calls;
        // The panel's recorder does not start its file afresh for each call.
        QFile::remove(panelHeard());
        for (int speaker = 0; speaker < 2; ++speaker)
            QVERIFY2(m_sound.startRecording(QLatin1String(Speakers[speaker].id), played(speaker)),
                     qPrintable(m_sound.errorString()));
        const int from = m_door.panel.lines().size();
        EngineRun run;
        run.start(m_door.uri);
        QVERIFY(run.waitForState(STATE_STREAMS_RUNNING));
        run.engine.sendMessage(QStringLiteral("MUTE_OFF"));
        QVERIFY2(m_door.panel.waitForLine(QStringLiteral("MESSAGE MUTE_OFF"), from), qPrintable(m_door.panel.output()));
        QTest::qWait(ListenMs);
        run.engine.stop();
        QVERIFY(run.waitForEnd());
        run.finish();
        // The panel's recording is complete once its call has ended.
        QVERIFY2(m_door.panel.waitForLine(QStringLiteral("ENDED"), from), qPrintable(m_door.panel.output()));
        m_sound.stopRecording();
    }

private slots:
    void initTestCase()
    {
        if (!PanelNamespace::canCreate())
            QSKIP("the door panel needs a network namespace: run as root");
        prepareCallTests();
        QVERIFY(m_files.isValid());
        QVERIFY2(m_sound.start(), qPrintable(m_sound.errorString()));
        for (const Speaker &speaker : Speakers)
            QVERIFY2(m_sound.addNullSink(QLatin1String(speaker.id), QLatin1String(speaker.description)),
                     qPrintable(m_sound.errorString()));
        for (const Microphone &microphone : Microphones)
            addToneMicrophone(microphone);
        // The panel's address is known once its namespace is up.
        QString error = m_door.setUp({});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // It records what it hears from us. It offers its media towards the host of
        // our SIP address, which must therefore be ours on its route.
        error = m_door.restart({QStringLiteral("--tone"), QStringLiteral("--record"), panelHeard()});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void init() { clearActivityLog(); }

    void devices_data()
    {
        QTest::addColumn<QString>("speaker");
        QTest::addColumn<QString>("microphone");
        // Of the server's defaults: 0 the first devices, 1 the second ones.
        QTest::addColumn<int>("serverDefault");
        QTest::addColumn<int>("heardSpeaker");
        QTest::addColumn<int>("heardMicrophone");
        QTest::addColumn<QStringList>("notes");

        const QString headset = QLatin1String(Speakers[1].id);
        const QString headsetMicrophone = QLatin1String(Microphones[1].id);
        const QString speakers = QLatin1String(Speakers[0].id);
        const QString roomMicrophone = QLatin1String(Microphones[0].id);
        const QString speakerGone =
            QStringLiteral("Haut-parleur choisi absent (%1) : peripherique par defaut").arg(QLatin1String(GoneSpeaker));
        const QString microphoneGone = QStringLiteral("Microphone choisi absent (%1) : peripherique par defaut")
                                           .arg(QLatin1String(GoneMicrophone));

        QTest::newRow("chosen: the second devices, not the default")
            << headset << headsetMicrophone << 0 << 1 << 1 << QStringList();
        QTest::newRow("chosen: the first devices, not the default")
            << speakers << roomMicrophone << 1 << 0 << 0 << QStringList();
        QTest::newRow("no choice: the server's default, not the first listed")
            << QString() << QString() << 1 << 1 << 1 << QStringList();
        QTest::newRow("speaker gone: the default; microphone chosen")
            << QString::fromLatin1(GoneSpeaker) << roomMicrophone << 1 << 1 << 0 << QStringList{speakerGone};
        QTest::newRow("microphone gone: the default; speaker left to the default")
            << QString() << QString::fromLatin1(GoneMicrophone) << 1 << 1 << 1 << QStringList{microphoneGone};
    }

    // The panel's voice is played on the chosen speaker only; the panel hears the
    // chosen microphone and not the other one.
    void devices()
    {
        QFETCH(QString, speaker);
        QFETCH(QString, microphone);
        QFETCH(int, serverDefault);
        QFETCH(int, heardSpeaker);
        QFETCH(int, heardMicrophone);
        QFETCH(QStringList, notes);
        setDefaults(serverDefault);
        storeSound(speaker, microphone, SettingsKey::CallVolume.defaultNumber());
        DebugCapture debug;
        callWithMicrophoneOpen();
        if (QTest::currentTestFailed())
            return;

        int rate = 0;
        for (int index = 0; index < 2; ++index) {
            const QVector<double> samples = wavSamples(played(index), &rate);
            QVERIFY2(samples.size() > rate,
                     qPrintable(QStringLiteral("%1: %2 samples").arg(played(index)).arg(samples.size())));
            const double offTone = qMax(tonePower(samples, rate, 300), tonePower(samples, rate, 700));
            qInfo("%s played: rms %.5f, panel's tone %.3g, off-tone %.3g", Speakers[index].id, rms(samples),
                  tonePower(samples, rate, PanelToneHz), offTone);
            if (index == heardSpeaker)
                QVERIFY2(rms(samples) > 0.01 && tonePower(samples, rate, PanelToneHz) > 20 * offTone,
                         "the chosen speaker did not play the panel's voice");
            else
                QVERIFY2(rms(samples) < Silence, "the other speaker played the panel's voice");
        }

        const QVector<double> heard = wavSamples(panelHeard(), &rate);
        QVERIFY2(heard.size() > rate, qPrintable(m_door.panel.output()));
        const double chosenTone = tonePower(heard, rate, Microphones[heardMicrophone].toneHz);
        const double otherTone = tonePower(heard, rate, Microphones[1 - heardMicrophone].toneHz);
        qInfo("panel heard: rms %.5f, chosen tone %.3g, other tone %.3g", rms(heard), chosenTone, otherTone);
        QVERIFY2(rms(heard) > 0.01 && chosenTone > 100 * otherTone,
                 "the panel did not hear the chosen microphone alone");

        QCOMPARE(activityLogMessages().filter(QStringLiteral("choisi absent")), notes);
        // The debug output names both devices the call used.
        const QStringList soundLines = debug.lines().filter(QRegularExpression(QStringLiteral("^Sound: speaker ")));
        QCOMPARE(soundLines.size(), 1);
        QVERIFY2(soundLines.first().contains(QLatin1String(Speakers[heardSpeaker].description))
                     && soundLines.first().contains(QLatin1String(Microphones[heardMicrophone].description)),
                 qPrintable(soundLines.first()));
    }

    // The echo canceller runs only once the resident talks, and the first words
    // after "talk" reach the panel at the microphone's full level all the same.
    void microphoneOpened_cancellerStarts_firstWordsHeardInFull()
    {
        setDefaults(0);
        storeSound(QString(), QString(), SettingsKey::CallVolume.defaultNumber());
        DebugCapture debug;
        callWithMicrophoneOpen();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(debug.lines().filter(QRegularExpression(QStringLiteral("^Echo canceller "))),
                 QStringList({QStringLiteral("Echo canceller off"), QStringLiteral("Echo canceller on")}));

        int rate = 0;
        const QVector<double> heard = wavSamples(panelHeard(), &rate);
        const int block = rate / 50;
        int onset = 0;
        while (onset + block <= heard.size() && rms(heard.mid(onset, block)) < FirstWordsOnset)
            ++onset;
        QVERIFY2(onset + rate <= heard.size(), "the panel heard too little of the microphone");
        const QVector<double> firstWords = heard.mid(onset, int(FirstWordsSeconds * rate));
        qInfo("panel heard the microphone %.2f s into its recording, its first %.2f s at rms %.4f, tone %.3g",
              double(onset) / rate, FirstWordsSeconds, rms(firstWords),
              tonePower(firstWords, rate, Microphones[0].toneHz));
        QVERIFY2(rms(firstWords) > FirstWordsLevel, "the first words after talk were weakened");
    }

    // The visitor's voice at volume/100 of its level; 0 is silence.
    void callVolume_scalesThePanelsVoice()
    {
        setDefaults(1);
        const int heardSpeaker = 1;
        QMap<int, double> levels;
        for (int volume : {100, 50, 10, 0}) {
            storeSound(QString(), QString(), volume);
            callWithMicrophoneOpen();
            if (QTest::currentTestFailed())
                return;
            int rate = 0;
            const QVector<double> samples = wavSamples(played(heardSpeaker), &rate);
            levels[volume] = steadyLevel(samples, rate);
            qInfo("call volume %d: level %.5f", volume, levels[volume]);
        }
        QVERIFY2(levels[100] > 0.05, "nothing played at full volume");
        for (int volume : {50, 10}) {
            const double ratio = levels[volume] / levels[100];
            QVERIFY2(qAbs(ratio - volume / 100.0) < 0.2 * volume / 100.0,
                     qPrintable(QStringLiteral("volume %1 played at %2 of full").arg(volume).arg(ratio)));
        }
        QCOMPARE(levels[0], 0.0);
    }
};

DOMIVOX_TEST_MAIN(EngineSoundTest, QCoreApplication)
#include "tst_enginesound.moc"
