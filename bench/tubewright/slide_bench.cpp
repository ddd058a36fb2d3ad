// TW_Slide in the headless host with the plug-in and the bench plug-in of slide_bench_plugin.cpp,
// against its bare work by turns (bench/support/paired.h), processor time of the thread, on a
// ball valve in the middle of a staircase of 5000 legs (an elbow and a pipe each, 10^4 elements
// and the valve) put in a new document, untimed:
//
// - BM_CanSlideAgainstBareWalk: canSlide on the valve 10 times per turn, against 10 bare
//   undirected depth-first walks of the same piping graph from the valve, with the same colour
//   maps; the graph is built outside the timing on both sides, the network once.
// - BM_SlideAgainstBareDuplicate: the valve slid along its pipe by a typed abscissa, against a
//   bare duplicateAssembly of the valve's network; a new network every turn.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "../support/paired.h"
#include "../support/sampleHost.h"

namespace slide_bench {

namespace {

pf::Host& host() { return benchSample::host({"Tubewright.so", "tubewright_slide_bench.so"}); }

pf::RunResult run(std::string const& p_script) { return benchHost::run(host(), p_script); }

using benchHost::Timing;
using benchHost::timingOf;

constexpr int g_legs = 5000;
constexpr int g_repeats = 10;

void freshNetwork() {
  host().newDocument();
  run("-_TWB_Network " + std::to_string(g_legs) + "\n");
}

void network() {
  static bool const s_built = (freshNetwork(), true);
  static_cast<void>(s_built);
}

void BM_CanSlideAgainstBareWalk(benchmark::State& p_state) {
  network();
  std::string const l_repeats = " " + std::to_string(g_repeats) + "\n";
  benchPaired::pairedLoop(
      p_state, [&] { return timingOf(run("-_TWB_CanSlide" + l_repeats)).a_seconds; },
      [&] { return timingOf(run("-_TWB_BareWalk" + l_repeats)).a_seconds; });
}
BENCHMARK(BM_CanSlideAgainstBareWalk)->Unit(benchmark::kMillisecond)->Iterations(20);

// The valve's first circle, and a point on the pipe before it.
std::string const g_pick = "1250000,1250411,0";
std::string const g_move = "1250000,1250300,0";

// The centre of the valve's first circle.
std::string where() {
  pf::RunResult const l_run = run("-_TWB_Where\n");
  for (std::string const& l_record : l_run.records)
    if (l_record.find("print \"at ") != std::string::npos) return l_record;
  throw std::runtime_error("no place printed:\n" + benchHost::transcript(l_run));
}

void BM_SlideAgainstBareDuplicate(benchmark::State& p_state) {
  int l_measuredObjects = -1;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        freshNetwork();
        std::string const l_before = where();
        pf::RunResult const l_run =
            run("-_TWB_Timed \"-_TW_Slide " + g_pick + " <move " + g_move + "> 300\"\n");
        std::string const l_after = where();
        if (l_after == l_before) throw std::runtime_error("the valve did not slide: " + l_after);
        Timing const l_timing = timingOf(l_run);
        l_measuredObjects = l_timing.a_objects;
        return l_timing.a_seconds;
      },
      [&] {
        freshNetwork();
        Timing const l_timing = timingOf(run("-_TWB_BareDuplicate\n"));
        if (l_timing.a_objects != l_measuredObjects)
          throw std::runtime_error("the slide left " + std::to_string(l_measuredObjects) +
                                   " objects, the bare work " + std::to_string(l_timing.a_objects));
        return l_timing.a_seconds;
      });
}
BENCHMARK(BM_SlideAgainstBareDuplicate)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace slide_bench
