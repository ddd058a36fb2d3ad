// The plug-in's shell in the headless host, on a copy of the sample catalog: its commands as
// the host lists them, the commands whose work is not built yet, the menu and the toolbars.
#include <platform/afx.h>
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

// Loads the plug-in and the probe into the headless host and checks the shell around the commands
// through the records a run leaves: command lists, begin and end records, menu results, scripts
// and option page answers. The fixture copies the sample catalog for the suite and starting()
// filters the records by prefix. The derived fixture for the options page reads the settings back
// from the host's profile. Settings live in the plug-in and not in a document, so a test that
// changes the display has to put it back.
class ShellTest : public pf::testing::HostTest {
 protected:
  // Inherited by OptionsPageTest, so it runs once for each of the two suites, and each gets a
  // catalog copy of its own.
  static void SetUpTestSuite() {
    setPlugIns({twtest::plugIn("Tubewright.so"), probePath()});
    s_catalog = twtest::copySample();
    twtest::setLocations(s_catalog);
  }
  static void TearDownTestSuite() {
    // With an error code remove_all reports a failure instead of throwing; the code is not looked
    // at, so a leftover copy does not fail the suite.
    boost::system::error_code l_error;
    boost::filesystem::remove_all(s_catalog, l_error);
  }
  // The records of the run that start with the prefix (indentation dropped).
  static std::vector<std::string> starting(pf::RunResult const& p_run,
                                           std::string const& p_prefix) {
    // An empty prefix matches every record, which the menu test uses to get the whole flow without
    // indentation.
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
  // The count is exact, so a command added to or removed from the plug-in needs a new number here
  // and in the comparison with the unfiltered list.
  ASSERT_EQ(l_commands.size(), 33u);
  // The GUID is part of the expected text because Rhino identifies a command by it; a changed one
  // would make it a different command.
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
      {"TW_Avoidance", "TW_Avoidance is not available yet: the pipeline commands are not built."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.command);
    pf::RunResult const l_run = run(std::string("-_") + l_row.command + "\n");
    EXPECT_EQ(twtest::printedLines(l_run), std::vector<std::string>{l_row.message});
    // The failure has to show in the end record as well as in the message, and in the exit code,
    // which is 0 for a run that succeeds.
    EXPECT_EQ(starting(l_run, "end ").back(), std::string("end ") + l_row.command + " failure");
    EXPECT_EQ(l_run.exitCode, 6);
  }
}

TEST_F(ShellTest, RunPostedCommandsWithNothingPostedSucceeds) {
  pf::RunResult const l_run = run("-_TW_RunPostedCommands\n");
  // Comparing the full list shows that no other command was run along the way.
  EXPECT_EQ(starting(l_run, "end "), std::vector<std::string>{"end TW_RunPostedCommands success"});
  EXPECT_EQ(l_run.exitCode, 0);
}

TEST_F(ShellTest, AMenuItemCancelsTheWaitingCommandAndRunsItsCommandTyped) {
  // PF_Points takes 1,2 and is waiting for its next point when the menu item arrives.
  pf::RunResult const l_run = run("PF_Points 1,2\n@menu 32782\n");
  std::vector<std::string> const l_flow = starting(l_run, "");
  // Gives the position of a record, or the size of the flow when it is absent. In the chain below
  // an absent record is therefore not less than anything, and the last comparison with the size
  // covers the end of the chain.
  auto const l_at = [&l_flow](std::string const& p_record) {
    return std::find(l_flow.begin(), l_flow.end(), p_record) - l_flow.begin();
  };
  std::string const l_menu = "menu 32782 Tubewright -> 1";
  // In a Rhino macro "!" cancels the running command and "_" marks an English command name.
  std::string const l_script = "script \"!_TW_Avoidance\"";
  ASSERT_LT(l_at(l_menu), static_cast<long>(l_flow.size())) << twtest::transcriptOf(l_run);
  EXPECT_LT(l_at("prompt \"Point ( Print=Yes  Mode=A  Add=No  Reset )\" !"),
            l_at("end PF_Points cancel"));
  EXPECT_LT(l_at("end PF_Points cancel"), l_at(l_script));
  EXPECT_LT(l_at(l_script), l_at("begin TW_Avoidance interactive"));
  EXPECT_LT(l_at("begin TW_Avoidance interactive"), l_at("end TW_Avoidance failure"));
  EXPECT_LT(l_at("end TW_Avoidance failure"), static_cast<long>(l_flow.size()));
  // The point read before the cancel is still printed, ahead of the message of the failing
  // command.
  EXPECT_EQ(twtest::printedLines(l_run),
            (std::vector<std::string>{"point 1,2,0",
                                      "TW_Avoidance is not available yet: "
                                      "the pipeline commands are not built."}));
}

