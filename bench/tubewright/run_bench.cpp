// A pipe run from a drawn polyline of 200 vertices (a zigzag of right angles, LR elbows of DN 50
// of the sample catalog) in the headless host with the plug-in, against running the same Tube
// and Pipe scripts bare (each elbow's arc added and selected for the Pipe script, then deleted).
// The bench plug-in beside Tubewright (run_bench_plugin.cpp) times the work itself, in a new
// document each iteration; the ratio of the two times is the measure.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <boost/filesystem.hpp>

#include "../support/benchHost.h"

namespace {

namespace fs = boost::filesystem;

constexpr char const* g_vertices = "200";

// A copy of the sample catalog, the plug-in's configuration pointing at it.
fs::path const& catalog() {
  static fs::path const l_copy = [] {
    fs::path const l_sample(TW_SAMPLE_CATALOG);
    fs::path const l_to = fs::temp_directory_path() / fs::unique_path("tw-run-%%%%-%%%%");
    for (fs::recursive_directory_iterator l_it(l_sample), l_end; l_it != l_end; ++l_it) {
      fs::path const l_target = l_to / fs::relative(l_it->path(), l_sample);
      if (fs::is_directory(l_it->path())) {
        fs::create_directories(l_target);
      } else {
        fs::create_directories(l_target.parent_path());
        fs::copy_file(l_it->path(), l_target);
      }
    }
    setenv("TubewrightConfig", (l_to / "tubewright.cfg").c_str(), 1);
    setenv("TubewrightComponentIconPath", (l_to / "icons").c_str(), 1);
    setenv("TubewrightComponentTreePath", l_to.c_str(), 1);
    setenv("TubewrightIconPath", (l_to / "icons").c_str(), 1);
    return l_to;
  }();
  return l_copy;
}

void removeCatalog() {
  boost::system::error_code l_error;
  fs::remove_all(catalog(), l_error);
}

pf::Host& host() {
  static pf::Host& l_host = []() -> pf::Host& {
    catalog();
    std::atexit(removeCatalog);  // runs after the host's shutdown
    return benchHost::host({"Tubewright.so", "tubewright_run_bench.so"});
  }();
  return l_host;
}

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

void BM_BareScripts(benchmark::State& p_state) {
  static bool const l_kept = [] {
    host().newDocument();
    pf::RunResult const l_run =
        host().run(std::string("-_TWB_KeepScripts ") + g_vertices + "\n", "bench.tws");
    if (l_run.exitCode != 0) throw std::runtime_error("TWB_KeepScripts failed");
    return true;
  }();
  benchmark::DoNotOptimize(l_kept);
  int l_objects = 0;
  for (auto _ : p_state) {
    std::pair<double, int> const l_time = timed("-_TWB_BareScripts");
    p_state.SetIterationTime(l_time.first);
    l_objects = l_time.second;
  }
  p_state.counters["objects"] = l_objects;
}
BENCHMARK(BM_BareScripts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
