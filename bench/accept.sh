#!/usr/bin/env bash
# Accept to voice and picture: from call() in the real client (automatic
# answer, so that the call request opens the call window at once) to the
# engine's "Media streams established !" and "First video frame decoded" in its
# debug output, and to the call window's "First video frame painted"; beside it,
# barecall: a bare liblinphone core iterated at 20 ms
# doing the same call, from before its core is created to the same two events.
# Over UDP straight to the panel in its namespace, and over TLS with
# registration through the registrar to the panel registered there.
set -euo pipefail
BENCH_TITLE="Accept to voice and picture: call() to streams running and first decoded frame"
source "$(dirname "$0")/lib.sh"
runs=${BENCH_RUNS:-10}
hangup_after_s=2 # the panel ends each call: enough for the first frame

start_world 1 false
start_panel_in_namespace --hangup-after "$hangup_after_s"
start_registrar_and_panel --hangup-after "$hangup_after_s"

# One call by the client: ring, then wait for the engine's end.
client_call() {
  local path=$1 host=$2 from
  from=$(lines_of "$work/client.log")
  operator ring panel "$host" 1 1234 1
  wait_line "$work/client.log" 'Close Linphone OK' "$from" || { echo "$path run $run: the call did not end" >&2; return; }
  local called invited streams frame painted
  # "uriToCall" is written by the call request's handler right before call().
  called=$(debug_after "$work/client.log" 'uriToCall' "$from")
  invited=$(debug_after "$work/client.log" 'is in progress' "$from")
  streams=$(debug_after "$work/client.log" 'Media streams established' "$from")
  frame=$(debug_after "$work/client.log" 'First video frame decoded' "$from")
  painted=$(debug_after "$work/client.log" 'First video frame painted' "$from")
  record_ms "$work/$path-client-invite.ms" "$called" "$invited"
  record_ms "$work/$path-client-streams.ms" "$called" "$streams"
  record_ms "$work/$path-client-frame.ms" "$called" "$frame"
  record_ms "$work/$path-client-painted.ms" "$called" "$painted"
  record_ms "$work/$path-client-invite-streams.ms" "$invited" "$streams"
}

# The bare core's calls, one process for all, so that it is as warm as the
# client after its first call; each call has a core of its own, as in the engine.
bare_calls() {
  local path=$1 out=$work/bare-$1.out n core invited streams
  shift
  "$build/bench/barecall" "$@" --calls "$runs" > "$out" 2>&1 || echo "$path: a bare call failed: $(tail -2 "$out")" >&2
  for ((n = 1; n <= runs; n++)); do
    core=$(stamp_after "$out" " $n CORE\$")
    invited=$(stamp_after "$out" " $n INVITE\$")
    streams=$(stamp_after "$out" " $n STREAMS\$")
    record_ms "$work/$path-bare-invite.ms" "$core" "$invited"
    record_ms "$work/$path-bare-streams.ms" "$core" "$streams"
    record_ms "$work/$path-bare-frame.ms" "$core" "$(stamp_after "$out" " $n FRAME\$")"
    record_ms "$work/$path-bare-invite-streams.ms" "$invited" "$streams"
  done
}

measure_path() {
  local path=$1 auth=$2 host=$3
  shift 3
  make_client_home 1 "$auth"
  start_logged_in_client
  for ((run = 1; run <= runs; run++)); do
    client_call "$path" "$host"
  done
  stop_client
  bare_calls "$path" "sip:panel@$host" "$@"
}

measure_path udp false "$panel_ns_address"
measure_path tls true localhost "${bare_tls_options[@]}"

row() {
  local path=$1 label=$2
  echo "| $label | client: call() | $(summary "$work/$path-client-streams.ms") | $(summary "$work/$path-client-frame.ms") | $(summary "$work/$path-client-painted.ms") | $(summary "$work/$path-client-invite.ms") | $(summary "$work/$path-client-invite-streams.ms") |"
  echo "| $label | bare core: creation | $(summary "$work/$path-bare-streams.ms") | $(summary "$work/$path-bare-frame.ms") | - | $(summary "$work/$path-bare-invite.ms") | $(summary "$work/$path-bare-invite-streams.ms") |"
  echo "| $label | ratio of medians, client / bare | $(median_ratio "$work/$path-client-streams.ms" "$work/$path-bare-streams.ms") | $(median_ratio "$work/$path-client-frame.ms" "$work/$path-bare-frame.ms") | - | $(median_ratio "$work/$path-client-invite.ms" "$work/$path-bare-invite.ms") | $(median_ratio "$work/$path-client-invite-streams.ms" "$work/$path-bare-invite-streams.ms") |"
}

write_results << TABLE
Median [min-max] of $runs calls each, in ms. The client is the real program
under Xvfb (a call request with "mode_display_call" on opens the call window at
once) and draws the picture with its own display filter; the bare core is
\`build/bench/barecall\`, iterated every 20 ms, with the library's \`MSGLXVideo\`
in a window of its own. The panel (domivox-doorpanel, iterating every 20 ms)
answers at once and sends its still picture as video. The goal is a ratio
within 1.2.

| Path | From | to streams running | to first decoded frame | to first picture painted | to the INVITE sent | INVITE to streams running |
|---|---|---|---|---|---|---|
$(row udp "UDP to the panel")
$(row tls "TLS, registered, via the registrar")
TABLE