TEST_F(ShellTest, AMenuItemWithoutACommandRunsAtOnceAndAnUnknownItemGivesZero) {
  pf::RunResult const l_run = run("@menu 32783\n@menu 32784\n@echo \"after\"\n");
  std::vector<std::string> const l_menus = starting(l_run, "menu ");
  EXPECT_EQ(l_menus,
            (std::vector<std::string>{"menu 32783 Tubewright -> 1", "menu 32784 Tubewright -> 0"}));
  // Two menu items but one script: the unknown item, answered with 0, starts nothing.
  EXPECT_EQ(starting(l_run, "script "), std::vector<std::string>{"script \"!_TW_About\""});
  EXPECT_EQ(starting(l_run, "end "), std::vector<std::string>{"end TW_About success"});
}

TEST_F(ShellTest, TheToolbarFileBesideThePlugInShowsBothToolbars) {
  EXPECT_EQ(RhinoUiToolBarManager().shownToolBars(),
            (std::vector<std::wstring>{L"Tubewright", L"Catalog"}));
  int const l_index = RhinoUiToolBarManager().CollectionIndex(
      pf::utf8ToWide(twtest::plugIn("Tubewright.tb")).c_str(), false);
  // The index is negative when the toolbar file is not loaded, and must not be used to fetch the
  // collection then.
  ASSERT_GE(l_index, 0);
  CRhinoUiToolBar const* l_catalog =
      RhinoUiToolBarManager().Collection(l_index)->FindToolBar(L"Catalog", false);
  ASSERT_TRUE(l_catalog);
  EXPECT_EQ(l_catalog->buttons().front().macro, L"!_TW_CC_CreateItem");
}

// The plug-in's application object enables control containment when it starts.
TEST_F(ShellTest, TheApplicationObjectEnablesControlContainment) {
  std::vector<CWinApp*> const l_apps = pf::ui::applications();
  // One application object with the flag is enough; the check does not tell which module it
  // belongs to.
  EXPECT_TRUE(std::any_of(l_apps.begin(), l_apps.end(), [](CWinApp* p_app) {
    return p_app->ModuleState()->m_bControlContainer;
  }));
}

class OptionsPageTest : public ShellTest {
 protected:
  // The plug-in's settings as it saves them now, and one of them read back.
  static int savedDisplay() {
    // Saving first makes the profile hold the plug-in's present value and not an older one. The -1
    // cannot be mistaken for the two values expected, 0 for DN and 1 for NPS.
    CRhinoProfileContext& l_profile = host().profile();
    pf::findPlugIn(L"Tubewright")->SaveProfile(L"Tubewright", l_profile);
    int l_display = -1;
    EXPECT_TRUE(l_profile.LoadProfileInt(L"Tubewright", L"PreferedNSdisplay", l_display));
    return l_display;
  }
  // The count of characters of a saved list of texts ("<entry>#") in a section.
  static int savedCount(wchar_t const* p_section, wchar_t const* p_entry) {
    // Unlike savedDisplay() this only reads, so the caller has to save the plug-in or the command
    // first.
    int l_count = -1;
    EXPECT_TRUE(host().profile().LoadProfileInt(p_section, p_entry, l_count));
    return l_count;
  }
};

