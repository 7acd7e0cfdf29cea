#pragma once

#include <QProcess>
#include <QString>

#include <memory>
#include <vector>

// A private PulseAudio sound server for one test process, started in the test's
// XDG_RUNTIME_DIR so that the process and its children use it and nothing else.
// It can hold a null sink (an output that plays into nothing) and a null source
// (an audio input that records silence) or a tone source (a microphone hearing
// a steady ToneHz tone), and record sinks' monitors to files.
class PulseAudioServer
{
public:
    enum Device {
        NullSink = 0x1,
        NullSource = 0x2,
        ToneSource = 0x4
    };
    static constexpr int ToneHz = 1000;
    static constexpr char SinkName[] = "domivox_speaker";
    static constexpr char SourceName[] = "domivox_microphone";

    // devices: a combination of Device values.
    explicit PulseAudioServer(int devices);
    ~PulseAudioServer();
    PulseAudioServer(const PulseAudioServer &) = delete;
    PulseAudioServer &operator=(const PulseAudioServer &) = delete;

    // Starts the server and waits until it answers clients; false on failure or timeout.
    bool start();
    void stop();
    // What went wrong in the last start or recording.
    QString errorString() const { return m_error; }

    // Loads one more device into the running server, as pactl load-module does:
    // loadModule("module-null-sink", {"sink_name=casque", "sink_properties=device.description=Casque"}).
    // Descriptions with spaces are refused by the null modules' argument parser.
    bool loadModule(const QString &module, const QStringList &arguments);
    // One more null sink or null source shown under description (no blanks for a sink:
    // the null sink's argument parser refuses them).
    bool addNullSink(const QString &name, const QString &description);
    bool addNullSource(const QString &name, const QString &description);
    // Makes that sink (or source, when sink is false) the server's default.
    bool setDefault(bool sink, const QString &name);

    // Records what is played to sink into a WAV file; returns once the recording stream
    // exists. Several sinks may be recorded at once, each to its own file.
    bool startRecording(const QString &sink, const QString &file);
    // Ends the recordings and closes their files.
    void stopRecording();

private:
    bool waitUntil(const QStringList &pactlArguments, const QString &expected);
    static void end(QProcess &process);

    int m_devices;
    QProcess m_server;
    std::vector<std::unique_ptr<QProcess>> m_recorders;
    QString m_error;
};
