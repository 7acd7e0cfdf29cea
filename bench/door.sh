#!/usr/bin/env bash
# Door: from a click on the call window's door button (xdotool, in the real
# client under Xvfb, one code, so that the button sends "opendoor:" and the code
# at once) to the door panel's "DOOR OPEN code=..." line, stamped as it is read.
# Also from the client's "sendMessage" debug line, written by the button's
# handler, to the same; and beside it barecall, a bare core iterated at 20 ms
# sending the same message in the same kind of call, from its send to the same
# line. Over UDP straight to the panel, and over TLS through the registrar.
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
start_registrar_and_panel --hangup-after 3

# One door opening per call by the client, then one per call by the bare core.
measure_path() {
  local path=$1 auth=$2 host=$3 panel_log=$work/panel-$1.log run from pfrom opened n
  shift 3
  make_client_home 1 "$auth"
  start_logged_in_client
  for ((run = 1; run <= runs; run++)); do
    from=$(lines_of "$work/client.log")
    pfrom=$(lines_of "$panel_log")
    operator ring panel "$host" 1 "$door_code" 1
    wait_line "$work/client.log" 'First video frame decoded' "$from" || die "$path run $run: no picture"
    move_into_window "$(client_main_window)" "$door_x" "$door_y"
    clicked=$EPOCHREALTIME
    xdotool click 1
    if wait_line "$panel_log" " DOOR OPEN code=$door_code" "$pfrom"; then
      opened=$(stamp_after "$panel_log" " DOOR OPEN code=$door_code" "$pfrom")
      record_ms "$work/$path-click.ms" "$clicked" "$opened"
      record_ms "$work/$path-handler.ms" "$(debug_after "$work/client.log" 'sendMessage opendoor:' "$from")" "$opened"
    else
      echo "$path run $run: the click did not open the door" >&2
    fi
    wait_line "$work/client.log" 'Close Linphone OK' "$from" || die "$path run $run: the call did not end"
  done
  stop_client

  pfrom=$(lines_of "$panel_log")
  "$build/bench/barecall" "sip:panel@$host" --calls "$runs" --door "$door_code" "$@" > "$work/bare-$path.out" 2>&1 \
    || echo "$path: a bare call failed: $(tail -2 "$work/bare-$path.out")" >&2
  # The panel's openings in order, one per bare call.
  mapfile -t openings < <(tail -n +"$((pfrom + 1))" "$panel_log" | grep " DOOR OPEN code=$door_code" | cut -d' ' -f1)
  for ((n = 1; n <= runs; n++)); do
    record_ms "$work/$path-bare.ms" "$(stamp_after "$work/bare-$path.out" " $n DOOR\$")" "${openings[n - 1]:-}"
  done
}

measure_path udp false "$panel_ns_address"
measure_path tls true localhost "${bare_tls_options[@]}"

row() {
  echo "| $2 | $(summary "$work/$1-click.ms") | $(summary "$work/$1-handler.ms") | $(summary "$work/$1-bare.ms") |"
}

write_results << TABLE
Median [min-max] of $runs door openings, in ms, one per call (the button sends
once per call), to "opendoor:$door_code" received by the panel (iterating every
20 ms): over UDP to the panel in its own network namespace, and over TLS with
registration through the registrar (which challenges each MESSAGE once). Goal:
under 50 ms.

| Path | from the click (\`xdotool click\` started) | from the button's handler ("sendMessage") | bare core, from the message sent |
|---|---|---|---|
$(row udp "UDP to the panel")
$(row tls "TLS, registered, via the registrar")
TABLE
