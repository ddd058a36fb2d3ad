// Catalog components in models against bare baselines in the same program:
//   - 1000 placements of 10 components with their piping data (tw::component::Model::
//     AddInstance), the 10 block definitions made and registered first, against the bare
//     instance adds of the same definitions and transforms;
//   - save and open of the data of 10^4 placed components of 100 kinds on memory archives (each
//     kind's definition written after its first reference), against the bare write and read of
//     the same chunks, nested ones included, and bytes;
//   - the variants of a chain of 4 dressing items, each with 20 sizes, against the enumeration
//     of the same size combinations (a choice per item, joined sizes equal, one per free sizes);
//   - the placed check of the component deletion over the 10^4 placed components, against a
//     bare walk of their data.
// The rows ending in "AgainstBare" run each pair by turns (bench/support/paired.h) and report
// the median of the pairs' ratios.
#include <platform/rhino.h>

#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>
#include <boost/make_shared.hpp>

#include "CatalogConfiguration.h"
#include "ComponentUD.h"
#include "ObjectLinks.h"
#include "PipingObjectIterator.h"
#include "commands/CC_DeleteItem.h"
#include "common/io/Configurable.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/LayerSpec.h"
#include "component/Model.h"
#include "component/dressing/Component.h"
#include "component/io/UsedComponents.h"
#include "hostkit/Doc.h"
#include "nominalSize/Units.h"

#include "../support/bareArchive.h"
#include "../support/componentParts.h"
#include "../support/keptHeap.h"
#include "../support/paired.h"

