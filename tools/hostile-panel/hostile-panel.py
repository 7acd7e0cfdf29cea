#!/usr/bin/python3
"""A hostile door panel for tests: a bare SIP user agent on UDP that answers every
INVITE, either with an SDP answer read from a file as it stands, or with a plain
answer (PCMU and the offer's VP8) followed by RTP packets replayed from a file to
the caller's video port. Each file of packets holds, for each packet, a 2-byte
big-endian length and the packet; its payload type is rewritten to the one the
offer gave VP8.

  hostile-panel.py serve [--port N] [--hangup-after S] [--answer SDPFILE | --replay PACKETFILE]
  hostile-panel.py send PACKETFILE ADDRESS PORT PAYLOADTYPE

Prints READY, INVITE <call-id>, OFFER video <address> <port> <vp8-payload-type>,
VP8 FMTP <its parameters>,
REPLAYED <count>, ACK, BYE, MESSAGE <text>, HANGUP, one per line."""

import argparse
import re
import socket
import sys
import threading
import time
import uuid

MEDIA_PORTS = (40000, 40002)  # audio, video: the replay is sent from the video one
REPLAY_SPACING_S = 0.02


def say(line):
    print(line, flush=True)


def read_packets(path):
    data = open(path, 'rb').read()
    packets, at = [], 0
    while at + 2 <= len(data):
        size = int.from_bytes(data[at:at + 2], 'big')
        packets.append(bytearray(data[at + 2:at + 2 + size]))
        at += 2 + size
    return packets


def send_packets(sock, packets, target, payload_type):
    for packet in packets:
        packet[1] = (packet[1] & 0x80) | payload_type
        sock.sendto(bytes(packet), target)
        time.sleep(REPLAY_SPACING_S)
    say('REPLAYED %d' % len(packets))


def split_message(data):
    head, _, body = data.partition(b'\r\n\r\n')
    lines = head.decode('utf-8', 'replace').split('\r\n')
    headers = []
    for line in lines[1:]:
        name, _, value = line.partition(':')
        headers.append((name.strip(), value.strip()))
    return lines[0], headers, body


def header(headers, *names):
    wanted = [n.lower() for n in names]
    return [value for name, value in headers if name.lower() in wanted]


def video_offer(body):
    """The offer's connection address, video port, profile, VP8 payload type and its parameters."""
    text = body.decode('utf-8', 'replace')
    address = None
    port = None
    proto = 'RTP/AVP'
    vp8 = None
    parameters = {}
    in_video = False
    for line in text.splitlines():
        if line.startswith('c=') and (address is None or in_video):
            address = line.split()[-1]
        elif line.startswith('m='):
            fields = line[2:].split()
            in_video = fields[0] == 'video'
            if in_video:
                port, proto = int(fields[1]), fields[2]
        elif in_video:
            match = re.match(r'a=rtpmap:(\d+) VP8/', line, re.IGNORECASE)
            if match:
                vp8 = int(match.group(1))
            match = re.match(r'a=fmtp:(\d+) (.*)', line)
            if match:
                parameters[int(match.group(1))] = match.group(2).strip()
    return address, port, proto, vp8, parameters.get(vp8, '')


def plain_answer(own_address, proto, vp8):
    lines = ['v=0', 'o=panel 1 1 IN IP4 %s' % own_address, 's=panel', 'c=IN IP4 %s' % own_address, 't=0 0',
             'm=audio %d RTP/AVP 0' % MEDIA_PORTS[0], 'a=rtpmap:0 PCMU/8000',
             'm=video %d %s %d' % (MEDIA_PORTS[1], proto, vp8), 'a=rtpmap:%d VP8/90000' % vp8]
    return ('\r\n'.join(lines) + '\r\n').encode()


