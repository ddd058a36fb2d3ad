// Piping models through the headless host with the real plug-in: the plug-in's block of model
// data written with saves and clipboard copies and read back (every block version, missing and
// damaged blocks), networks through save, open, copy and paste, and the watchers that keep
// networks whole through the host's own commands (move, scale, delete, undo, grips,
// intersections, units and layers).
#include <platform/host/modelfile.h>
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../../fuzz/model_bytes.h"
#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace {

using twtest::printedLines;
using twtest::transcriptOf;

// The pipeline used below: pipe #1, elbow #2 and pipe #3 joined in a row on layer 1.
std::string const& g_network = twtest::g_rowOfThree;

// The helpers turn a run's records or a saved file's bytes into plain values that can be compared.
// The document and the clipboard outlive a call of run(), and several tests build on that: one run
// prepares the model and the next acts on it. A script that needs an empty model starts with
// -_New.
class ModelHostTest : public twtest::SampleHostTest {
 protected:
  std::string model(std::string const& p_name) { return temporaryFolder() + "/" + p_name; }

  // The texts of the run's alerts, as the transcript writes them.
  static std::vector<std::string> alerts(pf::RunResult const& p_run) {
    // Ends with the quote that opens the text, so the text starts right behind it. Boxes with
    // another title, such as the untitled one of the intersections, are not counted.
    std::string const l_head = "msgbox \"Alert\" \"";
    std::vector<std::string> l_texts;
    for (std::string const& l_record : p_run.records) {
      if (l_record.compare(0, l_head.size(), l_head) != 0) continue;
      // Searched from the end, so the same characters inside the text do not cut it short. The
      // text stays escaped as the transcript has it, which is why the expected strings write a
      // line break as "\\n".
      std::size_t const l_end = l_record.rfind("\" OK");
      l_texts.push_back(l_record.substr(l_head.size(), l_end - l_head.size()));
    }
    return l_texts;
  }

  // The lines of PF_Network with the serials renumbered and without the elements' names:
  // elements are read under newly drawn default names.
  static std::vector<std::string> network(pf::RunResult const& p_run) {
    return twtest::networkLines(p_run);
  }

  // The plug-in's record of a model file (or of the clipboard's bytes).
  static std::vector<unsigned char> record(pf::ModelImage const& p_image) {
    for (pf::ModelImage::PlugInRecord const& l_record : p_image.plugIns)
      if (l_record.name == L"Tubewright") return l_record.bytes;
    // ASSERT cannot be used in a function that returns a value. This marks the test as failed, and
    // the caller goes on with no bytes.
    ADD_FAILURE() << "no record of the plug-in";
    return {};
  }
  // The versions of the outer chunk and of the chunks inside it: "1.2: 1.0 1.0 1.4 1.0".
  static std::string layout(std::vector<unsigned char> const& p_bytes) {
    pf::MemoryArchive l_archive(p_bytes);
    int l_major = 0, l_minor = 0;
    // The outer chunk and the inner ones are asked for with the same type code. Bytes that do not
    // start with such a chunk give "no block".
    if (!l_archive.BeginRead3dmChunk(0x40008000u, &l_major, &l_minor)) return "no block";
    // Must be built before the loop, which reads the inner versions into the same two variables.
    std::string l_text = std::to_string(l_major) + "." + std::to_string(l_minor) + ":";
    // Nothing is read from an inner chunk; closing it moves on to the next one, so the loop lists
    // neighbours and not what they contain. It ends at the first read that finds no further chunk.
    // An outer 1.2 holding 1.0, 1.0 and 1.4 gives "1.2: 1.0 1.0 1.4".
    while (l_archive.BeginRead3dmChunk(0x40008000u, &l_major, &l_minor)) {
      l_text += " " + std::to_string(l_major) + "." + std::to_string(l_minor);
      l_archive.EndRead3dmChunk();
    }
    return l_text;
  }
};

