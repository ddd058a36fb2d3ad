// Choices offered while picking, against bare baselines in the same program, each apart and by
// turns:
//   - relations of replacement diameters over 4 to 8 keys with 5 to 10 candidates, built from
//     two halves and joined, against enumerating the same tuples into a flat vector;
//   - narrowing a usage of a 500-class catalogue (re-selection included) against copying the map;
//   - filling the tree chooser with 2000 entries naming 20 icons (the dialog opened and
//     cancelled) against walking the same property tree with one file check per icon.
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <fstream>
#include <set>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include "../support/paired.h"
#include "NDcombination.h"
#include "gui/TreeDialog.h"
#include "nominalSize/CatalogUsage.h"

namespace {

struct Tag {};

}  // namespace

template <>
struct nominalSize::OptionNameRule<Tag> {
  static bool accepts(std::wstring const&) { return true; }
};

namespace {

// DN 5000 + i, registered on first need (beside the sizes of the other benchmarks).
nominalSize::Key key(unsigned p) {
  nominalSize::DN const l_dn(5000 + p);
  try {
    return nominalSize::Key::Get_Instance(l_dn);
  } catch (nominalSize::Key::UnknownKey const&) {
    return nominalSize::Key(l_dn, nominalSize::NPS(5000 + p));
  }
}

tw::NDcombination::Keys keys(unsigned p_first, unsigned p_count) {
  tw::NDcombination::Keys l_keys;
  for (unsigned l_i = 0; l_i < p_count; ++l_i) l_keys.insert(key(p_first + l_i));
  return l_keys;
}

// Keys 0..k-1 split into two halves that share their middle key, joined.
void joinCombinations(unsigned p_keys, tw::NDcombination::Keys const& p_pool) {
  unsigned const l_half = p_keys / 2;
  tw::NDcombination l_relation(keys(0, l_half + 1), p_pool);
  l_relation.intersect(tw::NDcombination(keys(l_half, p_keys - l_half), p_pool));
  benchmark::DoNotOptimize(l_relation.a_values.size());
}

// The same tuples enumerated into a flat vector.
void bareTuples(unsigned p_keys, std::vector<nominalSize::Key> const& p_pool) {
  unsigned const l_candidates = static_cast<unsigned>(p_pool.size());
  std::vector<nominalSize::Key> l_flat;
  l_flat.reserve(static_cast<std::size_t>(std::pow(l_candidates, p_keys)) * p_keys);
  std::vector<unsigned> l_digits(p_keys, 0);
  while (true) {
    for (unsigned const l_digit : l_digits) l_flat.push_back(p_pool[l_digit]);
    std::size_t l_position = p_keys;
    while (l_position > 0 && ++l_digits[l_position - 1] == l_candidates) l_digits[--l_position] = 0;
    if (l_position == 0) break;
  }
  benchmark::DoNotOptimize(l_flat.data());
}

void JoinCombinations(benchmark::State& p_state) {
  unsigned const l_keys = static_cast<unsigned>(p_state.range(0));
  unsigned const l_candidates = static_cast<unsigned>(p_state.range(1));
  tw::NDcombination::Keys const l_pool = keys(100, l_candidates);
  for (auto _ : p_state) joinCombinations(l_keys, l_pool);
  p_state.counters["combinations"] = static_cast<double>(std::pow(l_candidates, l_keys));
}

void BareTuples(benchmark::State& p_state) {
  unsigned const l_keys = static_cast<unsigned>(p_state.range(0));
  tw::NDcombination::Keys const l_set = keys(100, static_cast<unsigned>(p_state.range(1)));
  std::vector<nominalSize::Key> const l_pool(l_set.begin(), l_set.end());
  for (auto _ : p_state) bareTuples(l_keys, l_pool);
}

// Both by turns: the ratio counter is the median of the pairs' ratios.
void CombinationsAgainstBare(benchmark::State& p_state) {
  unsigned const l_keys = static_cast<unsigned>(p_state.range(0));
  tw::NDcombination::Keys const l_set = keys(100, static_cast<unsigned>(p_state.range(1)));
  std::vector<nominalSize::Key> const l_pool(l_set.begin(), l_set.end());
  benchPaired::pairedLoop(
      p_state, [&] { return benchPaired::seconds([&] { joinCombinations(l_keys, l_set); }); },
      [&] { return benchPaired::seconds([&] { bareTuples(l_keys, l_pool); }); });
}

struct Class {
  int a_id;
};
typedef std::map<std::wstring, Class*> ClassMap;
typedef nominalSize::Catalog<ClassMap, Tag> ClassCatalog;
typedef nominalSize::CatalogUsage<ClassMap, Tag> ClassUsage;

struct Classes {
  std::vector<Class> a_classes;
  ClassMap a_map, a_narrow;
  ClassCatalog::PreferedList a_prefered;
  ClassCatalog a_catalog{&a_map, &a_prefered};
  Classes() : a_classes(500) {
    for (int l_i = 0; l_i < 500; ++l_i) {
      a_classes[l_i].a_id = l_i;
      a_map[L"Class-" + std::to_wstring(l_i)] = &a_classes[l_i];
      if (l_i % 2) a_narrow[L"Class-" + std::to_wstring(l_i)] = &a_classes[l_i];
      a_prefered.prefer(&a_classes[l_i]);
    }
  }
};

// Alternately the whole map and its odd half, the selection an even class each time: every
// narrowing re-selects through the preferred list.
void narrow(Classes& p_classes, ClassUsage& p_usage, bool& p_whole) {
  if (p_whole) {
    p_usage.setDomain(p_classes.a_map);
    p_usage.select(L"Class-2");
  } else {
    p_usage.setDomain(p_classes.a_narrow);
  }
  p_whole = !p_whole;
  benchmark::DoNotOptimize(p_usage.get_selectedKey());
}

void copyMap(Classes const& p_classes, ClassMap& p_copy, bool& p_whole) {
  p_copy = p_whole ? p_classes.a_map : p_classes.a_narrow;
  p_whole = !p_whole;
  benchmark::DoNotOptimize(p_copy.size());
}

void NarrowUsage(benchmark::State& p_state) {
  Classes l_classes;
  ClassUsage l_usage(&l_classes.a_catalog, l_classes.a_map.find(L"Class-0"));
  bool l_whole = false;
  for (auto _ : p_state) narrow(l_classes, l_usage, l_whole);
}

void BareMapCopy(benchmark::State& p_state) {
  Classes l_classes;
  ClassMap l_copy;
  bool l_whole = false;
  for (auto _ : p_state) copyMap(l_classes, l_copy, l_whole);
}

// Both by turns, ten of each (a whole and a narrow domain five times) per turn.
void NarrowUsageAgainstBare(benchmark::State& p_state) {
  Classes l_classes;
  ClassUsage l_usage(&l_classes.a_catalog, l_classes.a_map.find(L"Class-0"));
  ClassMap l_copy;
  bool l_whole = false, l_copyWhole = false;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        return benchPaired::seconds([&] {
          for (int l_i = 0; l_i < 10; ++l_i) narrow(l_classes, l_usage, l_whole);
        });
      },
      [&] {
        return benchPaired::seconds([&] {
          for (int l_i = 0; l_i < 10; ++l_i) copyMap(l_classes, l_copy, l_copyWhole);
        });
      });
}

