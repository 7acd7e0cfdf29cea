#!/usr/bin/env bash
# Runs the test registrar in the foreground from RUNDIR (made if missing),
# with a certificate for localhost signed by RUNDIR/certs/ca.pem.
#   DVX_PASSWORD=... DVX_PANEL_PASSWORD=... \
#     start-kamailio.sh RUNDIR TLS_LISTEN UDP_LISTEN USER PANEL_USER
# TLS_LISTEN / UDP_LISTEN: e.g. tls:127.0.0.1:5061 and udp:127.0.0.1:5070.
# Passwords come from the environment so that they stay off the command line.
set -euo pipefail
usage="usage: start-kamailio.sh RUNDIR TLS_LISTEN UDP_LISTEN USER PANEL_USER"
run=${1:?$usage}
tls_listen=${2:?$usage}
udp_listen=${3:?$usage}
user=${4:?$usage}
panel_user=${5:?$usage}
: "${DVX_PASSWORD:?DVX_PASSWORD is not set}" "${DVX_PANEL_PASSWORD:?DVX_PANEL_PASSWORD is not set}"
here=$(cd "$(dirname "$0")" && pwd)

# Values end up between double quotes in the configuration.
for value in "$user" "$panel_user" "$DVX_PASSWORD" "$DVX_PANEL_PASSWORD"; do
  [[ $value =~ ^[A-Za-z0-9_.+-]+$ ]] || { echo "start-kamailio.sh: names and passwords: letters, digits, _ . + - only" >&2; exit 2; }
done

mkdir -p "$run"
run=$(cd "$run" && pwd)
[ -f "$run/certs/server.pem" ] || "$here/../certs/make-certs.sh" "$run/certs" localhost >/dev/null
cp "$here/kamailio.cfg" "$run/kamailio.cfg"
umask 077
cat > "$run/defines.cfg" <<CFG
#!define DVX_TLS_LISTEN $tls_listen
#!define DVX_UDP_LISTEN $udp_listen
#!define DVX_CERT "$run/certs/server.pem"
#!define DVX_KEY "$run/certs/server.key"
#!define DVX_USER "$user"
#!define DVX_PASSWORD "$DVX_PASSWORD"
#!define DVX_PANEL_USER "$panel_user"
#!define DVX_PANEL_PASSWORD "$DVX_PANEL_PASSWORD"
CFG
cd "$run"
# Ends with whoever started it: a test that dies must not leave the ports taken.
exec setpriv --pdeathsig TERM kamailio -f "$run/kamailio.cfg" -DD -E -n 1 -Y "$run" -w "$run" -P "$run/kamailio.pid"
