#pragma once

#include <QString>

// Where the media of a call go out from: this host's own address on its route
// to the peer, in the peer's address family. The SIP library would otherwise
// put the address of its default route (often IPv6, or 127.0.0.1 with none, or
// the registrar's route) in the offer.

// The address this host sends from to reach host (an address, or a name
// looked up first): a connected UDP socket's own address; no datagram is sent.
// Empty when host is unknown or there is no route to it.
QString localAddressTowards(const QString &host);
