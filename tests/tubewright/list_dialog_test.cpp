// The list chooser answered as the designer would: preselection from recent names, OK enabled
// by the designer's selections only, one or several items, Ctrl+A, double clicks, cancel.

#include <iterator>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform/session/session.h>

#include "gui/ListDialog.h"

namespace {

using gui::ListDialog;

// Runs the list chooser through a table of scripted answers. For each row a new session is given
// the answers first, then the chooser is called, and what it returns is turned into positions in
// the item list and compared with the row. Call picks the entry point: Single and Several both go
// to choose and differ only in its single-selection flag, while ChooseSeveral goes to
// chooseSeveral. A cancelled dialog arrives as the exception ListDialog::Cancel, not as an empty
// result.
enum class Call { Single, Several, ChooseSeveral };

TEST(ListChooser, ChoicesDrivenByAnswers) {
  // DN 65 stands at positions 1 and 3, so the rows can tell an entry from its name.
  ListDialog::Items const l_items{L"DN 50", L"DN 65", L"DN 80", L"DN 65"};
  struct Row {
    char const* a_name;
    Call a_call;
    std::list<std::wstring> a_recent;
    // Played in order. A second answer is needed where the first leaves the dialog open, as when
    // OK follows a Ctrl+A that cleared the selection.
    std::vector<std::string> a_answers;
    bool a_cancelled;
    // Positions in list order, not in the order of selection: the answer "3,1" gives {1, 3}.
    std::vector<int> a_chosen;
  } const l_rows[] = {
      {"no recent match: OK stays disabled", Call::Single, {L"DN 90"}, {"dialog ok"}, true, {}},
      {"no recent match, then a selection",
       Call::Single,
       {L"DN 90"},
       {"dialog select 11009 1 ok"},
       false,
       {1}},
      {"preselected: OK still disabled", Call::Single, {L"DN 80"}, {"dialog ok"}, true, {}},
      {"a double click confirms",
       Call::Single,
       {L"DN 80"},
       {"dialog dblclick 11009 0 cancel"},
       false,
       {0}},
      {"the first recent name that matches",
       Call::Several,
       {L"DN 90", L"DN 80", L"DN 50"},
       {"dialog select 11009 +0 ok"},
       false,
       {0, 2}},
      {"Shift-click in single mode keeps the caret",
       Call::Single,
       {},
       {"dialog select 11009 0-2 ok"},
       false,
       {2}},
      {"Ctrl+A clears: OK does nothing until a new selection",
       Call::ChooseSeveral,
       {},
       {"dialog select 11009 0,1 key 11009 Ctrl+A ok", "dialog select 11009 3 ok"},
       false,
       {3}},
      {"no Ctrl+A in single mode",
       Call::Single,
       {},
       {"dialog select 11009 1 key 11009 Ctrl+A ok"},
       false,
       {1}},
      {"several", Call::ChooseSeveral, {}, {"dialog select 11009 3,1 ok"}, false, {1, 3}},
      {"duplicate names are their own entries",
       Call::Single,
       {L"DN 65"},
       {"dialog select 11009 3 ok"},
       false,
       {3}},
      {"cancel", Call::Single, {}, {"dialog select 11009 1 cancel"}, true, {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.a_name);
    pf::Session l_session;
    // Queued before the call, since the chooser returns only once it has been answered.
    for (std::string const& l_answer : l_row.a_answers)
      l_session.pushAnswer(pf::parseAnswer(l_answer, "test"));
    std::vector<int> l_chosen;
    bool l_cancelled = false;
    try {
      ListDialog::Chosen const l_result =
          l_row.a_call == Call::ChooseSeveral
              ? ListDialog::chooseSeveral(L"Choose ND", l_items, boost::none)
              : ListDialog::choose(L"Choose ND", l_items, l_row.a_recent,
                                   l_row.a_call == Call::Single, std::wstring(L"ND chooser"));
      // The result holds iterators into l_items, so the distance from the beginning separates the
      // two equal names.
      for (auto const& l_it : l_result)
        l_chosen.push_back(static_cast<int>(std::distance(l_items.begin(), l_it)));
    } catch (ListDialog::Cancel const&) {
      l_cancelled = true;
    }
    EXPECT_EQ(l_row.a_cancelled, l_cancelled);
    EXPECT_EQ(l_row.a_chosen, l_chosen);
    EXPECT_EQ(l_session.refusedCount(), 0);
    ASSERT_FALSE(l_session.records().empty());
  }
}

}  // namespace
