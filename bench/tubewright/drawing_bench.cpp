// The pipeline picker while drawing, with the plug-in in the headless host on the sample
// catalog (DN 80, ASME/Sch40, its SR elbows, every snap on), against baselines in the same
// program, each pair run by turns (bench/support/paired.h):
//   - one mouse move after two vertices in a model of 10^4 objects (500 runs of ten pipes and
//     ten elbows, 1000 free ends of DN 80), against the same moves in a model of 100 objects;
//   - the snap tools rebuilt after that point in the large model, against building the end
//     pluggers of the same free ends bare.
// The two models are documents of their own, made active in turn.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <platform/rhino.h>
#include <platform/session/session.h>

#include "../support/hostMove.h"
#include "../support/linkedPlugIn.h"
#include "../support/paired.h"
#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "PplEndPlugger.h"
#include "SnapMode.h"
#include "elbow/CurvatureClass.h"
#include "hostkit/Doc.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "pipe/Class.h"
#include "pipeline/Picker.h"

namespace {

constexpr int g_perRun = 10;
constexpr double g_leg = 1000;
constexpr double g_runStep = 8000;

pf::Host& host() { return benchSample::linkedPlugInHost(); }
// The draw log's lines are counted.
[[maybe_unused]] bool const g_drawLog = benchHost::keepDrawLog();

nominalSize::Key dn80() { return nominalSize::Key::Get_Instance(nominalSize::DN(80)); }

pipingStandard::pipe::Class* pipeClass() {
  return pipingStandard::pipe::Class::Registry::Get_Instance(L"ASME/Sch40");
}

pipingStandard::elbow::CurvatureClass* elbowClass() {
  return dynamic_cast<pipingStandard::elbow::CurvatureClass*>(
      pipingStandard::elbow::Class::Registry::Get_Instance(L"CurvatureFactor:1.0xDN:ASME/Sch40"));
}

// The document of a model and its picker, made active while in use (the host's document
// active again afterwards).
class Model {
 public:
  // p_runs runs of ten pipes and ten elbows in a square, turning left and right by turns; each
  // run's free ends: its first pipe's start and its last elbow's end.
  explicit Model(int p_runs) {
    Active const l_active(*this);
    nominalSize::Key const l_key = dn80();
    info::PipeInfo const l_pipe(
        info::PipeData(const_cast<pipingStandard::pipe::Pipe*>(&pipeClass()->get(l_key))));
    pipingStandard::elbow::CurvatureClass* const l_elbows = elbowClass();
    double const l_tangent = l_elbows->tangentLength(l_key, 0);
    info::ElbowInfo const l_elbow(info::ElbowData(l_elbows->curvedPipe(l_key), l_tangent));
    int const l_layer = a_host.LayerTable().CurrentLayerIndex();
    int const l_columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(p_runs))));
    for (int l_run = 0; l_run < p_runs; ++l_run) {
      ON_3dPoint l_from(g_runStep * (l_run % l_columns), g_runStep * (l_run / l_columns), 0);
      ON_3dVector l_in(1, 0, 0);
      tw::ConnectionCircle* l_previous = nullptr;
      for (int l_i = 0; l_i < g_perRun; ++l_i) {
        ON_3dPoint const l_corner = l_from + g_leg * l_in;
        ON_3dPoint const l_to = l_corner - l_tangent * l_in;
        auto* const l_pipeUD = new tw::PipeUD(a_doc, l_pipe, a_doc.addPoint(l_from),
                                              {nominalSize::Circle(ON_Plane(l_from, -l_in), l_key),
                                               nominalSize::Circle(ON_Plane(l_to, l_in), l_key)},
                                              l_layer);
        if (l_previous) l_previous->connect(l_pipeUD->get_ccs().front(), a_doc);
        ON_3dVector const l_out = l_i % 2 ? ON_3dVector(1, 0, 0) : ON_3dVector(0, 1, 0);
        ON_3dPoint const l_next = l_corner + l_tangent * l_out;
        auto* const l_elbowUD =
            new tw::ElbowUD(a_doc, l_elbow, a_doc.addPoint(l_corner),
                            {nominalSize::Circle(ON_Plane(l_to, -l_in), l_key),
                             nominalSize::Circle(ON_Plane(l_next, l_out), l_key)},
                            l_layer);
        l_pipeUD->get_ccs().back()->connect(l_elbowUD->get_ccs().front(), a_doc);
        l_previous = l_elbowUD->get_ccs().back();
        l_from = l_next;
        l_in = l_out;
      }
    }
  }
  ~Model() {
    Active const l_active(*this);
    a_picker.reset();
  }

  // The picker of DN 80 and ASME/Sch40 with two vertices below the runs, along x, every snap
  // on; its tools applied to its getter as the pick loop does before each get.
  tw::pipeline::Picker& picker() {
    if (a_picker) return *a_picker;
    Active const l_active(*this);
    tw::snapMode() =
        tw::SNAP_FREE_POINTS | tw::SNAP_CONTINUATION | tw::SNAP_TAPPING | tw::SNAP_BYPASS;
    a_picker = std::make_unique<tw::pipeline::Picker>(a_freeAngles, a_keepAxisLine, a_doc, true);
    a_picker->a_layerIndex = a_host.LayerTable().CurrentLayerIndex();
    a_picker->onDiameterChosen(dn80());
    a_picker->onPipeClassChosen(pipeClass());
    a_picker->nextPoint(ON_3dPoint(0, -4000, 0));
    a_picker->manager().applyTo(a_picker->getter());
    a_picker->nextPoint(ON_3dPoint(2000, -4000, 0));
    a_picker->manager().applyTo(a_picker->getter());
    return *a_picker;
  }

  // The free ends of the picker's size that its next tools try to plug.
  std::vector<tw::ConnectionCircle const*> freeEnds() {
    Active const l_active(*this);
    tw::pipeline::Picker& l_picker = picker();
    std::vector<tw::ConnectionCircle const*> l_ends;
    for (tw::PipingObjectIt<tw::PipingElementUD> l_it(0); l_it.get_object(); l_it.next())
      for (tw::ConnectionCircle* const l_cc : l_it.get_ud()->get_ccs())
        if (l_cc != l_picker.a_startCC && !l_cc->get_linkedCircle() &&
            l_cc->circle.a_nd == l_picker.nd())
          l_ends.push_back(l_cc);
    return l_ends;
  }

  // The host's move (benchMove::move) on the picker's getter.
  void move(ON_3dPoint const& p_world) { benchMove::move(a_picker->getter(), p_world); }

  // The document made active for a scope.
  class Active : public benchMove::ActiveDocument {
   public:
    explicit Active(Model& p_model) : ActiveDocument(p_model.a_host) {}
  };

  bool const a_started = (host(), true);
  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};

 private:
  deducedVariable::s<bool> a_freeAngles{true};
  deducedVariable::s<bool> a_keepAxisLine{false};
  std::unique_ptr<tw::pipeline::Picker> a_picker;
};

