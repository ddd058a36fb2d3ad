// Dialogs written in code and the folder chooser, run by a plug-in inside the headless host:
// scripts answer them with @answer lines, the plug-in prints what it read back.
#include <platform/session/session.h>
#include <platform/testing/fixture.h>

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

// Before any test: the widgetkit probe replaces the default plug-in.
struct Setup {
  Setup() { pf::testing::HostTest::setPlugIns({WIDGETKIT_PROBE_PATH}); }
} g_setup;

class WidgetHostTest : public pf::testing::HostTest {
 protected:
  void SetUp() override {
    pf::testing::HostTest::SetUp();
    ASSERT_EQ(0, run("WKP_Reset\n").exitCode);
  }

  // The records of modal UI, prints and starved interactions of a run, in their order.
  static std::vector<std::string> uiRecords(pf::RunResult const& p_run) {
    std::vector<std::string> l_found;
    for (std::string const& l_record : p_run.records) {
      std::string const l_line = l_record.substr(l_record.find_first_not_of(' '));
      for (char const* l_prefix : {"dialog ", "folder ", "print ", "starved"})
        if (l_line.rfind(l_prefix, 0) == 0) l_found.push_back(l_line);
    }
    return l_found;
  }
  static std::string joined(std::vector<std::string> const& p_lines) {
    std::string l_text;
    for (std::string const& l_line : p_lines) l_text += l_line + "\n";
    return l_text;
  }
};

struct ScriptCase {
  char const* name;
  std::string script;
  std::vector<std::string> expected;
  // The answers still queued when the run ends.
  std::size_t leftAnswers;
  // 6: the command was cancelled for want of an answer.
  int exitCode = 0;
};

void PrintTo(ScriptCase const& p_case, std::ostream* p_out) { *p_out << p_case.name; }

}  // namespace

// The form's defaults, as printed.
#define DEFAULTS_FORM_CANCEL \
  "print \"form cancel name=[pipe] changed=0 count=[1] choice=0 clicks=0\""
#define DEFAULTS_KEPT "print \"kept name=[pipe] count=[1] ticked=0 choice=0 branch=[]\""

class WidgetHostCases : public WidgetHostTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(WidgetHostCases, TranscriptAndPrintedValues) {
  ScriptCase const& l_case = GetParam();
  pf::RunResult const l_run = run(l_case.script);
  EXPECT_EQ(l_case.exitCode, l_run.exitCode) << joined(l_run.errors);
  EXPECT_EQ(joined(l_case.expected), joined(uiRecords(l_run))) << joined(l_run.records);
  EXPECT_EQ(l_case.leftAnswers, host().session().answers().size());
}