namespace {

namespace fs = boost::filesystem;
using ::component::Component;
using tw::component::Model;
typedef io::UsedCatalogData<Component*> Used;

constexpr unsigned g_sizes = 20;
constexpr int g_placements = 1000;
constexpr int g_placed = 10000;
constexpr unsigned g_families = 10;  // of g_families x 10 sizes kinds
constexpr unsigned g_items = 4;

// Sizes DN 1..20, the sample's rule-free layer rules and the link classes, once.
void setUp() {
  static bool const l_done = [] {
    benchParts::setUp(g_sizes);
    io::Configurable<tw::component::LayerSpec>::Path() =
        fs::path(TW_SAMPLE_CATALOG) / "catalog-configuration.xml";
    tw::registerLinkClassIds();
    return true;
  }();
  static_cast<void>(l_done);
}

// The straight part of the family and size (benchParts::straightPart), made once.
Component* straightPart(std::wstring const& p_family, unsigned p_dn) {
  auto const& l_components = Component::Get_Instances();
  auto const l_it = l_components.find(p_family + L"/" + std::to_wstring(p_dn));
  return l_it != l_components.end() ? l_it->second : benchParts::straightPart(p_family, p_dn);
}

// Kind k: family k / 10, DN 1 + k % 10.
Component* kind(unsigned p_kind) {
  return straightPart(L"F" + std::to_wstring(p_kind / 10), 1 + p_kind % 10);
}

// A point definition in millimetres registered as the component's shape.
int define(hostkit::Doc& p_doc, Component const& p) {
  ON_InstanceDefinition l_settings;
  l_settings.SetName((L"shape " + p.get_id()).c_str());
  l_settings.SetUnitSystem(ON_UnitSystem(ON::millimeters));
  ON_SimpleArray<CRhinoObject const*> l_objects;
  CRhinoObject* const l_point = p_doc.addPoint(ON_3dPoint(0, 0, 0));
  l_objects.Append(l_point);
  int const l_index = p_doc.instanceDefinitionTable().AddInstanceDefinition(l_settings, l_objects);
  p_doc.deleteObject(l_point);
  if (l_index < 0) throw std::runtime_error("no definition");
  Model::Register(p, l_index);
  return l_index;
}

ON_Xform placement(int p_i) {
  ON_Xform l_move;
  l_move.Translation(ON_3dVector(200.0 * p_i, 0, 0));
  return l_move;
}

// Placements: each round in a new document holding the 10 definitions, untimed.
template <class Place>
void placements(benchmark::State& p_state, Place const& p_place) {
  setUp();
  std::vector<Component*> l_components;
  for (unsigned l_k = 0; l_k < 10; ++l_k) l_components.push_back(kind(l_k * 10));
  for (auto _ : p_state) {
    p_state.PauseTiming();
    auto l_host = std::make_unique<CRhinoDoc>();
    hostkit::Doc l_doc(*l_host);
    std::vector<int> l_indices;
    for (Component const* l_component : l_components)
      l_indices.push_back(define(l_doc, *l_component));
    p_state.ResumeTiming();
    for (int l_i = 0; l_i < g_placements; ++l_i)
      benchmark::DoNotOptimize(p_place(l_doc, *l_components[l_i % 10], l_indices[l_i % 10], l_i));
    p_state.PauseTiming();
    Model::Clear();
    l_host.reset();
    p_state.ResumeTiming();
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_placements);
}

// One round of placements in a new document holding the 10 definitions: the seconds of the
// placements alone.
template <class Place>
double placementSeconds(std::vector<Component*> const& p_components, Place const& p_place) {
  auto l_host = std::make_unique<CRhinoDoc>();
  hostkit::Doc l_doc(*l_host);
  std::vector<int> l_indices;
  for (Component const* l_component : p_components)
    l_indices.push_back(define(l_doc, *l_component));
  double const l_seconds = benchPaired::seconds([&] {
    for (int l_i = 0; l_i < g_placements; ++l_i)
      benchmark::DoNotOptimize(p_place(l_doc, *p_components[l_i % 10], l_indices[l_i % 10], l_i));
  });
  Model::Clear();
  l_host.reset();
  return l_seconds;
}

void Placements(benchmark::State& p_state) {
  placements(p_state, [](hostkit::Doc& p_doc, Component const& p, int, int p_i) {
    return Model::AddInstance(p, p_doc, placement(p_i), true, 0);
  });
}

void BareInstanceAdds(benchmark::State& p_state) {
  placements(p_state, [](hostkit::Doc& p_doc, Component const&, int p_index, int p_i) {
    return p_doc.addInstanceObject(p_index, placement(p_i), nullptr);
  });
}

// Both by turns: the median of the pairs' ratios.
void PlacementsAgainstBare(benchmark::State& p_state) {
  setUp();
  std::vector<Component*> l_components;
  for (unsigned l_k = 0; l_k < 10; ++l_k) l_components.push_back(kind(l_k * 10));
  benchPaired::pairedLoop(
      p_state,
      [&] {
        return placementSeconds(l_components,
                                [](hostkit::Doc& p_doc, Component const& p, int, int p_i) {
                                  return Model::AddInstance(p, p_doc, placement(p_i), true, 0);
                                });
      },
      [&] {
        return placementSeconds(l_components,
                                [](hostkit::Doc& p_doc, Component const&, int p_index, int p_i) {
                                  return p_doc.addInstanceObject(p_index, placement(p_i), nullptr);
                                });
      });
}

// The document of the placed components.
CRhinoDoc& placedHost() {
  static CRhinoDoc s_host;
  return s_host;
}

// The placed components written, in a document of their own.
std::vector<tw::ComponentUD*> const& placed() {
  static std::vector<tw::ComponentUD*> const l_placed = [] {
    setUp();
    hostkit::Doc l_doc(placedHost());
    for (unsigned l_k = 0; l_k < g_families * 10; ++l_k) define(l_doc, *kind(l_k));
    std::vector<tw::ComponentUD*> l_data;
    for (int l_i = 0; l_i < g_placed; ++l_i)
      l_data.push_back(tw::ComponentUD::Get(Model::AddInstance(
          *kind(static_cast<unsigned>(l_i) % (g_families * 10)), l_doc, placement(l_i), true, 0)));
    return l_data;
  }();
  return l_placed;
}

// Each component's data written in turn, as the document save writes them.
benchBare::Bytes writeAll() {
  Used::WrittenData() = boost::make_shared<Used::WrittenMap>();
  pf::MemoryArchive l_archive;
  for (tw::ComponentUD const* l_data : placed())
    if (!l_data->Write(l_archive)) throw std::runtime_error("write failed");
  Used::WrittenData().reset();
  return l_archive.takeBytes();
}

void Save(benchmark::State& p_state) {
  placed();
  for (auto _ : p_state) benchmark::DoNotOptimize(writeAll());
  p_state.SetItemsProcessed(p_state.iterations() * g_placed);
}

// Each record read into new component data, as the host reads user data, then dropped untimed.
void Open(benchmark::State& p_state) {
  benchBare::Bytes const l_bytes = writeAll();
  std::vector<std::unique_ptr<tw::ComponentUD>> l_read(g_placed);
  for (auto _ : p_state) {
    Used::ReadData_() = boost::make_shared<Used::ReadData>();
    pf::MemoryArchive l_archive(l_bytes.data(), l_bytes.size());
    for (std::unique_ptr<tw::ComponentUD>& l_data : l_read) {
      l_data.reset(new tw::ComponentUD);
      if (!l_data->Read(l_archive)) p_state.SkipWithError("read failed");
    }
    if (!Used::ReadData_()->a_missing.empty() || !Used::ReadData_()->a_different.empty())
      p_state.SkipWithError("the catalog changed");
    Used::ReadData_().reset();
    p_state.PauseTiming();
    for (std::unique_ptr<tw::ComponentUD>& l_data : l_read) l_data.reset();
    p_state.ResumeTiming();
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_placed);
}

// One open of the bytes: the seconds of the reads; the records dropped after.
double openSeconds(benchBare::Bytes const& p_bytes,
                   std::vector<std::unique_ptr<tw::ComponentUD>>& p_read) {
  bool l_ok = true;
  double const l_seconds = benchPaired::seconds([&] {
    Used::ReadData_() = boost::make_shared<Used::ReadData>();
    pf::MemoryArchive l_archive(p_bytes.data(), p_bytes.size());
    for (std::unique_ptr<tw::ComponentUD>& l_data : p_read) {
      l_data.reset(new tw::ComponentUD);
      l_ok &= l_data->Read(l_archive);
    }
    l_ok &= Used::ReadData_()->a_missing.empty() && Used::ReadData_()->a_different.empty();
    Used::ReadData_().reset();
  });
  for (std::unique_ptr<tw::ComponentUD>& l_data : p_read) l_data.reset();
  if (!l_ok) throw std::runtime_error("the open failed or the catalog changed");
  return l_seconds;
}

// The open and the bare tree read by turns: the median of the pairs' ratios.
void OpenAgainstBare(benchmark::State& p_state) {
  benchBare::Bytes const l_bytes = writeAll();
  benchBare::Tree const l_tree = benchBare::tree(l_bytes);
  std::vector<std::unique_ptr<tw::ComponentUD>> l_read(g_placed);
  benchBare::Bytes l_target(l_tree.bytes.size());
  benchPaired::pairedLoop(
      p_state, [&] { return openSeconds(l_bytes, l_read); },
      [&] {
        return benchPaired::seconds([&] {
          if (!benchBare::readTreeOnce(l_tree, l_bytes, l_target))
            throw std::runtime_error("the tree does not read back");
        });
      });
}

void BareSave(benchmark::State& p_state) {
  benchBare::Bytes const l_bytes = writeAll();
  benchBare::writeTree(p_state, benchBare::tree(l_bytes), l_bytes);
}

void BareOpen(benchmark::State& p_state) {
  benchBare::Bytes const l_bytes = writeAll();
  benchBare::readTree(p_state, benchBare::tree(l_bytes), l_bytes);
}

// Item i of the chain: family "D<i>", DN 1..20; each a sibling set of its family, the first
// size chosen. Joints: item i's circle 1 to item i + 1's circle 0.
struct Chain {
  std::vector<boost::shared_ptr<dressing::Sibling>> sets;
  dressing::CompositeComponent::Parts parts;
  dressing::CompositeComponent::Connections joints;
  dressing::CompositeComponent::FreeCircles free;
};

Chain chain() {
  setUp();
  Chain l_chain;
  std::vector<boost::shared_ptr<dressing::Component>> l_chosen;
  for (unsigned l_item = 0; l_item < g_items; ++l_item) {
    auto const l_set = boost::make_shared<dressing::Sibling>();
    for (unsigned l_dn = 1; l_dn <= g_sizes; ++l_dn) {
      auto const l_member = boost::make_shared<dressing::ElementaryComponent>(
          straightPart(L"D" + std::to_wstring(l_item), l_dn), l_item + 1 == g_items);
      l_member->set_sibling(l_set);
      dressing::insertElementary(*l_set, l_member);
      if (l_dn == 1) l_chosen.push_back(l_member);
    }
    l_chain.sets.push_back(l_set);
    l_chain.parts.push_back(l_chosen.back());
  }
  for (unsigned l_item = 0; l_item + 1 < g_items; ++l_item)
    l_chain.joints.emplace_back(dressing::CompositeComponent::CircleRef(l_chosen[l_item], 1),
                                dressing::CompositeComponent::CircleRef(l_chosen[l_item + 1], 0));
  l_chain.free = {{l_chosen.front(), 0}, {l_chosen.back(), 1}};
  return l_chain;
}

void Variants(benchmark::State& p_state) {
  Chain const l_chain = chain();
  std::size_t l_count = 0;
  for (auto _ : p_state) {
    auto const l_composite =
        dressing::CompositeComponent::Build(l_chain.parts, l_chain.joints, l_chain.free);
    l_count = l_composite->variants()->size();
    benchmark::DoNotOptimize(l_count);
  }
  p_state.counters["variants"] = static_cast<double>(l_count);
  if (l_count != g_sizes) p_state.SkipWithError("unexpected variants");
}

// The same enumeration over the size lists: combinations extended item by item where the
// joined sizes are equal, then kept by their free sizes. The count of variants.
std::size_t sizeCombinations(std::vector<std::vector<nominalSize::Key const*>> const& p_items) {
  std::vector<std::vector<nominalSize::Key const*>> l_combinations;
  for (nominalSize::Key const* l_key : p_items[0]) l_combinations.push_back({l_key});
  for (std::size_t l_item = 1; l_item < p_items.size(); ++l_item) {
    std::vector<std::vector<nominalSize::Key const*>> l_extended;
    for (auto const& l_combination : l_combinations)
      for (nominalSize::Key const* l_key : p_items[l_item])
        if (*l_combination.back() == *l_key) {
          l_extended.push_back(l_combination);
          l_extended.back().push_back(l_key);
        }
    l_combinations.swap(l_extended);
  }
  std::map<std::vector<nominalSize::Key>, std::vector<nominalSize::Key const*>> l_variants;
  for (auto const& l_combination : l_combinations)
    l_variants.emplace(std::vector<nominalSize::Key>{*l_combination.front(), *l_combination.back()},
                       l_combination);
  return l_variants.size();
}

std::vector<std::vector<nominalSize::Key const*>> sizeLists(Chain const& p) {
  std::vector<std::vector<nominalSize::Key const*>> l_items;
  for (auto const& l_set : p.sets) {
    l_items.emplace_back();
    for (auto const& l_member : *l_set) l_items.back().push_back(&l_member.second->a_keys[0]);
  }
  return l_items;
}

void BareSizeCombinations(benchmark::State& p_state) {
  Chain const l_chain = chain();
  auto const l_items = sizeLists(l_chain);
  std::size_t l_count = 0;
  for (auto _ : p_state) {
    l_count = sizeCombinations(l_items);
    benchmark::DoNotOptimize(l_count);
  }
  if (l_count != g_sizes) p_state.SkipWithError("unexpected combinations");
}

// Both by turns, each side repeated 100 times per turn: the median of the pairs' ratios.
void VariantsAgainstBare(benchmark::State& p_state) {
  Chain const l_chain = chain();
  auto const l_items = sizeLists(l_chain);
  std::size_t l_variants = 0, l_combinations = 0;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        return benchPaired::seconds([&] {
          for (int l_i = 0; l_i < 100; ++l_i) {
            auto const l_composite =
                dressing::CompositeComponent::Build(l_chain.parts, l_chain.joints, l_chain.free);
            l_variants = l_composite->variants()->size();
            benchmark::DoNotOptimize(l_variants);
          }
        });
      },
      [&] {
        return benchPaired::seconds([&] {
          for (int l_i = 0; l_i < 100; ++l_i) {
            l_combinations = sizeCombinations(l_items);
            benchmark::DoNotOptimize(l_combinations);
          }
        });
      });
  if (l_variants != g_sizes || l_combinations != g_sizes)
    p_state.SkipWithError("unexpected counts");
}

