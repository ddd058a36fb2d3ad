// The "Attributes" page in the host's properties panel: its rows, pending edits, the save
// question on a new selection, and XF_SetValues writing what the page holds.
#include <platform/ui/pages.h>

#include "fixture.h"

using namespace extrafield_test;

namespace {

// Tests drive the panel with script lines and then check two sides: the row records, which show
// what the page displays, and the user strings stored on the objects.
struct Page : ExtrafieldTest {
  void SetUp() override {
    ExtrafieldTest::SetUp();
    loadSample();
  }
  // Plain points at x = 0, 1, 2 with those codes (empty: none).
  void addPoints(std::vector<std::wstring> const& p_codes) {
    // Ids are appended, so a test that starts a new document must clear a_ids first. Entry 0 is
    // the object the scripts select as #1, entry 1 is #2.
    for (std::size_t l_i = 0; l_i < p_codes.size(); ++l_i) {
      CRhinoObject* const l_object = doc().AddPointObject(ON_3dPoint(double(l_i), 0, 0));
      // An empty code stores no string at all, so the page sees a missing value and not an empty
      // one.
      if (!p_codes[l_i].empty()) setUserString(l_object, L"Tag:code", p_codes[l_i].c_str());
      a_ids.push_back(l_object->Attributes().m_uuid);
    }
  }
  std::string stored(std::size_t p_index, wchar_t const* p_name) {
    CRhinoObject const* const l_object = doc().LookupObject(a_ids.at(p_index));
    if (!l_object) return "<gone>";
    ON_wString l_text;
    if (!l_object->Attributes().GetUserString(p_name, l_text)) return "<none>";
    return pf::wideToUtf8(l_text.Std());
  }
  // The `row` records of the run, without the leading "row ".
  static std::vector<std::string> rows(pf::RunResult const& p_run) {
    std::vector<std::string> l_rows;
    // Comparing rfind at position 0 with 0 is a prefix test; records with "row " further in are
    // left out.
    for (std::string const& l_record : p_run.records)
      if (l_record.rfind("row ", 0) == 0) l_rows.push_back(l_record.substr(4));
    return l_rows;
  }
  // The last row record of that label.
  static std::string row(pf::RunResult const& p_run, std::string const& p_label) {
    std::string l_found = "<no row>";
    // The search runs on to the end, so after several "@panel rows" the newest state wins. The
    // quotes and spaces around the label keep a longer label from matching.
    for (std::string const& l_row : rows(p_run))
      if (l_row.find(" \"" + p_label + "\" ") != std::string::npos) l_found = l_row;
    return l_found;
  }
  // Ids and not pointers, because they still find an object after it has been replaced.
  std::vector<ON_UUID> a_ids;
};

}  // namespace

TEST_F(Page, RowsNestUnderTheirCategoriesAndHideWhatNoShownObjectHas) {
  // The codes differ so that "code" shows "(varies)", while the shared layer shows its name and
  // "count", which neither point has, shows "(no value)". The "prefix" row shows "P" although
  // neither point stores one.
  addPoints({L"a", L"b"});
  // Each row record begins with its nesting depth: "Deep" is at 0, its subcategory "b" at 1 and
  // the attribute "c" at 2.
  pf::RunResult const l_run = run("@select #1 #2\n@panel open\n@panel rows\n");
  EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
  // Categories in the order their first attribute was declared; the probe's attributes are
  // hidden (no shown object carries its user data), their separators stay.
  EXPECT_EQ(rows(l_run), (std::vector<std::string>{
                             "0 separator \"Zeta\" \"\" shown editable",
                             "1 edit \"note\" \"(no value)\" shown editable",
                             "1 edit \"only\" \"\" hidden editable",
                             "1 edit \"broken\" \"\" hidden editable",
                             "0 separator \"Deep\" \"\" shown editable",
                             "1 edit \"d\" \"\" hidden editable",
                             "1 separator \"b\" \"\" shown editable",
                             "2 edit \"c\" \"\" hidden editable",
                             "0 separator \"rhino\" \"\" shown editable",
                             "1 edit \"object_ID\" \"(varies)\" shown readonly",
                             "1 edit \"layer\" \"Default\" shown readonly",
                             "0 separator \"Tag\" \"\" shown editable",
                             "1 edit \"code\" \"(varies)\" shown editable",
                             "1 edit \"count\" \"(no value)\" shown editable",
                             "1 edit \"length\" \"(no value)\" shown editable",
                             "1 combo \"material\" \"(no value)\" shown editable",
                             "1 edit \"label\" \"(no value)\" shown editable",
                             "1 edit \"prefix\" \"P\" shown editable",
                             "0 separator \"Project\" \"\" shown editable",
                             "1 edit \"name\" \"(no value)\" shown readonly",
                             "0 button \"\" \"Set values\" shown editable",
                         }))
      << allRecords(l_run);
}

