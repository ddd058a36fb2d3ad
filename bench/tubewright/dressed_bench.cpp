// Dressed components and old component data in the headless host with the plug-in and the bench
// plug-in of dressed_bench_plugin.cpp, against their bare work by turns (bench/support/paired.h),
// processor time of the thread, a new document every turn:
//
// - BM_ExplodeAllAgainstBareExplode: TW_ExplodeDressedComponent ExplodeAll on 500 dressed gate
//   valves on one DN 50 line in a model of 10^4 objects (the rest a staircase of elbows and
//   pipes); against the bare duplicateAssembly of the line, AddInstance of the same parts and
//   connectCircles of the same joints.
// - BM_RebuildComponentsAgainstBareBind: TW_RebuildComponents on 1000 placed ball valves read
//   with old component data naming a catalog id; against 1000 bare registry lookups and
//   user-data writes.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "../support/paired.h"
#include "../support/sampleHost.h"

namespace dressed_bench {

namespace {

pf::Host& host() { return benchSample::host({"Tubewright.so", "tubewright_dressed_bench.so"}); }

pf::RunResult run(std::string const& p_script) { return benchHost::run(host(), p_script); }

using benchHost::Timing;
using benchHost::timingOf;

// The printed record that starts with p_head.
std::string printed(std::string const& p_script, std::string const& p_head) {
  pf::RunResult const l_run = run(p_script);
  for (std::string const& l_record : l_run.records)
    if (l_record.find("print \"" + p_head) != std::string::npos) return l_record;
  throw std::runtime_error("no \"" + p_head + "\" printed:\n" + benchHost::transcript(l_run));
}

constexpr int g_dressed = 500;
constexpr int g_legs = 4500;

void freshDressed() {
  host().newDocument();
  run("-_TWB_Dressed " + std::to_string(g_dressed) + " " + std::to_string(g_legs) + "\n");
}

void BM_ExplodeAllAgainstBareExplode(benchmark::State& p_state) {
  std::string const l_exploded = "dressed 0 parts " + std::to_string(3 * g_dressed) + " joints " +
                                 std::to_string(2 * g_dressed);
  int l_measuredObjects = -1;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        freshDressed();
        Timing const l_timing =
            timingOf(run("-_TWB_Timed \"-_TW_ExplodeDressedComponent ExplodeAll\"\n"));
        std::string const l_parts = printed("-_TWB_Parts\n", "dressed ");
        if (l_parts.find(l_exploded) == std::string::npos)
          throw std::runtime_error("the dressed valves were not exploded: " + l_parts);
        l_measuredObjects = l_timing.a_objects;
        return l_timing.a_seconds;
      },
      [&] {
        freshDressed();
        Timing const l_timing = timingOf(run("-_TWB_BareExplode\n"));
        std::string const l_parts = printed("-_TWB_Parts\n", "dressed ");
        if (l_parts.find(l_exploded) == std::string::npos)
          throw std::runtime_error("the bare explode left: " + l_parts);
        if (l_timing.a_objects != l_measuredObjects)
          throw std::runtime_error("the explode left " + std::to_string(l_measuredObjects) +
                                   " objects, the bare work " + std::to_string(l_timing.a_objects));
        return l_timing.a_seconds;
      });
}
BENCHMARK(BM_ExplodeAllAgainstBareExplode)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int g_old = 1000;

void freshOld() {
  host().newDocument();
  run("-_TWB_Old " + std::to_string(g_old) + "\n");
}

void BM_RebuildComponentsAgainstBareBind(benchmark::State& p_state) {
  std::string const l_bound = "bound " + std::to_string(g_old) + " old 0";
  benchPaired::pairedLoop(
      p_state,
      [&] {
        freshOld();
        Timing const l_timing = timingOf(run("-_TWB_Timed \"-_TW_RebuildComponents\"\n"));
        std::string const l_after = printed("-_TWB_Bound\n", "bound ");
        if (l_after.find(l_bound) == std::string::npos)
          throw std::runtime_error("the old components were not bound: " + l_after);
        return l_timing.a_seconds;
      },
      [&] {
        freshOld();
        Timing const l_timing = timingOf(run("-_TWB_BareBind\n"));
        std::string const l_after = printed("-_TWB_Bound\n", "bound ");
        if (l_after.find(l_bound) == std::string::npos)
          throw std::runtime_error("the bare bind left: " + l_after);
        return l_timing.a_seconds;
      });
}
BENCHMARK(BM_RebuildComponentsAgainstBareBind)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace dressed_bench
