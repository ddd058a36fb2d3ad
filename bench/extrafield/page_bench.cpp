// The Attributes page's refresh: the options list's rows of 100 attributes shown for 10k
// objects (values merged, rows hidden and shown), against the bare valueString reads of the same
// attribute-object pairs; the "ratio" counter is the first over the second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <platform/host/object.h>
#include <platform/on.h>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "extrafield/src/AttributesWidget.h"
#include "extrafield/src/ViewCategory.h"
#include "oneRun.h"

using namespace attribute::sdk;

namespace {

constexpr int kAttributes = 100;
constexpr int kObjects = 10000;

struct Model {
  std::vector<Attribute*> attributes;
  std::vector<std::unique_ptr<CRhinoPointObject>> objects;
  extrafields::AttributeView::Objects list;
  extrafields::AttributesWidget page;

  Model() {
    Type::Init();
    GlobalPopulation* const l_global = GlobalPopulation::Get_Instance();
    for (int l_a = 0; l_a < kAttributes; ++l_a)
      attributes.push_back(
          new StoredAttribute(L"Bench" + std::to_wstring(l_a / 10) + L":a" + std::to_wstring(l_a),
                              boost::none, l_global));
    for (int l_o = 0; l_o < kObjects; ++l_o) {
      auto l_object = std::make_unique<CRhinoPointObject>();
      l_object->SetPoint(ON_3dPoint(l_o, 0., 0.));
      for (Attribute* l_attribute : attributes)
        l_attribute->setValue(l_object.get(), std::to_wstring(l_o % 3));
      list.push_back(l_object.get());
      objects.push_back(std::move(l_object));
    }
    extrafields::initWidgetCreators();
    page.populate(*extrafields::ViewCategory::Get_Root(), page.a_widgets, 0);
  }
};

Model& model() {
  static Model l_model;
  return l_model;
}

double bareReads() {
  double l_sum = 0.;
  for (Attribute const* l_attribute : model().attributes)
    for (CRhinoObject const* l_object : model().list)
      l_sum += static_cast<double>(l_attribute->valueString(l_object).size());
  return l_sum;
}

double pageRefresh() {
  model().page.setObjects(model().list);
  return static_cast<double>(model().page.ItemCount());
}

void BareValueStrings(benchmark::State& p_state) {
  model();
  for (auto _ : p_state) benchmark::DoNotOptimize(bareReads());
}
BENCHMARK(BareValueStrings)->Unit(benchmark::kMillisecond);

void PageRefresh(benchmark::State& p_state) {
  model();
  for (auto _ : p_state) benchmark::DoNotOptimize(pageRefresh());
  // One run of each, back to back.
  p_state.counters["ratio"] = oneRun::seconds(pageRefresh) / oneRun::seconds(bareReads);
}
BENCHMARK(PageRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
