/*
 * Runs the engine's thread and gathers its signals in lists that a test polls. The waits run the
 * event loop, which lets the queued signals reach the lists; finish() collects the last ones.
 */
#include "tests/call/EngineRun.h"

#include "call/LinphoneLogging.h"
#include "call/VideoFrameSink.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"

#include <QtTest>

void prepareCallTests()
{
    QCoreApplication::setApplicationName(QStringLiteral("Domivox"));
    silenceLinphoneLog();
    SettingsStore().setValue(QLatin1String(SettingsKey::ActiveLogs), 1);
}

EngineRun::EngineRun(int pollIntervalMs, TLinphone::LogFrom logFrom)
    : engine(pollIntervalMs, logFrom)
    , pictures(std::make_shared<VideoFrameSink>())
{
    // Queued, so the lambda runs in this object's thread and the lists need no lock.
    connect(
        &engine, &TLinphone::state, this, [this](int code) { states.append(code); }, Qt::QueuedConnection);
    connect(
        &engine, &TLinphone::end, this, [this](int code) { ends.append(code); }, Qt::QueuedConnection);
    connect(
        &engine, &TLinphone::messageAnswered, this,
        [this](quint64 id, bool delivered) {
            answers.append({id, delivered});
        },
        Qt::QueuedConnection);
}

EngineRun::~EngineRun()
{
    // The thread must have returned before the engine member is destroyed.
    engine.stop();
    engine.wait();
}

void EngineRun::start(const QString &target)
{
    engine.setVideoSink(pictures);
    engine.start();
    if (!target.isEmpty())
        engine.setCallTarget(target);
}

bool EngineRun::waitForState(int code, int timeoutMs)
{
    // A code received before this call counts too, so a second arrival of the same state can't be
    // awaited.
    return QTest::qWaitFor([&] { return states.contains(code); }, timeoutMs);
}

bool EngineRun::waitForEnd(int timeoutMs)
{
    return QTest::qWaitFor([&] { return !ends.isEmpty(); }, timeoutMs);
}

void EngineRun::finish()
{
    // Blocks until the engine ends without asking it to stop; signals emitted meanwhile stay
    // posted, as wait() runs no event loop.
    engine.wait();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
