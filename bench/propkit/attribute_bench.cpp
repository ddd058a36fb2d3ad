// Evaluating a formula of five attributes, against reading its five user strings and parsing
// the numbers; sorting objects by a length attribute, against a plain std::sort of the same
// values. Compare each pair's times, or read the ratios of the rows that run both by turns.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <platform/host/object.h>
#include <platform/on.h>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Formula.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/ValueSort.h"
#include "attribute/sdk/io/Formula.h"

#include "../support/paired.h"

using namespace attribute::sdk;

namespace {

class AllObjects : public Population {
 public:
  explicit AllObjects(std::wstring const& p_name) : Population(p_name, nullptr) {}
  bool accepts(CRhinoObject const*) const override { return true; }
};

std::unique_ptr<CRhinoPointObject> newObject() {
  auto l_object = std::make_unique<CRhinoPointObject>();
  l_object->SetPoint(ON_3dPoint(0., 0., 0.));
  return l_object;
}

wchar_t const* const g_operands[] = {L"a", L"b", L"c", L"d", L"e"};

struct FormulaObject {
  AllObjects a_population{L"bench-formula"};
  std::vector<std::unique_ptr<StoredAttribute>> a_attributes;
  std::unique_ptr<CRhinoPointObject> a_object = newObject();

  FormulaObject() {
    Type::Init();
    int l_index = 1;
    for (wchar_t const* l_name : g_operands) {
      a_attributes.emplace_back(
          new StoredAttribute(l_name, boost::none, &a_population, Type::Get_Instance(L"double")));
      a_attributes.back()->setValue(a_object.get(), std::to_wstring(l_index++) + L".5");
    }
  }
};

std::unique_ptr<Formula> newFormula(FormulaObject& p_data) {
  return std::unique_ptr<Formula>(
      io::Formula::Read(L"(a + b) * c - d / e").create(&p_data.a_population));
}

void FiveOperandFormula(benchmark::State& p_state) {
  FormulaObject l_data;
  std::unique_ptr<Formula> const l_formula = newFormula(l_data);
  for (auto _ : p_state) benchmark::DoNotOptimize(l_formula->valueString(l_data.a_object.get()));
}
BENCHMARK(FiveOperandFormula);

// The bare work: the five user strings read and their numbers parsed.
void readFiveUserStrings(FormulaObject const& p_data) {
  double l_sum = 0.;
  for (wchar_t const* l_name : g_operands) {
    ON_wString l_text;
    p_data.a_object->Attributes().GetUserString(l_name, l_text);
    l_sum += std::wcstod(l_text.Array(), nullptr);
  }
  benchmark::DoNotOptimize(l_sum);
}

void FiveUserStringsParsed(benchmark::State& p_state) {
  FormulaObject l_data;
  for (auto _ : p_state) readFiveUserStrings(l_data);
}
BENCHMARK(FiveUserStringsParsed);

// FiveOperandFormula and FiveUserStringsParsed by turns, 10,000 evaluations a turn: the ratio
// row.
void FormulaAgainstUserStrings(benchmark::State& p_state) {
  FormulaObject l_data;
  std::unique_ptr<Formula> const l_formula = newFormula(l_data);
  int const l_count = 10000;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        return benchPaired::seconds([&] {
          for (int i = 0; i < l_count; ++i)
            benchmark::DoNotOptimize(l_formula->valueString(l_data.a_object.get()));
        });
      },
      [&] {
        return benchPaired::seconds([&] {
          for (int i = 0; i < l_count; ++i) readFiveUserStrings(l_data);
        });
      });
}
BENCHMARK(FormulaAgainstUserStrings)->Iterations(41)->Unit(benchmark::kMillisecond);

struct SortData {
  AllObjects a_population{L"bench-sort"};
  StoredAttribute a_length{L"length", boost::none, &a_population, Type::Get_Instance(L"length")};
  std::vector<std::unique_ptr<CRhinoPointObject>> a_objects;
  std::vector<CRhinoObject const*> a_order;
  std::vector<double> a_metres;  // the same values
  std::mt19937 a_random{11};

  SortData() {
    std::uniform_real_distribution<double> l_values(0., 5000.);
    wchar_t const* const l_units[] = {L" mm", L" cm", L"in", L" m"};
    double const l_scales[] = {0.001, 0.01, 0.0254, 1.};
    for (int i = 0; i < 10000; ++i) {
      a_objects.push_back(newObject());
      std::wstring const l_number = std::to_wstring(l_values(a_random));
      a_length.setValue(a_objects.back().get(), l_number + l_units[i % 4]);
      a_order.push_back(a_objects.back().get());
      a_metres.push_back(std::wcstod(l_number.c_str(), nullptr) * l_scales[i % 4]);
    }
  }
};

