// Catalog upkeep through the host: deleting families and components of a private copy of the
// sample catalog, every box answered; the catalog in memory, the saved files read again by a
// fresh twhost process, the shape files and the command's outcome.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace catalog_upkeep_test {
namespace {

namespace fs = boost::filesystem;
using twtest::printedLines;
using twtest::transcriptOf;

std::vector<std::string> const g_sample = twtest::sampleListing();

// The listing without the lines that name any of the families or components.
std::vector<std::string> without(std::vector<std::string> p_lines,
                                 std::vector<std::string> const& p_names) {
  p_lines.erase(std::remove_if(p_lines.begin(), p_lines.end(),
                               [&](std::string const& l_line) {
                                 for (std::string const& l_name : p_names)
                                   if (l_line.find(" " + l_name + " ") != std::string::npos ||
                                       l_line.find(" " + l_name + "/") != std::string::npos)
                                     return true;
                                 return false;
                               }),
                p_lines.end());
  return p_lines;
}

std::vector<std::string> replaced(std::vector<std::string> p_lines, std::string const& p_from,
                                  std::string const& p_to) {
  std::replace(p_lines.begin(), p_lines.end(), p_from, p_to);
  return p_lines;
}

// The sample without its ND80 ball valve.
std::vector<std::string> withoutLargeBall() {
  return replaced(without(g_sample, {"Valves/Ball/ND80-ND80-1_-1"}), "family Valves/Ball 2",
                  "family Valves/Ball 1");
}

class CatalogUpkeepTest : public twtest::SampleHostTest {
 protected:
  fs::path components() const { return s_catalog / "components"; }
  fs::path shape(std::string const& p_family, std::string const& p_id) const {
    return components() / p_family / (p_id + ".3dm");
  }
  // The catalog in memory.
  std::vector<std::string> listed() { return printedLines(run("-_TWP_Catalog\n")); }
  // The catalog files as a new process reads them.
  std::vector<std::string> saved() const {
    int l_status = -1;
    std::string const l_transcript = twtest::runTwhost(s_catalog, "-_TWP_Catalog\n", "", l_status);
    EXPECT_EQ(l_status, 0) << l_transcript;
    std::vector<std::string> l_lines;
    std::string const l_print = "print \"";
    for (std::size_t l_at = l_transcript.find(l_print); l_at != std::string::npos;
         l_at = l_transcript.find(l_print, l_at + 1)) {
      std::size_t const l_start = l_at + l_print.size();
      l_lines.push_back(l_transcript.substr(l_start, l_transcript.find('"', l_start) - l_start));
    }
    return l_lines;
  }
  // The catalog in memory and the one saved.
  void expectCatalog(std::vector<std::string> const& p) {
    EXPECT_EQ(listed(), p);
    EXPECT_EQ(saved(), p);
  }
  // Removes the components file: only a save of the run brings it back.
  void dropComponentsFile() const { fs::remove(components() / "components.xml"); }
  bool savedAgain() const { return fs::exists(components() / "components.xml"); }
  // A non-empty folder in place of the shape file: removing it fails.
  void blockRemoval(std::string const& p_family, std::string const& p_id) const {
    fs::path const l_shape = shape(p_family, p_id);
    fs::remove(l_shape);
    fs::create_directories(l_shape);
    std::ofstream((l_shape / "keep").string()) << "x";
  }
};

std::string const g_usedFamily =
    "The family 'Valves/Gate150' won't be deleted as it is used by the following "
    "families:\\n\\t- Valves/Gate150WN.";
std::string const g_placed =
    "At least one chosen component is used in the current document. Command canceled.";
std::string const g_several =
    "\"Confirmation\" \"This operation is irreversible.\\nDo you really want yo delete those "
    "families ?\" YesNoCancel";

TEST_F(CatalogUpkeepTest, DeleteWholeFamilyWithItsShapes) {
  pf::RunResult const l_run =
      run("@answer dialog tree 11014 \"Valves/Ball\" ok\n"
          "@answer msgbox Yes\n"
          "TW_CC_DeleteItem\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_TRUE(has(l_run, "msgbox \"\" \"Delete whole family ?\" YesNoCancel -> Yes"));
  EXPECT_TRUE(showsMessages(l_run, {"Delete whole family ?"}));
  EXPECT_FALSE(fs::exists(shape("Valves/Ball", "ND50-ND50-1_-1")));
  EXPECT_FALSE(fs::exists(shape("Valves/Ball", "ND80-ND80-1_-1")));
  expectCatalog(without(g_sample, {"Valves/Ball"}));
}

