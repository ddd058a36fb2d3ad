#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs one: scripts/fuzz.sh TARGET [SECONDS] (default 60; TARGET "list" lists them).
# New inputs go to build/fuzz/corpus/TARGET, faults to build/fuzz/artifacts/TARGET; the seeds
# in fuzz/corpus/TARGET are only read. Keep a fault's input in fuzz/corpus/TARGET once it is
# fixed: the test build replays every file there.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-60}
if [ "$target" = list ]; then
  sed -n 's/^ *tw_fuzz(\([a-z_0-9]*\).*/\1/p' fuzz/CMakeLists.txt
  exit 0
fi
[ -d "fuzz/corpus/$target" ] || { echo "unknown target $target" >&2; exit 1; }
bash scripts/deps.sh
build=${TW_FUZZ_BUILD:-build/fuzz}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTW_FUZZ=ON -DTW_BUILD_TESTS=OFF -DTW_HEADER_CHECK=OFF
# The plug-ins and the host are built too: targets may run models through them.
cmake --build "$build" -j"${TW_JOBS:-4}" --target "fuzz_$target" Tubewright Extrafield twhost
mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
     -artifact_prefix="$build/artifacts/$target/" "$build/corpus/$target" "fuzz/corpus/$target"
