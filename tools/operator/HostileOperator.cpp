#include "tools/operator/HostileOperator.h"

#include "tools/operator/DescriptorListener.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace {

enum Opcode : quint8 {
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
    Close = 0x8,
    Ping = 0x9,
    Pong = 0xA
};

// RFC 6455: the server proves it read the key by hashing it with this text.
constexpr char AcceptSalt[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
// Our clients send a few hundred bytes; more is a fault on their side.
constexpr quint64 MaxClientFrame = 1 << 20;
// A peer that has sent more than this without the blank line ending its request is cut, which
// bounds the buffer.
constexpr int MaxUpgradeRequest = 16 * 1024;
// Request types that onMessage answers with error 0; ping has its own reply there.
const QStringList answeredRequests = {"register", "registercode", "login"};

template<typename T>
QByteArray bigEndian(T value)
{
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A server frame header (servers never mask).
QByteArray frameHeader(quint8 opcode, quint64 length, bool fin = true)
{
    // The top bit marks the last frame of a message: a whole text message starts with 0x81, the
    // first of several fragments with 0x01.
    QByteArray header(1, char((fin ? 0x80 : 0x00) | opcode));
    // Lengths up to 125 fit in the second byte; 126 there announces a 16-bit length and 127 a
    // 64-bit one. So 125 takes one byte, 300 takes 126 and two more, 70000 takes 127 and eight
    // more. The length is written as given, whatever payload follows, which sendTruncated relies
    // on.
    if (length < 126) {
        header.append(char(length));
    } else if (length <= 0xFFFF) {
        header.append(char(126));
        header.append(bigEndian(quint16(length)));
    } else {
        header.append(char(127));
        header.append(bigEndian(quint64(length)));
    }
    return header;
}

QByteArray frame(quint8 opcode, const QByteArray &payload, bool fin = true)
{
    return frameHeader(opcode, quint64(payload.size()), fin) + payload;
}

// When tooBig is set, payload is not filled and the frame is still in the buffer, so the reader
// has to give up the connection instead of asking for the next frame.
struct ClientFrame
{
    bool fin = false;
    quint8 opcode = 0;
    bool tooBig = false;
    QByteArray payload;
};

// Takes one whole client frame off the front of buffer; false while it is incomplete.
bool takeFrame(QByteArray &buffer, ClientFrame *out)
{
    // Every return of false leaves the buffer as it was, and parsing starts over from the front
    // once more bytes have come.
    if (buffer.size() < 2)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(buffer.constData());
    quint64 length = bytes[1] & 0x7F;
    int pos = 2;
    if (length == 126) {
        if (buffer.size() < pos + 2)
            return false;
        length = qFromBigEndian<quint16>(bytes + pos);
        pos += 2;
    } else if (length == 127) {
        if (buffer.size() < pos + 8)
            return false;
        length = qFromBigEndian<quint64>(bytes + pos);
        pos += 8;
    }
    out->fin = bytes[0] & 0x80;
    out->opcode = bytes[0] & 0x0F;
    // Checked before waiting for the payload, so an oversized frame is not collected first. It
    // also keeps the sum and the int casts below within range.
    if (length > MaxClientFrame) {
        out->tooBig = true;
        return true;
    }
    const bool masked = bytes[1] & 0x80;
    const int maskPos = pos;
    // The four bytes of the mask stand between the length and the payload.
    if (masked)
        pos += 4;
    // A masked frame of 5 bytes has its payload at 6 and needs 11 bytes in the buffer.
    if (quint64(buffer.size()) < pos + length)
        return false;
    out->payload = buffer.mid(pos, int(length));
    for (int i = 0; masked && i < out->payload.size(); ++i)
        out->payload[i] = char(out->payload[i] ^ bytes[maskPos + i % 4]);
    // Must come after the unmasking, since bytes points into the buffer.
    buffer.remove(0, pos + int(length));
    return true;
}

// Header names are compared in lower case, and trimming also drops the carriage return left by the
// split. The hash goes into base64 as its 20 raw bytes, not as hex text.
QByteArray acceptKey(const QByteArray &request)
{
    QByteArray key;
    for (const QByteArray &line : request.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "sec-websocket-key")
            key = line.mid(colon + 1).trimmed();
    }
    return QCryptographicHash::hash(key + AcceptSalt, QCryptographicHash::Sha1).toBase64();
}

} // namespace

// The wrapper takes 21 bytes, so 100 gives 79 letters of padding, and anything below 21 gives the
// wrapper with an empty pad.
QByteArray HostileOperator::paddedMessage(int bytes)
{
    const QByteArray head = R"({"type":"x","pad":")";
    const QByteArray tail = R"("})";
    return head + QByteArray(qMax(0, bytes - head.size() - tail.size()), 'a') + tail;
}

