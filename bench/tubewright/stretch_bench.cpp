// The pipe stretch picker with the plug-in in the headless host on the sample catalog, on
// pipelines of elbows and pipes (bench/support/pipingChain.h) whose stretched pipe has ten
// objects behind its moving end; each pair run by turns (bench/support/paired.h):
//   - mouse moves at either stage of the pick (reference: the mapping and the preview of the
//     pipe; target: the stretch mapped and drawn with what it carries) in a pipeline of 10^4
//     objects, against the same moves in one of 100 objects;
//   - the change made (prepare and commit: the pipeline duplicated, the moving side moved, the
//     pipe replaced and joined again), against duplicating the same pipeline bare.
// The pipelines are documents of their own, made active in turn.
#include <platform/rhino.h>
#include <platform/session/session.h>

#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "../support/hostMove.h"
#include "../support/paired.h"
#include "../support/pipingChain.h"
#include "PipeStretchPicker.h"
#include "PipingGraph.h"
#include "assembling/Links.h"

namespace stretch_bench {

namespace {

constexpr std::size_t g_moving = 10;

// The draw log's lines are counted.
[[maybe_unused]] bool const g_drawLog = benchHost::keepDrawLog();

// A pipeline and the pick of its stretched pipe: the pipe before the last ten objects.
class Stretch {
 public:
  explicit Stretch(int p_elements) : a_chain(p_elements) {}

  // A new picker of the stretched pipe (its first end fixed), at the reference stage when
  // p_reference is false, else with its reference point at the moving end.
  std::unique_ptr<tw::PipeStretchPicker> picker(bool p_reference) {
    benchPiping::Chain::Active const l_active(a_chain);
    tw::PipingElementUD* const l_pipe = a_chain.next(a_chain.size() - g_moving - 2);
    tw::PipingGraph const l_graph(*l_pipe);
    std::list<tw::ConnectionCircle*> l_unchanged;
    if (!tw::checkSelection(l_unchanged, {l_pipe}, l_graph))
      throw std::runtime_error("the stretched pipe cannot be stretched alone");
    auto l_picker = std::make_unique<tw::PipeStretchPicker>(
        tw::PipeStretchPicker::itemParams(l_unchanged), a_chain.a_doc);
    l_picker->manager().applyTo(l_picker->getter());
    a_reference = l_pipe->ccs().back()->circle.center();
    a_direction = l_pipe->ccs().back()->circle.normal();
    if (p_reference) {
      l_picker->getter().setCurrentPoint(a_reference);
      l_picker->onPoint();
      l_picker->acceptReferencePoint();
    }
    return l_picker;
  }

  // Cursors around the moving end, from 600 mm shorter to 900 mm longer, off the axis too.
  std::vector<ON_3dPoint> cursors() const {
    ON_3dVector l_across = ON_CrossProduct(a_direction, ON_3dVector(0, 0, 1));
    std::vector<ON_3dPoint> l_points;
    for (int l_i = 0; l_i < 16; ++l_i)
      l_points.push_back(a_reference + (-600.0 + 100 * l_i) * a_direction +
                         (l_i % 3 - 1) * 200.0 * l_across);
    return l_points;
  }

