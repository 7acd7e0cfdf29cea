#pragma once

#include "core/QuietHours.h"
#include "server/Messages.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class CallNotification;
class CallWindows;
class ConnectionStatus;
class Mainappli;
class QJsonObject;
class QTimer;
class Ringtone;
class SettingsStore;
class TLinphone;
class VisitRecorder;
class d_trayinfo;
class dialog_error;

// What a call request leads to, from what stands when it comes.
enum class OfferAction {
    Refuse, // its address is not one to call
    Join, // a ring is on offer (or a quiet one is joining): one visitor, one visit
    RingQuietly, // quiet time: nothing rings, the visit waits in the history
    AnswerAtOnce, // automatic answer, and no call of the resident's to end
    Offer, // popup, ringtone and tray message
};

struct OfferFacts
{
    bool addressUsable = true;
    bool ringOnOffer = false;
    QuietReason quiet = QuietReason::None;
    bool automaticAnswer = false;
    bool callInProgress = false;
};
OfferAction decideOffer(const OfferFacts &facts);

// The last call request, as it waits for the resident's answer.
struct PendingCall
{
    CallRequest request;
    // Its SIP address, checked.
    QString uriToCall;
};

// The road of a ring: the call request offered (popup, ringtone, tray message) or
// answered by itself, quiet time, the resident's answer or its absence, the call
// window that answers and the visit kept of it all; also the periodic test call.
class IncomingCalls : public QObject
{
    Q_OBJECT

public:
    // What the ring road uses of the controller's; each outlives it.
    struct Parts
    {
        SettingsStore &settings;
        CallNotification *notification;
        ConnectionStatus *status;
        VisitRecorder *visits;
        dialog_error *warning;
    };

    static constexpr int TestCallInterval = 600000;

    explicit IncomingCalls(const Parts &shared, QObject *parent = nullptr);
    ~IncomingCalls() override;

    void callRequest(const QJsonObject &message);
    // Opens a call window for the last call request, answered by the resident.
    void call();
    // Opens a hidden call window for the periodic test call.
    void startTestCall();
    // The connection test's guard: a call stuck for a minute is closed, a conversation only past its limit.
    void closeOverdueCallWindow(qint64 nowSecs);
    // The periodic test call runs while the platform is online.
    void setTestCallsOn(bool on);
    bool anyCallWindowOpen() const;
    // Closes every call window, then quits once all have gone or the wait ran out.
    void closeAllThenQuit();
    Ringtone *ringtone() const { return player; }

public slots:
    void tray_accept();
    void tray_decline();
    // The tray message (or the tray icon) clicked.
    void messageClicked();
    // A notice about a call clicked.
    void noticeClicked();
    // The tray icon's own activation (a click, or the keyboard in the panel) answers a ring on offer.
    void trayIconActivated();
    void popupUnanswered();
    void finAppel(int code);
    void state(int state);
    void mainappli_destroyed(QObject *window);
    void timer_test_call_timeout();

private:
    OfferFacts offerFacts(bool addressUsable) const;
    void refuseCallRequest(const CallRequest &request);
    void ringQuietly(QuietReason reason);
    // A timer of the time during which requests join the visit of the first.
    QTimer *joinTimer(const QString &name);
    void offerCall();
    // Opens the call window of the last request, answered by the resident or by itself.
    void answerCall(bool byResident);
    Mainappli *openCallWindow(TLinphone *startedEngine = nullptr);
    void showCallNotice(int state);
    void showCallFailure();
    void showEngineUnavailable();

    Parts parts;
    // The popup is top-level: held without a parent.
    std::unique_ptr<d_trayinfo> trayInfo;
    Ringtone *player = nullptr;
    CallWindows *callWindows = nullptr;
    // Requests that come while these run join the silent ring, or the refused request, before them.
    QTimer *timer_quiet_ring = nullptr;
    QTimer *timer_refused_ring = nullptr;
    QTimer *timer_test_call = nullptr;
    std::optional<PendingCall> pending;
    // The call window that answers the latest visit (never the test call's), until it goes.
    QObject *visitWindow = nullptr;
};
