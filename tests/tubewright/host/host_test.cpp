// The plug-in loaded by the headless host on a copy of the sample catalog: start-up, the
// registries reached through the probe plug-in, pipe references through save, open, copy and
// paste.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "../../support/TubeShape.h"
#include "sample.h"

namespace {

using twtest::copySample;
using twtest::fileText;
using twtest::plugIn;
namespace fs = boost::filesystem;

// Runs command scripts in the headless host and compares the lines they print, the records of the
// run and the live objects of the document with exact values. The tests build their state by
// script: commands change pipes, counters or classes, and a save and open or a copy and paste then
// shows which of these travel with the references. The profile is a second input, written straight
// into the host and then handed to the plug-in. Order within a script matters, because a command
// sees what the earlier ones left behind.
class TubewrightHostTest : public twtest::SampleHostTest {
 protected:
  // Gives a full path in the temporary folder. Tests keep the result in l_file, so that the save,
  // the open and the expected read record name the same file.
  std::string model(std::string const& p_name) { return temporaryFolder() + "/" + p_name; }
};

TEST_F(TubewrightHostTest, LoadsTheSampleCatalog) {
  pf::RunResult const l_run =
      run("-_TWP_Pipe \"ASME/Sch40\" 50\n-_TWP_Pipe \"EN10220/S1\" 100\n-_TWP_Pipe \"ASME/Sch40\" "
          "90\n");
  // After the class come DN, outer diameter, inner diameter and wall thickness. The inner diameter
  // follows from the other two: 60.3 - 2 * 3.91 = 52.48, 114.3 - 2 * 3.6 = 107.1 and 101.6 - 2 *
  // 5.74 = 90.12.
  EXPECT_EQ(twtest::printedLines(l_run),
            (std::vector<std::string>{"pipe ASME/Sch40 50 60.3 52.48 3.91",
                                      "pipe EN10220/S1 100 114.3 107.1 3.6",
                                      "pipe ASME/Sch40 90 101.6 90.12 5.74"}));
  std::string const l_trace = fileText(s_catalog / "trace.log");
  std::string const l_pipes = (s_catalog / "pipe" / "pipe-classes.xml").string();
  std::string const l_included = (s_catalog / "pipe" / "en10220.xml").string();
  std::string const l_config = (s_catalog / "catalog.xml").string();
  // Each line is searched for on its own, so their order in the trace is not checked. The newline
  // at the end of each makes sure that the whole end of the message is matched.
  for (std::string const& l_line :
       {std::string("Starting to load Tubewright...\n"), "Trying to load '" + l_config + "'.\n",
        "'" + l_config + "' successfully loaded.\n", "Trying to load '" + l_pipes + "'.\n",
        "'" + l_pipes + "' successfully read.\n", "Trying to load '" + l_included + "'.\n",
        "'" + l_included + "' successfully loaded.\n", "'" + l_pipes + "' successfully loaded.\n",
        std::string("Tubewright loaded.\n")})
    EXPECT_NE(l_trace.find(l_line), std::string::npos) << l_line << "\n" << l_trace;
}

TEST_F(TubewrightHostTest, ElbowClassesOfTheSample) {
  pf::RunResult const l_run =
      run("-_TWP_Bend \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50\n"
          "-_TWP_Bend \"CurvatureFactor:1.0xDN:EN10220/S1\" 50\n"
          "-_TWP_Bend \"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40\" 80\n");
  // The last number is the bend radius. A factor class multiplies DN, so 1.5 * 50 = 75 and 1.0 *
  // 50 = 50. The tabulated class takes its own value: 114.3 for DN 80, where a factor of 1.5 would
  // give 120.
  EXPECT_EQ(
      twtest::printedLines(l_run, "bend"),
      (std::vector<std::string>{"bend CurvatureFactor:1.5xDN:ASME/Sch40 50 75",
                                "bend CurvatureFactor:1.0xDN:EN10220/S1 50 50",
                                "bend TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40 80 114.3"}));
  // Every factor class is preferred, a class of the smallest factor in front.
  for (std::string const& l_line : twtest::printedLines(l_run, "default elbow"))
    EXPECT_EQ(l_line.rfind("default elbow CurvatureFactor:1.0xDN:", 0), 0u) << l_line;
}

TEST_F(TubewrightHostTest, NameCountersGoWithTheModelNotWithTheClipboard) {
  std::string const l_file = model("counters.3dm");
  // The counters are zeroed between save and open, so that 7 3 11 can come back only from the
  // file. They are set to 5 5 5 between copy and paste, so that a paste which carried the copied
  // model's counters would show as 7 3 11 again.
  pf::RunResult const l_run =
      run("-_TWP_SetCounters 7 3 11\n-_TWP_Refs \"ASME/Sch40\" 50 1\n-_Save \"" + l_file +
          "\"\n-_TWP_SetCounters 0 0 0\n-_Open \"" + l_file +
          "\"\n-_TWP_Counters\n@select all\n_CopyToClipboard\n-_TWP_SetCounters 5 5 5\n_Paste\n"
          "-_TWP_Counters\n");
  EXPECT_EQ(twtest::printedLines(l_run, "counters"),
            (std::vector<std::string>{"counters 7 3 11", "counters 5 5 5"}));
}

TEST_F(TubewrightHostTest, ProfileDefaultClassWinsOnTheFirstDefault) {
  CRhinoPlugIn* const l_plugIn = pf::findPlugIn(L"Tubewright");
  ASSERT_TRUE(l_plugIn);
  CRhinoProfileContext& l_profile = host().profile();
  l_profile.SaveProfileString(L"Tubewright", L"PipeDefaultClass", L"EN10220/S1");
  // The plug-in is already loaded here, so the changed profile has to be handed to it explicitly.
  l_plugIn->LoadProfile(L"Tubewright", l_profile);
  // The default is asked for twice, because the answer must stay the same once the name from the
  // profile has been resolved.
  EXPECT_EQ(twtest::printedLines(run("-_TWP_Default\n-_TWP_Default\n")),
            (std::vector<std::string>{"default EN10220/S1", "default EN10220/S1"}));
  // A name that matches no class must leave the current default in force, here the EN10220/S1 of
  // the step before, and not fall back to the smallest id.
  l_profile.SaveProfileString(L"Tubewright", L"PipeDefaultClass", L"Unknown");
  l_plugIn->LoadProfile(L"Tubewright", l_profile);
  EXPECT_EQ(twtest::printedLines(run("-_TWP_Default\n")),
            std::vector<std::string>{"default EN10220/S1"});
  // Until this call the profile still holds "Unknown". Reading EN10220/S1 back proves that saving
  // writes the class in use and not the name last loaded.
  l_plugIn->SaveProfile(L"Tubewright", l_profile);
  ON_wString l_saved;
  ASSERT_TRUE(l_profile.LoadProfileString(L"Tubewright", L"PipeDefaultClass", l_saved));
  EXPECT_EQ(l_saved.Std(), L"EN10220/S1");
}

TEST_F(TubewrightHostTest, WithoutProfileTheSmallestIdIsTheDefault) {
  // Nothing is written to the profile here, so the order of the ids decides: ASME/Sch40 sorts
  // before EN10220/S1.
  EXPECT_EQ(twtest::printedLines(run("-_TWP_Default\n")),
            std::vector<std::string>{"default ASME/Sch40"});
}

TEST_F(TubewrightHostTest, TenReferencesWriteOneDefinitionAndReadBack) {
  std::string const l_file = model("ten.3dm");
  pf::RunResult const l_save = run("-_TWP_Refs \"ASME/Sch40\" 50 10\n-_Save \"" + l_file + "\"\n");
  std::vector<std::string> const l_writes = twtest::printedLines(l_save, "write pipe");
  ASSERT_EQ(l_writes.size(), 10u);
  // The first record differs from the others because it carries the definition of the pipe. The
  // nine after it are identical, as they only refer to that definition.
  for (std::size_t l_i = 2; l_i < l_writes.size(); ++l_i) EXPECT_EQ(l_writes[l_i], l_writes[1]);
  EXPECT_NE(l_writes[0], l_writes[1]);
  pf::RunResult const l_open = run("-_Open \"" + l_file + "\"\n@list\n");
  // The plug-in prints a "read" line when a pipe of the file is missing from the catalogue or
  // differs from it, as the next test shows. None may appear here, since the catalogue is
  // unchanged since the save.
  EXPECT_TRUE(twtest::printedLines(l_open, "read").empty());
  EXPECT_TRUE(has(l_open, "read " + l_file + " ok")) << l_open.records.size();
}

TEST_F(TubewrightHostTest, AlteredCatalogueOnReopen) {
  std::string const l_file = model("altered.3dm");
  // The catalogue is altered only after the save, so the file keeps 60.3 and 114.3. An outer
  // diameter of 0 takes the size out of the catalogue, which the open then reports as missing.
  run("-_TWP_Refs \"ASME/Sch40\" 50 2\n-_TWP_Refs \"EN10220/S1\" 100 1\n-_Save \"" + l_file +
      "\"\n"
      "-_TWP_SetOD \"ASME/Sch40\" 50 61\n-_TWP_SetOD \"EN10220/S1\" 100 0\n");
  // The answer to the dialog has to be queued before the open that raises it.
  pf::RunResult const l_open =
      run("@answer dialog 11011 click 11041 ok\n-_Open \"" + l_file +
          "\"\n-_TWP_Pipe \"ASME/Sch40\" 50\n-_TWP_Pipe \"EN10220/S1\" 100\n"
          "-_TWP_UpdateCatalog\n-_TWP_Pipe \"ASME/Sch40\" 50\n-_TWP_KeepOnlyRead\n-_TWP_Classes\n");
  // The references and the first two pipe lines show the diameters of the file, and "61 -> 60.3"
  // gives the catalogue's value before the file's. After the catalogue is restored, the same pipe
  // has 61 and an inner diameter of 61 - 2 * 3.91 = 53.18. The class lines list only the two sizes
  // that the file used.
  EXPECT_EQ(
      twtest::printedLines(l_open),
      (std::vector<std::string>{
          "ref ASME/Sch40 50 60.3", "ref ASME/Sch40 50 60.3", "ref EN10220/S1 100 114.3",
          "read missing EN10220/S1 100", "read changed ASME/Sch40 50 61 -> 60.3",
          "pipe ASME/Sch40 50 60.3 52.48 3.91", "pipe EN10220/S1 100 114.3 107.1 3.6",
          "pipe ASME/Sch40 50 61 53.18 3.91", "class ASME/Sch40 50", "class EN10220/S1 100"}));
  // Update model is posted and left waiting: the probe gives the catalogue back itself.
  EXPECT_TRUE(has(l_open, "dialog 11011 \"Choose update actions\" click 11041 -> ok"));
  EXPECT_TRUE(has(l_open, "The command 'TW_UpdateFromCatalogs' has been posted."));
}

TEST_F(TubewrightHostTest, RepairedDiametersAreAlertedAfterTheOpen) {
  std::string const l_file = model("repaired.3dm");
  // The diameter of 5000 is there only to get a value into the file that the open will not accept.
  // The catalogue gets 21.3 back before the open, so the later update has a proper value to give.
  run("-_TWP_SetOD \"EN10220/S1\" 15 5000\n-_TWP_Refs \"EN10220/S1\" 15 1\n-_Save \"" + l_file +
      "\"\n-_TWP_SetOD \"EN10220/S1\" 15 21.3\n");
  // The same pipe is printed before and after the posted command runs, since choosing the update
  // in the dialog does not yet change it.
  pf::RunResult const l_open = run(
      "@answer dialog 11011 click 11041 ok\n-_Open \"" + l_file +
      "\"\n-_TWP_Pipe \"EN10220/S1\" 15\n-_TW_RunPostedCommands\n-_TWP_Pipe \"EN10220/S1\" 15\n");
  EXPECT_TRUE(has(l_open,
                  "The reading of diameters has failed for the following pipe class "
                  "items:\\n\\t- EN10220/S1(DN 15)"));
  // Update model: the open leaves the repaired pipe; the posted command gives the catalog's.
  EXPECT_TRUE(has(l_open, "dialog 11011 \"Choose update actions\" click 11041 -> ok"));
  // The repaired pipe has 16.5 and 15.75, which are 1.1 and 1.05 times its DN of 15, with a wall
  // of (16.5 - 15.75) / 2 = 0.375. The catalogue's pipe has 21.3 - 2 * 2 = 17.3.
  EXPECT_EQ(twtest::printedLines(l_open, "pipe"),
            (std::vector<std::string>{"pipe EN10220/S1 15 16.5 15.75 0.375",
                                      "pipe EN10220/S1 15 21.3 17.3 2"}));
}

TEST_F(TubewrightHostTest, ClipboardCopiesKeysOnlyAndPasteResolvesInTheCatalogue) {
  pf::RunResult const l_copy =
      run("-_TWP_Refs \"ASME/Sch40\" 50 2\n@select all\n_CopyToClipboard\n");
  std::vector<std::string> const l_writes = twtest::printedLines(l_copy, "write pipe");
  ASSERT_EQ(l_writes.size(), 2u);
  // In a saved file the first record differs from the second because it holds the definition.
  // Equal records here mean that the clipboard gets none.
  EXPECT_EQ(l_writes[0], l_writes[1]);
  // No read record while pasting: the references take the catalogue's pipes as they are now.
  pf::RunResult const l_paste = run("-_TWP_SetOD \"ASME/Sch40\" 50 61\n_Paste\n");
  EXPECT_EQ(twtest::printedLines(l_paste),
            (std::vector<std::string>{"ref ASME/Sch40 50 61", "ref ASME/Sch40 50 61"}));
}

}  // namespace

