#pragma once
// Host tests of the commands that change placed elements in place (TW_ChangeElbows, TW_Replace,
// TW_TurnAround): the serials of the placed components and of new objects, and the check that a
// refused or cancelled command leaves the document and its network as they were.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "placing.h"

namespace twtest {

class ComponentEditTest : public PlacingHostTest {
 protected:
  // The serials of the placed components, in document order.
  std::vector<std::string> components() {
    std::vector<std::string> l_serials;
    for (std::string const& l_line : printedLines(run("-PF_Network\n"), "element #"))
      if (l_line.find(" component ") != std::string::npos)
        l_serials.push_back(l_line.substr(9, l_line.find(' ', 9) - 9));
    return l_serials;
  }
  // A row of a refusal table: the input run after the fixture, the command's end and a part of
  // each message box.
  struct Refusal {
    char const* name;
    std::string fixture;
    std::string input;
    char const* end;
    std::vector<std::string> messages;
  };
  // The input run after the fixture ends the command as given, with the message boxes given,
  // drawing on, and the document and its network as they were.
  void expectUnchanged(std::string const& p_fixture, std::string const& p_input,
                       std::string const& p_command, std::string const& p_end,
                       std::vector<std::string> const& p_messages) {
    run(p_fixture);
    std::vector<std::string> const l_network = checkedElements();
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run(p_input);
    EXPECT_EQ(outcome(l_run, p_command), p_end) << transcriptOf(l_run);
    EXPECT_TRUE(showsMessages(l_run, p_messages));
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);
    EXPECT_EQ(checkedElements(), l_network);
  }
};

}  // namespace twtest
