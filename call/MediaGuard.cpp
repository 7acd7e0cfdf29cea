#include "call/MediaGuard.h"

#include "core/LogCategories.h"

#include <QByteArray>
#include <QDebug>
#include <QHostAddress>

#include <ortp/ortp.h>
#include <ortp/rtpsession.h>

#include <cstring>
#include <mutex>

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#endif

namespace {
constexpr std::size_t RtpHeaderSize = 12;
constexpr std::size_t Vp8FrameTagSize = 3;
// The depacketizer adds the frame tag, the key frame's 7 more bytes and up to seven
// 3-byte partition sizes to the first partition's length, then compares in 16 bits.
constexpr std::uint32_t LargestCheckedPartition = 0xFFFF - Vp8FrameTagSize - 7 - 3 * 7;
// What a dropped packet is cut to: too short for RTP and RTCP alike.
constexpr int DroppedSize = 1;

struct GuardedStream
{
    bool video = false;
    bool rtp = false;
    sockaddr_storage calledHost{};
    bool foreignHostTold = false;
};

// Held while a guard is made, while a packet is checked and before a guard goes:
// the library hands its transports to its media thread and back with locks of its
// own, which ThreadSanitizer cannot see (our libraries are not instrumented).
std::mutex guardsLock;

QString hostText(const sockaddr *address)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

// The 16 bytes of an IPv6 address, an IPv4 one in its mapped form; false for another family.
bool hostBytes(const sockaddr *address, std::uint8_t bytes[16])
{
    if (address->sa_family == AF_INET) {
        static const std::uint8_t mappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
        std::memcpy(bytes, mappedPrefix, sizeof mappedPrefix);
        std::memcpy(bytes + 12, &reinterpret_cast<const sockaddr_in *>(address)->sin_addr, 4);
        return true;
    }
    if (address->sa_family == AF_INET6) {
        std::memcpy(bytes, &reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr, 16);
        return true;
    }
    return false;
}

// Where the RTP payload of a packet begins; false when the header does not fit.
bool rtpPayloadOffset(const std::uint8_t *packet, std::size_t size, std::size_t *offset)
{
    if (size < RtpHeaderSize || (packet[0] >> 6) != 2)
        return false;
    std::size_t at = RtpHeaderSize + 4 * std::size_t(packet[0] & 0x0F);
    if (packet[0] & 0x10) {
        if (at + 4 > size)
            return false;
        at += 4 + 4 * ((std::size_t(packet[at + 2]) << 8) | packet[at + 3]);
    }
    if (at > size)
        return false;
    *offset = at;
    return true;
}

bool isVp8(RtpSession *session, int payloadType)
{
    const RtpProfile *profile = rtp_session_get_recv_profile(session);
    const PayloadType *type = profile ? rtp_profile_get_payload(profile, payloadType) : nullptr;
    return type && type->mime_type && qstricmp(type->mime_type, "VP8") == 0;
}

int onSend(RtpTransportModifier *, mblk_t *message)
{
    return int(msgdsize(message));
}

int onReceive(RtpTransportModifier *modifier, mblk_t *message)
{
    const auto size = std::size_t(message->b_wptr - message->b_rptr);
    const std::lock_guard<std::mutex> locker(guardsLock);
    RtpSession *session = modifier->session;
    auto *stream = static_cast<GuardedStream *>(modifier->data);
    // Set by the library before it reads a packet: without it nothing can be checked.
    if (!session)
        return DroppedSize;
    const auto *peer = reinterpret_cast<const sockaddr *>(&session->rtp.gs.rem_addr);
    const auto *source = reinterpret_cast<const sockaddr *>(&message->net_addr);
    if (!sameHost(source, peer) && !sameHost(source, reinterpret_cast<const sockaddr *>(&stream->calledHost))) {
        if (!stream->foreignHostTold) {
            stream->foreignHostTold = true;
            qCDebug(lcCall).noquote() << "Media from" << hostText(source) << "dropped: the answer named"
                                      << hostText(peer);
        }
        return DroppedSize;
    }
    if (stream->video && stream->rtp && size >= RtpHeaderSize && isVp8(session, message->b_rptr[1] & 0x7F)
        && overrunsVp8Depacketizer(message->b_rptr, size))
        return DroppedSize;
    return int(size);
}

void destroy(RtpTransportModifier *modifier)
{
    {
        const std::lock_guard<std::mutex> locker(guardsLock);
        delete static_cast<GuardedStream *>(modifier->data);
    }
    ortp_free(modifier);
}

sockaddr_storage socketAddress(const QHostAddress &host)
{
    sockaddr_storage address{};
    if (host.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *v4 = reinterpret_cast<sockaddr_in *>(&address);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(host.toIPv4Address());
    } else if (host.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *v6 = reinterpret_cast<sockaddr_in6 *>(&address);
        v6->sin6_family = AF_INET6;
        const Q_IPV6ADDR bytes = host.toIPv6Address();
        std::memcpy(&v6->sin6_addr, bytes.c, sizeof bytes.c);
    }
    return address;
}

void guardTransport(RtpTransport *transport, bool video, bool rtp, const sockaddr_storage &calledHost)
{
    auto *modifier = static_cast<RtpTransportModifier *>(ortp_malloc0(sizeof(RtpTransportModifier)));
    {
        const std::lock_guard<std::mutex> locker(guardsLock);
        auto *stream = new GuardedStream;
        stream->video = video;
        stream->rtp = rtp;
        stream->calledHost = calledHost;
        modifier->data = stream;
    }
    modifier->t_process_on_send = &onSend;
    modifier->t_process_on_receive = &onReceive;
    modifier->t_destroy = &destroy;
    // Appended last, it sees each received packet first.
    meta_rtp_transport_append_modifier(transport, modifier);
}
} // namespace

