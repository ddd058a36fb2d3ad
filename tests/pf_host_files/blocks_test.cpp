// Insert and Explode through the headless host: files become definitions with their user data
// and units, instances become their pieces.
#include "file_probe.h"

#include <platform/host/builtins.h>
#include <platform/host/modelfile.h>
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The tests build on partFile, which fills the document, exports it and then starts a new one.
// Call it before adding anything a test wants to keep, and before reading a_exportNumber.
class Blocks : public pf::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    a_dir = temporaryFolder();
    // The probe's log is shared, so entries from an earlier test would otherwise be counted in
    // this one.
    probeLog().clear();
  }

  std::string path(const std::string& p_name) const { return (a_dir / p_name).string(); }

  // A file in inches holding one point with probe user data (value 7, copied) and, when
  // p_nested, an instance of a definition "Bolt" holding a line.
  std::string partFile(bool p_nested = false) {
    CRhinoDoc& l_doc = doc();
    // Inches differ from the millimeters of a new document, so a test can tell units that came
    // from the file from those of the model.
    ON_3dmUnitsAndTolerances l_units = l_doc.Properties().ModelUnitsAndTolerances();
    l_units.m_unit_system.SetUnitSystem(ON::inches);
    EXPECT_TRUE(l_doc.SetModelUnitsAndTolerances(l_units, false));
    CRhinoPointObject* l_point = l_doc.AddPointObject(ON_3dPoint(1, 2, 3));
    // Once attached, the probe data belongs to the point's geometry, so nothing here deletes it.
    EXPECT_TRUE(l_point->AttachGeometryUserData(new FileProbeData(7, 1, fileProbeId(1))));
    // The export writes the selected objects, so whatever should be in the file has to be
    // selected.
    l_point->Select(true, true, true, false);
    if (p_nested) {
      CRhinoCurveObject* l_line =
          l_doc.AddCurveObject(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(5, 0, 0)));
      ON_InstanceDefinition l_def;
      l_def.SetName(L"Bolt");
      ON_SimpleArray<const CRhinoObject*> l_members;
      l_members.Append(l_line);
      const int l_bolt = l_doc.InstanceDefinitionTable().AddInstanceDefinition(l_def, l_members);
      // The line has to exist until the definition has been made from it. Removing it afterwards
      // leaves just the point and the instance as objects of the document.
      l_doc.DeleteObject(l_line);
      // A scale by 2, so the line's end at (5, 0, 0) appears at (10, 0, 0) inside the part. Later
      // tests rely on this factor to check the order of transforms.
      CRhinoInstanceObject* l_instance = l_doc.CreateInstanceObject(l_bolt, ON_Xform(2.0));
      l_instance->Select(true, true, true, false);
    }
    const std::string l_path = path("part.3dm");
    // Failures are reported with EXPECT, because ASSERT returns without a value and cannot be used
    // in a function that returns a string.
    EXPECT_EQ(run("-_Export \"" + l_path + "\" _Enter\n").exitCode, 0);
    // The probe numbers its writes over the whole process.
    const std::string l_written = "FilesProbe WriteDocument export ";
    // A later match overwrites an earlier one, so the number of the most recent export remains
    // even when a test calls partFile more than once.
    for (const std::string& l_record : records())
      if (l_record.find(l_written) != std::string::npos)
        a_exportNumber = l_record.substr(l_record.find(l_written) + l_written.size());
    // The text after the marker still ends with the quote that closes the print record, so 3"
    // becomes 3.
    if (!a_exportNumber.empty() && a_exportNumber.back() == '"') a_exportNumber.pop_back();
    EXPECT_FALSE(a_exportNumber.empty()) << "the probe wrote no record";
    // Without a new document the inches and the definition "Bolt" would still be there, and an
    // insert would meet names already taken.
    host().newDocument();
    return l_path;
  }

  // The leading "!" ends any command still running. The two final Enters accept the default scale
  // and rotation, and the quotes keep a path with spaces in one piece.
  static std::string insertScript(const std::string& p_path, const std::string& p_point) {
    return "!-_Insert _File=_Yes _LinkMode=_Embed \"" + p_path + "\" _Block=_Yes " + p_point +
           " _Enter _Enter\n";
  }

  // Callers take null to mean that there is no such definition. The true leaves deleted
  // definitions out of the search; the undelete check in the naming test passes false to reach
  // one.
  const CRhinoInstanceDefinition* definition(const wchar_t* p_name) {
    const CRhinoInstanceDefinitionTable& l_table = doc().InstanceDefinitionTable();
    return l_table[l_table.FindInstanceDefinition(p_name, true)];
  }

  std::vector<std::string> prints() {
    std::vector<std::string> l_prints;
    // Nested records are indented, so the leading spaces are cut to let tests compare the plain
    // text.
    for (const std::string& l_record : recordsStartingWith("print "))
      l_prints.push_back(l_record.substr(l_record.find_first_not_of(' ')));
    return l_prints;
  }

  std::filesystem::path a_dir;
  // The number the probe plug-in wrote in the last file partFile exported.
  std::string a_exportNumber;
};

