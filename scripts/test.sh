#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test (the
# layering, format and header checks among them). Prints the time of each phase at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TW_TEST_BUILD:-build/test}
jobs=${TW_TEST_JOBS:-$(nproc)}

phases=()
phase() {
  local name=$1 start=$SECONDS status=0 note=""
  shift
  "$@" || status=$?
  ((status == 0)) || note="  (failed: exit $status)"
  phases+=("$(printf '  %-13s %6d s%s' "$name" $((SECONDS - start)) "$note")")
  return $status
}
report() {
  echo "phase times:"
  printf '%s\n' "${phases[@]}"
  printf '  %-13s %6d s\n' total "$SECONDS"
}
trap report EXIT

phase deps bash scripts/deps.sh
phase configure cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTW_SANITIZE=ON -DTW_BUILD_TESTS=ON
phase "header check" cmake --build "$build" --target header_check -j"$jobs"
phase build cmake --build "$build" -j"$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
phase tests ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300
