#!/usr/bin/env bash
# Runs a command in a network namespace of its own holding nothing but loopback,
# so that the servers a test opens on the program's fixed ports (9444, 443) meet
# nobody else's: no parallel test, no other checkout, no real service.
# Needs root, or unprivileged user namespaces.
#   own-loopback.sh COMMAND [ARGUMENTS...]
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: own-loopback.sh COMMAND [ARGUMENTS...]" >&2; exit 2; }
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(--user --map-root-user)
exec unshare "${as_root[@]}" --net -- sh -c 'ip link set lo up && exec "$@"' own-loopback "$@"
