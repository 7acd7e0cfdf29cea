#!/usr/bin/env bash
# Runs the operator's registrar and proxy for the NAT shape (kamailio-nat.cfg)
# in the foreground from RUNDIR (made if missing), with rtpengine relaying the
# media (relay, rtpengine's control socket on 127.0.0.1:22222, see
# start-rtpengine.sh) or not (direct). Run it in the operator's namespace.
#   DVX_PANEL_PASSWORD=... start-kamailio-nat.sh RUNDIR UDP_LISTEN PANEL_USER relay|direct
# UDP_LISTEN: e.g. udp:203.0.113.1:5060.
set -euo pipefail
usage="usage: start-kamailio-nat.sh RUNDIR UDP_LISTEN PANEL_USER relay|direct"
run=${1:?$usage}
udp_listen=${2:?$usage}
panel_user=${3:?$usage}
media=${4:?$usage}
: "${DVX_PANEL_PASSWORD:?DVX_PANEL_PASSWORD is not set}"
here=$(cd "$(dirname "$0")" && pwd)
for value in "$panel_user" "$DVX_PANEL_PASSWORD"; do
  [[ $value =~ ^[A-Za-z0-9_.+-]+$ ]] || { echo "start-kamailio-nat.sh: names and passwords: letters, digits, _ . + - only" >&2; exit 2; }
done
case "$media" in relay|direct) ;; *) echo "$usage" >&2; exit 2 ;; esac

mkdir -p "$run"
run=$(cd "$run" && pwd)
cp "$here/kamailio-nat.cfg" "$run/kamailio.cfg"
umask 077
cat > "$run/defines.cfg" <<CFG
#!define DVX_UDP_LISTEN $udp_listen
#!define DVX_PANEL_USER "$panel_user"
#!define DVX_PANEL_PASSWORD "$DVX_PANEL_PASSWORD"
#!define DVX_RTPENGINE "udp:127.0.0.1:22222"
CFG
[ "$media" = direct ] || echo '#!define WITH_RTPENGINE' >> "$run/defines.cfg"
cd "$run"
exec setpriv --pdeathsig TERM kamailio -f "$run/kamailio.cfg" -DD -E -n 1 -Y "$run" -w "$run" -P "$run/kamailio.pid"
