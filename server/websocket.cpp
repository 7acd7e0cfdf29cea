#include "server/websocket.h"

#include "core/ActivityLog.h"
#include "core/Deployment.h"
#include "core/LogCategories.h"
#include "server/KeepAlive.h"
#include "server/Messages.h"

#include <QDebug>
#include <QJsonDocument>
#include <QSslConfiguration>

QList<QSslCertificate> trustedAuthorities()
{
    // defaultConfiguration().caCertificates() stays empty on Linux until Qt loads
    // the system roots on demand, so the system store is asked directly. Once per
    // run, as Qt does: reading its few hundred files costs ~90 ms of the GUI thread,
    // at every attempt of a server that stays down.
    static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    QList<QSslCertificate> authorities = system;
    const QString extra = deployment().extraCaCertificates;
    if (!extra.isEmpty()) {
        const QList<QSslCertificate> added = QSslCertificate::fromPath(extra, QSsl::Pem);
        if (added.isEmpty())
            qCWarning(lcLink) << "No certificate read from" << extra;
        authorities += added;
    }
    return authorities;
}

websocket::websocket(const QUrl &url, QObject *parent)
    : QObject(parent)
    , m_webSocket(QString(), QWebSocketProtocol::Version13, nullptr)
    , m_keepAlive(new KeepAlive(&m_webSocket, this))
{
    connect(m_keepAlive, &KeepAlive::unanswered, this, &websocket::onKeepAliveUnanswered);
    connect(&m_webSocket, &QWebSocket::connected, this, &websocket::onConnected);
    connect(&m_webSocket, &QWebSocket::sslErrors, this, &websocket::onSslErrors);
    connect(&m_webSocket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &websocket::onNetworkError);
    connect(&m_webSocket, &QWebSocket::disconnected, this, &websocket::onNetworkDisconnect);
    m_webSocket.setMaxAllowedIncomingFrameSize(MaxIncomingSize);
    m_webSocket.setMaxAllowedIncomingMessageSize(MaxIncomingSize);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setCaCertificates(trustedAuthorities());
    m_webSocket.setSslConfiguration(tls);
    m_webSocket.open(url);
}

bool websocket::isValid() const
{
    return m_webSocket.isValid();
}

qint64 websocket::sendMessage(const QJsonObject &message)
{
    if (!isValid())
        return 0;
    const QByteArray json = QJsonDocument(message).toJson();
    const qint64 sent = m_webSocket.sendTextMessage(QString::fromUtf8(json.constData()));
    // On the wire now rather than when the event loop next runs: the slot that
    // sends may go on with slow work (the login is followed by the microphone look-up).
    m_webSocket.flush();
    return sent;
}

void websocket::close()
{
    m_endedHere = true;
    m_webSocket.close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void websocket::onConnected()
{
    writeActivityLog(QStringLiteral("Network connected"));
    qCDebug(lcLink) << "WebSocket connected";
    connect(&m_webSocket, &QWebSocket::textMessageReceived, this, &websocket::onTextMessageReceived);
    m_connected = true;
    m_keepAlive->start();
    emit onWSConnected();
}

void websocket::onTextMessageReceived(QString message)
{
    qCDebug(lcLink) << "Message received:" << maskSecrets(message);
    emit onWSTextMessageReceived(message);
}

void websocket::onSslErrors(QList<QSslError> errors)
{
    // The socket's own error text still reads "Unknown error" here: name the causes.
    QStringList causes;
    for (const QSslError &error : errors)
        causes << error.errorString();
    const QString text = causes.isEmpty() ? m_webSocket.errorString() : causes.join(QLatin1String("; "));
    writeActivityLog(text);
    qCDebug(lcLink) << text;
}

void websocket::onNetworkError(QAbstractSocket::SocketError error)
{
    m_keepAlive->stop();
    m_socketFailed = true;
    emit onWSDisconnected();
    writeActivityLog(QStringLiteral("socket erreur (QAbstractSocket::SocketError):%1").arg(int(error)));
    qCDebug(lcLink) << "socket error !";
}

void websocket::onNetworkDisconnect()
{
    m_keepAlive->stop();
    const QWebSocketProtocol::CloseCode code = m_webSocket.closeCode();
    // Qt closes with 1001 itself when a frame stays incomplete for 5 s: the debug
    // output tells that from the server's own 1001.
    qCDebug(lcLink) << "socket disconnect !" << int(code) << m_webSocket.closeReason();
    // A closing handshake that the server began, or that Qt began on a protocol
    // fault of the server (a message over the size limit, text that is not UTF-8),
    // says its code. A link that never connected, failed as a socket or was ended
    // here has none to tell.
    if (m_connected && !m_endedHere && !m_socketFailed)
        writeActivityLog(QStringLiteral("socket fermee (QWebSocketProtocol::CloseCode):%1 %2")
                             .arg(int(code))
                             .arg(m_webSocket.closeReason()));
    emit onWSDisconnected();
}

void websocket::onKeepAliveUnanswered()
{
    writeActivityLog(QStringLiteral("Pas de reponse au keep-alive : lien coupe"));
    qCDebug(lcLink) << "no pong within" << KeepAlive::PongTimeoutMs << "ms: link aborted";
    m_endedHere = true;
    // A close handshake would wait on a peer that no longer reads.
    m_webSocket.abort();
}
