// Layer rules and component filters through twhost: each row a copy of the sample catalog whose
// configuration names a component catalog configuration, then components placed and chosen on
// layers (the rules are read once per process: one twhost run per row).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

namespace fs = boost::filesystem;
using twtest::fileText;

std::string const g_ball50 = "Valves/Ball/ND50-ND50-1_-1";
std::string const g_ball80 = "Valves/Ball/ND80-ND80-1_-1";
std::string const g_reducer = "Reducers/Concentric/ND80-ND50-1_-1";

// A placement of the component on the layer (made current first).
std::string place(std::string const& p_layer, std::string const& p_id) {
  return "-_TWP_UseLayer \"" + p_layer + "\"\n-_TWP_PlaceComponent \"" + p_id + "\" 0,0,0\n";
}
// The one-component chooser on the current layer, typed.
std::string choose(std::string const& p_family, std::string const& p_id) {
  return "-_TWP_ChooseComponent \"" + p_family + "\" \"" + p_id + "\"\n";
}

// The printed lines and alerts of a transcript, in order: "layer N" lines dropped, "component
// #S" as "placed", an assertion's file and line as "assertion".
std::vector<std::string> outcomes(std::string const& p_transcript) {
  std::vector<std::string> l_lines;
  std::size_t l_from = 0;
  while (l_from < p_transcript.size()) {
    std::size_t const l_end = std::min(p_transcript.find('\n', l_from), p_transcript.size());
    std::string l_line = p_transcript.substr(l_from, l_end - l_from);
    l_from = l_end + 1;
    l_line.erase(0, l_line.find_first_not_of(' '));
    if (l_line.rfind("print \"", 0) == 0) {
      l_line = l_line.substr(7, l_line.size() - 8);
      if (l_line.rfind("layer ", 0) == 0) continue;
      std::size_t const l_assertion = l_line.find("Assertion failed in file '");
      if (l_assertion != std::string::npos)
        l_line.replace(l_assertion, l_line.find(" : ") + 3 - l_assertion, "assertion ");
      l_lines.push_back(l_line.rfind("component #", 0) == 0 ? "placed" : l_line);
    } else if (l_line.rfind("msgbox \"Alert\" \"", 0) == 0) {
      l_lines.push_back("alert " + l_line.substr(16, l_line.rfind("\" OK") - 16));
    }
  }
  return l_lines;
}

struct Row {
  char const* name;
  std::string rules;                           // the configuration's children
  std::map<std::string, std::string> filters;  // filters/NAME: the root's children
  std::string script;
  std::vector<std::string> expected;
};

std::string const l_notAllowed = "alert This component is not allowed on this layer.";
std::string const l_steam =
    "  <layer name=\"Steam\"><filter path=\"filters/steam.xml\"/></layer>\n";

