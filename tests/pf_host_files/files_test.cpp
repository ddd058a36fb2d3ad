// Model files and the built-in commands, run as scripts by the headless host.
#include "file_probe.h"

#include <platform/host/builtins.h>
#include <platform/host/modelfile.h>
#include <platform/host/pfhost.h>
#include <platform/rhino.h>
#include <platform/testing/events.h>
#include <platform/testing/fixture.h>
#include <platform/testing/snapshot.h>

#include "../support/ModelFileBytes.h"
#include "../support/TubeShape.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <sstream>

namespace {

// The probe plug-in and the files probe, whose record goes into every model file.
const bool g_plugIns = [] {
  // Runs during static initialization, before gtest starts a test, so the list is set before a
  // fixture asks for the host. The second library is looked up beside the first: for
  // "/b/pf_probe.so" l_lib becomes "/b/". Without a slash, rfind gives npos, npos + 1 wraps to 0,
  // and l_lib is empty. The order of the list matters too: tests below expect the record named
  // Probe before FilesProbe.
  const std::string l_probe = pf::testing::HostTest::probePath();
  const std::string l_lib = l_probe.substr(0, l_probe.rfind('/') + 1);
  pf::testing::HostTest::setPlugIns({l_probe, l_lib + "pf_probe_files.so"});
  return true;
}();

using pf::testing::DocumentSnapshot;
using pf::testing::EventRecorder;

std::vector<unsigned char> readBytes(const std::string& p_path) {
  // Stream-buffer iterators take the bytes as they are, white space included. A file that cannot
  // be opened gives an empty vector and no error, so a comparison of two reads needs a check that
  // the first is not empty.
  std::ifstream l_in(p_path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(l_in)),
                                    std::istreambuf_iterator<char>());
}

// Truncates first, so no tail of a longer earlier file stays. The stream is flushed and closed by
// its destructor on return, before a script reads the file.
void writeBytes(const std::string& p_path, const std::vector<unsigned char>& p_bytes) {
  std::ofstream l_out(p_path, std::ios::binary | std::ios::trunc);
  l_out.write(reinterpret_cast<const char*>(p_bytes.data()),
              static_cast<std::streamsize>(p_bytes.size()));
}

// The bytes of a model file before its plug-ins chunk.
std::vector<unsigned char> beforePlugIns(const std::vector<unsigned char>& p_bytes) {
  // In the layout that HandFile writes, what stays is the mark, the format number and the
  // properties, layers, definitions, objects and views chunks. The plug-ins chunk and the end
  // chunk are cut off.
  const std::size_t l_at = twtest::topLevelChunkAt(p_bytes, pf::ModelFormat::PlugIns);
  return std::vector<unsigned char>(p_bytes.begin(),
                                    p_bytes.begin() + static_cast<std::ptrdiff_t>(l_at));
}

// Compares the start of each record after dropping its leading spaces, so the nesting depth of a
// line does not matter. Because only the start must agree, a text ending in an open quote, such as
// "write F refused \"", matches whatever reason follows. A record of spaces alone is erased whole,
// since find_first_not_of gives npos.
bool hasRecord(const pf::RunResult& p_result, const std::string& p_start) {
  for (auto const& l_record : p_result.records) {
    std::string l_line = l_record;
    l_line.erase(0, l_line.find_first_not_of(' '));
    if (l_line.compare(0, p_start.size(), p_start) == 0) return true;
  }
  return false;
}

// Joins the records with line breaks, both as the message of a failed check and as one text in
// which a test can search for a part that may stand anywhere in a record.
std::string allRecords(const pf::RunResult& p_result) {
  std::string l_text;
  for (auto const& l_record : p_result.records) l_text += l_record + "\n";
  return l_text;
}

// Logs the properties events beside the user data's transforms.
class PropertiesLog : public CRhinoEventWatcher {
 public:
  // Registering makes the watcher known and enabling lets events through to it, so the log starts
  // with the construction. A test creates it after preparing the document and before the command
  // whose order it checks.
  PropertiesLog() {
    Register();
    Enable(true);
  }
  void OnDocumentPropertiesChanged(CRhinoDoc&) override { probeLog().push_back("properties"); }
};

// Fixture of the tests in this file: a temporary folder, the host's current document and a
// recorder made on demand. Tests drive the host through scripts passed to run() and then look at
// the document, the records of the run and the bytes on disk.
class FilesTest : public pf::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    a_dir = temporaryFolder();
    // The log is a function-local static and the clipboard is reached without a document, so both
    // outlive a test. Without clearing them, transforms of an earlier test would show up in
    // comparisons, and the first _Paste of PasteGivesFreshIdsWhileUserDataKeepWhatTheyRead would
    // find content.
    probeLog().clear();
    pf::ModelFile::clipboard().clear();
  }
  void TearDown() override {
    // As a member, the recorder would otherwise live until the fixture is destroyed, which is
    // after the base class has torn down. Releasing it here ends the recording first.
    a_recorder.reset();
    HostTest::TearDown();
  }

  // Bound while the fixture is constructed, before SetUp runs. The document is deliberately not
  // kept the same way: -_Open and -_New replace it, so tests call doc() again after them.
  pf::Host& a_host = host();
  std::string path(const std::string& p_name) const { return (a_dir / p_name).string(); }
  EventRecorder& recorder() {
    // Created by the first call, so whatever the test did before, such as populate(), is not in
    // the record. Later calls return the same recorder with its filter and its events.
    if (!a_recorder) a_recorder = std::make_unique<EventRecorder>();
    return *a_recorder;
  }

  // A document with one object of each kind, nested layers, a definition and its instance,
  // user strings and user data, in inches.
  void populate() {
    // Leaves nine live objects in this slot order: 0 point, 1 line, 2 circle, 3 arc, 4 tube, 5
    // mesh, 6 dot, 7 text, 8 instance. Tests count on the number nine, on the point in slot 0 and
    // on the instance in the last slot, so an object added here changes their expectations. A
    // failed ASSERT returns from this function only; the calling test goes on.
    CRhinoDoc& l_doc = doc();
    ON_Layer l_pipes;
    l_pipes.SetLayerName(L"Pipes");
    const int l_pipesIndex = l_doc.LayerTable().AddLayer(l_pipes);
    ON_Layer l_hot;
    l_hot.SetLayerName(L"Hot");
    // The child names its parent by id, so Pipes must be in the table first and the id is taken
    // from the table's layer. The resulting indices are 0 Default, 1 Pipes and 2 Hot, on which the
    // import test relies.
    l_hot.SetParentLayerId(l_doc.LayerTable()[l_pipesIndex].Id());
    l_hot.SetColor(ON_Color(200, 10, 10));
    const int l_hotIndex = l_doc.LayerTable().AddLayer(l_hot);

    ON_3dmObjectAttributes l_a;
    l_doc.GetDefaultObjectAttributes(l_a);
    l_a.m_name = L"first point";
    l_a.m_layer_index = l_hotIndex;
    // The value holds an accented letter and a character above U+FFFF, which takes a surrogate
    // pair in UTF-16 and four bytes in UTF-8. The snapshot comparison after a reopen thus covers
    // text outside the basic plane.
    l_a.SetUserString(L"key", L"value \u00e9\U0001F600");
    l_a.AddToGroup(3);
    CRhinoPointObject* l_point = l_doc.AddPointObject(ON_3dPoint(1, 2, 3), &l_a);
    ASSERT_NE(l_point, nullptr);
    // Heap user data are handed over to the object; the tests do not delete them. Value 7 under id
    // 1 with copy count 1 is what the save and open test looks for afterwards.
    ASSERT_TRUE(l_point->AttachGeometryUserData(new FileProbeData(7, 1, fileProbeId(1))));
    auto* l_transient = new TransientProbeData();
    // An id of its own, different from the probe's, lets both kinds sit on the same point. It is
    // counted in the document but its Archive() is false, so after a reopen the point has one user
    // data where it had two.
    l_transient->m_userdata_uuid = fileProbeId(40);
    l_transient->m_userdata_copycount = 1;
    ASSERT_TRUE(l_point->AttachGeometryUserData(l_transient));

    ASSERT_NE(l_doc.AddCurveObject(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(10, 0.1, -2))), nullptr);
    ASSERT_NE(l_doc.AddCurveObject(ON_Circle(ON_3dPoint(5, 5, 0), 2.5)), nullptr);
    ASSERT_NE(l_doc.AddCurveObject(ON_Arc(ON_3dPoint(0, 0, 0), 3.0, 1.25)), nullptr);
    CRhinoBrepObject* l_tube =
        l_doc.AddBrepObject(ON_Brep::Tube(ON_3dPoint(0, 0, 0), ON_3dPoint(0, 0, 100), 4, 5));
    ASSERT_NE(l_tube, nullptr);
    // A copy count of 0 keeps user data out of duplicated objects, not out of files: the export
    // test reads the value 11 back from this tube.
    ASSERT_TRUE(l_tube->AttachGeometryUserData(new FileProbeData(11, 0, fileProbeId(2))));
    ON_Mesh l_mesh;
    l_mesh.m_V.Append(ON_3dPoint(0, 0, 0));
    l_mesh.m_V.Append(ON_3dPoint(1, 0, 0));
    l_mesh.m_V.Append(ON_3dPoint(0, 1, 0.5));
    ASSERT_NE(l_doc.AddMeshObject(l_mesh), nullptr);
    auto* l_dot = new CRhinoTextDot();
    l_dot->SetPoint(ON_3dPoint(4, 4, 4));
    l_dot->SetTextString(L"dot text");
    ASSERT_TRUE(l_doc.AddObject(l_dot));
    auto* l_text = new CRhinoText();
    ON_TextEntity2 l_entity;
    l_entity.SetTextValue(L"a label");
    l_entity.m_height = 2.5;
    l_text->SetTextEntity(l_entity);
    ASSERT_TRUE(l_doc.AddObject(l_text));

    ON_InstanceDefinition l_def;
    l_def.SetName(L"Block");
    ON_SimpleArray<const CRhinoObject*> l_members;
    // The definition is made from two objects that are already in the document and that stay there
    // as live objects. The point lies on Pipes::Hot, which is why an export of the instance alone
    // has to bring that layer and its parent along.
    l_members.Append(l_point);
    l_members.Append(l_tube);
    const int l_defIndex = l_doc.InstanceDefinitionTable().AddInstanceDefinition(l_def, l_members);
    ASSERT_GE(l_defIndex, 0);
    ON_Xform l_move;
    l_move.Translation(100, 0, 0);
    ASSERT_NE(l_doc.CreateInstanceObject(l_defIndex, l_move), nullptr);

    ON_3dmUnitsAndTolerances l_units = l_doc.Properties().ModelUnitsAndTolerances();
    // Inches differ from the millimeters a new document has, so a test can tell units that were
    // read from a file from units that are merely the default. Passing false leaves the
    // coordinates given above as they are.
    l_units.m_unit_system.SetUnitSystem(ON::inches);
    l_units.m_absolute_tolerance = 0.0001;
    ASSERT_TRUE(l_doc.SetModelUnitsAndTolerances(l_units, false));
  }

  std::filesystem::path a_dir;
  std::unique_ptr<EventRecorder> a_recorder;
};

const FileProbeData* probeOf(const CRhinoObject* p_object, int p_n) {
  // Gives null for a null object, for an id the object has no user data under, and for user data
  // of another class. Tests use the null result both to guard a dereference and to check that
  // something was not copied or read.
  return FileProbeData::Cast(p_object ? p_object->GetGeometryUserData(fileProbeId(p_n)) : nullptr);
}

TEST_F(FilesTest, SaveThenOpenKeepsTheSnapshotInTheEventOrders) {
  populate();
  const DocumentSnapshot l_before(doc());
  const std::string l_file = path("model.3dm");
  // The filter entries are beginnings of event names: "OnBegin" lets through OnBeginCommand as
  // well as OnBeginSaveDocument. Setting it here, after populate(), also creates the recorder, so
  // the nine additions made there are not in the text.
  recorder().setFilter({"OnBegin", "OnEnd", "OnClose", "OnNew", "OnAdd"});
  pf::RunResult l_save = run("-_Save \"" + l_file + "\"\n");
  ASSERT_EQ(l_save.exitCode, 0) << allRecords(l_save);
  EXPECT_TRUE(hasRecord(l_save, "write " + l_file + " ok")) << allRecords(l_save);
  EXPECT_EQ(recorder().text(),
            "OnBeginCommand Save scripted\n"
            "OnBeginSaveDocument \"" +
                l_file +
                "\" selected=false\n"
                "OnEndSaveDocument \"" +
                l_file +
                "\" selected=false\n"
                "OnEndCommand Save success\n");
  EXPECT_FALSE(std::filesystem::exists(l_file + ".tmp"));

  // The serial number has to be taken before the open, because afterwards doc() is another
  // document. The close event must carry this old number.
  const unsigned int l_oldSerial = doc().RuntimeSerialNumber();
  recorder().clear();
  pf::RunResult l_open = run("-_Open \"" + l_file + "\"\n");
  ASSERT_EQ(l_open.exitCode, 0) << allRecords(l_open);
  EXPECT_TRUE(hasRecord(l_open, "read " + l_file + " ok")) << allRecords(l_open);
  EXPECT_NE(doc().RuntimeSerialNumber(), l_oldSerial);
  // Everything but the user data that are not archived.
  std::string l_expectedText;
  // The expected text is the earlier snapshot without the lines of the transient class; the rest
  // has to agree character for character, layers, units, definition and user strings included.
  std::istringstream l_lines(l_before.text());
  for (std::string l_line; std::getline(l_lines, l_line);)
    if (l_line.find("class=TransientProbeData") == std::string::npos)
      l_expectedText += l_line + "\n";
  EXPECT_EQ(DocumentSnapshot(doc()).text(), l_expectedText);
  std::string l_expected =
      "OnBeginCommand Open scripted\n"
      "OnCloseDocument " +
      std::to_string(l_oldSerial) +
      "\n"
      "OnBeginOpenDocument \"" +
      l_file + "\" merge=false reference=false\n";
  // The new document numbers its objects from 1 again. The closing of the old document comes
  // before the begin-open event, and the additions lie between begin-open and end-open.
  for (int i = 1; i <= 9; ++i) l_expected += "OnAddObject #" + std::to_string(i) + "\n";
  l_expected += "OnEndOpenDocument \"" + l_file +
                "\" merge=false reference=false\n"
                "OnEndCommand Open success\n";
  EXPECT_EQ(recorder().text(), l_expected);
  // Reading a file is no edit: the document starts unmodified and with no undo record, so an _Undo
  // right after an open has nothing to take back.
  EXPECT_FALSE(doc().Modified());
  EXPECT_EQ(doc().UndoRecordCount(), 0);
  // The archived user data came back; the transient one was not written.
  CRhinoObject* l_point = doc().SlotObject(0);
  ASSERT_NE(probeOf(l_point, 1), nullptr);
  EXPECT_EQ(probeOf(l_point, 1)->a_value, 7);
  EXPECT_EQ(l_point->Geometry()->UserDataCount(), 1);

  // A second save writes the same bytes up to the plug-in records (the files probe counts its
  // writes); a save without a name goes to the document's path.
  ASSERT_EQ(run("-_Save \"" + path("again.3dm") + "\"\n").exitCode, 0);
  EXPECT_EQ(beforePlugIns(readBytes(path("again.3dm"))), beforePlugIns(readBytes(l_file)));
  std::filesystem::remove(path("again.3dm"));
  // The save just before made again.3dm the document's path, and the file was then removed. The
  // save without a name has to create it anew at that place, with the same bytes before the
  // plug-ins chunk.
  ASSERT_EQ(run("-_Save _Enter\n").exitCode, 0);
  EXPECT_EQ(beforePlugIns(readBytes(path("again.3dm"))), beforePlugIns(readBytes(l_file)));
}

