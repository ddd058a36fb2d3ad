#!/usr/bin/env bash
# Builds the benchmarks in an optimised configuration of their own and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF \
      -DTW_BUILD_BENCH=ON -DTW_HEADER_CHECK=OFF
cmake --build build/bench -j"$(nproc)"
for b in build/bench/bin/bench_*; do "$b" "$@"; done
