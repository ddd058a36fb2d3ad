// What the plug-in keeps in model files: the project's attribute values in its own chunk, and
// the label user data on text dots.
#include <fstream>
#include <iterator>

#include <platform/host/modelfile.h>

#include "attribute/sdk/WithAttributeValues.h"
#include "common/io/Chunk.h"
#include "fixture.h"
#include "tests/support/ModelFileBytes.h"

using namespace extrafield_test;
using attribute::sdk::Project;
using Values = attribute::sdk::WithAttributeValues::Values;

namespace {

ON_UUID const g_labelClass = ON_UuidFromString("C355BF9D-764D-48e7-844A-4332ED7B8506");

// A chunk of the plug-ins' own typecode with that version, holding what p_fill writes.
template <class F>
std::vector<unsigned char> chunk(int p_major, int p_minor, F p_fill) {
  pf::MemoryArchive l_out;
  l_out.BeginWrite3dmChunk(io::ChunkTypecode, p_major, p_minor);
  p_fill(l_out);
  l_out.EndWrite3dmChunk();
  return l_out.bytes();
}

// The project chunk's content: the count, then each name and value.
auto pairs(std::vector<std::pair<std::wstring, std::wstring>> p_pairs) {
  // The pairs are captured by value because the returned writer runs after this function has
  // ended.
  return [p_pairs](ON_BinaryArchive& p_out) {
    p_out.WriteSize(p_pairs.size());
    for (auto const& l_pair : p_pairs) {
      p_out.WriteString(ON_wString(l_pair.first.c_str()));
      p_out.WriteString(ON_wString(l_pair.second.c_str()));
    }
  };
}

std::vector<unsigned char> readFile(std::string const& p_path) {
  // A file that cannot be opened gives an empty vector, not an error.
  std::ifstream l_in(p_path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(l_in), {});
}

// A saved model whose plug-in records are replaced by one record of the plug-in holding the
// bytes (none at all when p_record is null).
void rewriteRecords(std::string const& p_path, CRhinoPlugIn const& p_plugIn,
                    std::vector<unsigned char> const* p_record) {
  std::vector<unsigned char> l_bytes = readFile(p_path);
  // Cuts off everything from the plug-in table on, the closing chunk included, so both have to be
  // written again below.
  l_bytes.resize(twtest::topLevelChunkAt(l_bytes, pf::ModelFormat::PlugIns));
  pf::MemoryArchive l_tail;
  // The chunks are written as the file's format writes them.
  l_tail.SetChunkHeaderCheck(twtest::formatNumberOf(l_bytes) >= 2);
  l_tail.BeginWrite3dmChunk(pf::ModelFormat::PlugIns, 1, 0);
  l_tail.WriteInt(p_record ? 1 : 0);
  if (p_record) {
    l_tail.WriteUuid(p_plugIn.PlugInID());
    l_tail.WriteString(ON_wString(p_plugIn.PlugInName()));
    // The record goes in as a length and raw bytes, so a test can place a chunk here whose version
    // the plug-in refuses.
    l_tail.WriteSize(p_record->size());
    l_tail.WriteByte(p_record->size(), p_record->data());
  }
  l_tail.EndWrite3dmChunk();
  l_tail.BeginWrite3dmChunk(pf::ModelFormat::End, 1, 0);
  l_tail.EndWrite3dmChunk();
  std::vector<unsigned char> const l_end = l_tail.bytes();
  l_bytes.insert(l_bytes.end(), l_end.begin(), l_end.end());
  // The stream is a temporary, so the file is flushed and closed by the end of this statement,
  // before a script opens it.
  std::ofstream(p_path, std::ios::binary)
      .write(reinterpret_cast<char const*>(l_bytes.data()),
             static_cast<std::streamsize>(l_bytes.size()));
}

Values projectValues() { return Project::Get_Instance()->get_attributeValues(); }

struct ProjectData : ExtrafieldTest {
  void setProject(Values const& p_values) {
    Project::Get_Instance()->set_attributeValues(p_values);
  }
  // Saves the document with values {Project:name=Alpha, b=2} and then a new document.
  std::string savedModel(std::string const& p_name) {
    std::string const l_path = path(p_name);
    // The command takes names and values in turn until _Enter; the save follows in the same
    // script.
    pf::RunResult const l_run = run(
        "-XFT_Project \"Project:name\" \"Alpha\" \"b\" \"2\" _Enter\n-_Save \"" + l_path + "\"\n");
    EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
    return l_path;
  }
};

}  // namespace

