#pragma once
// The wall-clock seconds of one call, for ratios of two runs made back to back.
#include <benchmark/benchmark.h>

#include <chrono>

namespace oneRun {

template <class F>
double seconds(F p_f) {
  auto const l_start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(p_f());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - l_start).count();
}

}  // namespace oneRun
