#pragma once

#include <QAbstractSocket>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QUrl>
#include <QWebSocket>

class KeepAlive;

// One attempt at a link to the operator's WebSocket server: opened at once on
// construction, over TLS with the peer verified, never reopened. Its events become
// three signals; a loss may be reported twice. Once connected, a peer that stops
// answering the protocol's pings is cut off.
class websocket : public QObject
{
    Q_OBJECT

public:
    // The most one incoming frame or message may hold. A protocol message is a few
    // hundred bytes; anything near this is hostile and closes the link (1009).
    static constexpr quint64 MaxIncomingSize = 64 * 1024;

    websocket(const QUrl &url, QObject *parent);

    bool isValid() const;
    // Bytes sent, or 0 when the link is not connected (the message is dropped).
    qint64 sendMessage(const QJsonObject &message);
    void close();

signals:
    void onWSConnected();
    void onWSTextMessageReceived(QString message);
    void onWSDisconnected();

private slots:
    void onConnected();
    void onTextMessageReceived(QString message);
    void onSslErrors(QList<QSslError> errors);
    void onNetworkError(QAbstractSocket::SocketError error);
    void onNetworkDisconnect();
    void onKeepAliveUnanswered();

private:
    QWebSocket m_webSocket;
    KeepAlive *m_keepAlive;
    bool m_connected = false;
    // Closed or aborted by us: the activity log names only the ends we did not choose.
    bool m_endedHere = false;
    bool m_socketFailed = false;
};

// The system's trusted authorities plus those of the deployment's extra file.
QList<QSslCertificate> trustedAuthorities();