TEST_F(ProjectData, ValuesAreSavedAndReopenedWithTheModel) {
  std::string const l_model = savedModel("values.3dm");
  pf::RunResult const l_run =
      run("-_New\n-XFT_Project _Enter\n-_Open \"" + l_model + "\"\n-XFT_Project _Enter\n");
  EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
  // The first count of 0 shows that a new document drops the values, so the later 2 must come from
  // the file. Names are listed in code order: P (0x50) sorts before b (0x62).
  EXPECT_EQ(printed(l_run),
            (std::vector<std::string>{"project 0", "project 2", "Project:name=Alpha", "b=2"}));
  // A second model saved afterwards holds the same values.
  std::string const l_again = path("again.3dm");
  run("-_Save \"" + l_again + "\"\n-_New\n-_Open \"" + l_again + "\"\n");
  EXPECT_EQ(projectValues(), (Values{{L"Project:name", L"Alpha"}, {L"b", L"2"}}));
}

TEST_F(ProjectData, AModelWithoutValuesHoldsACountOfZeroAndOpensEmpty) {
  pf::MemoryArchive l_out;
  ASSERT_EQ(plugIn().WriteDocument(doc(), l_out, CRhinoFileWriteOptions()), 1);
  EXPECT_EQ(l_out.bytes(), chunk(1, 0, pairs({})));

  std::string const l_model = path("empty.3dm");
  run("-_Save \"" + l_model + "\"\n");
  // Left in memory on purpose: if opening the model did not replace or clear the values, this one
  // would still be there.
  setProject({{L"left", L"over"}});
  run("-_Open \"" + l_model + "\"\n");
  EXPECT_TRUE(projectValues().empty());
}

TEST_F(ProjectData, ChunksAreReadWholeOrNotAtAll) {
  struct Row {
    char const* name;
    std::vector<unsigned char> bytes;
    int result;
    Values values;
  };
  Values const l_old{{L"old", L"x"}};
  std::vector<unsigned char> l_truncated = chunk(1, 0, pairs({{L"a", L"1"}, {L"b", L"2"}}));
  // Raising the count from 2 to 3 adds no data, so the reader meets two good pairs and then fails;
  // neither of them may be kept.
  l_truncated[20] = 3;  // a third pair that is not there (the count sits after the chunk head)
  // Among these versions only 1.0 is accepted: 1.1 is refused just like 2.0 and 0.9. A refused
  // read returns 0 and leaves the old values untouched.
  Row const l_rows[] = {
      {"TwoPairs", chunk(1, 0, pairs({{L"b", L"2"}, {L"a", L"1"}})), 1,
       Values{{L"a", L"1"}, {L"b", L"2"}}},
      {"ANameTwiceKeepsTheLastValue", chunk(1, 0, pairs({{L"a", L"1"}, {L"a", L"3"}})), 1,
       Values{{L"a", L"3"}}},
      {"AnEmptyValue", chunk(1, 0, pairs({{L"a", L""}})), 1, Values{{L"a", L""}}},
      {"Version1_1", chunk(1, 1, pairs({{L"a", L"1"}})), 0, l_old},
      {"Version2_0", chunk(2, 0, pairs({{L"a", L"1"}})), 0, l_old},
      {"Version0_9", chunk(0, 9, pairs({{L"a", L"1"}})), 0, l_old},
      {"NoChunk", {}, 0, l_old},
      {"MissingPair", l_truncated, 0, l_old},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    setProject(l_old);
    pf::MemoryArchive l_in(l_row.bytes);
    EXPECT_EQ(plugIn().ReadDocument(doc(), l_in, CRhinoFileReadOptions()), l_row.result);
    EXPECT_EQ(projectValues(), l_row.values);
    // Import, insert and paste keep the open model's values.
    for (auto l_mode : {CRhinoFileReadOptions::import_mode, CRhinoFileReadOptions::insert_mode,
                        CRhinoFileReadOptions::paste_mode}) {
      setProject(l_old);
      pf::MemoryArchive l_merged(l_row.bytes);
      // The result is 1 even for the rows that a normal open refuses, so merging must not depend
      // on what the chunk holds.
      EXPECT_EQ(plugIn().ReadDocument(doc(), l_merged, CRhinoFileReadOptions(l_mode)), 1);
      EXPECT_EQ(projectValues(), l_old);
    }
  }
}

