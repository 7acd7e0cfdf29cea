#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts the whole road on
# this machine, apart from the developer's own desktop and network: the client,
# the operator emulator and the SIP server (once an account is registered) in a
# network namespace of this run's own, the door-panel emulator in one behind it.
# The client has a home, configuration, data, runtime and temporary folder of
# its own in build/rehearsal/, so that it never meets an installed client of the
# same user (its settings, visits, autostart entry or instance lock); it still
# shows its windows, tray icon, notifications and sound on this desktop.
# The operator emulator stays in the foreground: it prints the activation code
# it "mails" and takes commands (ring, help, quit) typed in this terminal.
# Ending it (quit, Ctrl-C) or quitting the client ends everything started here.
# The namespaces need root: as another user, sudo is asked for them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

build=$root/build
bin="$build/bin"
state="$build/operator"
rehearsal="$build/rehearsal" # the client's own HOME and XDG folders
certs="$bin/local-certs"     # deployment.ini trusts local-certs/ca.pem beside the program
port=443                     # this build (2.24) is a production build
world=dvxr$$                 # the client, the operator emulator and the SIP server
panel_ns=dvxp$$              # the door panel, behind the world; a run killed before
                             # its clean-up leaves them, and the next one removes them
door_code=1234               # the one door code of a bare "ring"
sip_state="$state/sip-server"
sip_tls=tls:127.0.0.1:5061 # where a bare host name in the client's SIP domain leads
sip_udp=udp:127.0.0.1:5070

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# One run per build tree: a second one would build the program tree the first
# one runs and share its folders. Checked before the build, which it must not touch.
mkdir -p "$build"
exec 8>"$build/run.lock"
if ! flock -n 8; then
  echo "run.sh: another run.sh uses this build tree ($build); end it first." >&2
  exit 1
fi

bash "$root/scripts/build.sh"
mkdir -p "$state"
# The SIP engine checks the SIP server against the program's root certificate
# file, which the build lays anew from the system's authorities: add ours.
rootca="$bin/share/linphone/rootca.pem"
mkdir -p "$(dirname "$rootca")"
grep -qF "$(sed -n 2p "$certs/ca.pem")" "$rootca" 2>/dev/null || cat "$certs/ca.pem" >>"$rootca"

# The client's folders, as the end-to-end test's: Qt takes a runtime folder only
# when it is the user's own with mode 0700.
mkdir -p "$rehearsal/home" "$rehearsal/config" "$rehearsal/data" "$rehearsal/cache" "$rehearsal/tmp"
mkdir -p -m 700 "$rehearsal/runtime"
chmod 700 "$rehearsal/runtime"

# What reaches the desktop from the private folders: the display, the session bus
# and the sound server, by the paths the developer's own runtime folder gives.
user_runtime=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}
desktop_env=()
pass() { [ -z "${!1:-}" ] || desktop_env+=("$1=${!1}"); }
for name in DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE XDG_SESSION_DESKTOP DESKTOP_SESSION XDG_DATA_DIRS \
  XDG_CONFIG_DIRS QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
  QT_AUTO_SCREEN_SCALE_FACTOR LANG LANGUAGE LC_ALL LC_MESSAGES TZ; do
  pass "$name"
done
if [ -n "${XAUTHORITY:-}" ]; then
  desktop_env+=("XAUTHORITY=$XAUTHORITY")
elif [ -f "$HOME/.Xauthority" ]; then
  desktop_env+=("XAUTHORITY=$HOME/.Xauthority")