class Panel:
    def __init__(self, port, answer_file, replay_file, hangup_after):
        self.hangup_after = hangup_after
        self.sip = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sip.bind(('0.0.0.0', port))
        self.port = port
        self.answer = open(answer_file, 'rb').read() if answer_file else None
        self.packets = read_packets(replay_file) if replay_file else None
        self.media = []
        for media_port in MEDIA_PORTS:
            media = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            media.bind(('0.0.0.0', media_port))
            self.media.append(media)
        self.answered = {}  # call id -> 200 OK sent, for retransmitted INVITEs
        self.tag = uuid.uuid4().hex[:10]

    def reply(self, headers, status, source, body=b'', extra=()):
        lines = ['SIP/2.0 ' + status]
        lines += ['Via: ' + via for via in header(headers, 'via', 'v')]
        lines += ['From: ' + header(headers, 'from', 'f')[0]]
        to = header(headers, 'to', 't')[0]
        if ';tag=' not in to:
            to += ';tag=' + self.tag
        lines += ['To: ' + to, 'Call-ID: ' + header(headers, 'call-id', 'i')[0],
                  'CSeq: ' + header(headers, 'cseq')[0]]
        lines += list(extra)
        lines += ['Content-Length: %d' % len(body)]
        message = ('\r\n'.join(lines) + '\r\n\r\n').encode() + body
        self.sip.sendto(message, source)
        return message

    def on_invite(self, headers, body, source):
        call_id = header(headers, 'call-id', 'i')[0]
        if call_id in self.answered:
            self.sip.sendto(self.answered[call_id], source)
            return
        say('INVITE ' + call_id)
        address, port, proto, vp8, vp8_parameters = video_offer(body)
        say('OFFER video %s %s %s' % (address, port, vp8))
        say('VP8 FMTP ' + vp8_parameters)
        own = self.sip.getsockname()[0]
        if own == '0.0.0.0':
            probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            probe.connect(source)
            own = probe.getsockname()[0]
            probe.close()
        answer = self.answer if self.answer is not None else plain_answer(own, proto, vp8 if vp8 else 96)
        contact = 'Contact: <sip:panel@%s:%d>' % (own, self.port)
        self.answered[call_id] = self.reply(headers, '200 OK', source, answer,
                                            (contact, 'Content-Type: application/sdp'))
        if self.hangup_after is not None:
            threading.Timer(self.hangup_after, self.hang_up, (headers, source)).start()
        if self.packets and address and port and vp8 is not None:
            threading.Thread(target=send_packets, args=(self.media[1], [bytearray(p) for p in self.packets],
                                                        (address, port), vp8), daemon=True).start()

    def hang_up(self, invite_headers, source):
        """A BYE for the dialog of the INVITE, to its contact's address as it came."""
        own = self.sip.getsockname()
        to = header(invite_headers, 'from', 'f')[0]
        ours = header(invite_headers, 'to', 't')[0] + ';tag=' + self.tag
        target = re.search(r'<([^>]*)>', header(invite_headers, 'contact', 'm')[0]).group(1)
        lines = ['BYE %s SIP/2.0' % target,
                 'Via: SIP/2.0/UDP %s:%d;branch=z9hG4bK%s' % (own[0], self.port, uuid.uuid4().hex[:12]),
                 'Max-Forwards: 70', 'From: ' + ours, 'To: ' + to,
                 'Call-ID: ' + header(invite_headers, 'call-id', 'i')[0], 'CSeq: 2 BYE', 'Content-Length: 0']
        self.sip.sendto(('\r\n'.join(lines) + '\r\n\r\n').encode(), source)
        say('HANGUP')

    def run(self):
        say('READY')
        while True:
            data, source = self.sip.recvfrom(65535)
            start, headers, body = split_message(data)
            method = start.split(' ', 1)[0]
            if method == 'INVITE':
                self.on_invite(headers, body, source)
            elif method == 'ACK':
                say('ACK')
            elif method in ('BYE', 'MESSAGE', 'OPTIONS', 'CANCEL', 'UPDATE', 'INFO'):
                if method == 'BYE':
                    say('BYE')
                elif method == 'MESSAGE':
                    say('MESSAGE ' + body.decode('utf-8', 'replace'))
                self.reply(headers, '200 OK', source)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest='command', required=True)
    serve = commands.add_parser('serve')
    serve.add_argument('--port', type=int, default=5060)
    serve.add_argument('--hangup-after', type=float)
    what = serve.add_mutually_exclusive_group()
    what.add_argument('--answer')
    what.add_argument('--replay')
    send = commands.add_parser('send')
    send.add_argument('packets')
    send.add_argument('address')
    send.add_argument('port', type=int)
    send.add_argument('payload_type', type=int)
    options = parser.parse_args()
    if options.command == 'send':
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        send_packets(sock, read_packets(options.packets), (options.address, options.port), options.payload_type)
        return 0
    Panel(options.port, options.answer, options.replay, options.hangup_after).run()
    return 0


if __name__ == '__main__':
    sys.exit(main())