// 100 groups of 20 entries, entry j naming icon "icon-j"; the 20 icon files in a folder.
struct IconTree {
  gui::TreeDialog::Tree a_tree;
  boost::filesystem::path a_folder = boost::filesystem::temp_directory_path() /
                                     boost::filesystem::unique_path("tw-bench-%%%%-%%%%");
  IconTree() {
    boost::filesystem::create_directories(a_folder);
    for (int l_j = 0; l_j < 20; ++l_j)
      std::ofstream((a_folder / ("icon-" + std::to_string(l_j) + ".ico")).string()) << "icon";
    for (int l_g = 0; l_g < 100; ++l_g) {
      gui::TreeDialog::Tree l_group;
      for (int l_j = 0; l_j < 20; ++l_j)
        l_group.push_back({L"Entry " + std::to_wstring(l_j),
                           gui::TreeDialog::Tree(L"icon-" + std::to_wstring(l_j))});
      a_tree.push_back({L"Group " + std::to_wstring(l_g), l_group});
    }
  }
  ~IconTree() {
    boost::system::error_code l_ignored;
    boost::filesystem::remove_all(a_folder, l_ignored);
  }
};

void fillTreeChooser(IconTree const& p_icons) {
  try {
    gui::TreeDialog::choose(L"Choose", p_icons.a_tree, L"", p_icons.a_folder, 0, boost::none);
  } catch (gui::TreeDialog::Cancel const&) {
  }
}

void walk(gui::TreeDialog::Tree const& p_node, std::vector<std::wstring>& p_texts,
          std::set<std::wstring>& p_icons) {
  for (auto const& l_child : p_node) {
    p_texts.push_back(l_child.first);
    if (!l_child.second.data().empty()) p_icons.insert(l_child.second.data());
    walk(l_child.second, p_texts, p_icons);
  }
}

void bareTreeWalk(IconTree const& p_icons) {
  std::vector<std::wstring> l_texts;
  std::set<std::wstring> l_names;
  walk(p_icons.a_tree, l_texts, l_names);
  int l_found = 0;
  for (std::wstring const& l_name : l_names)
    l_found += boost::filesystem::is_regular_file(p_icons.a_folder / (l_name + L".ico"));
  benchmark::DoNotOptimize(l_found);
  benchmark::DoNotOptimize(l_texts.data());
}

void FillTreeChooser(benchmark::State& p_state) {
  IconTree const l_icons;
  for (auto _ : p_state) fillTreeChooser(l_icons);
}

void BareTreeWalk(benchmark::State& p_state) {
  IconTree const l_icons;
  for (auto _ : p_state) bareTreeWalk(l_icons);
}

// Both by turns: the ratio counter is the median of the pairs' ratios.
void FillTreeChooserAgainstBare(benchmark::State& p_state) {
  IconTree const l_icons;
  benchPaired::pairedLoop(
      p_state, [&] { return benchPaired::seconds([&] { fillTreeChooser(l_icons); }); },
      [&] { return benchPaired::seconds([&] { bareTreeWalk(l_icons); }); });
}

}  // namespace

BENCHMARK(JoinCombinations)
    ->Args({4, 10})
    ->Args({6, 8})
    ->Args({8, 5})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareTuples)->Args({4, 10})->Args({6, 8})->Args({8, 5})->Unit(benchmark::kMillisecond);
BENCHMARK(CombinationsAgainstBare)
    ->Args({4, 10})
    ->Args({6, 8})
    ->Args({8, 5})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NarrowUsage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareMapCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(NarrowUsageAgainstBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(FillTreeChooser)->Unit(benchmark::kMillisecond);
BENCHMARK(BareTreeWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(FillTreeChooserAgainstBare)->Unit(benchmark::kMillisecond);
