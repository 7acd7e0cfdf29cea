#!/usr/bin/env bash
# Memory per call: the logged-in client takes BENCH_RUNS (25) calls in a row in
# one process, each opening the call window at once, the panel hanging up after
# a second. After each call has ended (and its window and engine are deleted),
# the anonymous memory (/proc/PID/smaps_rollup), the threads and the open
# descriptors of the process. Its growth is counted from the memory after the
# second call: the first calls load what stays for good (codecs, fonts, the
# window's styles). BENCH_PLATFORM runs the client on another Qt platform
# (offscreen: no X server involved at all; wayland: a headless weston).
set -euo pipefail
platform=${BENCH_PLATFORM:-xcb}
BENCH_TITLE="Memory per call, Qt platform $platform"
BENCH_VARIANT=$platform
[ "$platform" = xcb ] || BENCH_SETTINGS="BENCH_PLATFORM=$platform"
source "$(dirname "$0")/lib.sh"
calls=${BENCH_RUNS:-25}
settle_s=2 # for the ended call's window and engine to be deleted

threads_of() { awk '$1 == "Threads:" { print $2 }' "/proc/$1/status"; }
descriptors_of() { ls "/proc/$1/fd" | wc -l; }

start_world 1 false
start_panel_in_namespace --hangup-after 1
case "$platform" in
  xcb) ;;
  offscreen) export QT_QPA_PLATFORM=offscreen ;;
  wayland)
    # The compositor's socket is a full path: the client keeps its own runtime folder.
    mkdir -p -m 700 "$work/weston"
    printf '[shell]\nbackground-color=0xff000000\npanel-position=none\n' > "$work/weston/weston.ini"
    XDG_RUNTIME_DIR=$work/weston start_bg "$work/weston.log" weston --backend=headless-backend.so --use-pixman \
      --shell=desktop-shell.so --socket=wayland-bench --idle-time=0 --config="$work/weston/weston.ini"
    for ((i = 0; i < 500; i++)); do [ -S "$work/weston/wayland-bench" ] && break; sleep 0.01; done
    export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$work/weston/wayland-bench QT_WAYLAND_DISABLE_WINDOWDECORATION=1 ;;
  *) die "BENCH_PLATFORM: xcb, offscreen or wayland" ;;
esac
start_logged_in_client
sleep "$settle_s"

echo "| call | anonymous MiB | threads | descriptors | call request to first picture painted, ms |" > "$work/calls.md"
echo "|---|---|---|---|---|" >> "$work/calls.md"
echo "| before | $(awk -v k="$(anonymous_kib "$client_pid")" 'BEGIN { printf "%.2f", k / 1024 }') | $(threads_of "$client_pid") | $(descriptors_of "$client_pid") | |" >> "$work/calls.md"
ok_calls=0 pictures=0
: > "$work/anonymous" ; : > "$work/threads" ; : > "$work/descriptors" ; : > "$work/to-picture"
for ((run = 1; run <= calls; run++)); do
  from=$(lines_of "$work/client.log")
  wire=$(lines_of "$work/wire.jsonl")
  operator ring panel "$panel_ns_address" 1 1234 1
  wait_line "$work/client.log" 'Close Linphone OK' "$from" && ok_calls=$((ok_calls + 1))
  to_picture=
  if grep -q 'First video frame painted' < <(tail -n +"$((from + 1))" "$work/client.log"); then
    pictures=$((pictures + 1))
    to_picture=$(ms_between "$(wire_after out '\\"type\\":\\"call\\"' "$wire")" \
      "$(debug_after "$work/client.log" 'First video frame painted' "$from")") || true
    [ -n "$to_picture" ] && echo "$to_picture" >> "$work/to-picture"
  fi
  sleep "$settle_s"
  kib=$(anonymous_kib "$client_pid")
  echo "$kib" >> "$work/anonymous"
  threads_of "$client_pid" >> "$work/threads"
  descriptors_of "$client_pid" >> "$work/descriptors"
  echo "| $run | $(awk -v k="$kib" 'BEGIN { printf "%.2f", k / 1024 }') | $(tail -1 "$work/threads") | $(tail -1 "$work/descriptors") | ${to_picture:--} |" >> "$work/calls.md"
done

# From the memory after the second call to that after the last.
growth=$(awk 'NR == 2 { a = $1 } { b = $1; n = NR } END { if (n > 2) printf "%.3f MiB (%.1f KiB)", (b - a) / 1024 / (n - 2), (b - a) / (n - 2); else print "-" }' "$work/anonymous")
range() { tail -n +2 "$1" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print (lo == hi) ? lo : lo "-" hi }'; }

write_results << TABLE
The real client, registered and logged in, on the Qt platform \`$platform\`
(the X server is Xvfb, which has no XVideo adaptor; offscreen draws into
memory only; wayland is a headless weston with its CPU renderer). $calls calls
in a row to our door panel in its namespace ($ok_calls ended normally, $pictures
with the panel's picture painted), each opening the call window at once, the
panel hanging up after a second; measured ${settle_s} s after each call's end.

Growth of the anonymous memory per call from the 3rd call on: $growth.
Threads from the 2nd call on: $(range "$work/threads"); descriptors: $(range "$work/descriptors").
Call request (the operator's \`call\` on the wire) to the first picture painted
in the call window: $(summary "$work/to-picture") ms.

$(cat "$work/calls.md")
TABLE
