// Document work without the script layer, the reference the scripted runs are measured against.
#include <platform/host/doc.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int g_count = 100000;

void addPoints(CRhinoDoc& p_doc, int p_count) {
  for (int l_i = 0; l_i < p_count; ++l_i)
    benchmark::DoNotOptimize(p_doc.AddPointObject(ON_3dPoint(l_i, 0, 0)));
}

// 100k adds in one undo record.
void BM_AddPointsWithUndo(benchmark::State& p_state) {
  for (auto _ : p_state) {
    CRhinoDoc l_doc;
    l_doc.BeginUndoRecord(L"add");
    addPoints(l_doc, g_count);
    l_doc.EndUndoRecord();
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_count);
}
BENCHMARK(BM_AddPointsWithUndo)->Unit(benchmark::kMillisecond);

// The same adds, nothing recorded.
void BM_AddPointsWithoutRecord(benchmark::State& p_state) {
  for (auto _ : p_state) {
    CRhinoDoc l_doc;
    l_doc.EnableUndoRecording(false);
    addPoints(l_doc, g_count);
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_count);
}
BENCHMARK(BM_AddPointsWithoutRecord)->Unit(benchmark::kMillisecond);

// Undo then redo of a record of 100k adds.
void BM_UndoRedoAdds(benchmark::State& p_state) {
  CRhinoDoc l_doc;
  l_doc.BeginUndoRecord(L"add");
  addPoints(l_doc, g_count);
  l_doc.EndUndoRecord();
  for (auto _ : p_state) {
    l_doc.Undo();
    l_doc.Redo();
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_count * 2);
}
BENCHMARK(BM_UndoRedoAdds)->Unit(benchmark::kMillisecond);

// In-place transforms (duplicate, transform, replace) of 10k objects, recorded.
void BM_TransformInPlace(benchmark::State& p_state) {
  constexpr int l_objects = 10000;
  ON_Xform l_move;
  l_move.Translation(1, 0, 0);
  for (auto _ : p_state) {
    p_state.PauseTiming();
    CRhinoDoc l_doc;
    l_doc.EnableUndoRecording(false);
    addPoints(l_doc, l_objects);
    l_doc.EnableUndoRecording(true);
    std::vector<CRhinoObject*> l_live = l_doc.LiveObjects();
    p_state.ResumeTiming();
    l_doc.BeginUndoRecord(L"move");
    for (CRhinoObject* l_object : l_live)
      benchmark::DoNotOptimize(l_doc.TransformObject(l_object, l_move));
    l_doc.EndUndoRecord();
  }
  p_state.SetItemsProcessed(p_state.iterations() * l_objects);
}
BENCHMARK(BM_TransformInPlace)->Unit(benchmark::kMillisecond);

}  // namespace
