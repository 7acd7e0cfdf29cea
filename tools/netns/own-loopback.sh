#!/usr/bin/env bash
# Runs a command in a network namespace of its own holding nothing but loopback,
# so that the servers a test opens on the program's fixed ports (9444, 443) meet
# nobody else's: no parallel test, no other checkout, no real service.
# Needs root, or unprivileged user namespaces.
#   own-loopback.sh COMMAND [ARGUMENTS...]
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: own-loopback.sh COMMAND [ARGUMENTS...]" >&2; exit 2; }
as_root=()
if [ "$(id -u)" -eq 0 ]; then
  # The namespace left behind, held open by the command (this process once it has
  # exec'd) for what must run there: a test's X server (tests/e2e/DesktopSession).
  exec 9</proc/self/ns/net
  export DOMIVOX_HOST_NETWORK=/proc/$$/fd/9
else
  as_root=(--user --map-root-user)
fi
exec unshare "${as_root[@]}" --net -- sh -c 'ip link set lo up && exec "$@"' own-loopback "$@"
