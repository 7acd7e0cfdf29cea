#pragma once

#include <QObject>
#include <QSet>
#include <QtGlobal>

class QTimer;
class QWidget;

// The life of the call windows: the one tracked (the user's call or the hidden test
// call), every window still going, the connection test's guard against a window left
// open, and the bounded wait for them all when the program quits.
class CallWindows : public QObject
{
    Q_OBJECT

public:
    // How long quitting waits for the call windows to hang up and go.
    static constexpr int QuitWaitMs = 3000;
    // The connection test closes a tracked window older than this whose call is
    // stuck: not established, or the hidden test call.
    static constexpr qint64 MaxAgeSecs = 60;
    // A conversation the resident holds is ended only past this, and told first.
    static constexpr qint64 ConversationMaxSecs = 30 * 60;
    static constexpr qint64 ConversationNoticeSecs = 3 * 60;

    explicit CallWindows(QObject *parent = nullptr);

    // One call at a time: the tracked window (the hidden test call, or the call of an
    // earlier request) is closed first and ends its own call; the new Window, which
    // tells its creationTime(), is tracked from then on.
    template<typename Window>
    Window *open()
    {
        closeTracked();
        auto *window = new Window;
        track(window, window->creationTime());
        return window;
    }

    QWidget *tracked() const { return current; }
    // The user's call: a shown tracked window whose call has not ended.
    bool callInProgress() const;
    bool anyOpen() const { return !live.isEmpty(); }

    // A window's call state; the tracked one's end or failure ends the call in progress.
    void stateReported(QObject *window, int state);
    // A window reports the end of its call: that window, which need not be the tracked one, goes.
    void finished(QObject *window, int code);
    void windowDestroyed(QObject *window);
    // The connection test's guard, at each of its ticks.
    void closeOverdue(qint64 nowSecs);
    // Closes every window and quits once all have gone, or when the wait runs out.
    void closeAllThenQuit();

public slots:
    void quitWaitOver();

signals:
    // The progress of any window, tracked or not.
    void callState(int state);
    // A window's call could not be made.
    void callFailed();
    // A window the resident sees had no engine to call with (its folder could not be made).
    void engineUnavailable();
    // The guard will end this conversation at its next ticks: the window says it.
    void conversationEndsSoon(QWidget *window, int limitMinutes);
    void readyToQuit();

private:
    void closeTracked();
    void track(QWidget *window, qint64 createdSecs);
    void finishQuit();

    // The latest call window, until it is destroyed; one replaced by a newer window
    // ends its call and deletes only itself.
    QWidget *current = nullptr;
    qint64 currentCreatedSecs = 0;
    // Its call has ended or failed: the window is going.
    bool currentEnded = false;
    // Its media flowed: the resident and the visitor are in conversation.
    bool currentEstablished = false;
    bool currentEndAnnounced = false;
    // Every call window not yet destroyed, tracked or not.
    QSet<QObject *> live;
    // Runs while quitting waits for the call windows.
    QTimer *timer_quit = nullptr;
};
