#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <memory>

class QSslSocket;
class QTcpServer;

// A misbehaving operator server. It speaks TLS and WebSocket by hand over
// QSslSocket, so that it can send what a sound server never would: invalid UTF-8,
// frames cut short or claiming absurd lengths, handshakes abandoned halfway.
// Unless told otherwise it accepts every request, so that a client reaches any
// situation of its registration before the fault is sent.
class HostileOperator : public QObject
{
    Q_OBJECT

public:
    // What new connections meet before any message flows.
    enum class Opening {
        Serve, // TLS, the WebSocket upgrade, then messages
        CutInTls, // the client's first TLS bytes are read, then the connection is cut
        GarbageInTls, // the client's first TLS bytes are answered with bytes that are no TLS
        StallInTls, // TCP is accepted and never answered
        CutInUpgrade, // TLS completes; the upgrade request is read, then the connection is cut
        RefuseUpgrade, // TLS completes; the upgrade is answered with HTTP 403
    };

    // Payloads for the faults: a {"type":"x"} object padded to exactly `bytes` bytes
    // (21 at least), arrays nested `depth` deep, and a ping answer that carries
    // bytes which are not UTF-8.
    static QByteArray paddedMessage(int bytes);
    static QByteArray nestedArrays(int depth);
    static QByteArray invalidUtf8Ping();

    explicit HostileOperator(QObject *parent = nullptr);
    ~HostileOperator() override;

    bool listen(const QSslConfiguration &tls, const QHostAddress &address, quint16 port);
    // Stops listening and cuts every connection.
    void close();
    quint16 port() const;
    QString errorString() const;

    void setOpening(Opening opening);
    // Answers register, registercode and login with error 0, and pings; or stays silent.
    void setAnswering(bool answering);

    // To every client past the upgrade; each returns how many clients got it.
    // The payload goes out as it is, valid UTF-8 or not.
    int sendText(const QByteArray &payload);
    int sendBinary(const QByteArray &payload);
    // One text message split into continuation frames of fragmentSize bytes.
    int sendFragmented(const QByteArray &payload, int fragmentSize);
    // count copies of one text message, written at once.
    int flood(const QByteArray &payload, int count);
    // A text frame header claiming `claimed` payload bytes, followed by `sent` of
    // them; with cut the connection is then closed, otherwise it is kept open.
    int sendTruncated(quint64 claimed, int sent, bool cut);
    void dropConnections();

    // Clients past the upgrade, TCP connections open at any stage, and all
    // connections ever accepted.
    int clientCount() const;
    int connectionCount() const;
    int acceptedCount() const;
    // The clients' text messages, in order.
    QStringList received() const;
    void clearReceived();

signals:
    void clientConnected();
    void messageReceived(const QString &text);

private:
    struct Connection
    {
        enum class Stage {
            Tls,
            Upgrade,
            Open
        };
        Opening opening = Opening::Serve;
        Stage stage = Stage::Tls;
        QByteArray buffer;
        // The text or binary message being put together from its frames.
        QByteArray message;
        bool messageIsText = false;
    };

    void onIncoming(qintptr descriptor);
    void onReadyRead(QSslSocket *socket);
    void readUpgrade(QSslSocket *socket, Connection &connection);
    void readFrames(QSslSocket *socket);
    void onMessage(QSslSocket *socket, const QByteArray &payload);
    void onGone(QSslSocket *socket);
    int toClients(const QByteArray &bytes);

    std::unique_ptr<QTcpServer> m_listener;
    QSslConfiguration m_tls;
    Opening m_opening = Opening::Serve;
    bool m_answering = true;
    QHash<QSslSocket *, Connection> m_connections;
    int m_accepted = 0;
    QStringList m_received;
};
