#include "controller/CallWindows.h"

#include "call/CallCodes.h"
#include "call/TLinphone.h"
#include "core/LogCategories.h"

#include <QDebug>
#include <QTimer>
#include <QWidget>

CallWindows::CallWindows(QObject *parent)
    : QObject(parent)
    , timer_quit(new QTimer(this))
{
    timer_quit->setObjectName(QStringLiteral("timer_quit"));
    timer_quit->setSingleShot(true);
    connect(timer_quit, &QTimer::timeout, this, &CallWindows::quitWaitOver);
}

CallWindows::~CallWindows()
{
    // Their threads end before the process does.
    endDropped();
    delete prepared;
}

void CallWindows::endDropped()
{
    const QSet<TLinphone *> engines = std::exchange(dropped, {});
    qDeleteAll(engines); // each waits for its thread
}

void CallWindows::prepareEngine()
{
    if (prepared)
        return;
    prepared = new TLinphone(TLinphone::PollIntervalMs, TLinphone::LogFrom::CallTarget);
    prepared->start();
}

void CallWindows::dropPreparedEngine()
{
    TLinphone *engine = std::exchange(prepared, nullptr);
    if (!engine)
        return;
    dropped.insert(engine);
    connect(engine, &QThread::finished, this, [this, engine] {
        if (dropped.remove(engine))
            engine->deleteLater();
    });
    engine->stop();
    if (engine->isFinished() && dropped.remove(engine))
        engine->deleteLater();
}

TLinphone *CallWindows::takePreparedEngine()
{
    TLinphone *engine = std::exchange(prepared, nullptr);
    if (engine && engine->isFinished()) {
        // It could not make its core: the window tries with one of its own.
        delete engine;
        return nullptr;
    }
    return engine;
}

void CallWindows::closeTracked()
{
    if (current)
        current->close();
}

void CallWindows::track(QWidget *window, qint64 createdSecs)
{
    current = window;
    currentCreatedSecs = createdSecs;
    currentEnded = false;
    currentEstablished = false;
    currentEndAnnounced = false;
    live.insert(window);
}

bool CallWindows::callInProgress() const
{
    // The hidden test call is never shown.
    return current && !current->isHidden() && !currentEnded;
}

void CallWindows::stateReported(QObject *window, int state)
{
    if (window == current && (state == STATE_CALL_ENDED || state == STATE_CALL_ERROR))
        currentEnded = true;
    if (window == current && (state == STATE_STREAMS_RUNNING || state == STATE_TALKING))
        currentEstablished = true;
    emit callState(state);
}

void CallWindows::finished(QObject *window, int code)
{
    qCDebug(lcCall) << "reception finAppel ";
    if (window)
        window->deleteLater();
    // The hidden test call is no call of the resident's: it is not for them to hear of.
    const auto *widget = qobject_cast<QWidget *>(window);
    if (code == CALL_END_NO_ENGINE && widget && !widget->isHidden())
        emit engineUnavailable();
    else if (code == CALL_END_FAILED)
        emit callFailed();
}

void CallWindows::windowDestroyed(QObject *window)
{
    qCDebug(lcCall) << "mainappli destroyed";
    if (window == current)
        current = nullptr;
    live.remove(window);
    if (timer_quit->isActive() && live.isEmpty())
        finishQuit();
    qCDebug(lcCall) << "mainappli destroyed end";
}

void CallWindows::closeOverdue(qint64 nowSecs)
{
    if (!current) {
        qCDebug(lcCall) << "mainAppli 1";
        return;
    }
    qCDebug(lcCall) << "mainAppli 2";
    // A window whose call never came through is stuck; a conversation is not, but
    // one left open for good (a resident gone away) still ends some time.
    const bool conversation = currentEstablished && !currentEnded && !current->isHidden();
    const qint64 age = nowSecs - currentCreatedSecs;
    if (age > (conversation ? ConversationMaxSecs : MaxAgeSecs)) {
        qCDebug(lcCall) << "timer_test_connexion_timeout"
                        << "mainAppli 3";
        current->close();
    } else if (conversation && !currentEndAnnounced && age > ConversationMaxSecs - ConversationNoticeSecs) {
        currentEndAnnounced = true;
        emit conversationEndsSoon(current, int(ConversationMaxSecs / 60));
    }
}

void CallWindows::closeAllThenQuit()
{
    // A ring's engines hold no call: they end here and now.
    endDropped();
    delete std::exchange(prepared, nullptr);
    // Call windows have no parent and would die with the process in mid-call: the
    // panel would never hear the hang-up. Each is closed and the quit waits for them.
    if (live.isEmpty()) {
        emit readyToQuit();
        return;
    }
    timer_quit->start(QuitWaitMs);
    const QSet<QObject *> windows = live;
    for (QObject *window : windows)
        qobject_cast<QWidget *>(window)->close();
}

void CallWindows::quitWaitOver()
{
    // An engine that does not stop keeps no process alive.
    finishQuit();
}

void CallWindows::finishQuit()
{
    timer_quit->stop();
    emit readyToQuit();
}
