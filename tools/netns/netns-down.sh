#!/usr/bin/env bash
# Removes a namespace made by netns-up.sh and its veth pair. Idempotent; needs root.
#   netns-down.sh NAME
set -euo pipefail
name=${1:?usage: netns-down.sh NAME}
[[ $name == dvx* ]] || { echo "netns-down.sh: NAME must start with dvx" >&2; exit 2; }
# Deleting the namespace destroys its end of the pair, and with it ours. Its name
# is a file of ip's: "ip netns list" would also report on everyone else's namespaces
# ("Peer netns reference is invalid" for one being torn down).
[ ! -e "/run/netns/$name" ] || ip netns del "$name"
ip link show "${name}-h" >/dev/null 2>&1 && ip link del "${name}-h"
exit 0
