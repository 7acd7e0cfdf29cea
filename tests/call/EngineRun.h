#pragma once

#include "call/TLinphone.h"

#include <QList>
#include <QObject>
#include <QPair>

#include <memory>

class VideoFrameSink;

// What every call test process sets up first: the application name (which
// names the activity log), a silent liblinphone and the activity log on.
void prepareCallTests();

// One engine under test, its state and end codes collected in the test's thread.
class EngineRun : public QObject
{
    Q_OBJECT

public:
    explicit EngineRun(int pollIntervalMs = TLinphone::PollIntervalMs,
                       TLinphone::LogFrom logFrom = TLinphone::LogFrom::Start);
    ~EngineRun() override;

    // Starts the thread; with a target, hands it over as the call window does.
    void start(const QString &target = QString());
    bool waitForState(int code, int timeoutMs = 10000);
    bool waitForEnd(int timeoutMs = 15000);
    // Waits for the thread to return and delivers what it emitted last.
    void finish();

    TLinphone engine;
    // Where the call's display filter leaves the panel's pictures.
    std::shared_ptr<VideoFrameSink> pictures;
    QList<int> states;
    QList<int> ends;
    // Each message's id and whether it was delivered, in the order answered.
    QList<QPair<quint64, bool>> answers;
};
