#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package build/domivox_<version>_amd64.deb from the build in
# build/ (made first, with the packages it needs).
#   package.sh
# Install it with: apt-get install ./build/domivox_<version>_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" >&2 # standard output names the package alone
cd "$root/build"
log=$(cpack -G DEB 2>&1) || { echo "$log" >&2; exit 1; }
# "CPack: - package: PATH generated."
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$log"
