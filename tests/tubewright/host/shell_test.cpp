// The plug-in's shell in the headless host, on a copy of the sample catalog: its commands as
// the host lists them, the commands whose work is not built yet, the menu and the toolbars.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

class ShellTest : public pf::testing::HostTest {
 protected:
  static void SetUpTestSuite() {
    setPlugIns({twtest::plugIn("Tubewright.so"), probePath()});
    s_catalog = twtest::copySample();
    twtest::setLocations(s_catalog);
  }
  static void TearDownTestSuite() {
    boost::system::error_code l_error;
    boost::filesystem::remove_all(s_catalog, l_error);
  }
  // The records of the run that start with the prefix (indentation dropped).
  static std::vector<std::string> starting(pf::RunResult const& p_run,
                                           std::string const& p_prefix) {
    std::vector<std::string> l_lines;
    for (std::string l_record : p_run.records) {
      l_record.erase(0, l_record.find_first_not_of(' '));
      if (l_record.rfind(p_prefix, 0) == 0) l_lines.push_back(l_record);
    }
    return l_lines;
  }

  static boost::filesystem::path s_catalog;
};

boost::filesystem::path ShellTest::s_catalog;

TEST_F(ShellTest, TheHostListsThePlugInsCommandsWithTheirGuids) {
  std::vector<std::string> const l_commands = starting(run("@commands Tubewright\n"), "command ");
  ASSERT_EQ(l_commands.size(), 33u);
  EXPECT_NE(std::find(l_commands.begin(), l_commands.end(),
                      "command TW_About {401BFA06-BB25-4289-8960-5F4F455EEEAE} Tubewright"),
            l_commands.end());
  EXPECT_NE(std::find(l_commands.begin(), l_commands.end(),
                      "command TW_Util_FixComponentsNames {59CEBFF7-A82B-4A56-83D0-6F12F042A0B4} "
                      "Tubewright"),
            l_commands.end());
  // The host's own and the other plug-in's are listed without a filter.
  std::vector<std::string> const l_all = starting(run("@commands\n"), "command ");
  EXPECT_GT(l_all.size(), 33u);
}

TEST_F(ShellTest, ACommandWhoseWorkIsNotBuiltFailsNamingIt) {
  struct Row {
    char const* command;
    char const* message;
  } const l_rows[] = {
      {"TW_CreatePipeline",
       "TW_CreatePipeline is not available yet: the pipeline commands are "
       "not built."},
      {"TW_CC_SetStereotypes",
       "TW_CC_SetStereotypes is not available yet: the catalog and "
       "utility commands are not built."},
      {"TW_UpdateFromCatalogs",
       "TW_UpdateFromCatalogs is not available yet: the catalog updates "
       "are not built."},
      {"TW_Iso3D", "TW_Iso3D is not available yet: the isometric drawings are not built."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.command);
    pf::RunResult const l_run = run(std::string("-_") + l_row.command + "\n");
    EXPECT_EQ(twtest::printedLines(l_run), std::vector<std::string>{l_row.message});
    EXPECT_EQ(starting(l_run, "end ").back(), std::string("end ") + l_row.command + " failure");
    EXPECT_EQ(l_run.exitCode, 6);
  }
}

TEST_F(ShellTest, RunPostedCommandsWithNothingPostedSucceeds) {
  pf::RunResult const l_run = run("-_TW_RunPostedCommands\n");
  EXPECT_EQ(starting(l_run, "end "), std::vector<std::string>{"end TW_RunPostedCommands success"});
  EXPECT_EQ(l_run.exitCode, 0);
}

}  // namespace
