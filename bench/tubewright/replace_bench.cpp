// Tubewright's block clean-up in the headless host with the plug-in and the bench plug-in of
// replace_bench_plugin.cpp, against its bare work by turns (bench/support/paired.h), processor
// time of the thread:
//
// - BM_CleanupAgainstBareScan: blocksCleanup 10 times per turn on 100 used point definitions
//   and 10^4 instances of them, put in a new document once, untimed; against 10 bare scans, each
//   a walk over the document's objects per definition collecting its instances.
// - BM_ReplaceAgainstBareReplace: TW_Replace of 500 ball valves placed on a line of pipes (DN 50),
//   every valve selected, by the gate valves of their sizes; against a bare delete of each valve
//   and component::Model::AddInstance of the gate valve in its place; a new network every turn.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "../support/paired.h"
#include "../support/sampleHost.h"

namespace replace_bench {

namespace {

pf::Host& host() { return benchSample::host({"Tubewright.so", "tubewright_replace_bench.so"}); }

pf::RunResult run(std::string const& p_script) { return benchHost::run(host(), p_script); }

using benchHost::Timing;
using benchHost::timingOf;

constexpr int g_definitions = 100;
constexpr int g_objects = 10000;
constexpr int g_repeats = 10;

void blocks() {
  static bool const s_built = (host().newDocument(),
                               run("-_TWB_Blocks " + std::to_string(g_definitions) + " " +
                                   std::to_string(g_objects) + "\n"),
                               true);
  static_cast<void>(s_built);
}

void BM_CleanupAgainstBareScan(benchmark::State& p_state) {
  blocks();
  std::string const l_repeats = " " + std::to_string(g_repeats) + "\n";
  benchPaired::pairedLoop(
      p_state, [&] { return timingOf(run("-_TWB_Cleanup" + l_repeats)).a_seconds; },
      [&] { return timingOf(run("-_TWB_BareScan" + l_repeats)).a_seconds; });
}
BENCHMARK(BM_CleanupAgainstBareScan)->Unit(benchmark::kMillisecond)->Iterations(10);

constexpr int g_valves = 500;

void freshValves() {
  host().newDocument();
  run("-_TWB_Valves " + std::to_string(g_valves) + "\n");
}

// The printed "valves N gates G" of the selection of every valve.
std::string selectValves() {
  pf::RunResult const l_run = run("-_TWB_SelectValves\n");
  for (std::string const& l_record : l_run.records)
    if (l_record.find("print \"valves ") != std::string::npos) return l_record;
  throw std::runtime_error("no valves printed:\n" + benchHost::transcript(l_run));
}

void BM_ReplaceAgainstBareReplace(benchmark::State& p_state) {
  std::string const l_all = std::to_string(g_valves);
  std::string const l_replaced = "valves " + l_all + " gates " + l_all;
  int l_measuredObjects = -1;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        freshValves();
        selectValves();
        Timing const l_timing =
            timingOf(run("@answer dialog 11008 tree 11014 \"Valves/Gate150\" ok\n"
                         "-_TWB_Timed \"-_TW_Replace\"\n"));
        std::string const l_after = selectValves();
        if (l_after.find(l_replaced) == std::string::npos)
          throw std::runtime_error("the valves were not replaced: " + l_after);
        l_measuredObjects = l_timing.a_objects;
        return l_timing.a_seconds;
      },
      [&] {
        freshValves();
        Timing const l_timing = timingOf(run("-_TWB_BareReplace\n"));
        if (l_timing.a_objects != l_measuredObjects)
          throw std::runtime_error("the replace left " + std::to_string(l_measuredObjects) +
                                   " objects, the bare work " + std::to_string(l_timing.a_objects));
        return l_timing.a_seconds;
      });
}
BENCHMARK(BM_ReplaceAgainstBareReplace)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace replace_bench
