// Components put on pipelines, with the plug-in linked on the sample catalog; each pair run by
// turns (bench/support/paired.h):
//   - an insertion of the DN 80 ball valve into one pipe of a pipeline of 10^4 objects
//     (bench/support/pipingChain.h): the accepted position prepared (the pipeline duplicated)
//     and the component joined in place of the pipe, against a bare duplicate of the same
//     pipeline, one instance of the valve and two pipes added;
//   - mouse moves of the position picker over 1000 registered pipes and 1000 free circles,
//     against the bare match of the same points over the picker's zones, one zone after the
//     other;
//   - the scripted family choice over 200 families of 20 components, against a bare loop of the
//     compatibility and layer predicates over every one of them.
#include <platform/rhino.h>
#include <platform/session/session.h>
#include <platform/session/stream.h>
#include <settingskit/actualOptions.h>

#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/hostMove.h"
#include "../support/paired.h"
#include "../support/pipingChain.h"
#include "ComponentInsertion.h"
#include "GetPositionOnAPipe.h"
#include "InsertionCandidates.h"
#include "Pipe.h"
#include "assembling/Links.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/LayerSpec.h"
#include "component/Model.h"
#include "pick/ConstraintSnapManager.h"
#include "pick/SingleSnapZone.h"

namespace insertion_bench {

namespace {

typedef tw::InsertionCandidates::Nds Nds;

// The plug-in's commands do not record manipulations; neither does a change made here.
void withoutRecording() {
  static bool const s_off = (assembling::Manipulation::Set_Recording(false), true);
  benchmark::DoNotOptimize(s_off);
}

::component::Family& family(std::wstring const& p_name) {
  if (!::component::Family::Has_Instance(p_name))
    throw std::runtime_error("the sample catalog lacks a family");
  return *::component::Family::Get_Instance(p_name);
}

pipingStandard::pipe::Class const& pipeClass() {
  auto* const l_class = pipingStandard::pipe::Class::Registry::Get_Instance(L"ASME/Sch40");
  if (!l_class) throw std::runtime_error("the sample catalog lacks its pipe class");
  return *l_class;
}

// The ball valves of DN 80 as candidates for DN 80 pipes, their definitions imported.
std::shared_ptr<tw::InsertionCandidates> ballValves(hostkit::Doc& p_doc, bool p_freeEnds) {
  Nds const l_sizes{benchPiping::dn80()};
  std::shared_ptr<tw::InsertionCandidates> const l_candidates = tw::InsertionCandidates::Create(
      family(L"Valves/Ball"), l_sizes, p_freeEnds ? l_sizes : Nds());
  if (!l_candidates || l_candidates->isEmpty())
    throw std::runtime_error("no DN 80 ball valve in the sample catalog");
  for (::component::Component const* l_component : l_candidates->components())
    if (!tw::component::Model::Import(*l_component, p_doc))
      throw std::runtime_error("the ball valve's shape does not import");
  return l_candidates;
}

// A position picker past its reference stage, its snap targets built and applied.
std::unique_ptr<tw::GetPositionOnAPipe> positionPicker(
    std::list<CRhinoObject const*> const& p_pipes, std::list<tw::ConnectionCircle*> const& p_free,
    std::shared_ptr<tw::InsertionCandidates> const& p_candidates, hostkit::Doc& p_doc) {
  auto l_picker = std::make_unique<tw::GetPositionOnAPipe>(p_pipes, p_free, p_candidates, p_doc);
  l_picker->acceptReference();
  l_picker->buildSnapTools();
  l_picker->manager().applyTo(l_picker->getter());
  return l_picker;
}

ON_3dPoint middle(tw::PipingElementUD const& p_pipe) {
  return 0.5 * (p_pipe.ccs().front()->circle.center() + p_pipe.ccs().back()->circle.center());
}

// ---- The insertion ----

// The pipeline and the valve; each turn inserts into a pipe not used before, from the middle of
// the pipeline on.
class Insertion {
 public:
  Insertion() : a_chain(10000) {
    benchPiping::Chain::Active const l_active(a_chain);
    a_candidates = ballValves(a_chain.a_doc, false);
    a_valve = *a_candidates->components().begin();
  }

