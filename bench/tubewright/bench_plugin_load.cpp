// The plug-in's start-up against its catalogs loaded directly by their loaders, one run each
// (the configuration loads once per process): 200 pipe classes of 23 sizes and 200 elbow
// classes, with the sample's 23 nominal sizes. The ratio of the two times is the overhead of the
// start-up (configuration, trace, menu, attribute specification).

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>

#include "TubewrightPlugIn.h"
#include "elbow/Class.h"
#include "elbow/Config.h"
#include "elbow/io/UsedCurvatureClasses.h"
#include "nominalSize/io/Key.h"
#include "nominalSize/io/UsedKeys.h"
#include "pipe/Class.h"
#include "pipe/io/Pipe.h"
#include "pipe/io/UsedPipes.h"
#include "tracekit/File.h"

namespace {

namespace fs = boost::filesystem;

constexpr int g_classes = 200;

void write(fs::path const& p_file, std::string const& p_text) {
  fs::create_directories(p_file.parent_path());
  std::ofstream(p_file.string()) << p_text;
}

// The catalog folder: configuration, catalog configuration, sizes, pipe and elbow classes.
fs::path const& catalog() {
  static fs::path const l_folder = [] {
    fs::path const l_path = fs::temp_directory_path() / fs::unique_path("tw-load-%%%%-%%%%");
    fs::path const l_sample = fs::path(TW_SAMPLE_CATALOG);
    fs::create_directories(l_path);
    fs::copy_file(l_sample / "nominal-sizes.xml", l_path / "nominal-sizes.xml");
    std::ifstream l_in((l_sample / "nominal-sizes.xml").string());
    std::stringstream l_text;
    l_text << l_in.rdbuf();
    std::string const l_sizes = l_text.str();
    std::vector<std::string> l_dns;
    std::regex const l_dn("DN=\"([0-9]+)\"");
    for (std::sregex_iterator l_it(l_sizes.begin(), l_sizes.end(), l_dn), l_end; l_it != l_end;
         ++l_it)
      l_dns.push_back((*l_it)[1]);
    std::ostringstream l_pipes;
    l_pipes << "<pipe-classes>\n<category name='C' OD-unit='mm'>\n";
    for (int l_class = 0; l_class < g_classes; ++l_class) {
      l_pipes << " <pipe-class name='P" << l_class << "'>\n";
      for (std::size_t l_i = 0; l_i < l_dns.size(); ++l_i)
        l_pipes << "  <item DN='" << l_dns[l_i] << "' OD='" << 10 + 20 * l_i << ".3' thickness='"
                << 2 + l_i % 4 << ".1 mm'/>\n";
      l_pipes << " </pipe-class>\n";
    }
    l_pipes << "</category>\n</pipe-classes>\n";
    write(l_path / "pipe" / "pipe-classes.xml", l_pipes.str());
    std::ostringstream l_elbows;
    l_elbows << "<angle-elements>\n<CurvatureFactors>\n";
    for (int l_class = 0; l_class < g_classes; ++l_class)
      l_elbows << " <item key='K" << l_class << "' factor='1.5' pipe-class='C/P" << l_class
               << "'/>\n";
    l_elbows << "</CurvatureFactors>\n</angle-elements>\n";
    write(l_path / "elbow" / "elbow-classes.xml", l_elbows.str());
    write(
        l_path / "catalog.xml",
        "<catalog nominal-sizes-file='nominal-sizes.xml' pipe-classes-file='pipe/pipe-classes.xml'"
        " elbow-classes-file='elbow/elbow-classes.xml' components-path='components'/>\n");
    write(l_path / "specification.xml", "<attribute-specification/>\n");
    write(l_path / "tubewright.cfg",
          "catalog-path=catalog.xml\ncomponent-catalog-config-file=layers.xml\n"
          "attribute-specification-file=specification.xml\n");
    setenv("TubewrightConfig", (l_path / "tubewright.cfg").c_str(), 1);
    setenv("TubewrightComponentIconPath", l_path.c_str(), 1);
    setenv("TubewrightComponentTreePath", l_path.c_str(), 1);
    setenv("TubewrightIconPath", l_path.c_str(), 1);
    logging::trace::File::a_Path = l_path;
    return l_path;
  }();
  return l_folder;
}

void clearStandards() {
  pipingStandard::elbow::Class::Registry::Clear_Instances();
  pipingStandard::pipe::Class::Registry::Clear_Instances();
  nominalSize::Key::Clear_Instances();
}

void loadDirectly(fs::path const& p_catalog) {
  clearStandards();
  io::UsedCatalogData<nominalSize::Key>::Path() = p_catalog / "nominal-sizes.xml";
  nominalSize::io::Key::Init();
  pipingStandard::pipe::io::loadPipeClassesFile(p_catalog / "pipe" / "pipe-classes.xml");
  tw::elbow::Config::Load((p_catalog / "elbow" / "elbow-classes.xml").wstring());
}

// The baseline: the three loaders on the same files (after one unmeasured load, so that both
// runs find the files and the libraries warm).
void BM_Loaders(benchmark::State& p_state) {
  fs::path const& l_catalog = catalog();
  loadDirectly(l_catalog);
  for (auto _ : p_state) {
    loadDirectly(l_catalog);
    benchmark::ClobberMemory();
  }
  p_state.counters["pipe classes"] =
      static_cast<double>(pipingStandard::pipe::Class::Registry::Get_Instances().size());
}
BENCHMARK(BM_Loaders)->Iterations(1)->Unit(benchmark::kMillisecond);

// The start-up of the plug-in object on the same catalog.
void BM_OnLoadPlugIn(benchmark::State& p_state) {
  catalog();
  tw::TubewrightPlugIn& l_plugIn = *instance::singleton_rough<tw::TubewrightPlugIn>::a_Instance;
  int l_result = 0;
  for (auto _ : p_state) {
    clearStandards();
    l_result = l_plugIn.OnLoadPlugIn();
    benchmark::DoNotOptimize(l_result);
  }
  if (l_result != 1) p_state.SkipWithError("OnLoadPlugIn refused the load");
  p_state.counters["pipe classes"] =
      static_cast<double>(pipingStandard::pipe::Class::Registry::Get_Instances().size());
}
BENCHMARK(BM_OnLoadPlugIn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
