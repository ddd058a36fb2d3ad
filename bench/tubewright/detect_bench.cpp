// The scripted detection of a future catalog component's ends in the headless host with the
// plug-in on the sample catalog: 200 tubes (a grid of 20 by 10 along x) and 10 ends (points on
// the first tube, one axis line along it), against running bare the same Plane scripts, each
// followed by the selection of its square and the solids and an Intersect. The Plane scripts
// are kept from the transcript of one detection. Both turns run in a new document holding the
// model, timed around the host's run; they take turns (bench/support/paired.h).
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../support/paired.h"
#include "../support/sampleHost.h"

namespace detect_bench {

namespace {

constexpr int g_rows = 20, g_columns = 10, g_ends = 10;

pf::Host& host() { return benchSample::host({"Tubewright.so", "tubewright_detect_bench.so"}); }

pf::RunResult run(std::string const& p_script) {
  pf::RunResult l_run = host().run(p_script, "bench.tws");
  if (l_run.exitCode != 0) {
    std::string l_text;
    for (std::string const& l_record : l_run.records) l_text += l_record + "\n";
    throw std::runtime_error("the script failed:\n" + p_script + l_text);
  }
  return l_run;
}

// A new document holding the tubes, the points and the axis line.
void fresh() {
  static std::string const s_model = [] {
    std::string l_script;
    for (int l_row = 0; l_row < g_rows; ++l_row)
      for (int l_column = 0; l_column < g_columns; ++l_column) {
        std::string const l_y = std::to_string(200 * l_row), l_z = std::to_string(200 * l_column);
        l_script += "-_Tube 0," + l_y + "," + l_z + " 52.5 60.3 1000," + l_y + "," + l_z + "\n";
      }
    for (int l_end = 0; l_end < g_ends; ++l_end)
      l_script += "-_Point " + std::to_string(100 * l_end) + ",0,0\n";
    return l_script + "-_Line 0,0,0 1000,0,0\n";
  }();
  host().newDocument();
  run(s_model);
  host().session().clearTranscript();
  host().session().clearLogs();
}

// The bare turn's command: the Plane scripts of one detection.
std::string const& bareScript() {
  static std::string const s_script = [] {
    fresh();
    pf::RunResult const l_run = run("-_TWB_DetectEnds\n");
    std::string const l_head = "script \"-_Plane ";
    std::string l_script = "-_TWB_BareCuts";
    int l_planes = 0;
    for (std::string l_record : l_run.records) {
      l_record.erase(0, l_record.find_first_not_of(' '));
      if (l_record.compare(0, l_head.size(), l_head) != 0) continue;
      l_script += " \"" + l_record.substr(8, l_record.size() - 9) + "\"";
      ++l_planes;
    }
    if (l_planes != g_ends)
      throw std::runtime_error("the detection ran " + std::to_string(l_planes) + " Plane scripts");
    return l_script + " _Enter\n";
  }();
  return s_script;
}

double timed(std::string const& p_script, int& p_objects) {
  fresh();
  double const l_seconds = benchPaired::seconds([&] { run(p_script); });
  p_objects = static_cast<int>(host().doc()->LiveObjects().size());
  return l_seconds;
}

void DetectionAgainstBarePlaneAndIntersect(benchmark::State& p_state) {
  std::string const& l_bare = bareScript();
  int l_detected = 0, l_bareObjects = 0;
  benchPaired::pairedLoop(
      p_state, [&] { return timed("-_TWB_DetectEnds\n", l_detected); },
      [&] { return timed(l_bare, l_bareObjects); });
  if (l_detected != l_bareObjects)
    p_state.SkipWithError("the detection and the bare scripts left different documents");
  p_state.counters["objects"] = l_detected;
}
BENCHMARK(DetectionAgainstBarePlaneAndIntersect)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

}  // namespace detect_bench