  benchPiping::Chain a_chain;
  ON_3dPoint a_reference;
  ON_3dVector a_direction;
};

// The plug-in's commands do not record manipulations; neither does a change made here.
void withoutRecording() {
  static bool const s_off = (assembling::Manipulation::Set_Recording(false), true);
  benchmark::DoNotOptimize(s_off);
}

// A pipeline and its picker at one stage, kept across turns.
struct Moving {
  Moving(int p_elements, bool p_target) : a_stretch(p_elements) {
    a_picker = a_stretch.picker(p_target);
    a_cursors = a_stretch.cursors();
  }
  ~Moving() {
    benchPiping::Chain::Active const l_active(a_stretch.a_chain);
    a_picker.reset();
  }
  // The processor time of a move to every cursor; the draw log (its lines counted) emptied
  // after.
  double turn(std::size_t& p_drawn) {
    benchPiping::Chain::Active const l_active(a_stretch.a_chain);
    double const l_seconds = benchPaired::seconds([&] {
      for (ON_3dPoint const& l_cursor : a_cursors) benchMove::move(a_picker->getter(), l_cursor);
    });
    pf::Session& l_session = *pf::Session::current();
    p_drawn = l_session.logLines(pf::Session::Log::Draw).size();
    l_session.clearLogs();
    return l_seconds;
  }
  Stretch a_stretch;
  std::unique_ptr<tw::PipeStretchPicker> a_picker;
  std::vector<ON_3dPoint> a_cursors;
};

// Arg: 0 the reference stage, 1 the target stage. Counters in ms per turn of 16 moves; the
// draw log lines of a turn in each pipeline.
void StretchMoveIn10kAgainst100(benchmark::State& p_state) {
  withoutRecording();
  bool const l_target = p_state.range(0) != 0;
  Moving l_large(10000, l_target);
  Moving l_small(100, l_target);
  std::size_t l_largeDrawn = 0, l_smallDrawn = 0;
  benchPaired::pairedLoop(
      p_state, [&] { return l_large.turn(l_largeDrawn); },
      [&] { return l_small.turn(l_smallDrawn); });
  p_state.counters["drawn_10k"] = static_cast<double>(l_largeDrawn);
  p_state.counters["drawn_100"] = static_cast<double>(l_smallDrawn);
}
BENCHMARK(StretchMoveIn10kAgainst100)
    ->ArgName("target")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// One turn of the change: a picker of the stretched pipe built and moved by 100 mm along the
// pipe (the sign changed by the caller), then p_work timed, then the picker dropped and the
// session's logs emptied; both turns build and drop the same, so that each meets the heap the
// other left.
template <class Work>
double changeTurn(Stretch& p_stretch, double p_sign, Work&& p_work) {
  benchPiping::Chain::Active const l_active(p_stretch.a_chain);
  std::unique_ptr<tw::PipeStretchPicker> l_picker = p_stretch.picker(true);
  ON_3dPoint const l_target = p_stretch.a_reference + 100 * p_sign * p_stretch.a_direction;
  if (!l_picker->onMouseMove(l_target, ON_3dmConstructionPlane(), nullptr))
    throw std::runtime_error("the stretch does not map");
  double const l_seconds = benchPaired::seconds([&] { p_work(*l_picker); });
  l_picker.reset();
  pf::Session::current()->clearLogs();
  return l_seconds;
}

// Arg: the objects of the pipeline. The measured turn stretches the pipe by 100 mm, then back
// by 100 mm the next turn; the bare turn duplicates the whole pipeline from the same pipe.
void PrepareCommitAgainstDuplicate(benchmark::State& p_state) {
  withoutRecording();
  Stretch l_stretch(static_cast<int>(p_state.range(0)));
  benchPiping::Chain& l_chain = l_stretch.a_chain;
  hostkit::Doc& l_doc = l_chain.a_doc;
  double l_sign = 1;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        l_sign = -l_sign;
        return changeTurn(l_stretch, -l_sign, [&](tw::PipeStretchPicker& p_picker) {
          hostkit::DrawingOff const l_off(l_doc);
          p_picker.prepare(l_doc);
          p_picker.commit(l_doc);
        });
      },
      [&] {
        return changeTurn(l_stretch, l_sign, [&](tw::PipeStretchPicker&) {
          l_chain.next(l_chain.size() - g_moving - 2)->duplicateAssembly(l_doc);
        });
      });
  p_state.counters["objects"] = static_cast<double>(l_chain.a_host.LiveObjects().size());
}
BENCHMARK(PrepareCommitAgainstDuplicate)
    ->ArgName("objects")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);

}  // namespace

}  // namespace stretch_bench
