#pragma once

#include <QString>

#include <optional>

// The door panel's SIP address built from a call request's "LOGIN_TO_CALL" and
// "ip_adress". Both come from the server: the host must be a plain host and the
// user part is escaped, so that neither can add parameters, headers, a port or a
// transport of its own to the INVITE.

// The host as it goes into a SIP URI: an IPv4 address in dotted decimal, an IPv6
// address (given with or without brackets) in brackets, or a host name; empty for
// anything else.
QString sipUriHost(const QString &host);

// The user part with every character that is not an unreserved one percent-encoded
// (UTF-8), ';', '?', '%' and '@' included.
QString escapedSipUser(const QString &user);

// "sip:" + user + "@" + host, or nothing when the host is not a plain host or
// there is no user to call.
std::optional<QString> sipCallTarget(const QString &user, const QString &host);
