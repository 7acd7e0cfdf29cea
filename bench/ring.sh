#!/usr/bin/env bash
# Ring to popup: from the operator emulator sending "call" (its record of the
# message) to the incoming-call popup mapped on screen (the X server's
# MapNotify, seen by xev on the root window) and to the ringtone playing (the
# first event of a playback stream at the sound server, seen by "pactl
# subscribe"), in the real client with "mode_display_call" off. Each call is
# declined with the popup's hang-up button before the next.
set -euo pipefail
BENCH_TITLE="Ring to popup: call request to popup shown and ringtone playing"
source "$(dirname "$0")/lib.sh"
runs=${BENCH_RUNS:-10}
popup_title="Domivox - Appel"
# The popup's hang-up button "Raccroche": the right half of its button row.
hangup_x=0.75
hangup_y=0.7
# A playback stream opened, or resumed, at the sound server.
stream_event="Event '(new|change)' on sink-input"

start_world 0 false
start_logged_in_client

for ((run = 1; run <= runs; run++)); do
  xfrom=$(lines_of "$work/x-events.log")
  sfrom=$(lines_of "$work/sound-events.log")
  wfrom=$(lines_of "$work/wire.jsonl")
  operator ring panel "$panel_ns_address" 1 1234 1
  wait_line "$work/sound-events.log" "$stream_event" "$sfrom" || echo "run $run: no ringtone" >&2
  popup=
  for ((i = 0; i < 500; i++)); do
    popup=$(windows_named "$popup_title" | head -1)
    [ -z "$popup" ] || break
    sleep 0.01
  done
  [ -n "$popup" ] || die "run $run: no popup"
  wait_line "$work/x-events.log" "window $popup," "$xfrom" || true
  sent=$(wire_after out '\\"type\\":\\"call\\"' "$wfrom")
  record_ms "$work/popup.ms" "$sent" "$(mapped_after "$popup" "$xfrom")"
  record_ms "$work/ringtone.ms" "$sent" "$(stamp_after "$work/sound-events.log" "$stream_event" "$sfrom")"
  move_into_window "$popup" "$hangup_x" "$hangup_y"
  xdotool click 1
  for ((i = 0; i < 500; i++)); do
    xwininfo -id "$popup" | grep -q IsUnMapped && break
    sleep 0.01
  done
  xwininfo -id "$popup" | grep -q IsUnMapped || die "run $run: the popup's hang-up button did not decline"
  sleep 1 # the player settles before the next ring
done

write_results << TABLE
Median [min-max] of $runs call requests, in ms, from the operator emulator's
record of the \`call\` message it sent to the real client (logged in, under
Xvfb with trayer's tray and a private PulseAudio server with a null sink and
source).

| From \`call\` sent to | ms |
|---|---|
| popup mapped on screen | $(summary "$work/popup.ms") |
| ringtone: first playback stream event at the sound server | $(summary "$work/ringtone.ms") |
TABLE
