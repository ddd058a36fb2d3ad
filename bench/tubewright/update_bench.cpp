// The catalog update of a model opened against a changed catalog, in the headless host with the
// plug-in and the bench plug-in of update_bench_plugin.cpp:
//
// - BM_UpdateAgainstBareScripts: TW_UpdateFromCatalogs over a run of 2000 pipes and 1999 elbows
//   (the model saved with the catalog's ASME/Sch40 DN 50, reopened after its outside diameter
//   changed, "Update model" chosen; the open not timed) against the Tube and Pipe scripts of the
//   same run built on the changed catalog, run bare; each in a new document.
// - BM_OpenAgainstEqualCatalog: the open of 10^5 pipes in ten chains of ten sizes, with the ten
//   catalog items differing (the update-actions dialog answered with "Update model"), against
//   the same open with the catalog equal to the model. The differing read gives the catalog the
//   model's items, so the equal open follows it and the items are changed again before the next.
//
// Both pairs by turns (bench/support/paired.h), processor time of the thread.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "../support/paired.h"
#include "../support/sampleHost.h"

namespace {

pf::Host& host() { return benchSample::host({"Tubewright.so", "tubewright_update_bench.so"}); }

std::string path(char const* p_name) {
  return (benchSample::catalog() / (std::to_string(::getpid()) + "_" + p_name)).string();
}

std::string transcript(pf::RunResult const& p_run) {
  std::string l_text;
  for (std::string const& l_record : p_run.records) l_text += l_record + "\n";
  return l_text;
}

pf::RunResult run(std::string const& p_script) {
  host().session().clearTranscript();
  host().session().clearLogs();
  pf::RunResult l_run = host().run(p_script, "bench.tws");
  if (l_run.exitCode != 0)
    throw std::runtime_error("exit " + std::to_string(l_run.exitCode) + " of " + p_script + ":\n" +
                             transcript(l_run));
  return l_run;
}

bool has(pf::RunResult const& p_run, std::string const& p_text) {
  for (std::string const& l_record : p_run.records)
    if (l_record.find(p_text) != std::string::npos) return true;
  return false;
}

// The seconds a bench command printed.
double timed(std::string const& p_command) {
  pf::RunResult const l_run = run(p_command + "\n");
  for (std::string const& l_record : l_run.records) {
    double l_seconds = 0;
    int l_objects = 0;
    if (std::sscanf(l_record.c_str(), " print \"seconds %lf objects %d\"", &l_seconds,
                    &l_objects) == 2)
      return l_seconds;
  }
  throw std::runtime_error("no time printed by " + p_command + ":\n" + transcript(l_run));
}

std::string const g_chooseUpdateModel = "@answer dialog 11011 click 11041 ok\n";

std::string openScript(std::string const& p_file) { return "-_Open \"" + p_file + "\"\n"; }

// The run saved on the sample catalog; then DN 50 has another diameter and the bare scripts of
// the same run are kept.
std::string const& runModel() {
  static std::string const l_file = [] {
    std::string const l_path = path("run.3dm");
    host().newDocument();
    run("-_TWB_BuildRun 2001\n-_Save \"" + l_path + "\"\n-_TWB_SetOD 61\n");
    host().newDocument();
    run("-_TWB_KeepScripts 2001\n");
    return l_path;
  }();
  return l_file;
}

double update() {
  host().newDocument();
  pf::RunResult const l_open = run(g_chooseUpdateModel + openScript(runModel()));
  if (!has(l_open, "dialog 11011"))
    throw std::runtime_error("the open found no difference:\n" + transcript(l_open));
  return timed("-_TWB_Update");
}

double bare() {
  host().newDocument();
  return timed("-_TWB_BareScripts");
}

void BM_UpdateAgainstBareScripts(benchmark::State& p_state) {
  runModel();
  benchPaired::pairedLoop(p_state, update, bare);
}
BENCHMARK(BM_UpdateAgainstBareScripts)->Unit(benchmark::kMillisecond)->Iterations(11);

std::string const& chainsModel() {
  static std::string const l_file = [] {
    std::string const l_path = path("chains.3dm");
    host().newDocument();
    pf::activeDocument()->EnableUndoRecording(false);
    run("-_TWB_TenChains 100000\n-_Save \"" + l_path + "\"\n");
    host().newDocument();
    return l_path;
  }();
  return l_file;
}

double open(std::string const& p_script) {
  host().newDocument();
  host().session().clearTranscript();
  host().session().clearLogs();
  pf::RunResult l_run;
  double const l_seconds = benchPaired::seconds([&] { l_run = host().run(p_script, "bench.tws"); });
  if (l_run.exitCode != 0)
    throw std::runtime_error("exit " + std::to_string(l_run.exitCode) + " of the open:\n" +
                             transcript(l_run));
  return l_seconds;
}

void BM_OpenAgainstEqualCatalog(benchmark::State& p_state) {
  std::string const l_open = openScript(chainsModel());
  benchPaired::pairedLoop(
      p_state,
      [&] {
        run("-_TWB_ShiftTen 1\n");
        return open(g_chooseUpdateModel + l_open);
      },
      [&] { return open(l_open); });
}
BENCHMARK(BM_OpenAgainstEqualCatalog)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