TEST_F(Page, EditsAreCheckedAndWrittenBySetValues) {
  addPoints({L"x", L"x"});
  // Both points get the same material, so the combo has one common value, "Steel", to open with.
  setUserString(doc().LookupObject(a_ids[0]), L"Tag:material", L"Steel");
  setUserString(doc().LookupObject(a_ids[1]), L"Tag:material", L"Steel");
  // The refused "abc" is followed by a valid "12" in the same box, so the refusal must not block a
  // later edit. Nothing is expected in the objects until the button is clicked.
  pf::RunResult const l_run =
      run("@select #1 #2\n@panel open\n"
          "@panel edit \"count\" \"abc\"\n@panel edit \"count\" \"12\"\n"
          "@panel edit \"code\" \"\"\n"
          "@panel choose \"material\" \"PVC\"\n"
          "@panel edit \"layer\" \"Mine\"\n"
          "@panel click \"Set values\"\n@panel rows\n");
  // Refused edits are recorded but do not make the run fail.
  EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
  EXPECT_TRUE(hasRecord(l_run, "panel refused \"count\" \"abc\""));
  EXPECT_TRUE(hasRecord(l_run, "panel choose \"material\" opened \"Steel\""));
  EXPECT_TRUE(hasRecord(l_run, "panel refused \"layer\" read-only"));
  // One edit on the page is written to both selected objects.
  for (std::size_t l_i : {0u, 1u}) {
    SCOPED_TRACE(l_i);
    EXPECT_EQ(stored(l_i, L"Tag:count"), "12");
    EXPECT_EQ(stored(l_i, L"Tag:material"), "PVC");
    // An emptied box removes no value.
    EXPECT_EQ(stored(l_i, L"Tag:code"), "x");
  }
  // XF_SetValues ran, scripted, from the button.
  bool l_ran = false;
  // The command is started by the button and not by a script line, so it is looked for in the
  // host's event log.
  for (std::string const& l_event : host().eventLog())
    if (l_event.find("XF_SetValues") != std::string::npos) l_ran = true;
  EXPECT_TRUE(l_ran);
}

