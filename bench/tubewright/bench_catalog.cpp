// The component catalog's load against the bare parse of the same file in the same program:
//   - "components.xml" of 5000 components (500 families of 10 straight parts, sizes DN 1..10)
//     loaded by the catalog (records read, families and components made, stereotypes file
//     absent) against the same archive read into family records only, nothing made;
//   - 1000 dressed components (a part between two others of its family), their families named
//     to come first in the file, so that each waits for its parts, against the same components
//     with the dressed families last;
//   - the load's time per component of files of 1250, 5000 and 20000 straight components, by
//     turns (LoadCatalogSizes).

#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <settingskit/actualOptions.h>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/nvp.hpp>

#include <platform/on/xform.h>

#include "CatalogConfiguration.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Family.h"
#include "component/io/Component.h"
#include "component/io/Family.h"

#include "../support/componentParts.h"
#include "../support/sizeSeries.h"

namespace {

namespace fs = boost::filesystem;
using tw::component::Catalog;

constexpr int g_families = 500;
constexpr unsigned g_perFamily = 10;
constexpr int g_dressed = 1000;

void clearCatalog() {
  delete Catalog::_Instance();
  ::component::Family::Clear_Instances();
}

// A file of the catalog made by the function, saved once under the name.
fs::path const& catalogFile(std::string const& p_name, std::function<void()> const& p_make) {
  benchParts::setUp(g_perFamily);
  fs::path const l_file = tw::componentsFolder() / (p_name + ".xml");
  if (!fs::exists(l_file)) {
    p_make();
    new Catalog;  // the folder has no components.xml: alerted, empty
    Catalog::_Instance()->Save(l_file);
    clearCatalog();
  }
  static std::map<std::string, fs::path> s_files;
  return s_files[p_name] = l_file;
}

void makeStraight(int p_families) {
  for (int l_family = 0; l_family < p_families; ++l_family)
    for (unsigned l_dn = 1; l_dn <= g_perFamily; ++l_dn)
      benchParts::straightPart(L"Parts/F" + std::to_wstring(l_family), l_dn);
}
void makeStraightFamilies() { makeStraight(g_families); }

// Each dressed component: the part of DN d between two parts of DN d of its family.
void makeDressed(wchar_t const* p_prefix) {
  ON_Xform l_left, l_right;
  l_left.Translation(ON_3dVector(-100, 0, 0));
  l_right.Translation(ON_3dVector(100, 0, 0));
  for (int l_n = 0; l_n < g_dressed; ++l_n) {
    std::wstring const l_parts = L"Parts/P" + std::to_wstring(l_n);
    unsigned const l_dn = 1 + l_n % g_perFamily;
    ::component::Component* const l_main = benchParts::straightPart(l_parts, l_dn);
    ::component::Component* const l_side = benchParts::straightPart(l_parts + L"/side", l_dn);
    ::component::DressedInfo const l_dressing(l_main, {{l_side, l_left}, {l_side, l_right}},
                                              {{{0, 1}, {2, 0}}, {{1, 0}, {2, 1}}},
                                              {{0, 0}, {1, 1}});
    std::wstring const l_family = p_prefix + std::to_wstring(l_n);
    new ::component::Component(::component::Family::Get_Instance(l_family), l_dressing.circles(),
                               l_dressing, ON_UnitSystem(ON::millimeters), l_family + L"/d");
  }
}
void makeDressedFirst() { makeDressed(L"A/Dressed"); }
void makeDressedLast() { makeDressed(L"Z/Dressed"); }

// The catalog's archive layout, read into records only.
struct BareCatalog {
  ~BareCatalog() {
    for (tw::component::io::Family* l_family : a_families) delete l_family;
  }
  template <class Archive>
  void serialize(Archive& p_archive, unsigned int) {
    p_archive& boost::serialization::make_nvp("families", a_families);
  }
  std::list<tw::component::io::Family*> a_families;
};

void load(benchmark::State& p_state, fs::path const& p_file) {
  for (auto _ : p_state) {
    Catalog* const l_catalog = new Catalog;
    l_catalog->Load(p_file);
    p_state.PauseTiming();
    clearCatalog();
    p_state.ResumeTiming();
  }
}

void bareParse(benchmark::State& p_state, fs::path const& p_file) {
  for (auto _ : p_state) {
    std::ifstream l_in(p_file.string());
    boost::archive::xml_iarchive l_archive(l_in, 0);
    BareCatalog l_catalog;
    l_archive >> boost::serialization::make_nvp("Catalog", l_catalog);
    benchmark::DoNotOptimize(l_catalog.a_families.size());
  }
}

void LoadCatalog(benchmark::State& p_state) {
  load(p_state, catalogFile("straight", makeStraightFamilies));
}
void BareCatalogParse(benchmark::State& p_state) {
  bareParse(p_state, catalogFile("straight", makeStraightFamilies));
}
void LoadDressedBeforeParts(benchmark::State& p_state) {
  load(p_state, catalogFile("dressed-first", makeDressedFirst));
}
void LoadDressedAfterParts(benchmark::State& p_state) {
  load(p_state, catalogFile("dressed-last", makeDressedLast));
}

void LoadCatalogSizes(benchmark::State& p_state) {
  std::map<int, fs::path> l_files;
  for (int l_components : {1250, 5000, 20000})
    l_files[l_components] = catalogFile("straight-" + std::to_string(l_components), [=] {
      makeStraight(l_components / static_cast<int>(g_perFamily));
    });
  benchSeries::sizeLoop(p_state, {1250, 5000, 20000}, [&](int p_components) {
    Catalog* const l_catalog = new Catalog;
    double const l_seconds = benchSeries::seconds([&] { l_catalog->Load(l_files[p_components]); });
    clearCatalog();
    return l_seconds / p_components;
  });
}

}  // namespace

BENCHMARK(LoadCatalogSizes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LoadCatalog)->Unit(benchmark::kMillisecond);
BENCHMARK(BareCatalogParse)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadDressedBeforeParts)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadDressedAfterParts)->Unit(benchmark::kMillisecond);
