// Loading an attribute specification of 2,000 attributes in 50 "common" blocks, against the
// bare XML parse of the same file. Compare the two times, or read the ratio of the row that
// runs both by turns.

#include <benchmark/benchmark.h>

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/spec/Parse.h"
#include "common/core/convert.h"
#include "common/xml/File.h"

#include "../support/paired.h"

namespace attribute {
namespace sdk {
namespace spec {
struct ParseTesting {
  static void reset() {
    Parse::a_Guard = Parse::Guard();
    Parse::a_Guard.declareDependency();
  }
};
}  // namespace spec
}  // namespace sdk
}  // namespace attribute

namespace {

namespace fs = boost::filesystem;

// 50 blocks of 40 attributes; every name starts with the prefix.
void writeSpecification(fs::path const& p_path, std::wstring const& p_prefix) {
  static wchar_t const* const l_types[] = {L"length", L"pressure", L"string", L"mass", L"integer"};
  std::wstring l_text = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<attribute-specification>\n";
  for (int l_block = 0; l_block < 50; ++l_block) {
    l_text += L"  <common category=\"" + p_prefix + L"c" + std::to_wstring(l_block) +
              L"\" type=\"" + l_types[l_block % 5] + L"\" read-only=\"false\">\n";
    for (int l_index = 0; l_index < 40; ++l_index)
      l_text += L"    <attribute name=\"a" + std::to_wstring(l_index) +
                L"\" description=\"attribute of the benchmark\"/>\n";
    l_text += L"  </common>\n";
  }
  l_text += L"</attribute-specification>\n";
  fs::ofstream l_out(p_path, std::ios_base::binary | std::ios_base::trunc);
  l_out << narrow(l_text);
}

// Counted across repetitions and rows: a name loaded earlier would be a duplicate, which the
// loader reports by another, slower path.
std::wstring nextPrefix() {
  static int l_run = 0;
  return L"run" + std::to_wstring(++l_run) + L"_";
}

void LoadSpecification(benchmark::State& p_state) {
  attribute::sdk::Type::Init();
  attribute::sdk::GlobalPopulation::Get_Instance();
  fs::path const l_path = fs::temp_directory_path() / fs::unique_path("bench-spec-%%%%-%%%%.xml");
  for (auto _ : p_state) {
    p_state.PauseTiming();
    writeSpecification(l_path, nextPrefix());
    attribute::sdk::spec::ParseTesting::reset();
    boost::optional<attribute::sdk::DuplicateAttribute> l_duplicates;
    p_state.ResumeTiming();
    attribute::sdk::spec::Parse const l_parse(l_duplicates, l_path);
    benchmark::DoNotOptimize(l_duplicates);
  }
  p_state.SetItemsProcessed(p_state.iterations() * 2000);
  fs::remove(l_path);
}
BENCHMARK(LoadSpecification)->Unit(benchmark::kMillisecond)->Iterations(10);

// The bare work: the same file read into an XML tree.
void ParseSpecificationXml(benchmark::State& p_state) {
  fs::path const l_path = fs::temp_directory_path() / fs::unique_path("bench-xml-%%%%-%%%%.xml");
  int l_run = 0;
  for (auto _ : p_state) {
    p_state.PauseTiming();
    writeSpecification(l_path, L"run" + std::to_wstring(++l_run) + L"_");
    p_state.ResumeTiming();
    benchmark::DoNotOptimize(xml::readFile(l_path, L"attribute-specification").size());
  }
  fs::remove(l_path);
}
BENCHMARK(ParseSpecificationXml)->Unit(benchmark::kMillisecond)->Iterations(10);

// LoadSpecification and ParseSpecificationXml by turns on the same file: the ratio row. Before
// each turn the file is written and parsed once untimed, so that each turn finds the heap as a
// parse leaves it, not as the other turn did.
void LoadAgainstXmlParse(benchmark::State& p_state) {
  attribute::sdk::Type::Init();
  attribute::sdk::GlobalPopulation::Get_Instance();
  fs::path const l_path = fs::temp_directory_path() / fs::unique_path("bench-spec-%%%%-%%%%.xml");
  std::wstring l_prefix;
  auto const parse = [&] {
    benchmark::DoNotOptimize(xml::readFile(l_path, L"attribute-specification").size());
  };
  benchPaired::pairedLoop(
      p_state,
      [&] {
        l_prefix = nextPrefix();
        writeSpecification(l_path, l_prefix);
        parse();
        attribute::sdk::spec::ParseTesting::reset();
        boost::optional<attribute::sdk::DuplicateAttribute> l_duplicates;
        return benchPaired::seconds([&] {
          attribute::sdk::spec::Parse const l_parse(l_duplicates, l_path);
          benchmark::DoNotOptimize(l_duplicates);
        });
      },
      [&] {
        writeSpecification(l_path, l_prefix);
        parse();
        return benchPaired::seconds(parse);
      });
  fs::remove(l_path);
}
BENCHMARK(LoadAgainstXmlParse)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace

BENCHMARK_MAIN();