QByteArray HostileOperator::nestedArrays(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// A ping in JSON except for its bytes: 0xC3 needs a continuation byte, which 0x28 is not, and 0xFF
// never occurs in UTF-8.
QByteArray HostileOperator::invalidUtf8Ping()
{
    return "{\"type\":\"ping\",\"x\":\"\xC3\x28\xFF\"}";
}

HostileOperator::HostileOperator(QObject *parent)
    : QObject(parent)
    , m_listener(std::make_unique<DescriptorListener>([this](qintptr descriptor) { onIncoming(descriptor); }))
{
}

// Sockets are children of this object and would otherwise be deleted after m_connections is gone;
// cutting them here lets onGone run while the map still exists.
HostileOperator::~HostileOperator()
{
    close();
}

// The TLS configuration is only stored here; onIncoming applies it to each socket. After false,
// errorString() tells why.
bool HostileOperator::listen(const QSslConfiguration &tls, const QHostAddress &address, quint16 port)
{
    m_tls = tls;
    return m_listener->listen(address, port);
}

void HostileOperator::close()
{
    m_listener->close();
    dropConnections();
}

quint16 HostileOperator::port() const
{
    return m_listener->serverPort();
}

QString HostileOperator::errorString() const
{
    return m_listener->errorString();
}

void HostileOperator::setOpening(Opening opening)
{
    m_opening = opening;
}

// Covers the JSON replies of onMessage only. WebSocket pings are answered in readFrames
// regardless.
void HostileOperator::setAnswering(bool answering)
{
    m_answering = answering;
}

int HostileOperator::sendText(const QByteArray &payload)
{
    return toClients(frame(Text, payload));
}

int HostileOperator::sendBinary(const QByteArray &payload)
{
    return toClients(frame(Binary, payload));
}

int HostileOperator::sendFragmented(const QByteArray &payload, int fragmentSize)
{
    QByteArray frames;
    // The test for from == 0 makes an empty payload still go out as one final frame. With 50 bytes
    // and a size of 20 the frames carry 20, 20 and 10 bytes: Text, Continuation, and Continuation
    // with the final bit.
    for (int from = 0; from < payload.size() || from == 0; from += fragmentSize) {
        const bool last = from + fragmentSize >= payload.size();
        frames += frame(from == 0 ? Text : Continuation, payload.mid(from, fragmentSize), last);
    }
    return toClients(frames);
}

// All copies go out in one write, so memory grows with the frame size times count.
int HostileOperator::flood(const QByteArray &payload, int count)
{
    return toClients(frame(Text, payload).repeated(count));
}

int HostileOperator::sendTruncated(quint64 claimed, int sent, bool cut)
{
    // Counted before any connection is closed. Without cut the connections stay open, and a client
    // still waiting for the claimed bytes takes whatever is sent next as part of this payload.
    const int clients = toClients(frameHeader(Text, claimed) + QByteArray(sent, 'x'));
    if (cut) {
        for (QSslSocket *socket : m_connections.keys()) {
            if (m_connections.value(socket).stage == Connection::Stage::Open)
                socket->disconnectFromHost(); // after what was written has gone out
        }
    }
    return clients;
}

void HostileOperator::dropConnections()
{
    // Walks a copy of the keys, because abort() can run onGone at once and change the map. The
    // check skips a socket that went away while an earlier one was being cut.
    for (QSslSocket *socket : m_connections.keys()) {
        if (m_connections.contains(socket))
            socket->abort();
    }
}

// Counts the connections that toClients would write to; those still in the TLS or upgrade stage
// appear only in connectionCount().
int HostileOperator::clientCount() const
{
    return int(std::count_if(m_connections.cbegin(), m_connections.cend(),
                             [](const Connection &c) { return c.stage == Connection::Stage::Open; }));
}

int HostileOperator::connectionCount() const
{
    return m_connections.size();
}

// Rises with each adopted descriptor and does not fall when a connection goes.
int HostileOperator::acceptedCount() const
{
    return m_accepted;
}

QStringList HostileOperator::received() const
{
    return m_received;
}

void HostileOperator::clearReceived()
{
    m_received.clear();
}

void HostileOperator::onIncoming(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    ++m_accepted;
    Connection connection;
    connection.opening = m_opening;
    m_connections.insert(socket, connection);
    connect(socket, &QSslSocket::disconnected, this, [this, socket] { onGone(socket); });
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    const bool tls =
        m_opening == Opening::Serve || m_opening == Opening::CutInUpgrade || m_opening == Opening::RefuseUpgrade;
    if (!tls)
        return; // a plain TCP peer: the client's TLS bytes arrive as they are
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        if (m_connections.contains(socket))
            m_connections[socket].stage = Connection::Stage::Upgrade;
    });
    socket->setSslConfiguration(m_tls);
    socket->startServerEncryption();
}

