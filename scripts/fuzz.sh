#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for a bounded time
# on a copy of its committed seed corpus.
#   fuzz.sh [SECONDS per target, default 60] [TARGET...]
# A crash leaves its input in build-fuzz/artifacts/; once fixed, commit that input
# under tests/fuzz/regressions/TARGET/ so that every build replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
bash "$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOMIVOX_FUZZ=ON >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(ls "$root/tests/fuzz/corpus"))
fi
cmake --build "$root/build-fuzz" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
rm -rf "$root/build-fuzz/artifacts" && mkdir -p "$root/build-fuzz/artifacts"
status=0
# The message target takes as much as the link lets through (websocket::MaxIncomingSize).
declare -A max_len=([message]=65536 [decipher]=4096)
for t in "${targets[@]}"; do
  work="$root/build-fuzz/corpus/$t"
  rm -rf "$work" && mkdir -p "$work"
  cp "$root/tests/fuzz/corpus/$t/"* "$work/"
  echo "fuzzing $t for ${seconds}s"
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" QT_QPA_PLATFORM=offscreen "$root/build-fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]:-4096}" \
    -artifact_prefix="$root/build-fuzz/artifacts/$t-" -print_final_stats=1 "$work" > "$root/build-fuzz/$t.log" 2>&1 \
    || status=1
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)|ERROR|SUMMARY' "$root/build-fuzz/$t.log" || true
done
if [ "$status" -ne 0 ]; then
  echo "fuzz.sh: a target failed; its input is in build-fuzz/artifacts/, its log in build-fuzz/" >&2
fi
exit "$status"
