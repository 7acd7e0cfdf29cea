#!/usr/bin/env bash
# Long calls at 720p/30: the real client, logged in, takes BENCH_RUNS (6) calls
# of BENCH_CALL_SECONDS (60) from the independent panel (baresip: colour bars at
# 1280x720, 30 frames a second, in BENCH_CODEC, vp8 by default); after each, the
# bare core (barecall with the library's display filter that draws nothing,
# MSExtDisplay) makes a call of the same length to the same panel. Per call:
# the CPU of the client (all its threads) and of the X server over the call's
# steady part, against the bare core's over as long; the frames the client
# decoded and painted against those the panel sent at its rate; the client's
# anonymous memory once the call has ended.
set -euo pipefail
BENCH_TITLE="Long calls at 720p/30: CPU against the bare core, frames painted, memory after each call"
source "$(dirname "$0")/lib.sh"
runs=${BENCH_RUNS:-6}
call_s=${BENCH_CALL_SECONDS:-60}
codec=${BENCH_CODEC:-vp8}
[ "$runs$call_s$codec" = "660vp8" ] || BENCH_SETTINGS="BENCH_RUNS=$runs BENCH_CALL_SECONDS=$call_s BENCH_CODEC=$codec"
fps=30
warmup_s=2 # after the first frame, before the CPU is counted
settle_s=2 # for the ended call's window and engine to be deleted

start_world 1 false
panel_route_address=${panel_ns_address%.2}.1
mkfifo "$work/panel.in"
exec 4<> "$work/panel.in" # the panel's typed commands; opened both ways, as the operator's
ip netns exec "$panel_ns" bash "$root/tools/independent-panel/baresip-panel.sh" "$work/panel" "$codec" ipv4 1280x720 $fps \
  < "$work/panel.in" > "$work/panel.log" 2>&1 &
pids+=($!)
wait_line "$work/panel.log" 'baresip is ready' || die "independent panel did not start: $(tail -5 "$work/panel.log")"
start_logged_in_client
sleep "$settle_s"
idle_kib=$(anonymous_kib "$client_pid")

# Samples the CPU of process PID and of the X server for call_s seconds into
# the variables process_cpu and xserver_cpu (per cent of one core).
measure_cpu() {
  local pid=$1 p0 x0 t0 p1 x1 t1
  p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "$xvfb_pid"); t0=$EPOCHREALTIME
  sleep "$call_s"
  p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "$xvfb_pid"); t1=$EPOCHREALTIME
  process_cpu=$(cpu_percent "$p0" "$p1" "$t0" "$t1")
  xserver_cpu=$(cpu_percent "$x0" "$x1" "$t0" "$t1")
}

client_call() {
  local from first hung frames
  from=$(lines_of "$work/client.log")
  operator ring panel "$panel_ns_address" 1 1234 1
  wait_line "$work/client.log" 'First video frame decoded' "$from" || die "call $run: no frame"
  first=$(debug_after "$work/client.log" 'First video frame decoded' "$from")
  sleep "$warmup_s"
  measure_cpu "$client_pid"
  echo b >&4
  hung=$EPOCHREALTIME
  wait_line "$work/client.log" 'Close Linphone OK' "$from" || die "call $run: the call did not end"
  # Said by the call window as it goes (not by builds from before it did).
  wait_line "$work/client.log" 'Video frames painted' "$from" || true
  frames=$(tail -n +"$((from + 1))" "$work/client.log" | grep -E -m1 'Video frames painted' \
    | sed -E 's/.*painted: ([0-9]+) of ([0-9]+).*/\1 \2/') || true
  painted=${frames% *} decoded=${frames#* }
  [ -n "$frames" ] || painted=- decoded=-
  sent=$(awk -v a="$first" -v b="$hung" -v f=$fps 'BEGIN { printf "%d", (b - a) * f }')
  sleep "$settle_s"
  client_kib=$(anonymous_kib "$client_pid")
}

bare_call() {
  local out=$work/bare-$run.out bare_pid
  "$build/bench/barecall" "sip:panel@$panel_ns_address" --display MSExtDisplay \
    --hold $(((call_s + warmup_s + 1) * 1000)) --media-address "$panel_route_address" > "$out" 2>&1 &
  bare_pid=$!
  wait_line "$out" ' FRAME$' || die "bare call $run: no frame: $(tail -2 "$out")"
  sleep "$warmup_s"
  measure_cpu "$bare_pid"
  wait "$bare_pid" || echo "bare call $run failed: $(tail -2 "$out")" >&2
}

: > "$work/client.cpu"; : > "$work/bare.cpu"; : > "$work/anonymous"
echo "| call | client CPU % | X server CPU % (client) | bare core CPU % | X server CPU % (bare) | client / bare | frames painted / decoded / sent | client's anonymous MiB after |" > "$work/calls.md"
echo "|---|---|---|---|---|---|---|---|" >> "$work/calls.md"
for ((run = 1; run <= runs; run++)); do
  client_call
  client_cpu=$process_cpu client_x=$xserver_cpu
  bare_call
  echo "$client_cpu" >> "$work/client.cpu"
  echo "$process_cpu" >> "$work/bare.cpu"
  echo "$client_kib" >> "$work/anonymous"
  echo "| $run | $client_cpu | $client_x | $process_cpu | $xserver_cpu | $(awk -v a="$client_cpu" -v b="$process_cpu" 'BEGIN { printf "%.2f", a / b }') | $painted / $decoded / $sent | $(awk -v k="$client_kib" 'BEGIN { printf "%.1f", k / 1024 }') |" >> "$work/calls.md"
done

spread=$(awk 'NR == 1 { first = $1 } { d = $1 - first; if (d < 0) d = -d; if (d > max) max = d } END { printf "%.1f", max / 1024 }' "$work/anonymous")

write_results << TABLE
The real client under Xvfb, logged in, its call window opened at once by each
call request ("mode_display_call" on); the independent panel (baresip, $codec)
sends colour bars at 1280x720, $fps frames a second. $runs calls, each
followed by the bare core's (\`build/bench/barecall --display MSExtDisplay\`,
iterated every 20 ms, echo canceller and microphone at the library's defaults)
to the same panel. CPU (all threads, per cent of one core) from ${warmup_s} s after
the first decoded frame for ${call_s} s; frames sent are the panel's rate times
the time from the first decoded frame to the hang-up. Anonymous memory of the
client (/proc/PID/smaps_rollup) ${settle_s} s after each call's end; before the
first call: $(awk -v k="$idle_kib" 'BEGIN { printf "%.1f", k / 1024 }') MiB.

Client CPU: $(summary "$work/client.cpu") %; bare core: $(summary "$work/bare.cpu") %;
ratio of medians $(median_ratio "$work/client.cpu" "$work/bare.cpu").
Anonymous memory after each call within $spread MiB of its value after the first.

$(cat "$work/calls.md")
TABLE
