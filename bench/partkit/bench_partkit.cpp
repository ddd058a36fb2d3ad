// Family lookups and derived port data:
// - get_item over one family of N items, and over 200 families of 100 items (the family found
//   by name first), against a bare std::map lookup by (key list, aster text) of the same items
//   (counter vs_map; ns_per_lookup for the growth with N);
// - a change of the document unit, then get_aster on 10^4 components, against
//   Compute_asterData on the same circles (counter vs_compute).
// The baselines run inside each iteration, so that a ratio compares one machine state.
#include <chrono>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>
#include <boost/units/systems/si/length.hpp>

#include <platform/on/units.h>
#include <settingskit/actualOptions.h>

#include "component/Component.h"
#include "component/Family.h"
#include "nominalSize/Units.h"

namespace {

using component::Component;
using component::Family;

typedef std::pair<Family::Nds, std::wstring> BareKey;

struct Lookup {
  Family* family;
  std::wstring familyName;
  Family::ItemKey key;
  BareKey bare;
};

void setUnit(double p_metres) {
  actualOptions::Units::Set_LengthUnit(p_metres * boost::units::si::meters);
  nominalSize::Units::NotifyUnitChange();
}

void resetModel() {
  Family::Clear_Instances();
  nominalSize::Key::Clear_Instances();
  ON_3dmUnitsAndTolerances l_settings;
  l_settings.m_absolute_tolerance = 0.01;
  actualOptions::Tolerance::Set(l_settings);
  setUnit(0.001);
  for (unsigned l_i = 1; l_i <= 4; ++l_i)
    nominalSize::Key(nominalSize::DN(25 * l_i), nominalSize::NPS(8 * l_i));
}

// Components of p_families families of p_items items each: two parallel ports of one of the
// 16 pairs of sizes, offset by a distinct length per item.
std::vector<Lookup> fill(int p_families, int p_items) {
  resetModel();
  std::list<nominalSize::Key> const l_keyList = nominalSize::Key::Keys();
  std::vector<nominalSize::Key> const l_keys(l_keyList.begin(), l_keyList.end());
  std::vector<Lookup> l_lookups;
  for (int l_f = 0; l_f != p_families; ++l_f) {
    std::wstring const l_name = L"Family " + std::to_wstring(l_f);
    Family* const l_family = Family::Get_Instance(l_name);
    for (int l_i = 0; l_i != p_items; ++l_i) {
      nominalSize::Key const& l_first = l_keys[static_cast<std::size_t>(l_i % 4)];
      nominalSize::Key const& l_second = l_keys[static_cast<std::size_t>((l_i / 4) % 4)];
      double const l_offset = 100. + (l_i / 16) * 1.;
      Component const* const l_component = new Component(
          l_family,
          {nominalSize::Circle(ON_Plane(ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0)), l_first),
           nominalSize::Circle(ON_Plane(ON_3dPoint(0, l_offset, 0), ON_3dVector(1, 0, 0)),
                               l_second)},
          ON_UnitSystem(ON::millimeters), l_name + L"/" + std::to_wstring(l_i));
      Family::ItemKey const l_key(l_component->get_nds(),
                                  Family::AsterKey(l_component->get_aster()));
      l_lookups.push_back(
          {l_family, l_name, l_key, BareKey(l_key.first, l_component->get_aster()->toString())});
    }
  }
  return l_lookups;
}

std::map<BareKey, Component const*> bareMap(std::vector<Lookup> const& p) {
  std::map<BareKey, Component const*> l_map;
  for (Lookup const& l_lookup : p)
    l_map.emplace(l_lookup.bare, l_lookup.family->get_item(l_lookup.key));
  return l_map;
}

double since(std::chrono::steady_clock::time_point const& p_t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - p_t0).count();
}

// Each iteration runs the lookups p_find gives, then the bare map's lookups of the same items,
// so both see the same machine; vs_map is the ratio of their times.
template <class Find>
void lookups(benchmark::State& p_state, std::vector<Lookup> const& p_lookups, Find p_find) {
  std::map<BareKey, Component const*> const l_map = bareMap(p_lookups);
  double l_seconds = 0.;
  double l_bare = 0.;
  for (auto _ : p_state) {
    auto l_t0 = std::chrono::steady_clock::now();
    for (Lookup const& l_lookup : p_lookups) benchmark::DoNotOptimize(p_find(l_lookup));
    l_seconds += since(l_t0);
    p_state.PauseTiming();
    l_t0 = std::chrono::steady_clock::now();
    for (Lookup const& l_lookup : p_lookups) benchmark::DoNotOptimize(l_map.find(l_lookup.bare));
    l_bare += since(l_t0);
    p_state.ResumeTiming();
  }
  double const l_count = static_cast<double>(p_state.iterations() * p_lookups.size());
  p_state.SetItemsProcessed(static_cast<std::int64_t>(l_count));
  p_state.counters["ns_per_lookup"] = l_seconds / l_count * 1e9;
  p_state.counters["bare_ns_per_lookup"] = l_bare / l_count * 1e9;
  p_state.counters["vs_map"] = l_seconds / l_bare;
}

void GetItemOneFamily(benchmark::State& p_state) {
  std::vector<Lookup> const l_lookups = fill(1, static_cast<int>(p_state.range(0)));
  lookups(p_state, l_lookups, [](Lookup const& p) { return p.family->get_item(p.key); });
  resetModel();
}

void GetItemManyFamilies(benchmark::State& p_state) {
  std::vector<Lookup> const l_lookups = fill(200, 100);
  lookups(p_state, l_lookups,
          [](Lookup const& p) { return Family::Get_Instance(p.familyName)->get_item(p.key); });
  resetModel();
}

void UnitChangeThenAster(benchmark::State& p_state) {
  std::vector<Lookup> const l_lookups = fill(1, 10000);
  std::vector<Component const*> l_components;
  for (Lookup const& l_lookup : l_lookups)
    l_components.push_back(l_lookup.family->get_item(l_lookup.key));
  // The baseline, run in each iteration too: the aster data of the same circles, computed
  // from scratch.
  std::vector<Component::Circles> l_circles;
  for (Component const* l_component : l_components) l_circles.push_back(l_component->get_circles());
  bool l_metres = false;
  double l_seconds = 0.;
  double l_bare = 0.;
  for (auto _ : p_state) {
    auto l_t0 = std::chrono::steady_clock::now();
    l_metres = !l_metres;
    setUnit(l_metres ? 1. : 0.001);
    for (Component const* l_component : l_components)
      benchmark::DoNotOptimize(l_component->get_aster());
    l_seconds += since(l_t0);
    p_state.PauseTiming();
    l_t0 = std::chrono::steady_clock::now();
    for (Component::Circles const& l_ports : l_circles)
      benchmark::DoNotOptimize(Component::Compute_asterData(l_ports));
    l_bare += since(l_t0);
    p_state.ResumeTiming();
  }
  p_state.SetItemsProcessed(static_cast<std::int64_t>(p_state.iterations() * l_components.size()));
  p_state.counters["vs_compute"] = l_seconds / l_bare;
  resetModel();
}

}  // namespace

BENCHMARK(GetItemOneFamily)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetItemManyFamilies)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnitChangeThenAster)->Unit(benchmark::kMillisecond);
