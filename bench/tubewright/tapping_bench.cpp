// Tappings of the automatic class against bare baselines in the same program, on 500 DN 80
// pipes of 1000 mm along x in a grid of 25 columns (1500 mm apart) and 20 rows (800 mm apart):
//   - the candidates of one pipeline's last point (300 mm above the grid, over the fourth
//     column) on every pipe, against a bare loop computing, per pipe and angle of the class,
//     the abscissa K and the tapping's lengths (apart, and by turns in one benchmark);
//   - warm lookups of the tappings by nominal diameter, 500 pipes x 3 branch sizes, against
//     bare std::map lookups of the same entries (the cold round that builds the tables is
//     reported too).

#include <cmath>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/units/systems/si/length.hpp>

#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "ConnectionCircle.h"
#include "ObjectLinks.h"
#include "PipeUD.h"
#include "TappingCandidates.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "nominalSize/Units.h"
#include "nominalSize/io/Key.h"
#include "pipe/Class.h"
#include "pipeline/Polyline.h"
#include "tapping/AutomaticClass.h"
#include "tapping/Load.h"
#include "tapping/Tapping.h"

#include "../../tests/tubewright/elbow_support.h"
#include "../support/paired.h"

namespace {

constexpr int g_pipes = 500;
constexpr int g_columns = 25;

nominalSize::Key dn(unsigned p) { return nominalSize::Key::Get_Instance(nominalSize::DN(p)); }

nominalSize::PipeDiameter section(double p_od, double p_thickness) {
  using boost::units::si::meters;
  return nominalSize::PipeDiameter(p_od * 0.001 * meters, (p_od - 2 * p_thickness) * 0.001 * meters,
                                   p_thickness * 0.001 * meters);
}

// The pipes, their class with its automatic tapping class, and a pipeline's polyline.
struct Scene {
  Scene() {
    if (nominalSize::Key::Keys().empty())
      nominalSize::io::Key::Init(std::string(TW_SAMPLE_CATALOG) + "/nominal-sizes.xml");
    nominalSize::Units::NotifyUnitChange();
    a_steel = new pipingStandard::pipe::Class(L"BenchSteel");
    a_steel->add(dn(25), section(33.4, 3.38));
    a_steel->add(dn(50), section(60.3, 3.91));
    a_steel->add(dn(80), section(88.9, 5.49));
    tw::tapping::loadAutomaticClasses();
    a_class = tw::tapping::AutomaticClass::instanceFor(a_steel);
    tw::registerLinkClassIds();
    pf::setActiveDocument(&a_host);
    a_bends = new tubewright_test::TestCurvatureClass(
        L"BenchBends", new pipingStandard::pipe::Class(L"BenchBendPipes"));
    a_bends->bend(dn(25), 0.05);
    a_elbowClass.set(a_bends);
    a_key.set(dn(25));
    nominalSize::Key const l_key = dn(80);
    info::PipeInfo const l_info(
        info::PipeData(const_cast<pipingStandard::pipe::Pipe*>(&a_steel->get(l_key))));
    for (int l_i = 0; l_i < g_pipes; ++l_i) {
      ON_3dPoint const l_from(1500.0 * (l_i % g_columns), 800.0 * (l_i / g_columns), 0);
      ON_3dPoint const l_to = l_from + ON_3dVector(1000, 0, 0);
      a_pipes.push_back(
          new tw::PipeUD(a_doc, l_info, a_doc.addPoint(l_from),
                         {nominalSize::Circle(ON_Plane(l_from, ON_3dVector(-1, 0, 0)), l_key),
                          nominalSize::Circle(ON_Plane(l_to, ON_3dVector(1, 0, 0)), l_key)},
                         0));
      a_ends.push_back(a_pipes.back()->get_ccs().front());
    }
  }

  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};
  pipingStandard::pipe::Class* a_steel;
  tw::tapping::AutomaticClass* a_class;
  tubewright_test::TestCurvatureClass* a_bends;
  deducedVariable::s<pipingStandard::elbow::Class*> a_elbowClass{nullptr};
  deducedVariable::s<bool> a_free{false};
  deducedVariable::s<nominalSize::Key> a_key{nominalSize::Key()};
  std::vector<tw::PipeUD*> a_pipes;
  // The first end of each pipe.
  std::vector<tw::ConnectionCircle*> a_ends;
};