  // A picker on the next fresh pipe, moved to its middle.
  std::unique_ptr<tw::GetPositionOnAPipe> picked() {
    a_next += 2;
    if (a_next >= a_chain.size()) throw std::runtime_error("no pipe left to insert into");
    tw::PipingElementUD const& l_pipe = *a_chain.element(a_next);
    std::unique_ptr<tw::GetPositionOnAPipe> l_picker =
        positionPicker({l_pipe.get_owner()}, {}, a_candidates, a_chain.a_doc);
    a_middle = middle(l_pipe);
    a_ends = {l_pipe.ccs().front()->circle.center(), l_pipe.ccs().back()->circle.center()};
    benchMove::move(l_picker->getter(), a_middle);
    if (!l_picker->positionData().snappedPipe()) throw std::runtime_error("the pipe does not snap");
    return l_picker;
  }

  double insertTurn() {
    benchPiping::Chain::Active const l_active(a_chain);
    std::unique_ptr<tw::GetPositionOnAPipe> l_picker = picked();
    hostkit::Doc& l_doc = a_chain.a_doc;
    double const l_seconds = benchPaired::seconds([&] {
      hostkit::DrawingOff const l_off(l_doc);
      l_picker->prepare(l_doc);
      tw::ComponentInsertion l_insertion(l_doc, l_picker->positionContext(),
                                         *l_picker->transformation());
      l_insertion.connect(l_doc);
    });
    l_picker.reset();
    pf::Session::current()->clearLogs();
    return l_seconds;
  }

  // The same picker built and moved, then the bare pieces timed: the pipeline duplicated from a
  // pipe left in place, the valve where the picker carries it, two pipes from the pipe's ends.
  double bareTurn() {
    benchPiping::Chain::Active const l_active(a_chain);
    std::unique_ptr<tw::GetPositionOnAPipe> l_picker = picked();
    a_next -= 2;
    hostkit::Doc& l_doc = a_chain.a_doc;
    ON_Xform const l_xform = l_picker->positionData().get_xform();
    int const l_layer = l_doc.currentLayerIndex();
    ON_3dVector l_along = a_ends.second - a_ends.first;
    l_along.Unitize();
    double const l_seconds = benchPaired::seconds([&] {
      hostkit::DrawingOff const l_off(l_doc);
      a_chain.element(1)->duplicateAssembly(l_doc);
      benchmark::DoNotOptimize(
          tw::component::Model::AddInstance(*a_valve, l_doc, l_xform, true, l_layer));
      benchmark::DoNotOptimize(
          tw::Pipe::addPipeBetweenPoints(l_doc, a_ends.first, a_middle - 100 * l_along,
                                         benchPiping::dn80(), l_layer, pipeClass()));
      benchmark::DoNotOptimize(tw::Pipe::addPipeBetweenPoints(l_doc, a_middle + 100 * l_along,
                                                              a_ends.second, benchPiping::dn80(),
                                                              l_layer, pipeClass()));
    });
    l_picker.reset();
    pf::Session::current()->clearLogs();
    return l_seconds;
  }

  benchPiping::Chain a_chain;

