// Option items attached to a point picker: indices, refusals, toggles read from their cell,
// list and enumeration values.
#include <gtest/gtest.h>

#include <platform/rhino.h>

#include <list>

#include <boost/function.hpp>

#include "../../support/Assertion.h"
#include "OptionCommandItem.h"
#include "OptionListItem.h"
#include "OptionToggleItem.h"
#include "PipelineDrawMode.h"
#include "hostkit/Doc.h"
#include "pick/PointPicker.h"

namespace {

// Gives each test its own picker with an empty option list. Items are locals of the test body, so
// they are gone before the picker is destroyed.
class OptionTest : public ::testing::Test {
 protected:
  OptionTest() : a_doc(a_host), a_picker(a_doc) {}
  // Members are built in the order of declaration, and each is passed to the next, so host,
  // document and picker must stay in this order.
  CRhinoDoc a_host;
  hostkit::Doc a_doc;
  pick::PointPicker a_picker;
};

// Indices start at 1, which leaves 0 free to mean "not attached". The picker files the address of
// each item under its index, so an item must stay alive as long as it can be reached there.
TEST_F(OptionTest, AttachingFilesTheItemUnderItsIndex) {
  int l_calls = 0;
  tw::OptionCommandItem l_first([&] { ++l_calls; }, L"First");
  tw::OptionCommandItem l_second([&] { ++l_calls; }, L"Second");
  l_first.attachTo(&a_picker);
  l_second.attachTo(&a_picker);
  EXPECT_EQ(l_first.index(), 1);
  EXPECT_EQ(l_second.index(), 2);
  EXPECT_EQ(l_first.owner(), &a_picker);
  ASSERT_EQ(a_picker.a_options.size(), 2u);
  EXPECT_EQ(a_picker.a_options.at(2), &l_second);
  // Updating through the map runs the callback of that one item, hence a single call although both
  // items share the counter.
  a_picker.a_options.at(1)->update();
  EXPECT_EQ(l_calls, 1);
  // Clears the picker's map and the getter's options together, which keeps the indices of both in
  // step.
  a_picker.clearOptions();
  EXPECT_TRUE(a_picker.a_options.empty());
  EXPECT_EQ(a_picker.getter().OptionCount(), 0);
}

TEST_F(OptionTest, Failures) {
  tw::OptionCommandItem l_item([] {}, L"Item");
  // A null owner is refused before anything is stored, so the item still reads as unattached.
  EXPECT_EQ(twtest::assertionOf([&] { l_item.attachTo(nullptr); }), L"a_owner");
  EXPECT_EQ(l_item.index(), 0);
  EXPECT_EQ(l_item.owner(), nullptr);

  // The space makes the name unacceptable as an option name. The item gets no index, the assertion
  // on it fails, and nothing is filed in the picker.
  tw::OptionCommandItem l_refused([] {}, L"Bad Name");
  EXPECT_EQ(twtest::assertionOf([&] { l_refused.attachTo(&a_picker); }), L"a_index");
  EXPECT_TRUE(a_picker.a_options.empty());

  // Not attached: addOption has no owner.
  tw::OptionCommandItem l_alone([] {}, L"Alone");
  // The picker passed to addOption does not count as the owner; that is set through attachTo.
  EXPECT_EQ(twtest::assertionOf([&] { l_alone.addOption(&a_picker); }), L"a_owner");

  // An empty callback does no harm while attaching. It surfaces as boost's own exception when the
  // option is chosen.
  tw::OptionCommandItem l_empty(tw::OptionCommandItem::Callback(), L"Empty");
  l_empty.attachTo(&a_picker);
  // Caught by hand because the message is checked as well as the type.
  try {
    l_empty.update();
    ADD_FAILURE() << "no error";
  } catch (boost::bad_function_call const& l_error) {
    EXPECT_STREQ(l_error.what(), "call to empty boost::function");
  }
}

TEST_F(OptionTest, AnIndexGivenTwiceKeepsTheFirstItem) {
  tw::OptionCommandItem l_first([] {}, L"First");
  tw::OptionCommandItem l_second([] {}, L"Second");
  l_first.attachTo(&a_picker);
  // Clearing the getter alone restarts its numbering while the picker's map keeps entry 1. The
  // second item is then given index 1 too, but filing it does not replace the first.
  a_picker.getter().ClearCommandOptions();
  l_second.attachTo(&a_picker);
  EXPECT_EQ(l_second.index(), 1);
  ASSERT_EQ(a_picker.a_options.size(), 1u);
  EXPECT_EQ(a_picker.a_options.at(1), &l_first);
}

TEST_F(OptionTest, TogglesReadTheirCellAtEachAdd) {
  // One cell serves both items, so a single change must show in each of them.
  deducedVariable::s<bool> l_cell(false);
  tw::OptionToggleItem l_angle(L"Angle", L"Locked", L"Free", &l_cell);
  tw::OptionToggleItem l_same(L"Same", L"No", L"Yes", &l_cell);
  l_angle.attachTo(&a_picker);
  l_same.attachTo(&a_picker);
  EXPECT_FALSE(l_angle.value());
  l_cell.set(true);
  // Attaching again is what makes the items read the cell. The old options are cleared first so
  // that the same names and indices can be used again.
  a_picker.clearOptions();
  l_angle.attachTo(&a_picker);
  l_same.attachTo(&a_picker);
  EXPECT_TRUE(l_angle.value());
  EXPECT_TRUE(l_same.value());
  // Choosing without a callback sets the cell from the value only.
  l_angle.update();
  // The item's value is true, so a true cell means update wrote the value back; flipping it would
  // have left false.
  EXPECT_TRUE(l_cell.value());
}

// "Pipe" stands at places 0 and 3 on purpose, to show which of two equal values is found.
std::list<std::wstring> const g_values = {L"Pipe", L"Pipeline", L"Network", L"Pipe"};

TEST_F(OptionTest, ListItemsChooseTheirValue) {
  struct Row {
    const char* name;
    // Null means that the caller names no default.
    std::wstring const* preferred;
    int index;
  };
  std::wstring const l_pipe = L"Pipe";
  std::wstring const l_network = L"Network";
  for (Row const& l_row :
       {Row{"no default: the first", nullptr, 0}, Row{"a default: the first equal", &l_network, 2},
        Row{"a default given twice: its first place", &l_pipe, 0}}) {
    SCOPED_TRACE(l_row.name);
    tw::OptionListItem<std::wstring> const l_item([](std::wstring const&) {}, L"Completion",
                                                  g_values.begin(), g_values.end(),
                                                  l_row.preferred);
    EXPECT_EQ(l_item.get_selected(), *std::next(g_values.begin(), l_row.index));
    // Looking up the selected value leads back to the same place. For the repeated "Pipe" that is
    // 0, not 3.
    EXPECT_EQ(l_item.indexOf(l_item.get_selected()), l_row.index);
  }
  tw::OptionListItem<std::wstring> const l_item(L"Completion", g_values.begin(), g_values.end(), 1);
  ASSERT_EQ(l_item.optionValues().Count(), 4);
  // The repeated value is kept, so option values and list entries match place by place, and the
  // English and local names are the same.
  for (int l_i = 0; l_i < l_item.optionValues().Count(); ++l_i) {
    CRhinoCommandOptionValue const& l_value = l_item.optionValues()[l_i];
    EXPECT_EQ(std::wstring(l_value.m_english_option_value), *std::next(g_values.begin(), l_i));
    EXPECT_EQ(std::wstring(l_value.m_local_option_value),
              std::wstring(l_value.m_english_option_value));
  }
}

// The checks come at different moments: a default missing from the list and an invalid value name
// fail in the constructor, an invalid label in attachTo.
TEST_F(OptionTest, ListItemFailures) {
  std::wstring const l_missing = L"Nowhere";
  EXPECT_EQ(twtest::assertionOf([&] {
              tw::OptionListItem<std::wstring> l(boost::function<void(std::wstring const&)>(),
                                                 L"Completion", g_values.begin(), g_values.end(),
                                                 &l_missing);
            }),
            L"l_it != l_last");
  std::list<std::wstring> const l_bad = {L"Good", L"Bad Name"};
  EXPECT_EQ(twtest::assertionOf([&] {
              tw::OptionListItem<std::wstring> l(L"Completion", l_bad.begin(), l_bad.end(), 0);
            }),
            L"CRhinoGet::IsValidOptionValueName (l_currentValueStr.c_str())");
  tw::OptionListItem<std::wstring> l_badLabel(L"Bad Label", g_values.begin(), g_values.end(), 0);
  EXPECT_EQ(twtest::assertionOf([&] { l_badLabel.attachTo(&a_picker); }),
            L"CRhinoGet::IsValidOptionName (a_label.c_str())");
  // An item may be built with nothing selected; asking for the selection is what fails.
  tw::OptionListItem<std::wstring> const l_unset(L"Completion", g_values.begin(), g_values.end(),
                                                 -1);
  EXPECT_EQ(twtest::assertionOf([&] { l_unset.get_selected(); }), L"a_selectedIndex > -1");
}

TEST_F(OptionTest, EnumerationItemsShowTheirTargetsValue) {
  tw::PipelineDrawMode l_mode = tw::PipesAndBents;
  tw::OptionEnumItem<tw::PipelineDrawMode> l_draw(L"Draw", l_mode);
  EXPECT_EQ(l_draw.get_selected(), tw::PipesAndBents);
  ASSERT_EQ(l_draw.optionValues().Count(), 2);
  EXPECT_EQ(std::wstring(l_draw.optionValues()[0].m_english_option_value), L"Axes");
  EXPECT_EQ(std::wstring(l_draw.optionValues()[1].m_english_option_value), L"PipesAndBents");
  l_draw.attachTo(&a_picker);
  EXPECT_EQ(l_draw.index(), 1);
  // A number outside the enumeration gives an empty text instead of an assertion.
  EXPECT_EQ(tw::toText(static_cast<tw::PipelineDrawMode>(7)), L"");
}

}  // namespace