// Covers which blocks the plug-in accepts: 1.0 to 1.2 are read, 1.3 and 2.0 are not. A missing
// block is an error only if piping objects are there when the reading ends, so deleting the only
// one meanwhile turns the result from 0 to 1.
TEST_F(ModelHostTest, BlocksOfEveryVersionAndDamage) {
  std::string const l_notFound =
      "An error happened when trying to open file.\\nPiping data have not been found.";
  // Result and alert are separate columns because one does not follow from the other: a link
  // record cut short gives 0 without any alert.
  struct Row {
    char const* name;
    std::string setup;  // objects made first: piping data on #1 or a plain point #1
    char const* read;   // PF_ReadBlock's arguments
    int result;
    std::string alert;  // the start of the one alert, empty for none
  } const l_rows[] = {
      {"1.0: counters and links", "", "\"1.0\" _Enter", 1, ""},
      {"1.1: a legacy blocks chunk read and dropped", "", "\"1.1\" _Enter", 1, ""},
      {"1.2: the current block", "", "\"1.2\" _Enter", 1, ""},
      {"1.3 refused", "", "\"1.3\" _Enter", 0, l_notFound},
      {"2.0 refused", "", "\"2.0\" _Enter", 0, l_notFound},
      {"a blocks chunk too new", "", "\"blocks-1.5\" _Enter", 0, l_notFound},
      {"no block, no piping objects", "-_Plane _3Point 0,0,0 1,0,0 1,1,0\n", "\"none\" 1 _Enter", 1,
       ""},
      {"no block with piping objects", "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1,0,0 0\n",
       "\"none\" 1 _Enter", 0, l_notFound},
      {"no block, the piping object deleted while reading",
       "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1,0,0 0\n", "\"none\" -1 _Enter", 1, ""},
      {"the link records missing", "", "\"cut\" _Enter", 0, l_notFound},
      {"a link record cut short", "", "\"short\" _Enter", 0, ""},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // A new model for each row, so neither objects nor counters of the row before can help this
    // one to pass.
    pf::RunResult const l_run =
        run("-_New\n" + l_row.setup + "-PF_ReadBlock " + l_row.read + "\n-TWP_Counters\n");
    // Comparing whole vectors also fails when the line is missing or is printed twice.
    EXPECT_EQ(printedLines(l_run, "read block"),
              std::vector<std::string>{"read block " + std::to_string(l_row.result)})
        << transcriptOf(l_run);
    std::vector<std::string> const l_alerts = alerts(l_run);
    if (l_row.alert.empty()) {
      EXPECT_TRUE(l_alerts.empty()) << transcriptOf(l_run);
    } else {
      // An ASSERT because the next line takes the first element. It leaves the whole test, so the
      // rows after a failing one are not played.
      ASSERT_EQ(l_alerts.size(), 1u) << transcriptOf(l_run);
      // Only the start is compared, as an alert may go on with further lines.
      EXPECT_EQ(l_alerts[0].substr(0, l_row.alert.size()), l_row.alert);
    }
    // Counters are read before anything fails.
    if (l_row.result == 1 && l_row.setup.empty()) {
      // The counters come from the block itself. The rows without a block have none to give, and
      // their setup, which is not empty, keeps them out of this check.
      EXPECT_EQ(printedLines(l_run, "counters"), std::vector<std::string>{"counters 4 5 6"});
    }
  }
}

// The first write is refused and the second goes through within the same run, so a refusal does
// not spoil later writes. One alert for two writes also shows that the successful one is silent.
TEST_F(ModelHostTest, RefusedWriteIsAlertedAndGivesZero) {
  pf::RunResult const l_run = run(g_network + "-PF_WriteBlock 1\n-PF_WriteBlock 1000\n");
  EXPECT_EQ(printedLines(l_run, "write block"),
            (std::vector<std::string>{"write block 0", "write block 1"}))
      << transcriptOf(l_run);
  std::vector<std::string> const l_alerts = alerts(l_run);
  ASSERT_EQ(l_alerts.size(), 1u) << transcriptOf(l_run);
  // Compares the start only and leaves open what follows the colon. The four backslashes stand for
  // two in the transcript, which escapes the single one of the text.
  EXPECT_EQ(l_alerts[0].rfind("Unknown exception caught in 'src\\\\TubewrightPlugIn':", 0), 0u);
}

