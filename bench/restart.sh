#!/usr/bin/env bash
# Back after a fault: a fault signal (SIGSEGV) sent to the real client while its
# call to the panel runs, to the client's next start ("app start" in its debug
# output) and to its next "login" received by the operator. The program starts
# itself again in place at most five times within ten minutes, hence at most
# five runs.
set -euo pipefail
BENCH_TITLE="Back after a fault during a call: the fault to the next login"
source "$(dirname "$0")/lib.sh"
runs=${BENCH_RUNS:-5}
[ "$runs" -le 5 ] || die "at most 5 runs: a sixth fault within ten minutes ends the program"

start_world 1 false
# The panel hangs up by itself: no BYE comes from a client that started again.
start_panel_in_namespace --hangup-after 2
start_logged_in_client

for ((run = 1; run <= runs; run++)); do
  pfrom=$(lines_of "$work/panel-udp.log")
  cfrom=$(lines_of "$work/client.log") # the started-again client writes on where it left off
  operator ring panel "$panel_ns_address" 1 1234 1
  wait_line "$work/panel-udp.log" ' STREAMS' "$pfrom" || die "run $run: no call ($(tail -3 "$work/client.log"))"
  wfrom=$(lines_of "$work/wire.jsonl")
  fault=$EPOCHREALTIME
  kill -SEGV "$client_pid"
  wait_line "$work/wire.jsonl" '"dir":"in".*\\"login\\"' "$wfrom" || die "run $run: no login after the fault"
  record_ms "$work/start.ms" "$fault" "$(debug_after "$work/client.log" 'app start' "$cfrom")"
  record_ms "$work/login.ms" "$fault" "$(wire_after in '\\"login\\"' "$wfrom")"
  wait_line "$work/panel-udp.log" ' ENDED' "$pfrom" || die "run $run: the panel's call did not end"
done
kill -0 "$client_pid" || die "the client is gone"
stop_client

write_results << TABLE
Median [min-max] of $runs faults, in ms, of the real client under Xvfb with
automatic answer, each sent during an established call to the door-panel
emulator, against the operator emulator on loopback (TLS WebSocket). The goal
is to be back logged in within 2 s.

| From the fault to | ms |
|---|---|
| the controller constructed again ("app start" in the debug output) | $(summary "$work/start.ms") |
| the next \`login\` received by the operator | $(summary "$work/login.ms") |
TABLE
