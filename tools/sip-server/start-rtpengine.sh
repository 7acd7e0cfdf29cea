#!/usr/bin/env bash
# Runs rtpengine, the media relay of kamailio-nat.cfg, in the foreground on
# ADDRESS (the operator's public address), forwarding in user space only (no
# kernel module: --table=-1), controlled by Kamailio on 127.0.0.1:22222 (ng
# protocol), media ports 30000-30999. Run it in the operator's namespace.
#   start-rtpengine.sh RUNDIR ADDRESS
set -euo pipefail
usage="usage: start-rtpengine.sh RUNDIR ADDRESS"
run=${1:?$usage}
address=${2:?$usage}
mkdir -p "$run"
run=$(cd "$run" && pwd)
exec setpriv --pdeathsig TERM rtpengine --config-file=none --interface="$address" --listen-ng=127.0.0.1:22222 \
  --port-min=30000 --port-max=30999 --table=-1 --foreground --log-stderr --pidfile="$run/rtpengine.pid"
