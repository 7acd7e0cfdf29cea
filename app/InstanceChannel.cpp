// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InstanceChannel.h"

#include <QLocalSocket>

namespace {
// Each blocking wait in send() gets this limit on its own, so a send whose connecting, writing and
// reading all stall can last longer than 2 s.
constexpr int WaitMs = 2000;
// A request and its line end; anything longer is no request of ours.
constexpr qint64 LongestRequest = 64;
constexpr char Taken[] = "ok\n";
} // namespace

InstanceChannel::InstanceChannel(QObject *parent)
    : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        }
    });
}

bool InstanceChannel::listen(const QString &path)
{
    // On Unix a socket file left behind makes listen() fail with the address in use. A live
    // instance's file would go just the same, so the caller must hold the instance lock first.
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void InstanceChannel::read(QLocalSocket *socket)
{
    // A request may arrive in pieces: an unfinished line stays buffered until the next readyRead,
    // unless it has outgrown the limit.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > LongestRequest)
            socket->abort();
        return;
    }
    const QByteArray request = socket->readLine(LongestRequest).trimmed();
    if (request == AnswerRequest) {
        socket->write(Taken);
        emit answerRequested();
    }
    // Bytes still waiting are written before the socket closes, so the "ok" gets out.
    socket->disconnectFromServer();
}

bool InstanceChannel::send(const QString &path, const QByteArray &request)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(WaitMs))
        return false;
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(WaitMs))
        return false;
    // Ends on a whole line, a time-out or a hang-up; without a reply readLine() is empty and the
    // result false.
    while (!socket.canReadLine() && socket.waitForReadyRead(WaitMs)) { }
    return socket.readLine() == Taken;
}
