// The catalog commands in the headless host with the plug-in and the bench plug-in of
// catalog_commands_bench_plugin.cpp, each against its bare work by turns (bench/support/paired.h),
// processor time of the thread:
//
// - BM_SetStereotypesAgainstBareLoop: TW_CC_SetStereotypes over 200 families of 20 components,
//   the "Bench" branch chosen and every question answered "No to all" (nothing changes, nothing
//   is saved), against a bare loop of isSatisfiedBy and owns_stereotype over the same components.
// - BM_ExportMissingShapesAgainstBareExports: TW_CC_ExportMissingShapes of 100 recorded
//   components (the sample's, in turn), against 100 bare Export scripts of the same blocks'
//   pieces to the same files; each in a new document.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "../support/paired.h"
#include "../support/sampleHost.h"

namespace {

int const g_families = 200;
int const g_components = 20;
int const g_records = 100;

pf::Host& host() {
  return benchSample::host({"Tubewright.so", "tubewright_catalog_commands_bench.so"});
}

using benchHost::transcript;

pf::RunResult run(std::string const& p_script) { return benchHost::run(host(), p_script); }

// The seconds the run's bench command printed.
double secondsOf(pf::RunResult const& p_run) {
  for (std::string const& l_record : p_run.records) {
    double l_seconds = 0;
    int l_objects = 0;
    if (std::sscanf(l_record.c_str(), " print \"seconds %lf objects %d\"", &l_seconds,
                    &l_objects) == 2)
      return l_seconds;
  }
  throw std::runtime_error("no time printed:\n" + transcript(p_run));
}

double timed(std::string const& p_script) { return secondsOf(run(p_script)); }

// The records that hold the text.
int count(pf::RunResult const& p_run, std::string const& p_text) {
  int l_count = 0;
  for (std::string const& l_record : p_run.records)
    if (l_record.find(p_text) != std::string::npos) ++l_count;
  return l_count;
}

void BM_SetStereotypesAgainstBareLoop(benchmark::State& p_state) {
  // Made by the first repetition; the next ones find them.
  static bool const s_families = [] {
    run("-_TWB_MakeFamilies " + std::to_string(g_families) + " " + std::to_string(g_components) +
        "\n");
    return true;
  }();
  benchmark::DoNotOptimize(s_families);
  std::string l_answers = "@answer dialog 11008 tree 11014 \"Bench\" ok\n";
  for (int l_i = 0; l_i < g_families; ++l_i) l_answers += "@answer msgbox NoToAll\n";
  benchPaired::pairedLoop(
      p_state,
      [&] {
        pf::RunResult const l_run = run(l_answers + "-_TWB_Timed \"TW_CC_SetStereotypes\"\n");
        if (count(l_run, "YesNoAll -> NoToAll") != g_families)
          throw std::runtime_error("not one question per family:\n" + transcript(l_run));
        return secondsOf(l_run);
      },
      [] { return timed("-_TWB_BareReview\n"); });
}
BENCHMARK(BM_SetStereotypesAgainstBareLoop)->Unit(benchmark::kMillisecond)->Iterations(11);

void BM_ExportMissingShapesAgainstBareExports(benchmark::State& p_state) {
  std::string const l_count = std::to_string(g_records);
  benchPaired::pairedLoop(
      p_state,
      [&] {
        host().newDocument();
        run("-_TWB_RecordShapes " + l_count + "\n");
        pf::RunResult const l_run = run("-_TWB_Timed \"-_TW_CC_ExportMissingShapes\"\n");
        if (count(l_run, ".3dm ok") != g_records)
          throw std::runtime_error("not one export per record:\n" + transcript(l_run));
        return secondsOf(l_run);
      },
      [&] {
        host().newDocument();
        return timed("-_TWB_BareExports " + l_count + "\n");
      });
}
BENCHMARK(BM_ExportMissingShapesAgainstBareExports)->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
