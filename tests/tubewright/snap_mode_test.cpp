// The snap-mode chooser over the process-wide byte, answered as the designer would.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform/session/session.h>

#include "SnapMode.h"

namespace {

// Opens the chooser over a preset byte, answers it from a scripted session and checks the byte
// afterwards. The byte is process-wide, so the test expects 0x0F at the start and puts it back at
// the end.
TEST(SnapModeChooser, BoxesFollowAndSetTheBits) {
  EXPECT_EQ(tw::snapMode(), 0x0F);
  // Bits without a box must survive: 0x35 with tapping unchecked loses 0x04 and becomes 0x31, its
  // upper bits kept.
  struct Case {
    char const* a_name;
    unsigned char a_before;
    std::string a_answer;
    unsigned char a_after;
  } const l_cases[] = {
      {"all on, bypass off", 15, "dialog 11004 uncheck \"Allow bypass\" ok", 7},
      {"all off", 15, "dialog 11004 uncheck 11005 uncheck 11006 uncheck 11007 uncheck 11008 ok", 0},
      {"cancel keeps the byte", 15, "dialog 11004 uncheck 11005 uncheck 11008 cancel", 15},
      {"opened at 5", 5, "dialog 11004 ok", 5},
      {"opened at 5, continuation on", 5, "dialog 11004 check 11006 check 11005 ok", 7},
      {"other bits kept", 0x35, "dialog 11004 uncheck \"Allow tapping\" ok", 0x31},
  };
  for (Case const& l_case : l_cases) {
    SCOPED_TRACE(l_case.a_name);
    // A new session for each case starts with no records and no refusals.
    pf::Session l_session;
    l_session.pushAnswer(pf::parseAnswer(l_case.a_answer, "test"));
    tw::snapMode() = l_case.a_before;
    tw::chooseSnapMode();
    EXPECT_EQ(static_cast<int>(tw::snapMode()), static_cast<int>(l_case.a_after));
    EXPECT_EQ(l_session.refusedCount(), 0);
    ASSERT_FALSE(l_session.records().empty());
    EXPECT_NE(l_session.records().back().find("dialog 11004 \"Snap mode\""), std::string::npos)
        << l_session.records().back();
  }
  tw::snapMode() = 0x0F;
}

}  // namespace
