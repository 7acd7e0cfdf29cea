#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A second run command while one runs (its operator emulator holding port 443) is
# refused before it builds anything, so that the running one keeps its program
# tree as it was. Runs in a network of its own (own-loopback.sh).
#   run-refused.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build=$2
work=$(mktemp -d)
operator=
cleanup() { [ -z "$operator" ] || kill "$operator" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Stand-ins that only say they were called: the build must not start.
mkdir "$work/path"
for tool in cmake ninja; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/built"\nexit 1\n' "$tool" "$work" >"$work/path/$tool"
  chmod +x "$work/path/$tool"
done

certs=$build/bin/local-certs
tail -f /dev/null | "$build/tools/operator/domivox-operator" --cert "$certs/server.pem" --key "$certs/server.key" \
  --port 443 --record "$work/wire.jsonl" --accounts "$work/accounts.json" >/dev/null 2>&1 &
operator=$!
for _ in $(seq 100); do ss -ltn 'sport = :443' | grep -q LISTEN && break; sleep 0.1; done

set +e
PATH="$work/path:$PATH" bash "$source_dir/scripts/run.sh" </dev/null >"$work/out" 2>"$work/err"
code=$?
set -e
fail() { echo "run-refused.sh: $*" >&2; cat "$work/out" "$work/err" >&2; exit 1; }
[ "$code" = 1 ] || fail "exit code $code, not 1"
grep -q 'port 443 is already taken' "$work/err" || fail "no word of the port"
[ ! -e "$work/built" ] || fail "it built first: $(cat "$work/built")"
echo "run-refused.sh: refused before building"
