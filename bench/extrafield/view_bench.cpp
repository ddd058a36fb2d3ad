// AttributeView::value of 100 attributes over 10k objects, and the bare valueString reads of
// the same attribute-object pairs; the "ratio" counter is the first over the second.
#include <benchmark/benchmark.h>

#include "extrafield/src/ViewCategory.h"
#include "oneRun.h"
#include "valueModel.h"

using valueModel::bareReads;
using valueModel::model;

namespace {

double viewReads() {
  double l_sum = 0.;
  for (extrafields::AttributeView const* l_view :
       extrafields::ViewCategory::Get_Root()->attributeViews())
    l_sum += static_cast<double>(l_view->value(model().list).a_value->text().size());
  return l_sum;
}

void BareValueStrings(benchmark::State& p_state) {
  model();
  for (auto _ : p_state) benchmark::DoNotOptimize(bareReads());
}
BENCHMARK(BareValueStrings)->Unit(benchmark::kMillisecond);

void ViewValues(benchmark::State& p_state) {
  model();
  extrafields::ViewCategory::Get_Root();
  for (auto _ : p_state) benchmark::DoNotOptimize(viewReads());
  // One run of each, back to back.
  p_state.counters["ratio"] = oneRun::seconds(viewReads) / oneRun::seconds(bareReads);
}
BENCHMARK(ViewValues)->Unit(benchmark::kMillisecond);

}  // namespace
