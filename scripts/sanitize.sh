#!/usr/bin/env bash
# Builds the whole test suite with sanitizers and runs it.
#   sanitize.sh address   AddressSanitizer + UndefinedBehaviorSanitizer, every test
#   sanitize.sh thread    ThreadSanitizer, the tests that run more than one thread
# Extra arguments go to ctest. Uses its own build folder (build-address, build-thread).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?usage: sanitize.sh address|thread [ctest arguments]}
shift
case "$kind" in
  address) flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
           select=() targets=(all) ;;
  thread)  flags="-fsanitize=thread"
           select=(-L threads) targets=(domivox_thread_tests) ;;
  *) echo "sanitize.sh: address or thread" >&2; exit 2 ;;
esac
bash "$root/scripts/install-deps.sh"
# Under ThreadSanitizer the call tests run some fifteen times slower than without.
cmake -S "$root" -B "$root/build-$kind" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DDOMIVOX_TEST_TIMEOUT=1200 >/dev/null
cmake --build "$root/build-$kind" -j "$(nproc)" --target "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp"
cd "$root/build-$kind"
exec bash "$root/scripts/with-xvfb.sh" ctest --output-on-failure -j "$(nproc)" "${select[@]}" "$@"
