# Shared by the benchmark scripts (sourced, not run), which bench/run.sh starts
# inside a network namespace of their own: a private world for the real client
# (program tree, HOME, TMPDIR, tray, sound server, operator, door panel,
# registrar), event time stamps, statistics and the results files.
# Every process started here is recorded and ended by its id on exit.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
work=$build/bench-work/${BENCH_NAME:?}
results=$root/bench/results

# One account, known to the operator and, for the TLS path, to the registrar.
tel=0600000000
mail=bench@localhost
uuid="{abcd0000-0000-4000-8000-000000000000}"
code=482915                 # the activation code, also the SIP password
sip_user=${tel}_abcd        # what the client derives from TEL and UUID
panel_password=bench-panel
panel_ns=${BENCH_PANEL_NS:?}  # the door panel's namespace, made by bench/run.sh
panel_ns_address=10.250.${BENCH_PANEL_NET:?}.2
panel_registered_port=5090  # the panel behind the registrar, on this host
operator_port=443           # this build is a production build
registrar_tls_port=5061
registrar_udp_port=5070
timeout_s=20                # longest wait for any one event

export TZ=UTC               # every time stamp below is read as UTC
# Millisecond stamps on the client's debug output, read back by debug_after.
export QT_MESSAGE_PATTERN='%{time yyyy-MM-ddThh:mm:ss.zzz} %{message}'
# The program's debug lines, off by default, are what the figures are read from.
export QT_LOGGING_RULES='domivox.*.debug=true'

pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    wait "${pids[i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'exit 143' TERM INT

die() { echo "bench: $*" >&2; exit 1; }

# Prefixes each line read with the time it was read, in seconds since the epoch.
stamp_lines() {
  local line
  while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done
}

# Starts a command in the background, its output stamped line by line into FILE;
# $! stays the command itself, so that ending it ends the stamping too.
start_stamped() {
  local file=$1
  shift
  "$@" > >(stamp_lines > "$file") 2>&1 &
  pids+=($!)
}

start_bg() {
  local file=$1
  shift
  "$@" > "$file" 2>&1 &
  pids+=($!)
}

# Waits (bounded) until FILE has a line matching the extended regex, after line FROM.
wait_line() {
  local file=$1 pattern=$2 from=${3:-0} i
  for ((i = 0; i < timeout_s * 100; i++)); do
    tail -n +"$((from + 1))" "$file" 2>/dev/null | grep -qE -- "$pattern" && return 0
    sleep 0.01
  done
  return 1
}

lines_of() { [ -f "$1" ] && wc -l < "$1" || echo 0; }

# The epoch time of the first line after line FROM of a stamped file that matches.
stamp_after() {
  local file=$1 pattern=$2 from=${3:-0}
  tail -n +"$((from + 1))" "$file" | grep -E -m1 -- "$pattern" | cut -d' ' -f1
}

# Epoch seconds of an ISO time (UTC) such as Qt writes.
epoch_of_iso() { date -u -d "${1%Z}Z" +%s.%N; }

# The epoch time of the first line after line FROM of the client's debug output
# (QT_MESSAGE_PATTERN above) that matches.
debug_after() {
  local file=$1 pattern=$2 from=${3:-0} iso
  iso=$(tail -n +"$((from + 1))" "$file" | grep -E -m1 -- "$pattern" | cut -d' ' -f1)
  [ -n "$iso" ] && epoch_of_iso "$iso"
}

# The epoch time of the first operator record after line FROM whose direction is
# DIR and whose text matches.
wire_after() {
  local dir=$1 pattern=$2 from=${3:-0} iso
  iso=$(tail -n +"$((from + 1))" "$work/wire.jsonl" | grep -F "\"dir\":\"$dir\"" | grep -E -m1 -- "$pattern" \
    | sed -E 's/.*"time":"([^"]+)".*/\1/')
  [ -n "$iso" ] && epoch_of_iso "$iso"
}