TEST_F(FilesTest, InteractiveOpenAsksWithTheFileDialog) {
  doc().AddPointObject(ON_3dPoint(1, 2, 3));
  const std::string l_file = path("asked.3dm");
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n-_New\n").exitCode, 0);
  // The answers are used in turn. The first names a file that does not exist, and the command
  // still succeeds with the second, so a bad choice leads to another question and not to a
  // failure.
  pf::RunResult l_open =
      run("@answer file \"" + path("missing.3dm") + "\"\n@answer file \"" + l_file + "\"\n_Open\n");
  ASSERT_EQ(l_open.commands.at(0).result, CRhinoCommand::success) << allRecords(l_open);
  EXPECT_TRUE(hasRecord(l_open, "file open \"Model files (*.3dm)|*.3dm\" -> \"" + l_file + "\""));
  EXPECT_EQ(doc().LiveObjects().size(), 1u);
  // With no answer left the dialog counts as cancelled. The command reports cancel, and the object
  // from the file opened before is still there.
  pf::RunResult l_cancel = run("_Open\n");
  EXPECT_EQ(l_cancel.commands.at(0).result, CRhinoCommand::cancel);
  EXPECT_TRUE(hasRecord(l_cancel, "file open \"Model files (*.3dm)|*.3dm\" -> cancel"));
  EXPECT_EQ(doc().LiveObjects().size(), 1u);
}

// The save asks for a name and meets the next command: it fails, and the next command runs.
TEST_F(FilesTest, AFileNameWrittenLikeACommandIsRefused) {
  pf::RunResult l_result = run("-_Save\n-_New\n");
  // The exit code reports the failed save although the last command of the script succeeded. The
  // relative name checked at the end is the file that would have appeared in the working directory
  // had the text been taken for a name.
  EXPECT_EQ(l_result.exitCode, 6);
  ASSERT_EQ(l_result.commands.size(), 2u) << allRecords(l_result);
  EXPECT_EQ(l_result.commands[0].result, CRhinoCommand::failure);
  EXPECT_EQ(l_result.commands[1].result, CRhinoCommand::success);
  EXPECT_FALSE(std::filesystem::exists("-_New"));
}

TEST_F(FilesTest, SaveOfAnUntitledDocumentNeedsAName) {
  // _Enter accepts the default name. A document that was neither saved nor opened has no path to
  // offer, so the command fails instead of making up a name.
  pf::RunResult l_result = run("-_Save _Enter\n");
  ASSERT_EQ(l_result.commands.size(), 1u);
  EXPECT_EQ(l_result.commands[0].result, CRhinoCommand::failure);
}

TEST_F(FilesTest, FailedSaveKeepsTheOldFile) {
  populate();
  const std::string l_file = path("keep.3dm");
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);
  const std::vector<unsigned char> l_old = readBytes(l_file);
  ASSERT_FALSE(l_old.empty());
  // Makes the document differ from the file, so a save that did go through would change the bytes
  // and the comparisons in the loop would notice it.
  doc().AddPointObject(ON_3dPoint(9, 9, 9));
  // The number says at which write of the save the fault strikes, from the first one to the 200th,
  // so the failure falls at the start of the file and well inside it. After each round the old
  // bytes must be intact and no .tmp file may remain.
  for (int l_call : {1, 5, 40, 200}) {
    SCOPED_TRACE(l_call);
    pf::RunResult l_result =
        run("@fault save-write " + std::to_string(l_call) + "\n-_Save \"" + l_file + "\"\n");
    ASSERT_EQ(l_result.commands.size(), 1u);
    EXPECT_EQ(l_result.commands[0].result, CRhinoCommand::failure);
    EXPECT_TRUE(hasRecord(l_result, "write " + l_file + " refused \"")) << allRecords(l_result);
    EXPECT_EQ(readBytes(l_file), l_old);
    EXPECT_FALSE(std::filesystem::exists(l_file + ".tmp"));
  }
  // A user data whose Write fails refuses the save as well, naming it.
  CRhinoPointObject* l_bad = doc().AddPointObject(ON_3dPoint(8, 8, 8));
  // -2 is the value for which FileProbeData::Write returns false. This reaches the refusal through
  // the user data itself, with no fault injected into the archive.
  l_bad->AttachGeometryUserData(new FileProbeData(-2, 1, fileProbeId(5)));
  recorder().setFilter({"OnBeginSave", "OnEndSave"});
  pf::RunResult l_refused = run("-_Save \"" + l_file + "\"\n");
  EXPECT_EQ(l_refused.commands.at(0).result, CRhinoCommand::failure);
  EXPECT_TRUE(hasRecord(l_refused, "write " + l_file + " refused \"user data FileProbeData"))
      << allRecords(l_refused);
  // One begin and one end: a save that is refused after it has begun still sends
  // OnEndSaveDocument, so watchers see balanced pairs.
  EXPECT_EQ(recorder().events().size(), 2u);
  EXPECT_EQ(readBytes(l_file), l_old);
  // With the offending object gone the next save can succeed, and its bytes differ from the old
  // ones because the point at (9, 9, 9) is now in the file.
  doc().DeleteObject(l_bad);
  // The fault lasts for one save only.
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);
  EXPECT_NE(readBytes(l_file), l_old);
}

// No infinity or NaN is written: the save is refused naming the object whose user data holds one
// (the document takes no such geometry), the old file kept.
TEST_F(FilesTest, ANumberThatIsNotFiniteRefusesTheSave) {
  populate();
  const std::string l_file = path("finite.3dm");
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);
  const std::vector<unsigned char> l_old = readBytes(l_file);
  const double l_nan = std::numeric_limits<double>::quiet_NaN();
  const double l_inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* name;
    ON_3dPoint point;
  };
  const Row l_rows[] = {{"NaN", ON_3dPoint(0, 0, l_nan)}, {"infinity", ON_3dPoint(0, -l_inf, 0)}};
  // The document itself turns such a point down, which leaves user data as the way in which a
  // number that is not finite can reach the writer here.
  EXPECT_EQ(doc().AddPointObject(ON_3dPoint(l_nan, 0, 0)), nullptr);
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    CRhinoPointObject* l_bad = doc().AddPointObject(ON_3dPoint(7, 7, 7));
    ASSERT_NE(l_bad, nullptr);
    auto* l_data = new FileProbeData(4, 1, fileProbeId(6));
    // FileProbeData::Write hands this point to WritePoint without looking at it, so the bad number
    // is met while the user data are being written. The rows put a NaN in z and a negative
    // infinity in y.
    l_data->a_point = l_row.point;
    ASSERT_TRUE(l_bad->AttachGeometryUserData(l_data));
    // An id is 36 characters of text and a terminator, 37 in all, so 40 is enough. The text goes
    // into the expected message, which has to name the very object that holds the bad number.
    char l_id[40];
    ON_UuidToString(l_bad->ModelObjectId(), l_id);
    pf::RunResult l_refused = run("-_Save \"" + l_file + "\"\n");
    EXPECT_EQ(l_refused.commands.at(0).result, CRhinoCommand::failure);
    const std::string l_what =
        std::string("of object {") + l_id + "} holds a number that is not finite";
    EXPECT_TRUE(hasRecord(l_refused, "write " + l_file + " refused \"user data FileProbeData"))
        << allRecords(l_refused);
    EXPECT_NE(allRecords(l_refused).find(l_what), std::string::npos) << allRecords(l_refused);
    // The reason must reach the user twice: in the write record of the transcript and in the
    // single error of the run, where it follows the name of the command.
    ASSERT_EQ(l_refused.errors.size(), 1u);
    EXPECT_NE(l_refused.errors[0].find("command 'Save' failed: "), std::string::npos);
    EXPECT_NE(l_refused.errors[0].find(l_what), std::string::npos) << l_refused.errors[0];
    EXPECT_EQ(readBytes(l_file), l_old);
    EXPECT_FALSE(std::filesystem::exists(l_file + ".tmp"));
    // Removes this row's object, so the next row is refused for its own number and the save after
    // the loop succeeds.
    doc().DeleteObject(l_bad);
  }
  EXPECT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);
}

// One way of damaging a good file and the refusal it must lead to. A plain function pointer is
// enough, because the lambdas of the table capture nothing.
struct BadFile {
  // Used for the name of the damaged file and as the suffix of the test's name, so it must consist
  // of letters, digits and underscores and be unique in the table.
  const char* name;
  // Changes the good bytes; returns the offset the refusal must name (-1: any).
  long long (*damage)(std::vector<unsigned char>&);
  const char* reason;  // part of the reason
};

// The offsets follow from the layout: the mark takes bytes 0 to 7, the format number 8 to 11, and
// the first chunk starts at 12 with a four-byte typecode, an eight-byte length at 16 and its major
// version at 24. Numbers have their low byte first. An empty reason matches any record, since
// find("") gives 0.
const BadFile g_badFiles[] = {
    {"magic",
     [](std::vector<unsigned char>& p_b) {
       p_b[2] = 'X';
       return 0LL;
     },
     "TWHMODEL"},
    {"newer_format",
     [](std::vector<unsigned char>& p_b) {
       // Byte 8 is the low byte of the format number, so the file claims to be one format ahead.
       // The refusal points at the number itself, at 8, and not at the first chunk.
       p_b[8] = pf::ModelFormat::Number + 1;
       return 8LL;
     },
     "newer"},
    {"flipped_typecode",
     [](std::vector<unsigned char>& p_b) {
       // Turns bit 14 of the typecode over. In the current format the check sum covers typecode
       // and length, so the change shows as a mismatch and not as an unknown chunk.
       p_b[12 + 1] ^= 0x40;  // the first chunk's typecode
       return 12LL;
     },
     "CRC mismatch"},
    {"flipped_length",
     [](std::vector<unsigned char>& p_b) {
       // Byte 6 of the eight changes the length by 2^48, far beyond the file. The row fixes the
       // offset of the chunk but leaves the wording of the reason open.
       p_b[12 + 4 + 6] ^= 0x01;  // a high byte of the first chunk's length
       return 12LL;
     },
     ""},
    {"older_format_number",
     [](std::vector<unsigned char>& p_b) {
       // The save computed its check sums with the chunk headers included. Read as format 1 they
       // are computed without them, so the first chunk already disagrees.
       p_b[8] = 1;  // read as format 1, whose check leaves the header out
       return 12LL;
     },
     "CRC mismatch"},
    {"newer_chunk_version",
     [](std::vector<unsigned char>& p_b) {
       // The refusal has to name the version and not the check sum, although a byte of the chunk
       // was changed.
       p_b[12 + 12] = 2;  // the major version of the first chunk
       return 12LL;
     },
     "newer"},
    {"check_sum",
     [](std::vector<unsigned char>& p_b) {
       // Which chunk the middle byte falls into depends on the size of the file, so neither the
       // offset nor the reason is fixed; an offset must still be given.
       p_b[p_b.size() / 2] ^= 0x5A;
       return -1LL;
     },
     ""},
    {"truncated",
     [](std::vector<unsigned char>& p_b) {
       p_b.resize(p_b.size() - 7);
       return -1LL;
     },
     ""},
    {"cut_after_header",
     [](std::vector<unsigned char>& p_b) {
       // Leaves the mark and the format number and not a single chunk. The reader then finds the
       // file's end at 12, where it needs at least the end chunk.
       p_b.resize(12);
       return 12LL;
     },
     "end chunk"},
    {"empty",
     [](std::vector<unsigned char>& p_b) {
       p_b.clear();
       return 0LL;
     },
     "TWHMODEL"},
};

class BadFileTest : public FilesTest, public ::testing::WithParamInterface<BadFile> {};

// Runs once per row of g_badFiles. It saves a good file, damages a copy of its bytes, and then has
// both -_Open and -_Import refuse the copy.
TEST_P(BadFileTest, IsRefusedWithItsNameAndOffsetAndTheDocumentIsUntouched) {
  populate();
  const std::string l_good = path("good.3dm");
  ASSERT_EQ(run("-_Save \"" + l_good + "\"\n").exitCode, 0);
  std::vector<unsigned char> l_bytes = readBytes(l_good);
  const long long l_offset = GetParam().damage(l_bytes);
  const std::string l_bad = path(std::string("bad_") + GetParam().name + ".3dm");
  writeBytes(l_bad, l_bytes);

  const DocumentSnapshot l_before(doc());
  // The pointer is compared as well as the snapshot: a document closed and replaced by an equal
  // one would pass the snapshot comparison but not this one.
  CRhinoDoc* l_docBefore = a_host.doc();
  recorder().clear();
  for (const char* l_command : {"-_Open", "-_Import"}) {
    SCOPED_TRACE(l_command);
    pf::RunResult l_result = run(std::string(l_command) + " \"" + l_bad + "\" _Enter\n");
    ASSERT_GE(l_result.commands.size(), 1u);
    EXPECT_EQ(l_result.commands[0].result, CRhinoCommand::failure);
    const std::string l_prefix = "read " + l_bad + " refused \"";
    ASSERT_TRUE(hasRecord(l_result, l_prefix)) << allRecords(l_result);
    std::string l_record;
    // hasRecord only says that such a record exists; its text is needed for the next checks, so
    // the loop picks it out. With several matches the last one counts.
    for (auto const& l_line : l_result.records)
      if (l_line.find(l_prefix) != std::string::npos) l_record = l_line;
    EXPECT_NE(l_record.find(GetParam().reason), std::string::npos) << l_record;
    // The closing quote after the number belongs to the search: without it an expected offset 12
    // would also be found in "at offset 120". For -1 some offset has to be named, whichever it is.
    if (l_offset >= 0)
      EXPECT_NE(l_record.find(" at offset " + std::to_string(l_offset) + "\""), std::string::npos)
          << l_record;
    else
      EXPECT_NE(l_record.find(" at offset "), std::string::npos) << l_record;
    EXPECT_EQ(a_host.doc(), l_docBefore);
    EXPECT_EQ(DocumentSnapshot(doc()), l_before);
  }
  // No filter was set, so opening events would be in the record. Their absence shows that a file
  // is judged before the document and the watchers hear of it.
  for (auto const& l_event : recorder().events())
    EXPECT_EQ(l_event.find("OpenDocument"), std::string::npos) << l_event;
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(g_badFiles),
                         [](auto const& p_info) { return std::string(p_info.param.name); });

