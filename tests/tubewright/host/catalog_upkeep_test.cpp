// Catalog upkeep through the host: deleting families and components of a private copy of the
// sample catalog, every box answered; the catalog in memory, the saved files read again by a
// fresh twhost process, the shape files and the command's outcome.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <algorithm>
#include <fstream>
#include <ostream>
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

// The baseline of this file: expected catalogs are this listing, whole or changed by without(),
// replaced() and families(). It stands above g_renameRows on purpose, since variables of one
// source file are initialized from top to bottom and that table calls families(), which reads this
// vector.
std::vector<std::string> const g_sample = twtest::sampleListing();

// The listing without the lines that name any of the families or components.
std::vector<std::string> without(std::vector<std::string> p_lines,
                                 std::vector<std::string> const& p_names) {
  // A name counts when a blank stands before it and a blank or '/' after it. So "Valves/Ball"
  // takes out "family Valves/Ball 4" and the lines of its components, while "Valves/Gate150"
  // leaves those of "Valves/Gate150WN" alone. A name that ends its line is not found.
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
  // Compares whole lines, so p_from must be the full text with its count. Without an equal line
  // the listing comes back unchanged and nothing is reported here; a wrong p_from shows up later
  // as a failed comparison.
  std::replace(p_lines.begin(), p_lines.end(), p_from, p_to);
  return p_lines;
}

// The sample without its ND80 ball valve.
std::vector<std::string> withoutLargeBall() {
  // Two steps, because the listing names a component on a line of its own and also counts it in
  // its family's line: dropping the ND80 line leaves "family Valves/Ball 4", which has to become
  // 3.
  return replaced(without(g_sample, {"Valves/Ball/ND80-ND80-1_-1"}), "family Valves/Ball 4",
                  "family Valves/Ball 3");
}

// Adds two views of the catalog to the sample host: listed() asks the host under test, saved()
// starts another process on the same folder. A difference between them means that a change was not
// saved or that a file does not match the memory.
class CatalogUpkeepTest : public twtest::SampleHostTest {
 protected:
  fs::path components() const { return s_catalog / "components"; }
  fs::path shape(std::string const& p_family, std::string const& p_id) const {
    // The extension is appended to the identifier as text: "Valves/Ball" and "ND50-ND50-1_-1" give
    // components/Valves/Ball/ND50-ND50-1_-1.3dm. The '/' in a family name becomes a folder level.
    return components() / p_family / (p_id + ".3dm");
  }
  // The catalog in memory.
  std::vector<std::string> listed() { return printedLines(run("-_TWP_Catalog\n")); }
  // The catalog files as a new process reads them.
  std::vector<std::string> saved() const {
    int l_status = -1;
    std::string const l_transcript = twtest::runTwhost(s_catalog, "-_TWP_Catalog\n", "", l_status);
    // An EXPECT and not an ASSERT, as the fatal form returns without a value and does not compile
    // in a function that returns a vector. After a failure the lines found so far are still
    // returned.
    EXPECT_EQ(l_status, 0) << l_transcript;
    std::vector<std::string> l_lines;
    std::string const l_print = "print \"";
    for (std::size_t l_at = l_transcript.find(l_print); l_at != std::string::npos;
         l_at = l_transcript.find(l_print, l_at + 1)) {
      // Takes the text between the quote that ends l_print and the next quote. From 'print "family
      // Valves/Ball 4"' this cuts out 'family Valves/Ball 4'. A printed line with a quote inside
      // would be cut at that quote.
      std::size_t const l_start = l_at + l_print.size();
      l_lines.push_back(l_transcript.substr(l_start, l_transcript.find('"', l_start) - l_start));
    }
    return l_lines;
  }
  // The catalog in memory and the one saved.
  void expectCatalog(std::vector<std::string> const& p) {
    // Vector equality, so the order of the lines counts as well as their text. The memory is
    // compared first, then the files.
    EXPECT_EQ(listed(), p);
    EXPECT_EQ(saved(), p);
  }
  // Removes the components file: only a save of the run brings it back.
  void dropComponentsFile() const { fs::remove(components() / "components.xml"); }
  // Tells something only after dropComponentsFile(): the sample starts with this file, so without
  // the removal the answer would be true whether or not the run had saved.
  bool savedAgain() const { return fs::exists(components() / "components.xml"); }
  // A non-empty folder in place of the shape file: removing it fails.
  void blockRemoval(std::string const& p_family, std::string const& p_id) const {
    // The folder takes the exact path of the shape file, and the file inside makes it non-empty,
    // which fs::remove refuses. The temporary stream closes at the end of its statement, so "keep"
    // is on the disk before the command runs.
    fs::path const l_shape = shape(p_family, p_id);
    fs::remove(l_shape);
    fs::create_directories(l_shape);
    std::ofstream((l_shape / "keep").string()) << "x";
  }
};

// The doubled backslashes are meant: the transcript writes a line break inside a box as the two
// characters \n, and these texts are compared with the transcript and not with the box itself.
std::string const g_usedFamily =
    "The family 'Valves/Gate150' won't be deleted as it is used by the following "
    "families:\\n\\t- Valves/Gate150WN.";
// Shared by the delete, rename and repair tests. The same text comes with different outcomes:
// deleting leaves exit code 0, while renaming and repairing fail with 6.
std::string const g_placed =
    "At least one chosen component is used in the current document. Command canceled.";
// The record of the box up to its buttons. The tests append the answer, as in g_several + " ->
// No", so one comparison covers the question and the button pressed.
std::string const g_several =
    "\"Confirmation\" \"This operation is irreversible.\\nDo you really want yo delete those "
    "families ?\" YesNoCancel";

