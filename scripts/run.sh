#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts the whole road on
# this machine: the operator emulator, the door-panel emulator in a network
# namespace of its own, the SIP server once an account is registered, and the
# client. The operator emulator stays in the foreground: it prints the activation
# code it "mails" and takes commands (ring, help, quit) typed in this terminal.
# Ending it (quit, Ctrl-C) or quitting the client ends everything started here.
# The door panel's namespace needs root: as another user, sudo is asked for it.
# With DOMIVOX_RUN_NAT=cone|symmetric a second panel stands behind a building NAT
# router, this host behind a home one (tools/netns/nat-shape.sh), registered at
# an operator's Kamailio with rtpengine relaying the media (DOMIVOX_RUN_RELAY=direct:
# without the relay).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The build comes after the checks below: a run refused because another one goes
# on must not change the program tree that one uses.
bash "$root/scripts/install-deps.sh"

bin="$root/build/bin"
state="$root/build/operator"
certs="$bin/local-certs" # deployment.ini trusts local-certs/ca.pem beside the program
port=443                 # this build (2.24) is a production build
panel_ns=dvxr$$ # this run's own; a run killed before its clean-up leaves one that the next removes
door_code=1234 # the one door code of a bare "ring"
sip_state="$state/sip-server"
sip_tls=tls:127.0.0.1:5061 # where a bare host name in the client's SIP domain leads
sip_udp=udp:127.0.0.1:5070

nat=${DOMIVOX_RUN_NAT:-}
relay=${DOMIVOX_RUN_RELAY:-relay}
nat_prefix=dvxs$$ # the shape's namespaces: this prefix and h, o, b, p
case "$nat" in ""|cone|symmetric) ;; *) echo "run.sh: DOMIVOX_RUN_NAT is cone or symmetric" >&2; exit 2 ;; esac
case "$relay" in relay|direct) ;; *) echo "run.sh: DOMIVOX_RUN_RELAY is relay or direct" >&2; exit 2 ;; esac

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

if [ -n "$sudo" ] && [ "$(sysctl -n net.ipv4.ip_unprivileged_port_start)" -gt "$port" ]; then
  echo "run.sh: the emulator must listen on port $port, which this user may not bind." >&2
  echo "        Run as root, or allow it once: sudo sysctl net.ipv4.ip_unprivileged_port_start=$port" >&2
  exit 1
fi
if ss -ltn "sport = :$port" | grep -q LISTEN; then
  echo "run.sh: port $port is already taken (another run.sh, or the tests?)." >&2
  exit 1
fi

bash "$root/scripts/build.sh"
# The build made a private authority and a certificate for localhost.
mkdir -p "$state"
# The SIP engine checks the SIP server against the program's root certificate
# file, which the build lays anew from the system's authorities: add ours.
rootca="$bin/share/linphone/rootca.pem"
mkdir -p "$(dirname "$rootca")"
grep -qF "$(sed -n 2p "$certs/ca.pem")" "$rootca" 2>/dev/null || cat "$certs/ca.pem" >>"$rootca"

pids=()
cleanup() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  $sudo bash "$root/tools/netns/netns-down.sh" "$panel_ns" || true
  [ -z "$nat" ] || $sudo bash "$root/tools/netns/nat-shape.sh" down "$nat_prefix" || true
  echo "run.sh: everything it started has ended."
}
trap cleanup EXIT
trap 'exit 130' INT TERM

panel_address=$($sudo bash "$root/tools/netns/netns-up.sh" "$panel_ns")
default_call="panel $panel_address 1 $door_code 1"
$sudo ip netns exec "$panel_ns" "$bin/domivox-doorpanel" --answer-delay 1000 \
  > >(sed -u 's/^/door panel: /') 2>&1 &
pids+=($!)

