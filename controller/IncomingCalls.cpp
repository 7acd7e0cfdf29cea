#include "controller/IncomingCalls.h"

#include "call/CallCodes.h"
#include "call/Mainappli.h"
#include "controller/CallNotification.h"
#include "controller/CallWindows.h"
#include "controller/ConnectionStatus.h"
#include "controller/Ringtone.h"
#include "controller/VisitRecorder.h"
#include "controller/d_trayinfo.h"
#include "core/ActivityLog.h"
#include "core/LogCategories.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "server/Endpoints.h"
#include "windows/dialog_error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTimer>

namespace {

// A call request without a usable "lv": the resident clicks to talk.
constexpr qint16 ClickToTalk = 1;
constexpr char TestCallUser[] = "tls:test_call_auth@";
constexpr char TestCallCode[] = "*";
// Each request stands alone: one without a usable "lv" never inherits a 0.
qint16 lvOf(const CallRequest &request)
{
    return request.hasLv ? request.lv : ClickToTalk;
}

// What the server sent, cut short: enough for support to see what was wrong.
constexpr int LoggedLength = 200;

} // namespace

OfferAction decideOffer(const OfferFacts &facts)
{
    if (!facts.addressUsable)
        return OfferAction::Refuse;
    // One popup, one ringtone, one notification, one visit, however many the server
    // sends; in quiet time alike, for as long as the popup would have shown.
    if (facts.ringOnOffer)
        return OfferAction::Join;
    // In quiet time nothing rings and nothing answers by itself.
    if (facts.quiet != QuietReason::None)
        return OfferAction::RingQuietly;
    // Answered at once only when that ends no call of the user's: otherwise offered.
    if (facts.automaticAnswer && !facts.callInProgress)
        return OfferAction::AnswerAtOnce;
    return OfferAction::Offer;
}

IncomingCalls::IncomingCalls(const Parts &shared, QObject *parent)
    : QObject(parent)
    , parts(shared)
    , trayInfo(std::make_unique<d_trayinfo>())
    , player(new Ringtone(Ringtone::installedFile(), this))
    , callWindows(new CallWindows(this))
{
    connect(trayInfo.get(), &d_trayinfo::accept, this, &IncomingCalls::tray_accept);
    connect(trayInfo.get(), &d_trayinfo::decline, this, &IncomingCalls::tray_decline);
    connect(trayInfo.get(), &d_trayinfo::unanswered, this, &IncomingCalls::popupUnanswered);
    connect(trayInfo.get(), &d_trayinfo::unanswered, shared.visits, &VisitRecorder::unanswered);
    timer_quiet_ring = joinTimer(QStringLiteral("timer_quiet_ring"));
    timer_refused_ring = joinTimer(QStringLiteral("timer_refused_ring"));
    timer_test_call = new QTimer(this);
    timer_test_call->setObjectName(QStringLiteral("timer_test_call"));
    connect(timer_test_call, &QTimer::timeout, this, &IncomingCalls::timer_test_call_timeout);

    connect(callWindows, &CallWindows::callState, this, &IncomingCalls::showCallNotice);
    connect(callWindows, &CallWindows::callFailed, this, &IncomingCalls::showCallFailure);
    connect(callWindows, &CallWindows::engineUnavailable, this, &IncomingCalls::showEngineUnavailable);
    connect(callWindows, &CallWindows::conversationEndsSoon, this,
            [](QWidget *window, int limitMinutes) { qobject_cast<Mainappli *>(window)->announceEnd(limitMinutes); });
    connect(callWindows, &CallWindows::readyToQuit, this, &QCoreApplication::quit);
}

IncomingCalls::~IncomingCalls() = default;

QTimer *IncomingCalls::joinTimer(const QString &name)
{
    auto *timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setSingleShot(true);
    timer->setInterval(d_trayinfo::HideDelayMs);
    return timer;
}

OfferFacts IncomingCalls::offerFacts(bool addressUsable) const
{
    OfferFacts facts;
    facts.addressUsable = addressUsable;
    facts.ringOnOffer = trayInfo->isVisible() || timer_quiet_ring->isActive();
    facts.quiet = quietState(parts.settings, QDateTime::currentDateTime()).reason;
    facts.automaticAnswer = parts.settings.value(SettingsKey::ModeDisplayCall).toInt() != 0;
    facts.callInProgress = callWindows->callInProgress();
    return facts;
}