TEST_F(ProjectData, AFailedWriteIsReportedToTheHost) {
  // One pair makes exactly five writer calls, the range of the loop below; a second pair would add
  // two more.
  Project::Get_Instance()->set_attributeValues({{L"a", L"1"}});
  // Each call of the writer fails in turn: the chunk's start, the count, a name, a value, the end.
  for (std::uint64_t l_call = 1; l_call <= 5; ++l_call) {
    SCOPED_TRACE(l_call);
    std::size_t const l_before = records().size();
    pf::MemoryArchive l_out(pf::FaultPlan::FailCall(l_call));
    EXPECT_EQ(plugIn().WriteDocument(doc(), l_out, CRhinoFileWriteOptions()), 0);
    // A new record must have appeared, otherwise the alert left by the pass before would satisfy
    // the next check.
    ASSERT_GT(records().size(), l_before);
    EXPECT_EQ(records().back(), "msgbox \"Alert\" \"Unknown exception thrown.\" OK -> OK");
  }
}

TEST_F(ProjectData, NewAndOpenNeverInheritTheValuesOfAnotherModel) {
  std::string const l_withValues = savedModel("with.3dm");
  std::string const l_without = path("without.3dm");
  std::string const l_unreadable = path("unreadable.3dm");
  run("-_New\n-_Save \"" + l_without + "\"\n-_Save \"" + l_unreadable + "\"\n");
  // One model loses the plug-in's record altogether; the other gets a chunk of version 1.1, which
  // the plug-in refuses.
  rewriteRecords(l_without, plugIn(), nullptr);
  std::vector<unsigned char> const l_newer = chunk(1, 1, pairs({{L"a", L"1"}}));
  rewriteRecords(l_unreadable, plugIn(), &l_newer);

  struct Row {
    char const* name;
    std::string script;
    bool warned;
  };
  Row const l_rows[] = {
      {"New", "-_New\n", false},
      {"OpenWithoutTheChunk", "-_Open \"" + l_without + "\"\n", false},
      {"OpenWithAnUnreadableChunk", "-_Open \"" + l_unreadable + "\"\n", true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Each row starts from a model with two values, so any that survive the script were inherited.
    run("-_Open \"" + l_withValues + "\"\n");
    ASSERT_EQ(projectValues().size(), 2u);
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
    EXPECT_TRUE(projectValues().empty());
    // Compared with the flag in both directions: the alert must appear for the unreadable chunk
    // and stay away for a new document and for a model without the record.
    EXPECT_EQ(hasRecord(l_run, "msgbox \"Alert\" \"The project attribute values of the model '" +
                                   l_unreadable +
                                   "' cannot be read: the model is opened without them.\" OK"),
              l_row.warned)
        << allRecords(l_run);
  }
  // A refused file changes nothing.
  run("-_Open \"" + l_withValues + "\"\n");
  // This file does not exist, so the open model stays; dropping its values before the open is
  // known to succeed would fail the check below.
  run("-_Open \"" + path("missing.3dm") + "\"\n");
  EXPECT_EQ(projectValues().size(), 2u);
}

TEST_F(ProjectData, ImportAndPasteKeepTheOpenModelsValues) {
  std::string const l_other = savedModel("other.3dm");
  run("-_New\n-XFT_Project \"mine\" \"1\" _Enter\n");
  doc().AddPointObject(ON_3dPoint(1, 2, 3))->Select(true, true, true, true);
  pf::RunResult const l_run =
      run("-_Import \"" + l_other + "\" _Enter\n_CopyToClipboard\n_Paste\n");
  EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
  EXPECT_EQ(projectValues(), (Values{{L"mine", L"1"}}));
}

namespace {

// A label user data made by its class, naming p_labelled (given through its own reader).
ON_UserData* newLabel(ON_UUID const& p_labelled) {
  // The label's own C++ type is not used here: the object is made through its registered class and
  // gets its id by reading a chunk. The caller takes charge of the result, either in a unique_ptr
  // or by attaching it to an object.
  ON_ClassId const* const l_class = ON_ClassId::ClassId(g_labelClass);
  if (!l_class) throw std::runtime_error("LabelUD is not registered");
  auto* const l_label = static_cast<ON_UserData*>(l_class->Create());
  pf::MemoryArchive l_in(chunk(1, 0, [&](ON_BinaryArchive& p) { p.WriteUuid(p_labelled); }));
  if (!l_label->Read(l_in)) throw std::runtime_error("LabelUD refused its own chunk");
  return l_label;
}

ON_UUID const g_someone = ON_UuidFromString("11111111-2222-3333-4444-555555555555");

}  // namespace

TEST_F(ExtrafieldTest, LabelDataNamesTheLabelledObject) {
  std::unique_ptr<ON_UserData> const l_default(
      static_cast<ON_UserData*>(ON_ClassId::ClassId("LabelUD")->Create()));
  EXPECT_EQ(l_default->m_userdata_uuid, g_labelClass);
  EXPECT_EQ(l_default->m_application_uuid, plugIn().PlugInID());
  // In openNURBS a copy count of 0 means that user data is not copied with its object, and Archive
  // decides whether it is saved. The last test relies on both.
  EXPECT_EQ(l_default->m_userdata_copycount, 1);
  EXPECT_TRUE(l_default->Archive());
  EXPECT_STREQ(ON_ClassId::ClassId(g_labelClass)->BaseClassName(), "ON_UserData");
  EXPECT_EQ(labelledOf(l_default.get()), ON_nil_uuid);

  std::unique_ptr<ON_UserData> const l_label(newLabel(g_someone));
  std::unique_ptr<ON_UserData> const l_copy(static_cast<ON_UserData*>(l_label->DuplicateObject()));
  EXPECT_EQ(labelledOf(l_copy.get()), g_someone);
  EXPECT_EQ(l_copy->m_application_uuid, l_label->m_application_uuid);
  EXPECT_EQ(l_copy->m_userdata_uuid, l_label->m_userdata_uuid);
  // The class's copy function: between labels only.
  EXPECT_TRUE(ON_ClassId::ClassId(g_labelClass)->Copy(l_label.get(), l_default.get()));
  EXPECT_EQ(labelledOf(l_default.get()), g_someone);
  // User data of another class as the source must be refused, not read as if it were a label.
  ON_UnknownUserData l_other;
  EXPECT_FALSE(ON_ClassId::ClassId(g_labelClass)->Copy(&l_other, l_default.get()));
}

TEST_F(ExtrafieldTest, LabelChunksAreReadWholeAndAlwaysEnded) {
  struct Row {
    char const* name;
    std::vector<unsigned char> bytes;
    bool read;
  };
  // NoUuidInside holds a four-byte int where a UUID needs sixteen bytes, so the chunk opens and
  // the read inside it fails.
  Row const l_rows[] = {
      {"Version1_0", chunk(1, 0, [](ON_BinaryArchive& p) { p.WriteUuid(g_someone); }), true},
      {"Version1_1", chunk(1, 1, [](ON_BinaryArchive& p) { p.WriteUuid(g_someone); }), false},
      {"Version2_0", chunk(2, 0, [](ON_BinaryArchive& p) { p.WriteUuid(g_someone); }), false},
      {"NoUuidInside", chunk(1, 0, [](ON_BinaryArchive& p) { p.WriteInt(7); }), false},
      {"NoChunk", {}, false},
  };
  ON_UUID const l_before = ON_UuidFromString("99999999-2222-3333-4444-555555555555");
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::unique_ptr<ON_UserData> const l_label(newLabel(l_before));
    std::vector<unsigned char> l_bytes = l_row.bytes;
    // These bytes follow the chunk and read as the little-endian int 0x04030201. In the NoChunk
    // row they are all there is, so the failed read must leave them unconsumed.
    std::vector<unsigned char> const l_after = {1, 2, 3, 4};
    l_bytes.insert(l_bytes.end(), l_after.begin(), l_after.end());
    pf::MemoryArchive l_in(l_bytes);
    EXPECT_EQ(l_label->Read(l_in), l_row.read);
    EXPECT_EQ(labelledOf(l_label.get()), l_row.read ? g_someone : l_before);
    // The archive is after the chunk, whatever was read of it.
    EXPECT_EQ(l_in.ChunkDepth(), 0);
    int l_next = 0;
    EXPECT_TRUE(l_in.ReadInt(&l_next));
    EXPECT_EQ(l_next, 0x04030201);
  }
  // A refused write: false; a chunk begun is ended (the third call, the end itself, fails).
  std::unique_ptr<ON_UserData> const l_label(newLabel(g_someone));
  // Writing a label takes three calls: chunk start, id, chunk end. When the second fails, the end
  // must still be called to bring the depth back to 0.
  for (std::uint64_t l_call = 1; l_call <= 3; ++l_call) {
    SCOPED_TRACE(l_call);
    pf::MemoryArchive l_out(pf::FaultPlan::FailCall(l_call));
    EXPECT_FALSE(l_label->Write(l_out));
    if (l_call < 3) {
      EXPECT_EQ(l_out.ChunkDepth(), 0);
    }
  }
}