# The panel behind NAT: registered at the operator's host (203.0.113.1), which
# the client calls.
start_nat_panel() {
  local operator_ns=${nat_prefix}o password
  password=$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')
  $sudo bash "$root/tools/netns/nat-shape.sh" up "$nat_prefix" "$nat"
  if [ "$relay" = relay ]; then
    $sudo ip netns exec "$operator_ns" bash "$root/tools/sip-server/start-rtpengine.sh" "$state/relay" 203.0.113.1 \
      >"$state/relay.log" 2>&1 &
    pids+=($!)
  fi
  $sudo env DVX_PANEL_PASSWORD="$password" ip netns exec "$operator_ns" \
    bash "$root/tools/sip-server/start-kamailio-nat.sh" "$state/nat-sip-server" udp:203.0.113.1:5060 panel "$relay" \
    >"$state/nat-sip-server.log" 2>&1 &
  pids+=($!)
  sleep 1
  $sudo ip netns exec "${nat_prefix}p" "$bin/domivox-doorpanel" --answer-delay 1000 --register sip:panel@203.0.113.1 \
    --proxy sip:203.0.113.1:5060 --password "$password" > >(sed -u 's/^/NAT door panel: /') 2>&1 &
  pids+=($!)
}
[ -z "$nat" ] || start_nat_panel

# The client's SIP account exists only once it is registered: its telephone
# number, "_" and the first four digits of its installation identifier, with the
# activation code as password. The SIP server follows the last registered account.
follow_accounts() {
  local seen="" server="" account user password
  trap '[ -z "$server" ] || kill "$server" 2>/dev/null; exit 0' TERM
  while sleep 1; do
    account=$(jq -r 'last // empty | "\(.tel)_\(.device_id[1:5]) \(.code)"' "$state/accounts.json" 2>/dev/null) || continue
    [ -n "$account" ] && [ "$account" != "$seen" ] || continue
    seen=$account
    read -r user password <<<"$account"
    [ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; }
    mkdir -p "$sip_state/certs"
    cp "$certs/ca.pem" "$certs/server.pem" "$certs/server.key" "$sip_state/certs/"
    DVX_PASSWORD=$password DVX_PANEL_PASSWORD=$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n') \
      bash "$root/tools/sip-server/start-kamailio.sh" "$sip_state" "$sip_tls" "$sip_udp" "$user" panel \
      >"$sip_state.log" 2>&1 &
    server=$!
    sleep 1
    if kill -0 "$server" 2>/dev/null; then
      echo "SIP server: account $user on $sip_tls; switch on \"Authentification sécurisée\" in the options to use it."
    else
      echo "SIP server: did not start for $user (see $sip_state.log)."
      server=""
    fi
  done
}
follow_accounts &
pids+=($!)

operator=(
  "$root/build/tools/operator/domivox-operator" --cert "$certs/server.pem" --key "$certs/server.key"
  --port "$port" --code-file "$state/activation-code.txt" --record "$state/wire.jsonl"
  --accounts "$state/accounts.json" --default-call "$default_call"
)
"${operator[@]}" <&0 &
operator_pid=$!
pids+=("$operator_pid")

# The client starts once the emulator listens, so that its first attempt succeeds.
for _ in $(seq 50); do
  ss -ltn "sport = :$port" | grep -q LISTEN && break
  sleep 0.2
done
"$bin/domivox" >"$state/client.log" 2>&1 &
client=$!
pids+=("$client")

nat_commands=()
[ -z "$nat" ] || nat_commands=("ring panel 203.0.113.1" "a visitor rings at the panel behind NAT ($nat, media: $relay)")
cat <<EOF
Domivox runs against the emulators of this machine:
  operator emulator  wss://localhost:$port, in this terminal (files in build/operator/)
  door panel         $panel_address, in the network namespace $panel_ns
  SIP server         started for your account once the registration is done
  client             its debug output in build/operator/client.log
Type in this terminal:
EOF
printf '  %-32s %s\n' \
  "ring" "a visitor rings: one door code ($door_code), click to talk" \
  "ring panel $panel_address 3 123" "a visitor rings at a panel with a keypad (3 codes)" \
  "${nat_commands[@]}" \
  "help" "every command of the operator emulator" \
  "quit (or Ctrl-C)" "ends everything started here, as quitting the client does"

wait -n "$operator_pid" "$client" || true
