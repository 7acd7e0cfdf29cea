#!/usr/bin/env bash
# Longer runs of the hardening tests than the normal suite makes, for the figures
# of docs/reliability.md. Each step is bounded in count and time.
#   soak.sh [ATTEMPTS per server-down case, default 10000] [RANDOM KILLS, default 200]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
attempts=${1:-10000}
kills=${2:-200}
[[ $attempts =~ ^[0-9]+$ && $attempts -le 100000 ]] || { echo "soak.sh: ATTEMPTS must be 0-100000" >&2; exit 2; }
[[ $kills =~ ^[0-9]+$ && $kills -le 2000 ]] || { echo "soak.sh: KILLS must be 0-2000" >&2; exit 2; }
bash "$root/scripts/build.sh"
cd "$root/build"
log=$root/build/soak.log
: > "$log"
run() {
  local started=$SECONDS status=0
  env "$@" ctest --output-on-failure -V --timeout 3000 -R "$test" >> "$log" 2>&1 || status=$?
  echo "$test: $( [ $status -eq 0 ] && echo passed || echo FAILED ) in $((SECONDS - started)) s"
  return $status
}
status=0
test=network_faults run DOMIVOX_SOAK_ATTEMPTS="$attempts" || status=1
grep -o 'after [0-9]* attempts: .*' "$log" || true
test=kill_integrity run DOMIVOX_RANDOM_KILLS="$kills" || status=1
grep -o 'killed with ETAT [0-9] stored' "$log" | sort | uniq -c || true
echo "full output: $log"
exit $status
