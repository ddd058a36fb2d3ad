// Catalog commands whose file steps fail, one step at a time ("@fault file-step N" for every
// step a run makes): each failure leaves the catalog folder byte for byte, the catalog in memory
// and the document as they were, and fails the command naming the file. Killed at a step
// ("@fault file-kill N"), a run leaves a folder that the next start reads as before or after.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>
#include <platform/testing/snapshot.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace catalog_transaction_test {
namespace {

namespace fs = boost::filesystem;
using pf::testing::DocumentSnapshot;
using twtest::printedLines;
using twtest::transcriptOf;

using Files = std::map<std::string, std::string>;

// Every folder and file below the catalog folder (a folder's name ends with "/"), with the
// files' bytes; twhost's home folder left out, and with p_leftovers false the journal and the
// staging folder of a commit whose end failed.
Files folderBytes(fs::path const& p_folder, bool p_leftovers = true) {
  Files l_files;
  for (fs::recursive_directory_iterator l_it(p_folder), l_end; l_it != l_end; ++l_it) {
    std::string const l_name = fs::relative(l_it->path(), p_folder).generic_string();
    std::string const l_top = l_name.substr(0, l_name.find('/'));
    bool const l_folder = fs::is_directory(l_it->path());
    if (l_top == "home" || l_name == "trace.log" ||
        (!p_leftovers && (l_name == "components/catalog.journal" ||
                          l_name.find("catalog.staging") != std::string::npos))) {
      if (l_folder) l_it.disable_recursion_pending();
      continue;
    }
    l_files[l_name + (l_folder ? "/" : "")] = l_folder ? "" : twtest::fileText(l_it->path());
  }
  return l_files;
}

// The names of the files that differ between two listings.
std::vector<std::string> differences(Files const& p_one, Files const& p_other) {
  std::vector<std::string> l_names;
  for (auto const& l_entry : p_one) {
    auto const l_found = p_other.find(l_entry.first);
    if (l_found == p_other.end() || l_found->second != l_entry.second)
      l_names.push_back(l_entry.first);
  }
  for (auto const& l_entry : p_other)
    if (!p_one.count(l_entry.first)) l_names.push_back(l_entry.first);
  return l_names;
}

// The print records of a transcript file, as printedLines gives those of a run.
std::vector<std::string> printedOf(std::string const& p_transcript) {
  std::vector<std::string> l_lines;
  std::istringstream l_in(p_transcript);
  for (std::string l_line; std::getline(l_in, l_line);) {
    l_line.erase(0, l_line.find_first_not_of(' '));
    if (l_line.compare(0, 7, "print \"") == 0)
      l_lines.push_back(l_line.substr(7, l_line.size() - 8));
  }
  return l_lines;
}

struct Row {
  char const* name;
  std::string setup;    // run first, once
  std::string command;  // the command's script, its answers first
  char const* made;     // a file (below the catalog folder) the command makes, or null
  char const* gone;     // a file it removes, or null
};

void PrintTo(Row const& p, std::ostream* p_out) { *p_out << p.name; }

// A body to file as a component: a tube of 52.5/60.3 mm, a point at each end, the axis.
std::string const g_straight =
    "-_New\n-TWP_UseLayer \"Piping network\"\n-_Tube 0,0,0 52.5 60.3 300,0,0\n"
    "-_Point 0,0,0\n-_Point 300,0,0\n-_Line 0,0,0 300,0,0\n";

// Each row changes families no other row uses.
Row const g_rows[] = {
    {"Save", "", "-_TW_CC_Save\n", nullptr, nullptr},
    {"CreateItem", g_straight, "@answer msgbox Yes\n-_TW_CC_CreateItem \"Test/Straight\"\n",
     "components/Test/Straight/ND50-ND50-1_-1.3dm", nullptr},
    {"DeleteFamily", "", "@answer msgbox Yes\n-_TW_CC_DeleteItem \"Crosses/Equal\"\n", nullptr,
     "components/Crosses/Equal/ND50-ND50-ND50-ND50-2_180_90_-90_0_0_0_.3dm"},
    {"DeleteComponent", "",
     "@answer msgbox No\n-_TW_CC_DeleteItem \"Valves/Ball\" \"ND80-ND80-1_-1\"\n", nullptr,
     "components/Valves/Ball/ND80-ND80-1_-1.3dm"},
    {"RenameFamily", "", "-_TW_CC_RenameItem \"Reducers/Concentric\" \"Cones\" _Enter\n",
     "components/Cones/ND80-ND50-1_-1.3dm", "components/Reducers/Concentric/ND80-ND50-1_-1.3dm"},
    {"SetStereotypes", "",
     "@answer dialog 11008 tree 11014 \"Valves/Gate150WN\" ok\n@answer msgbox NoToAll\n"
     "TW_CC_SetStereotypes\n",
     nullptr, nullptr},
};

class CatalogTransactionTest : public twtest::SampleHostTest,
                               public ::testing::WithParamInterface<Row> {
 protected:
  std::vector<std::string> listed() { return printedLines(run("-_TWP_Catalog\n")); }
};

TEST_P(CatalogTransactionTest, EveryFailedStepLeavesEverythingAsItWas) {
  Row const& l_row = GetParam();
  if (!l_row.setup.empty()) run(l_row.setup);
  Files const l_files = folderBytes(s_catalog);
  DocumentSnapshot const l_document(doc());
  std::vector<std::string> const l_catalog = listed();
  unsigned l_step = 1;
  for (;; ++l_step) {
    SCOPED_TRACE("step " + std::to_string(l_step));
    ASSERT_LT(l_step, 80u);
    pf::RunResult const l_run =
        run("@fault file-step " + std::to_string(l_step) + "\n" + l_row.command);
    if (l_run.exitCode == 0) break;  // past the last step before the commit's end
    std::string const l_transcript = transcriptOf(l_run);
    EXPECT_EQ(l_run.exitCode, 6) << l_transcript;
    ASSERT_FALSE(l_run.commands.empty()) << l_transcript;
    EXPECT_EQ(l_run.commands.back().result, CRhinoCommand::failure) << l_transcript;
    ASSERT_EQ(l_run.errors.size(), 1u) << l_transcript;
    EXPECT_TRUE(
        l_run.errors[0].find("failed: Failed to write component file.") != std::string::npos ||
        l_run.errors[0].find("failed: Failed to write stereotypes file.") != std::string::npos ||
        l_run.errors[0].find("attributes.xml: write error: Input/output error") !=
            std::string::npos)
        << l_run.errors[0];
    // The message names the file and the system's reason.
    EXPECT_TRUE(has(l_run, "Input/output error")) << l_transcript;
    EXPECT_EQ(differences(folderBytes(s_catalog), l_files), std::vector<std::string>{});
    EXPECT_TRUE(DocumentSnapshot(doc()) == l_document);
    EXPECT_EQ(listed(), l_catalog);
  }
  // Every kind of step was met: the staging folder, the staged files, the journal, the old
  // files moved aside and the new ones moved in.
  EXPECT_GE(l_step, 9u);
  Files const l_after = folderBytes(s_catalog, false);
  if (l_row.made) {
    EXPECT_FALSE(l_files.count(l_row.made));
    EXPECT_TRUE(l_after.count(l_row.made));
  }
  if (l_row.gone) {
    EXPECT_TRUE(l_files.count(l_row.gone));
    EXPECT_FALSE(l_after.count(l_row.gone));
  }
  // The in-memory catalog is what the folder holds, as a new process reads it.
  int l_status = -1;
  std::string const l_transcript = twtest::runTwhost(s_catalog, "-_TWP_Catalog\n", "", l_status);
  EXPECT_EQ(l_status, 0) << l_transcript;
  EXPECT_EQ(printedLines(run("-_TWP_Catalog\n")), printedOf(l_transcript));
  EXPECT_EQ(differences(folderBytes(s_catalog), l_after), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, CatalogTransactionTest, ::testing::ValuesIn(g_rows),
                         [](::testing::TestParamInfo<Row> const& p) {
                           return std::string(p.param.name);
                         });

// Killed at each step of a run that moves a family: the next start finishes or drops the change.
TEST(CatalogTransactionKill, EveryKilledStepLeavesTheCatalogBeforeOrAfter) {
  std::string const l_command = "-_TW_CC_RenameItem \"Crosses/Equal\" \"Crosses/Four\" _Enter\n";
  std::string const l_list = "-_TWP_Catalog\n";
  auto const listing = [&](fs::path const& p_catalog) {
    int l_status = -1;
    std::string const l_transcript = twtest::runTwhost(p_catalog, l_list, "", l_status);
    EXPECT_EQ(l_status, 0) << l_transcript;
    return printedOf(l_transcript);
  };
  struct Removed {
    ~Removed() {
      boost::system::error_code l_error;
      for (fs::path const& l_path : a_paths) fs::remove_all(l_path, l_error);
    }
    std::vector<fs::path> a_paths;
  } l_removed;
  fs::path const l_reference = twtest::copySample();
  l_removed.a_paths.push_back(l_reference);
  Files const l_before = folderBytes(l_reference);
  std::vector<std::string> const l_listedBefore = listing(l_reference);
  int l_status = -1;
  std::string const l_done = twtest::runTwhost(l_reference, l_command, "", l_status);
  ASSERT_EQ(l_status, 0) << l_done;
  std::vector<std::string> const l_listedAfter = listing(l_reference);
  Files const l_after = folderBytes(l_reference);
  ASSERT_NE(l_listedAfter, l_listedBefore);
  unsigned l_step = 1;
  for (;; ++l_step) {
    SCOPED_TRACE("step " + std::to_string(l_step));
    ASSERT_LT(l_step, 40u);
    fs::path const l_catalog = twtest::copySample();
    l_removed.a_paths.push_back(l_catalog);
    std::string const l_killed = twtest::runTwhost(
        l_catalog, "@fault file-kill " + std::to_string(l_step) + "\n" + l_command, "", l_status);
    if (l_status == 0) break;  // past the last step
    // Killed: the shell gives 128 + SIGKILL, or the signal is seen.
    EXPECT_TRUE(l_status == 137 || l_status == -1) << l_status << "\n" << l_killed;
    std::vector<std::string> const l_listed = listing(l_catalog);
    Files const l_files = folderBytes(l_catalog);
    bool const l_asBefore = l_listed == l_listedBefore && differences(l_files, l_before).empty();
    bool const l_asAfter = l_listed == l_listedAfter && differences(l_files, l_after).empty();
    EXPECT_TRUE(l_asBefore || l_asAfter)
        << "before: " << ::testing::PrintToString(differences(l_files, l_before))
        << "\nafter: " << ::testing::PrintToString(differences(l_files, l_after));
    fs::remove_all(l_catalog);
    l_removed.a_paths.pop_back();
  }
  EXPECT_GE(l_step, 12u);
}

}  // namespace
}  // namespace catalog_transaction_test
