#!/usr/bin/env bash
# Drops every UDP datagram in and out of a namespace of netns-up.sh but SIP's
# (port 5060 on either side): a network that lets a call through, never its
# picture and sound. "off" lets them through again. Needs root.
#   drop-media.sh NAME on|off
set -euo pipefail
usage="usage: drop-media.sh NAME on|off"
name=${1:?$usage}
mode=${2:?$usage}
[[ $mode == on || $mode == off ]] || { echo "$usage" >&2; exit 2; }
ip netns exec "$name" nft delete table inet dvxmedia 2>/dev/null || true
[ "$mode" = off ] && exit 0
# One port per rule: nft 1.0.6 joins "udp sport != A udp dport != B" into one
# comparison of both, which drops SIP too.
ip netns exec "$name" nft -f - <<'RULES'
table inet dvxmedia {
  chain in {
    type filter hook input priority 0;
    # An invite with its offer may come in fragments; those after the first carry no ports.
    ip frag-off & 0x1fff != 0 accept
    exthdr frag exists accept
    udp sport 5060 accept
    udp dport 5060 accept
    meta l4proto udp drop
  }
  chain out {
    type filter hook output priority 0;
    udp sport 5060 accept
    udp dport 5060 accept
    meta l4proto udp drop
  }
}
RULES
