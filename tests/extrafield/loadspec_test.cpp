// XF_LoadSpec: the specification the designer picks, once per process, without an undo step.
#include <fstream>

#include "attribute/sdk/Population.h"
#include "attribute/sdk/spec/Parse.h"
#include "fixture.h"

using namespace extrafield_test;

namespace {

// Does not load the sample in SetUp, because the load itself is under test and succeeds once per
// process.
struct LoadSpec : ExtrafieldTest {
  static bool declared(wchar_t const* p_name) {
    return attribute::sdk::GlobalPopulation::Get_Instance()->get_attribute(p_name, true) != nullptr;
  }
  std::string file(std::string const& p_name, std::string const& p_text) {
    std::string const l_path = path(p_name);
    std::ofstream(l_path) << p_text;
    return l_path;
  }
  // An index past the last command makes at() throw, which fails the test instead of reading
  // beyond the vector.
  static int result(pf::RunResult const& p_run, std::size_t p_index = 0) {
    return p_run.commands.at(p_index).result;
  }
};

}  // namespace

TEST_F(LoadSpec, TheChosenFileIsLoadedAndASecondRunIsRefusedAtOnce) {
  // Two answers are queued, and the first names a file this test never creates. The record checked
  // below shows the dialog ending with the second.
  pf::RunResult const l_first = run("@answer file \"" + path("none.xml") + "\"\n@answer file \"" +
                                    samplePath() + "\"\n_XF_LoadSpec\n");
  EXPECT_EQ(result(l_first), CRhinoCommand::success) << allRecords(l_first);
  EXPECT_TRUE(hasRecord(l_first, "file open \"(*.xml)|*.xml\" -> \"" + samplePath() + "\""));
  for (wchar_t const* l_name : {L"Tag:code", L"Tag:count", L"Tag:length", L"Tag:material",
                                L"Tag:label", L"Tag:prefix", L"Project:name"})
    EXPECT_TRUE(declared(l_name)) << pf::wideToUtf8(l_name);

  pf::RunResult const l_second = run("@answer file \"" + samplePath() + "\"\n_XF_LoadSpec\n");
  EXPECT_EQ(result(l_second), CRhinoCommand::cancel);
  EXPECT_TRUE(hasRecord(l_second,
                        "msgbox \"Alert\" \"A specification has already been loaded for "
                        "extra fields.\" OK -> OK"));
  // The answer was queued, yet no dialog was recorded: the refusal comes before the user is asked
  // for a file.
  EXPECT_FALSE(hasRecord(l_second, "file open"));
}

TEST_F(LoadSpec, ACancelledDialogSucceedsAndALaterRunLoads) {
  pf::RunResult const l_cancelled = run("@answer file cancel\n_XF_LoadSpec\n");
  EXPECT_EQ(result(l_cancelled), CRhinoCommand::success);
  // The state is still 0 after the cancel and 3 once the sample is in, so a cancelled dialog does
  // not use up the single load.
  EXPECT_EQ(attribute::sdk::spec::Parse::Get_State(), 0);
  loadSample();
  EXPECT_EQ(attribute::sdk::spec::Parse::Get_State(), 3);
}

TEST_F(LoadSpec, ABadFileShowsTheLoadersMessage) {
  struct Row {
    char const* name;
    std::string text;
    std::string message;
  };
  // The first text leaves its element open and is not well-formed XML. The second is well-formed
  // but has a value the loader refuses, hence the different message. Both messages stop at the
  // quote before the path, which varies with the test's home.
  Row const l_rows[] = {
      {"NotXml", "<attribute-specification>", "Unable to load attributes specification file '"},
      {"RefusedContent",
       "<attribute-specification><category name=\"a\" visible=\"maybe\"/>"
       "</attribute-specification>",
       "Error when loading attributes specification file '"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::string const l_path = file(std::string(l_row.name) + ".xml", l_row.text);
    pf::RunResult const l_run = run("@answer file \"" + l_path + "\"\n_XF_LoadSpec\n");
    EXPECT_EQ(result(l_run), CRhinoCommand::cancel);
    EXPECT_TRUE(hasRecord(l_run, "msgbox \"Alert\" \"" + l_row.message)) << allRecords(l_run);
  }
  // Nothing was loaded: the sample still can be.
  loadSample();
}

TEST_F(LoadSpec, LeavesNoUndoStep) {
  // One undo follows both commands. If the load had left a step of its own, the undo would take
  // that one and the point would still be live.
  pf::RunResult const l_run =
      run("-PF_AddPoints 1\n@answer file \"" + samplePath() + "\"\n_XF_LoadSpec\n_Undo\n");
  EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
  EXPECT_TRUE(doc().LiveObjects().empty()) << allRecords(l_run);
  // Index 1 is the load; index 0 is the command that added the point.
  EXPECT_EQ(result(l_run, 1), CRhinoCommand::success);
}
