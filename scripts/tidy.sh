#!/usr/bin/env bash
# Checks the naming conventions of .clang-tidy (a_ members, l_ locals, p_ parameters) with
# clang-tidy, over the compile commands of the test build. Not part of scripts/test.sh: it parses
# every unit again.
#   bash scripts/tidy.sh [FILE.cpp...]   (default: every tracked .cpp outside platform/, whose
#                                         public names are those of the host's own libraries)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh clang-tidy
build=${TW_TEST_BUILD:-build/test}
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
        -DTW_SANITIZE=ON -DTW_BUILD_TESTS=ON >/dev/null
fi
if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' | grep -v '^platform/')
fi
# Headers are reported where they belong to the tree and not to the stand-ins.
folders=$(git ls-files -- '*.h' | cut -d/ -f1 | sort -u | grep -vx platform | paste -sd'|')
out=$(mktemp)
trap 'rm -f "$out"' EXIT
printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet --extra-arg=-w \
        --header-filter="^$PWD/($folders)/" 2>/dev/null |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' | sed "s|^$PWD/||" | sort -u >"$out" || true
if [ -s "$out" ]; then
  cat "$out"
  echo "$(wc -l <"$out") name(s) against the conventions"
  exit 1
fi
echo "${#files[@]} files: every name follows the conventions"