TEST_F(OptionsPageTest, SwitchesToNpsAndEditsATemplate) {
  EXPECT_EQ(savedDisplay(), 0);
  // The answer is queued before _Options opens the page. Item 11003 selects NPS, and 11002 selects
  // DN again further down.
  pf::RunResult const l_run =
      run("@answer options page \"Tubewright Options\" check 11003 set 11037=\"East % m\" ok\n"
          "_Options\n");
  EXPECT_EQ(starting(l_run, "options "),
            std::vector<std::string>{"options page \"Tubewright Options\" check 11003 set "
                                     "11037=\"East % m\" -> ok"});
  EXPECT_EQ(savedDisplay(), 1);
  // The templates are kept by the command in its own profile section, so it is the command that
  // has to save them. "East % m" has 8 characters, the count expected for the x format.
  CRhinoCommand* const l_iso = pf::findCommand(L"TW_Iso3D");
  l_iso->SaveProfile(L"Tubewright\\TW_Iso3D", host().profile());
  EXPECT_EQ(savedCount(L"Tubewright\\TW_Iso3D", L"x format string#"), 8);
  EXPECT_EQ(savedCount(L"Tubewright\\TW_Iso3D", L"y format string#"), 8);
  // The page shows what is current: NPS checked; DN back.
  run("@answer options page \"Tubewright Options\" check 11002 ok\n_Options\n");
  // Back to DN, the state that the cancel test expects to find unchanged.
  EXPECT_EQ(savedDisplay(), 0);
}

TEST_F(OptionsPageTest, CancelledOrUnansweredChangesNothing) {
  // One answer for two _Options: the second page has none waiting and is recorded as cancelled
  // with no actions.
  pf::RunResult const l_run =
      run("@answer options page \"Tubewright Options\" check 11003 cancel\n_Options\n_Options\n");
  EXPECT_EQ(starting(l_run, "options "),
            (std::vector<std::string>{"options page \"Tubewright Options\" check 11003 -> cancel",
                                      "options page \"Tubewright Options\" -> cancel"}));
  EXPECT_EQ(savedDisplay(), 0);
}

TEST_F(OptionsPageTest, ShowAllAlertsSwitchesTheSilencedAlertsOn) {
  CRhinoProfileContext& l_profile = host().profile();
  // The count is in characters and the buffer length in bytes: 2 characters of two bytes each make
  // the 4 bytes saved below.
  l_profile.SaveProfileInt(L"Tubewright", L"DisabledAlerts#", 2);
  unsigned char const l_bytes[] = {'a', 0, '|', 0};
  l_profile.SaveProfileBuffer(L"Tubewright", L"DisabledAlerts", l_bytes, 4);
  pf::findPlugIn(L"Tubewright")->LoadProfile(L"Tubewright", l_profile);
  pf::findPlugIn(L"Tubewright")->SaveProfile(L"Tubewright", l_profile);
  // Shows that the list was really loaded; without this, the 0 at the end could also come from a
  // list that was never there.
  EXPECT_EQ(savedCount(L"Tubewright", L"DisabledAlerts#"), 2);
  pf::RunResult const l_run =
      run("@answer options page \"Tubewright Options\" click 11001 ok\n_Options\n");
  EXPECT_NE(twtest::transcriptOf(l_run).find(
                "msgbox \"Alert\" \"All disabled alerts have been enabled.\" OK -> OK"),
            std::string::npos)
      << twtest::transcriptOf(l_run);
  // The click changes the plug-in's own list, which reaches the profile only by saving again.
  pf::findPlugIn(L"Tubewright")->SaveProfile(L"Tubewright", l_profile);
  EXPECT_EQ(savedCount(L"Tubewright", L"DisabledAlerts#"), 0);
}

}  // namespace
