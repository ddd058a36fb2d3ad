// TW_CreatePipeline scripted along a route of 100 points (the zigzag of right angles of
// bench/support/benchCommand.h: DN 50, ASME/Sch40, LR elbows) in the headless host with the
// plug-in on the sample catalog, against running bare the Tube and Pipe scripts of the same
// pieces (kept once from the trace of a build of that zigzag, each elbow's arc added and
// selected for its Pipe script). Both turns run a script in a new document whose current layer
// is the piping root, timed around the host's run; they take turns (bench/support/paired.h).
// The command's trace must hold the kept scripts, in order. Then the command by typed points at
// three sizes, time per point.
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../support/paired.h"
#include "../support/sampleHost.h"
#include "../support/sizeSeries.h"

namespace create_bench {

namespace {

namespace fs = boost::filesystem;

constexpr int g_points = 100;

pf::Host& host() { return benchSample::host({"Tubewright.so", "tubewright_create_bench.so"}); }

std::string transcript(pf::RunResult const& p_run) {
  std::string l_text;
  for (std::string const& l_record : p_run.records) l_text += l_record + "\n";
  return l_text;
}

void run(std::string const& p_script) {
  pf::RunResult const l_run = host().run(p_script, "bench.tws");
  if (l_run.exitCode != 0)
    throw std::runtime_error("the script failed:\n" + p_script + transcript(l_run));
}

// A new document on the piping root layer.
void fresh() {
  host().newDocument();
  run("-_TWB_PipingRoot\n");
  host().session().clearTranscript();
  host().session().clearLogs();
}

// The line with its numbers rounded to the micrometre: two computations of one point agree.
std::string rounded(std::string const& p_line) {
  static std::regex const s_number("-?[0-9]+(\\.[0-9]+)?");
  std::string l_out;
  std::sregex_iterator l_it(p_line.begin(), p_line.end(), s_number), l_end;
  std::size_t l_from = 0;
  for (; l_it != l_end; ++l_it) {
    l_out += p_line.substr(l_from, static_cast<std::size_t>(l_it->position()) - l_from);
    char l_text[64];
    std::snprintf(l_text, sizeof l_text, "%.3f", std::stod(l_it->str()));
    l_out += std::string(l_text) == "-0.000" ? "0.000" : l_text;
    l_from = static_cast<std::size_t>(l_it->position() + l_it->length());
  }
  return l_out + p_line.substr(l_from);
}

// The scripts the plug-in ran, read from the trace lines p_run appended.
template <class Run>
std::vector<std::string> scriptsOf(Run&& p_run) {
  fs::path const l_trace = benchSample::catalog() / "trace.log";
  std::uintmax_t const l_from = fs::exists(l_trace) ? fs::file_size(l_trace) : 0;
  p_run();
  std::ifstream l_in(l_trace.string());
  l_in.seekg(static_cast<std::streamoff>(l_from));
  std::string const l_head = "Running command : ";
  std::vector<std::string> l_scripts;
  for (std::string l_line; std::getline(l_in, l_line);)
    if (l_line.compare(0, l_head.size(), l_head) == 0) l_scripts.push_back(rounded(l_line));
  return l_scripts;
}

std::string const& createScript() {
  static std::string const s_script = [] {
    std::string l_script =
        "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" Elbows "
        "\"CurvatureFactor:1.5xDN:ASME/Sch40\"";
    for (int l_i = 0; l_i < g_points; ++l_i)
      l_script += " " + std::to_string(1000 * l_i) + "," + std::to_string(1000 * (l_i % 2)) + ",0";
    return l_script + " _Enter\n";
  }();
  return s_script;
}

// Keeps the zigzag's scripts for the bare turn, once; checks that the command runs the same.
void keepScripts() {
  static bool const s_kept = [] {
    fresh();
    std::vector<std::string> const l_kept =
        scriptsOf([] { run("-_TWB_KeepScripts " + std::to_string(g_points) + "\n"); });
    fresh();
    std::vector<std::string> const l_command = scriptsOf([] { run(createScript()); });
    for (std::size_t l_i = 0; l_i < l_kept.size() && l_i < l_command.size(); ++l_i)
      if (l_kept[l_i] != l_command[l_i])
        throw std::runtime_error("script " + std::to_string(l_i) + " differs:\n" + l_kept[l_i] +
                                 "\n" + l_command[l_i]);
    if (l_kept.empty() || l_command != l_kept)
      throw std::runtime_error("TW_CreatePipeline ran " + std::to_string(l_command.size()) +
                               " scripts, other than the " + std::to_string(l_kept.size()) +
                               " kept ones");
    return true;
  }();
  benchmark::DoNotOptimize(s_kept);
}

// The processor time of the script's run in a new document; its live objects counted.
double timed(std::string const& p_script, int& p_objects) {
  fresh();
  double const l_seconds = benchPaired::seconds([&] { run(p_script); });
  p_objects = static_cast<int>(host().doc()->LiveObjects().size());
  return l_seconds;
}

void CreatePipelineAgainstBareScripts(benchmark::State& p_state) {
  keepScripts();
  int l_created = 0, l_bare = 0;
  benchPaired::pairedLoop(
      p_state, [&] { return timed(createScript(), l_created); },
      [&] { return timed("-_TWB_BareScripts\n", l_bare); });
  p_state.counters["objects_created"] = l_created;
  p_state.counters["objects_bare"] = l_bare;
}
BENCHMARK(CreatePipelineAgainstBareScripts)->Unit(benchmark::kMillisecond)->Iterations(21);

// A route of p_points typed points for the series: rows of square waves of DN 50 legs of 1 m (right
// angles, LR elbows), each row joined to the next by a leg of 2 m, back and forth, so that the
// model stays within 41 m of the origin.
std::string routeScript(int p_points) {
  constexpr int l_legsPerRow = 161;  // odd: a row ends on a leg along x
  std::string l_script =
      "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" Elbows "
      "\"CurvatureFactor:1.5xDN:ASME/Sch40\"";
  long l_x = -40500, l_y = -30000;
  int l_along = 1, l_leg = 0;
  bool l_up = true;
  auto const l_add = [&] {
    l_script += " " + std::to_string(l_x) + "," + std::to_string(l_y) + ",0";
  };
  l_add();
  for (int l_i = 1; l_i < p_points; ++l_i) {
    if (l_leg == l_legsPerRow) {
      l_y += 2000;
      l_along = -l_along;
      l_leg = 0;
      l_up = true;
    } else {
      if (l_leg % 2 == 0) {
        l_x += 1000 * l_along;
      } else {
        l_y += l_up ? 1000 : -1000;
        l_up = !l_up;
      }
      ++l_leg;
    }
    l_add();
  }
  return l_script + " _Enter\n";
}

// TW_CreatePipeline of 200, 800 and 3 200 typed points by turns, each in a new document; time per
// typed point at each size (bench/support/sizeSeries.h), which stays flat where the cost follows
// the length. The command must leave one pipe and one elbow per turn.
void CreatePipelinePerTypedPoint(benchmark::State& p_state) {
  std::vector<int> const l_sizes = {200, 800, 3200};
  std::map<int, std::string> l_scripts;
  for (int const l_size : l_sizes) l_scripts[l_size] = routeScript(l_size);
  benchSeries::sizeLoop(p_state, l_sizes, [&](int p_points) {
    int l_objects = 0;
    double const l_seconds = timed(l_scripts[p_points], l_objects);
    // p_points - 2 elbows between p_points - 1 pipes.
    if (l_objects != 2 * p_points - 3)
      throw std::runtime_error(std::to_string(p_points) + " points made " +
                               std::to_string(l_objects) + " objects");
    return l_seconds / p_points;
  });
}
BENCHMARK(CreatePipelinePerTypedPoint)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace create_bench
