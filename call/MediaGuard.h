#pragma once

#include <cstddef>
#include <cstdint>

#include <linphone/core.h>

class QHostAddress;
struct sockaddr;

// Keeps hostile RTP away from the media libraries: every stream of a call drops,
// before the library parses it, what comes from any host but the one its answer
// named and the one the call was placed to (a panel whose answer names another of
// its addresses, or 127.0.0.1, still sends from the address we called), and the
// video stream also drops the VP8 packets whose frame header makes
// mediastreamer2's depacketizer (5.1) read far past the packet. A dropped packet
// is cut to one byte, which the library counts as bad and discards, so that the
// reading of the packets behind it goes on.

// Puts the guard on every stream of the call that has none yet; engine thread,
// before the media start (the library reads the packets on its media thread).
// Returns how many transports it guarded.
int guardCallMedia(LinphoneCall *call, const QHostAddress &calledHost);

// Whether two socket addresses name the same host, the port aside; an IPv4 address
// and its IPv6-mapped form are the same host.
bool sameHost(const sockaddr *a, const sockaddr *b);

// Whether an RTP packet carrying VP8 would overrun the depacketizer: the first
// packet of a frame whose first partition is nearly 64 KiB or more. The library checks
// the frame's length against the packet in 16 bits, and then reads the frame's
// partition sizes that far away. Malformed packets are the library's to drop.
bool overrunsVp8Depacketizer(const std::uint8_t *packet, std::size_t size);
