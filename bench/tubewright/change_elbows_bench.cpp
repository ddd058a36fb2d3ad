// TW_ChangeElbows in the headless host with the plug-in and the bench plug-in of
// change_elbows_bench_plugin.cpp, against its bare work by turns (bench/support/timedRuns.h),
// processor time of the thread:
//
// - BM_ChangeElbowsAgainstBareRebuild: TW_ChangeElbows, SelectionMode=AllElbows, giving the LR
//   class to the 1000 SR elbows of a staircase of pipes (DN 50, ASME/Sch40) in one pick; against
//   a bare PipeUD::rebuild and ElbowUD::rebuild of every pipe and elbow of the same staircase
//   already of LR elbows; a new network every turn, untimed.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "../support/sampleHost.h"
#include "../support/timedRuns.h"

namespace change_elbows_bench {

namespace {

pf::Host& host() {
  return benchSample::host({"Tubewright.so", "tubewright_change_elbows_bench.so"});
}

pf::RunResult run(std::string const& p_script) { return benchHost::run(host(), p_script); }

constexpr int g_elbows = 1000;

// p_long: the elbows of the LR class, else SR.
void freshNetwork(bool p_long) {
  host().newDocument();
  run("-_TWB_Network " + std::to_string(g_elbows) + (p_long ? " 1\n" : " 0\n"));
}

// The printed "elbows N long L free F" of the document.
std::string elbows() {
  pf::RunResult const l_run = run("-_TWB_Elbows\n");
  for (std::string const& l_record : l_run.records)
    if (l_record.find("print \"elbows ") != std::string::npos) return l_record;
  throw std::runtime_error("no elbows printed:\n" + benchHost::transcript(l_run));
}

void BM_ChangeElbowsAgainstBareRebuild(benchmark::State& p_state) {
  std::string const l_all = std::to_string(g_elbows);
  std::string const l_changed = "elbows " + l_all + " long " + l_all + " free 2";
  benchTimed::pairedRuns(
      p_state,
      [&] {
        freshNetwork(false);
        // The first elbow's inlet.
        pf::RunResult l_run =
            run("@answer dialog 11005 select 11009 \"CurvatureFactor:1.5xDN:ASME/Sch40\" ok\n"
                "-_TWB_Timed \"-_TW_ChangeElbows SelectionMode=AllElbows -50,0,0\"\n");
        std::string const l_after = elbows();
        if (l_after.find(l_changed) == std::string::npos)
          throw std::runtime_error("the elbows were not changed: " + l_after + "\n" +
                                   benchHost::transcript(l_run));
        return l_run;
      },
      [&] {
        freshNetwork(true);
        pf::RunResult l_run = run("-_TWB_BareRebuild\n");
        std::string const l_after = elbows();
        if (l_after.find(l_changed) == std::string::npos)
          throw std::runtime_error("the bare rebuild broke the network: " + l_after);
        return l_run;
      });
}
BENCHMARK(BM_ChangeElbowsAgainstBareRebuild)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace change_elbows_bench
