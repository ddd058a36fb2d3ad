// End pluggers against bare baselines in the same program:
//   - a locked-angles plugger over a catalogue of 24 angles for skew axes (every angle pair
//     tried), against a bare loop over the same pairs and formulas;
//   - a free-angles plugger (the general turn over its polynomial domain), against building the
//     same polynomials and computing their sign sets bare.
// The ratios of each pair are the measure; the *Against* rows run both by turns and report the
// median of the pairs' ratios.

#include <cmath>
#include <memory>
#include <set>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <platform/rhino.h>

#include "AngleValues.h"
#include "ConnectionCircle.h"
#include "EndPluggers.h"
#include "elbow/CurvatureClass.h"
#include "elbow/TabulatedCurvatureClass.h"
#include "hostkit/Doc.h"
#include "nominalSize/Units.h"
#include "nominalSize/io/Key.h"
#include "on/CommonPerpendicular.h"
#include "on/Tolerance.h"
#include "pipe/Class.h"
#include "polyneq/Polynom.h"

#include "../support/paired.h"

namespace {

// A curvature class of 100 mm bends for DN 50 and 24 catalogue angles, 7 to 168 degrees.
struct Setting {
  Setting() {
    if (nominalSize::Key::Keys().empty())
      nominalSize::io::Key::Init(std::string(TW_SAMPLE_CATALOG) + "/nominal-sizes.xml");
    nominalSize::Units::NotifyUnitChange();
    a_key = nominalSize::Key::Get_Instance(nominalSize::DN(50));
    a_class = new tw::elbow::TabulatedCurvatureClass(
        L"TabulatedCurvature:Bench:R", new pipingStandard::pipe::Class(L"BenchPipes"));
    a_class->addCurvedPipe(a_key, new pipingStandard::elbow::CurvatureCurvedPipe(
                                      a_class, a_key, 0.1 * boost::units::si::meters));
    std::set<float> l_angles;
    for (int l_k = 1; l_k <= 24; ++l_k) l_angles.insert(7.f * l_k);
    tw::setAngleValues(l_angles);
  }

  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};
  nominalSize::Key a_key;
  tw::elbow::TabulatedCurvatureClass* a_class;
};

Setting& setting() {
  static Setting s_setting;
  return s_setting;
}

ON_3dVector const g_u1(1, 0, 0);
// Skew axes: the target 300 above the first axis, facing back along y.
ON_3dPoint const g_skewCentre(2000, 2000, 300);
ON_3dVector const g_skewNormal(0, -1, 0);
// An offset: the target 500 aside, facing back along x.
ON_3dPoint const g_offsetCentre(2000, 500, 0);
ON_3dVector const g_offsetNormal(-1, 0, 0);

// An end plugger from the origin along x to the target, built anew by each run: its
// arrangements (none when nothing joins).
template <class Plugger>
struct PluggerRun {
  PluggerRun(ON_3dPoint const& p_centre, ON_3dVector const& p_normal)
      : a_target(nominalSize::Circle(ON_Plane(p_centre, p_normal), a_setting.a_key)) {}
  std::size_t run() const {
    try {
      Plugger const l_plugger(nullptr, a_end, a_target, a_cell, &g_u1, &a_free, a_setting.a_doc);
      return l_plugger.a_checkers.size();
    } catch (tw::PlugImpossible const&) {
      return 0;
    }
  }

  Setting& a_setting = setting();
  deducedVariable::s<pipingStandard::elbow::Class*> a_cell{a_setting.a_class};
  mutable pipingStandard::elbow::PipelineVertex a_end{ON_3dPoint(0, 0, 0)};
  tw::ConnectionCircle const a_target;
  double const a_free = 1000;
};

// The locked-angles plugger for the skew axes, the free-angles one for the offset.
struct LockedPlugger : PluggerRun<tw::LockedAnglesEndPlugger> {
  LockedPlugger() : PluggerRun(g_skewCentre, g_skewNormal) {}
};
struct FreePlugger : PluggerRun<tw::FreeAnglesEndPlugger> {
  FreePlugger() : PluggerRun(g_offsetCentre, g_offsetNormal) {}
};

void BM_LockedAnglesPlugger(benchmark::State& p_state) {
  LockedPlugger const l_plugger;
  for (auto _ : p_state) {
    std::size_t const l_arrangements = l_plugger.run();
    benchmark::DoNotOptimize(l_arrangements);
    if (l_arrangements) p_state.counters["arrangements"] = static_cast<double>(l_arrangements);
  }
}
BENCHMARK(BM_LockedAnglesPlugger);

