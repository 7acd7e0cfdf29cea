#pragma once

#include <QObject>

class QTimer;
class QWebSocket;

// The WebSocket protocol's own keep-alive on a connected link: a ping frame at a
// steady pace, which every RFC 6455 server answers by itself. A ping left without
// a pong means a peer that no longer reads (a hung server, a router that lost its
// mapping, the stale socket of a suspended PC): unanswered() then says so.
class KeepAlive : public QObject
{
    Q_OBJECT

public:
    static constexpr int PingIntervalMs = 10000;
    static constexpr int PongTimeoutMs = 10000;

    KeepAlive(QWebSocket *socket, QObject *parent);

    // While the link is connected, and only then.
    void start();
    void stop();

signals:
    void unanswered();

public slots:
    void timer_keepalive_ping_timeout();
    void timer_keepalive_pong_timeout();

private:
    QWebSocket *m_socket;
    QTimer *m_pingTimer;
    QTimer *m_pongTimer;
};
