// TW_Connect's "ConnectAllMatchingCircles" in the headless host with the plug-in and the bench
// plug-in of connect_bench_plugin.cpp, against its bare work by turns (bench/support/paired.h),
// processor time of the thread; every turn on pipes put in a new document, untimed:
//
// - BM_ConnectAllAgainstBareJoins: the option over 5000 pairs of straight pipes end to end (10^4
//   pipes, 2*10^4 free ends of which 10^4 meet in pairs), against a bare sort of the free ends'
//   centres and a bare connectCircles of each pair (each join merges the two pipes).
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "../support/paired.h"
#include "../support/sampleHost.h"

namespace connect_bench {

namespace {

pf::Host& host() { return benchSample::host({"Tubewright.so", "tubewright_connect_bench.so"}); }

pf::RunResult run(std::string const& p_script) { return benchHost::run(host(), p_script); }

using benchHost::Timing;
using benchHost::timingOf;

void pairs(int p_pairs) {
  host().newDocument();
  run("-_TWB_Pairs " + std::to_string(p_pairs) + "\n");
}

void BM_ConnectAllAgainstBareJoins(benchmark::State& p_state) {
  int l_measuredObjects = -1;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        pairs(5000);
        Timing const l_timing =
            timingOf(run("-_TWB_Timed \"-_TW_Connect ConnectAllMatchingCircles\"\n"));
        l_measuredObjects = l_timing.a_objects;
        return l_timing.a_seconds;
      },
      [&] {
        pairs(5000);
        Timing const l_timing = timingOf(run("-_TWB_BarePairs\n"));
        if (l_timing.a_objects != l_measuredObjects)
          throw std::runtime_error("the command left " + std::to_string(l_measuredObjects) +
                                   " objects, the bare work " + std::to_string(l_timing.a_objects));
        return l_timing.a_seconds;
      });
}
BENCHMARK(BM_ConnectAllAgainstBareJoins)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace connect_bench