// The same angle pairs and formulas, no plugger: the arrangements found.
std::size_t bareAnglePairs() {
  Setting& l_setting = setting();
  double const l_pi = std::acos(-1.);
  ON_3dVector const l_u2 = g_skewNormal;
  ON_3dVector const l_delta = g_skewCentre - ON_3dPoint(0, 0, 0);
  double const l_L = 1000;
  double const l_c = g_u1 * l_u2, l_s2 = 1 - l_c * l_c;
  on::CommonPerpendicular const l_cp(ON_3dPoint(0, 0, 0), g_u1, g_skewCentre, l_u2);
  double const l_phi = std::acos(l_c), l_s = std::sqrt(l_s2), l_delta0 = l_cp.length();
  benchmark::DoNotOptimize(l_delta);
  std::size_t l_found = 0;
  tw::AngleMap const& l_angles = *l_setting.a_class->angleCatalog(l_setting.a_key)->a_items;
  for (auto const& l_alpha : l_angles) {
    double const l_ca = std::cos(l_alpha.second);
    double const l_T0 = l_setting.a_class->tangentLength(l_setting.a_key, l_ca);
    for (auto const& l_beta : l_angles) {
      bool l_planar = false;
      for (double const l_sigma : {-1., 1.})
        for (double const l_tau : {-1., 1.}) {
          double const l_gap = l_beta.second - (l_sigma * l_phi + l_pi + l_tau * l_alpha.second);
          l_planar = l_planar || std::fabs(l_gap) < on::Tolerance::Angle() ||
                     std::fabs(l_gap + 2 * l_pi) < on::Tolerance::Angle();
        }
      if (l_planar) continue;
      double const l_cb = std::cos(l_beta.second);
      double const l_T1 = l_setting.a_class->tangentLength(l_setting.a_key, l_cb);
      double const l_k0 = l_ca + l_c * l_cb, l_k1 = l_c * l_ca + l_cb;
      double const l_D = (1 - l_ca * l_ca) * l_s2 - l_k1 * l_k1;
      if (!(l_D > ON_ZERO_TOLERANCE) ||
          !((1 - l_cb * l_cb) * l_s2 - l_k0 * l_k0 > ON_ZERO_TOLERANCE))
        continue;
      double const l_m = l_delta0 * l_s / std::sqrt(l_D);
      double const l_x0 = l_cp.h1() - l_m * l_k0 / l_s2, l_x1 = l_cp.h2() - l_m * l_k1 / l_s2;
      if (l_m >= l_T0 + l_T1 && l_x0 >= 0 && l_x0 >= l_T0 - l_L && l_x1 >= l_T1) ++l_found;
    }
  }
  return l_found;
}

void BM_BareAnglePairs(benchmark::State& p_state) {
  for (auto _ : p_state) {
    std::size_t const l_found = bareAnglePairs();
    benchmark::DoNotOptimize(l_found);
    p_state.counters["arrangements"] = static_cast<double>(l_found);
  }
}
BENCHMARK(BM_BareAnglePairs);

// The plugger and its bare loop by turns: the median of the pairs' ratios.
void LockedAnglesAgainstBarePairs(benchmark::State& p_state) {
  LockedPlugger const l_plugger;
  benchPaired::pairedLoop(
      p_state,
      [&] { return benchPaired::seconds([&] { benchmark::DoNotOptimize(l_plugger.run()); }); },
      [] { return benchPaired::seconds([] { benchmark::DoNotOptimize(bareAnglePairs()); }); });
}
BENCHMARK(LockedAnglesAgainstBarePairs);

void BM_FreeAnglesPlugger(benchmark::State& p_state) {
  FreePlugger const l_plugger;
  for (auto _ : p_state) benchmark::DoNotOptimize(l_plugger.run());
}
BENCHMARK(BM_FreeAnglesPlugger);

polyneq::Polynom poly(std::vector<double> const& p) {
  return polyneq::Polynom(std::make_unique<polyneq::detail::ConcretePolynom>(p));
}

// The plugger's polynomials and their sign sets, nothing else.
void bareSignSets() {
  ON_3dVector const l_d = g_offsetCentre - ON_3dPoint(0, 0, 0);
  ON_3dVector const l_u2 = g_offsetNormal;
  double const l_p1 = l_d * g_u1, l_p2 = -(l_d * l_u2), l_c = g_u1 * l_u2, l_L = 1000,
               l_R2 = 100. * 100.;
  polyneq::Polynom const l_A = poly({l_d * l_d, -2 * l_p2, 1}), l_B = poly({l_p1, l_c}),
                         l_C = poly({-l_p2, 1});
  polyneq::Polynom const l_E =
      square(poly({l_L * l_L + l_R2})) * square(l_B) - square(poly({l_R2 - l_L * l_L})) * l_A;
  polyneq::Polynom const l_G = polyneq::compose(poly({4 * l_R2, -1}), l_A);
  polyneq::Polynom const l_A4 = l_A + polyneq::constant(4 * l_R2);
  polyneq::Polynom const l_H = square(l_A4) * square(l_B) - square(l_G) * l_A;
  polyneq::Polynom const l_K = square(l_A4) * square(l_C) - square(l_G) * l_A;
  polyneq::Polynom const l_M = poly({l_R2, 0, -1}), l_N = poly({l_R2, 0, 1});
  polyneq::Polynom const l_J = square(l_N) * square(l_C) - square(l_M) * l_A;
  for (polyneq::Polynom const* l_p : {&l_B, &l_C, &l_E, &l_G, &l_H, &l_K, &l_M, &l_J}) {
    benchmark::DoNotOptimize(l_p->positive().size());
    benchmark::DoNotOptimize(l_p->negative().size());
  }
}

void BM_BareSignSets(benchmark::State& p_state) {
  for (auto _ : p_state) bareSignSets();
}
BENCHMARK(BM_BareSignSets);

// The plugger and its bare sign sets by turns: the median of the pairs' ratios.
void FreeAnglesAgainstBareSignSets(benchmark::State& p_state) {
  FreePlugger const l_plugger;
  benchPaired::pairedLoop(
      p_state,
      [&] { return benchPaired::seconds([&] { benchmark::DoNotOptimize(l_plugger.run()); }); },
      [] { return benchPaired::seconds([] { bareSignSets(); }); });
}
BENCHMARK(FreeAnglesAgainstBareSignSets);

}  // namespace
