#!/usr/bin/env bash
# Answer to picture, panel by panel: from call() in the real client (automatic
# answer, so that the call request opens the call window at once) to the
# engine's "First video frame decoded" and to the panel's picture on screen in
# the call window's video area; beside it, barecall (a bare liblinphone core
# iterated at 20 ms) from its core's creation to its first decoded frame. The
# panels, one after the other on port 5060 of their namespace, over UDP: our
# emulator (VP8), and the independent panel (tools/independent-panel) in VP8
# and in H.264 only.
set -euo pipefail
BENCH_TITLE="Answer to picture, panel by panel: our emulator, an independent panel in VP8 and in H.264 only"
source "$(dirname "$0")/lib.sh"
runs=${BENCH_RUNS:-10}
hold_s=1            # a call is kept up this long after its first frame
picture_mean=0.05   # mean grey of the video area above which it shows a picture

start_world 1 false
panel_route_address=${panel_ns_address%.2}.1

start_independent_panel() {
  local codec=$1
  mkfifo "$work/panel-$codec.in"
  exec 4<> "$work/panel-$codec.in" # its typed commands; opened both ways, as the operator's
  ip netns exec "$panel_ns" bash "$root/tools/independent-panel/baresip-panel.sh" "$work/panel-$codec" "$codec" ipv4 \
    < "$work/panel-$codec.in" > >(stamp_lines > "$work/panel-$codec.log") 2>&1 &
  pids+=($!)
  panel_pid=$!
  wait_line "$work/panel-$codec.log" 'baresip is ready' || die "independent panel did not start: $(tail -5 "$work/panel-$codec.log")"
}

start_our_panel() {
  start_panel_in_namespace --hangup-after "$hold_s"
  panel_pid=${pids[-1]}
}

stop_panel() {
  kill "$panel_pid" 2>/dev/null || true
  wait "$panel_pid" 2>/dev/null || true
  local i
  for ((i = 0; i < 500; i++)); do
    ip netns exec "$panel_ns" ss -Hlun 'sport = :5060' | grep -q . || return 0
    sleep 0.01
  done
  die "the panel still holds port 5060 of its namespace"
}

# The epoch time at which the call window's video area first shows a picture
# (screen grabs one after the other: each takes some milliseconds).
picture_time() {
  local window mean i
  for ((i = 0; i < 400; i++)); do
    window=$(client_main_window)
    if [ -n "$window" ] && [ "$(xwininfo -id "$window" | awk '/Width:/ { print $NF }')" -ge 300 ]; then
      local stamp=$EPOCHREALTIME
      mean=$(import -window "$window" -crop 100%x60%+0+0 -colorspace gray -format '%[fx:mean]' info: 2>/dev/null || echo 0)
      awk -v m="$mean" -v t="$picture_mean" 'BEGIN { exit !(m > t) }' && { echo "$stamp"; return; }
    fi
    sleep 0.01
  done
}

client_call() {
  local panel=$1 from called frame picture
  from=$(lines_of "$work/client.log")
  operator ring panel "$panel_ns_address" 1 1234 1
  called=$EPOCHREALTIME
  picture=$(picture_time)
  wait_line "$work/client.log" 'First video frame decoded' "$from" || { echo "$panel run $run: no frame" >&2; return; }
  # "uriToCall" is written by the call request's handler right before call().
  called=$(debug_after "$work/client.log" 'uriToCall' "$from")
  frame=$(debug_after "$work/client.log" 'First video frame decoded' "$from")
  record_ms "$work/$panel-client-frame.ms" "$called" "$frame"
  record_ms "$work/$panel-client-picture.ms" "$called" "$picture"
  [ "$panel" = ours ] || { sleep "$hold_s"; echo b >&4; }
  wait_line "$work/client.log" 'Close Linphone OK' "$from" || echo "$panel run $run: the call did not end" >&2
}

bare_calls() {
  local panel=$1 out=$work/bare-$1.out n
  # Its media on the route to the panel, as the client sets them: this network
  # has no default route.
  "$build/bench/barecall" "sip:panel@$panel_ns_address" --calls "$runs" --media-address "$panel_route_address" > "$out" 2>&1 \
    || echo "$panel: a bare call failed: $(tail -2 "$out")" >&2
  for ((n = 1; n <= runs; n++)); do
    record_ms "$work/$panel-bare-frame.ms" "$(stamp_after "$out" " $n CORE\$")" "$(stamp_after "$out" " $n FRAME\$")"
  done
}

measure_panel() {
  local panel=$1
  start_logged_in_client
  for ((run = 1; run <= runs; run++)); do
    client_call "$panel"
  done
  stop_client
  bare_calls "$panel"
  stop_panel
}

start_our_panel
measure_panel ours
start_independent_panel vp8
measure_panel vp8
start_independent_panel h264
measure_panel h264

row() {
  local panel=$1 label=$2
  echo "| $label | $(summary "$work/$panel-client-frame.ms") | $(summary "$work/$panel-client-picture.ms") | $(summary "$work/$panel-bare-frame.ms") | $(median_ratio "$work/$panel-client-frame.ms" "$work/$panel-bare-frame.ms") |"
}

write_results << TABLE
Median [min-max] of $runs calls each, in ms. The client is the real program
under Xvfb (a call request with "mode_display_call" on opens the call window at
once), from call() to the engine's first decoded frame and to the first screen
grab of the call window's video area whose mean grey passes $picture_mean (grabs
follow each other: the picture time is late by up to one grab); the bare core is
\`build/bench/barecall\`, iterated every 20 ms, from its core's creation to its
first decoded frame. Our emulator sends its still picture in VP8; the
independent panel (baresip) three colour bars at 15 frames a second, in VP8 or
in H.264 only (the engine's H.264 comes from mediastreamer2-plugin-openh264).

| Panel | client: call() to first decoded frame | client: call() to picture on screen | bare core: creation to first decoded frame | ratio of medians, client / bare (frame) |
|---|---|---|---|---|
$(row ours "our emulator, VP8")
$(row vp8 "independent, VP8")
$(row h264 "independent, H.264 only")
TABLE
