#!/usr/bin/env bash
# Fails when one of our C++ sources is not as clang-format writes it (.clang-format
# at the root); `clang-format -i FILE` mends one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ -d .git ] || [ -f .git ]; then
  git ls-files -z '*.cpp' '*.h' ':!:tests/fuzz/corpus/*' | xargs -0 clang-format --dry-run -Werror
else
  find . \( -path './build*' -o -path './tests/fuzz/corpus' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 \
    | xargs -0 clang-format --dry-run -Werror
fi
