#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A second run command on the same build tree is refused before it builds
# anything, so that the running one keeps its program tree as it was; a port 443
# taken in the caller's network is no reason to refuse, the run having a network
# of its own. Runs in a network of its own (own-loopback.sh).
#   run-refused.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build=$2
work=$(mktemp -d)
operator=
cleanup() { [ -z "$operator" ] || kill "$operator" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Stand-ins that only say they were called: here the build is where run.sh stops.
mkdir "$work/path"
for tool in cmake ninja; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/built"\nexit 1\n' "$tool" "$work" >"$work/path/$tool"
  chmod +x "$work/path/$tool"
done
run() {
  set +e
  PATH="$work/path:$PATH" bash "$source_dir/scripts/run.sh" </dev/null >"$work/out" 2>"$work/err"
  code=$?
  set -e
}
fail() { echo "run-refused.sh: $*" >&2; cat "$work/out" "$work/err" >&2; exit 1; }

# A run going on holds the build tree's lock.
exec 7>"$source_dir/build/run.lock"
flock -n 7 || fail "a real run.sh holds this build tree"
run
[ "$code" = 1 ] || fail "exit code $code, not 1"
grep -q 'another run.sh uses this build tree' "$work/err" || fail "no word of the other run"
[ ! -e "$work/built" ] || fail "it built first: $(cat "$work/built")"
exec 7>&-

# Another program holding port 443 here.
certs=$build/bin/local-certs
tail -f /dev/null | "$build/bin/domivox-operator" --cert "$certs/server.pem" --key "$certs/server.key" \
  --port 443 --record "$work/wire.jsonl" --accounts "$work/accounts.json" >/dev/null 2>&1 &
operator=$!
for _ in $(seq 100); do ss -ltn 'sport = :443' | grep -q LISTEN && break; sleep 0.1; done
ss -ltn 'sport = :443' | grep -q LISTEN || fail "the operator emulator did not listen"
run
[ -e "$work/built" ] || fail "refused though only port 443 of the caller's network was taken (exit code $code)"
echo "run-refused.sh: refused before building while another run goes on; port 443 taken here stops nothing"
