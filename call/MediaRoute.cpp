#include "call/MediaRoute.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QUdpSocket>

namespace {
// Any port does for a route look-up; the SIP one reads well in a trace.
constexpr quint16 LookupPort = 5060;
constexpr int ConnectWaitMs = 1000;

QHostAddress addressOf(const QString &host)
{
    const QHostAddress literal(host);
    if (!literal.isNull())
        return literal;
    const QList<QHostAddress> found = QHostInfo::fromName(host).addresses();
    return found.isEmpty() ? QHostAddress() : found.first();
}
} // namespace

QString localAddressTowards(const QString &host)
{
    const QHostAddress peer = addressOf(host);
    if (peer.isNull())
        return QString();
    QUdpSocket socket;
    socket.connectToHost(peer, LookupPort);
    if (!socket.waitForConnected(ConnectWaitMs))
        return QString();
    QHostAddress local = socket.localAddress();
    local.setScopeId(QString()); // a link-local scope is no part of an SDP address
    return local.isNull() ? QString() : local.toString();
}
