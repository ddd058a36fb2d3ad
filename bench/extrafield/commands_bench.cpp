// The plug-in's writing commands in the headless host: XF_SetValue on 10k selected objects, and
// XF_Label on 1k selected objects of 50k (their dots added), each against the bare copy and
// replacement of the same objects (Duplicate, then ReplaceObject, in one undo record); the
// "ratio" counter is the command over the bare copies. LabelSizes: XF_Label's time per label
// for 1k selected objects of 5k, 20k and 50k, by turns.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/benchHost.h"
#include "../support/sizeSeries.h"

namespace {

void mustRun(std::string const& p_script);

// The host with the plug-in, a specification of a code, a label and its prefix loaded.
pf::Host& host() {
  static bool s_loaded = false;
  pf::Host& l_host = benchHost::host({"Extrafield.so"});
  if (!s_loaded) {
    s_loaded = true;
    std::string const l_spec = benchHost::home() + "/spec.xml";
    std::ofstream(l_spec)
        << "<attribute-specification>\n"
           "  <common category=\"Tag\">\n"
           "    <attribute name=\"code\" type=\"string\"/>\n"
           "    <attribute name=\"label\" type=\"string\" stereotype=\"label\"/>\n"
           "    <attribute name=\"prefix\" type=\"string\" default=\"P\"\n"
           "               stereotype=\"label-prefix\"/>\n"
           "  </common>\n"
           "</attribute-specification>\n";
    mustRun("@answer file \"" + l_spec + "\"\n_XF_LoadSpec\n");
  }
  return l_host;
}

void mustRun(std::string const& p_script) {
  pf::RunResult const l_run = host().run(p_script, "bench.tws");
  if (l_run.exitCode != 0 || l_run.commands.empty() ||
      l_run.commands.back().result != CRhinoCommand::success)
    throw std::runtime_error("the script failed: " + p_script);
}

// A new document of that many points, the first `p_selected` of them selected.
void makeDocument(int p_objects, int p_selected) {
  host().newDocument();
  host().session().clearTranscript();
  host().session().clearLogs();
  CRhinoDoc& l_doc = *host().doc();
  l_doc.EnableUndoRecording(false);
  for (int l_i = 0; l_i < p_objects; ++l_i) {
    CRhinoObject* const l_object = l_doc.AddPointObject(ON_3dPoint(l_i, l_i % 97, 0));
    if (l_i < p_selected) l_object->Select(true);
  }
  l_doc.EnableUndoRecording(true);
}

template <class F>
double seconds(F p_f) {
  auto const l_start = std::chrono::steady_clock::now();
  p_f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - l_start).count();
}

// The bare work: each selected object copied and replaced by its copy.
void copyAndReplace() {
  CRhinoDoc& l_doc = *host().doc();
  std::vector<CRhinoObject*> const l_selected = l_doc.SelectedObjects();
  unsigned int const l_record = l_doc.BeginUndoRecord(L"bench");
  for (CRhinoObject* l_object : l_selected)
    if (!l_doc.ReplaceObject(CRhinoObjRef(l_object), l_object->Duplicate()))
      throw std::runtime_error("a replacement was refused");
  l_doc.EndUndoRecord(l_record);
}

struct Case {
  int objects;
  int selected;
  char const* script;
};

Case const kSetValue{10000, 10000, "-_XF_SetValue \"Tag:code\" V-1\n"};
Case const kLabel{50000, 1000, "-_XF_Label _Enter\n"};

void runCommand(benchmark::State& p_state, Case const& p_case) {
  for (auto _ : p_state) {
    p_state.PauseTiming();
    makeDocument(p_case.objects, p_case.selected);
    p_state.ResumeTiming();
    mustRun(p_case.script);
  }
  // One run of each on a fresh document, back to back.
  makeDocument(p_case.objects, p_case.selected);
  double const l_command = seconds([&] { mustRun(p_case.script); });
  makeDocument(p_case.objects, p_case.selected);
  p_state.counters["ratio"] = l_command / seconds(copyAndReplace);
}

void runBare(benchmark::State& p_state, Case const& p_case) {
  for (auto _ : p_state) {
    p_state.PauseTiming();
    makeDocument(p_case.objects, p_case.selected);
    p_state.ResumeTiming();
    copyAndReplace();
  }
}

void SetValue10k(benchmark::State& p_state) { runCommand(p_state, kSetValue); }
BENCHMARK(SetValue10k)->Unit(benchmark::kMillisecond);

void BareReplace10k(benchmark::State& p_state) { runBare(p_state, kSetValue); }
BENCHMARK(BareReplace10k)->Unit(benchmark::kMillisecond);

void Label1kOf50k(benchmark::State& p_state) { runCommand(p_state, kLabel); }
BENCHMARK(Label1kOf50k)->Unit(benchmark::kMillisecond);

void BareReplace1kOf50k(benchmark::State& p_state) { runBare(p_state, kLabel); }
BENCHMARK(BareReplace1kOf50k)->Unit(benchmark::kMillisecond);

void LabelSizes(benchmark::State& p_state) {
  int const l_labels = kLabel.selected;
  benchSeries::sizeLoop(p_state, {5000, 20000, 50000}, [&](int p_objects) {
    makeDocument(p_objects, l_labels);
    return benchSeries::seconds([] { mustRun(kLabel.script); }) / l_labels;
  });
}
BENCHMARK(LabelSizes)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