// Null stands for a missing object as well as for an object without probe data, so tests check for
// it before they read a_value.
const FileProbeData* probeOf(const CRhinoObject* p_object) {
  return FileProbeData::Cast(p_object ? p_object->GetGeometryUserData(fileProbeId(1)) : nullptr);
}

TEST_F(Blocks, InsertMakesADefinitionOfTheFileKeepingItsUnitsAndUserData) {
  const std::string l_path = partFile();
  // A selected object is already there before the insert, so finding the instance alone selected
  // later proves that the command cleared the old selection.
  doc().AddPointObject(ON_3dPoint(0, 0, 0))->Select(true, true, true, false);
  // Taken after the setup, so that the records of the export and of this point are left out of the
  // comparison below.
  const std::size_t l_start = records().size();
  ASSERT_EQ(run(insertScript(l_path, "10,20,0")).exitCode, 0);

  // The definition is named after the file without its extension: part.3dm gives "part".
  const CRhinoInstanceDefinition* l_def = definition(L"part");
  ASSERT_NE(l_def, nullptr);
  EXPECT_EQ(l_def->m_us.m_unit_system, ON::inches);
  EXPECT_EQ(l_def->m_idef_update_type, ON_InstanceDefinition::linked_and_embedded_def);
  EXPECT_EQ(std::wstring(l_def->m_source_archive.Array()), pf::utf8ToWide(l_path));
  ASSERT_EQ(l_def->ObjectCount(), 1);
  ASSERT_NE(probeOf(l_def->Object(0)), nullptr);
  EXPECT_EQ(probeOf(l_def->Object(0))->a_value, 7);

  // The instance alone is added (the file's objects fire no add) and is the only selection.
  const std::vector<CRhinoObject*> l_selected = doc().SelectedObjects();
  ASSERT_EQ(l_selected.size(), 1u);
  const CRhinoInstanceObject* l_instance = CRhinoInstanceObject::Cast(l_selected[0]);
  ASSERT_NE(l_instance, nullptr);
  EXPECT_EQ(l_instance->InstanceDefinition(), l_def);
  // A bare move is expected: the file is in inches and the model in millimeters, but the ratio of
  // 25.4 does not enter the instance's transform.
  ON_Xform l_expected;
  l_expected.Translation(10, 20, 0);
  EXPECT_EQ(l_instance->InstanceXform(), l_expected);
  std::vector<std::string> l_since;
  for (std::size_t l_i = l_start; l_i < records().size(); ++l_i)
    if (records()[l_i].find("print \"FilesProbe") != std::string::npos)
      l_since.push_back(records()[l_i].substr(records()[l_i].find_first_not_of(' ')));
  // The write number ties this read to the very file that partFile exported. A fixed number would
  // depend on how many exports ran earlier in the process.
  EXPECT_EQ(l_since, (std::vector<std::string>{
                         "print \"FilesProbe OnBeginOpenDocument merge\"",
                         "print \"FilesProbe ReadDocument insert " + a_exportNumber + " export\"",
                         "print \"FilesProbe OnEndOpenDocument merge\"",
                         "print \"FilesProbe OnAddObject #2\""}));
}

