// Reports: one report of 100k objects through 3 nested filters with 10 attributes and 2 sort
// keys, against the bare valueString reads of the same attribute-object pairs (the "ratio"
// counter is the first over the second); and template parsing over 1k to 64k directives, whose
// cost per byte the complexity fit shows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <platform/host/object.h>
#include <platform/on.h>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "extrafield/src/report/Filter.h"
#include "extrafield/src/report/FilterParser.h"
#include "oneRun.h"

using namespace attribute::sdk;
using extrafields::report::Filter;
using extrafields::report::FilterParser;
using extrafields::report::Position;
using extrafields::report::Record;
using extrafields::report::Records;

namespace {

constexpr int kAttributes = 10;
constexpr int kObjects = 100000;

// Every object, below the global population.
class Everything : public Population {
 public:
  Everything(std::wstring const& p_name, Population const* p_super) : Population(p_name, p_super) {}
  // Accepts each object that is not null, so the nested filters cost their tests but drop none of
  // the model's objects.
  bool accepts(CRhinoObject const* p_object) const override { return p_object != nullptr; }
};

struct Model {
  std::vector<Attribute*> attributes;
  std::vector<std::unique_ptr<CRhinoPointObject>> objects;
  std::shared_ptr<Filter> filter;

  Model() {
    // Comes first because the attributes below look up their types by name.
    Type::Init();
    GlobalPopulation* const l_global = GlobalPopulation::Get_Instance();
    auto* const l_outer = new Everything(L"Outer", l_global);
    // The pointer is not kept, since the template refers to this population by its name. It must
    // therefore exist before the template is parsed.
    new Everything(L"Inner", l_outer);
    std::wstring l_line;
    // Builds the attributes and, in step with them, the record line with one directive for each.
    // The first two are doubles because the template sorts by a0 and a1.
    for (int l_a = 0; l_a < kAttributes; ++l_a) {
      std::wstring const l_name = L"Bench:a" + std::to_wstring(l_a);
      attributes.push_back(new StoredAttribute(
          l_name, boost::none, l_global, Type::Get_Instance(l_a < 2 ? L"double" : L"string")));
      l_line += L"$(attribute:" + l_name + L");";
    }
    for (int l_o = 0; l_o < kObjects; ++l_o) {
      auto l_object = std::make_unique<CRhinoPointObject>();
      // Object 150 gets 1050 % 1000 = 50 for a0 and 1200 % 1000 = 200 for a1. Objects 1000 apart
      // have equal values throughout, so the sort also meets ties on both keys.
      for (int l_a = 0; l_a < kAttributes; ++l_a)
        attributes[l_a]->setValue(l_object.get(), std::to_wstring((l_o * (l_a + 7)) % 1000));
      objects.push_back(std::move(l_object));
    }
    std::wstring const l_text =
        L"Header\n$(filter:population:Outer)$(filter:population:Inner)"
        L"$(sort:Bench:a0)$(sort-:Bench:a1)" +
        l_line + L"\n$(end-filter)$(end-filter)$(end-repeat)Footer\n";
    Position l_stopped;
    filter = FilterParser().filter(l_text, l_stopped);
    filter->setPopulation(l_global);
  }
};

Model& model() {
  // Built on the first call and then reused. The benchmarks call model() before their loops to
  // keep this large setup out of the measured time.
  static Model l_model;
  return l_model;
}

// Reads 10 values from each of 100000 objects, a million in all. Summing the lengths gives the
// caller a result that depends on each read.
double bareReads() {
  double l_sum = 0.;
  for (auto const& l_object : model().objects)
    for (Attribute const* l_attribute : model().attributes)
      l_sum += static_cast<double>(l_attribute->valueString(l_object.get()).size());
  return l_sum;
}

double reportRun() {
  // Works on a clone, so offering and sorting do not act on the filter that the next run starts
  // from.
  std::shared_ptr<Filter> const l_filter = model().filter->clone();
  Records l_records;
  for (auto const& l_object : model().objects) {
    // Adds one record for each object, in object order, before the offer that fills it.
    l_records.emplace_back();
    l_filter->offer(l_object.get(), l_records.back());
  }
  // Sorting needs the complete set of records, so it follows the last offer and precedes the
  // reading of the texts.
  l_filter->sortRecords(l_records);
  double l_sum = 0.;
  if (l_filter->hasOutput(l_records))
    for (Record const& l_record : l_records) l_sum += static_cast<double>(l_record.a_text.size());
  return l_sum;
}

void BareValueStrings(benchmark::State& p_state) {
  model();
  for (auto _ : p_state) benchmark::DoNotOptimize(bareReads());
}
BENCHMARK(BareValueStrings)->Unit(benchmark::kMillisecond);

void Report(benchmark::State& p_state) {
  model();
  for (auto _ : p_state) benchmark::DoNotOptimize(reportRun());
  // One run of each, back to back.
  p_state.counters["ratio"] = oneRun::seconds(reportRun) / oneRun::seconds(bareReads);
}
BENCHMARK(Report)->Unit(benchmark::kMillisecond);

// A header with a sort, a compute and a comment, then a record line of p_directives attribute
// directives between texts.
std::wstring templateText(int p_directives) {
  // Fixed text around a variable middle. The attribute names repeat after ten, so 12 directives
  // name a0 to a9 and then a0 and a1 again.
  std::wstring l_text = L"# bench\n$(sort-:Bench:a1)$(compute:n=Bench:a0 + Bench:a1)Head\n";
  for (int l_i = 0; l_i < p_directives; ++l_i)
    l_text += L"$(attribute:Bench:a" + std::to_wstring(l_i % kAttributes) + L"'%1%');";
  return l_text + L"\n$(end-repeat)$(count)Foot\n";
}

void ParseTemplate(benchmark::State& p_state) {
  std::wstring const l_text = templateText(static_cast<int>(p_state.range(0)));
  // One parser serves all passes; only the position and the resulting filter are new each time.
  FilterParser const l_parser;
  for (auto _ : p_state) {
    Position l_stopped;
    benchmark::DoNotOptimize(l_parser.filter(l_text, l_stopped));
  }
  // The fit uses the text length in characters, not the directive count, so the header and footer
  // are included.
  p_state.SetComplexityN(static_cast<benchmark::IterationCount>(l_text.size()));
  p_state.SetBytesProcessed(static_cast<int64_t>(p_state.iterations() * l_text.size()));
}
// Runs with 1024, 4096, 16384 and 65536 directives and fits the times to a linear cost.
BENCHMARK(ParseTemplate)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
