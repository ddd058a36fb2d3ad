// The Attributes page's refresh: the options list's rows of 100 attributes shown for 10k
// objects (values merged, rows hidden and shown), against the bare valueString reads of the same
// attribute-object pairs; the "ratio" counter is the first over the second.
#include <benchmark/benchmark.h>

#include "extrafield/src/AttributesWidget.h"
#include "extrafield/src/ViewCategory.h"
#include "oneRun.h"
#include "valueModel.h"

using valueModel::bareReads;
using valueModel::model;

namespace {

// The page's options list with a row per attribute of the model.
extrafields::AttributesWidget& page() {
  static extrafields::AttributesWidget* const s_page = [] {
    model();
    auto* const l_page = new extrafields::AttributesWidget;
    extrafields::initWidgetCreators();
    l_page->populate(*extrafields::ViewCategory::Get_Root(), l_page->a_widgets, 0);
    return l_page;
  }();
  return *s_page;
}

double pageRefresh() {
  page().setObjects(model().list);
  return static_cast<double>(page().ItemCount());
}

void BareValueStrings(benchmark::State& p_state) {
  model();
  for (auto _ : p_state) benchmark::DoNotOptimize(bareReads());
}
BENCHMARK(BareValueStrings)->Unit(benchmark::kMillisecond);

void PageRefresh(benchmark::State& p_state) {
  page();
  for (auto _ : p_state) benchmark::DoNotOptimize(pageRefresh());
  // One run of each, back to back.
  p_state.counters["ratio"] = oneRun::seconds(pageRefresh) / oneRun::seconds(bareReads);
}
BENCHMARK(PageRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