TEST_F(FilesTest, UserDataReadFailureDropsOnlyThatUserData) {
  CRhinoPointObject* l_first = doc().AddPointObject(ON_3dPoint(1, 0, 0));
  // Writing it works, since Write refuses only -2; the stored -1 then makes Read return false. The
  // second user data on the same object shows that reading goes on after a failed one.
  l_first->AttachGeometryUserData(new FileProbeData(-1, 1, fileProbeId(1)));  // its Read fails
  l_first->AttachGeometryUserData(new FileProbeData(5, 1, fileProbeId(2)));
  CRhinoPointObject* l_second = doc().AddPointObject(ON_3dPoint(2, 0, 0));
  l_second->AttachGeometryUserData(new FileProbeData(6, 1, fileProbeId(3)));
  // The id is copied because the object goes away with the old document during the open. The
  // reopened object is found again by it.
  const ON_UUID l_firstId = l_first->ModelObjectId();
  const std::string l_file = path("ud.3dm");
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);

  pf::RunResult l_open = run("-_Open \"" + l_file + "\"\n");
  ASSERT_EQ(l_open.exitCode, 0);
  ASSERT_EQ(doc().LiveObjects().size(), 2u);
  CRhinoObject* l_read = doc().LookupObject(l_firstId);
  ASSERT_NE(l_read, nullptr);
  EXPECT_EQ(probeOf(l_read, 1), nullptr);
  ASSERT_NE(probeOf(l_read, 2), nullptr);
  EXPECT_EQ(probeOf(l_read, 2)->a_value, 5);
  ASSERT_NE(probeOf(doc().SlotObject(1), 3), nullptr);
  EXPECT_EQ(probeOf(doc().SlotObject(1), 3)->a_value, 6);
  char l_ud[40], l_object[40];
  ON_UuidToString(fileProbeId(1), l_ud);
  ON_UuidToString(l_firstId, l_object);
  // The class name, the id of the user data and the id of the object have to stand in one and the
  // same record. Searching the joined text would also accept them spread over several notes.
  bool l_noted = false;
  for (auto const& l_record : l_open.records)
    l_noted = l_noted || (l_record.find("note \"user data FileProbeData") != std::string::npos &&
                          l_record.find(l_ud) != std::string::npos &&
                          l_record.find(l_object) != std::string::npos);
  EXPECT_TRUE(l_noted) << allRecords(l_open);
}

// A file written by hand in the documented layout: one point with user data of a class no
// library registers, and the record of a plug-in that is not loaded.
struct HandFile {
  // The ids and byte strings below are arbitrary but distinct, so a value that comes back in the
  // wrong place is noticed. The tests compare the class id, the object id, the plug-in's id and
  // both byte strings after a reopen.
  ON_UUID unknownClass = {0x0BADC1A5u, 0x1, 0x2, {1, 1, 2, 3, 5, 8, 13, 21}};
  ON_UUID goneApp = {0x0600E000u, 0x7, 0x8, {9, 9, 9, 9, 9, 9, 9, 9}};
  ON_UUID objectId = {0x0B1EC700u, 0x5, 0x6, {2, 4, 6, 8, 10, 12, 14, 16}};
  std::vector<unsigned char> userBytes = {0xDE, 0xAD, 0xBE, 0xEF, 0, 1, 2, 3, 0xFF};
  std::vector<unsigned char> plugInBytes = {'s', 't', 'a', 'y', 0, 7};
  // The format written (from 2, the check of every chunk covers its typecode and length).
  unsigned int format = pf::ModelFormat::Number;
  // The point's mode.
  int mode = 0;
  // Where the plug-ins chunk starts (set by bytes()).
  mutable std::size_t plugInsAt = 0;

  // Builds the whole file in memory, the chunks in the order in which a save writes them, which
  // the byte comparisons below depend on. It also sets plugInsAt, so that field has no meaning
  // until this has run once.
  std::vector<unsigned char> bytes() const {
    pf::MemoryArchive l_ar;
    // Has to be set before the first chunk is begun, because it decides what the chunks' check
    // sums cover: from format 2 on the header as well.
    l_ar.SetChunkHeaderCheck(format >= 2);
    bool l_ok = l_ar.WriteByte(8, pf::ModelFormat::Magic) && l_ar.WriteInt(format);
    // Wraps a body in the begin and end of a chunk of version 1.0; nested calls give nested
    // chunks. l_ok gathers the results of the writes, and the end call stands first in its
    // expression, so it is made whatever l_ok holds.
    auto l_chunk = [&](unsigned int p_type, auto p_body) {
      l_ok = l_ok && l_ar.BeginWrite3dmChunk(p_type, 1, 0);
      p_body();
      l_ok = l_ar.EndWrite3dmChunk() && l_ok;
    };
    l_chunk(pf::ModelFormat::Properties, [&] {
      l_ok = l_ok && l_ar.WriteUnitSystem(ON_UnitSystem(ON::millimeters)) &&
             l_ar.WriteDouble(0.001) && l_ar.WriteDouble(ON_PI / 180.0) && l_ar.WriteDouble(0.01);
    });
    l_chunk(pf::ModelFormat::Layers, [&] {
      l_ok = l_ok && l_ar.WriteInt(1) && l_ar.WriteUuid(ON_nil_uuid) &&
             l_ar.WriteUuid(ON_nil_uuid) && l_ar.WriteString(ON_wString(L"Default")) &&
             l_ar.WriteInt(-1) && l_ar.WriteInt(0u) && l_ar.WriteInt(0u) && l_ar.WriteBool(true) &&
             l_ar.WriteBool(false) && l_ar.WriteBool(false) && l_ar.WriteInt(0);
    });
    l_chunk(pf::ModelFormat::Definitions, [&] { l_ok = l_ok && l_ar.WriteInt(0); });
    // A count comes first, then the object: its kind, an attributes chunk, a geometry chunk, the
    // number of user data and one chunk for each of them. The fields carry no names, so their
    // order and widths alone give them meaning; a value left out would shift those after it.
    l_chunk(pf::ModelFormat::Objects, [&] {
      l_ok = l_ok && l_ar.WriteInt(1);
      l_chunk(pf::ModelFormat::Object, [&] {
        l_ok = l_ok && l_ar.WriteInt(1);
        l_chunk(pf::ModelFormat::Attributes, [&] {
          ON_SimpleArray<int> l_groups;
          // Among these attributes only the object's id and the mode depend on the members. A test
          // sets mode to a value out of range to have the file refused for it.
          l_ok = l_ok && l_ar.WriteUuid(objectId) && l_ar.WriteString(ON_wString(L"hand")) &&
                 l_ar.WriteInt(0) && l_ar.WriteInt(-1) && l_ar.WriteInt(-1) &&
                 l_ar.WriteInt(mode) && l_ar.WriteBool(true) && l_ar.WriteInt(0u) &&
                 l_ar.WriteInt(0u) && l_ar.WriteDouble(0.0) && l_ar.WriteInt(0) &&
                 l_ar.WriteInt(0) && l_ar.WriteInt(0) && l_ar.WriteInt(0) && l_ar.WriteInt(0) &&
                 l_ar.WriteArray(l_groups) && l_ar.WriteInt(0);
        });
        l_chunk(pf::ModelFormat::Geometry,
                [&] { l_ok = l_ok && l_ar.WritePoint(ON_3dPoint(3, 2, 1)); });
        l_ok = l_ok && l_ar.WriteInt(1);
        l_chunk(pf::ModelFormat::UserData, [&] {
          // The class id, the id of the user data and the application's id stand in front of the
          // payload. The payload has a chunk of its own, so a host without the class can carry it
          // along as plain bytes.
          l_ok = l_ok && l_ar.WriteUuid(unknownClass) && l_ar.WriteUuid(fileProbeId(9)) &&
                 l_ar.WriteUuid(goneApp) && l_ar.WriteInt(1) && l_ar.WriteXform(ON_Xform(2.0));
          l_chunk(pf::ModelFormat::UserDataBytes,
                  [&] { l_ok = l_ok && l_ar.WriteByte(userBytes.size(), userBytes.data()); });
        });
      });
    });
    l_chunk(pf::ModelFormat::Views,
            [&] { l_ok = l_ok && l_ar.WritePlane(ON_Plane::World_xy) && l_ar.WriteInt(0); });
    // Taken before the chunk is begun, so it is the offset of the chunk's typecode and also the
    // number of bytes that stand before it.
    plugInsAt = static_cast<std::size_t>(l_ar.CurrentPosition());
    l_chunk(pf::ModelFormat::PlugIns, [&] {
      l_ok = l_ok && l_ar.WriteInt(1) && l_ar.WriteUuid(goneApp) &&
             l_ar.WriteString(ON_wString(L"Gone")) && l_ar.WriteSize(plugInBytes.size()) &&
             l_ar.WriteByte(plugInBytes.size(), plugInBytes.data());
    });
    // The end chunk has an empty body but must be there: a file that stops without it is refused.
    l_chunk(pf::ModelFormat::End, [] {});
    EXPECT_TRUE(l_ok);
    return l_ar.bytes();
  }
};

TEST_F(FilesTest, UnknownUserDataAndRecordsOfAbsentPlugInsAreWrittenBackByteForByte) {
  const HandFile l_hand;
  const std::string l_in = path("hand.3dm");
  const std::string l_out = path("hand_saved.3dm");
  // bytes() also fills in plugInsAt, which the comparison further down needs. The file is then
  // opened and saved under another name in one script.
  writeBytes(l_in, l_hand.bytes());
  ASSERT_EQ(run("-_Open \"" + l_in + "\"\n-_Save \"" + l_out + "\"\n").exitCode, 0);
  CRhinoObject* l_point = doc().LookupObject(l_hand.objectId);
  ASSERT_NE(l_point, nullptr);
  // As no library registers the class, the user data come back as ON_UnknownUserData with the
  // original class id and payload, found under their own id as before.
  auto* l_unknown = ON_UnknownUserData::Cast(l_point->GetGeometryUserData(fileProbeId(9)));
  ASSERT_NE(l_unknown, nullptr);
  EXPECT_EQ(l_unknown->m_unknownclass_uuid, l_hand.unknownClass);
  EXPECT_EQ(l_unknown->m_buffer, l_hand.userBytes);
  // Up to the plug-in records the file comes back as it was: the layout as documented, the
  // foreign bytes kept. The loaded plug-ins' records come first, then the kept one.
  const std::vector<unsigned char> l_saved = readBytes(l_out);
  const std::vector<unsigned char> l_original = readBytes(l_in);
  // std::equal takes as many bytes from the saved file as the range of the original has and does
  // not look at the saved file's end, so the length has to be checked first.
  ASSERT_GT(l_saved.size(), l_hand.plugInsAt);
  EXPECT_TRUE(std::equal(l_original.begin(),
                         l_original.begin() + static_cast<std::ptrdiff_t>(l_hand.plugInsAt),
                         l_saved.begin()));
  pf::ModelImage l_image = pf::ModelFile::parseFile(l_out);
  // Three records are expected: one from each of the two loaded plug-ins, in load order, then the
  // one for the plug-in that is not there, with its six bytes unchanged.
  ASSERT_EQ(l_image.plugIns.size(), 3u);
  EXPECT_EQ(l_image.plugIns[0].name, ON_wString(L"Probe"));
  EXPECT_EQ(l_image.plugIns[1].name, ON_wString(L"FilesProbe"));
  EXPECT_EQ(l_image.plugIns[2].id, l_hand.goneApp);
  EXPECT_EQ(l_image.plugIns[2].bytes, l_hand.plugInBytes);
  ASSERT_EQ(l_image.objects.size(), 1u);
  ASSERT_EQ(l_image.objects[0].userData.size(), 1u);
  EXPECT_EQ(l_image.objects[0].userData[0].bytes, l_hand.userBytes);
}

// The files probe's lines in the transcript, without indentation.
std::vector<std::string> probeLines(const pf::RunResult& p_result) {
  std::vector<std::string> l_lines;
  for (auto const& l_record : p_result.records) {
    // The searched text is 18 characters long, and 19 also takes off the closing quote. For print
    // "FilesProbe OnAddObject #1" with 33 characters and l_at 0, the result has 33 - 19 = 14
    // characters: OnAddObject #1.
    const std::size_t l_at = l_record.find("print \"FilesProbe ");
    if (l_at != std::string::npos)
      l_lines.push_back(l_record.substr(l_at + 18, l_record.size() - l_at - 19));
  }
  return l_lines;
}

TEST_F(FilesTest, PlugInRecordsAreWrittenInLoadOrderAndReadAfterTheObjects) {
  doc().AddPointObject(ON_3dPoint(1, 2, 3));
  const std::string l_file = path("records.3dm");
  pf::RunResult l_save = run("-_Save \"" + l_file + "\"\n");
  ASSERT_EQ(l_save.exitCode, 0);
  const std::vector<std::string> l_saveLines = probeLines(l_save);
  ASSERT_EQ(l_saveLines.size(), 3u) << allRecords(l_save);
  EXPECT_EQ(l_saveLines[0], "OnBeginSaveDocument");
  // "WriteDocument save " has 19 characters; what follows is the number the probe put into its
  // record. The reads below must report the same number, which shows that each plug-in record
  // reaches its owner with its content.
  EXPECT_EQ(l_saveLines[1].substr(0, 19), "WriteDocument save ");
  EXPECT_EQ(l_saveLines[2], "OnEndSaveDocument");
  const std::string l_number = l_saveLines[1].substr(19);

  pf::RunResult l_open = run("-_Open \"" + l_file + "\"\n");
  EXPECT_EQ(probeLines(l_open), (std::vector<std::string>{"OnBeginOpenDocument", "OnAddObject #1",
                                                          "ReadDocument open " + l_number + " save",
                                                          "OnEndOpenDocument"}));
  // The imported object is #2, since the one opened before is still in the document. ReadDocument
  // names the current way in first and the way the record was written last, so an import of a
  // saved file says both import and save.
  pf::RunResult l_import = run("-_Import \"" + l_file + "\" _Enter\n");
  EXPECT_EQ(probeLines(l_import),
            (std::vector<std::string>{"OnBeginOpenDocument merge", "OnAddObject #2",
                                      "ReadDocument import " + l_number + " save",
                                      "OnEndOpenDocument merge"}));
  pf::RunResult l_copy = run("@select all\n_CopyToClipboard\n_Paste\n");
  const std::vector<std::string> l_copyLines = probeLines(l_copy);
  ASSERT_EQ(l_copyLines.size(), 8u) << allRecords(l_copy);
  EXPECT_EQ(l_copyLines[1].substr(0, 24), "WriteDocument clipboard ");
  EXPECT_EQ(l_copyLines[6], "ReadDocument paste " + l_copyLines[1].substr(24) + " clipboard");
  // Geometry-only writes call no WriteDocument.
  pf::MemoryArchive l_archive;
  // The last argument asks for the geometry alone. The parsed image then has no plug-in records at
  // all.
  ASSERT_TRUE(pf::ModelFile::write(
      doc(), l_archive, CRhinoFileWriteOptions(CRhinoFileWriteOptions::export_mode), L"x", true));
  EXPECT_TRUE(pf::ModelFile::parse(l_archive.bytes(), "x").plugIns.empty());
}

TEST_F(FilesTest, FirstDocumentFromTheOpenOption) {
  populate();
  const std::string l_file = path("first.3dm");
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);
  const std::string l_before = DocumentSnapshot(doc()).text();
  ASSERT_TRUE(pf::openModel(l_file));
  EXPECT_EQ(pf::ModelFile::documentPath(doc()), l_file);
  EXPECT_EQ(doc().LiveObjects().size(), 9u);
  // Only the beginning is compared, because the full texts differ: the transient user data that
  // populate attaches is not in the file.
  EXPECT_EQ(DocumentSnapshot(doc()).text().substr(0, 40), l_before.substr(0, 40));
  // A failed open gives false and leaves the document opened before in place, still with its nine
  // objects.
  EXPECT_FALSE(pf::openModel(path("missing.3dm")));
  EXPECT_EQ(doc().LiveObjects().size(), 9u);
}

