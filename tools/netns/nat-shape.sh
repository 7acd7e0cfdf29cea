#!/usr/bin/env bash
# A field's network in namespaces: this namespace is the resident's PC behind a
# home NAT router, the door panel sits behind the building's NAT router, and the
# operator's host (SIP registrar, proxy and media relay) is on the "internet"
# between them, where neither private network is routed.
#   nat-shape.sh up PREFIX cone|symmetric|public|public-pc
#   nat-shape.sh down PREFIX
# PREFIX starts with "dvx", 11 characters at most; the namespaces are PREFIX and
# h (home router), o (operator), b (building router), p (panel). Addresses:
#   PC 10.251.1.10 -- 10.251.1.1 home router 203.0.113.2 --+
#                                                          +-- 203.0.113.1 operator
#   panel 10.251.2.10 -- 10.251.2.1 building router 203.0.113.3 --+
# The routers masquerade what leaves for the internet; "symmetric" gives every
# flow a random port (masquerade fully-random), as a symmetric NAT does.
# "public" puts the panel on the internet instead, at 203.0.113.20, with no
# building router (the home router a cone NAT); "public-pc" puts this
# namespace on the internet, at 203.0.113.30, with no home router (the building
# router a cone NAT). Here
# only a route to 203.0.113.0/24 is added: nothing leaves this host. Needs root.
set -euo pipefail
usage="usage: nat-shape.sh up PREFIX cone|symmetric|public|public-pc | down PREFIX"
action=${1:?$usage}
prefix=${2:?$usage}
[[ $prefix == dvx* && ${#prefix} -le 11 ]] || { echo "nat-shape.sh: PREFIX must start with dvx, 11 characters at most" >&2; exit 2; }
home=${prefix}h operator=${prefix}o building=${prefix}b panel=${prefix}p

down() {
  for space in "$home" "$operator" "$building" "$panel"; do
    [ ! -e "/run/netns/$space" ] || ip netns del "$space"
  done
  ip link del "${prefix}l" 2>/dev/null || true
  ip route del 203.0.113.0/24 via 10.251.1.1 2>/dev/null || true
  ip addr del 203.0.113.30/24 dev "${prefix}l" 2>/dev/null || true
}

# link NS_A IF_A NS_B IF_B: a veth pair between two namespaces ("" is this one).
link() {
  local tmp=${prefix}x
  ip link add "$tmp" type veth peer name "${tmp}y"
  if [ -n "$1" ]; then ip link set "$tmp" netns "$1"; fi
  ip link set "${tmp}y" netns "$3"
  ip ${1:+-n "$1"} link set "$tmp" name "$2"
  ip -n "$3" link set "${tmp}y" name "$4"
}

router() {
  local space=$1 random=$2
  ip netns exec "$space" sysctl -qw net.ipv4.ip_forward=1
  ip netns exec "$space" nft -f - <<RULES
table ip nat {
  chain post {
    type nat hook postrouting priority 100;
    oifname "wan" masquerade $random
  }
}
RULES
}

case "$action" in
down) down; exit 0 ;;
up) ;;
*) echo "$usage" >&2; exit 2 ;;
esac
kind=${3:?$usage}
# A test killed before its clean-up leaves its shape behind; the tests name theirs
# "dvx", a letter, their process id and the namespace's letter.
for stale in $(ip netns list 2>/dev/null | grep -o '^dvx[a-z][0-9]\+[hobp]\b' || true); do
  pid=${stale:4:-1}
  kill -0 "$pid" 2>/dev/null || ip netns del "$stale"
done
case "$kind" in cone|public|public-pc) random= ;; symmetric) random=fully-random ;; *) echo "$usage" >&2; exit 2 ;; esac
down
for space in "$home" "$operator" "$building" "$panel"; do
  ip netns add "$space"
  ip -n "$space" link set lo up
done

# The internet: a bridge in the operator's namespace.
ip -n "$operator" link add inet type bridge
ip -n "$operator" addr add 203.0.113.1/24 dev inet
ip -n "$operator" link set inet up
link "$home" wan "$operator" home
ip -n "$home" addr add 203.0.113.2/24 dev wan
ip -n "$operator" link set home master inet
ip -n "$operator" link set home up
ip -n "$home" link set wan up

if [ "$kind" = public-pc ]; then
  link "" "${prefix}l" "$operator" pc
  ip addr add 203.0.113.30/24 dev "${prefix}l"
  ip -n "$operator" link set pc master inet
  ip -n "$operator" link set pc up
  ip link set "${prefix}l" up
else
  # The home network: this namespace and the home router.
  link "" "${prefix}l" "$home" lan
  ip addr add 10.251.1.10/24 dev "${prefix}l"
  ip -n "$home" addr add 10.251.1.1/24 dev lan
  ip -n "$home" link set lan up
  ip link set "${prefix}l" up
  ip route add 203.0.113.0/24 via 10.251.1.1
  router "$home" "$random"
fi

if [ "$kind" = public ]; then
  link "$panel" eth "$operator" panel
  ip -n "$panel" addr add 203.0.113.20/24 dev eth
  ip -n "$operator" link set panel master inet
  ip -n "$operator" link set panel up
  ip -n "$panel" link set eth up
  # Without a default route the SIP library offers 127.0.0.1 for the media.
  ip -n "$panel" route add default via 203.0.113.1
  exit 0
fi
# The building's: the panel and the building router.
link "$building" wan "$operator" building
ip -n "$building" addr add 203.0.113.3/24 dev wan
ip -n "$operator" link set building master inet
ip -n "$operator" link set building up
link "$panel" eth "$building" lan
ip -n "$panel" addr add 10.251.2.10/24 dev eth
ip -n "$building" addr add 10.251.2.1/24 dev lan
for end in "$building wan" "$building lan" "$panel eth"; do
  read -r space dev <<<"$end"
  ip -n "$space" link set "$dev" up
done
ip -n "$panel" route add default via 10.251.2.1
router "$building" "$random"
