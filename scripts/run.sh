#!/usr/bin/env bash
# The run command: installs what is missing, builds, and starts the client.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
exec "$root/build/bin/domivox"