TEST(LayerRulesHost, PlacementsAndChoosersFollowTheRules) {
  std::string const l_ball50 = "  <family family=\"Valves/Ball\"><DN value=\"50\"/></family>\n";
  Row const l_rows[] = {
      {"no layer element allows all",
       "  <!-- none -->\n",
       {},
       place("Drains", g_ball80) + choose("Valves/Ball", "ND80-ND80-1_-1"),
       {"placed", "component " + g_ball80}},
      {"Steam covers Steam branch, not steam; a layer without a rule refuses",
       l_steam,
       {{"steam.xml", l_ball50}},
       place("Steam::Steam branch", g_ball50) + place("Steam", g_ball80) +
           place("steam", g_ball50) + place("Drains", g_ball50) +
           choose("Valves/Ball", "ND50-ND50-1_-1"),
       {"placed", l_notAllowed, "error command 3", l_notAllowed, "error command 3", l_notAllowed,
        "error command 3", "alert No authorized component was found for this layer.", "ended 3"}},
      {"the first rule of a name wins",
       l_steam + "  <layer name=\"Steam\"/>\n",
       {{"steam.xml", l_ball50}},
       place("Steam", g_ball50) + place("Steam", g_reducer),
       {"placed", l_notAllowed, "error command 3"}},
      {"filters merge; DN 65 and 80 admit a reducer 80 x 50, DN 65 alone does not",
       "  <layer name=\"Steam\"><filter path=\"filters/a.xml\"/><filter path=\"filters/b.xml\"/>"
       "</layer>\n  <layer name=\"Water\"><filter path=\"filters/a.xml\"/></layer>\n",
       {{"a.xml", "  <family family=\"Reducers/Concentric\"><DN value=\"65\"/></family>\n"},
        {"b.xml",
         "  <family family=\"Reducers/Concentric\"><DN value=\"80\"/></family>\n" + l_ball50}},
       place("Steam", g_reducer) + place("Steam", g_ball50) + place("Water", g_reducer) +
           place("Water", g_ball50),
       {"placed", "placed", l_notAllowed, "error command 3", l_notAllowed, "error command 3"}},
      {"an unexpected attribute",
       "  <layer name=\"Steam\" color=\"red\"/>\n",
       {},
       place("Steam", g_ball50),
       {"error Unexpected fields:", "\\t- color"}},
      {"Size for DN",
       l_steam,
       {{"steam.xml", "  <family family=\"Valves/Ball\"><Size value=\"50\"/></family>\n"}},
       place("Steam", g_ball50),
       {"error assertion l_child.first == _S (\\\"DN\\\")"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fs::path const l_catalog = twtest::copySample();
    std::ofstream((l_catalog / "catalog-configuration.xml").string())
        << "<?xml version=\"1.0\"?>\n<tubewright-catalog-configuration>\n"
        << l_row.rules << "</tubewright-catalog-configuration>\n";
    fs::create_directories(l_catalog / "filters");
    for (auto const& l_filter : l_row.filters)
      std::ofstream((l_catalog / "filters" / l_filter.first).string())
          << "<tubewright-filter>\n"
          << l_filter.second << "</tubewright-filter>\n";
    int l_status = -1;
    std::string const l_transcript = twtest::runTwhost(l_catalog, l_row.script, "", l_status);
    EXPECT_EQ(outcomes(l_transcript), l_row.expected) << l_transcript;
    boost::system::error_code l_error;
    fs::remove_all(l_catalog, l_error);
  }
}

// The sample's example rule, read by the host of this process: a filter file that cannot be
// read ends the command, and the next command, once the file is there, reads the rules.
class SteamRulesHostTest : public twtest::SampleHostTest {
 protected:
  static void SetUpTestSuite() {
    SampleHostTest::SetUpTestSuite();
    fs::path const l_file = s_catalog / "tubewright.cfg";
    std::string l_config = fileText(l_file);
    std::string const l_line = "component-catalog-config-file=catalog-configuration.xml";
    std::size_t const l_at = l_config.find(l_line);
    ASSERT_NE(l_at, std::string::npos);
    l_config.replace(l_at, l_line.size(),
                     "component-catalog-config-file=steam-catalog-configuration.xml");
    std::ofstream(l_file.string()) << l_config;
  }
};

TEST_F(SteamRulesHostTest, AFilterFixedBetweenCommands) {
  fs::path const l_filter = s_catalog / "filters" / "steam.xml";
  fs::rename(l_filter, s_catalog / "steam.xml");
  pf::RunResult const l_refused = run(place("Steam", g_ball50));
  // The path quoted, its quotes escaped in the transcript.
  EXPECT_EQ(outcomes(twtest::transcriptOf(l_refused)),
            (std::vector<std::string>{
                "alert Failed to load filter file '\\\"" + l_filter.string() + "\\\"'.",
                "error command 3"}));
  fs::rename(s_catalog / "steam.xml", l_filter);
  pf::RunResult const l_fixed =
      run(place("Steam", g_ball50) + place("Steam", g_ball80) + place("Steam::Drain", g_ball50));
  EXPECT_EQ(outcomes(twtest::transcriptOf(l_fixed)),
            (std::vector<std::string>{"placed", l_notAllowed, "error command 3", "placed"}));
}

}  // namespace