Scene& scene() {
  static Scene* const s_scene = new Scene;
  return *s_scene;
}

ON_3dPoint const g_last(4700, 3000, 300);

// The candidates of the last point on every pipe; their count.
std::size_t candidates(tw::pipeline::Polyline& p_polyline) {
  Scene& l_scene = scene();
  nominalSize::Key const l_branch = dn(25);
  std::size_t l_found = 0;
  for (tw::ConnectionCircle* l_end : l_scene.a_ends)
    l_found +=
        l_scene.a_class->candidatesFromPolyline(p_polyline, l_branch, {}, l_end, l_scene.a_doc)
            .size();
  return l_found;
}

// Per pipe the plane coordinates of the last point, then per angle K and the lengths from the
// outside radii, counting the angles whose K lies inside the pipe.
struct BareLoop {
  BareLoop() {
    Scene& l_scene = scene();
    actualOptions::Units::Length const& l_unit = actualOptions::Units::Get_LengthUnit();
    a_rm = l_scene.a_steel->get(dn(80)).a_diameter.outsideD() / l_unit / 2.0;
    a_rb = l_scene.a_steel->get(dn(25)).a_diameter.outsideD() / l_unit / 2.0;
    for (double const l_angle : l_scene.a_class->angleTable(dn(80), dn(25)))
      a_angles.push_back(l_angle);
  }

  std::size_t operator()() {
    std::size_t l_inside = 0;
    for (tw::ConnectionCircle* l_end : scene().a_ends) {
      ON_3dPoint const l_c0 = l_end->circle.center();
      ON_3dVector l_axis = l_end->otherCC()->circle.center() - l_c0;
      double const l_length = l_axis.Length();
      l_axis = l_axis / l_length;
      ON_3dVector const l_v = g_last - l_c0;
      double const l_e = l_v * l_axis;
      double const l_f = (l_v - l_e * l_axis).Length();
      for (double const l_angle : a_angles) {
        double const l_cos = std::cos(l_angle), l_sin = std::sin(l_angle);
        double const l_K = l_e - l_f * l_cos / l_sin;
        double const l_L = (std::fabs(l_cos) * a_rb + a_rm) / l_sin;
        double const l_L1 = a_rb * l_sin + (l_cos < 0 ? -l_L * l_cos : 0);
        double const l_L2 = a_rb * l_sin + (l_cos > 0 ? l_L * l_cos : 0);
        a_sum += l_L + l_L1 + l_L2;
        if (0 < l_K && l_K < l_length) ++l_inside;
      }
    }
    benchmark::DoNotOptimize(a_sum);
    return l_inside;
  }

  double a_rm = 0, a_rb = 0, a_sum = 0;
  std::vector<double> a_angles;
};

tw::pipeline::Polyline& polyline() {
  Scene& l_scene = scene();
  static tw::pipeline::Polyline* const s_polyline = [&] {
    auto* const l_polyline = new tw::pipeline::Polyline(l_scene.a_elbowClass, l_scene.a_free,
                                                        l_scene.a_doc, l_scene.a_key);
    l_polyline->AddPoint(g_last);
    return l_polyline;
  }();
  return *s_polyline;
}

void CandidatesFromPolyline(benchmark::State& p_state) {
  tw::pipeline::Polyline& l_polyline = polyline();
  std::size_t l_found = 0;
  for (auto _ : p_state) {
    l_found = candidates(l_polyline);
    benchmark::DoNotOptimize(l_found);
  }
  p_state.counters["candidates"] = static_cast<double>(l_found);
  p_state.SetItemsProcessed(p_state.iterations() * g_pipes);
}

