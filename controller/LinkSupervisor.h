#pragma once

#include "controller/ConnectionStatus.h"
#include "server/ReconnectDelay.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>

class QTimer;
class websocket;

// What the tray says of the link and the registration, from what is known of both.
struct LinkFacts
{
    bool loggedIn = false;
    // The last attempt failed, or is still opening after a few seconds.
    bool serverUnreachable = false;
    // The last login was refused, and no new registration was confirmed since.
    bool loginRefused = false;
    // Registered: a link is expected to log in by itself.
    bool registered = false;
};
ConnectionStatus::State trayState(const LinkFacts &facts);

// The one link to the operator's server, kept up: made at once, replaced after a
// loss at growing pauses, tested once a minute with the application's ping (the
// protocol's own keep-alive runs inside the link), and said out of reach when an
// attempt does not connect within a few seconds.
class LinkSupervisor : public QObject
{
    Q_OBJECT

public:
    // The connection test's period; also the longest pause between two attempts.
    static constexpr int ConnectionTestInterval = 60000;
    // An attempt not connected after this is reported as a server out of reach (it goes on).
    static constexpr int OpeningNoticeMs = 5000;

    explicit LinkSupervisor(QObject *parent = nullptr);
    ~LinkSupervisor() override;

    // Sends on the current link; 0 when nothing could be sent (no link, or still opening).
    qint64 send(const QJsonObject &message);
    bool hasLink() const { return link != nullptr; }
    bool serverUnreachable() const { return unreachable; }
    // The server answered the ping.
    void pingAnswered();
    // No new attempt from now on, and the current link goes.
    void stop();

public slots:
    // A new link in place of the current one.
    void initSocket();
    void onConnected();
    void onDisconnected();
    void timer_test_connexion_timeout();
    // The next attempt after a loss, at a growing pause.
    void timer_reconnect_timeout();
    void timer_opening_timeout();

signals:
    // A new link is opening in place of any before it.
    void newLink();
    void connected();
    // The link is gone (never connected, cut, closed); a new attempt is set.
    void lost();
    void textReceived(QString message);
    // Whether the server is said out of reach changed without a connection or a loss.
    void reachabilityChanged();
    // Each minute, after the link's test.
    void minuteTick();

private:
    enum class PingState {
        None,
        Sent,
        Answered
    };

    void releaseLink();
    void scheduleReconnect();
    QTimer *singleShotTimer(const char *name);

    websocket *link = nullptr;
    PingState pingState = PingState::None;
    // The current link has connected.
    bool linkUp = false;
    bool unreachable = false;
    ReconnectDelay reconnectDelay;
    // The steady clock of the reconnection pauses.
    QElapsedTimer linkClock;
    QTimer *timer_reconnect = nullptr;
    QTimer *timer_opening = nullptr;
    QTimer *timer_test_connexion = nullptr;
};