// Goes from the model to the file and back, comparing the document, the network and the counters.
// The second save is there to be compared with the first byte by byte.
TEST_F(ModelHostTest, NetworkThroughSaveAndOpen) {
  std::string const l_first = model("first.3dm");
  std::string const l_second = model("second.3dm");
  // The three counters differ from each other, so a pair exchanged in writing or reading would
  // show.
  pf::RunResult const l_built =
      run(g_network + "-PF_Label 1 1\n-TWP_SetCounters 7 3 11\n-PF_Network\n-_Save \"" + l_first +
          "\"\n-_Save \"" + l_second + "\"\n");
  // Taken before the next run, because opening the file replaces the document.
  pf::testing::DocumentSnapshot const l_saved(doc());
  pf::RunResult const l_opened = run("-_Open \"" + l_first + "\"\n-PF_Network\n-TWP_Counters\n");
  EXPECT_TRUE(alerts(l_opened).empty()) << transcriptOf(l_opened);
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_saved);
  // The names are left out of this comparison, since the opened elements get new ones.
  EXPECT_EQ(network(l_opened), network(l_built));
  EXPECT_EQ(printedLines(l_opened, "counters"), std::vector<std::string>{"counters 7 3 11"});
  // The link pairs are written once each, the same way at every save.
  std::vector<unsigned char> const l_record = record(pf::ModelFile::parseFile(l_first));
  EXPECT_EQ(layout(l_record), "1.2: 1.0 1.0 1.4");
  // Equal bytes mean that the record depends on the model alone: the first save leaves nothing
  // behind that alters the second.
  EXPECT_EQ(l_record, record(pf::ModelFile::parseFile(l_second)));
}

// The plug-in's record made another plug-in's by one byte of its id (the checks made right):
// the host keeps it as foreign data and the plug-in never reads its block. The open says that
// the piping objects lost their connections, whatever the record's name.
TEST_F(ModelHostTest, PipingObjectsWithoutTheirBlockAreAlerted) {
  std::string const l_file = model("no-block.3dm");
  run(g_network + "-_Save \"" + l_file + "\"\n");
  // Stays nil if the file has no record of the plug-in. The ASSERT after the loop stops the test
  // then, as a search for sixteen zero bytes could hit unrelated data and damage that instead.
  ON_UUID l_id = ON_nil_uuid;
  for (pf::ModelImage::PlugInRecord const& l_record : pf::ModelFile::parseFile(l_file).plugIns)
    if (l_record.name == L"Tubewright") l_id = l_record.id;
  ASSERT_FALSE(ON_UuidIsNil(l_id));
  // The inner block closes the input stream before the same file is written again below.
  std::vector<std::uint8_t> l_bytes;
  {
    std::ifstream l_in(l_file, std::ios::binary);
    l_bytes.assign(std::istreambuf_iterator<char>(l_in), std::istreambuf_iterator<char>());
  }
  // The id is searched for as it lies in memory, which works because the file stores its sixteen
  // bytes in the same order.
  auto const* const l_idBytes = reinterpret_cast<std::uint8_t const*>(&l_id);
  // The record comes last; each piping user data names the plug-in too.
  auto const l_at = std::find_end(l_bytes.begin(), l_bytes.end(), l_idBytes, l_idBytes + 16);
  ASSERT_NE(l_at, l_bytes.end());
  // Flipping the lowest bit changes the last byte of the id whatever its value, for instance 0x2a
  // into 0x2b, so the record no longer carries the plug-in's id.
  l_at[15] ^= 0x01;
  // Has to come after the change and before the write. With the old checks the file would count as
  // damaged, and the test would not reach the case of a foreign record.
  fuzz::fixChecks(l_bytes);
  // The unnamed stream is closed at the end of this statement, so all the bytes are in the file
  // before the next run opens it.
  std::ofstream(l_file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<char const*>(l_bytes.data()),
             static_cast<std::streamsize>(l_bytes.size()));
  pf::RunResult const l_open = run("-_Open \"" + l_file + "\"\n-PF_Network\n");
  EXPECT_EQ(alerts(l_open),
            std::vector<std::string>{
                "An error happened when trying to open file.\\nPiping data have not been "
                "found.\\nThe connections of the piping objects of '" +
                l_file + "' are lost."})
      << transcriptOf(l_open);
  // The three elements are still there: what is lost is how they were joined.
  EXPECT_EQ(printedLines(l_open, "element").size(), 3u) << transcriptOf(l_open);
}