 private:
  std::shared_ptr<tw::InsertionCandidates> a_candidates;
  ::component::Component const* a_valve = nullptr;
  std::size_t a_next = a_chain.size() / 2 - 1;
  ON_3dPoint a_middle;
  std::pair<ON_3dPoint, ON_3dPoint> a_ends;
};

// Counters in ms per insertion; the objects of the document after the last turn.
void InsertionAgainstDuplicateAndAdds(benchmark::State& p_state) {
  withoutRecording();
  Insertion l_insertion;
  benchPaired::pairedLoop(
      p_state, [&] { return l_insertion.insertTurn(); }, [&] { return l_insertion.bareTurn(); });
  p_state.counters["objects"] =
      static_cast<double>(l_insertion.a_chain.a_host.LiveObjects().size());
}
BENCHMARK(InsertionAgainstDuplicateAndAdds)->Unit(benchmark::kMillisecond)->Iterations(11);

// ---- The mouse moves ----

constexpr int g_targets = 1000;

// 1000 pipes of a pipeline of 2000 elements, and the first circles of 1000 lone pipes in a row
// beside it, registered in one picker.
class Moves {
 public:
  Moves() : a_chain(2 * g_targets) {
    benchPiping::Chain::Active const l_active(a_chain);
    hostkit::Doc& l_doc = a_chain.a_doc;
    int const l_layer = l_doc.currentLayerIndex();
    std::list<CRhinoObject const*> l_pipes;
    for (std::size_t l_i = 1; l_i < a_chain.size(); l_i += 2)
      l_pipes.push_back(a_chain.element(l_i)->get_owner());
    std::list<tw::ConnectionCircle*> l_free;
    for (int l_i = 0; l_i < g_targets; ++l_i) {
      ON_3dPoint const l_from(300.0 * l_i, -5000, 0);
      CRhinoObject* const l_object =
          tw::Pipe::addPipeBetweenPoints(l_doc, l_from, l_from + ON_3dVector(0, -200, 0),
                                         benchPiping::dn80(), l_layer, pipeClass());
      tw::PipingElementUD* const l_lone = tw::PipingElementUD::Get(l_object);
      if (!l_lone) throw std::runtime_error("a lone pipe has no piping data");
      l_free.push_back(l_lone->ccs().front());
    }
    a_picker = positionPicker(l_pipes, l_free, ballValves(l_doc, true), l_doc);
    // On pipes and on free circles by turns, through the whole network.
    for (int l_i = 0; l_i < 16; ++l_i) {
      std::size_t const l_target = static_cast<std::size_t>(l_i) * (g_targets / 16);
      if (l_i % 2)
        a_cursors.push_back(middle(*a_chain.element(2 * l_target + 1)));
      else
        a_cursors.push_back(ON_3dPoint(300.0 * static_cast<double>(l_target), -5000, 0));
    }
    for (pick::SnapZonePtr const& l_zone : a_picker->manager().snapZones())
      a_zones.push_back(dynamic_cast<pick::SingleSnapZone const*>(l_zone.get()));
  }
  ~Moves() {
    benchPiping::Chain::Active const l_active(a_chain);
    a_picker.reset();
  }

  // A move to every cursor; the draw log emptied after.
  double moveTurn() {
    benchPiping::Chain::Active const l_active(a_chain);
    double const l_seconds = benchPaired::seconds([&] {
      for (ON_3dPoint const& l_cursor : a_cursors) benchMove::move(a_picker->getter(), l_cursor);
    });
    if (!a_picker->positionData().snappedTool()) throw std::runtime_error("a cursor does not snap");
    pf::Session::current()->clearLogs();
    return l_seconds;
  }

  // The first zone within tolerance of every cursor, each zone's distance in turn.
  double bareTurn() const {
    double const l_tolerance = actualOptions::Tolerance::Absolute();
    std::size_t l_matched = 0;
    double const l_seconds = benchPaired::seconds([&] {
      for (ON_3dPoint const& l_cursor : a_cursors)
        for (pick::SingleSnapZone const* l_zone : a_zones)
          if (l_zone && l_zone->domain()->distanceTo(l_cursor) < l_tolerance) {
            ++l_matched;
            break;
          }
    });
    if (l_matched != a_cursors.size()) throw std::runtime_error("a cursor matches no zone");
    return l_seconds;
  }

  std::size_t zones() const { return a_zones.size(); }