void IncomingCalls::callRequest(const QJsonObject &message)
{
    const CallRequest request = readCallRequest(message);
    writeActivityLog(QStringLiteral("RECEIVE CODE ") + QString::number(request.nbcodes));
    writeActivityLog(QStringLiteral("demande d'appel recu"));
    const std::optional<QString> target = request.uriToCall();
    const OfferFacts facts = offerFacts(target.has_value());
    const OfferAction action = decideOffer(facts);
    if (action == OfferAction::Refuse) {
        refuseCallRequest(request);
        return;
    }
    // Each request stands alone; one that joins an offer brings its data to it.
    pending = PendingCall{request, *target};
    qCDebug(lcRing) << "uriToCall" << pending->uriToCall;
    qCDebug(lcRing) << "LV" << lvOf(request);
    if (action == OfferAction::Join)
        return;
    parts.visits->ring(request.loginToCall, QDateTime::currentDateTimeUtc(), facts.quiet);
    switch (action) {
    case OfferAction::RingQuietly:
        ringQuietly(facts.quiet);
        break;
    case OfferAction::AnswerAtOnce:
        parts.visits->answer(true);
        answerCall(false);
        break;
    default:
        offerCall();
        break;
    }
}

void IncomingCalls::ringQuietly(QuietReason reason)
{
    timer_quiet_ring->start();
    if (reason == QuietReason::QuietHours) {
        writeActivityLog(QStringLiteral("Heures calmes: appel silencieux"));
        parts.notification->quietNotice(QCoreApplication::translate(
            "UserSettings", "Une visite pendant les heures calmes. Cliquez pour décrocher"));
    } else {
        writeActivityLog(QStringLiteral("Ne pas deranger: appel silencieux"));
        parts.notification->quietNotice(QCoreApplication::translate(
            "UserSettings", "Une visite pendant « Ne pas déranger ». Cliquez pour décrocher"));
    }
}

void IncomingCalls::refuseCallRequest(const CallRequest &request)
{
    const QString address = (request.loginToCall + QLatin1Char('@') + request.ipAdress).left(LoggedLength);
    writeActivityLog(QStringLiteral("Demande d'appel refusee, adresse invalide : ") + address);
    // Someone rang all the same: a failed visit, one for a run of such requests.
    if (!timer_refused_ring->isActive()) {
        timer_refused_ring->start();
        parts.visits->refused(request.loginToCall.left(LoggedLength), QDateTime::currentDateTimeUtc());
    }
    parts.warning->showMessage(QCoreApplication::translate("UserSettings",
                                                           "Un appel n'a pas pu être établi : l'adresse de "
                                                           "l'interphone envoyée par le serveur n'est pas valide."),
                               dialog_error::Kind::Warning);
}

void IncomingCalls::offerCall()
{
    callWindows->prepareEngine();
    player->play();
    parts.notification->offerCall(
        QCoreApplication::translate("UserSettings", "Un visiteur sonne. Cliquez pour décrocher"));
    trayInfo->show();
}

void IncomingCalls::tray_accept()
{
    player->stop();
    parts.notification->withdraw();
    parts.visits->answer(false);
    call();
}

void IncomingCalls::messageClicked()
{
    trayInfo->close();
    player->stop();
    // Answered: the next request is a visit of its own.
    timer_quiet_ring->stop();
    // A daemon may leave a notification up after one of its actions.
    parts.notification->withdraw();
    // Before any call request (a notice of the test call) there is nobody to call.
    if (!pending)
        return;
    parts.visits->answer(false);
    call();
}

void IncomingCalls::noticeClicked()
{
    // During the user's call a notice about it only brings its window back: answering
    // again would end that call and dial anew.
    if (!callWindows->callInProgress()) {
        messageClicked();
        return;
    }
    QWidget *window = callWindows->tracked();
    window->showNormal();
    window->raise();
    window->activateWindow();
    // Brought back by the resident: the call is theirs to drive by its keys.
    if (auto *callWindow = qobject_cast<Mainappli *>(window))
        callWindow->armKeys();
}

void IncomingCalls::trayIconActivated()
{
    if (trayInfo->isVisible())
        messageClicked();
}

void IncomingCalls::popupUnanswered()
{
    writeActivityLog(QStringLiteral("visite manquee"));
    // The time the visitor rang, as the history and the tool tip give it.
    parts.status->notifyMissedVisit(parts.visits->ringTime().toLocalTime());
}

void IncomingCalls::tray_decline()
{
    callWindows->dropPreparedEngine();
    parts.visits->decline();
    player->stop();
    trayInfo->close();
    parts.notification->withdraw();
}

