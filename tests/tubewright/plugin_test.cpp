// The plug-in object's host callbacks that need no host, and the toolbar file of a plug-in file.
#include <gtest/gtest.h>

#include "Menu.h"
#include "TubewrightPlugIn.h"
#include "common/core/TW_error.h"

namespace tubewright_test {
namespace {

// Calls the plug-in's callbacks directly and compares their return values, reaching the one shared
// object through the static singleton pointer, which must be set before the first test runs.
tw::TubewrightPlugIn& plugIn() {
  return *instance::singleton_rough<tw::TubewrightPlugIn>::a_Instance;
}

TEST(PlugIn, CallbacksThatOnlyAnswer) {
  EXPECT_EQ(plugIn().OnRegisterPlugInDone(), 1);
  EXPECT_EQ(plugIn().OnPlugInMenuCommandDone(), 1);
  EXPECT_EQ(plugIn().AddToPlugInHelpMenu(), 1);
  EXPECT_EQ(std::wstring(plugIn().PlugInName()), L"Tubewright");
}

TEST(PlugIn, AnItemThatIsNotInTheMenuGivesZero) {
  EXPECT_EQ(plugIn().OnPlugInMenuCommand(32784), 0);
  try {
    // The callback above answers 0 for an unknown item, but the dispatcher throws; reaching FAIL()
    // means it returned instead.
    tw::dispatchTWmenu(1);
    FAIL();
  } catch (TW_error::TW_Exception const& l_error) {
    EXPECT_EQ(l_error.expression(), L"l_it != end()");
  }
}

TEST(PlugIn, TheToolbarFileKeepsAllButTheLastDot) {
  struct Row {
    wchar_t const* plugIn;
    wchar_t const* toolbars;
  } const l_rows[] = {
      {L"C:\\p\\plugin.rhp", L"C:\\p\\plugin.tb"},
      {L"/opt/tw/lib/Tubewright.so", L"/opt/tw/lib/Tubewright.tb"},
      {L"lib/tube.wright.v2.so", L"lib/tube.wright.v2.tb"},
      {L"Tubewright", L"Tubewright.tb"},
  };
  // A name without a dot gets the extension appended: Tubewright becomes Tubewright.tb.
  for (Row const& l_row : l_rows)
    EXPECT_EQ(tw::toolbarFilePath(l_row.plugIn).Std(), l_row.toolbars);
}

}  // namespace
}  // namespace tubewright_test