TEST_F(FilesTest, UnknownChunksOfOtherRangesAreSkippedWithANoteAndThoseOfTheFormatRefused) {
  // Both rules for the check sum are run through, since an unknown chunk has to be passed over
  // correctly in old and new files alike.
  for (unsigned int const l_format : {1u, 2u}) {
    SCOPED_TRACE(l_format);
    HandFile l_hand;
    l_hand.format = l_format;
    // Puts a well-formed chunk of the given typecode right after the 12 bytes of mark and format
    // number. Its check sum has to follow the same rule as the rest of the file, hence the same
    // setting on the second archive. The other chunks only move back and stay valid.
    auto l_withChunk = [&](unsigned int p_typecode) {
      std::vector<unsigned char> l_bytes = l_hand.bytes();
      pf::MemoryArchive l_extra;
      l_extra.SetChunkHeaderCheck(l_format >= 2);
      EXPECT_TRUE(l_extra.BeginWrite3dmChunk(p_typecode, 1, 3) && l_extra.WriteInt(42) &&
                  l_extra.EndWrite3dmChunk());
      std::vector<unsigned char> l_chunk = l_extra.bytes();
      l_bytes.insert(l_bytes.begin() + 12, l_chunk.begin(), l_chunk.end());
      return l_bytes;
    };
    pf::ModelImage l_image = pf::ModelFile::parse(l_withChunk(0x00057777u), "extra.3dm");
    EXPECT_EQ(l_image.objects.size(), 1u);
    // The skipped chunk is listed with its typecode and offset, while the object behind it is
    // still read: the length in the header is enough to step over it.
    ASSERT_EQ(l_image.skipped.size(), 1u);
    EXPECT_EQ(l_image.skipped[0].typecode, 0x00057777u);
    EXPECT_EQ(l_image.skipped[0].offset, 12u);
    const std::string l_file = path("extra.3dm");
    writeBytes(l_file, l_withChunk(0x00057777u));
    pf::RunResult l_open = run("-_Open \"" + l_file + "\"\n");
    EXPECT_TRUE(
        hasRecord(l_open, "note \"chunk 0x00057777 at offset 12 skipped: unknown to this host\""))
        << allRecords(l_open);
    EXPECT_EQ(doc().LiveObjects().size(), 1u);
    // The typecode differs from the accepted one in a single digit, 0x0001 in the upper half
    // instead of 0x0005, which puts it into the format's own range. There an unknown chunk cannot
    // be passed over, and parse has to throw; reaching ADD_FAILURE means it did not.
    try {
      pf::ModelFile::parse(l_withChunk(0x00017777u), "extra.3dm");
      ADD_FAILURE() << "an unknown chunk of the format's own range was skipped";
    } catch (pf::ModelFileError const& l_error) {
      EXPECT_EQ(std::string(l_error.what()), "unknown chunk 0x00017777 at offset 12");
    }
  }
}

TEST_F(FilesTest, PasteGivesFreshIdsWhileUserDataKeepWhatTheyRead) {
  CRhinoPointObject* l_point = doc().AddPointObject(ON_3dPoint(1, 1, 1));
  auto* l_data = new FileProbeData(21, 1, fileProbeId(1));
  l_data->a_point = ON_3dPoint(-4, 5.5, 6);
  // A transform that is not the identity, so the checks below can tell a value that was read back
  // from a default. The document's units do not change here, and the paste must not alter it.
  l_data->m_userdata_xform = ON_Xform(3.0);
  l_point->AttachGeometryUserData(l_data);
  doc().AddPointObject(ON_3dPoint(2, 2, 2));  // not selected: not copied
  l_point->Select(true);
  const ON_UUID l_id = l_point->ModelObjectId();
  // SetUp emptied the clipboard, so the first paste finds nothing and says so with the result
  // nothing, which is not a failure.
  EXPECT_EQ(run("_Paste\n").commands.at(0).result, CRhinoCommand::nothing);
  recorder().setFilter({"OnBeginOpen", "OnEndOpen", "OnAdd", "OnBeginSave", "OnEndSave"});
  pf::RunResult l_result = run("_CopyToClipboard\n_Paste\n_Paste\n");
  ASSERT_EQ(l_result.exitCode, 0) << allRecords(l_result);
  // Copying is reported as a save of the selection under an empty name and pasting as a merging
  // open. The originals are #1 and #2, so the two pastes add #3 and #4, one object each, as only
  // one was selected.
  EXPECT_EQ(recorder().text(),
            "OnBeginSaveDocument \"\" selected=true\nOnEndSaveDocument \"\" selected=true\n"
            "OnBeginOpenDocument \"\" merge=true reference=false\nOnAddObject #3\n"
            "OnEndOpenDocument \"\" merge=true reference=false\n"
            "OnBeginOpenDocument \"\" merge=true reference=false\nOnAddObject #4\n"
            "OnEndOpenDocument \"\" merge=true reference=false\n");
  ASSERT_EQ(doc().LiveObjects().size(), 4u);
  // A set drops repeated ids, so four entries for four objects prove them distinct, the two pastes
  // from each other included.
  std::set<ON_UUID> l_ids;
  for (CRhinoObject* l_object : doc().LiveObjects()) l_ids.insert(l_object->ModelObjectId());
  EXPECT_EQ(l_ids.size(), 4u);
  for (int l_slot : {2, 3}) {
    CRhinoObject* l_pasted = doc().SlotObject(l_slot);
    EXPECT_NE(l_pasted->ModelObjectId(), l_id);
    const FileProbeData* l_copy = probeOf(l_pasted, 1);
    ASSERT_NE(l_copy, nullptr);
    EXPECT_EQ(l_copy->a_value, 21);
    EXPECT_EQ(l_copy->a_point, ON_3dPoint(-4, 5.5, 6));
    EXPECT_EQ(l_copy->m_userdata_xform, ON_Xform(3.0));
  }
  // The last paste is the selection; undo takes it away.
  ASSERT_EQ(doc().SelectedObjects().size(), 1u);
  EXPECT_EQ(doc().SelectedObjects()[0], doc().SlotObject(3));
  // Each paste is an undo step of its own: from four objects, one undo goes back to three, not to
  // two.
  ASSERT_EQ(run("_Undo\n").exitCode, 0);
  EXPECT_EQ(doc().LiveObjects().size(), 3u);
}

TEST_F(FilesTest, PasteIntoOtherUnitsScalesTheNewObjects) {
  CRhinoPointObject* l_point = doc().AddPointObject(ON_3dPoint(1000, 0, 0));
  l_point->AttachGeometryUserData(new FileProbeData(1, 1, fileProbeId(1)));
  l_point->Select(true);
  // The clipboard is filled in millimeters and the document then switched to meters without
  // scaling, so the original keeps the coordinate 1000. The pasted copy is converted from the
  // clipboard's units: 1000 mm times 0.001 gives 1 m.
  ASSERT_EQ(run("_CopyToClipboard\n-_Options _Units _ModelUnits=_Meters _ScaleObjects=_No _Enter\n")
                .exitCode,
            0);
  // Drops what was logged so far, so the comparison at the end sees the transform of the paste
  // alone, which has to be applied once.
  probeLog().clear();
  ASSERT_EQ(run("_Paste\n").exitCode, 0);
  ASSERT_EQ(doc().LiveObjects().size(), 2u);
  const CRhinoPointObject* l_pasted = CRhinoPointObject::Cast(doc().SlotObject(1));
  ASSERT_NE(l_pasted, nullptr);
  EXPECT_EQ(l_pasted->Point().point, ON_3dPoint(1, 0, 0));
  EXPECT_EQ(probeLog(), std::vector<std::string>{"transform 0.001"});
}

TEST_F(FilesTest, CopyDuplicatesOnlyUserDataWithAPositiveCopyCount) {
  CRhinoPointObject* l_point = doc().AddPointObject(ON_3dPoint(0, 0, 0));
  // Two user data that differ in copy count: 1 is carried over to a copy, 0 is not. Both stay on
  // the original.
  l_point->AttachGeometryUserData(new FileProbeData(1, 1, fileProbeId(1)));
  l_point->AttachGeometryUserData(new FileProbeData(2, 0, fileProbeId(2)));
  l_point->Select(true);
  recorder().setFilter({"OnAdd", "OnBeginCommand", "OnEndCommand"});
  pf::RunResult l_result = run("_Copy 0,0,0 10,0,0 0,5,0 _Enter\n");
  ASSERT_EQ(l_result.exitCode, 0) << allRecords(l_result);
  // The command name is given without a hyphen, hence "interactive" where the saves above report
  // "scripted". Two target points make two copies within one command.
  EXPECT_EQ(recorder().text(),
            "OnBeginCommand Copy interactive\nOnAddObject #2\nOnAddObject #3\n"
            "OnEndCommand Copy success\n");
  ASSERT_EQ(doc().LiveObjects().size(), 3u);
  for (int l_slot : {1, 2}) {
    CRhinoObject* l_copy = doc().SlotObject(l_slot);
    EXPECT_NE(l_copy->ModelObjectId(), l_point->ModelObjectId());
    EXPECT_NE(probeOf(l_copy, 1), nullptr);
    EXPECT_EQ(probeOf(l_copy, 2), nullptr);
    // The copies become the selection and the original leaves it, so a following editing command
    // works on the copies.
    EXPECT_NE(l_copy->IsSelected(), 0);
  }
  EXPECT_EQ(l_point->IsSelected(), 0);
  EXPECT_EQ(CRhinoPointObject::Cast(doc().SlotObject(1))->Point().point, ON_3dPoint(10, 0, 0));
  EXPECT_EQ(CRhinoPointObject::Cast(doc().SlotObject(2))->Point().point, ON_3dPoint(0, 5, 0));
}

TEST_F(FilesTest, UnitChangeWithScalingTransformsUserDataBeforeThePropertiesEvent) {
  for (int i = 0; i < 3; ++i)
    doc()
        .AddPointObject(ON_3dPoint(i, 2 * i, 0))
        ->AttachGeometryUserData(new FileProbeData(i, 1, fileProbeId(1)));
  // Taken before the unit change, for comparison with the state after the undo.
  const DocumentSnapshot l_before(doc());
  PropertiesLog l_log;
  pf::RunResult l_result = run("-_Options _Units _ModelUnits=_Meters _ScaleObjects=_Yes _Enter\n");
  ASSERT_EQ(l_result.exitCode, 0) << allRecords(l_result);
  // One transform for each of the three objects, then the event: a watcher that reacts to the new
  // units finds the geometry and its user data already scaled.
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"transform 0.001", "transform 0.001",
                                                  "transform 0.001", "properties"}));
  EXPECT_EQ(doc().Properties().ModelUnits().m_unit_system, ON::meters);
  // The user data started with the identity, and the base class Transform, which
  // FileProbeData::Transform calls, gathers the scale into m_userdata_xform. One pass from
  // millimeters to meters therefore leaves a scale of 0.001 there.
  for (CRhinoObject* l_object : doc().LiveObjects())
    EXPECT_EQ(probeOf(l_object, 1)->m_userdata_xform,
              ON_Xform(ON_UnitScale(ON::millimeters, ON::meters)));
  EXPECT_EQ(CRhinoPointObject::Cast(doc().SlotObject(2))->Point().point,
            ON_3dPoint(0.002, 0.004, 0));

  probeLog().clear();
  ASSERT_EQ(run("_Undo\n").exitCode, 0);
  // Undo and redo put stored states back and do not run an inverse transform: the log holds the
  // properties event and no transform. Comparing snapshots afterwards also excludes rounding left
  // over from scaling to and fro.
  EXPECT_EQ(probeLog(), std::vector<std::string>{"properties"});
  EXPECT_EQ(doc().Properties().ModelUnits().m_unit_system, ON::millimeters);
  EXPECT_EQ(DocumentSnapshot(doc()), l_before);
  probeLog().clear();
  ASSERT_EQ(run("_Redo\n").exitCode, 0);
  EXPECT_EQ(probeLog(), std::vector<std::string>{"properties"});
  EXPECT_EQ(doc().Properties().ModelUnits().m_unit_system, ON::meters);
}

TEST_F(FilesTest, TolerancesChangeWithoutScaling) {
  doc().AddPointObject(ON_3dPoint(5, 0, 0));
  PropertiesLog l_log;
  ASSERT_EQ(run("-_Options _Units _AbsoluteTolerance=0.01 _AngleTolerance=2 _Enter\n").exitCode, 0);
  // Two tolerances change within one command and give one event, and there is no user data to log
  // a transform. The angle is typed in degrees and kept in radians, so 2 becomes 2 * pi / 180,
  // about 0.0349.
  EXPECT_EQ(probeLog(), std::vector<std::string>{"properties"});
  EXPECT_EQ(doc().Properties().ModelAbsoluteTolerance(), 0.01);
  EXPECT_DOUBLE_EQ(doc().Properties().ModelAngleToleranceRadians(), 2 * ON_PI / 180.0);
  EXPECT_EQ(CRhinoPointObject::Cast(doc().SlotObject(0))->Point().point, ON_3dPoint(5, 0, 0));
}

TEST_F(FilesTest, ImportMergesLayersByPathAndKeepsIds) {
  populate();
  const std::string l_file = path("import.3dm");
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);
  ASSERT_EQ(run("-_New\n").exitCode, 0);
  ON_Layer l_pipes;
  l_pipes.SetLayerName(L"Pipes");
  // Gives the new document layers 0 Default and 1 Pipes. The Pipes layer of the file has a
  // different id, so the two have to be matched by their names along the path.
  doc().LayerTable().AddLayer(l_pipes);
  recorder().setFilter({"OnBeginOpen", "OnEndOpen", "LayerTableEvent"});
  pf::RunResult l_result = run("-_Import \"" + l_file + "\" _Enter\n");
  ASSERT_EQ(l_result.exitCode, 0) << allRecords(l_result);
  // "Default" and "Pipes" exist; only "Pipes::Hot" is added, under the document's "Pipes".
  EXPECT_EQ(recorder().text(),
            "LayerTableEvent added 2\n"
            "OnBeginOpenDocument \"" +
                l_file +
                "\" merge=true reference=false\n"
                "OnEndOpenDocument \"" +
                l_file + "\" merge=true reference=false\n")
      << "layers come before begin-open";
  ASSERT_EQ(doc().LayerTable().LayerCount(), 3);
  EXPECT_EQ(doc().LayerTable()[2].ParentLayer()->LayerIndex(), 1);
  EXPECT_EQ(doc().LiveObjects().size(), 9u);
  // The point's layer index in the document must lead to Pipes::Hot, the layer that the import
  // added at index 2 below the existing Pipes.
  EXPECT_EQ(doc().SlotObject(0)->Attributes().m_layer_index, 2);
  EXPECT_EQ(doc().InstanceDefinitionTable().InstanceDefinitionCount(), 1);
  // Import is one undo step.
  ASSERT_EQ(run("_Undo\n").exitCode, 0);
  EXPECT_TRUE(doc().LiveObjects().empty());
}

