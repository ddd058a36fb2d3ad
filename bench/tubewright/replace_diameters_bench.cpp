// TW_ReplaceDiameters in the headless host with the plug-in and the bench plug-in of
// replace_diameters_bench_plugin.cpp, processor time of the thread:
//
// - BM_ReplaceDiametersAgainstBareRebuild/C: DN 50 to DN 80 on a network of 999 short radius
//   elbows, 1050 pipes and 50 ball valves (C 0: a staircase with two free ends, C 1: a closed
//   ring), against deleting it and building the DN 80 network bare with the same pipe, elbow
//   and valve adds and joins, no solver; by turns (bench/support/timedRuns.h), a new network
//   every turn, untimed.
// - BM_FeasibilityFilter/N/S: the filter over N single pipes of S distinct sizes, each size to
//   itself or the next one (2^S combinations): kept combinations, time and peak memory.
// - BM_OneCheckAgainstBarePosting/N: one feasibility check of N pipes against posting the same
//   variables and constraints directly, by turns.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "../support/paired.h"
#include "../support/sampleHost.h"
#include "../support/timedRuns.h"

namespace replace_diameters_bench {

namespace {

pf::Host& host() {
  return benchSample::host({"Tubewright.so", "tubewright_replace_diameters_bench.so"});
}

pf::RunResult run(std::string const& p_script) { return benchHost::run(host(), p_script); }

void freshNetwork(bool p_closed) {
  host().newDocument();
  run(std::string("-_TWB_Network 999 50 ") + (p_closed ? "1\n" : "0\n"));
}

// The printed "sizes ... free F" of the document.
std::string sizes() {
  pf::RunResult const l_run = run("-_TWB_Sizes\n");
  for (std::string const& l_record : l_run.records)
    if (l_record.find("print \"sizes ") != std::string::npos) return l_record;
  throw std::runtime_error("no sizes printed:\n" + benchHost::transcript(l_run));
}

void BM_ReplaceDiametersAgainstBareRebuild(benchmark::State& p_state) {
  bool const l_closed = p_state.range(0) != 0;
  std::string const l_expected = l_closed ? "sizes 80 free 0" : "sizes 80 free 2";
  // The first pipe's first circle: a free end, or on the ring its join to the last elbow.
  std::string const l_pick = l_closed ? "0,-950,0" : "-1000,0,0";
  benchTimed::pairedRuns(
      p_state,
      [&] {
        freshNetwork(l_closed);
        pf::RunResult l_run =
            run("@answer dialog 11009 select 11016 \"DN80\" ok\n"
                "-_TWB_Timed \"-_TW_ReplaceDiameters " +
                l_pick + "\"\n");
        std::string const l_after = sizes();
        if (l_after.find(l_expected) == std::string::npos)
          throw std::runtime_error("the sizes were not replaced: " + l_after + "\n" +
                                   benchHost::transcript(l_run));
        return l_run;
      },
      [&] {
        freshNetwork(l_closed);
        pf::RunResult l_run = run("-_TWB_BareReplace\n");
        std::string const l_after = sizes();
        if (l_after.find(l_expected) == std::string::npos)
          throw std::runtime_error("the bare rebuild broke the network: " + l_after);
        return l_run;
      });
}
BENCHMARK(BM_ReplaceDiametersAgainstBareRebuild)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FeasibilityFilter(benchmark::State& p_state) {
  std::string const l_args =
      std::to_string(p_state.range(0)) + " " + std::to_string(p_state.range(1));
  double l_seconds = 0, l_kept = 0, l_checks = 0, l_peak = 0;
  for (auto _ : p_state) {
    p_state.PauseTiming();
    host().newDocument();
    p_state.ResumeTiming();
    pf::RunResult const l_run = run("-_TWB_Filter " + l_args + "\n");
    bool l_found = false;
    for (std::string const& l_record : l_run.records) {
      long l_k = 0, l_c = 0, l_p = 0;
      if (std::sscanf(l_record.c_str(), " print \"seconds %lf kept %ld checks %ld peak %ld\"",
                      &l_seconds, &l_k, &l_c, &l_p) == 4) {
        l_kept = static_cast<double>(l_k);
        l_checks = static_cast<double>(l_c);
        l_peak = static_cast<double>(l_p);
        l_found = true;
      }
    }
    if (!l_found) throw std::runtime_error("no filter printed:\n" + benchHost::transcript(l_run));
  }
  p_state.counters["filter_ms"] = 1e3 * l_seconds;
  p_state.counters["kept"] = l_kept;
  p_state.counters["checks"] = l_checks;
  p_state.counters["peak_kB"] = l_peak;
}
BENCHMARK(BM_FeasibilityFilter)
    ->ArgsProduct({{10, 100, 1000}, {1, 2, 3, 4, 5, 6, 7, 8}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_OneCheckAgainstBarePosting(benchmark::State& p_state) {
  std::string const l_args = std::to_string(p_state.range(0)) + " 4\n";
  benchTimed::pairedRuns(
      p_state,
      [&] {
        host().newDocument();
        return run("-_TWB_Check " + l_args);
      },
      [&] {
        host().newDocument();
        return run("-_TWB_BareCheck " + l_args);
      });
}
BENCHMARK(BM_OneCheckAgainstBarePosting)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

}  // namespace replace_diameters_bench