// The clipboard filled by the first run serves both rows. The first pastes beside the originals
// and ends with 3 + 3 = 6 elements; the second starts a new model, so the links can only come from
// the clipboard.
TEST_F(ModelHostTest, ClipboardCopiesRelinkWhereverPasted) {
  pf::RunResult const l_copied = run(g_network + "-PF_Network\n@select all\n_CopyToClipboard\n");
  std::vector<std::string> const l_original = network(l_copied);
  // The clipboard carries the link records only.
  EXPECT_EQ(layout(record(pf::ModelFile::parse(pf::ModelFile::clipboard(), "clipboard"))),
            "1.2: 1.0 1.4");
  struct Row {
    char const* name;
    char const* before;
    std::size_t elements;
  } const l_rows[] = {{"into the same model", "", 6u}, {"into a new model", "-_New\n", 3u}};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The counters are set before the paste, so the change from 5 5 5 to 6 7 5 is due to the paste
    // alone. It goes with the one elbow and two pipes that were pasted.
    pf::RunResult const l_pasted = run(std::string(l_row.before) +
                                       "-TWP_SetCounters 5 5 5\n_Paste\n-PF_Network\n"
                                       "-TWP_Counters\n-PF_Reading\n");
    EXPECT_TRUE(alerts(l_pasted).empty()) << transcriptOf(l_pasted);
    std::vector<std::string> const l_lines = printedLines(l_pasted);
    ASSERT_GE(l_lines.size(), 3 * l_row.elements) << transcriptOf(l_pasted);
    // The pasted elements come last and are joined like the originals.
    std::vector<std::string> const l_copies(l_lines.begin() + 3 * (l_row.elements - 3),
                                            l_lines.begin() + 3 * l_row.elements);
    // Renumbering the serials lets the pasted elements be compared with the originals, whose
    // serials are others.
    EXPECT_EQ(twtest::networkLines(l_copies), l_original) << transcriptOf(l_pasted);
    // The receiving model's counters, with the names drawn for the pasted elements.
    EXPECT_EQ(printedLines(l_pasted, "counters"), std::vector<std::string>{"counters 6 7 5"});
    EXPECT_EQ(printedLines(l_pasted, "reading"), std::vector<std::string>{"reading no objects 0"});
  }
}

// #1 and #2 are copied together, so their copies #4 and #5 are joined to each other. #3 is copied
// alone by the same distance: its copy #6 touches #5 at (1075,575,0), yet both ends stay free, as
// lying at the same place does not join them.
TEST_F(ModelHostTest, CopiesArePrefixedAndKeepTheirOwnLinks) {
  // The unselect between the two copies keeps the second one to #3 alone.
  pf::RunResult const l_run = run(g_network +
                                  "@select #1 #2\n_Copy 0,0,0 0,500,0 _Enter\n@unselect all\n"
                                  "@select #3\n_Copy 0,0,0 0,500,0 _Enter\n-PF_Network\n");
  std::vector<std::string> const l_lines = printedLines(l_run);
  // Three copies of three lines each, printed after the originals. The elbow's ends lie 75 apart
  // in x and in y, as a right-angled elbow of radius 75 has them.
  std::vector<std::string> const l_copies(l_lines.end() - 9, l_lines.end());
  EXPECT_EQ(l_copies,
            (std::vector<std::string>{
                "element #4 pipe C_Pipe1 layer 1", "  cc 0 (0,500,0)[-1,0,0] ND50 free",
                "  cc 1 (1000,500,0)[1,0,0] ND50 #5 0", "element #5 elbow C_Elbow1 layer 1",
                "  cc 0 (1000,500,0)[-1,0,0] ND50 #4 1", "  cc 1 (1075,575,0)[0,1,0] ND50 free",
                "element #6 pipe C_Pipe2 layer 1", "  cc 0 (1075,575,0)[0,-1,0] ND50 free",
                "  cc 1 (1075,1575,0)[0,1,0] ND50 free"}))
      << transcriptOf(l_run);
}