TEST_F(ExtrafieldTest, LabelsAreSavedAndCopiedWithTheirDots) {
  CRhinoObject* const l_object = doc().AddPointObject(ON_3dPoint(0, 0, 0));
  ON_UUID const l_labelled = l_object->Attributes().m_uuid;
  auto* const l_dot = new CRhinoTextDot();
  l_dot->SetPoint(ON_3dPoint(5, 5, 0));
  l_dot->SetTextString(L"P1");
  // The document takes over the dot when this succeeds, and the label below passes to the dot in
  // the same way, so neither is deleted here.
  ASSERT_TRUE(doc().AddObject(l_dot));
  ASSERT_TRUE(l_dot->AttachGeometryUserData(newLabel(l_labelled)));

  ON_wString l_dotId;
  ON_UuidToString(l_dot->Attributes().m_uuid, l_dotId);
  std::string const l_model = path("labels.3dm");
  // The dot is picked by its id after reopening, so the id has to survive the save; the copy then
  // makes a second dot beside the loaded one.
  pf::RunResult const l_run =
      run("-_Save \"" + l_model + "\"\n-_New\n-_Open \"" + l_model + "\"\n@select {" +
          pf::wideToUtf8(l_dotId.Std()) + "}\n_Copy 0,0,0 10,0,0 _Enter\n");
  EXPECT_EQ(l_run.exitCode, 0) << allRecords(l_run);
  int l_dots = 0;
  for (CRhinoObject* l_live : doc().LiveObjects()) {
    if (l_live->ObjectType() != ON_ObjectKinds::text_dot_object) continue;
    ++l_dots;
    ON_UserData const* const l_data = l_live->GetGeometryUserData(g_labelClass);
    ASSERT_NE(l_data, nullptr);
    // The copied dot must still name the original point: the id is carried over, not renewed.
    EXPECT_EQ(labelledOf(l_data), l_labelled);
    EXPECT_EQ(l_data->m_application_uuid, plugIn().PlugInID());
  }
  // One loaded and one copied. Without this count the test would also pass if the loop had found
  // no dot.
  EXPECT_EQ(l_dots, 2);
}