 private:
  benchPiping::Chain a_chain;
  std::unique_ptr<tw::GetPositionOnAPipe> a_picker;
  std::vector<ON_3dPoint> a_cursors;
  std::vector<pick::SingleSnapZone const*> a_zones;
};

// Counters in ms per turn of 16 moves; the picker's zones.
void PositionMoveAgainstZoneMatch(benchmark::State& p_state) {
  withoutRecording();
  Moves l_moves;
  benchPaired::pairedLoop(
      p_state, [&] { return l_moves.moveTurn(); }, [&] { return l_moves.bareTurn(); });
  p_state.counters["zones"] = static_cast<double>(l_moves.zones());
}
BENCHMARK(PositionMoveAgainstZoneMatch)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- The family choice ----

constexpr int g_families = 200;
constexpr int g_components = 20;

// 200 families "Bench/Fi", each a straight part of two aligned circles for 20 sizes; the
// selected pipe size is the last of them.
class Families {
 public:
  Families() {
    std::list<nominalSize::Key> const l_keys = nominalSize::Key::Keys();
    if (l_keys.size() < static_cast<std::size_t>(g_components))
      throw std::runtime_error("the sample catalog has too few sizes");
    for (int l_f = 0; l_f < g_families; ++l_f) {
      std::wstring const l_name = L"Bench/F" + std::to_wstring(l_f);
      ::component::Family* const l_family = ::component::Family::Get_Instance(l_name);
      auto l_key = l_keys.begin();
      for (int l_c = 0; l_c < g_components; ++l_c, ++l_key) {
        double const l_half = 100 + 2 * l_c;
        std::list<nominalSize::Circle> const l_circles{
            nominalSize::Circle(ON_Plane(ON_3dPoint(-l_half, 0, 0), ON_3dVector(-1, 0, 0)), *l_key),
            nominalSize::Circle(ON_Plane(ON_3dPoint(l_half, 0, 0), ON_3dVector(1, 0, 0)), *l_key)};
        a_components.push_back(new ::component::Component(
            l_family, l_circles, ON_UnitSystem(ON::millimeters),
            l_name + L"/" + l_key->toWString() + L"-" + l_key->toWString()));
      }
      a_pipeNds = {*--l_key};
    }
  }

  double chooseTurn(hostkit::Layer const& p_layer) {
    pf::Session& l_session = *pf::Session::current();
    std::string const l_typed = "Bench/F" + std::to_string(a_turn++ % g_families) + "\n";
    l_session.push(
        std::make_unique<pf::TokenStream>("bench.tws", l_typed, pf::TokenStream::Kind::Closed));
    std::shared_ptr<tw::InsertionCandidates> l_chosen;
    double const l_seconds = benchPaired::seconds(
        [&] { l_chosen = tw::InsertionCandidates::Choose(a_pipeNds, Nds(), p_layer, true); });
    l_session.pop();
    if (!l_chosen || l_chosen->isEmpty()) throw std::runtime_error("no family chosen");
    return l_seconds;
  }

  double bareTurn(hostkit::Layer const& p_layer) const {
    std::size_t l_fit = 0;
    double const l_seconds = benchPaired::seconds([&] {
      for (::component::Component const* l_component : a_components)
        if (l_component->isCompatibleWith(a_pipeNds, Nds()) &&
            tw::component::isAllowedOnLayer(*l_component, p_layer))
          ++l_fit;
    });
    if (l_fit != static_cast<std::size_t>(g_families)) throw std::runtime_error("a family misfits");
    return l_seconds;
  }

 private:
  std::vector<::component::Component const*> a_components;
  Nds a_pipeNds;
  int a_turn = 0;
};

// Counters in ms per choice.
void ChooseAgainstPredicateLoop(benchmark::State& p_state) {
  pf::Host& l_host = benchSample::linkedPlugInHost();
  hostkit::Doc l_doc(*l_host.doc());
  hostkit::Layer const l_layer = l_doc.currentLayer();
  // Made once: the runs of the benchmark share the families.
  static Families s_families;
  Families& l_families = s_families;
  benchPaired::pairedLoop(
      p_state, [&] { return l_families.chooseTurn(l_layer); },
      [&] { return l_families.bareTurn(l_layer); });
}
BENCHMARK(ChooseAgainstPredicateLoop)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

}  // namespace insertion_bench