// Two reads give three alerts: the first read reports the pipes and that the rebuild is posted,
// the second only reports the pipes. The last run depends on the command still waiting from the
// run before.
TEST_F(ModelHostTest, ClasslessPipePostsItsRebuild) {
  std::string const l_posted =
      "Some pipes are not associated with a pipe class.\\n\\n'TW_RebuildPipes' should be ran "
      "before continuing (it will automatically be ran before next TW command).";
  pf::RunResult const l_read =
      run("-PF_Classless\n-PF_ReadBlock \"1.2\" _Enter\n-PF_ReadBlock \"1.2\" _Enter\n");
  std::vector<std::string> const l_alerts = alerts(l_read);
  ASSERT_EQ(l_alerts.size(), 3u) << transcriptOf(l_read);
  EXPECT_EQ(l_alerts[0], l_posted);
  EXPECT_EQ(l_alerts[1].rfind("The command 'TW_RebuildPipes' has been posted.", 0), 0u);
  // Until the rebuild runs, every read reports the pipes again (posted once).
  EXPECT_EQ(l_alerts[2], l_posted);
  // A plug-in command runs the rebuild first; the next read reports nothing.
  pf::RunResult const l_rebuilt = run("-TW_RunPostedCommands\n-PF_ReadBlock \"1.2\" _Enter\n");
  EXPECT_TRUE(alerts(l_rebuilt).empty()) << transcriptOf(l_rebuilt);
}

// The watchers act on the host's own commands. A move of the whole network stands, a move of one
// connected pipe is undone, and a scaling is undone even with everything selected, without the
// alert about neighbours.
TEST_F(ModelHostTest, ForeignEditsOfConnectedObjects) {
  std::string const l_neighbours =
      "You have tried to delete or transform a connected piping object without changing his "
      "neighbours.";
  // The alerts are compared in full and in order. A row that is not undone must leave the document
  // changed, so an edit that silently did nothing fails as well. In the last row the redo brings
  // back the move that the undo took away.
  struct Row {
    char const* name;
    std::string setup;  // after the network
    std::string script;
    std::vector<std::string> alerts;
    bool undone;
  } const l_rows[] = {
      {"one pipe moved",
       "",
       "@select #1\n_Move 0,0,0 0,10,0\n",
       {l_neighbours, "Undoing Command 'Move'.\\n"},
       true},
      {"the whole pipeline with its label moved",
       "-PF_Label 1 1\n",
       "@select all\n_Move 0,0,0 0,10,0\n",
       {},
       false},
      {"the whole pipeline scaled",
       "",
       "@select all\n_Scale 0,0,0 2\n",
       {"Undoing Command 'Scale'.\\n"},
       true},
      {"an unconnected pipe deleted",
       "-PF_PipeData \"ASME/Sch40\" 50 0,3000,0 1000,3000,0 1\n",
       "@select #4\n-_Delete\n",
       {},
       false},
      {"undo and redo of a whole move",
       "",
       "@select all\n_Move 0,0,0 0,10,0\n_Undo\n_Redo\n",
       {},
       false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The network takes #1 to #3 in the new model, so the pipe that a setup adds is #4.
    run("-_New\n" + g_network + l_row.setup);
    // Taken after the setup and before the edit, so the comparison is about the edit alone.
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_EQ(alerts(l_run), l_row.alerts) << transcriptOf(l_run);
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()) == l_before, l_row.undone)
        << transcriptOf(l_run);
  }
}

// The tube is #1 and the plane #2, and the points of both are switched on by one command. Only the
// tube loses its grips, so the watcher goes by object and does not cancel the command. One dialog
// is expected for the whole run.
TEST_F(ModelHostTest, GripsOfPipingObjectsAreSwitchedOff) {
  pf::RunResult const l_run =
      run("-PF_AddLayer \"Piping network\"\n-PF_Tube \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n"
          "-_Plane _3Point 0,0,0 1,0,0 1,1,0\n@select all\n_PointsOn\n-PF_Grips 1\n-PF_Grips 2\n");
  EXPECT_EQ(printedLines(l_run, "grips"), (std::vector<std::string>{"grips off", "grips on"}))
      << transcriptOf(l_run);
  std::vector<std::string> l_dialogs;
  for (std::string const& l_record : l_run.records)
    if (l_record.rfind("dialog ", 0) == 0) l_dialogs.push_back(l_record);
  EXPECT_EQ(l_dialogs.size(), 1u) << transcriptOf(l_run);
}