// Objects sorted by a length attribute through the library.
void SortByLength(benchmark::State& p_state) {
  Type::Init();
  SortData l_data;
  for (auto _ : p_state) {
    p_state.PauseTiming();
    std::shuffle(l_data.a_order.begin(), l_data.a_order.end(), l_data.a_random);
    p_state.ResumeTiming();
    sortByValue(l_data.a_length, l_data.a_order);
    benchmark::DoNotOptimize(l_data.a_order.data());
  }
}
BENCHMARK(SortByLength)->Unit(benchmark::kMillisecond);

// The same sort written with the typed values: each object's typed value read once, then the
// (value, object) pairs sorted.
void SortByTypedValues(benchmark::State& p_state) {
  Type::Init();
  SortData l_data;
  std::vector<std::pair<TypedValuePtr, CRhinoObject const*>> l_keyed;
  for (auto _ : p_state) {
    p_state.PauseTiming();
    std::shuffle(l_data.a_order.begin(), l_data.a_order.end(), l_data.a_random);
    p_state.ResumeTiming();
    l_keyed.clear();
    for (CRhinoObject const* l_object : l_data.a_order)
      l_keyed.emplace_back(l_data.a_length.typedValue(l_object), l_object);
    std::sort(l_keyed.begin(), l_keyed.end(),
              [](auto const& a, auto const& b) { return *a.first < *b.first; });
    for (std::size_t l_i = 0; l_i < l_keyed.size(); ++l_i)
      l_data.a_order[l_i] = l_keyed[l_i].second;
    benchmark::DoNotOptimize(l_data.a_order.data());
  }
}
BENCHMARK(SortByTypedValues)->Unit(benchmark::kMillisecond);

// The least a keyed sort of these objects does: each object's user string read through the
// host in the shuffled order and its number parsed (units ignored), then a sort by the number.
// Its time over SortOfTheValues is the floor of SortByLength's ratio: the objects lie apart in
// memory, so each read waits for the object, its strings and their texts.
void SortByTheUserStrings(benchmark::State& p_state) {
  Type::Init();
  SortData l_data;
  std::vector<std::pair<double, CRhinoObject const*>> l_keyed;
  ON_wString l_text;
  for (auto _ : p_state) {
    p_state.PauseTiming();
    std::shuffle(l_data.a_order.begin(), l_data.a_order.end(), l_data.a_random);
    p_state.ResumeTiming();
    l_keyed.clear();
    for (CRhinoObject const* l_object : l_data.a_order) {
      l_object->Attributes().GetUserString(L"length", l_text);
      l_keyed.emplace_back(std::wcstod(static_cast<wchar_t const*>(l_text), nullptr), l_object);
    }
    std::sort(l_keyed.begin(), l_keyed.end(),
              [](auto const& a, auto const& b) { return a.first < b.first; });
    for (std::size_t l_i = 0; l_i < l_keyed.size(); ++l_i)
      l_data.a_order[l_i] = l_keyed[l_i].second;
    benchmark::DoNotOptimize(l_data.a_order.data());
  }
}
BENCHMARK(SortByTheUserStrings)->Unit(benchmark::kMillisecond);

// The bare work: std::sort of the same values.
void SortOfTheValues(benchmark::State& p_state) {
  Type::Init();
  SortData l_data;
  std::vector<double> l_values;
  for (auto _ : p_state) {
    p_state.PauseTiming();
    std::shuffle(l_data.a_metres.begin(), l_data.a_metres.end(), l_data.a_random);
    l_values = l_data.a_metres;
    p_state.ResumeTiming();
    std::sort(l_values.begin(), l_values.end());
    benchmark::DoNotOptimize(l_values.data());
  }
}
BENCHMARK(SortOfTheValues)->Unit(benchmark::kMillisecond);

// SortByLength and SortOfTheValues by turns on the same data: the ratio row.
void SortByLengthAgainstStdSort(benchmark::State& p_state) {
  Type::Init();
  SortData l_data;
  std::vector<double> l_values;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        std::shuffle(l_data.a_order.begin(), l_data.a_order.end(), l_data.a_random);
        return benchPaired::seconds([&] { sortByValue(l_data.a_length, l_data.a_order); });
      },
      [&] {
        std::shuffle(l_data.a_metres.begin(), l_data.a_metres.end(), l_data.a_random);
        l_values = l_data.a_metres;
        return benchPaired::seconds([&] { std::sort(l_values.begin(), l_values.end()); });
      });
}
BENCHMARK(SortByLengthAgainstStdSort)->Iterations(41)->Unit(benchmark::kMillisecond);

}  // namespace
