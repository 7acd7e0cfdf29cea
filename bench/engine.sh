#!/usr/bin/env bash
# The SIP engine alone beside a bare core: build/bench/callbench runs the engine
# (TLinphone) in its own process, without the windows, and a bare liblinphone
# core, both over UDP and TLS, and prints its table, kept here as it is. Runs in
# this host's namespace, where callbench makes its own.
set -euo pipefail
BENCH_TITLE="SIP engine beside a bare core (callbench)"
source "$(dirname "$0")/lib.sh"

fresh_work
"$build/bench/callbench" > "$work/callbench.out" 2> "$work/callbench.err" \
  || die "callbench failed: $(tail -5 "$work/callbench.err")"
write_results < "$work/callbench.out"