void IncomingCalls::call()
{
    // Before any call request there is nobody to call.
    if (pending)
        answerCall(true);
}

void IncomingCalls::answerCall(bool byResident)
{
    Mainappli *window = openCallWindow(callWindows->takePreparedEngine());
    visitWindow = window;
    writeActivityLog(QStringLiteral("Tentative affichage ihm appel video"));
    qCDebug(lcRing) << parent() << "call"
                    << "DEBUG CRASH WIDGET";
    // Answered by itself, it shows without taking the keyboard from where the resident types.
    window->setAttribute(Qt::WA_ShowWithoutActivating, !byResident);
    window->show();
    if (byResident) {
        window->armKeys();
        window->activateWindow();
    }
    window->raise();
    const CallRequest &request = pending->request;
    window->setLv(lvOf(request));
    window->setStillPath(parts.visits->stillPath());
    connect(window, &Mainappli::stillTaken, parts.visits, &VisitRecorder::stillSaved);
    window->startCall(pending->uriToCall, request.nbcodes, request.codes, request.ipAdress);
}

void IncomingCalls::startTestCall()
{
    if (callWindows->tracked())
        return;
    const QString panelAddress = pending ? pending->request.ipAdress : QString();
    openCallWindow()->startCall(QLatin1String(TestCallUser) + sipDomain(), 1, QLatin1String(TestCallCode),
                                panelAddress);
}

Mainappli *IncomingCalls::openCallWindow(TLinphone *startedEngine)
{
    auto *window = callWindows->open<Mainappli>(startedEngine);
    visitWindow = nullptr;
    connect(window, &Mainappli::finAppel, this, &IncomingCalls::finAppel);
    connect(window, &Mainappli::state, this, &IncomingCalls::state);
    connect(window, &Mainappli::doorOpenedWith, this, [this, window](const QString &key) {
        if (window == visitWindow)
            parts.visits->doorOpened(key);
    });
    connect(window, &QObject::destroyed, this, &IncomingCalls::mainappli_destroyed);
    return window;
}

void IncomingCalls::state(int state)
{
    if (sender() == visitWindow) {
        if (state == STATE_STREAMS_RUNNING)
            parts.visits->established(QDateTime::currentDateTimeUtc());
        else if (state == STATE_CALL_ERROR)
            parts.visits->callFailed();
    }
    callWindows->stateReported(sender(), state);
}

void IncomingCalls::showCallNotice(int state)
{
    if (state == STATE_RINGING)
        parts.notification->notice(QCoreApplication::translate("UserSettings", "Appel en cours"));
    else if (state == STATE_CALL_ENDED)
        parts.notification->notice(QCoreApplication::translate("UserSettings", "Fin d'appel"));
}

void IncomingCalls::finAppel(int code)
{
    if (sender() == visitWindow)
        parts.visits->ended(code == CALL_END_FAILED, QDateTime::currentDateTimeUtc());
    callWindows->finished(sender(), code);
}

void IncomingCalls::showEngineUnavailable()
{
    // Where the engine keeps its data (see SipDataFolder.h).
    parts.warning->showMessage(QCoreApplication::translate("UserSettings",
                                                           "L'appel n'a pas pu être préparé : le dossier "
                                                           "temporaire %1 est plein ou protégé en écriture.")
                                   .arg(QDir::toNativeSeparators(QDir::tempPath()).toHtmlEscaped()),
                               dialog_error::Kind::Warning);
}

void IncomingCalls::showCallFailure()
{
    qCDebug(lcRing) << parent() << "finAppel"
                    << "DEBUG CRASH WIDGET";
    parts.warning->showMessage(
        QCoreApplication::translate("UserSettings", "Communication avec l'interphone impossible !"),
        dialog_error::Kind::Warning);
}

void IncomingCalls::mainappli_destroyed(QObject *window)
{
    if (window == visitWindow)
        visitWindow = nullptr;
    callWindows->windowDestroyed(window);
}

void IncomingCalls::closeOverdueCallWindow(qint64 nowSecs)
{
    callWindows->closeOverdue(nowSecs);
}

void IncomingCalls::setTestCallsOn(bool on)
{
    if (on)
        timer_test_call->start(TestCallInterval);
    else
        timer_test_call->stop();
}

void IncomingCalls::timer_test_call_timeout()
{
    startTestCall();
}

bool IncomingCalls::anyCallWindowOpen() const
{
    return callWindows->anyOpen();
}

void IncomingCalls::closeAllThenQuit()
{
    callWindows->closeAllThenQuit();
}