namespace {

// The sample catalog's tees make the component tapping classes of their families.
TEST_F(TubewrightHostTest, StartUpMakesOneAutomaticTappingClassPerPipeClass) {
  // Each pipe class yields an Automatic tapping class and each tee family a Component one. The
  // default printed last is the Automatic class of the default pipe class.
  EXPECT_EQ(
      twtest::printedLines(run("-_TWP_Tappings\n")),
      (std::vector<std::string>{"tapping Automatic:ASME/Sch40", "tapping Automatic:EN10220/S1",
                                "tapping Component:Tees/Equal", "tapping Component:Tees/Reducing",
                                "default Automatic:ASME/Sch40"}));
  CRhinoPlugIn* const l_plugIn = pf::findPlugIn(L"Tubewright");
  ASSERT_TRUE(l_plugIn);
  CRhinoProfileContext& l_profile = host().profile();
  l_profile.SaveProfileString(L"Tubewright", L"TappingDefaultClass", L"Automatic:EN10220/S1");
  l_plugIn->LoadProfile(L"Tubewright", l_profile);
  EXPECT_EQ(twtest::printedLines(run("-_TWP_Tappings\n"), "default"),
            std::vector<std::string>{"default Automatic:EN10220/S1"});
  // As with pipe classes, an unknown name leaves the earlier default in force, and saving puts
  // that default back over the unknown name.
  l_profile.SaveProfileString(L"Tubewright", L"TappingDefaultClass", L"Automatic:Unknown");
  l_plugIn->LoadProfile(L"Tubewright", l_profile);
  l_plugIn->SaveProfile(L"Tubewright", l_profile);
  ON_wString l_saved;
  ASSERT_TRUE(l_profile.LoadProfileString(L"Tubewright", L"TappingDefaultClass", l_saved));
  EXPECT_EQ(l_saved.Std(), L"Automatic:EN10220/S1");
}

// The tube added last.
twtest::TubeShape lastTube(CRhinoDoc& p_doc) {
  // With no live object the helper passes nullptr on, because back() on an empty vector is
  // undefined.
  std::vector<CRhinoObject*> const l_objects = p_doc.LiveObjects();
  return twtest::tubeShape(l_objects.empty() ? nullptr : l_objects.back());
}

// Tubes of a pipe class through the host's Tube command: world coordinates whatever the
// construction plane, the pipe's diameters, numbers that read back exactly.
TEST_F(TubewrightHostTest, TubesOfAPipeClass) {
  // The script gives start point, direction, DN, length and class; from and to are the expected
  // ends in world coordinates.
  struct Row {
    char const* name;
    std::string script;
    ON_3dPoint from, to;
  };
  // The moved plane has world y and z as its axes, so a tube read in plane coordinates would start
  // at x = 10 and run along x. In the last row the direction 0 1 1 is not of unit length: it is
  // normalized, so the length is shared out as sqrt(0.5) of itself on y and on z.
  Row const l_rows[] = {
      {"world plane", "-_TWP_Tube 0 0 0 1 0 0 50 100 \"ASME/Sch40\"\n", {0, 0, 0}, {100, 0, 0}},
      {"moved construction plane",
       "@cplane origin=10,0,0 xaxis=0,1,0 yaxis=0,0,1\n-_TWP_Tube 0 0 0 0 0 1 50 100 "
       "\"ASME/Sch40\"\n",
       {0, 0, 0},
       {0, 0, 100}},
      {"numbers that need every digit",
       "-_TWP_Tube 0.1 0.2 12345.678 0 1 1 50 1.000000001 \"ASME/Sch40\"\n",
       {0.1, 0.2, 12345.678},
       {0.1, 0.2 + 1.000000001 * std::sqrt(0.5), 12345.678 + 1.000000001 * std::sqrt(0.5)}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The new document makes the tube the only live object, which the count at the end of the loop
    // relies on.
    pf::RunResult const l_run = run("-_New\n" + l_row.script);
    ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
    twtest::TubeShape const l_tube = lastTube(doc());
    EXPECT_DOUBLE_EQ(l_tube.outer, 60.3 / 2);
    EXPECT_NEAR(l_tube.inner, 60.3 / 2 - 3.91, 1e-12);
    EXPECT_LT(l_tube.from.DistanceTo(l_row.from), 1e-9);
    EXPECT_LT(l_tube.to.DistanceTo(l_row.to), 1e-9);
    EXPECT_EQ(doc().LiveObjects().size(), 1u);
  }
  run("@cplane world\n-_New\n");
  // Both commands must be refused before anything is drawn: a length of 0.001 does not exceed the
  // absolute tolerance, and class "Only50" has no size 25.
  EXPECT_EQ(twtest::printedLines(run("-_TWP_Tube 0 0 0 1 0 0 50 0.001 \"ASME/Sch40\"\n"
                                     "-_TWP_TappingClass \"Only50\" 50 _Enter\n"
                                     "-_TWP_Tube 0 0 0 1 0 0 25 10 \"Only50\"\n")),
            (std::vector<std::string>{"error p_length > on::Tolerance::Absolute()",
                                      "error the pipe class lacks the size"}));
  EXPECT_TRUE(doc().LiveObjects().empty());
}

// Every component of a test class: 45 and 90 degrees for each pair of sizes (the branch not
// larger); 135 degrees is the 45-degree component seen from the other end, so generating it
// again is refused and leaves nothing behind.
TEST_F(TubewrightHostTest, BuildAllGeneratesTheFamily) {
  pf::RunResult const l_build =
      run("-_TWP_TappingClass \"T\" 25 50 _Enter\n-_TWP_BuildAll \"T\"\n-_TWP_Family \"T\"\n");
  ASSERT_EQ(l_build.exitCode, 0) << twtest::transcriptOf(l_build);
  std::vector<std::string> const l_items = twtest::printedLines(l_build, "item");
  // Sizes 25 and 50 give the pairs 25/25, 50/25 and 50/50, and two angles for each make 6
  // components. The prefix "item" also matches the closing "items" line, hence 7.
  ASSERT_EQ(l_items.size(), 7u) << twtest::transcriptOf(l_build);
  EXPECT_EQ(l_items.back(), "items 6 consistent");
  // Each component takes two tubes, so 6 components run the Tube command 12 times.
  EXPECT_EQ(std::count_if(l_build.commands.begin(), l_build.commands.end(),
                          [](pf::CommandOutcome const& p) { return p.command == L"Tube"; }),
            12);
  EXPECT_TRUE(doc().LiveObjects().empty());

  // The first request folds to 50/25 at 45 degrees and the second is 25/25 at 90 degrees. Both are
  // in the family already.
  pf::RunResult const l_again =
      run("-_TWP_Generate \"T\" 50 25 135\n-_TWP_Generate \"T\" 25 25 90\n-_TWP_Family \"T\"\n");
  EXPECT_EQ(twtest::printedLines(l_again, "error"),
            (std::vector<std::string>{"error the family has that component",
                                      "error the family has that component"}));
  // A refused component must not raise the alert about swapped circles, although 135 degrees was
  // asked for.
  EXPECT_FALSE(has(l_again, "dialog 2000"));
  EXPECT_EQ(twtest::printedLines(l_again, "items"), std::vector<std::string>{"items 6 consistent"});
  EXPECT_TRUE(doc().LiveObjects().empty());

  // Into an empty family, 135 degrees gives the 45-degree component, with the alert.
  pf::RunResult const l_folded =
      run("-_TWP_TappingClass \"U\" 25 50 _Enter\n-_TWP_TappingClass \"V\" 25 50 _Enter\n"
          "-_TWP_Generate \"U\" 50 25 135\n-_TWP_Generate \"V\" 50 25 45\n");
  ASSERT_EQ(l_folded.exitCode, 0) << twtest::transcriptOf(l_folded);
  std::vector<std::string> const l_generated = twtest::printedLines(l_folded, "generated");
  ASSERT_EQ(l_generated.size(), 2u);
  EXPECT_EQ(l_generated[0], l_generated[1]);
  // The hidable alert "The angle was greater than 90°. The two first circles have been swapped."
  EXPECT_TRUE(has(l_folded, "dialog 2000")) << twtest::transcriptOf(l_folded);
  EXPECT_EQ(twtest::printedLines(run("-_TWP_Family \"U\"\n"), "items"),
            std::vector<std::string>{"items 1 consistent"});
}

}  // namespace