TEST_F(Blocks, EachInsertOfAFileGetsANameOfItsOwnAndUndoRemovesIt) {
  const std::string l_path = partFile();
  for (int l_i = 0; l_i < 3; ++l_i) ASSERT_EQ(run(insertScript(l_path, "0,0,0")).exitCode, 0);
  for (const wchar_t* l_name : {L"part", L"part 01", L"part 02"}) {
    SCOPED_TRACE(pf::wideToUtf8(l_name));
    EXPECT_NE(definition(l_name), nullptr);
  }
  // Undo takes back the last insert as a whole, both its instance and its definition "part 02",
  // which leaves two of each.
  ASSERT_EQ(run("-_Undo\n").exitCode, 0);
  CRhinoInstanceDefinitionTable& l_table = doc().InstanceDefinitionTable();
  EXPECT_EQ(l_table.InstanceDefinitionCount(), 2);
  EXPECT_EQ(doc().LiveObjects().size(), 2u);
  // A deleted definition keeps its name taken, so that it can be undeleted.
  ASSERT_TRUE(
      l_table.DeleteInstanceDefinition(l_table.FindInstanceDefinition(L"part"), true, true));
  // "part" is deleted but still holds its name and "part 01" is in use, while the undo above freed
  // "part 02". That is why this insert gets "part 02" and not "part".
  ASSERT_EQ(run(insertScript(l_path, "0,0,0")).exitCode, 0);
  EXPECT_NE(definition(L"part 02"), nullptr);
  // Works because no other definition has taken the name in the meantime.
  EXPECT_TRUE(l_table.UndeleteInstanceDefinition(l_table.FindInstanceDefinition(L"part", false)));
}

TEST_F(Blocks, InsertOfAnExistingDefinitionByNameScaledAndRotated) {
  const std::string l_path = partFile();
  ASSERT_EQ(run(insertScript(l_path, "0,0,0")).exitCode, 0);
  // The words after the name are the point, the scale and the angle in degrees.
  ASSERT_EQ(run("-_Insert \"part\" 1,0,0 2 90\n").exitCode, 0);
  const std::vector<CRhinoObject*> l_selected = doc().SelectedObjects();
  ASSERT_EQ(l_selected.size(), 1u);
  const ON_Xform l_xform = CRhinoInstanceObject::Cast(l_selected[0])->InstanceXform();
  // (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved to (1, 2, 0).
  // The tolerance is there because the cosine of 90 degrees is not exactly 0 in doubles.
  const ON_3dPoint l_moved = l_xform * ON_3dPoint(1, 0, 0);
  EXPECT_NEAR(l_moved.x, 1, 1e-12);
  EXPECT_NEAR(l_moved.y, 2, 1e-12);
  // Inserting by name reuses the definition instead of adding a second one.
  EXPECT_EQ(doc().InstanceDefinitionTable().InstanceDefinitionCount(), 1);
}

TEST_F(Blocks, RefusedInsertsChangeNothing) {
  // The file itself is good, so the rows that use it are refused because of their options or
  // missing input.
  const std::string l_path = partFile();
  struct Row {
    const char* name;
    std::string script;
    int result;
  } const l_rows[] = {
      {"missing file", insertScript(path("absent.3dm"), "0,0,0"), CRhinoCommand::failure},
      {"unknown block", "-_Insert \"nothing\" 0,0,0 _Enter _Enter\n", CRhinoCommand::failure},
      {"linked", "-_Insert _File=_Yes _LinkMode=_Link \"" + l_path + "\" 0,0,0 _Enter _Enter\n",
       CRhinoCommand::failure},
      {"not a block", "-_Insert _File=_Yes \"" + l_path + "\" _Block=_No 0,0,0 _Enter _Enter\n",
       CRhinoCommand::failure},
      {"cancelled at the point", "-_Insert _File=_Yes \"" + l_path + "\"\n", CRhinoCommand::cancel},
  };
  // The document is not renewed between rows, so anything one row left behind would also fail the
  // rows after it.
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    const pf::RunResult l_result = run(l_row.script);
    ASSERT_FALSE(l_result.commands.empty());
    EXPECT_EQ(l_result.commands.front().result, l_row.result);
    EXPECT_EQ(doc().InstanceDefinitionTable().InstanceDefinitionCount(), 0);
    EXPECT_TRUE(doc().LiveObjects().empty());
  }
}