// The plane stands at x = 1000, exactly where the two tubes meet, and cuts tube #1 in two circles.
// The port's circle is dropped, so one curve remains out of two results.
TEST_F(ModelHostTest, IntersectionsDropTheJointCircles) {
  // Starts with a new model, so the second run finds the same serials #1 and #3 as the first.
  std::string const l_setup =
      "-_New\n-PF_AddLayer \"Piping network\"\n"
      "-PF_Tube \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n"
      "-PF_Tube \"ASME/Sch40\" 50 1000,0,0 2000,0,0 1\n-PF_Link 1 1 2 0\n"
      "-_Plane _3Point 1000,-200,-200 1000,200,-200 1000,200,200\n@select #1 #3\n";
  // The cut at the joint gives the outside circle (the port's) and the inside one.
  pf::RunResult const l_scripted = run(l_setup + "-_Intersect\n@list\n");
  std::size_t l_curves = 0;
  for (std::string const& l_record : l_scripted.records)
    if (l_record.find(" curve ") != std::string::npos) ++l_curves;
  EXPECT_EQ(l_curves, 1u) << transcriptOf(l_scripted);
  // The scripted command must not open a message box. The counts appear only in the interactive
  // run below.
  for (std::string const& l_record : l_scripted.records)
    EXPECT_EQ(l_record.rfind("msgbox", 0), std::string::npos) << l_record;
  pf::RunResult const l_interactive = run(l_setup + "_Intersect\n");
  bool l_counts = false;
  for (std::string const& l_record : l_interactive.records)
    l_counts = l_counts || l_record ==
                               "msgbox \"\" \"2 results\\n2 connection circles\\n2 connected "
                               "circles\\n1 suppressed results\" OK -> OK";
  EXPECT_TRUE(l_counts) << transcriptOf(l_interactive);
}

// Both hooks make the detector see a number of objects other than one: with "twice" it reports
// several, with "none" its check for an empty list fails. The line between the two is counted, but
// its text is left open.
TEST_F(ModelHostTest, AdditionDetectorWantsOneObject) {
  pf::RunResult const l_run =
      run("@hook Tube twice\n-PF_Tube \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
          "@hook Tube none\n-PF_Tube \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n");
  std::vector<std::string> const l_errors = printedLines(l_run, "error");
  ASSERT_EQ(l_errors.size(), 3u) << transcriptOf(l_run);
  EXPECT_EQ(l_errors[0], "error several objects added");
  EXPECT_NE(l_errors[2].find(": !a_objects.empty()"), std::string::npos) << l_errors[2];
}

