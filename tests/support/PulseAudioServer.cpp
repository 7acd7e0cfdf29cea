/*
 * Runs pulseaudio as a child process and steers it with the pactl and parecord command line tools.
 * The constructor only prepares the child's environment; start() launches the server and polls it
 * until it answers, and loading modules, choosing defaults and recording all need it running. A
 * step that fails returns false and leaves its reason in m_error, which a later success does not
 * clear. Recorders are ended before the server, so that they can finish their files while it still
 * runs.
 */
#include "tests/support/PulseAudioServer.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {
constexpr int ReadyTimeoutMs = 10000;
constexpr int PollIntervalMs = 50;
constexpr int StopTimeoutMs = 5000;

// Empty output stands for a failure or a timeout as well as for a command that prints nothing, so
// callers have to look for text that they expect.
QString pactlOutput(const QStringList &arguments)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(StopTimeoutMs) || pactl.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pactl.readAllStandardOutput());
}
} // namespace

PulseAudioServer::PulseAudioServer(int devices)
    : m_devices(devices)
{
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Off the session bus: pulseaudio ends when another server holds its bus name,
    // and parallel tests share one bus through the X display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=")
                                                                       + qEnvironmentVariable("XDG_RUNTIME_DIR")
                                                                       + QStringLiteral("/no-bus"));
    environment.remove(QStringLiteral("DISPLAY"));
    m_server.setProcessEnvironment(environment);
}

PulseAudioServer::~PulseAudioServer()
{
    stop();
}

bool PulseAudioServer::start()
{
    // Not daemonized, so that the QProcess child is the server itself and its state and signals
    // apply to it. It stays up without clients, and -n leaves out the default script: only the
    // modules named here are loaded, among them the socket that pactl and parecord connect to.
    QStringList arguments{QStringLiteral("--daemonize=no"),
                          QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--log-level=error"),
                          QStringLiteral("-n"),
                          QStringLiteral("-L"),
                          QStringLiteral("module-native-protocol-unix")};
    if (m_devices & NullSink)
        arguments << QStringLiteral("-L")
                  << QStringLiteral("module-null-sink sink_name=%1").arg(QLatin1String(SinkName));
    // Both kinds of source take SourceName, so a server is given one or the other.
    if (m_devices & NullSource)
        arguments << QStringLiteral("-L")
                  << QStringLiteral("module-null-source source_name=%1").arg(QLatin1String(SourceName));
    if (m_devices & ToneSource)
        arguments << QStringLiteral("-L")
                  << QStringLiteral("module-sine-source source_name=%1 frequency=%2")
                         .arg(QLatin1String(SourceName))
                         .arg(ToneHz);
    m_server.start(QStringLiteral("pulseaudio"), arguments);
    if (!m_server.waitForStarted()) {
        m_error = QStringLiteral("pulseaudio did not start: ") + m_server.errorString();
        return false;
    }
    // A started process may not have opened its socket yet; an answer to pactl info shows that it
    // serves clients.
    return waitUntil({QStringLiteral("info")}, QStringLiteral("Server Name"));
}

// A pactl call that fails reads as empty output, hence as not ready yet, and is tried again after
// a pause. The deadline is checked between polls, so a pactl that hangs can stretch the wait by
// about StopTimeoutMs.
bool PulseAudioServer::waitUntil(const QStringList &pactlArguments, const QString &expected)
{
    const QDeadlineTimer deadline(ReadyTimeoutMs);
    while (!deadline.hasExpired()) {
        if (m_server.state() != QProcess::Running) {
            m_error = QStringLiteral("pulseaudio ended with code %1").arg(m_server.exitCode());
            return false;
        }
        if (pactlOutput(pactlArguments).contains(expected))
            return true;
        QThread::msleep(PollIntervalMs);
    }
    m_error = QStringLiteral("timed out waiting for pactl %1").arg(pactlArguments.join(QLatin1Char(' ')));
    return false;
}

bool PulseAudioServer::loadModule(const QString &module, const QStringList &arguments)
{
    // pactl prints the index of the module it loaded, so no output means that the module was
    // refused or pactl failed.
    if (pactlOutput(QStringList{QStringLiteral("load-module"), module} + arguments).isEmpty()) {
        m_error = QStringLiteral("pactl could not load %1 %2").arg(module, arguments.join(QLatin1Char(' ')));
        return false;
    }
    return true;
}

bool PulseAudioServer::addNullSink(const QString &name, const QString &description)
{
    return loadModule(
        QStringLiteral("module-null-sink"),
        {QStringLiteral("sink_name=") + name, QStringLiteral("sink_properties=device.description=") + description});
}

bool PulseAudioServer::addNullSource(const QString &name, const QString &description)
{
    // The quotes keep a description with blanks together as one module argument.
    return loadModule(QStringLiteral("module-null-source"),
                      {QStringLiteral("source_name=") + name, QStringLiteral("description=\"%1\"").arg(description)});
}

bool PulseAudioServer::setDefault(bool sink, const QString &name)
{
    const QString command = sink ? QStringLiteral("set-default-sink") : QStringLiteral("set-default-source");
    // These commands print nothing when they succeed, so pactlOutput() could not tell success from
    // failure: the exit code decides.
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {command, name});
    if (!pactl.waitForFinished(StopTimeoutMs) || pactl.exitCode() != 0) {
        m_error = QStringLiteral("pactl %1 %2 failed").arg(command, name);
        return false;
    }
    return true;
}

bool PulseAudioServer::startRecording(const QString &sink, const QString &file)
{
    // PulseAudio offers what a sink plays as a source named after it: domivox_speaker is heard at
    // domivox_speaker.monitor.
    const QString monitor = sink + QLatin1String(".monitor");
    // QProcess can be neither copied nor moved, hence the pointers. The recorder stays in the list
    // even when a step below fails, and stopRecording() then ends it if it runs.
    m_recorders.push_back(std::make_unique<QProcess>());
    QProcess &recorder = *m_recorders.back();
    recorder.start(QStringLiteral("parecord"),
                   {QStringLiteral("--device=") + monitor, QStringLiteral("--latency-msec=20"),
                    QStringLiteral("--file-format=wav"), file});
    if (!recorder.waitForStarted()) {
        m_error = QStringLiteral("parecord did not start: ") + recorder.errorString();
        return false;
    }
    // The recording stream shows as a source output, named after the file, once parecord is connected.
    return waitUntil({QStringLiteral("list"), QStringLiteral("source-outputs")}, file);
}

// Read a recording only after this returns, since parecord completes the file as it ends. The
// emptied list is ready for new recordings.
void PulseAudioServer::stopRecording()
{
    for (const std::unique_ptr<QProcess> &recorder : m_recorders)
        end(*recorder);
    m_recorders.clear();
}

void PulseAudioServer::stop()
{
    stopRecording();
    end(m_server);
}

// Does nothing for a process that is not running, so stop() may be called by a test and again by
// the destructor.
void PulseAudioServer::end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // Both tools finish their files and sockets on SIGTERM.
    process.terminate();
    if (!process.waitForFinished(StopTimeoutMs)) {
        // A process that outlasts the polite request is killed; the second wait lets QProcess take
        // note of its end.
        process.kill();
        process.waitForFinished(StopTimeoutMs);
    }
}
