// A pipe-class choice in the pipeline picker's parameters over a catalogue of 200 families,
// each a pipe class, its elbow class and its tapping class, all of the 23 sample sizes, against
// the relation calls it propagates made bare, by turns (bench/support/paired.h): the chosen pipe
// class's sizes, and for every elbow and tapping class its predicate on the chosen pipe class
// and its sizes searched for the chosen size. The choices go round the pipe classes.
#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/units/systems/si/length.hpp>

#include <platform/rhino.h>

#include "../support/paired.h"
#include "NdOption.h"
#include "constraint/discrete/Graph.h"
#include "elbow/CurvatureClass.h"
#include "elbow/TabulatedCurvatureClass.h"
#include "hostkit/Doc.h"
#include "nominalSize/Units.h"
#include "nominalSize/io/Key.h"
#include "pipe/Class.h"
#include "pipeline/Parameters.h"
#include "pipeline/Polyline.h"
#include "pipeline/PolylineVariable.h"
#include "tapping/Class.h"

#include "../../tests/tubewright/tapping_support.h"

namespace {

using Key = nominalSize::Key;
using tw::pipeline::Parameters;

constexpr int g_families = 200;

// Bends of 1.5 DN for every size of the pipe class.
tw::elbow::TabulatedCurvatureClass* newElbowClass(std::wstring const& p_name,
                                                  pipingStandard::pipe::Class* p_pipeClass) {
  // The class is built on p_pipeClass and gets one curved pipe per key of it, so the pipe class
  // must hold its sizes before this call.
  auto* const l_class =
      new tw::elbow::TabulatedCurvatureClass(L"TabulatedCurvature:Bench:" + p_name, p_pipeClass);
  // The factor 0.0015 is 1.5 times the DN number, taken from millimetres to metres: DN 80 gives
  // 0.12 m.
  for (Key const& l_key : p_pipeClass->keys())
    l_class->addCurvedPipe(
        l_key, new pipingStandard::elbow::CurvatureCurvedPipe(
                   l_class, l_key, 0.0015 * l_key.get_DN().get_val() * boost::units::si::meters));
  return l_class;
}

// The catalogue, and the picker's parameters over it with its empty polyline in the graph.
struct Catalogue {
  Catalogue() {
    nominalSize::io::Key::Init(std::string(TW_SAMPLE_CATALOG) + "/nominal-sizes.xml");
    nominalSize::Units::NotifyUnitChange();
    for (int l_i = 0; l_i < g_families; ++l_i) {
      std::wstring const l_name = L"Bench" + std::to_wstring(l_i);
      auto* const l_pipes = new pipingStandard::pipe::Class(l_name);
      // The first argument grows with the size and the second stays 3: DN 50 gives 64 and 3. The
      // sizes go in before the elbow and tapping classes are made, since both read the keys of
      // l_pipes.
      for (Key const& l_key : Key::Keys())
        l_pipes->add(l_key, tubewright_test::section(1.2 * l_key.get_DN().get_val() + 4, 3));
      a_pipeClasses.push_back(l_pipes);
      auto* const l_elbows = newElbowClass(l_name, l_pipes);
      auto* const l_tappings =
          new tubewright_test::KeysTappingClass(L"Tappings:" + l_name, l_pipes, l_pipes->keys());
      // Family 0 supplies all three defaults, so the default pipe, elbow and tapping classes
      // belong together.
      if (l_i == 0) {
        pipingStandard::pipe::Class::WithDefault::Set_Default(l_pipes);
        pipingStandard::elbow::Class::WithDefault::Set_Default(l_elbows);
        tw::tapping::Class::WithDefault::Set_Default(l_tappings);
      }
    }
    // Needs the sizes loaded by Init above, and comes before the size option below, which is
    // handed Key::Default().
    Key::Set_Default(Key::Get_Instance(nominalSize::DN(80)));
    std::list<Key> const l_keys = Key::Keys();
    a_parameters = std::make_unique<Parameters>(
        new tw::NdOption([](Key const&) {}, Key::Default(), l_keys.begin(), l_keys.end(), true),
        option<Parameters::PipeOption>(L"Pipes", pipingStandard::pipe::Class::Get_Catalog()),
        option<Parameters::ElbowOption>(L"Elbows", pipingStandard::elbow::Class::Get_Catalog()),
        option<Parameters::TappingOption>(L"Tappings", tw::tapping::Class::Catalog()), a_doc,
        *a_graph);
    // The polyline takes the elbow and size cells of the parameters, so these must exist first;
    // the variable then wraps the polyline by plain pointer.
    a_polyline = std::make_unique<tw::pipeline::Polyline>(a_parameters->a_elbowParam.cell(), a_free,
                                                          a_doc, a_parameters->a_ndParam.cell());
    a_variable = std::make_unique<tw::pipeline::PolylineVariable>(a_polyline.get());
    a_graph->addConstraint(
        new tw::pipeline::PolylineConstraint(*a_variable, a_parameters->a_ndParam));
    // Started last, once the polyline's constraint is in the graph.
    a_parameters->start();
  }
  // The graph first, as the picker does.
  ~Catalogue() {
    // Left to themselves, the members would go in reverse order of declaration, the graph last. It
    // holds a constraint made on a_variable, which points at the polyline, which was given cells
    // of the parameters, so each goes before what it refers to.
    a_graph.reset();
    a_variable.reset();
    a_polyline.reset();
    a_parameters.reset();
  }