Model& large() {
  static Model s_model(500);
  return s_model;
}

Model& small() {
  static Model s_model(5);
  return s_model;
}

// Cursors ahead of the last vertex, turning up to 80 degrees either way.
std::vector<ON_3dPoint> const& cursors() {
  static std::vector<ON_3dPoint> const s_cursors = [] {
    std::vector<ON_3dPoint> l_points;
    for (int l_i = 0; l_i < 16; ++l_i) {
      double const l_angle = (-80.0 + l_i * 160.0 / 15) * ON_PI / 180;
      l_points.emplace_back(2000 + 1500 * std::cos(l_angle), -4000 + 1500 * std::sin(l_angle), 0);
    }
    return l_points;
  }();
  return s_cursors;
}

// The processor time of a move to every cursor in the model; the draw log (its lines counted)
// emptied after.
double movesIn(Model& p_model, std::size_t& p_drawn) {
  Model::Active const l_active(p_model);
  p_model.picker();
  double const l_seconds = benchPaired::seconds([&] {
    for (ON_3dPoint const& l_cursor : cursors()) p_model.move(l_cursor);
  });
  pf::Session& l_session = *pf::Session::current();
  p_drawn = l_session.logLines(pf::Session::Log::Draw).size();
  l_session.clearLogs();
  return l_seconds;
}

// Counters in ms per turn of 16 moves; the draw log lines of a turn in each model.
void MoveIn10kAgainst100(benchmark::State& p_state) {
  Model& l_large = large();
  Model& l_small = small();
  std::size_t l_largeDrawn = 0, l_smallDrawn = 0;
  benchPaired::pairedLoop(
      p_state, [&] { return movesIn(l_large, l_largeDrawn); },
      [&] { return movesIn(l_small, l_smallDrawn); });
  p_state.counters["drawn_10k"] = static_cast<double>(l_largeDrawn);
  p_state.counters["drawn_100"] = static_cast<double>(l_smallDrawn);
  p_state.counters["snap_zones_10k"] =
      static_cast<double>(l_large.picker().manager().snapZones().size());
  p_state.counters["snap_zones_100"] =
      static_cast<double>(l_small.picker().manager().snapZones().size());
}
BENCHMARK(MoveIn10kAgainst100)->Unit(benchmark::kMillisecond)->MinTime(2);

// The next tools rebuilt and applied, against the end pluggers of the same ends built and
// deleted; "apply_ms": the median time of applying the rebuilt tools to the getter (the zones'
// partition), within measured_ms.
void RebuildAgainstBarePluggers(benchmark::State& p_state) {
  Model& l_model = large();
  tw::pipeline::Picker& l_picker = l_model.picker();
  std::vector<tw::ConnectionCircle const*> const l_ends = l_model.freeEnds();
  Model::Active const l_active(l_model);
  std::size_t l_pluggers = 0;
  std::vector<double> l_applied;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        double const l_rebuilt = benchPaired::seconds([&] { l_picker.rebuildSnapTools(); });
        l_applied.push_back(
            benchPaired::seconds([&] { l_picker.manager().applyTo(l_picker.getter()); }));
        return l_rebuilt + l_applied.back();
      },
      [&] {
        return benchPaired::seconds([&] {
          std::vector<std::unique_ptr<tw::PplEndPlugger>> l_built;
          for (tw::ConnectionCircle const* const l_end : l_ends) {
            try {
              l_built.emplace_back(l_picker.a_filletPolyline.endPluggerTo(
                  l_picker.a_startDirectionImposed, *l_end, l_model.a_doc));
            } catch (tw::PlugImpossible const&) {
            }
          }
          l_pluggers = l_built.size();
        });
      });
  p_state.counters["apply_ms"] = 1e3 * benchPaired::median(l_applied);
  p_state.counters["free_ends"] = static_cast<double>(l_ends.size());
  p_state.counters["pluggers"] = static_cast<double>(l_pluggers);
  p_state.counters["snap_zones"] = static_cast<double>(l_picker.manager().snapZones().size());
}
BENCHMARK(RebuildAgainstBarePluggers)->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