void BareKAndLengths(benchmark::State& p_state) {
  BareLoop l_bare;
  std::size_t l_inside = 0;
  for (auto _ : p_state) {
    l_inside = l_bare();
    benchmark::DoNotOptimize(l_inside);
  }
  p_state.counters["inside"] = static_cast<double>(l_inside);
  p_state.SetItemsProcessed(p_state.iterations() * g_pipes);
}

// Both by turns: the ratio counter is the median of the pairs' ratios.
void CandidatesAgainstBare(benchmark::State& p_state) {
  tw::pipeline::Polyline& l_polyline = polyline();
  BareLoop l_bare;
  std::size_t l_found = 0, l_inside = 0;
  benchPaired::pairedLoop(
      p_state, [&] { return benchPaired::seconds([&] { l_found = candidates(l_polyline); }); },
      [&] { return benchPaired::seconds([&] { l_inside = l_bare(); }); });
  benchmark::DoNotOptimize(l_found);
  benchmark::DoNotOptimize(l_inside);
  p_state.counters["candidates"] = static_cast<double>(l_found);
}

std::vector<nominalSize::Key> branches() { return {dn(25), dn(50), dn(80)}; }

std::size_t lookUpAll(tw::TappingCandidates& p_candidates) {
  std::size_t l_tappings = 0;
  std::vector<nominalSize::Key> const l_branches = branches();
  for (tw::PipeUD* l_pipe : scene().a_pipes)
    for (nominalSize::Key const& l_branch : l_branches)
      l_tappings += p_candidates.byND(l_pipe).get(l_branch).size();
  return l_tappings;
}

void WarmTappingLookups(benchmark::State& p_state) {
  Scene& l_scene = scene();
  tw::TappingCandidates l_candidates(l_scene.a_class, l_scene.a_doc);
  std::size_t l_tappings = lookUpAll(l_candidates);
  for (auto _ : p_state) {
    l_tappings = lookUpAll(l_candidates);
    benchmark::DoNotOptimize(l_tappings);
  }
  p_state.counters["tappings"] = static_cast<double>(l_tappings);
  p_state.SetItemsProcessed(p_state.iterations() * g_pipes * 3);
}

void ColdTappingLookups(benchmark::State& p_state) {
  Scene& l_scene = scene();
  for (auto _ : p_state) {
    tw::TappingCandidates l_candidates(l_scene.a_class, l_scene.a_doc);
    benchmark::DoNotOptimize(lookUpAll(l_candidates));
    p_state.PauseTiming();
    l_candidates.a_byPipe.clear();
    p_state.ResumeTiming();
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_pipes * 3);
}

// The same entries in two levels of std::map: pipe, then branch size.
void BareMapLookups(benchmark::State& p_state) {
  Scene& l_scene = scene();
  tw::TappingCandidates l_candidates(l_scene.a_class, l_scene.a_doc);
  lookUpAll(l_candidates);
  std::vector<nominalSize::Key> const l_branches = branches();
  std::map<tw::PipeUD const*, std::map<nominalSize::Key, tw::TappingsByAngle>> l_maps;
  for (tw::PipeUD* l_pipe : l_scene.a_pipes)
    for (nominalSize::Key const& l_branch : l_branches)
      l_maps[l_pipe][l_branch] = l_candidates.byND(l_pipe).get(l_branch);
  std::size_t l_tappings = 0;
  for (auto _ : p_state) {
    l_tappings = 0;
    for (tw::PipeUD* l_pipe : l_scene.a_pipes)
      for (nominalSize::Key const& l_branch : l_branches)
        l_tappings += l_maps.find(l_pipe)->second.find(l_branch)->second.size();
    benchmark::DoNotOptimize(l_tappings);
  }
  p_state.counters["tappings"] = static_cast<double>(l_tappings);
  p_state.SetItemsProcessed(p_state.iterations() * g_pipes * 3);
}

}  // namespace

BENCHMARK(CandidatesFromPolyline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareKAndLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(CandidatesAgainstBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(WarmTappingLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(ColdTappingLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareMapLookups)->Unit(benchmark::kMicrosecond);
