#!/usr/bin/env bash
# Installs the Debian packages that only the benchmarks need (bench/run.sh calls
# it), kept out of the build and test set: Linphone desktop, measured beside the
# client as what a user might run instead, and the profilers and the packet
# capture used to find where time goes. Idempotent.
set -euo pipefail
exec bash "$(dirname "$0")/apt-install-missing.sh" linphone-desktop linux-perf tcpdump valgrind heaptrack
