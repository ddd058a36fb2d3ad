// The plug-in's start-up against its catalogs loaded directly by their loaders: 200 pipe classes
// of 23 sizes and 200 elbow classes, with the sample's 23 nominal sizes. The configuration and
// the catalogs load once per process, so every run of either side is made in a new process of
// this program (option "--load-in-this-process=plug-in" or "=loaders"), which loads the catalogs
// once by their loaders unmeasured (what the libraries set up once per process, the files in
// the page cache), then times its load. The row
// "...AgainstLoaders" runs both by turns; its ratio is the overhead of the start-up
// (configuration, trace, menu, attribute specification).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>

#include "../support/paired.h"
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

// What a run in a process of its own answers: its processor time and whether it did its work.
struct Run {
  double seconds = 0;
  bool ok = false;
};

bool loaders() {
  loadDirectly(catalog());
  return pipingStandard::pipe::Class::Registry::Get_Instances().size() ==
         static_cast<std::size_t>(g_classes);
}

bool plugInLoad() {
  catalog();
  tw::TubewrightPlugIn& l_plugIn = *instance::singleton_rough<tw::TubewrightPlugIn>::a_Instance;
  return l_plugIn.OnLoadPlugIn() == 1 &&
         pipingStandard::pipe::Class::Registry::Get_Instances().size() ==
             static_cast<std::size_t>(g_classes);
}

constexpr char g_childOption[] = "--load-in-this-process=";

// The work p_what names ("loaders" or "plug-in") in a new process of this program, which times
// itself and prints "SECONDS OK".
Run inChild(std::string const& p_what) {
  char l_self[4096];
  ssize_t const l_size = readlink("/proc/self/exe", l_self, sizeof l_self - 1);
  if (l_size <= 0) return {};
  l_self[l_size] = 0;
  std::string const l_command = "'" + std::string(l_self) + "' " + g_childOption + p_what;
  FILE* const l_child = popen(l_command.c_str(), "r");
  if (!l_child) return {};
  Run l_run;
  int l_ok = 0;
  if (std::fscanf(l_child, "%lf %d", &l_run.seconds, &l_ok) != 2) l_ok = 0;
  l_run.ok = pclose(l_child) == 0 && l_ok == 1;
  return l_run;
}

// The files read once, so that every process finds them in the page cache.
void warm() {
  static bool const l_warm = (inChild("loaders"), true);
  benchmark::DoNotOptimize(l_warm);
}

void eachInChild(benchmark::State& p_state, std::string const& p_what, char const* p_failure) {
  warm();
  bool l_ok = true;
  for (auto _ : p_state) {
    Run const l_run = inChild(p_what);
    l_ok &= l_run.ok;
    p_state.SetIterationTime(l_run.seconds);
  }
  if (!l_ok) p_state.SkipWithError(p_failure);
}

// The baseline: the three loaders on the same files.
void BM_Loaders(benchmark::State& p_state) {
  eachInChild(p_state, "loaders", "the loaders failed");
}
BENCHMARK(BM_Loaders)->UseManualTime()->Unit(benchmark::kMillisecond);

// The start-up of the plug-in object on the same catalog.
void BM_OnLoadPlugIn(benchmark::State& p_state) {
  eachInChild(p_state, "plug-in", "OnLoadPlugIn refused the load");
}
BENCHMARK(BM_OnLoadPlugIn)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both by turns; counter "ratio" (plug-in start-up over loaders).
void BM_OnLoadPlugInAgainstLoaders(benchmark::State& p_state) {
  warm();
  bool l_ok = true;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        Run const l_run = inChild("plug-in");
        l_ok &= l_run.ok;
        return l_run.seconds;
      },
      [&] {
        Run const l_run = inChild("loaders");
        l_ok &= l_run.ok;
        return l_run.seconds;
      });
  if (!l_ok) p_state.SkipWithError("a load failed");
}
BENCHMARK(BM_OnLoadPlugInAgainstLoaders)->Unit(benchmark::kMillisecond);

}  // namespace

// The benchmarks, or one load in this process (g_childOption).
int main(int p_argc, char** p_argv) {
  if (p_argc == 2 && std::strncmp(p_argv[1], g_childOption, sizeof g_childOption - 1) == 0) {
    std::string const l_what = p_argv[1] + sizeof g_childOption - 1;
    // One unmeasured load first, as a process that has read catalogs before: the first one
    // in a process also pays for what the libraries set up once.
    bool l_ok = loaders();
    clearStandards();
    double const l_seconds = benchPaired::seconds(
        [&] { l_ok &= l_what == "plug-in" ? plugInLoad() : l_what == "loaders" && loaders(); });
    std::printf("%.9f %d\n", l_seconds, l_ok ? 1 : 0);
    return 0;
  }
  benchmark::Initialize(&p_argc, p_argv);
  if (benchmark::ReportUnrecognizedArguments(p_argc, p_argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
