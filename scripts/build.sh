#!/usr/bin/env bash
# Installs the Debian packages and builds the program, the tools and the tests
# into build/ (the program tree is build/bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${DOMIVOX_CMAKE_ARGS:-} >/dev/null
cmake --build "$root/build" -j "$(nproc)"