// TW_CC_DeleteItem's check that none of 10 components is placed, over the 10^4 placed
// components, against a bare walk of their data; 10 checks and 10 walks per turn.
void PlacedCheckAgainstBareWalk(benchmark::State& p_state) {
  placed();
  CRhinoDoc& l_doc = placedHost();
  std::list<Component*> l_chosen;
  for (unsigned l_dn = 1; l_dn <= 10; ++l_dn) l_chosen.push_back(straightPart(L"Unplaced", l_dn));
  benchPaired::pairedLoop(
      p_state,
      [&] {
        return benchPaired::seconds([&] {
          for (int l_i = 0; l_i < 10; ++l_i)
            if (!commands::checkNotPlaced(l_doc, l_chosen)) throw std::runtime_error("placed");
        });
      },
      [&] {
        return benchPaired::seconds([&] {
          for (int l_i = 0; l_i < 10; ++l_i)
            for (tw::PipingObjectIt<tw::ComponentUD> l_it(l_doc, 0); l_it.get_object(); l_it.next())
              benchmark::DoNotOptimize(l_it.get_ud()->get_component());
        });
      });
}

}  // namespace

BENCHMARK(Placements)->Unit(benchmark::kMillisecond);
BENCHMARK(BareInstanceAdds)->Unit(benchmark::kMillisecond);
BENCHMARK(PlacementsAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(31);
BENCHMARK(Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSave)->Unit(benchmark::kMillisecond);
BENCHMARK(Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BareOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(21);
BENCHMARK(Variants)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSizeCombinations)->Unit(benchmark::kMicrosecond);
BENCHMARK(VariantsAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(31);
BENCHMARK(PlacedCheckAgainstBareWalk)->Unit(benchmark::kMillisecond)->Iterations(31);
