// The update-actions dialog through the host: rows per kind with differences, the list hidden
// when it would offer no choice, the "Apply to all types" group, and the chosen actions.
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

class UpdateActionsHostTest : public twtest::SampleHostTest {};

TEST_F(UpdateActionsHostTest, RowsGroupAndChosenActions) {
  struct Row {
    char const* name;
    std::string flags;
    std::string answer;
    std::string printed;
    bool refused;  // an action of the answer was refused
  } const l_rows[] = {
      {"one kind: the list is hidden, the group chooses", "00006", "radio 11040 0 0 ok",
       "chosen 0 0 0 0 2", true},
      {"one kind, Update model in the group", "07000", "click 11041 ok", "chosen 0 1 0 0 0", false},
      {"two rows offering only Update catalog: hidden", "06006", "radio 11040 0 0 ok",
       "chosen 0 2 0 0 2", true},
      {"a row keeps Update catalog when its button is clicked", "06007", "radio 11040 0 0 ok",
       "chosen 0 2 0 0 2", false},
      {"rows with other buttons: a row chooses", "07006", "radio 11040 0 0 ok", "chosen 0 1 0 0 2",
       false},
      {"Create catalog in the group disables the list", "07006", "click 11043 radio 11040 0 0 ok",
       "chosen 0 4 0 0 4", true},
      {"Update model after Create catalog enables it again", "07007",
       "click 11043 click 11041 radio 11040 1 1 ok", "chosen 0 1 0 0 2", false},
      {"Update model is offered only by every row", "07006", "click 11041 ok", "chosen 0 2 0 0 2",
       true},
      {"a row number past what an int holds is refused", "07006",
       "radio 11040 99999999999 0 radio 11040 0 0 ok", "chosen 0 1 0 0 2", true},
      {"cancelled", "07006", "cancel", "cancelled", false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run("@answer dialog 11011 " + l_row.answer +
                                    "\n-_TWP_ChooseUpdateActions \"" + l_row.flags + "\"\n");
    EXPECT_EQ(twtest::printedLines(l_run), std::vector<std::string>{l_row.printed});
    EXPECT_EQ(has(l_run, "refused"), l_row.refused);
  }
}

// A dialog left unanswered at an open is cancelled once: the question ends there, the model is
// read and kept as it is.
TEST_F(UpdateActionsHostTest, ACancelAtAnOpenEndsTheQuestion) {
  std::string const l_file = temporaryFolder() + "/unanswered.3dm";
  run("-_TWP_Refs \"ASME/Sch40\" 50 1\n-_Save \"" + l_file +
      "\"\n-_TWP_SetOD \"ASME/Sch40\" 50 61\n");
  pf::RunResult const l_open = run("-_Open \"" + l_file + "\"\n");
  EXPECT_EQ(containing(l_open, "dialog 11011 \"Choose update actions\" -> cancel").size(), 1u)
      << twtest::transcriptOf(l_open);
  EXPECT_FALSE(has(l_open, "starved-limit"));
  EXPECT_TRUE(containing(l_open, "msgbox \"Alert\"").empty()) << twtest::transcriptOf(l_open);
  EXPECT_TRUE(has(l_open, "read " + l_file + " ok"));
  EXPECT_EQ(l_open.exitCode, 0);
}

}  // namespace
