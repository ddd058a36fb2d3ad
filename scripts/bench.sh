#!/usr/bin/env bash
# Builds the benchmarks in an optimised configuration of their own and runs every one of them;
# exits non-zero at the end when any of them failed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF \
      -DTW_BUILD_BENCH=ON -DTW_HEADER_CHECK=OFF
cmake --build build/bench -j"$(nproc)"
failed=()
for b in build/bench/bin/bench_*; do
  "$b" "$@" || failed+=("$(basename "$b") (exit $?)")
done
if ((${#failed[@]})); then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