TEST_F(FilesTest, EditingCommandsTransformTheSelectionInPlace) {
  CRhinoPointObject* l_point = doc().AddPointObject(ON_3dPoint(1, 0, 0));
  l_point->AttachGeometryUserData(new FileProbeData(1, 1, fileProbeId(1)));
  const ON_UUID l_id = l_point->ModelObjectId();
  l_point->Select(true);
  const DocumentSnapshot l_before(doc());
  struct Row {
    const char* script;
    ON_3dPoint expected;
  };
  // The rows build on each other: (1, 0, 0) moved by (2, 3, 0) gives (3, 3, 0), turned by 90
  // degrees about the origin (-3, 3, 0), and doubled (-6, 6, 0). Changing one row changes what the
  // later ones start from.
  const Row l_rows[] = {
      {"_Move 0,0,0 2,3,0\n", ON_3dPoint(3, 3, 0)},
      {"_Rotate 0,0,0 90\n", ON_3dPoint(-3, 3, 0)},
      {"_Scale 0,0,0 2\n", ON_3dPoint(-6, 6, 0)},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.script);
    ASSERT_EQ(run(l_row.script).exitCode, 0);
    // Looked up by id after each command and not through the old pointer, as a command may put a
    // new object in the place of the old one. The id, the selection and the number of slots have
    // to stay the same.
    const CRhinoPointObject* l_moved = CRhinoPointObject::Cast(doc().LookupObject(l_id));
    ASSERT_NE(l_moved, nullptr);
    // A distance is compared because the rotation goes through sine and cosine and need not hit
    // the coordinates exactly.
    EXPECT_LT(l_moved->Point().point.DistanceTo(l_row.expected), 1e-12);
    EXPECT_NE(l_moved->IsSelected(), 0);
    EXPECT_EQ(doc().SlotCount(), 1);
  }
  // Three commands, three undo steps. After them the snapshot is the one from the start, and a
  // fourth undo reports that nothing is left.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(run("_Undo\n").exitCode, 0);
  EXPECT_EQ(DocumentSnapshot(doc()), l_before);
  pf::RunResult l_nothing = run("_Undo\n");
  EXPECT_EQ(l_nothing.commands.at(0).result, CRhinoCommand::nothing);
  EXPECT_TRUE(hasRecord(l_nothing, "print \"Nothing to undo.\""));
  ASSERT_EQ(run("@select all\n-_Delete\n").exitCode, 0);
  EXPECT_EQ(doc().LookupObject(l_id), nullptr);
}

TEST_F(FilesTest, NewGivesAnEmptyDocument) {
  populate();
  recorder().setFilter({"OnClose", "OnNew"});
  const unsigned int l_old = doc().RuntimeSerialNumber();
  ASSERT_EQ(run("-_New\n").exitCode, 0);
  // The old document is closed before the new one is announced, and the two serial numbers differ.
  // After populate() had set inches and added layers, the checks below show that neither is
  // carried over.
  EXPECT_EQ(recorder().text(), "OnCloseDocument " + std::to_string(l_old) + "\nOnNewDocument " +
                                   std::to_string(doc().RuntimeSerialNumber()) + "\n");
  EXPECT_TRUE(doc().LiveObjects().empty());
  EXPECT_EQ(doc().Properties().ModelUnits().m_unit_system, ON::millimeters);
  EXPECT_EQ(doc().LayerTable().LayerCount(), 1);
}

TEST_F(FilesTest, ExportWritesTheSelectionWithWhatItNeeds) {
  populate();
  // Select the instance only: its definition and layers must come along.
  CRhinoObject* l_instance = doc().SlotObject(doc().SlotCount() - 1);
  ASSERT_NE(CRhinoInstanceObject::Cast(l_instance), nullptr);
  l_instance->Select(true);
  pf::MemoryArchive l_archive;
  ASSERT_TRUE(pf::ModelFile::write(
      doc(), l_archive, CRhinoFileWriteOptions(CRhinoFileWriteOptions::export_mode), L"x"));
  pf::ModelImage l_image = pf::ModelFile::parse(l_archive.bytes(), "export");
  ASSERT_EQ(l_image.objects.size(), 1u);
  ASSERT_EQ(l_image.definitions.size(), 1u);
  // The definition brings its two members along inside itself, while the list of objects holds the
  // instance alone: what an object needs is written without being selected.
  EXPECT_EQ(l_image.definitions[0].objects.size(), 2u);
  // Default (the instance) plus Pipes and Pipes::Hot (the point inside the definition).
  EXPECT_EQ(l_image.layers.size(), 3u);
}

// Writes model files by hand in the documented layout, for the damage a save never writes.
class HandWriter {
 public:
  // Writes the mark and the format number at once, so the first chunk of a hand-made file begins
  // at offset 12. The rule for the check sum is set before that, as it has to hold from the first
  // chunk on.
  explicit HandWriter(unsigned int p_format = pf::ModelFormat::Number) {
    a_ar.SetChunkHeaderCheck(p_format >= 2);
    a_ok = a_ar.WriteByte(8, pf::ModelFormat::Magic) && a_ar.WriteInt(p_format);
  }
  template <class Body>
  void chunk(unsigned int p_type, Body p_body) {
    // Runs the body between begin and end and passes it the archive. A body may also call the
    // writer's own methods, since they write to the same archive, and so chunks can be nested.
    // Results of writes that a body does not add to a_ok are not noticed here.
    a_ok = a_ok && a_ar.BeginWrite3dmChunk(p_type, 1, 0);
    p_body(a_ar);
    a_ok = a_ar.EndWrite3dmChunk() && a_ok;
  }
  void layers() {
    chunk(pf::ModelFormat::Layers, [&](ON_BinaryArchive& p_ar) {
      a_ok = a_ok && p_ar.WriteInt(1) && p_ar.WriteUuid(ON_nil_uuid) &&
             p_ar.WriteUuid(ON_nil_uuid) && p_ar.WriteString(ON_wString(L"Default")) &&
             p_ar.WriteInt(-1) && p_ar.WriteInt(0u) && p_ar.WriteInt(0u) && p_ar.WriteBool(true) &&
             p_ar.WriteBool(false) && p_ar.WriteBool(false) && p_ar.WriteInt(0);
    });
  }
  // An object record of the kind; p_geometry writes its geometry.
  template <class Geometry>
  void object(int p_kind, const ON_UUID& p_id, Geometry p_geometry) {
    // Writes a complete object: kind, attributes chunk, geometry chunk and a user data count of 0.
    // The caller's body is responsible for writing geometry that fits the kind; nothing here
    // compares the two, so a test can also write values that do not fit.
    chunk(pf::ModelFormat::Object, [&](ON_BinaryArchive& p_ar) {
      a_ok = a_ok && p_ar.WriteInt(p_kind);
      chunk(pf::ModelFormat::Attributes, [&](ON_BinaryArchive& p_attributes) {
        ON_SimpleArray<int> l_groups;
        a_ok = a_ok && p_attributes.WriteUuid(p_id) && p_attributes.WriteString(ON_wString()) &&
               p_attributes.WriteInt(0) && p_attributes.WriteInt(-1) && p_attributes.WriteInt(-1) &&
               p_attributes.WriteInt(0) && p_attributes.WriteBool(true) &&
               p_attributes.WriteInt(0u) && p_attributes.WriteInt(0u) &&
               p_attributes.WriteDouble(0.0);
        for (int l_i = 0; l_i < 5; ++l_i) a_ok = a_ok && p_attributes.WriteInt(0);
        a_ok = a_ok && p_attributes.WriteArray(l_groups) && p_attributes.WriteInt(0);
      });
      chunk(pf::ModelFormat::Geometry, p_geometry);
      a_ok = a_ok && p_ar.WriteInt(0);
    });
  }
  void instance(const ON_UUID& p_id, const ON_UUID& p_definition) {
    object(pf::ModelFormat::instance, p_id, [&](ON_BinaryArchive& p_ar) {
      // The instance names its definition by id, whether or not such a definition exists, and lies
      // there untransformed. The box written is an empty one, so a reader gains nothing about the
      // extent from this record.
      a_ok = a_ok && p_ar.WriteUuid(p_definition) && p_ar.WriteXform(ON_Xform(1.0)) &&
             p_ar.WriteBoundingBox(ON_BoundingBox());
    });
  }
  // A definition's fields before its objects.
  void definition(const ON_UUID& p_id, const wchar_t* p_name, int p_objects) {
    // Remembers where the definition's id starts, which is the offset that a refusal of the whole
    // definition names. The caller has to write exactly p_objects object records right afterwards,
    // inside the same definitions chunk and after its count.
    a_offsets.push_back(a_ar.CurrentPosition());
    a_ok = a_ok && a_ar.WriteUuid(p_id) && a_ar.WriteString(ON_wString(p_name)) &&
           a_ar.WriteString(ON_wString()) && a_ar.WriteUnitSystem(ON_UnitSystem(ON::millimeters)) &&
           a_ar.WriteInt(0) && a_ar.WriteString(ON_wString()) && a_ar.WriteBool(false) &&
           a_ar.WriteInt(p_objects);
  }
  ON_BinaryArchive& archive() { return a_ar; }
  // Where each definition started.
  const std::vector<std::uint64_t>& definitionOffsets() const { return a_offsets; }
  std::vector<unsigned char> finish() {
    // Adds the end chunk, so it is to be called once and last. The check of a_ok keeps a failed
    // write from being taken for a refusal by the parser.
    chunk(pf::ModelFormat::End, [](ON_BinaryArchive&) {});
    EXPECT_TRUE(a_ok);
    return a_ar.bytes();
  }

 private:
  pf::MemoryArchive a_ar;
  bool a_ok = true;
  std::vector<std::uint64_t> a_offsets;
};

