#!/usr/bin/env bash
# Makes a network namespace joined to this one by a veth pair, for a SIP peer
# that must not share our port 5060 (liblinphone binds the wildcard address).
#   netns-up.sh NAME [N [PEER]]
# NAME must start with "dvx" (at most 12 characters). The pair gets the subnet
# 10.250.N.0/30, N (1-254) being the first one free unless given: this side
# 10.250.N.1, inside the namespace 10.250.N.2, and fd00:250:N::1 / fd00:250:N::2
# for IPv6. The namespace routes everything through our side so that it can
# answer whichever local address a peer here puts in its SDP; forwarding stays
# off, so nothing goes further. With PEER (a namespace made by this script), the
# pair joins NAME to PEER instead of to this namespace. Prints the address
# inside the namespace.
# Idempotent (an existing NAME keeps its subnet); needs root.
set -euo pipefail
usage="usage: netns-up.sh NAME [N [PEER]]"
name=${1:?$usage}
n=${2:-}
peer=${3:-}
[[ $name == dvx* && ${#name} -le 12 ]] || { echo "netns-up.sh: NAME must start with dvx, 12 characters at most" >&2; exit 2; }
[[ -z $n || ( $n =~ ^[0-9]+$ && $n -ge 1 && $n -le 254 ) ]] || { echo "netns-up.sh: N must be 1-254" >&2; exit 2; }
[ -z "$peer" ] || [[ $peer == dvx* && -n $n ]] || { echo "netns-up.sh: PEER must start with dvx and needs N" >&2; exit 2; }
host_if=${name}-h
ns_if=${name}-n
here=(ip)
[ -z "$peer" ] || here=(ip -n "$peer")

# Two test runs at once must not pick the same subnet.
exec 9>/run/lock/dvx-netns.lock
flock 9

# A test killed before its clean-up (a ctest time-out) leaves its namespace behind;
# the tests name theirs "dvx", a letter and their process id.
for stale in $(ip netns list 2>/dev/null | grep -o '^dvx[a-z][0-9]\+\b' || true); do
  kill -0 "${stale:4}" 2>/dev/null || bash "$(dirname "$0")/netns-down.sh" "$stale"
done

if "${here[@]}" link show "$host_if" >/dev/null 2>&1; then
  n=$("${here[@]}" -4 -br addr show dev "$host_if" | grep -o '10\.250\.[0-9]*\.1/' | cut -d. -f3)
elif [ -z "$n" ]; then
  # Listed once and read whole: piped into "grep -q" under pipefail, a listing that
  # failed (an interrupted netlink dump, a SIGPIPE once grep had its match) read as
  # "free", and a second namespace got the first one's subnet.
  used=
  for _ in 1 2 3; do used=$(ip -4 -br addr) && break; used=; sleep 0.1; done
  [ -n "$used" ] || { echo "netns-up.sh: cannot list this namespace's addresses" >&2; exit 1; }
  for candidate in $(seq 1 254); do
    [[ $used == *" 10.250.$candidate.1/"* ]] || { n=$candidate; break; }
  done
fi
[ -n "$n" ] || { echo "netns-up.sh: no free subnet" >&2; exit 1; }
host_addr=10.250.$n.1
ns_addr=10.250.$n.2
host_addr6=fd00:250:$n::1
ns_addr6=fd00:250:$n::2

[ -e "/run/netns/$name" ] || ip netns add "$name"
if ! "${here[@]}" link show "$host_if" >/dev/null 2>&1; then
  "${here[@]}" link add "$host_if" type veth peer name "$ns_if"
  "${here[@]}" link set "$ns_if" netns "$name"
fi
"${here[@]}" addr replace "$host_addr/30" dev "$host_if"
"${here[@]}" addr replace "$host_addr6/64" dev "$host_if" nodad
"${here[@]}" link set "$host_if" up
ip -n "$name" addr replace "$ns_addr/30" dev "$ns_if"
ip -n "$name" addr replace "$ns_addr6/64" dev "$ns_if" nodad
ip -n "$name" link set "$ns_if" up
ip -n "$name" link set lo up
ip -n "$name" route replace default via "$host_addr"
ip -n "$name" -6 route replace default via "$host_addr6"
echo "$ns_addr"
