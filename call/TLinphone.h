#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include "call/MessagesInFlight.h"
#include "call/SipTlsConfig.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <linphone/core.h>

class SettingsStore;
class VideoFrameSink;

// The SIP engine of one call window: a thread that owns one liblinphone core,
// registers when "auth" is on, calls the door panel with its video left in the
// window's frame sink and its sound on the resident's speaker and microphone,
// and passes the window's requests on as chat messages of the call. The GUI
// thread reaches it only through setVideoSink, setCallTarget, sendMessage and
// stop (the engine stops itself too); everything else runs on the engine
// thread. Debug builds assert it.
class TLinphone : public QThread
{
    Q_OBJECT

public:
    // How sendMessage shows the text in the debug output.
    enum class MessageLog {
        Plain,
        HideDoorCode
    };

    // The core is driven by polling: one iterate, then this pause, cut short
    // by a request (call target, message, stop) so that it is handled at once.
    static constexpr int PollIntervalMs = 20;
    // While a chat message awaits its answer (a registrar's challenge first,
    // then the panel's answer), so that each is handled as it arrives...
    static constexpr int InFlightPollIntervalMs = 2;
    // ...for at most this long a message: one never answered must not keep
    // the engine busy, and counts as not delivered.
    static constexpr int InFlightWatchMs = 2000;

    // How long the end of the engine waits for the panel to answer the hang-up
    // (BYE): the program quitting waits for it too.
    static constexpr int HangUpWaitMs = 2000;

    // How often the established call's packet counts are reported.
    static constexpr int MediaReportIntervalMs = 500;

    // When the engine's lines reach the activity log: from its start, or held until
    // it has a call target (an engine started while the popup rings, so that the log
    // reads as for a call started on answering; dropped if it never gets one).
    enum class LogFrom {
        Start,
        CallTarget
    };

    explicit TLinphone(int pollIntervalMs = PollIntervalMs, LogFrom logFrom = LogFrom::Start);
    ~TLinphone() override;

    // Where the call's display filter leaves the panel's pictures; none: no display.
    // Kept until the engine is deleted, so that it outlives the core.
    void setVideoSink(std::shared_ptr<VideoFrameSink> sink);
    void setCallTarget(const QString &uri);
    // Where a still of the panel's picture goes, a moment after the first one arrives;
    // empty for none. Set before the call is placed.
    void setStillPath(const QString &path);
    // Queues a chat message for the call; never blocks. Messages are sent in
    // order once the call is placed; those left when the call ends are dropped.
    // Returns the message's id, which messageAnswered carries.
    quint64 sendMessage(const QString &text, MessageLog log = MessageLog::Plain);
    void stop();
    // Whether the panel's picture is moving now: the still waits while it is not,
    // so that it is never taken from a frozen picture.
    void setPictureLive(bool live);

signals:
    void end(int type);
    void state(int state);
    // Once for each message handed over while the engine runs: delivered when
    // the panel took it; not when refused, unanswered within the in-flight
    // watch, or left when the call ended.
    void messageAnswered(quint64 id, bool delivered);
    // The library has written the still.
    void stillTaken(const QString &path);
    // Every MediaReportIntervalMs of the established call: the packets received since it began.
    void mediaReceived(quint64 audioPackets, quint64 videoPackets);
    // Once the call is established: the panel's SIP address and both ends of its media, for the activity log.
    void mediaAddresses(const QString &text);

protected:
    void run() override;

private:
    struct PendingMessage
    {
        quint64 id;
        QByteArray text;
    };

    static void onCallStateChanged(LinphoneCore *core, LinphoneCall *call, LinphoneCallState state,
                                   const char *message);
    static void onFirstVideoFrame(LinphoneCall *call);
    static void onSnapshotTaken(LinphoneCall *call, const char *filePath);
    void watchFirstVideoFrame(LinphoneCall *call);
    // Takes the still once it is due.
    void takeStillWhenDue(LinphoneCall *call);
    void reportMediaWhenDue(LinphoneCall *call);
    void handleCallState(LinphoneCall *call, LinphoneCallState libraryState, const char *message);
    bool isOwnCall(LinphoneCall *call);
    // The panel's answer listed a payload type without its name: the call ends as failed.
    void refuseAnswer();
    void declineIncoming(LinphoneCall *call);
    void reportListeningPorts();

    bool createCore(const QByteArray &dataDir);
    void configureCore();
    // The resident's speaker, microphone and call volume, before any call.
    void applySoundDevices();
    void registerAccount();
    LinphoneProxyConfig *createProxyConfig();
    void waitForRegistration(LinphoneProxyConfig *proxy);
    QString waitForTarget();
    LinphoneCall *placeCall(const QString &target);
    // The media of the call go out on the route to the called host; returns that host.
    QString placeMediaTowards(const QByteArray &calledTarget);
    // The caller's address, without an account: local, ours on the route to the panel.
    void callFrom(const QString &local);
    void runCallLoop(LinphoneChatRoom *room);
    QList<PendingMessage> takePendingMessages();
    void sendPendingMessages(LinphoneChatRoom *room);
    void openMicrophone();
    void applyEchoCancellation(LinphoneCall *call);
    // Those never sent: the call has ended.
    void dropPendingMessages();
    void reportOutcomes(const std::vector<MessagesInFlight::Outcome> &outcomes);
    void tearDown(LinphoneCall *call);
    // Until every call is released (its BYE answered) or HangUpWaitMs has passed.
    void waitForHangUp();
    void iterateOnce();
    // Waits intervalMs, or until a request arrives.
    void pause(int intervalMs);
    // Ends the pause; the caller holds lock.
    void wakeLocked();

    // Writes to the activity log, or holds the line (LogFrom::CallTarget).
    void log(const QString &line);
    // The caller holds lock.
    void releaseHeldLogLocked();
    QString target();
    std::shared_ptr<VideoFrameSink> sink();
    // The thread that made the engine: the GUI thread.
    bool onRequestThread() const { return QThread::currentThread() == thread(); }

    std::unique_ptr<SettingsStore> settings;
    // Given to the core; declared before it is made and freed after it is gone.
    SipTlsConfig sipTls;
    // Guards videoSink, logHeld, heldLog, callTarget, stillPath, pendingMessages, lastMessageId, requestPending. The
    // std:: lock and condition, not Qt's: ThreadSanitizer sees them (our Qt is not instrumented).
    std::mutex lock;
    std::shared_ptr<VideoFrameSink> videoSink;
    bool logHeld = false;
    QStringList heldLog;
    QString callTarget;
    QString stillPath;
    QList<PendingMessage> pendingMessages;
    quint64 lastMessageId = 0;
    std::condition_variable requestArrived;
    bool requestPending = false;
    const int pollInterval;
    LinphoneCore *core = nullptr;
    // The call this engine placed: the only one whose states it acts on (the
    // core listens on every interface, so anyone may call it). Engine thread only.
    LinphoneCall *ownCall = nullptr;
    // Set while the invite runs: the states it reports before returning are
    // those of the call being placed.
    bool inviting = false;
    bool microphoneOpen = false; // engine thread; the echo canceller runs only then
    // When the still is to be taken (engine thread only); unset before the first picture and after.
    std::optional<std::chrono::steady_clock::time_point> stillDue;
    std::atomic<bool> pictureLive{true};
    // Engine thread only: set once the media flow, then when the next counts are due.
    bool mediaFlowing = false;
    std::optional<std::chrono::steady_clock::time_point> nextMediaReport;
    MessagesInFlight messagesInFlight{std::chrono::milliseconds(InFlightWatchMs)};
    std::atomic<bool> running{true};
};