// A unit change may not leave pipes at their old numbers. With scaling it is accepted and the
// radius setting follows, from 25 to 25 / 1000 = 0.025; without scaling it is undone if there is a
// pipe and stands in an empty model, where the radius stays 25.
TEST_F(ModelHostTest, UnitChangesScaleThePipingObjects) {
  std::string const l_pipe =
      "-PF_AddLayer \"Piping network\"\n-PF_Tube \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n";
  // Ends at the equals sign: each row that changes the unit adds _Yes or _No and the closing
  // _Enter.
  std::string const l_meters = "-_Options _Units _ModelUnits=_Meters _ScaleObjects=";
  struct Row {
    char const* name;
    std::string setup;
    std::string change;
    std::vector<std::string> alerts;
    char const* settings;
  } const l_rows[] = {
      {"scaled",
       l_pipe,
       l_meters + "_Yes _Enter\n",
       {},
       "settings unit 1 absolute 0.001 radii 0.025"},
      {"unscaled with a pipe",
       l_pipe,
       l_meters + "_No _Enter\n",
       {"Piping objects has to be transformed in case of unit change.",
        "Undoing Command 'Options'.\\n"},
       "settings unit 0.001 absolute 0.001 radii 25"},
      {"unscaled without piping objects",
       "",
       l_meters + "_No _Enter\n",
       {},
       "settings unit 1 absolute 0.001 radii 25"},
      {"the tolerance only",
       l_pipe,
       "-_Options _Units _AbsoluteTolerance=0.0001 _Enter\n",
       {},
       "settings unit 0.001 absolute 0.0001 radii 25"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n" + l_row.setup);
    // Settings are printed before and after the change, and the second line is the one compared.
    // The last call with 0 leaves the radius alone, otherwise the expected 25 and 0.025 could not
    // show up there.
    pf::RunResult const l_run = run("-PF_Settings 25\n" + l_row.change + "-PF_Settings 0\n");
    EXPECT_EQ(alerts(l_run), l_row.alerts) << transcriptOf(l_run);
    std::vector<std::string> const l_settings = printedLines(l_run, "settings");
    ASSERT_EQ(l_settings.size(), 2u) << transcriptOf(l_run);
    EXPECT_EQ(l_settings[1], l_row.settings);
    run("-PF_Settings -1\n");
  }
}

// Two rules are watched: a piping object stays on the piping layers, and joined objects change
// layer together. Reparenting a layer counts as well, since it would take its objects out; an
// empty layer may leave.
TEST_F(ModelHostTest, PipingObjectsStayOnPipingLayers) {
  // The pipes meet at 1000,0,0 but are not joined, so a refusal in the rows that use them is due
  // to the layer and not to a neighbour.
  std::string const l_pipes =
      "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 2\n"
      "-PF_PipeData \"ASME/Sch40\" 50 1000,0,0 2000,0,0 2\n";
  // Joins end 1 of the first pipe to end 0 of the second, the two ends that meet.
  std::string const l_linked = l_pipes + "-PF_Link 1 1 2 0\n";
  struct Row {
    char const* name;
    std::string setup;
    std::string script;
    std::vector<std::string> alerts;
    bool undone;
  } const l_rows[] = {
      {"to a layer outside the piping layers",
       l_pipes,
       "@select #1\n-_ChangeLayer \"Other\"\n",
       {"You have tried to move a piping object to a non piping layer.",
        "Undoing Command 'ChangeLayer'.\\n"},
       true},
      {"one of two joined pipes to another piping layer",
       l_linked,
       "@select #1\n-_ChangeLayer \"Piping network::B\"\n",
       {"You have tried to delete or transform a connected piping object without changing his "
        "neighbours.",
        "Undoing Command 'ChangeLayer'.\\n"},
       true},
      {"both joined pipes to another piping layer",
       l_linked,
       "@select all\n-_ChangeLayer \"Piping network::B\"\n",
       {},
       false},
      {"the undo of a layer change",
       l_linked,
       "@select all\n-_ChangeLayer \"Piping network::B\"\n_Undo\n",
       {},
       true},
      {"a layer holding piping objects out of the piping layers",
       l_pipes,
       "-_ChangeLayerParent \"Piping network::A\" _None\n",
       {"The layer holds piping objects: it cannot leave the piping layers.",
        "Undoing Command 'ChangeLayerParent'.\\n"},
       true},
      {"an empty piping layer out of the piping layers",
       l_pipes,
       "-_ChangeLayerParent \"Piping network::B\" _None\n",
       {},
       false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n");
    CRhinoLayerTable& l_table = doc().m_layer_table;
    ON_Layer l_root;
    l_root.SetLayerName(L"Piping network");
    // The root goes in first because A and B name their parent by its id, which is read back from
    // the table.
    int const l_rootIndex = l_table.AddLayer(l_root);
    // The order matters: the pipes are put on layer 2, which is A, and the last row needs B to be
    // empty.
    for (wchar_t const* l_name : {L"A", L"B"}) {
      ON_Layer l_sub;
      l_sub.SetLayerName(l_name);
      l_sub.SetParentLayerId(l_table[l_rootIndex].Id());
      l_table.AddLayer(l_sub);
    }
    ON_Layer l_other;
    l_other.SetLayerName(L"Other");
    l_table.AddLayer(l_other);
    // Runs after the layers are made, since the pipes refer to one of them by index.
    run(l_row.setup);
    pf::testing::DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_EQ(alerts(l_run), l_row.alerts) << transcriptOf(l_run);
    // Equality is expected for the refused changes and also for the row that undoes its own
    // change, where no alert may appear.
    EXPECT_EQ(pf::testing::DocumentSnapshot(doc()) == l_before, l_row.undone)
        << transcriptOf(l_run);
  }
}

}  // namespace