void HostileOperator::onReadyRead(QSslSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection &connection = *found;
    connection.buffer += socket->readAll();
    switch (connection.stage) {
    case Connection::Stage::Tls:
        // Only the openings that never start TLS need these bytes, and merely as the sign that the
        // client has begun its handshake. StallInTls matches neither branch: the connection stays
        // open and gets no answer.
        connection.buffer.clear();
        if (connection.opening == Opening::CutInTls) {
            socket->abort();
        } else if (connection.opening == Opening::GarbageInTls) {
            socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
        }
        break;
    case Connection::Stage::Upgrade:
        readUpgrade(socket, connection);
        break;
    case Connection::Stage::Open:
        readFrames(socket);
        break;
    }
}

void HostileOperator::readUpgrade(QSslSocket *socket, Connection &connection)
{
    // The request may come in pieces; until the blank line is there it stays in the buffer for the
    // next call.
    const int end = connection.buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (connection.buffer.size() > MaxUpgradeRequest)
            socket->abort();
        return;
    }
    const QByteArray request = connection.buffer.left(end);
    // Bytes behind the blank line are already frames and stay in the buffer.
    connection.buffer.remove(0, end + 4);
    // Cut only after the whole request has been read, so the client has passed TLS and is waiting
    // for the reply.
    if (connection.opening == Opening::CutInUpgrade) {
        socket->abort();
        return;
    }
    if (connection.opening == Opening::RefuseUpgrade) {
        socket->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Accept: "
                  + acceptKey(request) + "\r\n\r\n");
    // Set before the signal, so that a receiver that sends at once reaches this client too. The
    // receiver may also cut the connection, after which the reference is no longer valid;
    // readFrames therefore gets the socket alone.
    connection.stage = Connection::Stage::Open;
    emit clientConnected();
    // Frames that came along with the request may not cause another readyRead, so they are read
    // now.
    readFrames(socket);
}

void HostileOperator::readFrames(QSslSocket *socket)
{
    // Looked up again for every frame: a receiver of our signals may cut connections.
    ClientFrame f;
    while (m_connections.contains(socket) && takeFrame(m_connections[socket].buffer, &f)) {
        Connection &connection = m_connections[socket];
        if (f.tooBig) {
            socket->abort();
            return;
        }
        if (f.opcode == Close) {
            // The first two bytes of a close payload are its status code, which is sent back.
            // disconnectFromHost() lets the reply go out before closing.
            socket->write(frame(Close, f.payload.left(2)));
            socket->disconnectFromHost();
            return;
        }
        // A ping may arrive between the fragments of a message, so it leaves the message collected
        // so far untouched.
        if (f.opcode == Ping) {
            socket->write(frame(Pong, f.payload));
            continue;
        }
        // A Text or Binary frame starts a new message and continuations extend it: "he" without
        // the final bit, then "llo" with it, is delivered as "hello".
        if (f.opcode == Text || f.opcode == Binary) {
            connection.message = f.payload;
            connection.messageIsText = f.opcode == Text;
        } else if (f.opcode == Continuation) {
            connection.message += f.payload;
        } else {
            continue; // a pong
        }
        // Binary messages are collected but not passed on. The exchange empties the stored message
        // and hands over its own copy, which stays valid if a receiver cuts the connection.
        if (f.fin && connection.messageIsText)
            onMessage(socket, std::exchange(connection.message, QByteArray()));
    }
}

// Records and announces the message before deciding on a reply, so received() also grows while
// answering is off.
void HostileOperator::onMessage(QSslSocket *socket, const QByteArray &payload)
{
    const QString text = QString::fromUtf8(payload);
    m_received.append(text);
    emit messageReceived(text);
    // Tested after the signal, because its receivers may have switched answering off or cut this
    // connection.
    if (!m_answering || !m_connections.contains(socket))
        return;
    // Text that is not a JSON object yields an empty type and so gets no reply.
    const QString type = QJsonDocument::fromJson(payload).object().value("type").toString();
    QJsonObject reply;
    if (type == QLatin1String("ping"))
        reply = {{"type", "ping"}};
    else if (answeredRequests.contains(type))
        reply = {{"type", type}, {"error", 0}};
    if (!reply.isEmpty())
        socket->write(frame(Text, QJsonDocument(reply).toJson(QJsonDocument::Compact)));
}

void HostileOperator::onGone(QSslSocket *socket)
{
    // The test makes sure the socket is scheduled for deletion once. Deletion is deferred because
    // this runs inside the socket's own signal.
    if (m_connections.remove(socket) > 0)
        socket->deleteLater();
}

// Returns the number of Open connections written to, even when bytes is empty. The writes are
// queued by the sockets and go out from the event loop, so the count does not tell that anything
// has arrived.
int HostileOperator::toClients(const QByteArray &bytes)
{
    int clients = 0;
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->stage != Connection::Stage::Open)
            continue;
        it.key()->write(bytes);
        ++clients;
    }
    return clients;
}
