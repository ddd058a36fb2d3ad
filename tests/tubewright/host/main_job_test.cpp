// The sample runs on this build. The designer's run (examples/run-designer.sh, what scripts/run.sh
// runs after building): it ends well, shows no failure, the network is the same after the
// reopen and the bill of materials is the one kept beside its template. The other samples
// (examples/run-sample.sh): every section runs to its end, and the networks of the piping and
// the pipeline samples are opened whole.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sample.h"

namespace {

namespace fs = boost::filesystem;

// The lines of p_text from the one starting p_from up to the next one starting "--- ".
std::vector<std::string> section(std::string const& p_text, std::string const& p_from) {
  std::vector<std::string> l_lines;
  std::size_t l_at = p_text.find("\n" + p_from + "\n");
  if (l_at == std::string::npos) return l_lines;
  l_at += p_from.size() + 2;
  while (l_at < p_text.size() && p_text.compare(l_at, 4, "--- ") != 0) {
    std::size_t const l_end = p_text.find('\n', l_at);
    l_lines.push_back(p_text.substr(l_at, l_end - l_at));
    if (l_end == std::string::npos) break;
    l_at = l_end + 1;
  }
  return l_lines;
}

// The connection-circle lines of each PF_Network listing, serials left out.
std::vector<std::vector<std::string>> listings(std::vector<std::string> const& p_lines) {
  std::vector<std::vector<std::string>> l_listings;
  bool l_in = false;
  for (std::string const& l_line : p_lines) {
    if (l_line == "begin PF_Network scripted") {
      l_listings.emplace_back();
      l_in = true;
    } else if (l_line.rfind("end PF_Network", 0) == 0) {
      l_in = false;
    } else if (l_in && l_line.rfind("print \"  cc ", 0) == 0) {
      std::string const l_joined = l_line.find(" #") == std::string::npos ? "free" : "joined";
      l_listings.back().push_back(l_line.substr(0, l_line.find(" ND")) + " " + l_joined);
    }
  }
  return l_listings;
}

// The output of an examples/ run script on this build, and its exit status.
std::string runScript(char const* p_script, int& p_status) {
  fs::path const l_out = fs::temp_directory_path() / fs::unique_path("tubewright-run-%%%%.txt");
  std::string const l_command =
      "bash '" + (fs::path(std::getenv("TW_SOURCE_DIR")) / "examples" / p_script).string() + "' '" +
      twtest::binaryDir().string() + "' >'" + l_out.string() + "' 2>&1";
  int const l_status = std::system(l_command.c_str());
  p_status = WIFEXITED(l_status) ? WEXITSTATUS(l_status) : -1;
  std::string const l_text = twtest::fileText(l_out);
  fs::remove(l_out);
  return l_text;
}

TEST(MainJobTest, DesignerRunEndsWellWithTheKeptBillOfMaterials) {
  int l_status = 0;
  std::string const l_text = runScript("run-designer.sh", l_status);
  ASSERT_EQ(l_status, 0) << l_text;
  EXPECT_EQ(twtest::developerText(l_text), "") << l_text;
  EXPECT_EQ(l_text.find("failed"), std::string::npos) << l_text;
  EXPECT_EQ(l_text.find("cancel"), std::string::npos) << l_text;
  EXPECT_EQ(l_text.find(fs::temp_directory_path().string()), std::string::npos) << l_text;
  std::size_t l_previous = 0;
  for (char const* l_head :
       {"--- Drawing", "--- Editing", "--- Saved and reopened", "--- Bill of materials"}) {
    std::size_t const l_at = l_text.find(std::string(l_head) + "\n");
    EXPECT_NE(l_at, std::string::npos) << l_head;
    EXPECT_GE(l_at, l_previous) << l_head;
    l_previous = l_at;
  }
  // The whole network is one pipeline before the save and after the reopen, its elements' circles
  // are the same, and as many pairs of them are joined.
  std::vector<std::string> const l_saved = section(l_text, "--- Saved and reopened");
  std::vector<std::string> l_selected;
  std::string l_joined;
  for (std::string const& l_line : l_saved) {
    if (l_line.find(" piping elements selected") != std::string::npos) l_selected.push_back(l_line);
    if (l_line.rfind("pairs of joined circles: ", 0) == 0) l_joined = l_line;
  }
  EXPECT_EQ(l_selected, std::vector<std::string>(2, "  16 of 16 piping elements selected"))
      << l_text;
  EXPECT_EQ(l_joined, "pairs of joined circles: 15 before the save, 15 after the reopen") << l_text;
  EXPECT_NE(std::find(l_saved.begin(), l_saved.end(),
                      "the circles of every element are the same after the reopen"),
            l_saved.end())
      << l_text;
  // The bill of materials, byte for byte.
  std::string const l_bom = l_text.substr(l_text.find("--- Bill of materials\n") + 22);
  EXPECT_EQ(l_bom, twtest::fileText(twtest::sampleCatalog().parent_path() / "extrafield" /
                                    "templates" / "bom.txt"));
}

TEST(MainJobTest, SampleRunEndsWellAndThePipingModelReopensWhole) {
  int l_status = 0;
  std::string const l_text = runScript("run-sample.sh", l_status);
  ASSERT_EQ(l_status, 0) << l_text;
  EXPECT_EQ(l_text.find("Assertion failed"), std::string::npos) << l_text;
  std::size_t l_previous = 0;
  for (char const* l_head : {"--- Tubewright shell", "--- Tubewright trace", "--- Piping",
                             "--- Pipeline drawing", "--- Extrafield", "--- items.csv"}) {
    std::size_t const l_at = l_text.find(std::string("\n") + l_head + "\n");
    EXPECT_NE(l_at, std::string::npos) << l_head;
    EXPECT_GT(l_at, l_previous) << l_head;
    l_previous = l_at;
  }

  std::vector<std::string> const l_piping = section(l_text, "--- Piping");
  std::vector<std::vector<std::string>> const l_listings = listings(l_piping);
  ASSERT_EQ(l_listings.size(), 3u) << l_text;
  std::vector<std::string> const l_saved = {
      "print \"  cc 0 (0,0,0)[-1,0,0] free",       "print \"  cc 1 (1000,0,0)[1,0,0] joined",
      "print \"  cc 0 (1000,0,0)[-1,0,0] joined",  "print \"  cc 1 (1075,75,0)[0,1,0] joined",
      "print \"  cc 0 (1075,75,0)[0,-1,0] joined", "print \"  cc 1 (1075,1575,0)[0,1,0] free",
      "print \"  cc 0 (-89,500,0)[-1,0,0] free",   "print \"  cc 1 (89,500,0)[1,0,0] free"};
  EXPECT_EQ(l_listings[1], l_saved);
  EXPECT_EQ(l_listings[2], l_saved);
  EXPECT_NE(std::find(l_piping.begin(), l_piping.end(), "read piping.3dm ok"), l_piping.end());

  // The pipeline sample: a DN 80 pipe, elbow and pipe; the second pipeline continues the free
  // end (five elements, merged with the pipe it continues); the same network after the open.
  std::vector<std::string> const l_pipeline = section(l_text, "--- Pipeline drawing");
  std::vector<std::vector<std::string>> const l_drawn = listings(l_pipeline);
  ASSERT_EQ(l_drawn.size(), 3u) << l_text;
  EXPECT_EQ(l_drawn[0], (std::vector<std::string>{"print \"  cc 0 (0,0,0)[-1,0,0] free",
                                                  "print \"  cc 1 (1920,0,0)[1,0,0] joined",
                                                  "print \"  cc 0 (1920,0,0)[-1,0,0] joined",
                                                  "print \"  cc 1 (2000,80,0)[0,1,0] joined",
                                                  "print \"  cc 0 (2000,80,0)[0,-1,0] joined",
                                                  "print \"  cc 1 (2000,1500,0)[0,1,0] free"}));
  EXPECT_EQ(l_drawn[1].size(), 10u) << l_text;
  EXPECT_EQ(l_drawn[2], l_drawn[1]);
  EXPECT_NE(std::find(l_pipeline.begin(), l_pipeline.end(), "read pipeline.3dm ok"),
            l_pipeline.end());
  for (std::string const& l_line : l_pipeline)
    EXPECT_EQ(l_line.find("msgbox "), std::string::npos) << l_line;
}

}  // namespace