ON_UUID handId(unsigned int p_n) {
  return ON_UUID{0x4A4E0000u + p_n, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
}

// The reason a parse gives, or "" when the bytes parse.
std::string refusalOf(const std::vector<unsigned char>& p_bytes) {
  // The text returned consists of the reason followed by " at offset N" where an offset is known.
  // Only ModelFileError is caught; another exception would end the test as an error.
  try {
    pf::ModelFile::parse(p_bytes, "hand.3dm");
  } catch (pf::ModelFileError const& l_error) {
    return l_error.what();
  }
  return std::string();
}

TEST_F(FilesTest, FormatOneFilesStillOpenAndAreSavedInTheCurrentFormat) {
  HandFile l_old;
  l_old.format = 1;
  const std::string l_in = path("format1.3dm");
  const std::string l_out = path("saved.3dm");
  writeBytes(l_in, l_old.bytes());
  ASSERT_EQ(run("-_Open \"" + l_in + "\"\n-_Save \"" + l_out + "\"\n").exitCode, 0);
  EXPECT_NE(doc().LookupObject(l_old.objectId), nullptr);
  const HandFile l_current;
  const std::vector<unsigned char> l_saved = readBytes(l_out);
  // bytes() has to run before plugInsAt is used below. The expected bytes are those of the same
  // model written in the current format, so the comparison shows that saving a format 1 file
  // converts it completely up to the plug-ins chunk.
  const std::vector<unsigned char> l_expected = l_current.bytes();
  ASSERT_GT(l_saved.size(), l_current.plugInsAt);
  EXPECT_TRUE(std::equal(l_expected.begin(),
                         l_expected.begin() + static_cast<std::ptrdiff_t>(l_current.plugInsAt),
                         l_saved.begin()));
  EXPECT_EQ(l_saved[8], pf::ModelFormat::Number);
  // The format kept under fuzz/corpus reads too.
  const char* l_source = std::getenv("TW_SOURCE_DIR");
  ASSERT_NE(l_source, nullptr);
  pf::ModelImage l_image = pf::ModelFile::parseFile(
      std::string(l_source) + "/fuzz/corpus/modelfile_parse/format1-every-kind.3dm");
  EXPECT_EQ(l_image.objects.size(), 12u);
  EXPECT_EQ(l_image.definitions.size(), 1u);
}

TEST_F(FilesTest, ValuesOutOfTheirRangeAreRefusedAndTheCheckComesFirst) {
  HandFile l_hand;
  l_hand.mode = 7;
  const std::vector<unsigned char> l_bad = l_hand.bytes();
  const std::string l_reason = refusalOf(l_bad);
  // rfind with a start of 0 can only match at the beginning, so this tests for a prefix. The
  // offset after it is left open here.
  EXPECT_EQ(l_reason.rfind("bad object mode 7 at offset ", 0), 0u) << l_reason;
  // Damage in the same chunk: the check fails before any value is decoded.
  std::vector<unsigned char> l_damaged = l_bad;
  // Now both errors are in the file, the mode 7 and a flipped bit. The check sum has to be
  // reported, as values of a chunk that does not agree with it are not to be trusted.
  l_damaged[l_damaged.size() / 2] ^= 0x10;
  EXPECT_NE(refusalOf(l_damaged).find("CRC mismatch"), std::string::npos) << refusalOf(l_damaged);
  // A definition's update type.
  HandWriter l_writer;
  l_writer.layers();
  // Written field by field, because HandWriter::definition puts a 0 where the update type stands;
  // here it is the 9. The definition is otherwise complete and holds no objects.
  l_writer.chunk(pf::ModelFormat::Definitions, [&](ON_BinaryArchive& p_ar) {
    p_ar.WriteInt(1);
    p_ar.WriteUuid(handId(1));
    p_ar.WriteString(ON_wString(L"A"));
    p_ar.WriteString(ON_wString());
    p_ar.WriteUnitSystem(ON_UnitSystem(ON::millimeters));
    p_ar.WriteInt(9);
    p_ar.WriteString(ON_wString());
    p_ar.WriteBool(false);
    p_ar.WriteInt(0);
  });
  const std::string l_update = refusalOf(l_writer.finish());
  EXPECT_EQ(l_update.rfind("bad definition update type 9 at offset ", 0), 0u) << l_update;
}

// The attribute values of a plain object (id handId(1)) up to its groups.
void writeAttributesBeforeGroups(ON_BinaryArchive& p_ar) {
  // The fields have the order and widths that HandFile writes for its point. The functions below
  // add the groups and the user texts, and a row can put something wrong in their place.
  p_ar.WriteUuid(handId(1));
  p_ar.WriteString(ON_wString());
  for (int l_i = 0; l_i < 4; ++l_i) p_ar.WriteInt(0);
  p_ar.WriteBool(true);
  p_ar.WriteInt(0u);
  p_ar.WriteInt(0u);
  p_ar.WriteDouble(0.0);
  for (int l_i = 0; l_i < 5; ++l_i) p_ar.WriteInt(0);
}

// An object chunk of the kind with plain attributes (no groups, no user texts), up to its
// geometry chunk, begun.
void beginHandObject(ON_BinaryArchive& p_ar, int p_kind) {
  p_ar.BeginWrite3dmChunk(pf::ModelFormat::Object, 1, 0);
  p_ar.WriteInt(p_kind);
  p_ar.BeginWrite3dmChunk(pf::ModelFormat::Attributes, 1, 0);
  writeAttributesBeforeGroups(p_ar);
  // Two counts of 0, first for the groups and then for the user texts. An array is stored as its
  // count followed by its elements, so an empty one is this single number.
  p_ar.WriteInt(0);
  p_ar.WriteInt(0);
  p_ar.EndWrite3dmChunk();
  p_ar.BeginWrite3dmChunk(pf::ModelFormat::Geometry, 1, 0);
}

// The end of an object begun by beginHandObject: its geometry chunk closed, no user data.
void endHandObject(ON_BinaryArchive& p_ar) {
  p_ar.EndWrite3dmChunk();
  p_ar.WriteInt(0);
  p_ar.EndWrite3dmChunk();
}

// Values and inner chunks whose chunk's check sum is right but which do not fit: each refused
// with the archive's reason at the offset where it lies.
TEST_F(FilesTest, ContentBehindARightCheckSumIsRefusedWhereItLies) {
  using Body = std::function<void(ON_BinaryArchive&, std::uint64_t&)>;
  // An object chunk: its kind, then p_attributes' bytes as the attributes chunk.
  auto l_point = [](std::function<void(ON_BinaryArchive&, std::uint64_t&)> p_attributes) {
    // Each row's body stores in p_at the place that the refusal must name, at the moment it gets
    // there. p_attributes is captured by value, since the returned function outlives the parameter
    // it was made from.
    return [p_attributes](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
      p_ar.WriteInt(1);
      p_ar.BeginWrite3dmChunk(pf::ModelFormat::Object, 1, 0);
      p_ar.WriteInt(pf::ModelFormat::point);
      p_ar.BeginWrite3dmChunk(pf::ModelFormat::Attributes, 1, 0);
      p_attributes(p_ar, p_at);
      p_ar.EndWrite3dmChunk();
      p_ar.EndWrite3dmChunk();
    };
  };
  // A chunk header of p_length written as values.
  auto l_header = [](ON_BinaryArchive& p_ar, unsigned int p_type, std::int64_t p_length) {
    // Writes the numbers of a chunk header as ordinary values, without beginning a chunk. The
    // enclosing chunk therefore stays well-formed with a right check sum, while the inner header
    // can claim a length that is not true.
    p_ar.WriteInt(p_type);
    p_ar.WriteInt64(p_length);
    p_ar.WriteInt(1);
    p_ar.WriteInt(0);
  };
  struct Row {
    const char* name;
    unsigned int chunk;
    Body body;
    std::string reason;
  } const l_rows[] = {
      {"a string longer than what is left", pf::ModelFormat::Objects,
       l_point([](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_ar.WriteUuid(handId(1));
         p_at = p_ar.CurrentPosition();
         // The length says 1000 units and then the chunk ends. The refusal points at the length,
         // not at the end of the chunk.
         p_ar.WriteInt(1000);
       }),
       "string of 1000 units longer than what is left"},
      {"a value past the end of its chunk", pf::ModelFormat::Objects,
       l_point([](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_at = p_ar.CurrentPosition();
         // The attributes begin with an id of 16 bytes and the chunk holds these 4, so the very
         // first read would run past its end.
         p_ar.WriteInt(7);
       }),
       "read past the end of a chunk"},
      {"a bool that is no bool", pf::ModelFormat::Objects,
       l_point([](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_ar.WriteUuid(handId(1));
         p_ar.WriteString(ON_wString());
         for (int l_i = 0; l_i < 4; ++l_i) p_ar.WriteInt(0);
         p_at = p_ar.CurrentPosition();
         // A bool is stored as one byte, and 7 is neither 0 nor 1. It stands where the attributes
         // have their first bool, after the id, the name and four ints.
         p_ar.WriteChar(static_cast<unsigned char>(7));
       }),
       "invalid bool value 7"},
      {"a chunk of another typecode", pf::ModelFormat::Objects,
       [](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_ar.WriteInt(1);
         p_at = p_ar.CurrentPosition();
         p_ar.BeginWrite3dmChunk(pf::ModelFormat::Geometry, 1, 0);
         p_ar.EndWrite3dmChunk();
       },
       "chunk 0x00020003 where 0x00020001 was expected"},
      {"a chunk of a newer version", pf::ModelFormat::Objects,
       [](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_ar.WriteInt(1);
         p_at = p_ar.CurrentPosition();
         p_ar.BeginWrite3dmChunk(pf::ModelFormat::Object, 2, 3);
         p_ar.EndWrite3dmChunk();
       },
       "chunk 0x00020001 version 2.3 is newer than 1"},
      {"a chunk header cut by its parent's end", pf::ModelFormat::Objects,
       [](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_ar.WriteInt(1);
         p_ar.BeginWrite3dmChunk(pf::ModelFormat::Object, 1, 0);
         p_ar.WriteInt(pf::ModelFormat::point);
         // The object's chunk ends right after its kind. Where the header of the attributes chunk
         // should start, no byte of the parent is left.
         p_at = p_ar.CurrentPosition();
         p_ar.EndWrite3dmChunk();
       },
       "chunk header past the end of its parent chunk"},
      {"a chunk larger than its parent", pf::ModelFormat::Objects,
       [&](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_ar.WriteInt(1);
         p_at = p_ar.CurrentPosition();
         // 4096 bytes are claimed inside a chunk that holds hardly more than the header itself.
         // The row after this one goes the other way with a length of 4, which is too small for a
         // chunk to have.
         l_header(p_ar, pf::ModelFormat::Object, 4096);
       },
       "chunk 0x00020001 larger than its parent chunk"},
      {"a chunk of an impossible length", pf::ModelFormat::Objects,
       [&](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_ar.WriteInt(1);
         p_at = p_ar.CurrentPosition();
         l_header(p_ar, pf::ModelFormat::Object, 4);
         p_ar.WriteInt(0);
       },
       "chunk 0x00020001 has an impossible length 4"},
      {"groups longer than what is left", pf::ModelFormat::Objects,
       l_point([](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         writeAttributesBeforeGroups(p_ar);
         p_at = p_ar.CurrentPosition();
         // 50 elements are announced where the groups begin, and none follows. The count has to be
         // held against the bytes left before it is believed.
         p_ar.WriteInt(50);
       }),
       "array of 50 elements longer than what is left"},
      {"a unit system that is none", pf::ModelFormat::Properties,
       [](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_at = p_ar.CurrentPosition();
         p_ar.WriteInt(999);
         p_ar.WriteDouble(1.0);
         p_ar.WriteInt(0);
       },
       "invalid unit system 999"},
      {"a construction plane that is not finite", pf::ModelFormat::Views,
       [](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_at = p_ar.CurrentPosition();
         // Sixteen doubles make up a plane: the origin, three axes and the four numbers of the
         // equation. One of them is infinite, and the refusal names the start of the plane and not
         // the single number.
         for (int l_i = 0; l_i < 16; ++l_i)
           p_ar.WriteDouble(l_i == 5 ? std::numeric_limits<double>::infinity() : 0.0);
         p_ar.WriteInt(0);
       },
       "invalid construction plane"},
      {"a user data transform that is not finite", pf::ModelFormat::Objects,
       [](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_ar.WriteInt(1);
         beginHandObject(p_ar, pf::ModelFormat::point);
         for (int l_i = 0; l_i < 3; ++l_i) p_ar.WriteDouble(0.0);
         p_ar.EndWrite3dmChunk();
         p_ar.WriteInt(1);
         p_ar.BeginWrite3dmChunk(pf::ModelFormat::UserData, 1, 0);
         for (int l_i = 2; l_i <= 4; ++l_i) p_ar.WriteUuid(handId(l_i));
         p_ar.WriteInt(1);
         p_at = p_ar.CurrentPosition();
         // The matrix is written row by row, so the indices 0, 5, 10 and 15 are the diagonal and
         // the result is the identity but for index 3, the x translation, which is a NaN.
         for (int l_i = 0; l_i < 16; ++l_i)
           p_ar.WriteDouble(l_i == 3 ? std::numeric_limits<double>::quiet_NaN()
                                     : (l_i % 5 == 0 ? 1.0 : 0.0));
         p_ar.BeginWrite3dmChunk(pf::ModelFormat::UserDataBytes, 1, 0);
         p_ar.EndWrite3dmChunk();
         p_ar.EndWrite3dmChunk();
         p_ar.EndWrite3dmChunk();
       },
       "invalid user data transform"},
      {"a face with a value its kind does not use that is not finite", pf::ModelFormat::Objects,
       [](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_ar.WriteInt(1);
         beginHandObject(p_ar, pf::ModelFormat::brep);
         p_ar.WriteInt(1);
         // The refusal names the start of the face, although the bad number lies far behind it in
         // a field that this kind of face has no use for. Such a field still has to be finite.
         p_at = p_ar.CurrentPosition();
         p_ar.WriteInt(1);  // a disc in the world's xy plane
         p_ar.WritePlane(ON_Plane::World_xy);
         p_ar.WriteInt(0);
         p_ar.WriteDouble(1.0);
         for (int l_i = 0; l_i < 8; ++l_i) p_ar.WriteDouble(0.0);
         p_ar.WriteDouble(std::numeric_limits<double>::quiet_NaN());  // the unused centre
         for (int l_i = 0; l_i < 11; ++l_i) p_ar.WriteDouble(0.0);
         endHandObject(p_ar);
       },
       "face with a number that is not finite"},
      {"a point that is not finite", pf::ModelFormat::Objects,
       [](ON_BinaryArchive& p_ar, std::uint64_t& p_at) {
         p_ar.WriteInt(1);
         beginHandObject(p_ar, pf::ModelFormat::point);
         p_at = p_ar.CurrentPosition();
         p_ar.WritePoint(ON_3dPoint(0, std::numeric_limits<double>::infinity(), 0));
         endHandObject(p_ar);
       },
       "geometry with a number that is not finite"},
  };
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    HandWriter l_writer;
    l_writer.layers();
    std::uint64_t l_at = 0;
    l_writer.chunk(l_row.chunk, [&](ON_BinaryArchive& p_ar) { l_row.body(p_ar, l_at); });
    // The whole text is compared, offset included. l_at was set while the row's chunk was being
    // written, so it holds the true position in the finished file.
    EXPECT_EQ(refusalOf(l_writer.finish()), l_row.reason + " at offset " + std::to_string(l_at));
  }
}

TEST_F(FilesTest, DefinitionsThatHoldThemselvesAreRefused) {
  struct Row {
    const char* name;
    // Each pair is a definition's id and the id of the definition its only instance names. In the
    // ring, 3 holds 1, 1 holds 2 and 2 holds 3, and the first one listed has to be named, whatever
    // its id.
    std::vector<std::pair<ON_UUID, ON_UUID>> definitions;  // id, the definition its instance names
    std::size_t refused;                                   // the definition named
  } const l_rows[] = {
      {"itself", {{handId(1), handId(1)}}, 0},
      {"a pair", {{handId(1), handId(2)}, {handId(2), handId(1)}}, 0},
      {"a ring of three",
       {{handId(3), handId(1)}, {handId(1), handId(2)}, {handId(2), handId(3)}},
       0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    HandWriter l_writer;
    l_writer.layers();
    l_writer.chunk(pf::ModelFormat::Definitions, [&](ON_BinaryArchive& p_ar) {
      p_ar.WriteInt(static_cast<int>(l_row.definitions.size()));
      unsigned int l_n = 10;
      for (auto const& [l_id, l_holds] : l_row.definitions) {
        // Definition and instance are written in turn, so each instance becomes the one object
        // that its definition announced. The instances get ids from 10 on, apart from those of the
        // definitions and from the 99 of the document's instance.
        l_writer.definition(l_id, (L"D" + std::to_wstring(l_n)).c_str(), 1);
        l_writer.instance(handId(l_n++), l_holds);
      }
    });
    l_writer.chunk(pf::ModelFormat::Objects, [&](ON_BinaryArchive& p_ar) {
      p_ar.WriteInt(1);
      l_writer.instance(handId(99), l_row.definitions[0].first);
    });
    // The offsets are complete once the definitions chunk has been written. refused picks from
    // them the place of the definition that the message must name.
    const std::vector<std::uint64_t> l_offsets = l_writer.definitionOffsets();
    const std::string l_file = path("cycle.3dm");
    writeBytes(l_file, l_writer.finish());
    const DocumentSnapshot l_before(doc());
    for (const char* l_command : {"-_Open", "-_Import"}) {
      SCOPED_TRACE(l_command);
      pf::RunResult l_result = run(std::string(l_command) + " \"" + l_file + "\" _Enter\n");
      ASSERT_EQ(l_result.commands.size(), 1u);
      EXPECT_EQ(l_result.commands[0].result, CRhinoCommand::failure);
      EXPECT_TRUE(hasRecord(l_result, "read " + l_file + " refused \"definition {"))
          << allRecords(l_result);
      EXPECT_NE(allRecords(l_result).find("holds an instance of itself at offset " +
                                          std::to_string(l_offsets[l_row.refused])),
                std::string::npos)
          << allRecords(l_result);
      EXPECT_EQ(DocumentSnapshot(doc()), l_before);
    }
  }
}

TEST_F(FilesTest, NestedDefinitionsKeepTheirBoxesWithoutEndlessWalks) {
  // A holds a point, B an instance of A, the document an instance of B: the box goes through
  // both; a definition that came to hold itself adds nothing the second time.
  HandWriter l_writer;
  l_writer.layers();
  l_writer.chunk(pf::ModelFormat::Definitions, [&](ON_BinaryArchive& p_ar) {
    p_ar.WriteInt(2);
    l_writer.definition(handId(1), L"A", 1);
    l_writer.object(pf::ModelFormat::point, handId(11),
                    [](ON_BinaryArchive& p_point) { p_point.WritePoint(ON_3dPoint(1, 2, 3)); });
    l_writer.definition(handId(2), L"B", 1);
    // The transforms of both instances are identities and their stored boxes empty. The point (1,
    // 2, 3) can therefore only show up as the box's corner if the box is worked out through B and
    // A down to the point.
    l_writer.instance(handId(12), handId(1));
  });
  l_writer.chunk(pf::ModelFormat::Objects, [&](ON_BinaryArchive& p_ar) {
    p_ar.WriteInt(1);
    l_writer.instance(handId(13), handId(2));
  });
  const std::string l_file = path("nested.3dm");
  writeBytes(l_file, l_writer.finish());
  ASSERT_EQ(run("-_Open \"" + l_file + "\"\n").exitCode, 0);
  CRhinoObject* l_instance = doc().LookupObject(handId(13));
  ASSERT_NE(l_instance, nullptr);
  EXPECT_EQ(l_instance->BoundingBox().m_min, ON_3dPoint(1, 2, 3));
}

TEST_F(FilesTest, PolyCurvesReadBackWholeOrAreRefused) {
  ON_PolyCurve l_poly;
  // The pieces do not meet: the line ends at (3, 0, 0), the arc starts at (4, 1, 0), and the
  // circle lies apart. A poly-curve has to come back as it was, gaps included.
  l_poly.Append(new ON_LineCurve(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(3, 0, 0))));
  l_poly.Append(new ON_ArcCurve(ON_Arc(ON_3dPoint(3, 1, 0), 1.0, 0.5 * ON_PI)));
  l_poly.Append(new ON_ArcCurve(ON_Circle(ON_3dPoint(9, 9, 0), 2.0)));
  CRhinoCurveObject* l_curve = doc().AddCurveObject(l_poly);
  ASSERT_NE(l_curve, nullptr);
  const ON_UUID l_id = l_curve->ModelObjectId();
  const DocumentSnapshot l_before(doc());
  const std::string l_file = path("poly.3dm");
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n-_Open \"" + l_file + "\"\n").exitCode, 0);
  auto* l_read = ON_PolyCurve::Cast(CRhinoCurveObject::Cast(doc().LookupObject(l_id))->Curve());
  ASSERT_NE(l_read, nullptr);
  EXPECT_EQ(l_read->Count(), 3);
  EXPECT_EQ(DocumentSnapshot(doc()), l_before);

  // A segment that is no valid curve (a line of no length) refuses the file at the segment.
  HandWriter l_writer;
  l_writer.layers();
  std::uint64_t l_segmentAt = 0;
  l_writer.chunk(pf::ModelFormat::Objects, [&](ON_BinaryArchive& p_ar) {
    p_ar.WriteInt(1);
    l_writer.object(pf::ModelFormat::curve, handId(1), [&](ON_BinaryArchive& p_geometry) {
      p_geometry.WriteInt(5);
      p_geometry.WriteInt(2);
      p_geometry.WriteInt(1);
      p_geometry.WriteLine(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0)));
      p_geometry.WriteInterval(ON_Interval(0, 1));
      // Piece 0 before this is a valid line, so the refusal has to come from the second piece,
      // number 1, and name the offset where that piece begins and not where the curve does.
      l_segmentAt = p_geometry.CurrentPosition();
      p_geometry.WriteInt(1);
      // An unset end: a zero-length line would be a point piece, which polycurves take.
      p_geometry.WriteLine(ON_Line(ON_3dPoint(1, 0, 0), ON_3dPoint::UnsetPoint));
      p_geometry.WriteInterval(ON_Interval(0, 1));
    });
  });
  EXPECT_EQ(refusalOf(l_writer.finish()),
            "poly-curve segment 1 is not a valid curve at offset " + std::to_string(l_segmentAt));
}

