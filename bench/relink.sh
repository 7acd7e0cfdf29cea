#!/usr/bin/env bash
# A silent link: from the moment the operator stops reading the client's link
# (TCP kept up, as by a hung server) to the client's login on a new link, and to
# the client's cutting the silent one. A fresh client each run, logged in, then
# silenced at a random point of its keep-alive's period: a server hangs at any time.
# The silence is stamped when the command goes to the emulator; the cut by the
# client's debug output, the login by the emulator's record of the wire.
set -euo pipefail
BENCH_TITLE="Silent link: silence to the new login"
source "$(dirname "$0")/lib.sh"
runs=${BENCH_RUNS:-7}
timeout_s=40 # the keep-alive's 10 + 10 s and the pause before the new attempt

start_world 0 false

for ((run = 1; run <= runs; run++)); do
  start_logged_in_client
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", 1 + (r % 1000) / 100 }')"
  wfrom=$(lines_of "$work/wire.jsonl")
  silent=$EPOCHREALTIME
  operator silence
  wait_line "$work/wire.jsonl" '"dir":"in".*\\"login\\"' "$wfrom" || die "run $run: no new login"
  record_ms "$work/cut.ms" "$silent" "$(debug_after "$work/client.log" 'no pong within')"
  record_ms "$work/login.ms" "$silent" "$(wire_after in '\\"login\\"' "$wfrom")"
  stop_client
done

write_results << TABLE
Median [min-max] of $runs runs, in ms, of the real client under Xvfb against the
operator emulator on loopback (TLS WebSocket), from the emulator's \`silence\`
command (it stops reading the link, TCP stays up).

| From the silence to | ms |
|---|---|
| the client cutting the link (no pong to its keep-alive) | $(summary "$work/cut.ms") |
| the new \`login\` received by the operator on a new link | $(summary "$work/login.ms") |
TABLE