INSTANTIATE_TEST_SUITE_P(
    Form, WidgetHostCases,
    ::testing::Values(
        // Typed text (the count keeps only its digits), a tick, a radio choice and a tree
        // branch, then OK: the command keeps them.
        ScriptCase{"TypedTickChoiceOk",
                   "@answer dialog \"Probe form\" set 20=\"elbow 90\" set 21=\"12a3\" check 22 "
                   "click 25 tree 27 \"root/b/c\" ok\nWKP_Form\n",
                   {"dialog 0 \"Probe form\" set 20=\"elbow 90\" set 21=\"12a3\" check 22 click 25 "
                    "tree 27 \"root/b/c\" -> ok",
                    "print \"form ok name=[elbow 90] changed=1 count=[123] choice=2 clicks=0\"",
                    "print \"kept name=[elbow 90] count=[123] ticked=1 choice=2 branch=[c]\""},
                   0},
        // The same changes cancelled: the radio group keeps its value, the command keeps
        // nothing.
        ScriptCase{"TypedTickChoiceCancel",
                   "@answer dialog \"Probe form\" set 20=\"elbow 90\" set 21=\"12a3\" check 22 "
                   "click 25 tree 27 \"root/b/c\" cancel\nWKP_Form\n",
                   {"dialog 0 \"Probe form\" set 20=\"elbow 90\" set 21=\"12a3\" check 22 click 25 "
                    "tree 27 \"root/b/c\" -> cancel",
                    "print \"form cancel name=[elbow 90] changed=1 count=[123] choice=0 clicks=0\"",
                    DEFAULTS_KEPT},
                   0},
        // A run kept by OK, the next one cancelled, the last one opens with the kept values
        // and unticks.
        ScriptCase{"KeptThenDiscardedThenUnticked",
                   "@answer dialog \"Probe form\" set 20=\"tee\" check 22 click 24 ok\nWKP_Form\n"
                   "@answer dialog \"Probe form\" set 20=\"cross\" uncheck 22 click 23 cancel\n"
                   "WKP_Form\n"
                   "@answer dialog \"Probe form\" uncheck 22 ok\nWKP_Form\n",
                   {"dialog 0 \"Probe form\" set 20=\"tee\" check 22 click 24 -> ok",
                    "print \"form ok name=[tee] changed=1 count=[1] choice=1 clicks=0\"",
                    "print \"kept name=[tee] count=[1] ticked=1 choice=1 branch=[]\"",
                    "dialog 0 \"Probe form\" set 20=\"cross\" uncheck 22 click 23 -> cancel",
                    "print \"form cancel name=[cross] changed=1 count=[1] choice=1 clicks=0\"",
                    "print \"kept name=[tee] count=[1] ticked=1 choice=1 branch=[]\"",
                    "dialog 0 \"Probe form\" uncheck 22 -> ok",
                    "print \"form ok name=[tee] changed=0 count=[1] choice=1 clicks=0\"",
                    "print \"kept name=[tee] count=[1] ticked=0 choice=1 branch=[]\""},
                   0},
        // The button's handler, found in the map built at run time, ticks the check box.
        ScriptCase{"ButtonHandlerTicksTheCheckBox",
                   "@answer dialog \"Probe form\" click 26 ok\nWKP_Form\n",
                   {"dialog 0 \"Probe form\" click 26 -> ok",
                    "print \"form ok name=[pipe] changed=0 count=[1] choice=0 clicks=1\"",
                    "print \"kept name=[pipe] count=[1] ticked=1 choice=0 branch=[]\""},
                   0},
        // Addressed by id 0, the id of every dialog built in code.
        ScriptCase{"AnsweredById",
                   "@answer dialog 0 check 22 ok\nWKP_Form\n",
                   {"dialog 0 \"Probe form\" check 22 -> ok",
                    "print \"form ok name=[pipe] changed=0 count=[1] choice=0 clicks=0\"",
                    "print \"kept name=[pipe] count=[1] ticked=1 choice=0 branch=[]\""},
                   0},
        // No answer: cancelled, and the interaction counts as starved.
        ScriptCase{"NoAnswerCancels",
                   "WKP_Form\n",
                   {"dialog 0 \"Probe form\" -> cancel", "starved \"Probe form\"",
                    DEFAULTS_FORM_CANCEL, DEFAULTS_KEPT},
                   0,
                   6},
        // The answer line right after the command is run while the dialog is open.
        ScriptCase{"AnswerOnTheNextLine",
                   "WKP_Form\n@answer dialog \"Probe form\" check 22 ok\n",
                   {"dialog 0 \"Probe form\" check 22 -> ok",
                    "print \"form ok name=[pipe] changed=0 count=[1] choice=0 clicks=0\"",
                    "print \"kept name=[pipe] count=[1] ticked=1 choice=0 branch=[]\""},
                   0},
        // An answer for another caption does not fit and stays queued.
        ScriptCase{"AnswerForAnotherDialogWaits",
                   "@answer dialog \"Other form\" check 22 ok\nWKP_Form\n",
                   {"dialog 0 \"Probe form\" -> cancel", "starved \"Probe form\"",
                    DEFAULTS_FORM_CANCEL, DEFAULTS_KEPT},
                   1,
                   6}),
    [](::testing::TestParamInfo<ScriptCase> const& p_info) {
      return std::string(p_info.param.name);
    });

INSTANTIATE_TEST_SUITE_P(
    Folder, WidgetHostCases,
    ::testing::Values(
        ScriptCase{"Chosen",
                   "@answer folder \"/data/icons dir\"\nWKP_Folder\n",
                   {"folder \"\" -> \"/data/icons dir\"", "print \"folder [/data/icons dir]\""},
                   0},
        ScriptCase{"Cancelled",
                   "@answer folder cancel\nWKP_Folder\n",
                   {"folder \"\" -> cancel", "print \"folder none\""},
                   0},
        // Answers are taken in their order; a dialog answer is no folder answer.
        ScriptCase{
            "InOrderAndByKind",
            "@answer dialog \"Probe form\" ok\n@answer folder \"/b\"\n@answer folder \"/c\"\n"
            "WKP_Folder\n",
            {"folder \"\" -> \"/b\"", "print \"folder [/b]\""},
            2},
        // The answer line right after the command is run while the chooser waits.
        ScriptCase{"AnswerOnTheNextLine",
                   "WKP_Folder\n@answer folder \"/next\"\n",
                   {"folder \"\" -> \"/next\"", "print \"folder [/next]\""},
                   0},
        ScriptCase{"NonAsciiPath",
                   "@answer folder \"/data/t\u00fcbes \u00e9\"\nWKP_Folder\n",
                   {"folder \"\" -> \"/data/t\u00fcbes \u00e9\"",
                    "print \"folder [/data/t\u00fcbes \u00e9]\""},
                   0},
        ScriptCase{"NoAnswerCancels",
                   "WKP_Folder\n",
                   {"folder \"\" -> cancel", "starved \"Choose the icon folder\"",
                    "print \"folder none\""},
                   0,
                   6}),
    [](::testing::TestParamInfo<ScriptCase> const& p_info) {
      return std::string(p_info.param.name);
    });

// Unanswered modal UI counts as starved within its command; answered UI does not.
TEST_F(WidgetHostTest, OnlyUnansweredUiIsStarved) {
  struct Row {
    char const* name;
    std::string script;
    int starved;
  };
  for (Row const& l_row : {Row{"form answered", "@answer dialog 0 ok\nWKP_Form\n", 0},
                           Row{"form unanswered", "WKP_Form\n", 1},
                           Row{"folder answered", "@answer folder cancel\nWKP_Folder\n", 0},
                           Row{"folder unanswered", "WKP_Folder\n", 1}}) {
    SCOPED_TRACE(l_row.name);
    run(l_row.script);
    EXPECT_EQ(l_row.starved, host().session().starvedCount());
  }
}