int guardCallMedia(LinphoneCall *call, const QHostAddress &calledHost)
{
    const sockaddr_storage called = socketAddress(calledHost);
    int guarded = 0;
    const int streams = linphone_call_get_stream_count(call);
    for (int i = 0; i < streams; ++i) {
        const bool video = linphone_call_get_stream_type(call, i) == MSVideo;
        RtpTransport *rtp = linphone_call_get_meta_rtp_transport(call, i);
        RtpTransport *rtcp = linphone_call_get_meta_rtcp_transport(call, i);
        if (rtp) {
            guardTransport(rtp, video, true, called);
            ++guarded;
        }
        if (rtcp) {
            guardTransport(rtcp, video, false, called);
            ++guarded;
        }
    }
    return guarded;
}

bool sameHost(const sockaddr *a, const sockaddr *b)
{
    std::uint8_t first[16];
    std::uint8_t second[16];
    return hostBytes(a, first) && hostBytes(b, second) && std::memcmp(first, second, sizeof first) == 0;
}

bool overrunsVp8Depacketizer(const std::uint8_t *packet, std::size_t size)
{
    std::size_t at = 0;
    if (!rtpPayloadOffset(packet, size, &at) || at >= size)
        return false;
    // The payload descriptor, read as the depacketizer reads it.
    const std::uint8_t first = packet[at++];
    const bool startOfFirstPartition = (first & 0x10) && (first & 0x07) == 0;
    if (first & 0x80) {
        if (at >= size)
            return false;
        const std::uint8_t extension = packet[at++];
        if (extension & 0x80) // picture id, 7 or 15 bits
            at += (at < size && (packet[at] & 0x80)) ? 2 : 1;
        if (extension & 0x40) // TL0PICIDX
            ++at;
        if (extension & 0x30) // TID, KEYIDX
            ++at;
    }
    if (!startOfFirstPartition)
        return false;
    // A frame tag split across packets cannot be checked: no encoder sends one.
    if (at + Vp8FrameTagSize > size)
        return true;
    const std::uint32_t tag = packet[at] | (std::uint32_t(packet[at + 1]) << 8) | (std::uint32_t(packet[at + 2]) << 16);
    return (tag >> 5) > LargestCheckedPartition;
}