fi
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  [[ $WAYLAND_DISPLAY == /* ]] && desktop_env+=("WAYLAND_DISPLAY=$WAYLAND_DISPLAY") ||
    desktop_env+=("WAYLAND_DISPLAY=$user_runtime/$WAYLAND_DISPLAY")
fi
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  desktop_env+=("DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS")
elif [ -S "$user_runtime/bus" ]; then
  desktop_env+=("DBUS_SESSION_BUS_ADDRESS=unix:path=$user_runtime/bus")
else
  # Without one the client would have libdbus launch a bus of its own.
  desktop_env+=("DBUS_SESSION_BUS_ADDRESS=unix:path=$rehearsal/runtime/no-session-bus")
fi
if [ -n "${PULSE_SERVER:-}" ]; then
  desktop_env+=("PULSE_SERVER=$PULSE_SERVER")
elif [ -S "$user_runtime/pulse/native" ]; then
  desktop_env+=("PULSE_SERVER=unix:$user_runtime/pulse/native")
fi
client_env=(
  HOME="$rehearsal/home" XDG_CONFIG_HOME="$rehearsal/config" XDG_DATA_HOME="$rehearsal/data"
  XDG_CACHE_HOME="$rehearsal/cache" XDG_RUNTIME_DIR="$rehearsal/runtime" TMPDIR="$rehearsal/tmp"
  PATH="$PATH" "${desktop_env[@]}"
  # The rehearsal's client log holds the program's debug lines, off by default.
  QT_LOGGING_RULES="${QT_LOGGING_RULES:-domivox.*.debug=true}"
)
# A command in the world, as this user, with the client's environment only.
in_world=("${sudo[@]}" ip netns exec "$world" setpriv --reuid="$(id -u)" --regid="$(id -g)" --init-groups
  env -i "${client_env[@]}")

pids=()
cleanup() {
  trap - EXIT INT TERM
  # Everything in the two namespaces is this run's; started through sudo, it is
  # ended by root, each process by its id.
  for ns in "$world" "$panel_ns"; do
    for pid in $("${sudo[@]}" ip netns pids "$ns" 2>/dev/null); do "${sudo[@]}" kill "$pid" 2>/dev/null || true; done
  done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  "${sudo[@]}" bash "$root/tools/netns/netns-down.sh" "$panel_ns" || true
  "${sudo[@]}" bash "$root/tools/netns/netns-down.sh" "$world" || true
  echo "run.sh: everything it started has ended. It leaves, for the next run:"
  left "$rehearsal/config/Marvane/Devavavi.ini" "the client's settings (its registration)"
  left "$rehearsal/data/Domivox/visits" "its visits"
  left "$rehearsal/config/autostart/domivox.desktop" "its autostart entry, which no session reads"
  left "$state/accounts.json" "the accounts the operator emulator registered"
  left "$state/wire.jsonl" "every message on the wire"
  left "$state/client.log" "the client's debug output"
  left "$state/sip-server.log" "the SIP server's output"
  echo "  nothing outside $build; remove $rehearsal and $state to start afresh."
}
left() { [ ! -e "$1" ] || printf '  %-40s %s\n' "${1#"$root"/}" "$2"; }
trap cleanup EXIT
trap 'exit 130' INT TERM

# The world holds nothing but loopback and the link to the panel: its ports
# (443, 5061) meet nobody else's, and nothing there leaves this host.
"${sudo[@]}" bash "$root/tools/netns/netns-down.sh" "$world" # a stale one of a recycled process id
"${sudo[@]}" ip netns add "$world"
"${sudo[@]}" ip -n "$world" link set lo up
# The emulator binds this build's port as this user, in this namespace only.
"${sudo[@]}" ip netns exec "$world" sysctl -q -w net.ipv4.ip_unprivileged_port_start=$port
panel_address=$("${sudo[@]}" bash "$root/tools/netns/netns-up.sh" "$panel_ns" 1 "$world")
default_call="panel $panel_address 1 $door_code 1"
"${sudo[@]}" ip netns exec "$panel_ns" setpriv --reuid="$(id -u)" --regid="$(id -g)" --init-groups \
  env -i "${client_env[@]}" "$bin/domivox-doorpanel" --answer-delay 1000 \
  > >(sed -u 's/^/door panel: /') 2>&1 &
pids+=($!)

# The client's SIP account exists only once it is registered: its telephone
# number, "_" and the first four digits of its installation identifier, with the
# activation code as password. The SIP server follows the last registered account.
follow_accounts() {
  local root=$1 state=$2 certs=$3 sip_state=$4 sip_tls=$5 sip_udp=$6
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
# Its own errors go to the SIP server's log; the shell's only word is the
# "Terminated" of the sleep ended at the clean-up.
"${in_world[@]}" bash -c "$(declare -f follow_accounts); follow_accounts \"\$@\"" follow_accounts \
  "$root" "$state" "$certs" "$sip_state" "$sip_tls" "$sip_udp" 2>/dev/null &
pids+=($!)

operator=(
  "$bin/domivox-operator" --cert "$certs/server.pem" --key "$certs/server.key"
  --port "$port" --code-file "$state/activation-code.txt" --record "$state/wire.jsonl"
  --accounts "$state/accounts.json" --default-call "$default_call"
)
"${in_world[@]}" "${operator[@]}" <&0 &
operator_pid=$!
pids+=("$operator_pid")

# The client starts once the emulator listens, so that its first attempt succeeds.
for _ in $(seq 50); do
  "${sudo[@]}" ip netns exec "$world" ss -Hltn "sport = :$port" | grep -q LISTEN && break
  sleep 0.2
done
"${in_world[@]}" "$bin/domivox" >"$state/client.log" 2>&1 &
client=$!
pids+=("$client")

cat <<EOF
Domivox runs against the emulators of this machine, in the network namespace $world:
  operator emulator  wss://localhost:$port, in this terminal (files in build/operator/)
  door panel         $panel_address, in the network namespace $panel_ns
  SIP server         started for your account once the registration is done
  client             its folders in build/rehearsal/, its debug output in build/operator/client.log
Type in this terminal:
EOF
printf '  %-32s %s\n' \
  "ring" "a visitor rings: one door code ($door_code), click to talk" \
  "ring panel $panel_address 3 123" "a visitor rings at a panel with a keypad (3 codes)" \
  "help" "every command of the operator emulator" \
  "quit (or Ctrl-C)" "ends everything started here, as quitting the client does"

set +e
wait -n -p ended "$operator_pid" "$client"
status=$?
set -e
if [ "${ended:-}" = "$client" ]; then
  if [ "$status" -eq 0 ]; then
    echo "run.sh: the client was quit (exit code 0)."
  else
    echo "run.sh: the client ended with exit code $status; the last lines of build/operator/client.log:" >&2
    tail -n 15 "$state/client.log" | sed 's/^/  /' >&2
    exit "$status"
  fi
fi
