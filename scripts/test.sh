#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test with
# ctest on a private Xvfb (for the tests that need a real X display).
# Arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
cd "$root/build"
exec bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)" "$@"