// The interactive form: the tree answer picks the family, then Yes takes it whole. Two of the four
// shape files are looked up on the disk; the listing accounts for the four components and the
// family line.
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

// No at this question does not cancel but moves on to choosing components. Both halves use the
// same host, and the second relies on the first having changed nothing: its expected listing is
// the sample less one valve.
TEST_F(CatalogUpkeepTest, DeleteNoLeadsToTheComponentChoice) {
  // A typed identifier that names no component ends the scripted command, nothing deleted: the
  // rest of its line is not read as another identifier.
  pf::RunResult const l_typo =
      run("@answer msgbox No\n"
          "-_TW_CC_DeleteItem \"Valves/Ball\" \"ND65\" \"ND80-ND80-1_-1\"\n");
  EXPECT_TRUE(has(l_typo, "end TW_CC_DeleteItem failure")) << transcriptOf(l_typo);
  EXPECT_TRUE(showsMessages(l_typo, {"Delete whole family ?",
                                     "\"Alert\" \"Component 'ND65' not found in family "
                                     "'Valves/Ball'.\\nValues offered: 'ND40-ND40-1_-1', "
                                     "'ND50-ND50-1_-1', 'ND80-ND80-1_-1', 'ND100-ND100-1_-1'.\""}));
  EXPECT_TRUE(fs::exists(shape("Valves/Ball", "ND80-ND80-1_-1")));
  expectCatalog(g_sample);
  // The identifier left unread after the typo is now given by itself and does delete ND80, which
  // shows that it was valid and was skipped only because of the word before it.
  pf::RunResult const l_run =
      run("@answer msgbox No\n-_TW_CC_DeleteItem \"Valves/Ball\" \"ND80-ND80-1_-1\"\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_TRUE(fs::exists(shape("Valves/Ball", "ND50-ND50-1_-1")));
  EXPECT_FALSE(fs::exists(shape("Valves/Ball", "ND80-ND80-1_-1")));
  expectCatalog(withoutLargeBall());
}

// Leaving at the chooser or at the confirmation must end as cancel, not as failure, and must not
// write the catalog. With several families No counts as a cancel too, unlike No for a single
// family.
TEST_F(CatalogUpkeepTest, DeleteConfirmationCancels) {
  struct Row {
    char const* name;
    std::string script;
    std::string box;  // the confirmation's record, empty for none
  } const l_rows[] = {
      {"family chooser cancelled", "@answer dialog 11008 cancel\nTW_CC_DeleteItem\n", ""},
      {"one family, Cancel", "@answer msgbox Cancel\n-_TW_CC_DeleteItem \"Valves/Ball\"\n",
       "\"\" \"Delete whole family ?\" YesNoCancel -> Cancel"},
      {"several families, No", "@answer msgbox No\n-_TW_CC_DeleteItem \"Valves\"\n",
       g_several + " -> No"},
      {"several families, Cancel", "@answer msgbox Cancel\n-_TW_CC_DeleteItem \"Valves\"\n",
       g_several + " -> Cancel"},
  };
  // Removed once for the whole table: no row may save, so a single check after the loop covers
  // them together. The listing still works meanwhile, because it comes from the host's memory.
  dropComponentsFile();
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run(l_row.script);
    // An empty box text asks for more than a missing record: the run must have shown no message
    // box at all.
    if (l_row.box.empty())
      EXPECT_TRUE(messageBoxes(l_run).empty()) << transcriptOf(l_run);
    else
      EXPECT_TRUE(has(l_run, "msgbox " + l_row.box)) << transcriptOf(l_run);
    // Fatal because the next line indexes the first command. In this loop a failure here ends the
    // whole test, not just the row.
    ASSERT_EQ(l_run.commands.size(), 1u);
    EXPECT_EQ(l_run.commands[0].result, CRhinoCommand::cancel);
    // Guards the difference between one family and several: No on a folder must not open the
    // choice of components.
    EXPECT_FALSE(has(l_run, "Choose component\""));
    EXPECT_EQ(listed(), g_sample);
  }
  EXPECT_FALSE(savedAgain());
}

TEST_F(CatalogUpkeepTest, DeleteKeepsFamiliesThatOthersUse) {
  // The flange family alone: kept, and the catalog saved all the same.
  dropComponentsFile();
  // Valves/Gate150WN uses these flanges, so Yes deletes nothing here. The file removed above must
  // still come back, since the save does not depend on something having been deleted.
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
  // Gate150WN can be named here without losing Gate150, because without() needs a blank or '/'
  // after the name. Ball, Gate150WN and OffsetBody go; Gate150 and the other branches stay.
  expectCatalog(without(g_sample, {"Valves/Ball", "Valves/Gate150WN", "Valves/OffsetBody"}));
}

// One placed component blocks the whole choice, the unplaced ones included. The second row picks
// indexes 0 and 1, which are ND40 and the placed ND50 in the order in which the values are
// offered, and ND40 has to survive with it.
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
  // Placed once before the loop, so both rows run against the same document. Fatal, because
  // without the placed valve the rows would really delete from the catalog.
  ASSERT_EQ(run("-_TWP_PlaceComponent \"Valves/Ball/ND50-ND50-1_-1\" 0,0,0\n").exitCode, 0);
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
    std::vector<std::string> const l_boxes = messageBoxes(l_run);
    ASSERT_FALSE(l_boxes.empty());
    // The refusal is the last box; the confirmation or the whole-family question comes before it,
    // so the position is taken from the end and not from the start.
    EXPECT_NE(l_boxes.back().find(g_placed), std::string::npos) << transcriptOf(l_run);
    EXPECT_TRUE(fs::exists(shape("Valves/Ball", "ND80-ND80-1_-1")));
    EXPECT_EQ(listed(), g_sample);
  }
  EXPECT_FALSE(savedAgain());
}