TEST_F(CatalogUpkeepTest, DeleteNoLeadsToTheComponentChoice) {
  // A typed identifier that names no component asks again.
  pf::RunResult const l_run =
      run("@answer msgbox No\n"
          "-_TW_CC_DeleteItem \"Valves/Ball\" \"ND65\" \"ND80-ND80-1_-1\"\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_EQ(containing(l_run, "prompt \"Choose component\"").size(), 2u) << transcriptOf(l_run);
  EXPECT_TRUE(fs::exists(shape("Valves/Ball", "ND50-ND50-1_-1")));
  EXPECT_FALSE(fs::exists(shape("Valves/Ball", "ND80-ND80-1_-1")));
  expectCatalog(withoutLargeBall());
}

TEST_F(CatalogUpkeepTest, DeleteConfirmationCancels) {
  struct Row {
    char const* name;
    std::string script;
    std::string box;  // the confirmation's record
  } const l_rows[] = {
      {"one family, Cancel", "@answer msgbox Cancel\n-_TW_CC_DeleteItem \"Valves/Ball\"\n",
       "\"\" \"Delete whole family ?\" YesNoCancel -> Cancel"},
      {"several families, No", "@answer msgbox No\n-_TW_CC_DeleteItem \"Valves\"\n",
       g_several + " -> No"},
      {"several families, Cancel", "@answer msgbox Cancel\n-_TW_CC_DeleteItem \"Valves\"\n",
       g_several + " -> Cancel"},
  };
  dropComponentsFile();
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_TRUE(has(l_run, "msgbox " + l_row.box)) << transcriptOf(l_run);
    ASSERT_EQ(l_run.commands.size(), 1u);
    EXPECT_EQ(l_run.commands[0].result, CRhinoCommand::cancel);
    EXPECT_FALSE(has(l_run, "Choose component\""));
    EXPECT_EQ(listed(), g_sample);
  }
  EXPECT_FALSE(savedAgain());
}

TEST_F(CatalogUpkeepTest, DeleteKeepsFamiliesThatOthersUse) {
  // The flange family alone: kept, and the catalog saved all the same.
  dropComponentsFile();
  pf::RunResult const l_flanges =
      run("@answer msgbox Yes\n-_TW_CC_DeleteItem \"Flanges/WeldNeck150\"\n");
  EXPECT_TRUE(showsMessages(
      l_flanges, {"Delete whole family ?",
                  "\"Alert\" \"The family 'Flanges/WeldNeck150' won't be deleted as it is used "
                  "by the following families:\\n\\t- Valves/Gate150WN.\""}));
  EXPECT_TRUE(savedAgain());
  EXPECT_EQ(listed(), g_sample);

  // A folder: the family in use kept, the others deleted in the same run.
  pf::RunResult const l_valves =
      run("@answer msgbox Yes \"Confirmation\"\n-_TW_CC_DeleteItem \"Valves\"\n");
  ASSERT_EQ(l_valves.exitCode, 0) << transcriptOf(l_valves);
  EXPECT_TRUE(showsMessages(l_valves, {g_several + " -> Yes", g_usedFamily}));
  EXPECT_TRUE(fs::exists(shape("Valves/Gate150", "ND50-ND50-1_-1")));
  EXPECT_FALSE(fs::exists(shape("Valves/Gate150WN", "ND50-ND50-1_-1")));
  expectCatalog(without(g_sample, {"Valves/Ball", "Valves/Gate150WN"}));
}