TEST_F(FilesTest, WhatIsNoRegularFileIsRefusedWithTheReason) {
  const std::string l_fifo = path("pipe.3dm");
  // Opening a pipe for reading in the ordinary blocking way would wait for a writer that does not
  // come. The test thus also shows that the kind of file is found out without hanging; /dev/zero
  // would in turn give bytes without end.
  ASSERT_EQ(::mkfifo(l_fifo.c_str(), 0600), 0);
  struct Row {
    const char* name;
    std::string file;
    std::string reason;
  } const l_rows[] = {
      {"folder", a_dir.string(), "cannot open " + a_dir.string() + ": not a regular file"},
      {"pipe", l_fifo, "cannot open " + l_fifo + ": not a regular file"},
      {"device", "/dev/zero", "cannot open /dev/zero: not a regular file"},
      {"missing", path("missing.3dm"),
       "cannot open " + path("missing.3dm") + ": No such file or directory"},
  };
  populate();
  const DocumentSnapshot l_before(doc());
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    for (const char* l_command : {"-_Open", "-_Import"}) {
      SCOPED_TRACE(l_command);
      pf::RunResult l_result = run(std::string(l_command) + " \"" + l_row.file + "\" _Enter\n");
      ASSERT_EQ(l_result.commands.size(), 1u);
      EXPECT_EQ(l_result.commands[0].result, CRhinoCommand::failure);
      EXPECT_TRUE(
          hasRecord(l_result, "read " + l_row.file + " refused " + pf::quoted(l_row.reason)))
          << allRecords(l_result);
      EXPECT_EQ(DocumentSnapshot(doc()), l_before);
    }
    // The open used for the first document refuses the same paths and reports it by returning
    // false.
    EXPECT_FALSE(pf::openModel(l_row.file));
  }
}

// A file whose stated size is short of its bytes (a system file states 0) is read to its end
// in growing room, then parsed like any other.
TEST_F(FilesTest, AFileLongerThanItsStatedSizeIsReadToItsEnd) {
  const std::string l_file = "/proc/self/maps";
  ASSERT_EQ(std::filesystem::file_size(l_file), 0u);
  try {
    pf::ModelFile::parseFile(l_file);
    ADD_FAILURE() << "parsed";
  } catch (pf::ModelFileError const& l_error) {
    // reason() gives the text without the offset, which is available separately. The offset is 0
    // because the mark would have to stand at the very beginning.
    EXPECT_EQ(l_error.reason(), "not a model file (no TWHMODEL mark)");
    EXPECT_TRUE(l_error.hasOffset());
    EXPECT_EQ(l_error.offset(), 0u);
  }
}

// Room kept from the read of a longer file (of several megabytes, read into room of huge pages)
// never lends its bytes to a shorter one: a cut copy is refused, a smaller model gives only its
// own objects.
TEST_F(FilesTest, AShorterFileReadAfterALongerOneIsReadAlone) {
  constexpr std::size_t l_points = 25000;
  for (std::size_t i = 0; i < l_points; ++i) doc().AddPointObject(ON_3dPoint(double(i), 0, 0));
  const std::string l_long = path("long.3dm");
  ASSERT_EQ(run("-_Save \"" + l_long + "\"\n").exitCode, 0);
  const std::vector<unsigned char> l_bytes = readBytes(l_long);
  const std::string l_cut = path("cut.3dm");
  // The copy agrees with the long file except that its last 8 bytes are gone. Were those bytes
  // still lying behind it in room kept from the long file, a reader going too far would find a
  // complete file.
  writeBytes(l_cut, std::vector<unsigned char>(l_bytes.begin(), l_bytes.end() - 8));
  ASSERT_EQ(run("-_New\n").exitCode, 0);
  doc().AddPointObject(ON_3dPoint(1, 2, 3));
  const std::string l_short = path("short.3dm");
  ASSERT_EQ(run("-_Save \"" + l_short + "\"\n").exitCode, 0);

  // More than 4 MiB, that is 4194304 bytes, or about 168 for each of the 25000 points. With fewer
  // points this line fails before the reads below lose their meaning.
  ASSERT_GT(l_bytes.size(), std::size_t(4) << 20);
  EXPECT_EQ(pf::ModelFile::parseFile(l_long).objects.size(), l_points);
  // The order of the reads matters: the cut copy and the short file each come after the long one,
  // and the long one is read again to show that the short read did not damage anything.
  EXPECT_THROW(pf::ModelFile::parseFile(l_cut), pf::ModelFileError);
  EXPECT_EQ(pf::ModelFile::parseFile(l_short).objects.size(), 1u);
  const pf::ModelImage l_again = pf::ModelFile::parseFile(l_long);
  ASSERT_EQ(l_again.objects.size(), l_points);
  EXPECT_EQ(ON_Point::Cast(l_again.objects.back().geometry.get())->point,
            ON_3dPoint(double(l_points - 1), 0, 0));
}

// An image holds its user-data records and their bytes itself: each object's own, in file order
// (more records than one block of them), whatever was parsed or freed after it.
TEST_F(FilesTest, AnImageHoldsTheUserDataOfEachObjectWhileItLives) {
  constexpr int l_points = 1500;
  for (int i = 0; i < l_points; ++i) {
    CRhinoPointObject* l_point = doc().AddPointObject(ON_3dPoint(i, 0, 0));
    // Object i gets i % 4 user data, so 1500 points carry 375 * (0 + 1 + 2 + 3) = 2250 in all. The
    // value 10 * i + k tells object and place: object 7 has 70, 71 and 72. A record given to the
    // wrong object is noticed by its value.
    for (int k = 0; k < i % 4; ++k)
      l_point->AttachGeometryUserData(new FileProbeData(10 * i + k, 1, fileProbeId(k)));
  }
  const std::string l_many = path("many.3dm");
  ASSERT_EQ(run("-_Save \"" + l_many + "\"\n").exitCode, 0);
  ASSERT_EQ(run("-_New\n").exitCode, 0);
  doc()
      .AddPointObject(ON_3dPoint(1, 2, 3))
      ->AttachGeometryUserData(new FileProbeData(-7, 1, fileProbeId(0)));
  const std::string l_one = path("one.3dm");
  ASSERT_EQ(run("-_Save \"" + l_one + "\"\n").exitCode, 0);

  // Looks at the image twice: first the raw records, decoded one by one, then a document made from
  // the image. A failed ASSERT in here leaves the lambda only.
  auto l_check = [&](pf::ModelImage& p_image, const char* p_how) {
    SCOPED_TRACE(p_how);
    ASSERT_EQ(p_image.objects.size(), static_cast<std::size_t>(l_points));
    for (int i = 0; i < l_points; ++i) {
      const auto& l_records = p_image.objects[static_cast<std::size_t>(i)].userData;
      ASSERT_EQ(l_records.size(), static_cast<std::size_t>(i % 4)) << "object " << i;
      for (int k = 0; k < i % 4; ++k) {
        const pf::ModelImage::UserDataRecord& l_record = l_records[static_cast<std::size_t>(k)];
        EXPECT_EQ(l_record.userDataId, fileProbeId(k));
        // Reads from an archive over the record's own bytes, in the way the payload was written.
        // Bytes changed or released in the meantime would give another value or a failed read.
        pf::MemoryArchive l_bytes(l_record.bytes.data(), l_record.bytes.size());
        FileProbeData l_data;
        ASSERT_TRUE(l_data.Read(l_bytes)) << "object " << i << " record " << k;
        EXPECT_EQ(l_data.a_value, 10 * i + k);
      }
    }
    CRhinoDoc l_opened;
    l_opened.EnableUndoRecording(false);
    const std::vector<CRhinoObject*> l_added = pf::ModelFile::replay(
        p_image, l_opened, CRhinoFileReadOptions(CRhinoFileReadOptions::open_mode), L"many.3dm");
    ASSERT_EQ(l_added.size(), static_cast<std::size_t>(l_points));
    // A sample is enough for the objects. As 7 and 4 have no common divisor, the steps still meet
    // all four numbers of user data, none included.
    for (int i = 0; i < l_points; i += 7)
      for (int k = 0; k < 4; ++k) {
        const FileProbeData* l_data = probeOf(l_added[static_cast<std::size_t>(i)], k);
        if (k >= i % 4) {
          EXPECT_EQ(l_data, nullptr);
          continue;
        }
        ASSERT_NE(l_data, nullptr) << "object " << i << " data " << k;
        EXPECT_EQ(l_data->a_value, 10 * i + k);
      }
  };
  {
    // l_held is kept while the second file is parsed, and only then checked. If the image pointed
    // into room that parseFile uses again, its records would now hold the other file's bytes.
    pf::ModelImage l_held = pf::ModelFile::parseFile(l_many);
    const pf::ModelImage l_other = pf::ModelFile::parseFile(l_one);
    ASSERT_EQ(l_other.objects.size(), 1u);
    ASSERT_EQ(l_other.objects[0].userData.size(), 1u);
    l_check(l_held, "read while another file is read");
  }
  std::vector<unsigned char> l_bytes = readBytes(l_many);
  pf::ModelImage l_parsed = pf::ModelFile::parse(l_bytes, "many.3dm");
  // The source is first overwritten and then released; assigning an empty vector gives the memory
  // back, which clear() would not do. An image still pointing there would read zeros or freed
  // memory.
  std::fill(l_bytes.begin(), l_bytes.end(), 0);
  l_bytes = std::vector<unsigned char>();
  l_check(l_parsed, "parsed from bytes freed since");
}

// More user data on one object than a block of records holds: all of them in file order, and
// a count the file cannot hold refused at the first record missing.
TEST_F(FilesTest, AnObjectWithMoreUserDataThanABlockHoldsKeepsThemAll) {
  constexpr int l_many = 1100;
  CRhinoPointObject* l_point = doc().AddPointObject(ON_3dPoint(1, 2, 3));
  for (int k = 0; k < l_many; ++k)
    l_point->AttachGeometryUserData(new FileProbeData(k, 1, fileProbeId(k)));
  // The object after the crowded one shows that its own record is not drawn into the long list
  // before it. Its value -1 does no harm here: parsing keeps the payload as bytes and does not
  // call FileProbeData::Read.
  doc()
      .AddPointObject(ON_3dPoint(4, 5, 6))
      ->AttachGeometryUserData(new FileProbeData(-1, 1, fileProbeId(0)));
  const std::string l_file = path("crowded.3dm");
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);
  const pf::ModelImage l_image = pf::ModelFile::parseFile(l_file);
  ASSERT_EQ(l_image.objects.size(), 2u);
  ASSERT_EQ(l_image.objects[0].userData.size(), static_cast<std::size_t>(l_many));
  for (int k = 0; k < l_many; ++k) {
    const pf::ModelImage::UserDataRecord& l_record =
        l_image.objects[0].userData[static_cast<std::size_t>(k)];
    ASSERT_EQ(l_record.userDataId, fileProbeId(k)) << k;
    pf::MemoryArchive l_bytes(l_record.bytes.data(), l_record.bytes.size());
    FileProbeData l_data;
    ASSERT_TRUE(l_data.Read(l_bytes)) << k;
    EXPECT_EQ(l_data.a_value, k);
  }
  ASSERT_EQ(l_image.objects[1].userData.size(), 1u);
  EXPECT_EQ(l_image.objects[1].userData[0].userDataId, fileProbeId(0));

  // 2000 records claimed, room for them in bytes, but no record there.
  HandWriter l_writer;
  l_writer.layers();
  std::uint64_t l_at = 0;
  l_writer.chunk(pf::ModelFormat::Objects, [&](ON_BinaryArchive& p_ar) {
    p_ar.WriteInt(1);
    p_ar.BeginWrite3dmChunk(pf::ModelFormat::Object, 1, 0);
    p_ar.WriteInt(pf::ModelFormat::point);
    p_ar.BeginWrite3dmChunk(pf::ModelFormat::Attributes, 1, 0);
    writeAttributesBeforeGroups(p_ar);
    p_ar.WriteArray(ON_SimpleArray<int>());
    p_ar.WriteInt(0);
    p_ar.EndWrite3dmChunk();
    p_ar.BeginWrite3dmChunk(pf::ModelFormat::Geometry, 1, 0);
    p_ar.WritePoint(ON_3dPoint(1, 2, 3));
    p_ar.EndWrite3dmChunk();
    p_ar.WriteInt(2000);
    l_at = p_ar.CurrentPosition();
    // 2000 records are claimed and 8000 bytes follow, 4 for each, so the count alone does not look
    // too large. The first record is then read from zeros and has typecode 0 and length 0, which
    // is refused at its own start.
    const std::vector<unsigned char> l_zeros(8000, 0);
    p_ar.WriteByte(l_zeros.size(), l_zeros.data());
    p_ar.EndWrite3dmChunk();
  });
  EXPECT_EQ(refusalOf(l_writer.finish()),
            "chunk 0x00000000 has an impossible length 0 at offset " + std::to_string(l_at));
}