TEST_F(Page, ANewSelectionOffersToSaveThePendingValues) {
  struct Row {
    char const* name;
    char const* answer;
    std::string first;
    std::string second;
  };
  // The pending "12" belongs to the first object. Yes stores it there, No drops it, and in neither
  // case may it reach the second object, which is the new selection.
  Row const l_rows[] = {
      {"Yes", "Yes", "12", "<none>"},
      {"No", "No", "<none>", "<none>"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The page of the previous row is still open here. Closing it before the new document lets
    // each row begin with a freshly opened page.
    run("@panel close\n-_New\n");
    a_ids.clear();
    // Only the second point has a code, so a "code" row showing "b" proves that the page has moved
    // on to it.
    addPoints({L"", L"b"});
    // The same selection after a command does not refresh; an emptied one keeps the rows.
    pf::RunResult const l_run =
        run("@select #1\n@panel open\n@panel edit \"count\" \"12\"\n-_XF_GetValue \"Tag:code\"\n"
            "@unselect all\n@panel rows\n@answer msgbox " +
            std::string(l_row.answer) + "\n@select #2\n@panel rows\n");
    EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
    auto const l_questions =
        std::count_if(l_run.records.begin(), l_run.records.end(), [](std::string const& p_record) {
          return p_record.find(
                     "msgbox \"\" \"Some attribute values have been changed. Do you "
                     "want to save them ?\" YesNo") != std::string::npos;
        });
    // Exactly one question: neither the command run in between nor the emptied selection may ask.
    // The answer is queued just before the selection of #2, where the question is due.
    EXPECT_EQ(l_questions, 1) << allRecords(l_run);
    EXPECT_EQ(stored(0, L"Tag:count"), l_row.first);
    EXPECT_EQ(stored(1, L"Tag:count"), l_row.second);
    // Holds the rows of both dumps, the first taken with nothing selected and the second after #2
    // was selected.
    std::vector<std::string> const l_rowsSeen = rows(l_run);
    // Before the new selection: the pending text; after: the second object's values.
    EXPECT_NE(
        std::find(l_rowsSeen.begin(), l_rowsSeen.end(), "1 edit \"count\" \"12\" shown editable"),
        l_rowsSeen.end());
    // row() takes the last match, which is the second dump.
    EXPECT_EQ(row(l_run, "code"), "1 edit \"code\" \"b\" shown editable") << allRecords(l_run);
  }
}

TEST_F(Page, TheOldSelectionIsFoundByIdAndGoneObjectsAreSkipped) {
  addPoints({L"", L""});
  // The edit stays pending: the page now holds "7" for two objects, and nothing has been written
  // yet.
  ASSERT_EQ(run("@select #1 #2\n@panel open\n@panel edit \"count\" \"7\"\n").exitCode, 0);
  // Behind the page's back: the first object is replaced, the second deleted.
  CRhinoObject* const l_first = doc().LookupObject(a_ids[0]);
  // The new code is set on a duplicate, so the object the page was opened on never carries it.
  CRhinoObject* const l_copy = l_first->Duplicate();
  CRhinoObjectAttributes l_attributes = l_copy->Attributes();
  l_attributes.SetUserString(L"Tag:code", L"new");
  l_copy->ModifyAttributes(l_attributes, true, false);
  ASSERT_TRUE(doc().ReplaceObject(CRhinoObjRef(l_first), l_copy));
  // The reference is built from a new lookup by id, not from a pointer kept from before.
  ASSERT_TRUE(doc().DeleteObject(CRhinoObjRef(doc().LookupObject(a_ids[1]))));

  // Nothing is selected by this script; the option makes the command work on the objects the page
  // was showing.
  pf::RunResult const l_run = run("-_XF_SetValues _OldSelection=_Yes _Enter\n");
  // One of the two objects no longer exists, and the command must still succeed for the other.
  EXPECT_EQ(l_run.commands.back().result, CRhinoCommand::success) << allRecords(l_run);
  EXPECT_EQ(stored(0, L"Tag:count"), "7");
  // Shows that the count was added to the replacement's own attributes. Writing back attributes
  // remembered from the old object would have lost this code.
  EXPECT_EQ(stored(0, L"Tag:code"), "new");
  EXPECT_EQ(stored(1, L"Tag:count"), "<gone>");
}

TEST_F(Page, OnePageAtATimeAndStrayNotificationsAreHarmless) {
  addPoints({L"a"});
  // The second open must not create another page, which the list count below confirms.
  pf::RunResult const l_run = run("@select #1\n@panel open\n@panel open\n");
  EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
  EXPECT_FALSE(hasRecord(l_run, "Unknown exception thrown."));
  ASSERT_EQ(pf::ui::optionsLists().size(), 1u);
  // This pointer is for use while the panel is open; after the close below no list remains.
  CRhinoUiOptionsListCtrl* const l_list = pf::ui::optionsLists().front();
  // A code the page does not know is left alone; a click from a row that is no button is an
  // error the page reports itself.
  l_list->notify(99, l_list->GetItem(1));
  // Code 0 is the click, sent here from an edit row. The page has to catch the error itself, since
  // no command is running around this call.
  l_list->notify(0, l_list->GetItem(1));
  pf::RunResult const l_after = run("@panel close\n");
  EXPECT_EQ(l_after.exitCode, 0);
  // Two notifications but one alert: the click caused it, and the unknown code 99 stayed silent.
  // Both were sent between script runs, so the count does not rely on the records of the last run.
  EXPECT_EQ(recordsStartingWith("msgbox \"Alert\" \"Unknown exception thrown.\"").size(), 1u);
  EXPECT_TRUE(pf::ui::optionsLists().empty());
}