# Milliseconds from A to B (epoch seconds), or empty when either is missing.
ms_between() {
  [ -n "${1:-}" ] && [ -n "${2:-}" ] && awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

# The median of the numbers in FILE, one a line; nothing when there are none.
median_of() {
  [ -s "$1" ] || return 0
  sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# "median [min-max] (n=count)" of the numbers in FILE; "-" when there are none.
summary() {
  [ -s "$1" ] || { echo "-"; return; }
  printf '%.1f [%.1f-%.1f] (n=%d)\n' "$(median_of "$1")" "$(sort -g "$1" | head -1)" "$(sort -g "$1" | tail -1)" \
    "$(wc -l < "$1")"
}

machine() {
  echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(free -m | awk '/^Mem:/ { printf "%.1f GiB", $2 / 1024 }') memory, $(uname -sr), Debian $(cat /etc/debian_version)"
  echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'), commit ${BENCH_COMMIT:?}"
}

# Writes the results file of this benchmark from standard input (a Markdown body)
# with the machine and the command in front, and prints it. A benchmark with
# variants names its file and its command's settings (BENCH_VARIANT, BENCH_SETTINGS).
write_results() {
  local file=$results/$BENCH_NAME${BENCH_VARIANT:+-$BENCH_VARIANT}.md
  mkdir -p "$results"
  {
    echo "# ${BENCH_TITLE:?}"
    echo
    echo "Command: \`${BENCH_SETTINGS:+$BENCH_SETTINGS }bash bench/run.sh $BENCH_NAME\`"
    echo
    machine | sed 's/$/  /'
    echo
    cat
  } > "$file"
  cat "$file"
}

fresh_work() {
  rm -rf "$work"
  mkdir -p "$work"
}

# A copy of the program tree, so that the benchmark's certificates and root
# certificate never touch build/bin.
make_program_tree() {
  cp -a "$build/bin" "$work/bin"
  bash "$root/tools/certs/make-certs.sh" "$work/certs" localhost > /dev/null
  mkdir -p "$work/bin/local-certs"
  cp "$work/certs/ca.pem" "$work/bin/local-certs/ca.pem"
  cp "$work/certs/ca.pem" "$work/bin/share/linphone/rootca.pem"
}

# The client's private home, registered (situation 4), with the given
# "mode_display_call" and "auth".
make_client_home() {
  local display_call=$1 auth=$2
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config TMPDIR=$work/tmp
  mkdir -p "$XDG_CONFIG_HOME/Marvane" "$TMPDIR"
  cat > "$XDG_CONFIG_HOME/Marvane/Devavavi.ini" << INI
[General]
IMPORT=true
ETAT=4
TEL=$tel
MAIL=$mail
UUID=$uuid
CODE=$code
mode_display_call=$display_call
auth=$auth
INI
  printf '[{"tel":"%s","email":"%s","device_id":"%s","code":"%s"}]\n' "$tel" "$mail" "$uuid" "$code" \
    > "$work/accounts.json"
}

port_free() { ! ss -Hln "sport = :$1" 2>/dev/null | grep -q .; }

start_xserver_tray() {
  local n
  DISPLAY= # never the caller's display
  for n in $(seq 150 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then DISPLAY=:$n; break; fi
  done
  [ -n "$DISPLAY" ] || die "no free X display number"
  export DISPLAY
  start_bg "$work/xvfb.log" Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp
  xvfb_pid=$!
  local i
  for ((i = 0; i < 500; i++)); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.01; done
  # Every map and reparent under the root window, stamped as it happens: there
  # is no window manager, so a reparent is a tray embedding its icon.
  start_stamped "$work/x-events.log" stdbuf -oL xev -root -event substructure
  start_bg "$work/trayer.log" trayer --edge top --align right --widthtype pixel --width 120 --height 32
  for ((i = 0; i < 500; i++)); do xwininfo -root -tree 2>/dev/null | grep -q '"panel"' && return 0; sleep 0.01; done
  die "trayer did not start"
}

# A sound server with a speaker and a microphone, as on a resident's PC.
start_sound_server() {
  export XDG_RUNTIME_DIR=$work/run
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # Off the session bus: another server there would end this one.
  DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/no-bus DISPLAY= start_bg "$work/pulse.log" \
    pulseaudio --daemonize=no --exit-idle-time=-1 --log-level=error -n -L module-native-protocol-unix \
    -L "module-null-sink sink_name=spk" -L "module-null-source source_name=mic"
  local i
  for ((i = 0; i < 500; i++)); do pactl info > /dev/null 2>&1 && break; sleep 0.01; done
  pactl info > /dev/null 2>&1 || die "pulseaudio did not start"
  # A new playback stream is the ringtone starting to sound.
  start_stamped "$work/sound-events.log" stdbuf -oL pactl subscribe
}

# The operator emulator, its commands written to fd 3.
start_operator() {
  port_free "$operator_port" || die "port $operator_port is taken: the client of this build must reach its operator there"
  mkfifo "$work/operator.in"
  exec 3<> "$work/operator.in" # opened both ways, so that neither end waits for the other
  # Its input redirected here: a command put in the background gets /dev/null otherwise.
  "$build/bin/domivox-operator" --cert "$work/certs/server.pem" --key "$work/certs/server.key" \
    --port "$operator_port" --record "$work/wire.jsonl" --accounts "$work/accounts.json" \
    < "$work/operator.in" > "$work/operator.log" 2>&1 &
  pids+=($!)
  wait_line "$work/operator.log" '^listening' || die "operator did not start: $(cat "$work/operator.log")"
}

operator() { echo "$*" >&3; }

# The door panel in its own network namespace, as a real panel on port 5060.
start_panel_in_namespace() {
  start_stamped "$work/panel-udp.log" ip netns exec "$panel_ns" "$work/bin/domivox-doorpanel" "$@"
  wait_line "$work/panel-udp.log" ' READY' || die "door panel did not start: $(cat "$work/panel-udp.log")"
}

# The registrar (Kamailio over TLS for the client) and the door panel registered to it.
start_registrar_and_panel() {
  local p
  for p in "$registrar_tls_port" "$registrar_udp_port" "$panel_registered_port"; do
    port_free "$p" || die "port $p is taken (a test using the registrar may be running)"
  done
  mkdir -p "$work/sip-server"
  cp -r "$work/certs" "$work/sip-server/certs"
  DVX_PASSWORD=$code DVX_PANEL_PASSWORD=$panel_password start_bg "$work/kamailio.log" \
    bash "$root/tools/sip-server/start-kamailio.sh" "$work/sip-server" "tls:127.0.0.1:$registrar_tls_port" \
    "udp:127.0.0.1:$registrar_udp_port" "$sip_user" panel
  local i
  for ((i = 0; i < 1500; i++)); do ! port_free "$registrar_tls_port" && break; sleep 0.01; done
  port_free "$registrar_tls_port" && die "registrar did not start: $(cat "$work/kamailio.log")"
  start_stamped "$work/panel-tls.log" "$work/bin/domivox-doorpanel" --port "$panel_registered_port" \
    --register sip:panel@127.0.0.1 --proxy "sip:127.0.0.1:$registrar_udp_port" --password "$panel_password" "$@"
  wait_line "$work/panel-tls.log" ' REGISTERED' || die "door panel did not register: $(cat "$work/panel-tls.log")"
}

# barecall's options for the TLS path: the client's account, as the client registers it.
bare_tls_options=(--register "sip:$sip_user@127.0.0.1" --proxy "sip:localhost;transport=tls" --password "$code"
  --ca "$work/certs/ca.pem")

# The real client, its debug output (time-stamped by Qt) in client.log.
start_client() {
  client_start=$EPOCHREALTIME
  start_bg "$work/client.log" "$work/bin/domivox"
  client_pid=$!
}

# Starts the client and waits until the operator has accepted its login.
start_logged_in_client() {
  local from
  from=$(lines_of "$work/wire.jsonl")
  start_client
  wait_line "$work/wire.jsonl" '"dir":"out".*\\"type\\":\\"login\\"' "$from" \
    || die "the client did not log in: $(tail -5 "$work/client.log")"
  # The answer on the wire is read by the client a moment later.
  wait_line "$work/client.log" 'Message received: .*login' || true
}

stop_client() {
  kill "$client_pid" 2>/dev/null || true
  wait "$client_pid" 2>/dev/null || true
}

# Appends the milliseconds from A to B to FILE, when both are known.
record_ms() {
  local file=$1
  ms_between "$2" "$3" >> "$file" || true
}

# The ratio of the medians of two files of numbers, "-" when either is empty.
median_ratio() {
  local a b
  a=$(median_of "$1")
  b=$(median_of "$2")
  [ -n "$a" ] && [ -n "$b" ] && awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f\n", a / b }' || echo "-"
}

# The ids (hex, as xev writes them) of the windows whose title is exactly TITLE.
windows_named() {
  local id
  for id in $(xdotool search --name "^$1\$" 2>/dev/null); do printf '0x%x\n' "$id"; done
}

# The epoch time of the first MapNotify of window ID after line FROM of the X events.
mapped_after() {
  local id=$1 from=${2:-0}
  # xev writes an event over several lines; the stamp is on its first.
  tail -n +"$((from + 1))" "$work/x-events.log" | awk -v id="window $id," '
    / MapNotify event,/ { stamp = $1; inmap = 1 }
    / (Unmap|Create|Destroy|Configure|Reparent|Circulate|Gravity)[A-Za-z]* event,/ { inmap = 0 }
    inmap && index($0, id) { print stamp; exit }'
}

# Moves the pointer to a point given as fractions of the window ID's width and height.
move_into_window() {
  local id=$1 fx=$2 fy=$3 x y w h
  eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { print "x=" $NF } /Absolute upper-left Y/ { print "y=" $NF }
    /Width:/ { print "w=" $NF } /Height:/ { print "h=" $NF }')"
  xdotool mousemove "$(awk -v a="$x" -v b="$w" -v f="$fx" 'BEGIN { printf "%d", a + b * f }')" \
    "$(awk -v a="$y" -v b="$h" -v f="$fy" 'BEGIN { printf "%d", a + b * f }')"
}

# The largest window of the client on screen: the call window while a call runs.
client_main_window() {
  local id best= area best_area=0
  for id in $(xdotool search --onlyvisible --pid "$client_pid" 2>/dev/null); do
    area=$(xwininfo -id "$id" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w * h }')
    [ "$area" -gt "$best_area" ] && { best=$id; best_area=$area; }
  done
  echo "$best"
}

# Everything the client needs, and its home with the given "mode_display_call"
# and "auth": program tree, X server with a tray, sound server, operator.
start_world() {
  fresh_work
  make_program_tree
  start_xserver_tray
  start_sound_server
  make_client_home "$1" "$2"
  start_operator
}

# CPU time of a process, all its threads, in clock ticks (utime + stime).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Per cent of one core from ticks A to B over the seconds from time T0 to T1.
cpu_percent() {
  awk -v a="$1" -v b="$2" -v t0="$3" -v t1="$4" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f\n", (b - a) / hz / (t1 - t0) * 100 }'
}

anonymous_kib() { awk '$1 == "Anonymous:" { print $2 }' "/proc/$1/smaps_rollup"; }

# "RSS / anonymous MiB" of a process (/proc/PID/smaps_rollup).
memory() {
  awk '$1 == "Rss:" { r = $2 } $1 == "Anonymous:" { a = $2 } END { printf "%.1f / %.1f", r / 1024, a / 1024 }' \
    "/proc/$1/smaps_rollup"
}
