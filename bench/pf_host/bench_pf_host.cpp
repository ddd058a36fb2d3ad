// The script layer's cost: typed points through a probe getter, and object adds with undo
// recording, each next to a loop that does the same document work directly. Compare the pairs.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <string>

#include "../support/benchHost.h"

namespace {

constexpr int g_count = 100000;

pf::Host& host() { return benchHost::host({"pf_probe.so"}); }

const std::string& pointScript() {
  static std::string s_script;
  if (s_script.empty()) {
    s_script = "-PF_Points Print=No Add=Yes\n";
    for (int l_i = 0; l_i < g_count; ++l_i)
      s_script += std::to_string(l_i) + "," + std::to_string(l_i % 97) + ",0\n";
    s_script += "_Enter\n";
  }
  return s_script;
}

void fresh(benchmark::State& p_state) {
  p_state.PauseTiming();
  host().newDocument();
  host().session().clearTranscript();
  host().session().clearLogs();
  p_state.ResumeTiming();
}

// 100k typed points, each added by the probe command.
void BM_ScriptTypedPoints(benchmark::State& p_state) {
  for (auto _ : p_state) {
    fresh(p_state);
    pf::RunResult l_result = host().run(pointScript(), "bench.tws");
    benchmark::DoNotOptimize(l_result.exitCode);
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_count);
}
BENCHMARK(BM_ScriptTypedPoints)->Unit(benchmark::kMillisecond);

// The same adds in one undo record, without tokens, getters or transcript.
void BM_DirectPointAdds(benchmark::State& p_state) {
  for (auto _ : p_state) {
    fresh(p_state);
    CRhinoDoc& l_doc = *host().doc();
    const unsigned int l_record = l_doc.BeginUndoRecord(L"bench");
    for (int l_i = 0; l_i < g_count; ++l_i) l_doc.AddPointObject(ON_3dPoint(l_i, l_i % 97, 0));
    l_doc.EndUndoRecord(l_record);
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_count);
}
BENCHMARK(BM_DirectPointAdds)->Unit(benchmark::kMillisecond);

// 100k adds by one probe command, undo recording on.
void BM_ScriptAddsWithUndo(benchmark::State& p_state) {
  for (auto _ : p_state) {
    fresh(p_state);
    pf::RunResult l_result =
        host().run("-PF_AddPoints " + std::to_string(g_count) + "\n", "bench.tws");
    benchmark::DoNotOptimize(l_result.exitCode);
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_count);
}
BENCHMARK(BM_ScriptAddsWithUndo)->Unit(benchmark::kMillisecond);

// The bare document work: the same adds with recording off.
void BM_BareAdds(benchmark::State& p_state) {
  for (auto _ : p_state) {
    fresh(p_state);
    CRhinoDoc& l_doc = *host().doc();
    l_doc.EnableUndoRecording(false);
    for (int l_i = 0; l_i < g_count; ++l_i) l_doc.AddPointObject(ON_3dPoint(l_i, 0, 0));
    l_doc.EnableUndoRecording(true);
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_count);
}
BENCHMARK(BM_BareAdds)->Unit(benchmark::kMillisecond);

}  // namespace
