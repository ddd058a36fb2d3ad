#pragma once
// One piece of work at several sizes, run by turns in one benchmark so that every size meets
// the same load of the machine: per iteration each size once, in order, each answering its
// time per unit of work (seconds).
//
//   benchSeries::sizeLoop(p_state, {50, 800, 3200}, [&](int p_size) {
//     return benchSeries::seconds([&] { work(p_size); }) / p_size;
//   });
//
// Counters: the median time per unit at each size (us_at_SIZE), and the median and the
// largest of the iterations' spreads (the largest time per unit over the smallest), which
// stay near 1 where the cost follows the work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "paired.h"

namespace benchSeries {

using benchTime::seconds;

template <class Work>
void sizeLoop(benchmark::State& p_state, std::vector<int> const& p_sizes, Work&& p_work) {
  std::vector<std::vector<double>> l_perUnit(p_sizes.size());
  std::vector<double> l_spreads;
  for (auto _ : p_state) {
    std::vector<double> l_turn;
    for (std::size_t l_i = 0; l_i < p_sizes.size(); ++l_i) {
      l_turn.push_back(p_work(p_sizes[l_i]));
      l_perUnit[l_i].push_back(l_turn.back());
    }
    auto const l_range = std::minmax_element(l_turn.begin(), l_turn.end());
    l_spreads.push_back(*l_range.first > 0 ? *l_range.second / *l_range.first : 0);
  }
  for (std::size_t l_i = 0; l_i < p_sizes.size(); ++l_i)
    p_state.counters["us_at_" + std::to_string(p_sizes[l_i])] =
        1e6 * benchPaired::median(l_perUnit[l_i]);
  p_state.counters["spread"] = benchPaired::median(l_spreads);
  p_state.counters["spread_max"] =
      l_spreads.empty() ? 0 : *std::max_element(l_spreads.begin(), l_spreads.end());
}

}  // namespace benchSeries
