#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test with
# ctest; the tests that need a real X display start an Xvfb each, and the test of the
# installation-fault box shows it on the one started here.
# Arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
cd "$root/build"
exec bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)" "$@"
