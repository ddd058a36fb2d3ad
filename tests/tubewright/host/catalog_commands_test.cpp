// The catalog commands that save the catalog and write again the shape files whose export
// failed, on a private copy of the sample catalog in the headless host.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace catalog_commands_test {
namespace {

namespace fs = boost::filesystem;
using twtest::fileText;

// A component id is its family path followed by the component's own name, so "Valves/Ball" is the
// family of this one. Shape files and the lines of TWP_Catalog both use the id as it stands.
std::string const g_valve = "Valves/Ball/ND80-ND80-1_-1";
std::string const g_tee = "Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_";
// Searched for as a fragment of the run's records. Finding it once means that a failed export
// posted the command; not finding it means that the command was already waiting.
std::string const g_posted = "The command 'TW_CC_ExportMissingShapes' has been posted.";

class CatalogCommandsTest : public twtest::SampleHostTest {
 protected:
  static fs::path components() { return s_catalog / "components"; }
  // ".3dm" is appended to the text of the id, not set as an extension, because an id may hold a
  // dot: in "ND50-ND50-12_-1_0.1_" replacing the extension would cut off ".1_".
  static fs::path shapeFile(std::string const& p_id) { return components() / (p_id + ".3dm"); }
  // The export of the shape file, staged in the catalog's staging folder under the file's name
  // (the Nth file staged by the command).
  static std::string written(std::string const& p_id, int p_staged = 1) {
    // Only the file name goes into the staging path, without the family folders, so the number is
    // what tells apart two files of the same name. For g_tee staged second the record ends in
    // "catalog.staging/2/ND50-ND50-ND50-2_180_90_0_0_.3dm ok".
    return "write " +
           (components() / "catalog.staging" / std::to_string(p_staged) /
            shapeFile(p_id).filename())
               .string() +
           " ok";
  }
  // The records of the run that write a file of the catalog, in order.
  static std::vector<std::string> writes(pf::RunResult const& p_run) {
    std::vector<std::string> l_writes;
    // Each record is taken by value since its leading blanks are cut off here; the result can then
    // be compared whole with written(). The filter guarantees a non-blank character, so the search
    // cannot come up empty.
    for (std::string l_record : containing(p_run, "write " + s_catalog.string()))
      l_writes.push_back(l_record.erase(0, l_record.find_first_not_of(' ')));
    return l_writes;
  }
  // The component placed from its shape file, its export made to fail: recorded and posted.
  pf::RunResult failedExport(std::string const& p_id, std::string const& p_at) {
    // The hook is set again for each failure. The tests count on it not reaching into the next
    // run, where the same export has to succeed.
    return run("-_TWP_ImportComponent \"" + p_id + "\" " + p_at + "\n@hook Export fail\n" +
               "-_TWP_ExportShape \"" + p_id + "\"\n");
  }
};

TEST_F(CatalogCommandsTest, TwoFailedExportsAreWrittenInTheirOrderBeforeTheNextCommand) {
  pf::RunResult const l_first = failedExport(g_valve, "0,0,0");
  EXPECT_EQ(containing(l_first, g_posted).size(), 1u);
  EXPECT_EQ(twtest::printedLines(l_first, "error").size(), 1u);
  // The second failure is recorded after the first; the command is posted once.
  pf::RunResult const l_second = failedExport(g_tee, "500,0,0");
  EXPECT_TRUE(containing(l_second, g_posted).empty());

  // With both files gone, finding them again after the run proves that the exports put them there.
  fs::remove(shapeFile(g_valve));
  fs::remove(shapeFile(g_tee));
  // Any command would do here: the posted export runs ahead of it. The expected count of two also
  // means that the XML files of the save leave no such write records.
  pf::RunResult const l_next = run("-_TW_CC_Save\n");
  std::vector<std::string> const l_writes = writes(l_next);
  // Fatal, because the two lines below index into the list.
  ASSERT_EQ(l_writes.size(), 2u) << twtest::transcriptOf(l_next);
  EXPECT_EQ(l_writes[0], written(g_valve));
  // Staged second: both shapes are written by one run of the command, which numbers them 1 and 2
  // in the order of their failures.
  EXPECT_EQ(l_writes[1], written(g_tee, 2));
  EXPECT_TRUE(fs::exists(shapeFile(g_valve)));
  EXPECT_TRUE(fs::exists(shapeFile(g_tee)));
  // The export command leaves an end record too, so the last one is taken as that of the save.
  EXPECT_EQ(containing(l_next, "end TW_").back(), "end TW_CC_Save success");
  // The list was emptied: nothing is exported again.
  EXPECT_TRUE(writes(run("-_TW_CC_ExportMissingShapes\n")).empty());
}

TEST_F(CatalogCommandsTest, AnExportThatFailsAgainIsKeptOnceAndTheRunFails) {
  // The result is not needed; this only puts the valve on the list of missing shapes.
  failedExport(g_valve, "0,0,0");
  // Drawing is switched off beforehand so that the check below shows the command turning it on
  // even when it fails.
  CRhinoView::EnableDrawing(false);
  pf::RunResult const l_again = run("@hook Export fail\n-_TW_CC_ExportMissingShapes\n");
  EXPECT_EQ(containing(l_again, "end TW_").back(), "end TW_CC_ExportMissingShapes failure")
      << twtest::transcriptOf(l_again);
  // A run with a failed command exits with 6, as for the failed save further down; a successful
  // one exits with 0.
  EXPECT_EQ(l_again.exitCode, 6);
  ASSERT_FALSE(l_again.errors.empty());
  EXPECT_TRUE(CRhinoView::DrawingEnabled());
  // Posted again, as it is no longer waiting.
  EXPECT_EQ(containing(l_again, g_posted).size(), 1u);

  pf::RunResult const l_last = run("-_TW_CC_ExportMissingShapes\n");
  // The valve has now failed twice. Had it been listed twice, a second write record, staged as
  // number 2, would follow this one.
  EXPECT_EQ(writes(l_last), std::vector<std::string>{written(g_valve)});
  EXPECT_EQ(containing(l_last, "end TW_").back(), "end TW_CC_ExportMissingShapes success");
}

TEST_F(CatalogCommandsTest, AnEmptyListOnlyTurnsDrawingOnAndRedraws) {
  CRhinoView::EnableDrawing(false);
  // The number of frames is taken first and only has to grow, so the test does not depend on how
  // many frames a redraw takes.
  std::size_t const l_frames = host().drawLog().size();
  pf::RunResult const l_run = run("-_TW_CC_ExportMissingShapes\n");
  EXPECT_EQ(l_run.exitCode, 0);
  EXPECT_TRUE(CRhinoView::DrawingEnabled());
  EXPECT_GT(host().drawLog().size(), l_frames);
  EXPECT_TRUE(writes(l_run).empty());
  EXPECT_TRUE(messageBoxes(l_run).empty());
}

TEST_F(CatalogCommandsTest, SaveWritesTheThreeCatalogFiles) {
  // The texts are read before the files are deleted. Equal texts afterwards can then only come
  // from a fresh write of the catalog held in memory, and an untouched catalog must come out byte
  // for byte the same.
  std::string const l_archive = fileText(components() / "components.xml");
  std::string const l_stereotypes = fileText(components() / "stereotypes.xml");
  for (char const* l_file : {"components.xml", "stereotypes.xml", "attributes.xml"})
    fs::remove(components() / l_file);
  pf::RunResult const l_run = run("-_TW_CC_Save\n");
  EXPECT_EQ(l_run.exitCode, 0);
  EXPECT_TRUE(messageBoxes(l_run).empty());
  EXPECT_EQ(fileText(components() / "components.xml"), l_archive);
  EXPECT_EQ(fileText(components() / "stereotypes.xml"), l_stereotypes);
  // Checked against the sample catalog itself, from which the private copy was made.
  EXPECT_EQ(fileText(components() / "attributes.xml"),
            fileText(twtest::sampleCatalog() / "components" / "attributes.xml"));
}

TEST_F(CatalogCommandsTest, SaveWithoutAnActiveCatalogWritesNothingAndSaysNothing) {
  for (char const* l_file : {"components.xml", "stereotypes.xml", "attributes.xml"})
    fs::remove(components() / l_file);
  // The catalog has to be ended within the script before the save. Its "ended catalog" is then the
  // only line printed, which shows that the save adds none.
  pf::RunResult const l_run = run("-_TWP_EndCatalog\n-_TW_CC_Save\n");
  EXPECT_EQ(l_run.exitCode, 0);
  EXPECT_TRUE(messageBoxes(l_run).empty());
  EXPECT_EQ(twtest::printedLines(l_run), std::vector<std::string>{"ended catalog"});
  for (char const* l_file : {"components.xml", "stereotypes.xml", "attributes.xml"})
    EXPECT_FALSE(fs::exists(components() / l_file)) << l_file;
}

TEST_F(CatalogCommandsTest, AnUnwritableCatalogFileIsNamedAndTheSaveFails) {
  // The messages are fragments of the box as recorded, where a line break appears as a backslash
  // and an n; the path follows in quotes. The read-only row needs an ordinary user, since root is
  // not held back by the file mode.
  struct Row {
    char const* name;
    char const* file;
    bool directory;  // a folder in the way, else the file made read-only
    char const* message;
  } const l_rows[] = {
      {"read-only components file", "components.xml", false, "Failed to write component file.\\n'"},
      {"a folder over the stereotypes file", "stereotypes.xml", true,
       "Failed to write stereotypes file.\\n'"},
      {"a folder over the attribute values file", "attributes.xml", true, "write error"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fs::path const l_path = components() / l_row.file;
    std::string const l_before = l_row.directory ? std::string() : fileText(l_path);
    if (l_row.directory) {
      // The file must go first, as a folder cannot be created over it. A folder of that name
      // cannot be opened for writing.
      fs::remove(l_path);
      fs::create_directory(l_path);
    } else {
      ::chmod(l_path.c_str(), 0444);
    }
    // The catalog is printed in the same script, straight after the failed save, so the family
    // count below shows what the failure left in memory.
    pf::RunResult const l_run = run("-_TW_CC_Save\n-_TWP_Catalog\n");
    std::vector<std::string> const l_boxes = messageBoxes(l_run);
    ASSERT_EQ(l_boxes.size(), 1u) << twtest::transcriptOf(l_run);
    EXPECT_NE(l_boxes[0].find(l_row.message), std::string::npos) << l_boxes[0];
    EXPECT_NE(l_boxes[0].find(l_path.string()), std::string::npos) << l_boxes[0];
    EXPECT_EQ(l_run.exitCode, 6);
    EXPECT_EQ(containing(l_run, "end TW_").front(), "end TW_CC_Save failure");
    // The catalog in memory is whole.
    EXPECT_EQ(twtest::printedLines(l_run, "family ").size(), 12u);
    if (l_row.directory) {
      // This removes only an empty folder and throws otherwise, so the save must have left nothing
      // in it. The file is not put back: a later save writes it from memory.
      fs::remove(l_path);
    } else {
      // The refused write must not have emptied or shortened the old file. The mode is then
      // restored so that the next row fails on its own file alone.
      EXPECT_EQ(fileText(l_path), l_before);
      ::chmod(l_path.c_str(), 0644);
    }
  }
}

// The stereotype review: the Valves branch holds Valves/Ball (DN 40 to 100) and Valves/Gate150
// (DN 40 to 200) and Valves/Gate150WN, each component invariant under rotation, and
// Valves/OffsetBody, which is not.
class SetStereotypesTest : public CatalogCommandsTest {
 protected:
  static std::string const& chooseValves() {
    // Goes ahead of the command in the script, since the dialog is answered while the command
    // runs.
    static std::string const s_answer = "@answer dialog 11008 tree 11014 \"Valves\" ok\n";
    return s_answer;
  }
  static std::string answers(std::vector<char const*> const& p_words) {
    std::string l_script;
    // No title is given, so the order of the words alone ties an answer to its question:
    // {"NoToAll", "Cancel"} answers the first question with NoToAll and the second with Cancel.
    for (char const* l_word : p_words) l_script += std::string("@answer msgbox ") + l_word + "\n";
    return l_script;
  }
  // The families named in the titles of the questions, in order.
  static std::vector<std::string> asked(pf::RunResult const& p_run) {
    std::vector<std::string> l_families;
    for (std::string const& l_box : messageBoxes(p_run)) {
      std::size_t const l_at = l_box.find("', Family '");
      // Other message boxes, such as the warning about a missing active catalog, are passed over;
      // only titles that begin with the stereotype and also name a family count.
      if (l_box.rfind("msgbox \"Stereotype '", 0) != 0 || l_at == std::string::npos) continue;
      // 11 is the length of "', Family '", which puts the start on the first letter of the name;
      // the name ends at the next quote.
      std::size_t const l_from = l_at + 11;
      l_families.push_back(l_box.substr(l_from, l_box.find('\'', l_from) - l_from));
    }
    return l_families;
  }
  // The catalog's components of the family and their stereotypes, as TWP_Catalog prints them.
  std::vector<std::string> componentsOf(std::string const& p_family) {
    // The added slash keeps "Valves/Gate150" from also matching "Valves/Gate150WN", while "Valves"
    // still takes in all families below it.
    return twtest::printedLines(run("-_TWP_Catalog\n"), "component " + p_family + "/");
  }
  static void removeCatalogFiles() {
    for (char const* l_file : {"components.xml", "stereotypes.xml", "attributes.xml"})
      fs::remove(components() / l_file);
  }
  static bool anyCatalogFile() {
    for (char const* l_file : {"components.xml", "stereotypes.xml", "attributes.xml"})
      if (fs::exists(components() / l_file)) return true;
    return false;
  }
};

TEST_F(SetStereotypesTest, YesToAllCoversTheFamilysLaterComponentsAndTheNextFamilyIsAskedAgain) {
  // Three answers serve eleven components: YesToAll the four of Valves/Ball, NoToAll the six of
  // Valves/Gate150, Yes the single one of Valves/Gate150WN. Valves/OffsetBody does not satisfy the
  // stereotype and is not asked about.
  pf::RunResult const l_run =
      run(chooseValves() + answers({"YesToAll", "NoToAll", "Yes"}) + "TW_CC_SetStereotypes\n");
  EXPECT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  EXPECT_EQ(asked(l_run),
            (std::vector<std::string>{"Valves/Ball", "Valves/Gate150", "Valves/Gate150WN"}));
  EXPECT_EQ(
      componentsOf("Valves"),
      (std::vector<std::string>{
          "component Valves/Ball/ND100-ND100-1_-1 invariant-under-rotation",
          "component Valves/Ball/ND40-ND40-1_-1 invariant-under-rotation",
          "component Valves/Ball/ND50-ND50-1_-1 invariant-under-rotation",
          "component Valves/Ball/ND80-ND80-1_-1 invariant-under-rotation",
          "component Valves/Gate150/ND100-ND100-1_-1", "component Valves/Gate150/ND150-ND150-1_-1",
          "component Valves/Gate150/ND200-ND200-1_-1", "component Valves/Gate150/ND40-ND40-1_-1",
          "component Valves/Gate150/ND50-ND50-1_-1", "component Valves/Gate150/ND80-ND80-1_-1",
          "component Valves/Gate150WN/ND50-ND50-1_-1 "
          "invariant-under-rotation",
          "component Valves/OffsetBody/ND50-ND50-12_-1_0.1_"}));
  // Saved: the stereotypes file no longer lists the family that lost its stereotype.
  std::string const l_stereotypes = fileText(components() / "stereotypes.xml");
  // The closing quote belongs to the search: without it the name would also be found inside
  // "Valves/Gate150WN", which has to stay in the file.
  EXPECT_EQ(l_stereotypes.find("\"Valves/Gate150\""), std::string::npos) << l_stereotypes;
  EXPECT_NE(l_stereotypes.find("\"Valves/Gate150WN\""), std::string::npos) << l_stereotypes;
}

TEST_F(SetStereotypesTest, NoToAllMarksTheFamilysLaterComponentsForRemoval) {
  pf::RunResult const l_run = run("@answer dialog 11008 tree 11014 \"Valves/Ball\" ok\n" +
                                  answers({"NoToAll"}) + "TW_CC_SetStereotypes\n");
  EXPECT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  EXPECT_EQ(asked(l_run), std::vector<std::string>{"Valves/Ball"});
  EXPECT_EQ(componentsOf("Valves/Ball"),
            (std::vector<std::string>{
                "component Valves/Ball/ND100-ND100-1_-1", "component Valves/Ball/ND40-ND40-1_-1",
                "component Valves/Ball/ND50-ND50-1_-1", "component Valves/Ball/ND80-ND80-1_-1"}));
}

TEST_F(SetStereotypesTest, AnswersThatChangeNothingSaveNothing) {
  removeCatalogFiles();
  // A plain Yes settles one component only, so Valves/Gate150 is asked about twice: Yes for its
  // first component, YesToAll for the other five. With one question each for the other two
  // families that makes four. The components already have the stereotype, so nothing changes.
  pf::RunResult const l_run = run(chooseValves() + answers({"YesToAll", "Yes", "YesToAll", "Yes"}) +
                                  "TW_CC_SetStereotypes\n");
  EXPECT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  EXPECT_EQ(asked(l_run).size(), 4u);
  EXPECT_FALSE(anyCatalogFile());
}

TEST_F(SetStereotypesTest, ACancelledQuestionChangesNothing) {
  removeCatalogFiles();
  pf::RunResult const l_run =
      run(chooseValves() + answers({"NoToAll", "Cancel"}) + "TW_CC_SetStereotypes\n");
  EXPECT_EQ(containing(l_run, "end TW_CC_SetStereotypes").back(),
            "end TW_CC_SetStereotypes cancel");
  // The cancel ends the review, so Valves/Gate150WN is no longer asked about. The NoToAll given
  // for Valves/Ball is dropped as well: removals are only marked during the questions and take
  // effect after the last one.
  EXPECT_EQ(asked(l_run), (std::vector<std::string>{"Valves/Ball", "Valves/Gate150"}));
  EXPECT_EQ(
      componentsOf("Valves/Ball"),
      (std::vector<std::string>{"component Valves/Ball/ND100-ND100-1_-1 invariant-under-rotation",
                                "component Valves/Ball/ND40-ND40-1_-1 invariant-under-rotation",
                                "component Valves/Ball/ND50-ND50-1_-1 invariant-under-rotation",
                                "component Valves/Ball/ND80-ND80-1_-1 "
                                "invariant-under-rotation"}));
  EXPECT_FALSE(anyCatalogFile());
}

TEST_F(SetStereotypesTest, ACancelledChooserReviewsEveryFamily) {
  removeCatalogFiles();
  // More answers than needed: nine questions come up, and the three left over do not make the run
  // fail.
  std::vector<char const*> const l_yes(12, "YesToAll");
  pf::RunResult const l_run =
      run("@answer dialog 11008 cancel\n" + answers(l_yes) + "TW_CC_SetStereotypes\n");
  EXPECT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  // Stereotypes in name order, then families in order; only satisfying components are asked.
  EXPECT_EQ(asked(l_run),
            (std::vector<std::string>{"Elbows/LR", "Elbows/SR", "Flanges/WeldNeck150",
                                      "Reducers/Concentric", "Valves/Ball", "Valves/Gate150",
                                      "Valves/Gate150WN", "Tees/Equal", "Tees/Reducing"}));
  EXPECT_FALSE(anyCatalogFile());
}

TEST_F(SetStereotypesTest, WithoutAnActiveCatalogItWarnsGoesOnAndWritesNothing) {
  removeCatalogFiles();
  // Titles are given here to pin each answer to its family. Choosing "Valves/Gate150" brings up
  // Valves/Gate150WN too, whose name begins the same way.
  pf::RunResult const l_run = run(
      "-_TWP_EndCatalog\n@answer dialog 11008 tree 11014 \"Valves/Gate150\" ok\n"
      "@answer msgbox NoToAll \"Stereotype 'invariant-under-rotation', Family "
      "'Valves/Gate150'\"\n"
      "@answer msgbox Yes \"Stereotype 'invariant-under-rotation', Family 'Valves/Gate150WN'\"\n"
      "TW_CC_SetStereotypes\n");
  EXPECT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  EXPECT_TRUE(showsMessages(
      l_run, {"There is no active component catalog.", "Valves/Gate150'", "Valves/Gate150WN'"}));
  // The removal reaches the components in memory even without an active catalog; only the saving
  // is left out.
  EXPECT_EQ(
      componentsOf("Valves/Gate150"),
      (std::vector<std::string>{
          "component Valves/Gate150/ND100-ND100-1_-1", "component Valves/Gate150/ND150-ND150-1_-1",
          "component Valves/Gate150/ND200-ND200-1_-1", "component Valves/Gate150/ND40-ND40-1_-1",
          "component Valves/Gate150/ND50-ND50-1_-1", "component Valves/Gate150/ND80-ND80-1_-1"}));
  EXPECT_FALSE(anyCatalogFile());
}

}  // namespace
}  // namespace catalog_commands_test