TEST_F(FilesTest, SaveKeepsPermissionsRefusesReadOnlyTargetsAndWritesThroughLinks) {
  doc().AddPointObject(ON_3dPoint(1, 2, 3));
  const std::string l_file = path("kept.3dm");
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);
  namespace fs = std::filesystem;
  // Sets 0640, which a file newly created by the save need not get. The second save replaces the
  // content, and the mode has to be the same afterwards.
  fs::permissions(l_file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  doc().AddPointObject(ON_3dPoint(4, 5, 6));
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);
  EXPECT_EQ(fs::status(l_file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(pf::ModelFile::parseFile(l_file).objects.size(), 2u);

  // Through a link: the link stays, its target is replaced.
  const std::string l_link = path("link.3dm");
  // The link's target is relative to the folder both files are in. A save that replaced the link
  // itself would leave kept.3dm with two objects; it has to have three.
  fs::create_symlink("kept.3dm", l_link);
  doc().AddPointObject(ON_3dPoint(7, 8, 9));
  ASSERT_EQ(run("-_Save \"" + l_link + "\"\n").exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(l_link));
  EXPECT_EQ(pf::ModelFile::parseFile(l_file).objects.size(), 3u);

  // A read-only target, or one that is no file, is refused and left as it was.
  fs::permissions(l_file, fs::perms::owner_read | fs::perms::group_read);
  const std::vector<unsigned char> l_kept = readBytes(l_file);
  // Changes the document, so a save that went through in spite of the refusal would alter the
  // bytes compared at the end.
  doc().AddPointObject(ON_3dPoint(0, 0, 1));
  struct Row {
    std::string path;
    std::string reason;
  } const l_rows[] = {
      {l_file, "cannot save " + l_file + ": the file is read-only"},
      {l_link, "cannot save " + l_link + ": the file is read-only"},
      {a_dir.string(), "cannot save " + a_dir.string() + ": not a regular file"},
      {l_file + "/below.3dm", "cannot save " + l_file + "/below.3dm: Not a directory"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.path);
    pf::RunResult l_result = run("-_Save \"" + l_row.path + "\"\n");
    EXPECT_EQ(l_result.commands.at(0).result, CRhinoCommand::failure);
    EXPECT_TRUE(hasRecord(l_result, "write " + l_row.path + " refused " + pf::quoted(l_row.reason)))
        << allRecords(l_result);
  }
  EXPECT_EQ(readBytes(l_file), l_kept);
  EXPECT_FALSE(fs::exists(l_file + ".tmp"));
}

// A write the system refuses names the file saved, not the file written in its place, and the
// system's reason.
TEST_F(FilesTest, SaveTheSystemRefusesNamesTheFileAndTheReason) {
  populate();
  const std::string l_file = path("limited.3dm");
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);
  const std::vector<unsigned char> l_old = readBytes(l_file);
  // Makes sure that a complete save needs more than the 64 bytes allowed below, so the write has
  // to fail.
  ASSERT_GT(l_old.size(), 64u);
  doc().AddPointObject(ON_3dPoint(9, 9, 9));
  // Files of this process may not grow past 64 bytes while the save runs.
  struct rlimit l_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &l_limit), 0);
  const struct rlimit l_kept = l_limit;
  // Exceeding the limit raises SIGXFSZ, whose default action ends the process. Ignored, the write
  // fails with an error code instead, which the save can report. The old handler is kept for
  // afterwards.
  void (*const l_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again without special rights.
  l_limit.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &l_limit), 0);
  pf::RunResult l_result = run("-_Save \"" + l_file + "\"\n");
  ::setrlimit(RLIMIT_FSIZE, &l_kept);
  // Limit and handler are put back right after the run and before the checks, so that files
  // written later, a test report for instance, are not affected.
  std::signal(SIGXFSZ, l_handler);
  EXPECT_EQ(l_result.commands.at(0).result, CRhinoCommand::failure);
  EXPECT_TRUE(hasRecord(l_result,
                        "write " + l_file + " refused " +
                            pf::quoted("cannot write " + l_file + ": File too large at offset 64")))
      << allRecords(l_result);
  EXPECT_EQ(readBytes(l_file), l_old);
  EXPECT_FALSE(std::filesystem::exists(l_file + ".tmp"));
}

TEST_F(FilesTest, FreshIdsAreNeverHeldByTheDocument) {
  // The seed fixes the sequence of new ids. Setting it again makes the same ids come once more,
  // which is how the test forces collisions that chance would not bring about.
  pf::setUuidSeed(77);
  populate();
  const std::string l_file = path("ids.3dm");
  ASSERT_EQ(run("-_Save \"" + l_file + "\"\n").exitCode, 0);
  // Another run with the same seed: the ids the file holds come again from the sequence.
  pf::setUuidSeed(77);
  ASSERT_TRUE(pf::openModel(l_file));
  std::set<ON_UUID> l_ids;
  for (CRhinoObject* l_object : doc().LiveObjects()) l_ids.insert(l_object->ModelObjectId());
  const std::size_t l_fromFile = l_ids.size();
  CRhinoPointObject* l_point = doc().AddPointObject(ON_3dPoint(7, 7, 7));
  ASSERT_NE(l_point, nullptr);
  // insert says in second whether the id was new. After the restart the sequence first gives ids
  // that the opened objects already hold, and those have to be passed over.
  EXPECT_TRUE(l_ids.insert(l_point->ModelObjectId()).second);
  // Deleted objects keep their ids too.
  CRhinoObject* l_deleted = doc().LiveObjects().front();
  const ON_UUID l_deletedId = l_deleted->ModelObjectId();
  ASSERT_TRUE(doc().DeleteObject(l_deleted));
  pf::setUuidSeed(77);
  ASSERT_EQ(
      run("-_Import \"" + l_file + "\" _Enter\n-_Import \"" + l_file + "\" _Enter\n").exitCode, 0);
  std::set<ON_UUID> l_live;
  for (CRhinoObject* l_object : doc().LiveObjects())
    EXPECT_TRUE(l_live.insert(l_object->ModelObjectId()).second)
        << "#" << l_object->RuntimeSerialNumber();
  // With n objects from the file there are n + 1 after the addition, n after the deletion and 3 *
  // n after two imports: 27 for the nine of populate(). Importing the same file twice must give
  // the second set ids of its own.
  EXPECT_EQ(l_live.size(), 3 * l_fromFile);
  EXPECT_EQ(l_live.count(l_deletedId), 1u);  // the file's object, as G5 allows
}

TEST_F(FilesTest, CommandsThatCannotDoAllTheyWereAskedFailAndLeaveTheDocumentAsItWas) {
  populate();
  const std::string l_file = path("whole.3dm");
  // Fills the clipboard and writes the file with everything selected, then clears the selection,
  // so the three rows start from the same state and have something to paste and to import.
  ASSERT_EQ(
      run("@select all\n_CopyToClipboard\n-_Save \"" + l_file + "\"\n@unselect all\n").exitCode, 0);
  const DocumentSnapshot l_before(doc());
  // The number of undo records is compared later: a failed command must not leave a step behind,
  // not even one that changes nothing.
  const int l_undo = doc().UndoRecordCount();
  struct Row {
    const char* name;
    std::string script;
  } const l_rows[] = {
      {"copy", "@select all\n@fault uuid\n_Copy 0,0,0 10,0,0 _Enter\n"},
      {"paste", "@fault uuid\n_Paste\n"},
      {"import", "@fault uuid\n-_Import \"" + l_file + "\" _Enter\n"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult l_result = run(l_row.script);
    ASSERT_EQ(l_result.commands.size(), 1u) << allRecords(l_result);
    EXPECT_EQ(l_result.commands[0].result, CRhinoCommand::failure) << allRecords(l_result);
    // No record may show an id that begins with eight zeros: when no fresh id is to be had, the
    // command must fail and not go on with a nil one.
    EXPECT_EQ(allRecords(l_result).find("{00000000-"), std::string::npos) << allRecords(l_result);
    // The copy row selects everything in its script. The selection is cleared before the
    // comparison, as it was clear when the snapshot was taken.
    run("@unselect all\n");
    EXPECT_EQ(DocumentSnapshot(doc()), l_before);
    EXPECT_EQ(doc().UndoRecordCount(), l_undo);
    EXPECT_EQ(doc().RedoRecordCount(), 0);
  }
}

}  // namespace

using twtest::tubeShape;
using twtest::TubeShape;

// The Tube command: points in the construction plane, sizes as diameters or radii.
TEST_F(FilesTest, TubeCommandTable) {
  struct Row {
    const char* name;
    std::string script;
    // 0 stands for success, 1 for cancel and 3 for failure. Rows with another result than 0 leave
    // the remaining columns empty, as no object may exist then.
    int result;  // of the Tube command
    // Radii, while the scripts mostly give diameters: 8 and 10 lead to 4 and 5, and 60.3 and 54.5
    // to 30.15 and 27.25. The larger size is the outer one, in whichever order they are typed.
    double outer, inner;
    // The ends of the axis in world coordinates. In the row with the moved plane the plane's x
    // axis is the world's y axis and its origin is (10, 0, 0), so the typed 5,0,0 becomes (10, 5,
    // 0). With both sides the typed length goes each way, from -10 to 10.
    ON_3dPoint from, to;
    // Four for a tube: two end faces, the outer wall and the inner one. An inner size of 0 leaves
    // no inner wall, so the cylinder has three.
    int faces;
  };
  const Row l_rows[] = {
      {"world plane, diameters",
       "-_Tube _DirectionConstraint=_None 0,0,0 _Diameter 8 _Diameter 10 _BothSides=_No 100,0,0", 0,
       5, 4, ON_3dPoint(0, 0, 0), ON_3dPoint(100, 0, 0), 4},
      {"sizes in either order", "-_Tube 0,0,0 10 8 0,0,50", 0, 5, 4, ON_3dPoint(0, 0, 0),
       ON_3dPoint(0, 0, 50), 4},
      {"radii", "-_Tube 1,2,3 _Radius 2.5 _Radius 3 1,2,13", 0, 3, 2.5, ON_3dPoint(1, 2, 3),
       ON_3dPoint(1, 2, 13), 4},
      {"moved construction plane",
       "@cplane origin=10,0,0 xaxis=0,1,0 yaxis=0,0,1\n-_Tube 0,0,0 _Diameter 60.3 _Diameter 54.5 "
       "5,0,0",
       0, 30.15, 27.25, ON_3dPoint(10, 0, 0), ON_3dPoint(10, 5, 0), 4},
      {"round-trip numbers",
       "-_Tube 0.1,0.2,12345.678 _Diameter 0.30000000000000004 _Diameter 1 0.1,0.2,12346.678", 0,
       0.5, 0.15000000000000002, ON_3dPoint(0.1, 0.2, 12345.678), ON_3dPoint(0.1, 0.2, 12346.678),
       4},
      {"both sides", "-_Tube 0,0,0 _Diameter 8 _Diameter 10 _BothSides=_Yes 10,0,0", 0, 5, 4,
       ON_3dPoint(-10, 0, 0), ON_3dPoint(10, 0, 0), 4},
      {"zero size: a full cylinder", "-_Tube 0,0,0 _Diameter 0 _Diameter 10 0,10,0", 0, 5, 0,
       ON_3dPoint(0, 0, 0), ON_3dPoint(0, 10, 0), 3},
      {"no wall", "-_Tube 0,0,0 _Diameter 10 _Diameter 10 10,0,0", 3, 0, 0, {}, {}, 0},
      {"zero length", "-_Tube 5,5,5 _Diameter 8 _Diameter 10 5,5,5", 3, 0, 0, {}, {}, 0},
      {"cancelled", "-_Tube 0,0,0 _Diameter 8 <escape>", 1, 0, 0, {}, {}, 0},
  };
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // A new document for each row: the object of the row before is gone, and its moved
    // construction plane does not affect the coordinates typed next.
    run("-_New\n");
    pf::RunResult l_result = run(l_row.script + "\n");
    ASSERT_FALSE(l_result.commands.empty()) << allRecords(l_result);
    EXPECT_EQ(l_result.commands.back().command, L"Tube");
    EXPECT_EQ(l_result.commands.back().result, l_row.result) << allRecords(l_result);
    std::vector<CRhinoObject*> const l_objects = doc().LiveObjects();
    if (l_row.result != 0) {
      EXPECT_TRUE(l_objects.empty());
      continue;
    }
    ASSERT_EQ(l_objects.size(), 1u);
    // Measures the object that was made instead of trusting the command's result. Radii are
    // compared to within a few units in the last place, the ends of the axis by distance.
    TubeShape const l_shape = tubeShape(l_objects[0]);
    EXPECT_EQ(l_shape.faces, l_row.faces);
    EXPECT_DOUBLE_EQ(l_shape.outer, l_row.outer);
    EXPECT_DOUBLE_EQ(l_shape.inner, l_row.inner);
    EXPECT_TRUE(l_shape.from.DistanceTo(l_row.from) < 1e-9)
        << l_shape.from.x << "," << l_shape.from.y << "," << l_shape.from.z;
    EXPECT_TRUE(l_shape.to.DistanceTo(l_row.to) < 1e-9)
        << l_shape.to.x << "," << l_shape.to.y << "," << l_shape.to.z;
    EXPECT_TRUE(ON_Brep::Cast(l_objects[0]->Geometry())->IsSolid(1e-9));
  }
}

// Export writes the selection only, with its user data and the plug-ins' records unless the
// geometry alone is asked for; opening the file gives the selected objects back.
TEST_F(FilesTest, ExportWritesTheSelection) {
  populate();
  // Picks out the one brep that populate() adds directly, the tube. It carries the user data with
  // value 11, whose presence tells the two exports apart.
  CRhinoObject* l_tube = nullptr;
  for (CRhinoObject* l_object : doc().LiveObjects())
    if (ON_Brep::Cast(l_object->Geometry())) l_tube = l_object;
  ASSERT_NE(l_tube, nullptr);
  const std::string l_full = path("full.3dm");
  const std::string l_bare = path("bare.3dm");
  // With nothing selected the command fails and no file is created, so an empty export cannot be
  // mistaken for a successful one.
  ASSERT_EQ(run("-_Export \"" + path("none.3dm") + "\" _Enter\n").commands.back().result, 3);
  EXPECT_FALSE(std::filesystem::exists(path("none.3dm")));

  l_tube->Select(true, true, true, false);
  recorder().setFilter({"OnBeginSave", "OnEndSave"});
  pf::RunResult l_export = run("-_Export \"" + l_full + "\" _Enter\n");
  ASSERT_EQ(l_export.exitCode, 0) << allRecords(l_export);
  EXPECT_EQ(recorder().text(), "OnBeginSaveDocument \"" + l_full +
                                   "\" selected=true\n"
                                   "OnEndSaveDocument \"" +
                                   l_full + "\" selected=true\n");
  ASSERT_EQ(run("-_Export _GeometryOnly=_Yes \"" + l_bare + "\" _Enter\n").exitCode, 0);

  // Both files hold the tube. The full one also has its user data and the plug-ins' records, the
  // one with the geometry alone has neither.
  pf::ModelImage const l_fullImage = pf::ModelFile::parseFile(l_full);
  pf::ModelImage const l_bareImage = pf::ModelFile::parseFile(l_bare);
  ASSERT_EQ(l_fullImage.objects.size(), 1u);
  ASSERT_EQ(l_bareImage.objects.size(), 1u);
  EXPECT_EQ(l_fullImage.objects[0].userData.size(), 1u);
  EXPECT_TRUE(l_bareImage.objects[0].userData.empty());
  EXPECT_FALSE(l_fullImage.plugIns.empty());
  EXPECT_TRUE(l_bareImage.plugIns.empty());
  EXPECT_EQ(l_fullImage.units.m_unit_system.m_unit_system, ON::inches);

  ASSERT_EQ(run("-_Open \"" + l_full + "\"\n").exitCode, 0);
  ASSERT_EQ(doc().LiveObjects().size(), 1u);
  ASSERT_NE(probeOf(doc().LiveObjects()[0], 2), nullptr);
  // Opening the exported file brings back the tube with its value and the inches of the document
  // it came from, where a new document would have millimeters.
  EXPECT_EQ(probeOf(doc().LiveObjects()[0], 2)->a_value, 11);
  EXPECT_EQ(doc().Properties().ModelUnits().m_unit_system, ON::inches);
}
