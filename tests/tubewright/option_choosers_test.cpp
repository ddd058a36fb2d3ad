// The map, nominal-diameter and angle-value options with their choosers answered as the
// designer would, and the combination chooser: what each choice selects, prefers and calls,
// and what a cancel keeps.

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform/afx.h>
#include <platform/session/session.h>
#include <platform/ui/modal.h>

#include "../support/Assertion.h"
#include "AngleOption.h"
#include "AngleValues.h"
#include "NdOption.h"
#include "OptionMapItem.h"
#include "chooseNDcombination.h"
#include "fixture.h"
#include "gui/AngleListDialog.h"
#include "gui/ListDialog.h"
#include "nominalSize/io/Key.h"

namespace tubewright_test {
namespace {

namespace pipe = pipingStandard::pipe;
// The first instantiation has text keys, which may hold slashes, and the second has float keys,
// which must be turned into text before a chooser can show them.
typedef tw::OptionMapItem<pipe::Class::Registry::Map> PipeOption;
typedef tw::OptionMapItem<tw::AngleMap> AngleItem;

// The text of the selected item of a tree view, empty without one.
std::wstring selectedText(HWND p_tree) {
  wchar_t l_text[64] = {};
  TVITEMW l_item;
  // The structure is not initialised; the mask tells the control which fields to read, so only the
  // handle and the text buffer have to be set.
  l_item.mask = TVIF_HANDLE | TVIF_TEXT;
  l_item.hItem = pf::win32::treeSelection(p_tree);
  l_item.pszText = l_text;
  l_item.cchTextMax = 64;
  // Without a selected item the handle is null and the condition ends there, before any message is
  // sent.
  if (!l_item.hItem || !::SendMessageW(p_tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&l_item)))
    return L"";
  return l_text;
}

// What an open dialog shows when the answers given ran out.
struct Seen {
  std::wstring tree;
  std::wstring treeSelection;
  std::vector<std::wstring> list;
  std::wstring edit;
  // Control id of the button that Enter would press; it stays 0 if no look found a default button.
  int defaultButton = 0;
  // One inner list per visible combo box, in the order in which the dialog's children are listed.
  std::vector<std::vector<std::wstring>> combos;
  std::vector<std::wstring> statics;
  bool okEnabled = false;
  // Looks since the last call of answer(); 0 means that the given answers closed the dialog by
  // themselves.
  int looks = 0;
};

class OptionChoosersTest : public StandardsTest {
 protected:
  // The directive runner captures this fixture, so it is removed first. The catalogue instance and
  // the angle values are global and would otherwise reach the next test; MapOptionConstruction,
  // for one, expects to start without angles.
  void TearDown() override {
    pf::ui::setDirectiveRunner(nullptr);
    pipe::Class::Catalogue::Set_Instance(nullptr);
    tw::setAngleValues({});
    StandardsTest::TearDown();
  }
  // Plays the answers; when they run out with a dialog open, looks at it and answers the next
  // of p_then (none left: the default, cancel).
  void answer(std::vector<std::string> const& p_answers, std::vector<std::string> p_then = {}) {
    for (std::string const& l_answer : p_answers)
      a_session.pushAnswer(pf::parseAnswer(l_answer, "test"));
    // Forgets what an earlier dialog of the same test showed, so that a check after update()
    // cannot pass on old contents.
    a_seen = Seen();
    // The list is captured by copy because the runner is called during a later update(), when the
    // parameters of this call are gone.
    pf::ui::setDirectiveRunner([this, p_then] {
      look();
      // look() has already counted itself, so look 1 takes p_then[0]. With one follow-up, a second
      // look gives 2 > 1 and returns false, which leaves the dialog to the default.
      if (a_seen.looks > static_cast<int>(p_then.size())) return false;
      a_session.pushAnswer(
          pf::parseAnswer(p_then[static_cast<std::size_t>(a_seen.looks - 1)], "test"));
      return true;
    });
  }
  // Reads the dialog through its child windows and finds it as the parent of the focused control,
  // so it needs no handle from the code under test. A later look overwrites an earlier one, and
  // a_seen ends up holding the last.
  void look() {
    ++a_seen.looks;
    HWND const l_dialog = ::GetParent(::GetFocus());
    ASSERT_TRUE(l_dialog) << "no control of the open dialog has the focus";
    // These lists are appended to below and would hold the contents of two looks without the
    // clearing; the single values are simply overwritten.
    a_seen.combos.clear();
    a_seen.statics.clear();
    a_seen.list.clear();
    for (HWND const l_child : pf::win32::children(l_dialog)) {
      pf::win32::WindowInfo const l_info = pf::win32::windowInfo(l_child);
      if (l_info.className == L"SysTreeView32") {
        a_seen.tree = pf::win32::treeText(l_child);
        a_seen.treeSelection = selectedText(l_child);
      } else if (l_info.className == L"ListBox") {
        auto const l_count = ::SendMessageW(l_child, LB_GETCOUNT, 0, 0);
        for (LRESULT l_i = 0; l_i < l_count; ++l_i) {
          wchar_t l_text[64] = {};
          ::SendMessageW(l_child, LB_GETTEXT, static_cast<WPARAM>(l_i),
                         reinterpret_cast<LPARAM>(l_text));
          a_seen.list.push_back(l_text);
        }
      } else if (l_info.className == L"Edit") {
        a_seen.edit = l_info.text;
      } else if (l_info.className == L"ComboBox" && l_info.visible) {
        // Hidden combo boxes are skipped, so the number of inner lists is the number of rows that
        // the chooser really offers.
        a_seen.combos.push_back(pf::win32::comboItems(l_child));
      } else if (l_info.className == L"Static" && l_info.visible && l_info.id != 0xFFFF) {
        // Statics with the id 0xFFFF are left out, so that the list holds only those with an id of
        // their own, such as the row labels of the combination chooser.
        a_seen.statics.push_back(l_info.text);
      } else if (l_info.className == L"Button" &&
                 (l_info.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        // The mask in the condition isolates the button type, since the style word carries other
        // flags as well.
        a_seen.defaultButton = l_info.id;
      }
      // Kept out of the chain above because the OK button also matches the class test for buttons,
      // whether or not it is the default one.
      if (l_info.id == IDOK) a_seen.okEnabled = l_info.enabled;
    }
  }

  // One session serves the whole test, so its records and its refusal count add up over all rows
  // of a table.
  pf::Session a_session;
  Seen a_seen;
};

// The classes must exist before the option is built, since the default is an iterator found in the
// catalogue's map. The callback collects keys across all three updates, which lets the last check
// see that the cancelled one added nothing.
TEST_F(OptionChoosersTest, MapOptionThroughTheTreeChooser) {
  std::unique_ptr<pipe::Class> const l_a(new pipe::Class(L"A")),
      l_asme(new pipe::Class(L"ASME/Sch40")), l_en(new pipe::Class(L"EN/S1"));
  pipe::Class::Catalogue* const l_catalogue = pipe::Class::Get_Catalog();
  std::vector<std::wstring> l_called;
  PipeOption l_option(
      L"Pipes", l_catalogue, [&](PipeOption::Position p) { l_called.push_back(p->first); },
      l_catalogue->a_items->find(L"A"), false, L"Choose pipe class");

  // Slashes are shown as colons; the current value is preselected.
  answer({}, {"dialog tree 11014 \"ASME:Sch40\" ok"});
  l_option.update();
  EXPECT_EQ(a_seen.tree, L"A [0,0]\nASME:Sch40 [0,0]\nEN:S1 [0,0]\n");
  EXPECT_EQ(a_seen.treeSelection, L"A");
  // The answer named the entry with a colon, but the selected key has its slash back: the shown
  // text is only a display form.
  EXPECT_EQ(*l_option.get_selectedKey(), L"ASME/Sch40");
  EXPECT_EQ(l_called, std::vector<std::wstring>{L"ASME/Sch40"});
  EXPECT_EQ(pipe::Class::Default(), l_asme.get());  // preferred

  // Cancel keeps the value and calls nothing; a double click on a leaf chooses it.
  answer({"dialog tree 11014 \"EN:S1\" cancel"});
  l_option.update();
  EXPECT_EQ(*l_option.get_selectedKey(), L"ASME/Sch40");
  // The cancel was among the given answers, so the dialog closed without ever running out of them.
  EXPECT_EQ(a_seen.looks, 0);
  answer({"dialog dblclick 11014 \"EN:S1\""});
  l_option.update();
  EXPECT_EQ(*l_option.get_selectedKey(), L"EN/S1");
  EXPECT_EQ(l_called, (std::vector<std::wstring>{L"ASME/Sch40", L"EN/S1"}));
  EXPECT_EQ(a_session.refusedCount(), 0);
}

TEST_F(OptionChoosersTest, MapOptionConstruction) {
  {
    // A map of its own keeps the bad key out of the shared registry. The null class does no harm
    // here, because the constructor throws over the key.
    pipe::Class::Registry::Map l_map{{L"Bad Name", nullptr}};
    pipe::Class::Catalogue::PreferedList l_prefered;
    pipe::Class::Catalogue l_catalogue(&l_map, &l_prefered);
    // Caught by hand rather than with EXPECT_THROW, because the message must name the offending
    // key.
    try {
      PipeOption l_option(
          L"Pipes", &l_catalogue, [](PipeOption::Position) {}, false, L"P");
      ADD_FAILURE() << "a key with a blank was accepted";
    } catch (nominalSize::BadCatalogKeys<std::wstring> const& l_e) {
      EXPECT_EQ(l_e.message(), L"The following keys contain unaccepted characters:\n\t- Bad Name.");
    }
  }
  // No entry to select: an empty catalogue, or the map's end as the default.
  EXPECT_EQ(twtest::assertionOf([] {
              AngleItem(
                  L"Bend", tw::angleCatalog(), [](AngleItem::Position) {}, false, L"A");
            }),
            L"get_selected() != a_domain.end()");
  // With one class registered the catalogue is not empty, so the assertion that follows can only
  // come from the end iterator given as the default.
  std::unique_ptr<pipe::Class> const l_a(new pipe::Class(L"A"));
  pipe::Class::Catalogue* const l_catalogue = pipe::Class::Get_Catalog();
  EXPECT_EQ(twtest::assertionOf([&] {
              PipeOption(
                  L"Pipes", l_catalogue, [](PipeOption::Position) {}, l_catalogue->a_items->end(),
                  false, L"P");
            }),
            L"get_selected() != a_domain.end()");
  // An angle shows its lexical text; narrowing re-selects.
  tw::setAngleValues({22.5f, 45.f, 90.f});
  // No default is given, so the first angle, 22.5, is selected.
  AngleItem l_bend(
      L"Bend", tw::angleCatalog(), [](AngleItem::Position) {}, false, L"A");
  EXPECT_EQ(AngleItem::KeyText(l_bend.get_selected()->first), L"22.5");
  l_bend.select(45.f);
  EXPECT_EQ(AngleItem::KeyText(l_bend.get_selected()->first), L"45");
  // Removing everything above 30 takes out 45, the selected angle, and 90; the selection falls
  // back to 22.5, the only one left.
  l_bend.removeAbove(30.f);
  EXPECT_EQ(*l_bend.get_selectedKey(), 22.5f);
}

TEST_F(OptionChoosersTest, AngleOptionThroughTheTreeChooser) {
  tw::setAngleValues({22.5f, 45.f, 90.f});
  std::vector<float> l_called;
  AngleItem l_bend(
      L"Bend", tw::angleCatalog(), [&](AngleItem::Position p) { l_called.push_back(p->first); },
      false, L"Choose angle");
  // The entry is chosen by its text "45", and the callback below receives the float 45 that
  // belongs to it.
  answer({}, {"dialog tree 11014 \"45\" ok"});
  l_bend.update();
  // A key holding "." is one entry, without an icon.
  EXPECT_EQ(a_seen.tree, L"22.5 [0,0]\n45 [0,0]\n90 [0,0]\n");
  EXPECT_EQ(a_seen.treeSelection, L"22.5");
  EXPECT_EQ(l_called, std::vector<float>{45.f});
}

TEST_F(OptionChoosersTest, NdOption) {
  std::list<nominalSize::Key> const l_all = nominalSize::Key::Keys();
  // Must be a fatal check, since the iterator is dereferenced five times below without looking for
  // the end.
  ASSERT_GE(l_all.size(), 6u);
  auto l_it = l_all.begin();
  nominalSize::Key const l_k1 = *l_it++, l_k2 = *l_it++, l_k3 = *l_it++, l_k4 = *l_it++,
                         l_k5 = *l_it++;
  // The fifth key is left out on purpose and serves as the default that is not offered.
  std::list<nominalSize::Key> const l_domain{l_k1, l_k2, l_k3, l_k4};

  // A default that is not offered: nothing selected, nothing made default.
  nominalSize::Key::Set_Default(l_k2);
  EXPECT_EQ(twtest::assertionOf([&] {
              tw::NdOption([](nominalSize::Key const&) {}, l_k5, l_domain.begin(), l_domain.end(),
                           false);
            }),
            L"get_selected() != a_domain.end()");
  EXPECT_EQ(nominalSize::Key::Default(), l_k2);

  // Counts the runs of the hook. A call made while the base class is being constructed would not
  // reach this override, so the count covers only what happens afterwards.
  struct Counting : tw::NdOption {
    using tw::NdOption::NdOption;
    void changed() override { ++a_changes; }
    int a_changes = 0;
  };
  std::vector<nominalSize::Key> l_called;
  Counting l_option([&](nominalSize::Key const& p) { l_called.push_back(p); }, l_k3,
                    l_domain.begin(), l_domain.end(), false);
  // Building the option is enough to make its selected key the global default.
  EXPECT_EQ(nominalSize::Key::Default(), l_k3);

  // Narrowed to diameters that hold the selection: nothing changes.
  nominalSize::Key::Set_Default(l_k1);
  // The new domain lacks k1, the global default, yet the default stays k1: as long as the
  // selection k3 survives, setDomain() does not write it.
  l_option.setDomain({l_k2, l_k3});
  EXPECT_EQ(*l_option.get_selected(), l_k3);
  EXPECT_EQ(nominalSize::Key::Default(), l_k1);
  EXPECT_EQ(l_option.a_changes, 0);
  // Without it: the first is selected and made default, the hook runs.
  l_option.setDomain({l_k4, l_k1, l_k2});
  EXPECT_EQ(*l_option.get_selected(), l_k4);
  EXPECT_EQ(nominalSize::Key::Default(), l_k4);
  EXPECT_EQ(l_option.a_changes, 1);
  EXPECT_EQ(twtest::assertionOf([&] { l_option.setDomain({}); }), L"!a_domain.empty()");

  // Preferred P1, P2 over a domain D1, P2, D2, P1.
  nominalSize::Key const l_p1 = l_k1, l_p2 = l_k2, l_d1 = l_k3, l_d2 = l_k4;
  l_option.setDomain({l_d1, l_p2, l_d2, l_p1});
  // The key made default last comes first in the preferred order, so P1 is set after P2. D1 and D2
  // then follow in the order of the domain.
  nominalSize::Key::Set_Default(l_p2);
  nominalSize::Key::Set_Default(l_p1);
  EXPECT_EQ(l_option.preferedDomain(), (std::list<nominalSize::Key>{l_p1, l_p2, l_d1, l_d2}));

  // The list chooser preselects the current key; OK is disabled until a change.
  std::wstring const l_text2 = nominalSize::io::Key::OptionString(l_p2);
  answer({}, {"dialog ok",
              "dialog select 11009 \"" + std::string(l_text2.begin(), l_text2.end()) + "\" ok"});
  l_option.update();
  // The first "ok" met a disabled button and left the dialog open, which caused the second look;
  // that one selected another key and could close it.
  EXPECT_EQ(a_seen.looks, 2);
  EXPECT_EQ(*l_option.get_selected(), l_p2);
  EXPECT_EQ(l_option.current(), l_p2);
  EXPECT_EQ(nominalSize::Key::Default(), l_p2);
  EXPECT_EQ(l_called, std::vector<nominalSize::Key>{l_p2});
  // Cancel keeps the diameter and calls nothing.
  answer({"dialog select 11009 0 cancel"});
  l_option.update();
  EXPECT_EQ(*l_option.get_selected(), l_p2);
  EXPECT_EQ(l_called.size(), 1u);
}

TEST_F(OptionChoosersTest, NdChooserShowsThePreferredDisplay) {
  // The preferred display is a static that other tests read. The destructor puts it back even when
  // the ASSERT below leaves the test early.
  struct Display {
    nominalSize::io::Key::PreferedDisplay a_saved = nominalSize::io::Key::a_PreferedDisplay;
    ~Display() { nominalSize::io::Key::a_PreferedDisplay = a_saved; }
  } const l_restore;
  nominalSize::io::Key::a_PreferedDisplay = nominalSize::io::Key::PreferedDisplay(1);
  std::list<nominalSize::Key> const l_keys = nominalSize::Key::Keys();
  answer({}, {"dialog cancel"});
  // The chooser reports a cancel by throwing. NdOption::update(), in the test before, came back
  // normally from a cancelled dialog, so callers of the function itself have to catch.
  EXPECT_THROW(tw::chooseNdInList(l_keys, L"Choose ND", l_keys.front()), gui::ListDialog::Cancel);
  // Fatal, because front() of an empty list is undefined.
  ASSERT_FALSE(a_seen.list.empty());
  EXPECT_EQ(a_seen.list.front(), nominalSize::io::Key::OptionString(l_keys.front()));
  EXPECT_NE(a_seen.list.front().compare(0, 2, L"DN"), 0) << a_seen.list.front();
}

// Each row starts from 45 and 90, plays its answers and compares the stored values. Typed values
// count only from 1 to 179: "22.5" loses its point, becomes 225 and is refused like 180, while 0
// fails at the lower end.
TEST_F(OptionChoosersTest, AngleListDialog) {
  struct Row {
    char const* name;
    std::vector<std::string> answers;
    std::vector<std::string> then;
    // Whether the row ends with OK; this alone decides if the hook is expected to run.
    bool ok;
    std::set<float> result;
    // An empty list means that the row takes no look, and then neither the list nor the default
    // button is compared.
    std::vector<std::wstring> seenList;  // at the first look
    // IDOK once the typed value is in the list, 11013 while it is new and can still be added.
    int seenDefault;
  } const l_rows[] = {
      {"add 179", {"dialog set 11011=\"179\" click \"Add\" ok"}, {}, true, {45, 90, 179}, {}, 0},
      {"0 and 180 are refused",
       {"dialog set 11011=\"180\" click \"Add\" set 11011=\"0\" click \"Add\" ok"},
       {},
       true,
       {45, 90},
       {},
       0},
      {"a value already there is selected; OK is the default",
       {"dialog set 11011=\"45\""},
       {"dialog ok"},
       true,
       {45, 90},
       {L"45", L"90"},
       IDOK},
      {"a new value makes Add the default: Enter adds it",
       {"dialog set 11011=\"22\""},
       {"dialog key 11011 Enter ok"},
       true,
       {22, 45, 90},
       {L"45", L"90"},
       11013},
      {"22.5 cannot be typed: 225 is refused",
       {"dialog set 11011=\"22.5\" click \"Add\" ok"},
       {},
       true,
       {45, 90},
       {},
       0},
      {"ascending whatever the order of adding",
       {"dialog set 11011=\"170\" click \"Add\" set 11011=\"10\" click \"Add\""},
       {"dialog ok"},
       true,
       {10, 45, 90, 170},
       {L"10", L"45", L"90", L"170"},
       IDOK},
      {"remove the selected value",
       {"dialog select 11010 0 click \"Remove\" ok"},
       {},
       true,
       {90},
       {},
       0},
      {"the last value cannot be removed",
       {"dialog select 11010 0 click \"Remove\" select 11010 0 click \"Remove\" ok"},
       {},
       true,
       {90},
       {},
       0},
      {"cancel after adding",
       {"dialog set 11011=\"60\" click \"Add\" cancel"},
       {},
       false,
       {45, 90},
       {},
       0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // An accepted row changes the global values, so they are set back before each row.
    tw::setAngleValues({45, 90});
    struct Counting : tw::AngleOption {
      void changed() override { ++a_changes; }
      int a_changes = 0;
    } l_option;
    answer(l_row.answers, l_row.then);
    l_option.update();
    EXPECT_EQ(tw::getAngleValues(), l_row.result);
    // The row that tries 180 and 0 ends with its starting values and still expects one run: OK
    // counts, not a difference.
    EXPECT_EQ(l_option.a_changes, l_row.ok ? 1 : 0);
    if (!l_row.seenList.empty()) {
      EXPECT_EQ(a_seen.list, l_row.seenList);
      EXPECT_EQ(a_seen.defaultButton, l_row.seenDefault);
    }
    // A value that the dialog turns down is not a refusal in this sense; the rows with 180 and 225
    // expect 0 too.
    EXPECT_EQ(a_session.refusedCount(), 0);
  }
  // The refusal of the last value is a message box.
  bool l_refusal = false;
  // The records cover all rows, so one search after the loop is enough to find the alert of the
  // row that removes twice.
  for (std::string const& l_record : a_session.records())
    if (l_record.find("msgbox \"Alert\" \"Cannot remove all values\"") != std::string::npos)
      l_refusal = true;
  EXPECT_TRUE(l_refusal);
}

TEST_F(OptionChoosersTest, AngleDialogWithoutChangeStillRunsTheHook) {
  tw::setAngleValues({45, 90});
  struct Counting : tw::AngleOption {
    void changed() override { ++a_changes; }
    int a_changes = 0;
  } l_option;
  answer({"dialog ok"});
  l_option.update();
  EXPECT_EQ(tw::getAngleValues(), (std::set<float>{45, 90}));
  EXPECT_EQ(l_option.a_changes, 1);
  // The working map keeps the edits of a cancelled dialog; the target does not get them.
  std::map<float, int> l_target{{45.f, 7}}, l_working{{45.f, 7}};
  answer({"dialog set 11011=\"60\" click \"Add\" cancel"});
  EXPECT_FALSE(gui::editAngleValues(L"Elbow Angle Values", l_target, l_working));
  EXPECT_EQ(l_target, (std::map<float, int>{{45.f, 7}}));
  EXPECT_EQ(l_working, (std::map<float, int>{{45.f, 7}, {60.f, 0}}));
}

// The first row can become 50 or 65 and the second 80 or 100, but 50 goes only with 80 and 100
// only with 65. Choosing either of these two therefore leaves one entry in the other row, while 65
// or 80 narrows nothing.
TEST_F(OptionChoosersTest, CombinationChooser) {
  nominalSize::Key const l_50 = dn(50), l_65 = dn(65), l_80 = dn(80), l_100 = dn(100);
  tw::NDcombination const l_set({l_50, l_80}, {{l_50, l_80}, {l_65, l_80}, {l_65, l_100}});
  std::wstring const l_dn50 = L"DN50", l_dn65 = L"DN65", l_dn80 = L"DN80", l_dn100 = L"DN100";
  struct Row {
    char const* name;
    std::vector<std::string> answers;
    std::vector<std::vector<std::wstring>> seen;
    // OK stays disabled while a row has no choice; each row of the table that is looked at has
    // chosen in one combo box only.
    bool okSeen;
    bool cancelled;
    // In key order, not in the order of choosing: the third row picks 80 before 65 and expects 65,
    // 80.
    std::list<nominalSize::Key> result;
  } const l_rows[] = {
      // Each row offers what it offers on opening until another row narrows it.
      {"50 in the first row leaves 80 alone in the second",
       {"dialog select 11016 \"DN50\""},
       {{l_dn50, l_dn65}, {l_dn80}},
       false,
       true,
       {}},
      {"100 in the second row leaves 65 alone in the first",
       {"dialog select 11018 \"DN100\""},
       {{l_dn65}, {l_dn80, l_dn100}},
       false,
       true,
       {}},
      {"every row chosen: OK, the result in key order",
       {"dialog select 11018 \"DN80\" select 11016 \"DN65\" ok"},
       {},
       false,
       false,
       {l_65, l_80}},
      {"a choice changed to another offered diameter",
       {"dialog select 11016 \"DN65\" select 11018 \"DN100\" select 11018 \"DN80\" ok"},
       {},
       false,
       false,
       {l_65, l_80}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    answer(l_row.answers);
    std::list<nominalSize::Key> l_result;
    bool l_cancelled = false;
    try {
      l_result = tw::chooseNDcombination(l_set);
    } catch (tw::CancelNDcombinationChoice const&) {
      l_cancelled = true;
    }
    EXPECT_EQ(l_row.cancelled, l_cancelled);
    // After a cancel the assignment in the try block never took place, so the list is still empty,
    // as the cancelled rows expect.
    EXPECT_EQ(l_row.result, l_result);
    if (!l_row.seen.empty()) {
      EXPECT_EQ(a_seen.combos, l_row.seen);
      // The labels are the diameters to be replaced, 50 and 80, and do not change with the
      // choices.
      EXPECT_EQ(a_seen.statics, (std::vector<std::wstring>{l_dn50, l_dn80}));
      EXPECT_EQ(a_seen.okEnabled, l_row.okSeen);
    }
    EXPECT_EQ(a_session.refusedCount(), 0);
  }
}

TEST_F(OptionChoosersTest, CombinationChooserLimits) {
  // One combination: each row offers one diameter; OK waits for every row.
  tw::NDcombination const l_one(tw::NDcombination::Keys{dn(50), dn(80)},
                                tw::NDcombination::Combinations{{dn(65), dn(100)}});
  // The first answer fills one row only, so the look happens with OK still disabled; the follow-up
  // fills the second row and closes the dialog.
  answer({"dialog select 11016 0"}, {"dialog select 11018 0 ok"});
  EXPECT_EQ(tw::chooseNDcombination(l_one), (std::list<nominalSize::Key>{dn(65), dn(100)}));
  EXPECT_FALSE(a_seen.okEnabled);
  EXPECT_EQ(a_seen.combos, (std::vector<std::vector<std::wstring>>{{L"DN65"}, {L"DN100"}}));

  // More keys than rows are refused before anything opens.
  std::list<nominalSize::Key> const l_keys = nominalSize::Key::Keys();
  // Fatal, because std::next() below advances nine places without checking for the end.
  ASSERT_GE(l_keys.size(), 9u);
  tw::NDcombination::Keys const l_nine(l_keys.begin(), std::next(l_keys.begin(), 9));
  tw::NDcombination const l_wide(l_nine, tw::NDcombination::Keys{l_keys.front()});
  try {
    // No answers are queued for this call, since the exception is expected before a dialog could
    // ask for one.
    tw::chooseNDcombination(l_wide);
    ADD_FAILURE() << "nine keys were offered";
  } catch (tw::TooManyNDkeys const& l_e) {
    EXPECT_STREQ(l_e.what(), "At most 8 diameters can be replaced at once; the selection holds 9.");
  }
}

}  // namespace
}  // namespace tubewright_test
