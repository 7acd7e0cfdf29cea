#!/usr/bin/env bash
# Removes a namespace made by netns-up.sh and its veth pair. Idempotent; needs root.
#   netns-down.sh NAME
set -euo pipefail
name=${1:?usage: netns-down.sh NAME}
[[ $name == dvx* ]] || { echo "netns-down.sh: NAME must start with dvx" >&2; exit 2; }
# Deleting the namespace destroys its end of the pair, and with it ours.
ip netns list | grep -qw "^$name" && ip netns del "$name"
ip link show "${name}-h" >/dev/null 2>&1 && ip link del "${name}-h"
exit 0
