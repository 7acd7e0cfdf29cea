#!/usr/bin/env bash
# A week of periodic test calls, and more, in one process: build/bench/testcallbench
# runs the logged-in controller under a private Xvfb and drives BENCH_RUNS (1000)
# test calls one after the other to our SIP server emulator, and prints its table,
# kept here as it is. Runs on a loopback of its own (its operator on port 9444),
# where testcallbench makes the emulator's namespace.
set -euo pipefail
BENCH_TITLE="Periodic test calls in one process: memory, threads, descriptors"
source "$(dirname "$0")/lib.sh"
[ -z "${BENCH_RUNS:-}" ] || BENCH_SETTINGS="BENCH_RUNS=$BENCH_RUNS"

fresh_work
QT_QPA_PLATFORM=xcb DOMIVOX_RUN_DIR="$build/bin" DOMIVOX_SOURCE_DIR="$root" bash "$root/scripts/with-xvfb.sh" \
  bash "$root/tools/netns/own-loopback.sh" "$build/bench/testcallbench" > "$work/testcallbench.out" 2> "$work/testcallbench.err" \
  || die "testcallbench failed: $(grep testcallbench "$work/testcallbench.err" | tail -3)"
write_results << TABLE
$(cat "$work/testcallbench.out")

Each test call is the controller's own (its timer's slot called directly): the
hidden call window, its engine and core, a call over UDP to our door-panel
emulator standing in for the SIP server, closed once the streams run at both
ends and the emulator has ended it too. Private memory is Private_Dirty of
/proc/self/smaps_rollup (its clean part, library and font pages, counts as
private only while no other process maps them: a test suite ending on the same
host moved it by 22 MiB in a run).
TABLE
