// Picking piping objects in the headless host with the plug-in loaded, against bare baselines in
// the same program, over documents of pipelines of ten pipes joined end to end (100 and 10000
// pipes):
//   - one mouse move of the connection-circle picker (its index over the circles in the
//     construction plane built) against the walk over every candidate it replaces;
//   - the same for the selector's nearest axis;
//   - the growth of each move, 10000 pipes against 100, by turns in one document holding both;
//   - the picker's candidate collection against one walk over the piping objects with the
//     pipelines' objects gathered (assemblyObjects);
//   - the axes of the selection, every pipe selected, against one walk over their circles;
//   - TW_SelectWholePipeline's widening from the first pipe of each pipeline, against one walk
//     over the selected pipes with their pipelines' objects gathered and selected.
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <platform/rhino.h>

#include "../support/linkedPlugIn.h"
#include "../support/paired.h"
#include "CCpicker.h"
#include "ConnectionCircle.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "PipingObjectSelector.h"
#include "Selection.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "nominalSize/Key.h"

namespace {

constexpr int g_perPipeline = 10;
constexpr double g_length = 100;
constexpr double g_rowStep = 200;

// The host with the plug-in on a copy of the sample catalog.
pf::Host& host() { return benchSample::linkedPlugInHost(); }

double columns(int p_pipes) {
  return std::ceil(std::sqrt(static_cast<double>(p_pipes / g_perPipeline)));
}

// That many pipes (DN 50, no class) in the active document, in pipelines of ten laid in a square
// from the offset.
void addPipes(int p_pipes, bool p_selected, ON_3dVector const& p_offset) {
  hostkit::Doc l_doc(*RhinoApp().ActiveDoc());
  nominalSize::Key const l_key = nominalSize::Key::Get_Instance(nominalSize::DN(50));
  int const l_columns = static_cast<int>(columns(p_pipes));
  tw::ConnectionCircle* l_previous = nullptr;
  for (int l_i = 0; l_i < p_pipes; ++l_i) {
    int const l_pipeline = l_i / g_perPipeline;
    double const l_x = (l_pipeline % l_columns) * (g_perPipeline + 1) * g_length +
                       (l_i % g_perPipeline) * g_length;
    double const l_y = (l_pipeline / l_columns) * g_rowStep;
    ON_3dPoint const l_from = ON_3dPoint(l_x, l_y, 0) + p_offset;
    ON_3dPoint const l_to = l_from + ON_3dVector(g_length, 0, 0);
    CRhinoObject* const l_point = l_doc.addPoint(l_from);
    auto* const l_pipe =
        new tw::PipeUD(l_doc, info::PipeInfo(), l_point,
                       {nominalSize::Circle(ON_Plane(l_from, ON_3dVector(-1, 0, 0)), l_key),
                        nominalSize::Circle(ON_Plane(l_to, ON_3dVector(1, 0, 0)), l_key)},
                       0);
    if (p_selected) l_point->Select(true, true, true);
    tw::PipingElementUD::CCs const l_ccs = l_pipe->get_ccs();
    if (l_previous && l_i % g_perPipeline) l_previous->connect(l_ccs.front(), l_doc);
    l_previous = l_ccs.back();
  }
}

// A new document of that many pipes.
void makeDocument(int p_pipes, bool p_selected) {
  host().newDocument();
  addPipes(p_pipes, p_selected, ON_3dVector(0, 0, 0));
}

// The small layout of the growth rows lies this far below the large one.
ON_3dVector const g_apart(0, -1e6, 0);

// A new document of 10000 pipes and, g_apart from them, 100.
void makeBothDocument() {
  makeDocument(10000, false);
  addPipes(100, false, g_apart);
}

bool inSmallLayout(ON_3dPoint const& p_point) { return p_point.y < 0.5 * g_apart.y; }

std::vector<ON_3dPoint> cursors(int p_pipes, ON_3dVector const& p_offset = ON_3dVector(0, 0, 0)) {
  std::mt19937 l_random(11);
  double const l_columns = columns(p_pipes);
  std::uniform_real_distribution<double> l_x(0, l_columns * (g_perPipeline + 1) * g_length);
  std::uniform_real_distribution<double> l_y(-50, l_columns * g_rowStep);
  std::vector<ON_3dPoint> l_points;
  for (int l_i = 0; l_i < 256; ++l_i)
    l_points.push_back(ON_3dPoint(l_x(l_random), l_y(l_random), 0) + p_offset);
  return l_points;
}

// The processor time of one move to each cursor.
template <class Move>
double movesSeconds(std::vector<ON_3dPoint> const& p_points, Move&& p_move) {
  return benchPaired::seconds([&] {
    for (ON_3dPoint const& l_point : p_points) p_move(l_point);
  });
}

// Moves over the picker's candidates, through its index or comparing every one.
void pickerMoves(benchmark::State& p_state, bool p_index) {
  int const l_pipes = static_cast<int>(p_state.range(0));
  makeDocument(l_pipes, false);
  hostkit::Doc l_doc(*RhinoApp().ActiveDoc());
  tw::CCpicker l_picker(l_doc);
  std::vector<ON_3dPoint> const l_points = cursors(l_pipes);
  l_picker.chooseNearest(l_points.front(), ON_Plane::World_xy);
  std::size_t l_i = 0;
  for (auto _ : p_state) {
    ON_3dPoint const& l_point = l_points[l_i++ % l_points.size()];
    if (p_index)
      l_picker.chooseNearest(l_point, ON_Plane::World_xy);
    else
      l_picker.scanNearest(l_point, ON_Plane::World_xy);
    benchmark::DoNotOptimize(l_picker.get_selected());
  }
  p_state.counters["candidates"] = static_cast<double>(l_picker.get_pipelines().size());
}

void PickerMove(benchmark::State& p_state) { pickerMoves(p_state, true); }
BENCHMARK(PickerMove)->Arg(100)->Arg(10000);

void BarePickerScan(benchmark::State& p_state) { pickerMoves(p_state, false); }
BENCHMARK(BarePickerScan)->Arg(100)->Arg(10000);

// The selector's candidates, one per pipe the predicate accepts, without a pick.
class Selector : public tw::PipingObjectSelector {
 public:
  Selector(
      hostkit::Doc& p_doc, Selection& p_selection,
      std::function<bool(tw::PipingElementUD const*)> const& p_accept =
          [](tw::PipingElementUD const*) { return true; })
      : tw::PipingObjectSelector(p_doc, p_selection, nullptr) {
    Selection l_pool;
    for (tw::PipingObjectIt<tw::PipingElementUD> l_it; l_it.get_object(); l_it.next())
      if (p_accept(l_it.get_ud())) l_pool.insert(l_it.get_ud());
    buildCandidates(l_pool);
  }
};

// Moves over the selector's candidates, through its index or comparing every one.
void selectorMoves(benchmark::State& p_state, bool p_index) {
  int const l_pipes = static_cast<int>(p_state.range(0));
  makeDocument(l_pipes, false);
  hostkit::Doc l_doc(*RhinoApp().ActiveDoc());
  tw::PipingObjectSelector::Selection l_selection;
  Selector l_selector(l_doc, l_selection);
  std::vector<ON_3dPoint> const l_points = cursors(l_pipes);
  l_selector.nearestCandidate(l_points.front());
  std::size_t l_i = 0;
  for (auto _ : p_state) {
    ON_3dPoint const& l_point = l_points[l_i++ % l_points.size()];
    benchmark::DoNotOptimize(p_index ? l_selector.nearestCandidate(l_point)
                                     : l_selector.scanNearest(l_point));
  }
}

void SelectorMove(benchmark::State& p_state) { selectorMoves(p_state, true); }
BENCHMARK(SelectorMove)->Arg(100)->Arg(10000);

void BareSelectorScan(benchmark::State& p_state) { selectorMoves(p_state, false); }
BENCHMARK(BareSelectorScan)->Arg(100)->Arg(10000);

// A move over 10000 pipes, then one over 100, by turns; the ratio is the move's growth.
void PickerMoveGrowth(benchmark::State& p_state) {
  makeBothDocument();
  hostkit::Doc l_doc(*RhinoApp().ActiveDoc());
  tw::CCpicker l_large(l_doc, [](tw::ConnectionCircle const* p_cc) {
    return !inSmallLayout(p_cc->circle.center());
  });
  tw::CCpicker l_small(
      l_doc, [](tw::ConnectionCircle const* p_cc) { return inSmallLayout(p_cc->circle.center()); });
  std::vector<ON_3dPoint> const l_largePoints = cursors(10000);
  std::vector<ON_3dPoint> const l_smallPoints = cursors(100, g_apart);
  auto const l_move = [](tw::CCpicker& p_picker) {
    return [&p_picker](ON_3dPoint const& p_point) {
      p_picker.chooseNearest(p_point, ON_Plane::World_xy);
      benchmark::DoNotOptimize(p_picker.get_selected());
    };
  };
  l_large.chooseNearest(l_largePoints.front(), ON_Plane::World_xy);
  l_small.chooseNearest(l_smallPoints.front(), ON_Plane::World_xy);
  benchPaired::pairedLoop(
      p_state, [&] { return movesSeconds(l_largePoints, l_move(l_large)); },
      [&] { return movesSeconds(l_smallPoints, l_move(l_small)); });
}
BENCHMARK(PickerMoveGrowth);

void SelectorMoveGrowth(benchmark::State& p_state) {
  makeBothDocument();
  hostkit::Doc l_doc(*RhinoApp().ActiveDoc());
  auto const l_small = [](tw::PipingElementUD const* p_element) {
    return inSmallLayout(p_element->get_constCcs().front()->circle.center());
  };
  tw::PipingObjectSelector::Selection l_largeSelection, l_smallSelection;
  Selector l_large(l_doc, l_largeSelection, [&l_small](tw::PipingElementUD const* p_element) {
    return !l_small(p_element);
  });
  Selector l_smallSelector(l_doc, l_smallSelection, l_small);
  std::vector<ON_3dPoint> const l_largePoints = cursors(10000);
  std::vector<ON_3dPoint> const l_smallPoints = cursors(100, g_apart);
  auto const l_move = [](Selector& p_selector) {
    return [&p_selector](ON_3dPoint const& p_point) {
      benchmark::DoNotOptimize(p_selector.nearestCandidate(p_point));
    };
  };
  l_large.nearestCandidate(l_largePoints.front());
  l_smallSelector.nearestCandidate(l_smallPoints.front());
  benchPaired::pairedLoop(
      p_state, [&] { return movesSeconds(l_largePoints, l_move(l_large)); },
      [&] { return movesSeconds(l_smallPoints, l_move(l_smallSelector)); });
}
BENCHMARK(SelectorMoveGrowth);

void collectCandidates(tw::CCpicker& p_picker) {
  p_picker.setCandidates(false, 14, tw::TruePredicate<tw::ConnectionCircle const*>(),
                         tw::TruePredicate<tw::PipingElementUD const*>(), true);
  benchmark::DoNotOptimize(p_picker.get_pipelines().size());
}

void walkAndAssemblies() {
  std::unordered_set<tw::UserData*> l_reached;
  std::size_t l_objects = 0;
  for (tw::PipingObjectIt<tw::PipingElementUD> l_it; l_it.get_object(); l_it.next()) {
    tw::PipingElementUD* const l_element = l_it.get_ud();
    if (l_reached.count(l_element)) continue;
    std::set<CRhinoObject*> l_pipeline;
    std::set<tw::UserData*> l_members;
    l_element->assemblyObjects(l_pipeline, tw::ConnectionCircle::Get_ClassId(), &l_members);
    l_reached.insert(l_members.begin(), l_members.end());
    l_objects += l_pipeline.size();
  }
  benchmark::DoNotOptimize(l_objects);
}

void CollectCandidates(benchmark::State& p_state) {
  makeDocument(10000, false);
  hostkit::Doc l_doc(*RhinoApp().ActiveDoc());
  tw::CCpicker l_picker(l_doc);
  for (auto _ : p_state) collectCandidates(l_picker);
}
BENCHMARK(CollectCandidates);

void BareWalkAndAssemblies(benchmark::State& p_state) {
  makeDocument(10000, false);
  for (auto _ : p_state) walkAndAssemblies();
}
BENCHMARK(BareWalkAndAssemblies);

// The collection and its bare walk by turns on the same 10^4 objects.
void CollectCandidatesAgainstBare(benchmark::State& p_state) {
  makeDocument(10000, false);
  hostkit::Doc l_doc(*RhinoApp().ActiveDoc());
  tw::CCpicker l_picker(l_doc);
  benchPaired::pairedLoop(
      p_state, [&] { return benchPaired::seconds([&] { collectCandidates(l_picker); }); },
      [&] { return benchPaired::seconds([&] { walkAndAssemblies(); }); });
}
BENCHMARK(CollectCandidatesAgainstBare);

void selectionAxes() { benchmark::DoNotOptimize(tw::selectionAxes().size()); }

void walkOverCircles() {
  ON_3dVector l_sum(0, 0, 0);
  for (tw::PipingObjectIt<tw::PipingElementUD> l_it(1); l_it.get_object(); l_it.next())
    for (tw::ConnectionCircle const* const l_cc : l_it.get_ud()->get_constCcs())
      l_sum += ON_3dVector(l_cc->circle.center()) + l_cc->circle.normal();
  benchmark::DoNotOptimize(l_sum);
}

void SelectionAxes(benchmark::State& p_state) {
  makeDocument(10000, true);
  for (auto _ : p_state) selectionAxes();
}
BENCHMARK(SelectionAxes);

void BareWalkOverCircles(benchmark::State& p_state) {
  makeDocument(10000, true);
  for (auto _ : p_state) walkOverCircles();
}
BENCHMARK(BareWalkOverCircles);

// selectionAxes and its bare walk by turns on the same 10^4 selected elements.
void SelectionAxesAgainstBare(benchmark::State& p_state) {
  makeDocument(10000, true);
  benchPaired::pairedLoop(
      p_state, [] { return benchPaired::seconds(selectionAxes); },
      [] { return benchPaired::seconds(walkOverCircles); });
}
BENCHMARK(SelectionAxesAgainstBare);

// The first pipe of each pipeline of the document the only selection.
void selectFirstPipes() {
  CRhinoDoc& l_doc = *RhinoApp().ActiveDoc();
  l_doc.UnselectAll();
  int l_i = 0;
  for (tw::PipingObjectIt<tw::PipeUD> l_it; l_it.get_object(); l_it.next())
    if (l_i++ % g_perPipeline == 0) l_it.get_object()->Select(true, true, true);
}

void bareWidening() {
  std::unordered_set<tw::UserData*> l_reached;
  std::set<CRhinoObject*> l_objects;
  for (tw::PipingObjectIt<tw::PipingElementUD> l_it(1); l_it.get_object(); l_it.next()) {
    tw::PipingElementUD* const l_element = l_it.get_ud();
    if (l_reached.count(l_element)) continue;
    std::set<tw::UserData*> l_members;
    l_element->assemblyObjects(l_objects, tw::ConnectionCircle::Get_ClassId(), &l_members);
    l_reached.insert(l_members.begin(), l_members.end());
  }
  for (CRhinoObject* l_object : l_objects) l_object->Select(true, true, true, false);
  benchmark::DoNotOptimize(l_objects.size());
}

// The command's run (the widening, then a redraw) and its bare walk by turns on the same 10^4
// objects, the selection set again before each turn.
void SelectWholePipelineAgainstBare(benchmark::State& p_state) {
  makeDocument(10000, false);
  hostkit::Doc l_doc(*RhinoApp().ActiveDoc());
  benchPaired::pairedLoop(
      p_state,
      [&] {
        selectFirstPipes();
        return benchPaired::seconds([&] {
          tw::selectWholePipelines();
          l_doc.redraw();
        });
      },
      [] {
        selectFirstPipes();
        return benchPaired::seconds(bareWidening);
      });
}
BENCHMARK(SelectWholePipelineAgainstBare);

}  // namespace
