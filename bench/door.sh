#!/usr/bin/env bash
# Door: from a click on the call window's door button (xdotool, in the real
# client under Xvfb, one code, so that the button sends "opendoor:" and the code
# at once) to the door panel's "DOOR OPEN code=..." line, stamped as it is read
# (the panel in its namespace, iterating every 20 ms, UDP). Also from the
# client's "sendMessage" debug line, written by the button's handler, to the
# same; and beside it barecall, a bare core iterated at 20 ms sending the same
# message in the same kind of call, from its send to the same line.
set -euo pipefail
BENCH_TITLE="Door: door-button click to the panel receiving opendoor and the code"
source "$(dirname "$0")/lib.sh"
runs=${BENCH_RUNS:-10}
door_code=1234
# The door button B_OFF: first of the three buttons of the window's bottom row.
door_x=0.17
door_y=0.93

start_world 1 false
start_panel_in_namespace --hangup-after 3
start_logged_in_client

for ((run = 1; run <= runs; run++)); do
  from=$(lines_of "$work/client.log")
  pfrom=$(lines_of "$work/panel-udp.log")
  operator ring panel "$panel_ns_address" 1 "$door_code" 1
  wait_line "$work/client.log" 'First video frame decoded' "$from" || die "run $run: no picture"
  move_into_window "$(client_main_window)" "$door_x" "$door_y"
  clicked=$EPOCHREALTIME
  xdotool click 1
  if wait_line "$work/panel-udp.log" " DOOR OPEN code=$door_code" "$pfrom"; then
    opened=$(stamp_after "$work/panel-udp.log" " DOOR OPEN code=$door_code" "$pfrom")
    record_ms "$work/click.ms" "$clicked" "$opened"
    record_ms "$work/handler.ms" "$(debug_after "$work/client.log" 'sendMessage opendoor:' "$from")" "$opened"
  else
    echo "run $run: the click did not open the door" >&2
  fi
  wait_line "$work/client.log" 'Close Linphone OK' "$from" || die "run $run: the call did not end"
done
stop_client

pfrom=$(lines_of "$work/panel-udp.log")
"$build/bench/barecall" "sip:panel@$panel_ns_address" --calls "$runs" --door "$door_code" > "$work/bare.out" 2>&1 \
  || echo "a bare call failed: $(tail -2 "$work/bare.out")" >&2
# The panel's openings in order, one per bare call.
mapfile -t openings < <(tail -n +"$((pfrom + 1))" "$work/panel-udp.log" | grep " DOOR OPEN code=$door_code" | cut -d' ' -f1)
for ((n = 1; n <= runs; n++)); do
  record_ms "$work/bare.ms" "$(stamp_after "$work/bare.out" " $n DOOR\$")" "${openings[n - 1]:-}"
done

write_results << TABLE
Median [min-max] of $runs door openings, in ms, one per call (the button sends
once per call), over UDP to the panel in its own network namespace. Goal: under
50 ms.

| To "opendoor:$door_code" received by the panel, from | ms |
|---|---|
| the click (\`xdotool click\` started) | $(summary "$work/click.ms") |
| the button's handler ("sendMessage" in the debug output) | $(summary "$work/handler.ms") |
| bare core: the message sent | $(summary "$work/bare.ms") |
TABLE