// "@hook Insert": the instance is the object the command adds itself; the definition is kept.
TEST_F(Blocks, HookedInsertDropsFailsOrRepeatsTheInstance) {
  struct Row {
    const char* name;
    const char* hook;
    // The command reports success even when the hook drops the instance, so the result alone does
    // not tell whether an object was added.
    int result;
    size_t instances;
  } const l_rows[] = {
      {"none", "none", CRhinoCommand::success, 0},
      {"fail", "fail", CRhinoCommand::failure, 0},
      {"twice", "twice", CRhinoCommand::success, 2},
  };
  const std::string l_path = partFile();
  // This insert runs before any hook is set, which gives the rows a definition to refer to.
  ASSERT_EQ(run(insertScript(l_path, "0,0,0")).exitCode, 0);
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    doc().UnselectAll();
    // Taken anew for every row, since the instances of earlier rows stay in the document. Objects
    // are told apart by their pointers.
    const std::vector<CRhinoObject*> l_before = doc().LiveObjects();
    // The hook line must come before the command in the same script for it to affect that Insert.
    const pf::RunResult l_result = run(std::string("@hook Insert ") + l_row.hook +
                                       "\n-_Insert \"part\" 1,0,0 _Enter _Enter\n");
    ASSERT_FALSE(l_result.commands.empty());
    EXPECT_EQ(l_result.commands.front().result, l_row.result);
    size_t l_added = 0;
    for (const CRhinoObject* l_object : doc().LiveObjects()) {
      if (std::find(l_before.begin(), l_before.end(), l_object) == l_before.end()) {
        ++l_added;
        EXPECT_NE(CRhinoInstanceObject::Cast(l_object), nullptr);
      }
    }
    EXPECT_EQ(l_added, l_row.instances);
    EXPECT_NE(definition(L"part"), nullptr);
  }
}

TEST_F(Blocks, InsertRunFromPlugInCode) {
  const std::string l_path = partFile();
  // The outer quotes make the whole Insert line one argument of PF_Nested, which is why the path
  // has none of its own here.
  pf::RunResult l_result = run("-PF_Nested \"!-_Insert _File=_Yes _LinkMode=_Embed " + l_path +
                               " _Block=_Yes 0,0,0 _Enter _Enter\"\n");
  ASSERT_EQ(l_result.exitCode, 0);
  // The exit code belongs to the outer command; what the inner script returned can only be read
  // from this print.
  EXPECT_EQ(prints().back(), "print \"RunScript true\"");
  EXPECT_NE(definition(L"part"), nullptr);
  EXPECT_EQ(doc().SelectedObjects().size(), 1u);
}

