#include "controller/LinkSupervisor.h"

#include "core/ActivityLog.h"
#include "core/LogCategories.h"
#include "server/Endpoints.h"
#include "server/Messages.h"
#include "server/websocket.h"

#include <QTimer>
#include <QUrl>

ConnectionStatus::State trayState(const LinkFacts &facts)
{
    using State = ConnectionStatus::State;
    if (facts.loggedIn)
        return State::LoggedIn;
    if (facts.serverUnreachable)
        return State::Unreachable;
    if (facts.loginRefused)
        return State::LoginRefused;
    return facts.registered ? State::Connecting : State::Registering;
}

LinkSupervisor::LinkSupervisor(QObject *parent)
    : QObject(parent)
{
    timer_reconnect = singleShotTimer("timer_reconnect");
    connect(timer_reconnect, &QTimer::timeout, this, &LinkSupervisor::timer_reconnect_timeout);
    timer_opening = singleShotTimer("timer_opening");
    connect(timer_opening, &QTimer::timeout, this, &LinkSupervisor::timer_opening_timeout);
    timer_test_connexion = new QTimer(this);
    timer_test_connexion->setObjectName(QStringLiteral("timer_test_connexion"));
    connect(timer_test_connexion, &QTimer::timeout, this, &LinkSupervisor::timer_test_connexion_timeout);
    linkClock.start();
    initSocket();
    timer_test_connexion->start(ConnectionTestInterval);
}

LinkSupervisor::~LinkSupervisor()
{
    // The link would otherwise report its loss from ~QObject, after our members are gone.
    if (link)
        disconnect(link, nullptr, this, nullptr);
}

QTimer *LinkSupervisor::singleShotTimer(const char *name)
{
    auto *timer = new QTimer(this);
    timer->setObjectName(QLatin1String(name));
    timer->setSingleShot(true);
    return timer;
}

qint64 LinkSupervisor::send(const QJsonObject &message)
{
    return link ? link->sendMessage(message) : 0;
}

void LinkSupervisor::pingAnswered()
{
    pingState = PingState::Answered;
}

void LinkSupervisor::stop()
{
    releaseLink();
    timer_reconnect->stop();
    timer_opening->stop();
    timer_test_connexion->stop();
}

void LinkSupervisor::initSocket()
{
    releaseLink();
    // One attempt at a time: this one stands for any that was due.
    timer_reconnect->stop();
    timer_opening->start(OpeningNoticeMs);
    emit newLink();
    link = new websocket(QUrl(webSocketUrl(), QUrl::TolerantMode), this);
    connect(link, &websocket::onWSConnected, this, &LinkSupervisor::onConnected);
    connect(link, &websocket::onWSDisconnected, this, &LinkSupervisor::onDisconnected);
    connect(link, &websocket::onWSTextMessageReceived, this, &LinkSupervisor::textReceived);
}

void LinkSupervisor::releaseLink()
{
    // A link that is dropped or replaced is cut off at once, so that a late report
    // from it is never taken for one of the current link.
    if (link) {
        disconnect(link, nullptr, this, nullptr);
        link->deleteLater();
        link = nullptr;
    }
    pingState = PingState::None;
    linkUp = false;
}

void LinkSupervisor::onConnected()
{
    qCDebug(lcLink) << "Web Socket Connect";
    writeActivityLog(QStringLiteral("Connecte au serveur"));
    linkUp = true;
    reconnectDelay.linkConnected(linkClock.elapsed());
    unreachable = false;
    timer_opening->stop();
    emit connected();
}

void LinkSupervisor::onDisconnected()
{
    qCDebug(lcLink) << "receive in usersettings "
                    << "socket disconnect";
    writeActivityLog(QStringLiteral("Deconnecte au serveur"));
    // A link that never connected is a failed attempt: the server is out of reach.
    if (!linkUp)
        unreachable = true;
    reconnectDelay.linkLost(linkClock.elapsed());
    timer_opening->stop();
    scheduleReconnect();
    releaseLink();
    emit lost();
}

void LinkSupervisor::scheduleReconnect()
{
    if (timer_reconnect->isActive())
        return;
    const int pause = reconnectDelay.next();
    // From a minute on the one-minute test makes the attempts, as it always has:
    // two timers of one period would now and then make two attempts at once.
    if (pause < ConnectionTestInterval)
        timer_reconnect->start(pause);
}

void LinkSupervisor::timer_reconnect_timeout()
{
    initSocket();
}

void LinkSupervisor::timer_opening_timeout()
{
    if (linkUp)
        return;
    unreachable = true;
    emit reachabilityChanged();
}

void LinkSupervisor::timer_test_connexion_timeout()
{
    qCDebug(lcLink) << "timer_test_connexion_timeout" << link;
    if (!link || !link->isValid()) {
        initSocket(); // it stands for a reconnection that was set
    } else if (pingState != PingState::Sent) {
        pingState = PingState::Sent;
        link->sendMessage(pingMessage());
    } else {
        // No answer since the last tick: the loss handling takes over.
        writeActivityLog(QStringLiteral("Pas de reponse au ping : lien ferme"));
        link->close();
    }
    qCDebug(lcLink) << "timer_test_connexion_timeout 2";
    emit minuteTick();
    qCDebug(lcLink) << "timer_test_connexion_timeout end";
}
