/*
 * Takes a snapshot of the system's sound devices and looks entries up in it by identifier. On
 * Linux, current() opens a short-lived PulseAudio connection and runs three requests in turn,
 * whose callbacks all fill the same AudioDevices through a void pointer. The caller's thread
 * drives the loop itself, so the callbacks run on it and need no lock. Elsewhere Qt Multimedia
 * supplies the lists directly.
 */
#include "core/AudioDevices.h"

#if defined(Q_OS_LINUX)
#include <QElapsedTimer>

#include <pulse/pulseaudio.h>
#else
#include <QAudioDeviceInfo>
#endif

namespace {
// The result points into the list, so it holds only while that list lives unchanged.
const AudioDevice *find(const QList<AudioDevice> &devices, const QString &id)
{
    for (const AudioDevice &device : devices) {
        if (device.id == id)
            return &device;
    }
    return nullptr;
}

#if defined(Q_OS_LINUX)
// A sound server that accepts the connection but never answers must not hold the
// options dialog or the call set-up.
constexpr int AnswerTimeoutMs = 2000;

QString describedName(const char *name, const char *description)
{
    // A null description becomes an empty string, so it falls back to the name as well.
    const QString shown = QString::fromUtf8(description);
    return shown.isEmpty() ? QString::fromUtf8(name) : shown;
}

// PulseAudio calls this once per sink with last at 0, then a final time with last non-zero and no
// sink to read.
void addSink(pa_context *, const pa_sink_info *info, int last, void *devices)
{
    if (last == 0 && info)
        static_cast<AudioDevices *>(devices)->outputs.append(
            {QString::fromUtf8(info->name), describedName(info->name, info->description)});
}

void addSource(pa_context *, const pa_source_info *info, int last, void *devices)
{
    // Each output's monitor is listed as a source too: it hears the speaker, not the room.
    if (last == 0 && info && info->monitor_of_sink == PA_INVALID_INDEX)
        static_cast<AudioDevices *>(devices)->inputs.append(
            {QString::fromUtf8(info->name), describedName(info->name, info->description)});
}

void takeDefaults(pa_context *, const pa_server_info *info, void *devices)
{
    auto *found = static_cast<AudioDevices *>(devices);
    // Without info the defaults stay empty, which means unknown.
    if (info) {
        found->defaultOutput = QString::fromUtf8(info->default_sink_name);
        found->defaultInput = QString::fromUtf8(info->default_source_name);
    }
}

// One connection to the sound server, run on the caller's thread until done or late.
class SoundServerQuery
{
public:
    SoundServerQuery()
        : loop(pa_mainloop_new())
        , context(pa_context_new(pa_mainloop_get_api(loop), "Domivox"))
    {
        // Started once and never reset: the connection and all requests share the 2000 ms. A
        // connection that takes 500 ms leaves 1500 ms for the three lists.
        clock.start();
    }
    ~SoundServerQuery()
    {
        // The context works through the loop's API, so it must go before the loop is freed.
        pa_context_disconnect(context);
        pa_context_unref(context);
        pa_mainloop_free(loop);
    }
    SoundServerQuery(const SoundServerQuery &) = delete;
    SoundServerQuery &operator=(const SoundServerQuery &) = delete;

    bool connect()
    {
        // This only begins connecting; the state advances as iterate() runs the loop. The flag
        // keeps PulseAudio from launching a server when none is running.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        while (true) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY)
                return true;
            // A failed or terminated context ends the wait at once instead of using up the time
            // left.
            if (!PA_CONTEXT_IS_GOOD(state) || !iterate())
                return false;
        }
    }

    // Runs the operation to its end; false when it did not end in time.
    bool run(pa_operation *operation)
    {
        // PulseAudio returns no operation when the request could not be issued.
        if (!operation)
            return false;
        bool done = true;
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
            if (!iterate()) {
                done = false;
                break;
            }
        }
        // Released on the late path too, as the caller handed over its reference.
        pa_operation_unref(operation);
        return done;
    }

    pa_context *handle() const { return context; }

private:
    bool iterate()
    {
        // One turn of the loop, waiting no longer than the time left. PulseAudio takes
        // microseconds: after 1500 ms, 500 ms are left and 500000 is passed. Zero or less must
        // stop here, since a negative timeout would wait without limit.
        const qint64 left = AnswerTimeoutMs - clock.elapsed();
        if (left <= 0 || pa_mainloop_prepare(loop, int(left) * 1000) < 0)
            return false;
        return pa_mainloop_poll(loop) >= 0 && pa_mainloop_dispatch(loop) >= 0;
    }

    // Declared before the context, whose initializer already uses the loop.
    pa_mainloop *loop;
    pa_context *context;
    QElapsedTimer clock;
};
#endif
} // namespace

AudioDevices AudioDevices::current()
{
    // Declared before the query, so it outlives the connection whose callbacks write to it.
    AudioDevices found;
#if defined(Q_OS_LINUX)
    SoundServerQuery query;
    if (!query.connect())
        return found;
    pa_context *context = query.handle();
    // Each request starts only after the one before has ended. If one fails, whatever was gathered
    // is dropped, so the caller never gets outputs without inputs.
    if (!query.run(pa_context_get_server_info(context, takeDefaults, &found))
        || !query.run(pa_context_get_sink_info_list(context, addSink, &found))
        || !query.run(pa_context_get_source_info_list(context, addSource, &found)))
        return AudioDevices();
#else
    // Qt gives a single name here, which serves as both identifier and shown text.
    for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput))
        found.outputs.append({device.deviceName(), device.deviceName()});
    for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioInput))
        found.inputs.append({device.deviceName(), device.deviceName()});
    found.defaultOutput = QAudioDeviceInfo::defaultOutputDevice().deviceName();
    found.defaultInput = QAudioDeviceInfo::defaultInputDevice().deviceName();
#endif
    return found;
}

const AudioDevice *AudioDevices::output(const QString &id) const
{
    return find(outputs, id);
}

const AudioDevice *AudioDevices::input(const QString &id) const
{
    return find(inputs, id);
}