// Export, Insert and Explode keep the user data; the pieces take the instance's transform and
// fresh ids; a referenced definition cannot be deleted.
TEST_F(Blocks, ExplodeGivesSelectedPiecesOneLevelDeep) {
  const std::string l_path = partFile(true);
  ASSERT_EQ(run(insertScript(l_path, "100,0,0")).exitCode, 0);
  const CRhinoInstanceDefinition* l_part = definition(L"part");
  ASSERT_NE(l_part, nullptr);
  ASSERT_NE(definition(L"Bolt"), nullptr);
  ON_SimpleArray<CRhinoInstanceObject*> l_references;
  EXPECT_EQ(l_part->GetReferences(l_references, 0), 1);
  // The instance just inserted still refers to the definition, and the arguments do not ask for
  // references to be deleted with it.
  EXPECT_FALSE(
      doc().InstanceDefinitionTable().DeleteInstanceDefinition(l_part->Index(), false, false));

  // Drops what the insert logged, so that the next check sees the transforms of the explosion
  // alone.
  probeLog().clear();
  ASSERT_EQ(run("-_Explode\n").exitCode, 0);
  // A single entry: the point's user data is transformed once, along with its geometry.
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"transform 1"}));
  EXPECT_EQ(l_part->GetReferences(l_references, 0), 0);
  // The pieces come in the order of the definition's objects, the point first and the nested
  // instance second.
  const std::vector<CRhinoObject*> l_pieces = doc().SelectedObjects();
  ASSERT_EQ(l_pieces.size(), 2u);
  const CRhinoPointObject* l_point = CRhinoPointObject::Cast(l_pieces[0]);
  ASSERT_NE(l_point, nullptr);
  // The file's point (1, 2, 3) moved by the instance's (100, 0, 0).
  EXPECT_EQ(l_point->Point().point, ON_3dPoint(101, 2, 3));
  ASSERT_NE(probeOf(l_point), nullptr);
  EXPECT_EQ(probeOf(l_point)->a_value, 7);
  EXPECT_NE(l_point->Attributes().m_uuid, l_part->Object(0)->Attributes().m_uuid);
  // The nested instance stays an instance, now placed by both transforms.
  const CRhinoInstanceObject* l_bolt = CRhinoInstanceObject::Cast(l_pieces[1]);
  ASSERT_NE(l_bolt, nullptr);
  EXPECT_EQ(l_bolt->InstanceDefinition(), definition(L"Bolt"));
  // The inner scale applies first: (1, 0, 0) becomes (2, 0, 0) and then (102, 0, 0). The other
  // order would give (202, 0, 0).
  EXPECT_EQ(l_bolt->InstanceXform() * ON_3dPoint(1, 0, 0), ON_3dPoint(102, 0, 0));

  // The exploded point exported keeps its user data and the model's units.
  doc().UnselectAll();
  const_cast<CRhinoPointObject*>(l_point)->Select(true, true, true, false);
  ASSERT_EQ(run("-_Export \"" + path("piece.3dm") + "\" _Enter\n").exitCode, 0);
  // The file is parsed directly rather than opened, so the document and its units play no part in
  // the result.
  const pf::ModelImage l_image = pf::ModelFile::parseFile(path("piece.3dm"));
  ASSERT_EQ(l_image.objects.size(), 1u);
  EXPECT_EQ(l_image.objects[0].userData.size(), 1u);
  // The point came from a file in inches, yet its export carries the units of the model it now
  // lives in.
  EXPECT_EQ(l_image.units.m_unit_system.m_unit_system, ON::millimeters);

  // Nothing selected that is an instance: nothing to do.
  doc().UnselectAll();
  EXPECT_EQ(run("-_Explode\n").commands.back().result, 2);
}

// The inner instance that an explosion leaves selected explodes in turn into its own pieces.
TEST_F(Blocks, ExplodingTheInnerInstanceInTurnGivesItsPieces) {
  ASSERT_EQ(run(insertScript(partFile(true), "100,0,0")).exitCode, 0);
  ASSERT_EQ(run("-_Explode\n").exitCode, 0);
  std::vector<CRhinoObject*> l_pieces = doc().SelectedObjects();
  ASSERT_EQ(l_pieces.size(), 2u);
  ASSERT_NE(CRhinoInstanceObject::Cast(l_pieces[1]), nullptr);
  // The explosion left the point selected too; the second one should start from the inner instance
  // alone.
  doc().UnselectAll();
  l_pieces[1]->Select(true, true, true, false);
  ASSERT_EQ(run("-_Explode\n").exitCode, 0);
  l_pieces = doc().SelectedObjects();
  ASSERT_EQ(l_pieces.size(), 1u);
  const ON_LineCurve* l_line = ON_LineCurve::Cast(l_pieces[0]->Geometry());
  ASSERT_NE(l_line, nullptr);
  // Both levels' transforms: the bolt's scale by 2, then the instance's move.
  EXPECT_EQ(l_line->m_line.from, ON_3dPoint(100, 0, 0));
  // The end (5, 0, 0) is doubled to (10, 0, 0) and then moved by 100.
  EXPECT_EQ(l_line->m_line.to, ON_3dPoint(110, 0, 0));
}

