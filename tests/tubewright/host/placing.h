#pragma once
// Host tests that build their models from catalog components placed by the probe and joined
// by the stand-in's PF_Join.
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace twtest {

class PlacingHostTest : public SampleHostTest {
 public:
  // The builders, public for the set-ups of table rows.
  // The serial that the one line starting with the prefix names after it.
  std::string serialOf(std::string const& p_script, std::string const& p_prefix) {
    pf::RunResult const l_run = run(p_script);
    std::vector<std::string> const l_lines = printedLines(l_run, p_prefix);
    EXPECT_EQ(l_lines.size(), 1u) << transcriptOf(l_run);
    return l_lines.empty() ? std::string("0") : l_lines.front().substr(p_prefix.size());
  }
  // The catalog component placed at the point; its serial.
  std::string place(std::string const& p_id, std::string const& p_at) {
    return serialOf("-_TWP_PlaceComponent \"" + p_id + "\" " + p_at + "\n", "component #");
  }
  // Circle p_ia of the element p_a joined to circle p_ib of p_b, on one layer.
  void join(std::string const& p_a, int p_ia, std::string const& p_b, int p_ib) {
    pf::RunResult const l_run = run("-PF_Join " + p_a + " " + std::to_string(p_ia) + " " + p_b +
                                    " " + std::to_string(p_ib) + " 0\n");
    EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  }
};

}  // namespace twtest
