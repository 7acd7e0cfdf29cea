#!/usr/bin/env bash
# Start-up: from the launch of the client (registered, situation 4) to its tray
# icon embedded in the tray and to its first "login" received by the operator.
# The tray time is the X server's reparent of the icon into the tray (there is
# no window manager, so nothing else is reparented), seen by xev on the root
# window; the login time is the operator's record of the message.
set -euo pipefail
BENCH_TITLE="Start-up: launch to tray icon and first login"
source "$(dirname "$0")/lib.sh"
runs=${BENCH_RUNS:-10}

fresh_work
make_program_tree
make_client_home 0 false
start_xserver_tray
start_operator

: > "$work/tray.ms"
: > "$work/login.ms"
for ((run = 1; run <= runs; run++)); do
  xfrom=$(lines_of "$work/x-events.log")
  wfrom=$(lines_of "$work/wire.jsonl")
  start_client
  wait_line "$work/wire.jsonl" '"dir":"in".*\\"login\\"' "$wfrom" || die "run $run: no login ($(tail -3 "$work/client.log"))"
  wait_line "$work/x-events.log" ' ReparentNotify' "$xfrom" || echo "run $run: no tray icon" >&2
  ms_between "$client_start" "$(stamp_after "$work/x-events.log" ' ReparentNotify' "$xfrom")" >> "$work/tray.ms" || true
  ms_between "$client_start" "$(wire_after in '\\"login\\"' "$wfrom")" >> "$work/login.ms"
  kill "$client_pid"
  wait "$client_pid" 2>/dev/null || true
done

write_results << TABLE
Median [min-max] of $runs starts, in ms, of the real client under Xvfb with
trayer as its tray, against the operator emulator on loopback (TLS WebSocket).

| From the launch to | ms |
|---|---|
| tray icon embedded in the tray | $(summary "$work/tray.ms") |
| first \`login\` received by the operator | $(summary "$work/login.ms") |
TABLE
