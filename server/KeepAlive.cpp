/*
 * Two timers watch a connected socket: the repeating one sends a ping and arms the single-shot
 * one, which a pong stops. If that one runs out, both end and unanswered() is emitted.
 */
#include "server/KeepAlive.h"

#include <QTimer>
#include <QWebSocket>

KeepAlive::KeepAlive(QWebSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_pingTimer(new QTimer(this))
    , m_pongTimer(new QTimer(this))
{
    m_pingTimer->setObjectName(QStringLiteral("timer_keepalive_ping"));
    m_pingTimer->setInterval(PingIntervalMs);
    connect(m_pingTimer, &QTimer::timeout, this, &KeepAlive::timer_keepalive_ping_timeout);
    m_pongTimer->setObjectName(QStringLiteral("timer_keepalive_pong"));
    m_pongTimer->setInterval(PongTimeoutMs);
    m_pongTimer->setSingleShot(true);
    connect(m_pongTimer, &QTimer::timeout, this, &KeepAlive::timer_keepalive_pong_timeout);
    // Any pong will do: the peer read up to there.
    connect(m_socket, &QWebSocket::pong, m_pongTimer, &QTimer::stop);
}

void KeepAlive::start()
{
    m_pingTimer->start();
}

void KeepAlive::stop()
{
    m_pingTimer->stop();
    m_pongTimer->stop();
}

void KeepAlive::timer_keepalive_ping_timeout()
{
    // A ping still awaiting its pong keeps its own deadline.
    if (m_pongTimer->isActive())
        return;
    m_socket->ping();
    // A peer silent from the start is reported about 20 s after start(): first ping at 10 s,
    // deadline 10 s later.
    m_pongTimer->start();
}

void KeepAlive::timer_keepalive_pong_timeout()
{
    // Stopped before the signal, so a slot that ends the link finds no timer running.
    stop();
    emit unanswered();
}