TEST_F(Blocks, NestedDefinitionsOfTheFileGetNamesOfTheirOwn) {
  const std::string l_path = partFile(true);
  ASSERT_EQ(run(insertScript(l_path, "0,0,0")).exitCode, 0);
  ASSERT_EQ(run(insertScript(l_path, "0,0,0")).exitCode, 0);
  const CRhinoInstanceDefinition* l_second = definition(L"part 01");
  ASSERT_NE(l_second, nullptr);
  ASSERT_NE(definition(L"Bolt 01"), nullptr);
  // Index 1 is the nested instance, since the point is the definition's first object.
  const CRhinoInstanceObject* l_nested = CRhinoInstanceObject::Cast(l_second->Object(1));
  ASSERT_NE(l_nested, nullptr);
  // Renaming is not enough: the second part's inner instance must also refer to the new "Bolt 01",
  // or changes to the first "Bolt" would reach both parts.
  EXPECT_EQ(l_nested->InstanceRef().m_instance_definition_uuid, definition(L"Bolt 01")->m_uuid);
}

// Inserts a file at each end of a whole-document open.
class InsertAtOpen : public CRhinoEventWatcher {
 public:
  explicit InsertAtOpen(std::string p_path) : a_path(std::move(p_path)) {
    Register();
    Enable(true);
  }
  // Stops the callbacks before a_path and a_results are destroyed.
  ~InsertAtOpen() override { Enable(false); }
  void OnEndOpenDocument(CRhinoDoc&, const wchar_t*, bool p_merge, bool) override {
    // The Insert run below reads its file as a merge and raises this same event, so without this
    // return it would start itself again without end.
    if (p_merge) return;
    const std::wstring l_script =
        L"!-_Insert _File=_Yes \"" + pf::utf8ToWide(a_path) + L"\" 5,0,0 _Enter _Enter";
    // The outcome is stored for the test to check once the open has returned.
    a_results.push_back(RhinoApp().RunScript(l_script.c_str(), 0));
  }
  std::string a_path;
  std::vector<bool> a_results;
};

TEST_F(Blocks, InsertFromTheEndOfAnOpenWithAndWithoutTheOpenCommand) {
  const std::string l_part = partFile();
  const std::string l_model = path("model.3dm");
  // partFile left an empty document, so the saved model has no definition and "part" can only come
  // from the watcher.
  ASSERT_EQ(run("-_Save \"" + l_model + "\"\n").exitCode, 0);
  // Created after the setup, so that only the opens in the rows trigger it.
  InsertAtOpen l_watcher(l_part);
  struct Row {
    const char* name;
    // A callable lets one row open the model directly and the other through the Open command, so
    // the insert runs both outside and inside a running command.
    std::function<bool()> open;
  } const l_rows[] = {
      {"first document", [&] { return pf::openModel(l_model); }},
      {"Open", [&] { return run("-_Open \"" + l_model + "\"\n").exitCode == 0; }},
  };
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    l_watcher.a_results.clear();
    ASSERT_TRUE(l_row.open());
    // Exactly one true: the watcher ran once for this open, not again for its own merge, and its
    // script succeeded.
    EXPECT_EQ(l_watcher.a_results, std::vector<bool>{true});
    const CRhinoInstanceDefinition* l_def = definition(L"part");
    ASSERT_NE(l_def, nullptr);
    EXPECT_EQ(l_def->m_us.m_unit_system, ON::inches);
    ON_SimpleArray<CRhinoInstanceObject*> l_references;
    // The second open replaces the document of the first, so the name is free again and there is
    // one instance, not two.
    EXPECT_EQ(l_def->GetReferences(l_references, 0), 1);
  }
}

}  // namespace
