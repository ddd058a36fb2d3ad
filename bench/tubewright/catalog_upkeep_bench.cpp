// The upkeep commands in the headless host with the plug-in and the bench plug-in of
// catalog_upkeep_bench_plugin.cpp, each against its bare work by turns (bench/support/paired.h),
// processor time of the thread; every turn on a network built in a new document, untimed:
//
// - BM_RemoveComponentAgainstBareDelete: TW_RemoveComponent of the 500 valves of a network of
//   10^4 objects, against the valves deleted bare and their facing ends bridged by
//   addPipeBetweenPoints and connectCircles.
// - BM_MirrorAgainstBareDuplicate: TW_Mirror moving a whole pipeline of 10^4 objects, against a
//   bare duplicateAssembly of it and a transform of every duplicate.
// - BM_Iso3DAgainstBareSort: TW_Iso3D numbering a pipeline of 2000 objects, against a bare
//   ObjectsSorter::Sort of its objects and a read of its components' stored attributes.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "../support/paired.h"
#include "../support/sampleHost.h"
#include "../support/timedRuns.h"

namespace catalog_upkeep_bench {

namespace {

pf::Host& host() {
  return benchSample::host({"Tubewright.so", "tubewright_catalog_upkeep_bench.so"});
}

pf::RunResult run(std::string const& p_script) { return benchHost::run(host(), p_script); }

using benchTimed::timingOf;

// A network in a new document (catalog_upkeep_bench_plugin.cpp's TWB_Network).
void network(int p_legs, int p_every, int p_select) {
  host().newDocument();
  run("-_TWB_Network " + std::to_string(p_legs) + " " + std::to_string(p_every) + " " +
      std::to_string(p_select) + "\n");
}

// 4500 legs, every ninth with a valve: 500 valves among 10^4 objects.
void BM_RemoveComponentAgainstBareDelete(benchmark::State& p_state) {
  benchTimed::pairedRuns(
      p_state,
      [] {
        network(4500, 9, 1);
        return run("-_TWB_Timed \"-_TW_RemoveComponent\"\n");
      },
      [] {
        network(4500, 9, 0);
        return run("-_TWB_BareRemove\n");
      });
}
BENCHMARK(BM_RemoveComponentAgainstBareDelete)->Unit(benchmark::kMillisecond)->Iterations(5);

// 5000 legs without valves: 10^4 objects.
void BM_MirrorAgainstBareDuplicate(benchmark::State& p_state) {
  benchTimed::pairedRuns(
      p_state,
      [] {
        network(5000, 0, 2);
        return run("-_TWB_Timed \"-_TW_Mirror Copy=No XAxis\"\n");
      },
      [] {
        network(5000, 0, 0);
        return run("-_TWB_BareMirror\n");
      });
}
BENCHMARK(BM_MirrorAgainstBareDuplicate)->Unit(benchmark::kMillisecond)->Iterations(5);

// 900 legs, every ninth with a valve: 2000 objects, 100 of them valves.
void BM_Iso3DAgainstBareSort(benchmark::State& p_state) {
  benchPaired::pairedLoop(
      p_state,
      [] {
        network(900, 9, 2);
        return timingOf(run("-_TWB_Timed \"-_TW_Iso3D _Enter _Enter\"\n")).a_seconds;
      },
      [] {
        network(900, 9, 0);
        return timingOf(run("-_TWB_BareIso\n")).a_seconds;
      });
}
BENCHMARK(BM_Iso3DAgainstBareSort)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace catalog_upkeep_bench
