#pragma once
// A measured piece of work and its bare baseline run by turns in one benchmark, so that both
// meet the same load of the machine: per iteration the measured turn, then the bare one, each
// timing itself (processor time of the thread, benchTime) and answering its seconds.
//
//   benchPaired::pairedLoop(p_state, [&] { return benchPaired::seconds([&] { work(); }); },
//                           [&] { return benchPaired::seconds([&] { bare(); }); });
//
// Counters: the median time of each side (ms) and the median of the iterations' ratios, which
// stays steady where the ratio of two separate benchmarks swings with the load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "threadTime.h"

namespace benchPaired {

using benchTime::seconds;

inline double median(std::vector<double> p_values) {
  if (p_values.empty()) return 0;
  auto const l_middle = p_values.begin() + static_cast<std::ptrdiff_t>(p_values.size() / 2);
  std::nth_element(p_values.begin(), l_middle, p_values.end());
  return *l_middle;
}

// p_measured and p_bare: callables answering the seconds of their turn.
template <class Measured, class Bare>
void pairedLoop(benchmark::State& p_state, Measured&& p_measured, Bare&& p_bare) {
  std::vector<double> l_measured, l_bare, l_ratios;
  for (auto _ : p_state) {
    l_measured.push_back(p_measured());
    l_bare.push_back(p_bare());
    l_ratios.push_back(l_bare.back() > 0 ? l_measured.back() / l_bare.back() : 0);
  }
  p_state.counters["measured_ms"] = 1e3 * median(l_measured);
  p_state.counters["bare_ms"] = 1e3 * median(l_bare);
  p_state.counters["ratio"] = median(l_ratios);
}

}  // namespace benchPaired
