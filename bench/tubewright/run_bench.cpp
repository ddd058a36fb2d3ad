// A pipe run from a drawn polyline of 200 vertices (a zigzag of right angles, LR elbows of DN 50
// of the sample catalog) in the headless host with the plug-in, against running the same Tube
// and Pipe scripts bare (each elbow's arc added and selected for the Pipe script, then deleted).
// The bench plug-in beside Tubewright (run_bench_plugin.cpp) times the work itself, in a new
// document each iteration; the ratio of the two times is the measure, taken pair by pair in
// BM_BuildAgainstBareScripts (the build and the bare scripts by turns, so that both meet the
// same load). BM_BuildFromPolylineSizes: the time per vertex at three sizes.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <boost/filesystem.hpp>

#include "../support/paired.h"
#include "../support/sampleHost.h"
#include "../support/sizeSeries.h"

namespace {

namespace fs = boost::filesystem;

constexpr char const* g_vertices = "200";

pf::Host& host() { return benchSample::host({"Tubewright.so", "tubewright_run_bench.so"}); }

// Runs the command in a new document; the seconds and the object count it printed.
std::pair<double, int> timed(std::string const& p_command) {
  host().newDocument();
  host().session().clearTranscript();
  host().session().clearLogs();
  pf::RunResult const l_run = host().run(p_command + "\n", "bench.tws");
  for (std::string const& l_record : l_run.records) {
    double l_seconds = 0;
    int l_objects = 0;
    if (std::sscanf(l_record.c_str(), " print \"seconds %lf objects %d\"", &l_seconds,
                    &l_objects) == 2)
      return {l_seconds, l_objects};
  }
  std::string l_transcript;
  for (std::string const& l_record : l_run.records) l_transcript += l_record + "\n";
  throw std::runtime_error("no time printed by " + p_command + ":\n" + l_transcript);
}

void BM_BuildFromPolyline(benchmark::State& p_state) {
  int l_objects = 0;
  for (auto _ : p_state) {
    std::pair<double, int> const l_time = timed(std::string("-_TWB_BuildRun ") + g_vertices);
    p_state.SetIterationTime(l_time.first);
    l_objects = l_time.second;
  }
  p_state.counters["objects"] = l_objects;
}
BENCHMARK(BM_BuildFromPolyline)->UseManualTime()->Unit(benchmark::kMillisecond);

// The scripts of one run and its elbows' arcs, kept once for the bare side.
void keepScripts() {
  static bool const l_kept = [] {
    host().newDocument();
    pf::RunResult const l_run =
        host().run(std::string("-_TWB_KeepScripts ") + g_vertices + "\n", "bench.tws");
    if (l_run.exitCode != 0) throw std::runtime_error("TWB_KeepScripts failed");
    return true;
  }();
  benchmark::DoNotOptimize(l_kept);
}

void BM_BareScripts(benchmark::State& p_state) {
  keepScripts();
  int l_objects = 0;
  for (auto _ : p_state) {
    std::pair<double, int> const l_time = timed("-_TWB_BareScripts");
    p_state.SetIterationTime(l_time.first);
    l_objects = l_time.second;
  }
  p_state.counters["objects"] = l_objects;
}
BENCHMARK(BM_BareScripts)->UseManualTime()->Unit(benchmark::kMillisecond);

// Counters: the medians of the build, of the bare scripts and of the pairs' ratios.
void BM_BuildAgainstBareScripts(benchmark::State& p_state) {
  keepScripts();
  std::string const l_build = std::string("-_TWB_BuildRun ") + g_vertices;
  benchPaired::pairedLoop(
      p_state, [&] { return timed(l_build).first; },
      [] { return timed("-_TWB_BareScripts").first; });
}
BENCHMARK(BM_BuildAgainstBareScripts)->Unit(benchmark::kMillisecond)->Iterations(21);

// The build's time per vertex for runs of 50, 800 and 3200 vertices, by turns: it stays flat
// while each elbow's script costs what is selected, not the whole document.
void BM_BuildFromPolylineSizes(benchmark::State& p_state) {
  benchSeries::sizeLoop(p_state, {50, 800, 3200}, [](int p_vertices) {
    std::pair<double, int> const l_time = timed("-_TWB_BuildRun " + std::to_string(p_vertices));
    if (l_time.second < 2 * p_vertices - 3)
      throw std::runtime_error("a run of " + std::to_string(p_vertices) + " vertices made " +
                               std::to_string(l_time.second) + " objects");
    return l_time.first / p_vertices;
  });
}
BENCHMARK(BM_BuildFromPolylineSizes)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
