// TW_RebuildPipes in the headless host with the plug-in and the bench plug-in of
// rebuild_bench_plugin.cpp, against its bare work by turns (bench/support/paired.h), processor
// time of the thread; every turn on 1000 pipes of an old model (open cylinders without pipe
// class) put in a new document, untimed:
//
// - BM_RebuildPipesAgainstBare: the command's run against a DupBorder script per pipe with its
//   curves deleted, then PipeUD::rebuild of every pipe given its pipe.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <string>

#include "../support/sampleHost.h"
#include "../support/timedRuns.h"

namespace rebuild_bench {

namespace {

constexpr int g_pipes = 1000;

pf::Host& host() { return benchSample::host({"Tubewright.so", "tubewright_rebuild_bench.so"}); }

pf::RunResult run(std::string const& p_script) { return benchHost::run(host(), p_script); }

void legacyPipes() {
  host().newDocument();
  run("-_TWB_LegacyPipes " + std::to_string(g_pipes) + "\n");
}

void BM_RebuildPipesAgainstBare(benchmark::State& p_state) {
  benchTimed::pairedRuns(
      p_state,
      [] {
        legacyPipes();
        return run("-_TWB_Timed \"-_TW_RebuildPipes\"\n");
      },
      [] {
        legacyPipes();
        return run("-_TWB_BareRebuild\n");
      });
}
BENCHMARK(BM_RebuildPipesAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace rebuild_bench
