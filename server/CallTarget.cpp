#include "server/CallTarget.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

bool isIpv4(const QString &host)
{
    // Dotted decimal only, as QHostAddress writes it back: no "127.1", no octal, no blanks.
    QHostAddress address;
    return address.setAddress(host) && address.protocol() == QAbstractSocket::IPv4Protocol
           && address.toString() == host;
}

QString bracketedIpv6(const QString &host)
{
    const bool bracketed = host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'));
    const QString inner = bracketed ? host.mid(1, host.size() - 2) : host;
    if (!inner.contains(QLatin1Char(':')) || inner.contains(QLatin1Char('%')))
        return QString(); // a zone index has no place in a SIP URI
    QHostAddress address;
    if (!address.setAddress(inner) || address.protocol() != QAbstractSocket::IPv6Protocol)
        return QString();
    return QLatin1Char('[') + address.toString() + QLatin1Char(']');
}

bool isHostName(const QString &host)
{
    // RFC 3261 hostname: labels of letters, digits and inner hyphens; the last one
    // begins with a letter, so that "1.2.3.999" is no name.
    static const QRegularExpression name(QStringLiteral(
        "^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)*[A-Za-z](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    constexpr int MaxNameLength = 253;
    return host.size() <= MaxNameLength && name.match(host).hasMatch();
}

bool isUnreservedUserByte(char c)
{
    // RFC 3261 unreserved characters and the user-unreserved ones that carry no
    // meaning in a URI ("&=+$,"); ';', '?' and '/' are escaped too.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || QByteArrayLiteral("-_.!~*'()&=+$,").contains(c);
}

} // namespace

QString sipUriHost(const QString &host)
{
    if (isIpv4(host) || isHostName(host))
        return host;
    return bracketedIpv6(host);
}

QString escapedSipUser(const QString &user)
{
    static const char hex[] = "0123456789ABCDEF";
    QString escaped;
    const QByteArray bytes = user.toUtf8();
    for (const char c : bytes) {
        if (isUnreservedUserByte(c)) {
            escaped += QLatin1Char(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            escaped += QLatin1Char('%');
            escaped += QLatin1Char(hex[byte >> 4]);
            escaped += QLatin1Char(hex[byte & 0xF]);
        }
    }
    return escaped;
}

std::optional<QString> sipCallTarget(const QString &user, const QString &host)
{
    const QString uriHost = sipUriHost(host);
    if (uriHost.isEmpty() || user.isEmpty())
        return std::nullopt;
    return QLatin1String("sip:") + escapedSipUser(user) + QLatin1Char('@') + uriHost;
}
