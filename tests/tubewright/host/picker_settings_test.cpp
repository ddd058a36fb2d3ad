// The pipeline picker's settings through the headless host: the allowed snaps typed at their
// prompt and the "OffsetParameters" prompt, driven by the probe's PF_PickerSettings.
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

TEST_F(PickerSettingsTest, OffsetParameters) {
  struct Row {
    char const* name;
    std::string input;
    std::string printed;
  } const l_rows[] = {
      {"Enter keeps the offset", "_Enter", "offset on axis 0 negate 0 gap 0"},
      {"the axis from the list, negated, a gap", "Axis Y Negate Gap 2.5 _Enter",
       "offset on axis 1 negate 1 gap 2.5"},
      {"values after \"=\", a negative gap", "Axis=Z Negate=Off Gap=-4 _Enter",
       "offset on axis 2 negate 0 gap -4"},
      {"a refused axis, then Disable", "Axis=W Disable", "offset off axis 2 negate 0 gap -4"},
      {"Escape disables", "Axis=X <escape>", "offset off axis 0 negate 0 gap -4"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run("-PF_PickerSettings offset " + l_row.input + "\n");
    EXPECT_EQ(twtest::printedLines(l_run), std::vector<std::string>{l_row.printed})
        << twtest::transcriptOf(l_run);
  }
  // The prompt shows every option with its value.
  pf::RunResult const l_run = run("-PF_PickerSettings offset _Enter\n");
  EXPECT_NE(twtest::transcriptOf(l_run).find(
                "prompt \"OffsetParameters ( Axis=X  Negate=Off  Gap=-4  Disable )\" _Enter"),
            std::string::npos)
      << twtest::transcriptOf(l_run);
}

}  // namespace
