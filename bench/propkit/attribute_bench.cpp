// Evaluating a formula of five attributes, and sorting objects by a length attribute.

#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "attribute/sdk/io/Formula.h"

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

void FiveOperandFormula(benchmark::State& p_state) {
  Type::Init();
  AllObjects l_population(L"bench-formula");
  std::vector<std::unique_ptr<StoredAttribute>> l_attributes;
  auto const l_object = newObject();
  int l_index = 1;
  for (wchar_t const* l_name : {L"a", L"b", L"c", L"d", L"e"}) {
    l_attributes.emplace_back(
        new StoredAttribute(l_name, boost::none, &l_population, Type::Get_Instance(L"double")));
    l_attributes.back()->setValue(l_object.get(), std::to_wstring(l_index++) + L".5");
  }
  std::unique_ptr<Formula> const l_formula(
      io::Formula::Read(L"(a + b) * c - d / e").create(&l_population));
  for (auto _ : p_state) benchmark::DoNotOptimize(l_formula->valueString(l_object.get()));
}
BENCHMARK(FiveOperandFormula);

void SortByLength(benchmark::State& p_state) {
  Type::Init();
  AllObjects l_population(L"bench-sort");
  StoredAttribute l_length(L"length", boost::none, &l_population, Type::Get_Instance(L"length"));
  std::mt19937 l_random(11);
  std::uniform_real_distribution<double> l_values(0., 5000.);
  wchar_t const* const l_units[] = {L" mm", L" cm", L"in", L" m"};
  std::vector<std::unique_ptr<CRhinoPointObject>> l_objects;
  std::vector<CRhinoObject const*> l_order;
  for (int i = 0; i < 10000; ++i) {
    l_objects.push_back(newObject());
    l_length.setValue(l_objects.back().get(), std::to_wstring(l_values(l_random)) + l_units[i % 4]);
    l_order.push_back(l_objects.back().get());
  }
  for (auto _ : p_state) {
    p_state.PauseTiming();
    std::shuffle(l_order.begin(), l_order.end(), l_random);
    p_state.ResumeTiming();
    std::sort(l_order.begin(), l_order.end(),
              [&l_length](CRhinoObject const* a, CRhinoObject const* b) {
                return *l_length.typedValue(a) < *l_length.typedValue(b);
              });
    benchmark::DoNotOptimize(l_order.data());
  }
}
BENCHMARK(SortByLength)->Unit(benchmark::kMillisecond);

}  // namespace
