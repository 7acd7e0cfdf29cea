#!/usr/bin/env bash
# A burst of call requests: the operator emulator sends 1000 at once to the
# logged-in controller (burstbench, in-process, the emulator on a thread of its
# own), with automatic answer off and on, under a private Xvfb. The figures say
# how long the client's event loop was kept from answering, what each request
# costs its handler, and that the burst made one offer.
set -euo pipefail
BENCH_TITLE="Burst: 1000 call requests at once"
source "$(dirname "$0")/lib.sh"
fresh_work
table=$(QT_QPA_PLATFORM=xcb DOMIVOX_SOURCE_DIR="$root" bash "$root/scripts/with-xvfb.sh" "$build/bench/burstbench" 2> "$work/burstbench.log") \
  || die "burstbench failed: $(tail -5 "$work/burstbench.log")"

write_results << TABLE
$table

The event loop's lateness is measured by a timer ticking every 5 ms on the GUI
thread from the first request sent until 300 ms after the last was handled. The
handler's cost is \`onWSTextMessageReceived\` alone, timed request by request
during the standing offer, with the activity log on. With automatic answer on,
the first request opens the call window (its engine and call threads, its video
context); the others join the offer made during that call.
TABLE
