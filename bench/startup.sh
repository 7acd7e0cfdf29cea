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

start_world 0 false

for ((run = 1; run <= runs; run++)); do
  xfrom=$(lines_of "$work/x-events.log")
  wfrom=$(lines_of "$work/wire.jsonl")
  cfrom=0 # client.log is written anew by each start
  start_client
  wait_line "$work/wire.jsonl" '"dir":"in".*\\"login\\"' "$wfrom" || die "run $run: no login ($(tail -3 "$work/client.log"))"
  wait_line "$work/x-events.log" ' ReparentNotify' "$xfrom" || echo "run $run: no tray icon" >&2
  record_ms "$work/tray.ms" "$client_start" "$(stamp_after "$work/x-events.log" ' ReparentNotify' "$xfrom")"
  record_ms "$work/login.ms" "$client_start" "$(wire_after in '\\"login\\"' "$wfrom")"
  record_ms "$work/constructed.ms" "$client_start" "$(debug_after "$work/client.log" 'app start' "$cfrom")"
  record_ms "$work/connected.ms" "$client_start" "$(debug_after "$work/client.log" 'WebSocket connected' "$cfrom")"
  stop_client
done

write_results << TABLE
Median [min-max] of $runs starts, in ms, of the real client under Xvfb with
trayer as its tray, against the operator emulator on loopback (TLS WebSocket).

| From the launch to | ms |
|---|---|
| the controller constructed ("app start" in the debug output) | $(summary "$work/constructed.ms") |
| tray icon embedded in the tray | $(summary "$work/tray.ms") |
| the WebSocket connected ("WebSocket connected") | $(summary "$work/connected.ms") |
| first \`login\` received by the operator | $(summary "$work/login.ms") |
TABLE
