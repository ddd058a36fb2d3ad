// TW_RebuildPipes through the headless host with the real plug-in and its probe on the sample
// catalog: models saved by old versions, whose pipes are open cylinders without pipe class, are
// read, and the posted rebuild gives each pipe the class that fits its measured diameter.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace rebuild_pipes_test {
namespace {

using pf::testing::DocumentSnapshot;
using twtest::printedLines;
using twtest::transcriptOf;

std::string const g_posted =
    "Some pipes are not associated with a pipe class.\\n\\n'TW_RebuildPipes' should be ran "
    "before continuing (it will automatically be ran before next TW command).";

// A pipe, an elbow and a pipe drawn in millimetres; in metres when asked (the model scaled).
std::string drawn(std::string const& p_class, int p_dn, bool p_metres) {
  std::string l_script =
      "-_New\n-TWP_UseLayer \"Piping network\"\n"
      "-_TW_CreatePipeline NominalDiameter DN" +
      std::to_string(p_dn) + " Pipes \"" + p_class + "\" 0,0,0 2000,0,0 2000,1500,0 _Enter\n";
  if (p_metres) l_script += "-_Options _Units _ModelUnits=_Meters _ScaleObjects=_Yes _Enter\n";
  return l_script;
}

class RebuildPipesTest : public twtest::SampleHostTest {
 protected:
  static std::vector<std::string> alerts(pf::RunResult const& p_run) {
    std::string const l_head = "msgbox \"Alert\" \"";
    std::vector<std::string> l_texts;
    for (std::string l_record : p_run.records) {
      l_record.erase(0, l_record.find_first_not_of(' '));
      if (l_record.compare(0, l_head.size(), l_head) != 0) continue;
      l_texts.push_back(l_record.substr(l_head.size(), l_record.rfind("\" OK") - l_head.size()));
    }
    return l_texts;
  }
  // The model drawn, its pipes made those of an old model (open cylinders of that diameter,
  // 0 for their class's), saved and opened again: the run of the open.
  pf::RunResult legacy(std::string const& p_drawn, double p_diameter) {
    pf::RunResult const l_drawn = run(p_drawn);
    EXPECT_EQ(l_drawn.exitCode, 0) << transcriptOf(l_drawn);
    std::string const l_path = (s_catalog / "legacy.3dm").string();
    char l_diameter[32];
    std::snprintf(l_diameter, sizeof l_diameter, "%g", p_diameter);
    pf::RunResult const l_made =
        run(std::string("-PF_Legacy ") + l_diameter + "\n-_Save \"" + l_path + "\"\n");
    EXPECT_EQ(printedLines(l_made, "legacy"), std::vector<std::string>{"legacy 2"})
        << transcriptOf(l_made);
    return run("-_Open \"" + l_path + "\"\n");
  }
  // The network and solid lines, numbered.
  std::vector<std::string> network() {
    return twtest::networkLines(printedLines(run(twtest::g_networkScript)),
                                twtest::g_checkedPrefixes);
  }
  // Each element's lines as one text, its partners left out: the same network whatever the
  // document order.
  static std::multiset<std::string> elements(std::vector<std::string> const& p_lines) {
    std::multiset<std::string> l_elements;
    std::string l_element;
    for (std::string l_line : twtest::elementLines(p_lines)) {
      if (l_line.rfind("element ", 0) == 0) {
        if (!l_element.empty()) l_elements.insert(l_element);
        l_element = l_line.substr(l_line.find(' ', 8));
        continue;
      }
      std::size_t const l_partner = l_line.find(" #");
      if (l_partner != std::string::npos) l_line = l_line.substr(0, l_partner) + " linked";
      l_element += "|" + l_line;
    }
    if (!l_element.empty()) l_elements.insert(l_element);
    return l_elements;
  }
  std::size_t curves() {
    std::size_t l_count = 0;
    for (CRhinoObject* l_object : doc().LiveObjects())
      l_count += dynamic_cast<CRhinoCurveObject*>(l_object) != nullptr;
    return l_count;
  }
  std::string posted() {
    std::vector<std::string> const l_lines = printedLines(run("-PF_Posted\n"), "posted");
    return l_lines.empty() ? std::string() : l_lines.front();
  }
};

// The open alerts and posts the rebuild; the next command of the plug-in runs it first: each
// pipe gets the class whose outside diameter is the measured one (in metres whatever the model
// unit; the first class on ties, within 0.1 %), is rebuilt between its circles and joined as
// before, and no border curve is left. The flag is then down and a typed run does nothing.
TEST_F(RebuildPipesTest, TheNextCommandRebuildsTheLegacyPipesOnTheirClass) {
  struct Row {
    char const* name;
    std::string drawn;
    double diameter;
    std::string solid;  // of each pipe after the rebuild
  } const l_rows[] = {
      // ASME/Sch40 and EN10220/S1 both have 60.3 mm at DN 50: the first class is taken.
      {"millimetres, a tie", drawn("ASME/Sch40", 50, false), 0, "class 60.3 52.48"},
      {"metres, a tie", drawn("ASME/Sch40", 50, true), 0, "class 0.0603 0.05248"},
      {"the nearer diameter, not the first class", drawn("EN10220/S1", 65, false), 0,
       "class 76.1 70.3"},
      {"within 0.1 %", drawn("EN10220/S1", 50, false), 60.33, "class 60.3 52.48"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_open = legacy(l_row.drawn, l_row.diameter);
    ASSERT_EQ(l_open.exitCode, 0) << transcriptOf(l_open);
    std::vector<std::string> const l_alerts = alerts(l_open);
    ASSERT_EQ(l_alerts.size(), 2u) << transcriptOf(l_open);
    EXPECT_EQ(l_alerts[0], g_posted);
    EXPECT_EQ(l_alerts[1].rfind("The command 'TW_RebuildPipes' has been posted.", 0), 0u);
    EXPECT_EQ(posted(), "posted yes classless yes");
    std::vector<std::string> const l_read =
        twtest::networkLines(printedLines(run("-PF_Network\n")));

    pf::RunResult const l_next = run("-_TW_SelectWholePipeline\n");
    EXPECT_EQ(containing(l_next, "end TW_"),
              std::vector<std::string>{"end TW_SelectWholePipeline success"})
        << transcriptOf(l_next);
    EXPECT_TRUE(alerts(l_next).empty()) << transcriptOf(l_next);
    std::vector<std::string> const l_rebuilt = network();
    EXPECT_EQ(twtest::networkFaults(l_rebuilt), std::vector<std::string>{});
    EXPECT_EQ(elements(l_rebuilt), elements(l_read));
    std::size_t l_pipes = 0;
    for (std::string const& l_line : l_rebuilt)
      if (l_line.rfind("solid ", 0) == 0 && l_line.find(" " + l_row.solid) != std::string::npos)
        ++l_pipes;
    // The elbow is of the drawn class too.
    EXPECT_EQ(l_pipes, l_row.diameter == 60.33 ? 2u : 3u);
    EXPECT_EQ(curves(), 0u);
    EXPECT_EQ(posted(), "posted no classless no");

    DocumentSnapshot const l_before(doc());
    pf::RunResult const l_typed = run("-_TW_RebuildPipes\n");
    EXPECT_EQ(containing(l_typed, "end TW_"),
              std::vector<std::string>{"end TW_RebuildPipes success"});
    EXPECT_EQ(DocumentSnapshot(doc()), l_before);
  }
}

// Typed while it is posted, the rebuild runs once, as a command of its own that undo takes
// back to the model read.
TEST_F(RebuildPipesTest, TypedItRunsOnceAndUndoGivesBackTheModelRead) {
  ASSERT_EQ(legacy(drawn("ASME/Sch40", 50, false), 0).exitCode, 0);
  DocumentSnapshot const l_read(doc());
  pf::RunResult const l_typed = run("-_TW_RebuildPipes\n");
  EXPECT_EQ(containing(l_typed, "end TW_"),
            std::vector<std::string>{"end TW_RebuildPipes success"});
  EXPECT_EQ(twtest::networkFaults(network()), std::vector<std::string>{});
  EXPECT_EQ(posted(), "posted no classless no");
  ASSERT_EQ(containing(run("_Undo\n"), "end Undo"), std::vector<std::string>{"end Undo success"});
  EXPECT_EQ(DocumentSnapshot(doc()), l_read);
}

// Its run being empty, TW_RunPostedCommands does what the posted rebuild does and no more; with
// nothing posted it changes nothing.
TEST_F(RebuildPipesTest, RunPostedCommandsRunsThePostedRebuildAndNothingElse) {
  ASSERT_EQ(legacy(drawn("ASME/Sch40", 50, true), 0).exitCode, 0);
  std::vector<std::string> const l_read = twtest::networkLines(printedLines(run("-PF_Network\n")));
  std::size_t const l_objects = doc().LiveObjects().size();
  pf::RunResult const l_run = run("-_TW_RunPostedCommands\n");
  EXPECT_EQ(containing(l_run, "end TW_"),
            std::vector<std::string>{"end TW_RunPostedCommands success"})
      << transcriptOf(l_run);
  EXPECT_TRUE(alerts(l_run).empty()) << transcriptOf(l_run);
  std::vector<std::string> const l_rebuilt = network();
  EXPECT_EQ(twtest::networkFaults(l_rebuilt), std::vector<std::string>{});
  EXPECT_EQ(elements(l_rebuilt), elements(l_read));
  EXPECT_EQ(doc().LiveObjects().size(), l_objects);
  EXPECT_EQ(posted(), "posted no classless no");
  DocumentSnapshot const l_before(doc());
  EXPECT_EQ(containing(run("-_TW_RunPostedCommands\n"), "end TW_"),
            std::vector<std::string>{"end TW_RunPostedCommands success"});
  EXPECT_EQ(DocumentSnapshot(doc()), l_before);
}

// A pipe that cannot be measured or matched ends the run with an alert naming it and a failure
// of the command that ran it; the model stays as it was read, undo recording is on again and
// the rebuild stays posted, with the flag down: the next command runs it and does nothing.
TEST_F(RebuildPipesTest, AFailingRunLeavesTheModelAsReadAndStaysPosted) {
  struct Row {
    char const* name;
    double diameter;
    std::string before;  // script before the next command
    std::vector<std::string> alerts;
  } const l_rows[] = {
      {"a diameter 0.2 % off",
       60.42,
       "",
       {"No pipe class has a pipe of DN50 whose outside diameter is the 60.42 mm measured on "
        "the pipe 'Pipe"}},
      {"a closed solid", -1, "", {"The pipe 'Pipe"}},
      {"the border duplication refused",
       0,
       "@hook DupBorder fail\n",
       {"The following command has failed:\\n\\t-_DupBorder", "The borders of the pipe 'Pipe"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ASSERT_EQ(legacy(drawn("ASME/Sch40", 50, false), l_row.diameter).exitCode, 0);
    DocumentSnapshot const l_read(doc());
    pf::RunResult const l_next = run(l_row.before + "-_TW_SelectWholePipeline\n");
    EXPECT_EQ(containing(l_next, "end TW_"),
              std::vector<std::string>{"end TW_SelectWholePipeline failure"})
        << transcriptOf(l_next);
    // (A snapshot of pipes without class alerts that they cannot be written.)
    for (std::string const& l_alert : l_row.alerts)
      EXPECT_TRUE(has(l_next, "msgbox \"Alert\" \"" + l_alert)) << transcriptOf(l_next);
    EXPECT_FALSE(has(l_next, "Assertion"));
    EXPECT_EQ(DocumentSnapshot(doc()), l_read);
    EXPECT_TRUE(doc().UndoRecordingIsEnabled());
    EXPECT_EQ(posted(), "posted yes classless no");
    pf::RunResult const l_again = run("-_TW_SelectWholePipeline\n");
    EXPECT_EQ(containing(l_again, "end TW_"),
              std::vector<std::string>{"end TW_SelectWholePipeline success"});
    EXPECT_EQ(posted(), "posted no classless no");
    EXPECT_EQ(DocumentSnapshot(doc()), l_read);
  }
}

}  // namespace
}  // namespace rebuild_pipes_test