TEST_F(CatalogUpkeepTest, DeleteNothingWhenAChosenComponentIsPlaced) {
  dropComponentsFile();
  struct Row {
    char const* name;
    std::string script;
  } const l_rows[] = {
      {"whole families", "@answer msgbox Yes \"Confirmation\"\n-_TW_CC_DeleteItem \"Valves\"\n"},
      {"components of a family",
       "@answer dialog tree 11014 \"Valves/Ball\" ok\n"
       "@answer msgbox No\n"
       "@answer dialog select 11009 0,1 ok\n"
       "TW_CC_DeleteItem\n"},
  };
  ASSERT_EQ(run("-_TWP_PlaceComponent \"Valves/Ball/ND50-ND50-1_-1\" 0,0,0\n").exitCode, 0);
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
    std::vector<std::string> const l_boxes = messageBoxes(l_run);
    ASSERT_FALSE(l_boxes.empty());
    EXPECT_NE(l_boxes.back().find(g_placed), std::string::npos) << transcriptOf(l_run);
    EXPECT_TRUE(fs::exists(shape("Valves/Ball", "ND80-ND80-1_-1")));
    EXPECT_EQ(listed(), g_sample);
  }
  EXPECT_FALSE(savedAgain());
}

TEST_F(CatalogUpkeepTest, DeleteTheLastComponentTakesItsFamily) {
  pf::RunResult const l_run =
      run("@answer msgbox No\n"
          "-_TW_CC_DeleteItem \"Tees/Equal\" \"ND50-ND50-ND50-2_180_90_0_0_\"\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  expectCatalog(without(g_sample, {"Tees/Equal"}));
  EXPECT_FALSE(fs::exists(shape("Tees/Equal", "ND50-ND50-ND50-2_180_90_0_0_")));
}

TEST_F(CatalogUpkeepTest, DeleteSavesWhenEveryChosenComponentIsKept) {
  dropComponentsFile();
  pf::RunResult const l_run =
      run("@answer msgbox No\n-_TW_CC_DeleteItem \"Valves/Gate150\" \"ND50-ND50-1_-1\"\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_TRUE(showsMessages(
      l_run, {"Delete whole family ?",
              "\"The component 'Valves/Gate150/ND50-ND50-1_-1' won't be deleted as it is used by "
              "the following components:\\n\\t- Valves/Gate150WN/ND50-ND50-1_-1.\""}));
  EXPECT_TRUE(savedAgain());
  EXPECT_EQ(saved(), g_sample);
}

TEST_F(CatalogUpkeepTest, DeleteComponentsGoesOnPastAFileThatStays) {
  blockRemoval("Valves/Ball", "ND50-ND50-1_-1");
  pf::RunResult const l_run =
      run("@answer dialog tree 11014 \"Valves/Ball\" ok\n"
          "@answer msgbox No\n"
          "@answer dialog select 11009 0,1 ok\n"
          "TW_CC_DeleteItem\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_TRUE(
      showsMessages(l_run, {"Delete whole family ?",
                            "\"The following components failed to get deleted:\\n\\t- "
                            "Valves/Ball/ND50-ND50-1_-1.\\nCheck the access permissions.\""}));
  EXPECT_FALSE(fs::exists(shape("Valves/Ball", "ND80-ND80-1_-1")));
  expectCatalog(withoutLargeBall());
}

TEST_F(CatalogUpkeepTest, DeleteFamiliesSavesWhatWentBeforeAFileError) {
  blockRemoval("Valves/Gate150WN", "ND50-ND50-1_-1");
  pf::RunResult const l_run =
      run("@answer msgbox Yes \"Confirmation\"\n-_TW_CC_DeleteItem \"Valves\"\n");
  EXPECT_EQ(l_run.exitCode, 6) << transcriptOf(l_run);
  ASSERT_EQ(l_run.commands.size(), 1u);
  EXPECT_EQ(l_run.commands[0].result, CRhinoCommand::failure);
  std::vector<std::string> const l_boxes = messageBoxes(l_run);
  ASSERT_EQ(l_boxes.size(), 3u) << transcriptOf(l_run);
  EXPECT_NE(l_boxes[1].find(g_usedFamily), std::string::npos);
  EXPECT_NE(l_boxes[2].find("\"Failed to delete requested families: "), std::string::npos);
  EXPECT_NE(l_boxes[2].find(".\\n\\nCheck the file access permissions.\""), std::string::npos);
  ASSERT_FALSE(l_run.errors.empty());
  EXPECT_NE(l_run.errors[0].find("Failed to delete requested families: "), std::string::npos)
      << l_run.errors[0];
  // The ball valves went before the error: the saved catalog no longer lists them.
  EXPECT_FALSE(fs::exists(shape("Valves/Ball", "ND50-ND50-1_-1")));
  EXPECT_EQ(saved(), without(g_sample, {"Valves/Ball"}));
}

}  // namespace
}  // namespace catalog_upkeep_test
