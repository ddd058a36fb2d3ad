// The pipeline picker's settings through the headless host: the allowed snaps typed at their
// prompt, driven by the probe's PF_PickerSettings.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

class PickerSettingsTest : public twtest::SampleHostTest {};

// Each row runs after the ones before it: the settings are the process's.
TEST_F(PickerSettingsTest, TypedSnaps) {
  struct Row {
    char const* name;
    std::string input;
    std::string printed;
  } const l_rows[] = {
      {"a lower-case c, then a capital T: tapping only", "cT", "snap mode 4"},
      {"A alone: all four", "A", "snap mode 15"},
      {"B and F", "BxF", "snap mode 9"},
      {"none of the five capitals: nothing allowed", "abc", "snap mode 0"},
      {"A again", "A", "snap mode 15"},
      {"a cancelled prompt keeps the mode", "<escape>", "snap mode 15"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run("-PF_PickerSettings snap " + l_row.input + "\n");
    EXPECT_EQ(twtest::printedLines(l_run), std::vector<std::string>{l_row.printed})
        << twtest::transcriptOf(l_run);
  }
}

}  // namespace