  // The handler's parameter type comes from Option itself, so one helper serves pipes, elbows and
  // tappings. The handler is empty: there is no dialog to update.
  template <class Option, class Catalog>
  static Option* option(wchar_t const* p_label, Catalog* p_catalog) {
    return new Option(
        p_label, p_catalog, [](typename Option::Position) {}, true, L"Choose");
  }

  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};
  std::vector<pipingStandard::pipe::Class*> a_pipeClasses;
  // Made by its initialiser, before the constructor body passes *a_graph to the parameters.
  std::unique_ptr<constraint::discrete::Graph> a_graph =
      std::make_unique<constraint::discrete::Graph>();
  std::unique_ptr<Parameters> a_parameters;
  deducedVariable::s<bool> a_free{false};
  std::unique_ptr<tw::pipeline::Polyline> a_polyline;
  std::unique_ptr<tw::pipeline::PolylineVariable> a_variable;
};

template <class C>
bool offers(C const& p_class, Key const& p_key) {
  // Kept in a local so that both iterators belong to one list. Building it and the linear search
  // both count in the bare time.
  std::list<Key> const l_keys = p_class.keys();
  return std::find(l_keys.begin(), l_keys.end(), p_key) != l_keys.end();
}

// The relation calls of a choice, bare.
std::size_t bareRelations(pipingStandard::pipe::Class const& p_chosen, Key const& p_key,
                          std::vector<pipingStandard::elbow::Class*> const& p_elbows,
                          std::vector<tw::tapping::Class*> const& p_tappings) {
  // Each answer adds to a count, whose return gives the calls a visible result. The sums below use
  // + rather than &&, so a class that refuses the pipe class still has its sizes searched.
  std::size_t l_allowed = offers(p_chosen, p_key);
  for (pipingStandard::elbow::Class const* const l_class : p_elbows)
    l_allowed += l_class->acceptsPipeClass(&p_chosen) + offers(*l_class, p_key);
  for (tw::tapping::Class const* const l_class : p_tappings)
    l_allowed += l_class->acceptsBranchPipeClass(&p_chosen) + offers(*l_class, p_key);
  return l_allowed;
}

void PipeClassChoiceAgainstBareRelations(benchmark::State& p_state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count; the catalogue is built once, and the last choice carries over into the next
  // call.
  static Catalogue s_catalogue;
  Parameters& l_parameters = *s_catalogue.a_parameters;
  std::vector<pipingStandard::elbow::Class*> l_elbows;
  std::vector<tw::tapping::Class*> l_tappings;
  // Gathered before the loop, so that the bare turn walks plain vectors and no catalogue lookup is
  // timed.
  for (auto const& l_entry : *pipingStandard::elbow::Class::Get_Catalog()->a_items)
    l_elbows.push_back(l_entry.second);
  for (auto const& l_entry : *tw::tapping::Class::Catalog()->a_items)
    l_tappings.push_back(l_entry.second);
  std::size_t l_next = 0;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        // Picked outside the timed part. The index runs 0 to 199 and wraps to 0, so two successive
        // choices in a call are never the same class.
        pipingStandard::pipe::Class* const l_class =
            s_catalogue.a_pipeClasses[l_next++ % s_catalogue.a_pipeClasses.size()];
        return benchPaired::seconds([&] { l_parameters.a_pipeParam.assign(l_class); });
      },
      [&] {
        // Reads the class and size current in the parameters, so the bare calls concern the class
        // that the last assign left there.
        return benchPaired::seconds([&] {
          benchmark::DoNotOptimize(bareRelations(*l_parameters.a_pipeParam.current(),
                                                 l_parameters.a_ndParam.current(), l_elbows,
                                                 l_tappings));
        });
      });
  // Taken from the gathered lists rather than from g_families, so the report shows how many
  // classes the bare turn really visits.
  p_state.counters["elbow_classes"] = static_cast<double>(l_elbows.size());
  p_state.counters["tapping_classes"] = static_cast<double>(l_tappings.size());
}
BENCHMARK(PipeClassChoiceAgainstBareRelations)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