// This family has a single component. Deleting it must also remove the family line: an entry
// "family Crosses/Equal 0" left behind would differ from the expected listing, in memory or in the
// files.
TEST_F(CatalogUpkeepTest, DeleteTheLastComponentTakesItsFamily) {
  pf::RunResult const l_run =
      run("@answer msgbox No\n"
          "-_TW_CC_DeleteItem \"Crosses/Equal\" \"ND50-ND50-ND50-ND50-2_180_90_-90_0_0_0_\"\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  expectCatalog(without(g_sample, {"Crosses/Equal"}));
  EXPECT_FALSE(fs::exists(shape("Crosses/Equal", "ND50-ND50-ND50-ND50-2_180_90_-90_0_0_0_")));
}

// The chosen valve is used by Valves/Gate150WN and stays, so nothing changes in the catalog, yet
// the run ends well and writes the files. Reading them back guards against a save that loses
// something.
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

// Picks indexes 1 and 2, ND50 and ND80. ND50 cannot be removed, so it stays in the catalog and is
// named in the box, while ND80 still goes. The result is the sample without ND80 and the command
// succeeds, unlike the deletion of whole families, where one such file undoes the run.
TEST_F(CatalogUpkeepTest, DeleteComponentsGoesOnPastAFileThatStays) {
  blockRemoval("Valves/Ball", "ND50-ND50-1_-1");
  pf::RunResult const l_run =
      run("@answer dialog tree 11014 \"Valves/Ball\" ok\n"
          "@answer msgbox No\n"
          "@answer dialog select 11009 1,2 ok\n"
          "TW_CC_DeleteItem\n");
  ASSERT_EQ(l_run.exitCode, 0) << transcriptOf(l_run);
  EXPECT_TRUE(
      showsMessages(l_run, {"Delete whole family ?",
                            "\"The following components failed to get deleted:\\n\\t- "
                            "Valves/Ball/ND50-ND50-1_-1.\\nCheck the access permissions.\""}));
  EXPECT_FALSE(fs::exists(shape("Valves/Ball", "ND80-ND80-1_-1")));
  expectCatalog(withoutLargeBall());
}

// With whole families the outcome is all or nothing. Gate150WN cannot be removed, so the families
// that could have gone stay too, and the command fails with exit code 6.
TEST_F(CatalogUpkeepTest, DeleteFamiliesDeletesNothingWhenAFileStays) {
  blockRemoval("Valves/Gate150WN", "ND50-ND50-1_-1");
  pf::RunResult const l_run =
      run("@answer msgbox Yes \"Confirmation\"\n-_TW_CC_DeleteItem \"Valves\"\n");
  EXPECT_EQ(l_run.exitCode, 6) << transcriptOf(l_run);
  ASSERT_EQ(l_run.commands.size(), 1u);
  EXPECT_EQ(l_run.commands[0].result, CRhinoCommand::failure);
  std::vector<std::string> const l_boxes = messageBoxes(l_run);
  // The three boxes in order: the confirmation, the notice about the family in use, then the
  // failure. The count is fatal because the lines below index into the list.
  ASSERT_EQ(l_boxes.size(), 3u) << transcriptOf(l_run);
  EXPECT_NE(l_boxes[1].find(g_usedFamily), std::string::npos);
  EXPECT_NE(l_boxes[2].find("\"Failed to delete requested families: "), std::string::npos);
  EXPECT_NE(l_boxes[2].find(".\\n\\nCheck the file access permissions.\""), std::string::npos);
  // The file and the reason in the designer's words, not the library's text.
  EXPECT_NE(l_boxes[2].find("'" + shape("Valves/Gate150WN", "ND50-ND50-1_-1").string() +
                            "' could not be used: is a directory."),
            std::string::npos)
      << l_boxes[2];
  EXPECT_EQ(twtest::developerText(l_boxes[2]), "") << l_boxes[2];
  EXPECT_EQ(l_boxes[2].find("boost::"), std::string::npos) << l_boxes[2];
  ASSERT_FALSE(l_run.errors.empty());
  EXPECT_NE(l_run.errors[0].find("Failed to delete requested families: "), std::string::npos)
      << l_run.errors[0];
  // The ball valves came before the error: they stay, in memory and in the files.
  EXPECT_TRUE(fs::exists(shape("Valves/Ball", "ND50-ND50-1_-1")));
  expectCatalog(g_sample);
}

// Moving components to a family of a new name ------------------------------------------------

// The family lines of the sample listing, without those named and with those added.
std::vector<std::string> families(std::vector<std::string> const& p_without,
                                  std::vector<std::string> const& p_added) {
  // Turns the listing into the family lines alone. A family whose count changes is named in both
  // arguments: without "Valves/Ball" and with "Valves/Ball 3" replaces the line that ended in 4.
  // Sorting puts the added lines where the catalog prints them, since the result is compared in
  // order.
  std::vector<std::string> l_lines;
  for (std::string const& l_line : without(g_sample, p_without))
    if (l_line.compare(0, 7, "family ") == 0) l_lines.push_back(l_line);
  for (std::string const& l_name : p_added) l_lines.push_back("family " + l_name);
  std::sort(l_lines.begin(), l_lines.end());
  return l_lines;
}

// One case of the rename command, filled in field order by the braces of g_renameRows. The shape
// paths are relative to the components folder and carry their extension, unlike the arguments of
// shape().
struct RenameRow {
  char const* name;
  std::string setup;   // a script run first, its outcome not checked
  // Null when nothing is to be removed.
  char const* damage;  // a shape file (below the components folder) removed after the setup
  std::string script;
  int result;                         // of the command
  std::vector<std::string> messages;  // a part of each message box, in order
  std::vector<std::string> families;  // the family lines after the run
  bool saved;                         // whether the catalog files were written
  std::vector<char const*> shapes;    // shape files there after the run
  std::vector<char const*> gone;      // shape files gone
};

// GoogleTest finds this overload through the namespace of RenameRow and prints the row's name.
// Without it a failing parameter would be shown as raw bytes.
void PrintTo(RenameRow const& p, std::ostream* p_out) { *p_out << p.name; }

// Answers the first 11008 dialog, the choice of the family to move. Rows that append a second
// answer for 11008 steer the later chooser for the target folder, so the order of the two matters.
std::string const g_ballAnswers = "@answer dialog 11008 tree 11014 \"Valves/Ball\" ok\n";
// All four ball valves chosen (DN 40 to 100).
std::string const g_bothBalls = "@answer dialog 11005 select 11009 0,1,2,3 ok\n";
// Two of the four valves stand for the family on the disk; the counts in the family lines account
// for the rest. Rows use this list as files still there or as files gone.
std::vector<char const*> const g_ballShapes = {"Valves/Ball/ND50-ND50-1_-1.3dm",
                                               "Valves/Ball/ND80-ND80-1_-1.3dm"};

// Joins WithParamInterface to the fixture instead of deriving from TestWithParam, which would
// bring in a second ::testing::Test base.
class RenameItemTest : public CatalogUpkeepTest, public ::testing::WithParamInterface<RenameRow> {};

// The order of the steps matters. The setup may save the catalog itself, so the components file is
// dropped after it; otherwise savedAgain() would report the setup's save. The damage also waits,
// because the file it removes may exist only once the setup has moved it there.
TEST_P(RenameItemTest, MovesTheChosenComponents) {
  RenameRow const& l_row = GetParam();
  if (!l_row.setup.empty()) run(l_row.setup);
  if (l_row.damage) fs::remove(components() / l_row.damage);
  dropComponentsFile();
  pf::RunResult const l_run = run(l_row.script);
  std::string const l_transcript = transcriptOf(l_run);
  ASSERT_FALSE(l_run.commands.empty()) << l_transcript;
  EXPECT_EQ(l_run.commands.back().result, l_row.result) << l_transcript;
  // A cancelled command leaves exit code 0, like a successful one; only a failure gives 6.
  EXPECT_EQ(l_run.exitCode, l_row.result == CRhinoCommand::failure ? 6 : 0) << l_transcript;
  EXPECT_TRUE(showsMessages(l_run, l_row.messages)) << l_transcript;
  if (l_row.result == CRhinoCommand::failure && !l_row.messages.empty()) {
    // The run's error line ends with the message's first line.
    ASSERT_EQ(l_run.errors.size(), 1u) << l_transcript;
    // Drops the opening quote, then cuts at the first backslash, the start of a written \n, or
    // else before the closing quote. '"The family Nowhere is empty."' has no backslash, so find
    // gives npos, the minimum is size - 1 and 'The family Nowhere is empty.' remains.
    std::string l_first = l_row.messages.back().substr(1);
    l_first = l_first.substr(0, std::min(l_first.find('\\'), l_first.size() - 1));
    EXPECT_NE(l_run.errors[0].find(l_first), std::string::npos) << l_run.errors[0];
  }
  EXPECT_EQ(printedLines(run("-_TWP_Catalog\n"), "family "), l_row.families);
  EXPECT_EQ(savedAgain(), l_row.saved);
  // Skipped for rows that must not save: the components file is still missing there, so a new
  // process would have no catalog to compare.
  if (l_row.saved) {
    std::vector<std::string> l_saved;
    for (std::string const& l_line : saved())
      if (l_line.compare(0, 7, "family ") == 0) l_saved.push_back(l_line);
    EXPECT_EQ(l_saved, l_row.families);
  }
  for (char const* l_shape : l_row.shapes)
    EXPECT_TRUE(fs::is_regular_file(components() / l_shape)) << l_shape;
  for (char const* l_shape : l_row.gone)
    EXPECT_FALSE(fs::exists(components() / l_shape)) << l_shape;
}

// A scripted "Knife" lands at the root. In the interactive form the chosen folder decides:
// Valves/Ball with "Knife" gives Valves/Knife, and choosing Tees turns "Elbows/Knife" into
// Tees/Knife; a cancelled chooser keeps the typed name. A copy that fails midway keeps what has
// moved: the 11 components of SecondOfThreeFailsToCopy end as 5 in Knife and 6 in Valves/Ball, the
// command still succeeding. Refused names, an empty family and a placed component fail without a
// save.
RenameRow const g_renameRows[] = {
    {"ScriptedLeafGoesToTheRoot",
     "",
     nullptr,
     "-_TW_CC_RenameItem \"Valves/Ball\" \"Knife\" _Enter\n",
     CRhinoCommand::success,
     {},
     families({"Valves/Ball"}, {"Knife 4"}),
     true,
     {"Knife/ND50-ND50-1_-1.3dm", "Knife/ND80-ND80-1_-1.3dm"},
     g_ballShapes},
    {"ScriptedOneComponentOfTwo",
     "",
     nullptr,
     "-_TW_CC_RenameItem \"Valves/Ball\" \"Knife\" \"ND80-ND80-1_-1\"\n",
     CRhinoCommand::success,
     {},
     families({"Valves/Ball"}, {"Knife 1", "Valves/Ball 3"}),
     true,
     {"Knife/ND80-ND80-1_-1.3dm", "Valves/Ball/ND50-ND50-1_-1.3dm"},
     {"Valves/Ball/ND80-ND80-1_-1.3dm"}},
    {"InteractiveLeafKeepsTheFolder",
     "",
     nullptr,
     g_ballAnswers + "@answer dialog 11008 ok\n" + g_bothBalls + "TW_CC_RenameItem \"Knife\"\n",
     CRhinoCommand::success,
     {},
     families({"Valves/Ball"}, {"Valves/Knife 4"}),
     true,
     {"Valves/Knife/ND50-ND50-1_-1.3dm", "Valves/Knife/ND80-ND80-1_-1.3dm"},
     g_ballShapes},
    {"InteractivePathOpensTheChooserOnItsFolder",
     "",
     nullptr,
     g_ballAnswers + "@answer dialog 11008 ok\n" + g_bothBalls +
         "TW_CC_RenameItem \"Elbows/Knife\"\n",
     CRhinoCommand::success,
     {},
     families({"Valves/Ball"}, {"Elbows/Knife 4"}),
     true,
     {"Elbows/Knife/ND80-ND80-1_-1.3dm"},
     g_ballShapes},
    {"InteractivePathOfANewFolder",
     "",
     nullptr,
     g_ballAnswers + "@answer dialog 11008 ok\n" + g_bothBalls +
         "TW_CC_RenameItem \"Fittings/Knife\"\n",
     CRhinoCommand::success,
     {},
     families({"Valves/Ball"}, {"Fittings/Knife 4"}),
     true,
     {"Fittings/Knife/ND80-ND80-1_-1.3dm"},
     g_ballShapes},
    {"InteractiveOtherFolderChosen",
     "",
     nullptr,
     g_ballAnswers + "@answer dialog 11008 tree 11014 \"Tees\" ok\n" + g_bothBalls +
         "TW_CC_RenameItem \"Elbows/Knife\"\n",
     CRhinoCommand::success,
     {},
     families({"Valves/Ball"}, {"Tees/Knife 4"}),
     true,
     {"Tees/Knife/ND80-ND80-1_-1.3dm"},
     g_ballShapes},
    {"CancelledChooserKeepsTheTypedName",
     "",
     nullptr,
     g_ballAnswers + "@answer dialog 11008 cancel\n" + g_bothBalls + "TW_CC_RenameItem \"Knife\"\n",
     CRhinoCommand::success,
     {},
     families({"Valves/Ball"}, {"Knife 4"}),
     true,
     {"Knife/ND80-ND80-1_-1.3dm"},
     g_ballShapes},
    {"SecondOfThreeFailsToCopy",
     // The reducers moved in first; the copy of ND80-ND50 is blocked.
     "-_TW_CC_RenameItem \"Reducers/Concentric\" \"Valves/Ball\" _Enter\n",
     "Valves/Ball/ND80-ND50-1_-1.3dm",
     "-_TW_CC_RenameItem \"Valves/Ball\" \"Knife\" _Enter\n",
     CRhinoCommand::success,
     {"\"Failed to copy file '\\\""},
     families({"Valves/Ball", "Reducers/Concentric"}, {"Knife 5", "Valves/Ball 6"}),
     true,
     {"Knife/ND50-ND50-1_-1.3dm", "Valves/Ball/ND80-ND80-1_-1.3dm"},
     {"Valves/Ball/ND50-ND50-1_-1.3dm", "Knife/ND80-ND50-1_-1.3dm", "Knife/ND80-ND80-1_-1.3dm"}},
    {"EmptyFamily",
     // The probe's lookup of an unknown family leaves it empty.
     "-_TWP_ChooseComponents \"Nowhere\" \"x\"\n",
     nullptr,
     "-_TW_CC_RenameItem \"Nowhere\"\n",
     CRhinoCommand::failure,
     {"\"The family Nowhere is empty.\""},
     families({}, {"Nowhere 0"}),
     false,
     {},
     {}},
    {"UsedComponentStays",
     "",
     nullptr,
     "-_TW_CC_RenameItem \"Valves/Gate150\" \"Knife\" _Enter\n",
     CRhinoCommand::success,
     {"\"The component 'Valves/Gate150/ND50-ND50-1_-1' won't be moved as it is used by the "
      "following components:\\n\\t- Valves/Gate150WN/ND50-ND50-1_-1.\""},
     families({"Valves/Gate150"}, {"Knife 5", "Valves/Gate150 1"}),
     true,
     {"Valves/Gate150/ND50-ND50-1_-1.3dm", "Knife/ND80-ND80-1_-1.3dm"},
     {"Valves/Gate150/ND80-ND80-1_-1.3dm"}},
    {"SameNameMovesNothing",
     "",
     nullptr,
     "-_TW_CC_RenameItem \"Valves/Ball\" \"Valves/Ball\" _Enter\n",
     CRhinoCommand::success,
     {},
     families({}, {}),
     false,
     g_ballShapes,
     {}},
    {"NameOutsideTheCatalogRefused",
     "",
     nullptr,
     "-_TW_CC_RenameItem \"Valves/Ball\" \"../Knife\"\n",
     CRhinoCommand::failure,
     {"\"The family name '../Knife' is refused: no level may be '.' or '..'.\""},
     families({}, {}),
     false,
     g_ballShapes,
     {}},
    {"EmptyLevelRefused",
     "",
     nullptr,
     "-_TW_CC_RenameItem \"Valves/Ball\" \"Valves//Knife\"\n",
     CRhinoCommand::failure,
     {"\"The family name 'Valves//Knife' is refused: no level between '/' may be empty.\""},
     families({}, {}),
     false,
     g_ballShapes,
     {}},
    {"FolderOfSeveralFamiliesRefused",
     "",
     nullptr,
     "-_TW_CC_RenameItem \"Valves\"\n",
     CRhinoCommand::failure,
     {"\"The family path names several families: choose one family.\\n'Valves/"},
     families({}, {}),
     false,
     g_ballShapes,
     {}},
    {"PlacedComponentStopsBeforeAnyMove",
     // One of the four ball valves is placed: none moves, nothing is saved.
     "-_TWP_PlaceComponent \"Valves/Ball/ND50-ND50-1_-1\" 0,0,0\n",
     nullptr,
     "-_TW_CC_RenameItem \"Valves/Ball\" \"Knife\" _Enter\n",
     CRhinoCommand::failure,
     {"\"" + g_placed + "\""},
     families({}, {}),
     false,
     g_ballShapes,
     {"Knife/ND80-ND80-1_-1.3dm"}},
    {"CancelAtTheName",
     "",
     nullptr,
     "-_TW_CC_RenameItem \"Valves/Ball\" !\n",
     CRhinoCommand::cancel,
     {},
     families({}, {}),
     false,
     g_ballShapes,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, RenameItemTest, ::testing::ValuesIn(g_renameRows),
                         [](::testing::TestParamInfo<RenameRow> const& p) {
                           // GoogleTest builds the test name from this, so a row's name must be
                           // unique in the table and consist of letters and digits, without
                           // blanks.
                           return std::string(p.param.name);
                         });

// Repairing family names with blanks -------------------------------------------------------

void replaceAll(fs::path const& p_file, std::string const& p_from, std::string const& p_to) {
  std::string l_text = twtest::fileText(p_file);
  std::size_t l_count = 0;
  // The search resumes behind the inserted text. This matters when p_to contains p_from, as with
  // "Valves/Ball" and "Valves/Ball valve": starting at l_at again would find the new text and
  // never end.
  for (std::size_t l_at = l_text.find(p_from); l_at != std::string::npos;
       l_at = l_text.find(p_from, l_at + p_to.size()), ++l_count)
    l_text.replace(l_at, p_from.size(), p_to);
  // A text that is not found means that the sample's format differs from what the caller expects.
  // The fatal check leaves this function before the file is rewritten, but the caller goes on.
  ASSERT_NE(l_count, 0u) << p_from << " in " << p_file;
  std::ofstream(p_file.string()) << l_text;
}

// Renames a family of the catalog folder: its shape folder, its records, its identifiers and
// the references to them, its values and stereotypes, and its leaf in the family tree (p_node:
// the tree's key for the new leaf).
void renameFamily(fs::path const& p_catalog, std::string const& p_from, std::string const& p_to,
                  std::string const& p_node) {
  fs::path const l_components = p_catalog / "components";
  fs::path const l_archive = l_components / "components.xml";
  replaceAll(l_archive, "<name>" + p_from + "</name>", "<name>" + p_to + "</name>");
  // The '>' ties the match to the start of an element's text and the '/' to the end of the family
  // name, so "Valves/Ball/ND50..." changes while a longer family name with the same beginning does
  // not.
  replaceAll(l_archive, ">" + p_from + "/", ">" + p_to + "/");
  replaceAll(l_components / "stereotypes.xml", "path=\"" + p_from + "\"", "path=\"" + p_to + "\"");
  // For "Valves/Ball" this is "Ball". A name without '/' comes out whole, since npos + 1 wraps
  // around to 0.
  std::string const l_leaf = p_from.substr(p_from.rfind('/') + 1);
  // The blanks on both sides keep the leaf from matching inside a longer word. A new leaf with a
  // blank in it must come with quotes of its own, as "\"Ball valve\"" does in blankCatalog().
  replaceAll(p_catalog / "tree.info", "    " + l_leaf + " ", "    " + p_node + " ");
  fs::rename(l_components / p_from, l_components / p_to);
}

// The sample with Valves/Ball named "Valves/Ball valve", its values along.
fs::path blankCatalog() {
  fs::path const l_catalog = twtest::copySample();
  renameFamily(l_catalog, "Valves/Ball", "Valves/Ball valve", "\"Ball valve\"");
  // renameFamily() does not touch attributes.xml, where the family appears both under its full
  // path and as the node of its last level. The two are rewritten here. The caller owns the
  // returned copy and hands it to a RemovedFolder.
  fs::path const l_values = l_catalog / "components" / "attributes.xml";
  replaceAll(l_values, "path=\"Valves/Ball\"", "path=\"Valves/Ball valve\"");
  replaceAll(l_values, "<node path=\"Ball\">", "<node path=\"Ball valve\">");
  return l_catalog;
}

std::string const g_blankAlert = "msgbox \"Alert\" \"Some component names contain space(s).\"";

// A run of the command, by itself or as the posted command, then the catalog listed.
struct FixRun {
  FixRun(fs::path const& p_catalog, std::string const& p_command)
      : a_transcript(twtest::runTwhost(p_catalog, "-_" + p_command + "\n-_TWP_Catalog\n", "",
                                       a_status, "", &a_stderr)) {}
  explicit FixRun(fs::path const& p_catalog) : FixRun(p_catalog, "TW_Util_FixComponentsNames") {}
  bool shows(std::string const& p) const { return a_transcript.find(p) != std::string::npos; }
  // Must stay declared before a_transcript, as must a_stderr. Members are initialized in this
  // order, and the call that fills a_transcript writes to the other two; declared later, they
  // would be reset after the run.
  int a_status = -1;
  std::string a_stderr;
  std::string a_transcript;
};

// The saved catalog keeps p_kept components in Valves/Ball valve and files p_moved, whose shape
// file moved, in Valves/Ballvalve, which holds p_count components.
void expectSplit(fs::path const& p_catalog, int p_kept, int p_count, std::string const& p_moved) {
  // The command here is the listing itself, so this process repairs nothing and shows what the
  // earlier run left in the files.
  FixRun const l_again(p_catalog, "TWP_Catalog");
  // The closing quote belongs to the text searched for: it ends the number, so a count of 4 does
  // not match 40.
  EXPECT_TRUE(l_again.shows("print \"family Valves/Ball valve " + std::to_string(p_kept) + "\""))
      << l_again.a_transcript;
  EXPECT_TRUE(l_again.shows("print \"family Valves/Ballvalve " + std::to_string(p_count) + "\""))
      << l_again.a_transcript;
  EXPECT_TRUE(fs::exists(p_catalog / "components" / "Valves" / "Ballvalve" / (p_moved + ".3dm")));
  EXPECT_FALSE(fs::exists(p_catalog / "components" / "Valves" / "Ball valve" / (p_moved + ".3dm")));
}

// Removes the copied catalog when the scope ends, also when a fatal check returns early. The
// error_code form keeps a failed removal from throwing out of the destructor. An object is the
// sole owner of its folder; a copy would remove it a second time.
struct RemovedFolder {
  ~RemovedFolder() {
    boost::system::error_code l_error;
    fs::remove_all(a_path, l_error);
  }
  fs::path a_path;
};

TEST(FixComponentsNames, TheLoadPostsItAndItMovesTheFamily) {
  RemovedFolder const l_catalog{blankCatalog()};
  fs::path const l_old = l_catalog.a_path / "components" / "Valves" / "Ball valve";
  fs::path const l_new = l_catalog.a_path / "components" / "Valves" / "Ballvalve";
  // Read before the run, because the old path is gone afterwards. Comparing the contents shows
  // that the file itself moved and was not merely created under the new name.
  std::string const l_shape = twtest::fileText(l_old / "ND80-ND80-1_-1.3dm");
  FixRun const l_run(l_catalog.a_path, "TW_RunPostedCommands");
  EXPECT_EQ(l_run.a_status, 0) << l_run.a_transcript << l_run.a_stderr;
  EXPECT_TRUE(l_run.shows(g_blankAlert)) << l_run.a_transcript;
  EXPECT_TRUE(l_run.shows("has been posted.")) << l_run.a_transcript;
  EXPECT_TRUE(l_run.shows("print \"family Valves/Ballvalve 4\"")) << l_run.a_transcript;
  EXPECT_FALSE(l_run.shows("family Valves/Ball valve")) << l_run.a_transcript;
  // No other message box than the load's two.
  EXPECT_EQ(l_run.a_transcript.find("msgbox ", l_run.a_transcript.find("plugin load")),
            std::string::npos)
      << l_run.a_transcript;
  EXPECT_EQ(twtest::fileText(l_new / "ND80-ND80-1_-1.3dm"), l_shape);
  EXPECT_TRUE(fs::exists(l_new / "ND50-ND50-1_-1.3dm"));
  EXPECT_FALSE(fs::exists(l_old / "ND50-ND50-1_-1.3dm"));
  EXPECT_FALSE(fs::exists(l_old / "ND80-ND80-1_-1.3dm"));

  // Saved: read again without blanks.
  FixRun const l_again(l_catalog.a_path, "TWP_Catalog");
  // A separate process on the same folder: the alert comes from loading a catalog with blanks in
  // its names, so its absence shows that the repaired names reached the files.
  EXPECT_EQ(l_again.a_status, 0) << l_again.a_transcript;
  EXPECT_FALSE(l_again.shows(g_blankAlert)) << l_again.a_transcript;
  EXPECT_TRUE(l_again.shows("print \"family Valves/Ballvalve 4\"")) << l_again.a_transcript;
  EXPECT_FALSE(l_again.shows("family Valves/Ball valve")) << l_again.a_transcript;
}

// A component whose file cannot be copied stays in the old family, while the others move and are
// saved. The command still fails with 6 and lists the paths, grouped by kind.
TEST(FixComponentsNames, CopyFailuresAreListedAfterTheSave) {
  // The paths in the message as the transcript quotes them.
  auto const quoted = [](fs::path const& p) { return "\\\"" + p.string() + "\\\""; };
  std::string const l_missingHeading = "\\n\\nThe following files do not exist:\\n\\t- ";
  struct Row {
    char const* name;
    bool blockND50;  // a folder where the copy of the ND50 shape file would go
    int kept;        // in Valves/Ball valve; the others move, ND40 among them
    char const* moved;
  } const l_rows[] = {
      {"a missing shape file", false, 1, "ND50-ND50-1_-1"},
      {"both kinds, in kind order", true, 2, "ND40-ND40-1_-1"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    RemovedFolder const l_catalog{blankCatalog()};
    fs::path const l_valves = l_catalog.a_path / "components" / "Valves";
    fs::path const l_missing = l_valves / "Ball valve" / "ND80-ND80-1_-1.3dm";
    fs::path const l_taken = l_valves / "Ballvalve" / "ND50-ND50-1_-1.3dm";
    fs::remove(l_missing);
    if (l_row.blockND50) fs::create_directories(l_taken);
    FixRun const l_run(l_catalog.a_path);
    EXPECT_EQ(l_run.a_status, 6) << l_run.a_transcript;
    std::string l_message =
        "msgbox \"Alert\" \"The command failed." + l_missingHeading + quoted(l_missing) + ".";
    if (l_row.blockND50)
      l_message +=
          "\\n\\nFailed to create the following files; the pathes name may be too long:\\n\\t- " +
          quoted(l_taken) + ".";
    // The closing quote is added only here, after the last list. It makes the comparison cover the
    // end of the message, so in the first row a second list would be noticed.
    EXPECT_TRUE(l_run.shows(l_message + "\"")) << l_message << "\n" << l_run.a_transcript;
    EXPECT_NE(l_run.a_stderr.find("The command failed."), std::string::npos) << l_run.a_stderr;
    EXPECT_TRUE(l_run.shows("end TW_Util_FixComponentsNames failure")) << l_run.a_transcript;
    expectSplit(l_catalog.a_path, l_row.kept, 4 - l_row.kept, l_row.moved);
  }
}

TEST(FixComponentsNames, AKeyTakenInTheNewFamilyIsListedAndTheRestMoves) {
  // Valves/Gate150WN named Valves/Ballvalve: it files the ND50 key already, not the ND80 one.
  RemovedFolder const l_catalog{blankCatalog()};
  // The new leaf has no blank and therefore goes into the tree without quotes. The repair will
  // find its target family already present.
  renameFamily(l_catalog.a_path, "Valves/Gate150WN", "Valves/Ballvalve", "Ballvalve");
  FixRun const l_run(l_catalog.a_path);
  EXPECT_EQ(l_run.a_status, 6) << l_run.a_transcript;
  EXPECT_TRUE(l_run.shows(
      "msgbox \"Alert\" \"The command failed.\\n\\nThe following components could not be "
      "moved:\\n\\t- Valves/Ball valve/ND50-ND50-1_-1: the family 'Valves/Ballvalve' already "
      "holds a component of the same sizes and shape.\""))
      << l_run.a_transcript;
  // One valve stays because its ND50 key is taken. The other three join the one component that the
  // target already holds, which makes 4.
  expectSplit(l_catalog.a_path, 1, 4, "ND80-ND80-1_-1");
}

// A placed component of a family to repair stops the run before anything moves, as its message
// says; the script's status and stderr tell.
TEST(FixComponentsNames, APlacedComponentStopsTheRunBeforeAnyMove) {
  RemovedFolder const l_catalog{blankCatalog()};
  int l_status = -1;
  std::string l_stderr;
  // Calls the host directly, because FixRun takes a single command and the valve has to be placed
  // in the same process first.
  std::string const l_transcript =
      twtest::runTwhost(l_catalog.a_path,
                        "-_TWP_PlaceComponent \"Valves/Ball valve/ND50-ND50-1_-1\" 0,0,0\n"
                        "-_TW_Util_FixComponentsNames\n-_TWP_Catalog\n",
                        "", l_status, "", &l_stderr);
  // The failure decides the status even though the listing after it still runs; its output is what
  // the checks on the family lines read.
  EXPECT_EQ(l_status, 6) << l_transcript;
  EXPECT_NE(l_transcript.find("msgbox \"Alert\" \"" + g_placed + "\""), std::string::npos)
      << l_transcript;
  EXPECT_NE(l_stderr.find(g_placed), std::string::npos) << l_stderr;
  EXPECT_NE(l_transcript.find("print \"family Valves/Ball valve 4\""), std::string::npos)
      << l_transcript;
  EXPECT_EQ(l_transcript.find("family Valves/Ballvalve"), std::string::npos) << l_transcript;
  // Not even the target folder may exist, which shows that the check for placed components comes
  // before any work on the disk.
  EXPECT_FALSE(fs::exists(l_catalog.a_path / "components" / "Valves" / "Ballvalve"));
}

TEST(FixComponentsNames, NoBlankNothingSavedNothingShown) {
  RemovedFolder const l_catalog{twtest::copySample()};
  fs::path const l_archive = l_catalog.a_path / "components" / "components.xml";
  // Sets the file's time to a value that no write during the test would give, so a save shows even
  // if it writes the same contents.
  fs::last_write_time(l_archive, 0);
  int l_status = -1;
  std::string const l_transcript =
      twtest::runTwhost(l_catalog.a_path, "-_TW_Util_FixComponentsNames\n", "", l_status);
  EXPECT_EQ(l_status, 0) << l_transcript;
  EXPECT_TRUE(l_transcript.find("end TW_Util_FixComponentsNames success") != std::string::npos)
      << l_transcript;
  // Searches the whole transcript, the load included: without blanks in the names neither the load
  // nor the command may show a box.
  EXPECT_EQ(l_transcript.find("msgbox "), std::string::npos) << l_transcript;
  EXPECT_EQ(fs::last_write_time(l_archive), 0);
}

}  // namespace
}  // namespace catalog_upkeep_test
