#!/usr/bin/env bash
# Counts the media a namespace receives and sends: every UDP datagram but SIP's
# (port 5060 on either side). "start" sets the counts to 0, "read" prints
# "received N sent N" (packets), "stop" removes them. NAME is a namespace, or
# "-" for this one. Needs root.
#   media-count.sh start|read|stop NAME
set -euo pipefail
usage="usage: media-count.sh start|read|stop NAME"
action=${1:?$usage}
name=${2:?$usage}
run=()
[ "$name" = - ] || run=(ip netns exec "$name")
case "$action" in
start)
  "${run[@]}" nft delete table inet dvxcount 2>/dev/null || true
  "${run[@]}" nft -f - <<'RULES'
table inet dvxcount {
  counter received {}
  counter sent {}
  chain in {
    type filter hook input priority -10;
    udp sport 5060 return
    udp dport 5060 return
    meta l4proto udp counter name received
  }
  chain out {
    type filter hook output priority -10;
    udp sport 5060 return
    udp dport 5060 return
    meta l4proto udp counter name sent
  }
}
RULES
  ;;
read)
  for counter in received sent; do
    packets=$("${run[@]}" nft list counter inet dvxcount "$counter" | grep -o 'packets [0-9]*' | cut -d' ' -f2)
    printf '%s %s ' "$counter" "$packets"
  done
  echo
  ;;
stop) "${run[@]}" nft delete table inet dvxcount 2>/dev/null || true ;;
*) echo "$usage" >&2; exit 2 ;;
esac
