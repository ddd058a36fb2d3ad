#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test (the
# layering, format and header checks among them). Prints at the end the time of each phase, the
# total, the number of tests run and passed, and the ten slowest tests.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TW_TEST_BUILD:-build/test}
jobs=${TW_TEST_JOBS:-$(nproc)}
ctest_log=$build/ctest.log
results=$build/test-results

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
  local status=$?
  set +e +o pipefail
  echo "phase times:"
  printf '%s\n' "${phases[@]}"
  printf '  %-13s %6d s (%d min %d s)\n' total "$SECONDS" $((SECONDS / 60)) $((SECONDS % 60))
  [ -f "$ctest_log" ] || exit $status
  # ctest's lines: "  12/306 Test  #34: name ......   Passed    1.23 sec". Each suite of a
  # GoogleTest program is one ctest test; its cases are counted and timed from its XML report.
  local run passed
  run=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#' "$ctest_log" || true)
  passed=$(grep -E '^ *[0-9]+/[0-9]+ Test +#' "$ctest_log" | grep -c ' Passed ' || true)
  echo "ctest: $run run, $passed passed (each a suite, a check or a replay)"
  local reports=()
  [ -d "$results" ] && mapfile -t reports < <(find "$results" -name '*.xml')
  if ((${#reports[@]})); then
    # A case is a <testcase> element; it failed when a <failure> follows before the next one.
    cat "${reports[@]}" | awk '
      /<testcase / { total++; open = 1 }
      /<failure/ && open { failed++; open = 0 }
      END { printf "tests: %d run, %d passed\n", total, total - failed }'
    echo "slowest tests:"
    cat "${reports[@]}" |
      sed -nE 's/.*<testcase name="([^"]*)".* time="([0-9.]+)".* classname="([^"]*)".*/\2 \3.\1/p' |
      sort -rn | awk 'NR <= 10 { printf "  %8.2f s  %s\n", $1, $2 }'
  fi
  exit $status
}
trap report EXIT

phase deps bash scripts/deps.sh
# gold links faster than the default linker and, unlike mold and lld, keeps the unique symbols
# that keep a loaded library in the process until it ends.
linker=
command -v ld.gold >/dev/null && linker=gold
rm -rf "$ctest_log" "$results"
# Line tables are all the sanitizers' reports need (-g1). The test programs' own sources are
# not optimised: they cost twice the time to compile at -O1 and run briefly; the code they test
# keeps -O1.
# Every target is compiled in batches of sources (about half the time of one unit a source);
# the main plug-in's sources are also parsed one by one, by clang (TW_CLANG_CHECK), within the
# build, so that code only g++ accepts, or a source that needs a header it does not include,
# cannot come in.
phase configure cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTW_SANITIZE=ON -DTW_BUILD_TESTS=ON \
      -DTW_LINKER="$linker" -DTW_TEST_PROGRAM_FLAGS=-O0 -DTW_UNITY_TESTS=ON -DTW_UNITY_LIBS=ON \
      -DTW_CLANG_CHECK=ON
# The header check's units and the clang check are part of the build.
phase build cmake --build "$build" -j"$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
run_tests() {
  ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300 | tee "$ctest_log"
}
phase tests run_tests
