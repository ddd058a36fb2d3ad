// The journal: every journaled action undone restores the document, redone reapplies it.
#include "probe_data.h"

#include <platform/host/doc.h>
#include <platform/testing/events.h>
#include <platform/testing/snapshot.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using pf::testing::DocumentSnapshot;
using pf::testing::EventRecorder;

// A document with a few objects and layers to act on.
struct Scene {
  CRhinoDoc doc;
  CRhinoCurveObject* line = nullptr;
  CRhinoBrepObject* tube = nullptr;
  CRhinoPointObject* deletedPoint = nullptr;
  int childLayer = -1;
  int deletedLayer = -1;
  int definition = -1;
  int deletedDefinition = -1;

  // Built with recording off, so the journal is empty when a test starts. Recording is then
  // switched on and the modified flag cleared, so that a record or a set flag found later comes
  // from the test's own edit.
  Scene() {
    doc.EnableUndoRecording(false);
    line = doc.AddCurveObject(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(10, 0, 0)));
    // The copy count of 1 lets the data go along when the geometry is copied; the scaled unit test
    // later finds it on the replacement line and reads its transforms.
    line->AttachGeometryUserData(new DocProbeData(5, 1, probeId(1)));
    tube = doc.AddBrepObject(ON_Brep::Tube(ON_3dPoint(0, 0, 0), ON_3dPoint(0, 0, 100), 10, 12));
    deletedPoint = doc.AddPointObject(ON_3dPoint(1, 1, 1));
    // Deleted here to give the undelete action something to bring back. The pointer is kept
    // because a deleted object stays with the document and is passed to UndeleteObject.
    doc.DeleteObject(deletedPoint);
    ON_Layer l_layer;
    l_layer.SetLayerName(L"Parent");
    int l_parent = doc.m_layer_table.AddLayer(l_layer);
    l_layer.SetLayerName(L"Child");
    // A layer names its parent by id, not by index, so the id is read from the table entry just
    // added.
    l_layer.m_parent_layer_id = doc.m_layer_table[l_parent].m_layer_id;
    childLayer = doc.m_layer_table.AddLayer(l_layer);
    l_layer.SetLayerName(L"Deleted");
    // The same settings object is reused, so the parent must be cleared or this layer would also
    // go under Parent.
    l_layer.m_parent_layer_id = ON_nil_uuid;
    deletedLayer = doc.m_layer_table.AddLayer(l_layer);
    doc.m_layer_table.DeleteLayer(deletedLayer);
    ON_InstanceDefinition l_def;
    l_def.SetName(L"Block");
    ON_SimpleArray<const CRhinoObject*> l_objects;
    l_objects.Append(line);
    l_objects.Append(tube);
    definition = doc.m_instance_definition_table.AddInstanceDefinition(l_def, l_objects);
    l_def.SetName(L"Old block");
    deletedDefinition = doc.m_instance_definition_table.AddInstanceDefinition(l_def, l_objects);
    // Like the deleted point and layer, this gives an undelete action its target; the definition
    // at the other index stays live for the modify, delete and instance actions.
    doc.m_instance_definition_table.DeleteInstanceDefinition(deletedDefinition, false, false);
    doc.EnableUndoRecording(true);
    doc.SetModifiedFlag(false);
  }
};

// One edit for UndoEach. run returns whether the edit succeeded, and name becomes part of the
// test's name, so names must stay distinct after spaces turn into underscores.
struct Action {
  const char* name;
  std::function<bool(Scene&)> run;
};

ON_Xform moveBy(double p_x) {
  ON_Xform l_xform;
  l_xform.Translation(p_x, 0, 0);
  return l_xform;
}

// Each action runs on a fresh Scene inside one open undo record. It must return true and leave a
// document whose snapshot differs from the one before, or the test stops before it reaches Undo.
const Action g_actions[] = {
    {"add", [](Scene& s) { return s.doc.AddPointObject(ON_3dPoint(4, 5, 6)) != nullptr; }},
    {"delete", [](Scene& s) { return s.doc.DeleteObject(s.line); }},
    {"undelete", [](Scene& s) { return s.doc.UndeleteObject(s.deletedPoint); }},
    {"replace",
     [](Scene& s) {
       // Held by the unique_ptr while it is being set up, then released to the document, which
       // takes it over in ReplaceObject.
       auto l_new = std::make_unique<CRhinoCurveObject>();
       l_new->SetCurve(ON_ArcCurve(ON_Circle(ON_3dPoint(0, 0, 0), 3)));
       return s.doc.ReplaceObject(s.line, l_new.release());
     }},
    // A failed edit's rollback: the replacement deleted, the replaced object back in its slot.
    {"replaced object undeleted",
     [](Scene& s) {
       // The transform puts l_new in the line's place under the same id, so l_new has to be
       // deleted before the line can return. The point added at the end is a change that remains,
       // as UndoEach needs the document to differ after the action.
       CRhinoObject* l_new = s.doc.TransformObject(s.line, moveBy(5));
       return l_new && s.doc.DeleteObject(l_new) && s.doc.UndeleteObject(s.line) &&
              s.doc.AddPointObject(ON_3dPoint(7, 7, 7)) != nullptr;
     }},
    {"attributes",
     [](Scene& s) {
       // Changes the layer, name, user string and group in one call, so a single undo step has to
       // restore all four.
       ON_3dmObjectAttributes l_a = s.line->Attributes();
       l_a.m_layer_index = s.childLayer;
       l_a.m_name = L"moved";
       l_a.SetUserString(L"k", L"v");
       l_a.AddToGroup(3);
       return s.line->ModifyAttributes(l_a, true, false);
     }},
    {"transform in place",
     [](Scene& s) { return s.doc.TransformObject(s.line, moveBy(5)) != nullptr; }},
    {"transform copy",
     [](Scene& s) { return s.doc.TransformObject(s.tube, moveBy(5), false) != nullptr; }},
    {"layer add",
     [](Scene& s) {
       ON_Layer l_layer;
       l_layer.SetLayerName(L"New");
       return s.doc.m_layer_table.AddLayer(l_layer) >= 0;
     }},
    {"layer modify",
     [](Scene& s) {
       // Works on a copy of the settings; the table changes only through ModifyLayer. Name, parent
       // and colour change together, so undo must also put the layer back under Parent.
       ON_Layer l_layer = s.doc.m_layer_table[s.childLayer];
       l_layer.SetLayerName(L"Renamed");
       l_layer.m_parent_layer_id = ON_nil_uuid;
       l_layer.SetColor(ON_Color(200, 0, 0));
       return s.doc.m_layer_table.ModifyLayer(l_layer, s.childLayer);
     }},
    {"layer delete", [](Scene& s) { return s.doc.m_layer_table.DeleteLayer(s.childLayer); }},
    {"layer undelete", [](Scene& s) { return s.doc.m_layer_table.UndeleteLayer(s.deletedLayer); }},
    {"current layer",
     [](Scene& s) { return s.doc.m_layer_table.SetCurrentLayerIndex(s.childLayer); }},
    {"units",
     [](Scene& s) {
       // Changes the settings through the properties and without scaling, while the next action
       // goes through the document and rescales the geometry.
       ON_3dmUnitsAndTolerances l_units = s.doc.Properties().ModelUnitsAndTolerances();
       l_units.m_unit_system.SetUnitSystem(ON::meters);
       l_units.m_absolute_tolerance = 0.01;
       return s.doc.Properties().SetModelUnitsAndTolerances(l_units, false);
     }},
    {"units with scaling",
     [](Scene& s) {
       ON_3dmUnitsAndTolerances l_units = s.doc.Properties().ModelUnitsAndTolerances();
       l_units.m_unit_system.SetUnitSystem(ON::meters);
       return s.doc.SetModelUnitsAndTolerances(l_units, true);
     }},
    {"definition add",
     [](Scene& s) {
       ON_InstanceDefinition l_def;
       l_def.SetName(L"New block");
       ON_SimpleArray<const CRhinoObject*> l_objects;
       l_objects.Append(s.line);
       return s.doc.m_instance_definition_table.AddInstanceDefinition(l_def, l_objects) >= 0;
     }},
    {"definition modify",
     [](Scene& s) {
       ON_InstanceDefinition l_def = *s.doc.m_instance_definition_table[s.definition];
       l_def.SetName(L"Renamed block");
       l_def.m_idef_update_type = ON_InstanceDefinition::static_def;
       return s.doc.m_instance_definition_table.ModifyInstanceDefinition(l_def, s.definition);
     }},
    {"definition delete",
     [](Scene& s) {
       return s.doc.m_instance_definition_table.DeleteInstanceDefinition(s.definition, false,
                                                                         false);
     }},
    {"definition undelete",
     [](Scene& s) {
       return s.doc.m_instance_definition_table.UndeleteInstanceDefinition(s.deletedDefinition);
     }},
    {"instance add",
     [](Scene& s) { return s.doc.CreateInstanceObject(s.definition, moveBy(7)) != nullptr; }},
    {"several changes",
     [](Scene& s) {
       // The second transform must start from l_moved, since the first has already replaced the
       // line. Several linked changes in one record make undo depend on going through them in
       // reverse.
       CRhinoObject* l_moved = s.doc.TransformObject(s.line, moveBy(1));
       return l_moved && s.doc.TransformObject(l_moved, moveBy(2)) && s.doc.DeleteObject(s.tube) &&
              s.doc.AddPointObject(ON_3dPoint(0, 0, 0));
     }},
};

class UndoEach : public ::testing::TestWithParam<Action> {};

// Takes a snapshot on each side of the action, then goes undo, redo, undo. The last undo shows
// that a redone record can be undone again, which one undo and redo would not prove.
TEST_P(UndoEach, UndoRestoresAndRedoReappliesTheSnapshot) {
  Scene l_scene;
  CRhinoDoc& l_doc = l_scene.doc;
  DocumentSnapshot l_before(l_doc);
  ASSERT_NE(l_doc.BeginUndoRecord(L"test"), 0u);
  ASSERT_TRUE(GetParam().run(l_scene));
  ASSERT_TRUE(l_doc.EndUndoRecord());
  DocumentSnapshot l_after(l_doc);
  // Without a difference here, an action that did nothing would pass the undo and redo checks
  // below.
  ASSERT_NE(l_after, l_before);
  EXPECT_TRUE(l_doc.Modified());
  EXPECT_EQ(l_doc.UndoRecordCount(), 1);

  ASSERT_TRUE(l_doc.Undo(nullptr));
  // Compares the texts rather than the snapshots, so a failure prints both states.
  EXPECT_EQ(DocumentSnapshot(l_doc).text(), l_before.text());
  EXPECT_EQ(l_doc.UndoRecordCount(), 0);
  EXPECT_EQ(l_doc.RedoRecordCount(), 1);
  // The single record has moved to the redo list, so a second undo finds nothing and must return
  // false.
  EXPECT_FALSE(l_doc.Undo(nullptr));

  ASSERT_TRUE(l_doc.Redo());
  EXPECT_EQ(DocumentSnapshot(l_doc).text(), l_after.text());
  ASSERT_TRUE(l_doc.Undo(nullptr));
  EXPECT_EQ(DocumentSnapshot(l_doc).text(), l_before.text());
}

INSTANTIATE_TEST_SUITE_P(Journal, UndoEach, ::testing::ValuesIn(g_actions),
                         [](const ::testing::TestParamInfo<Action>& p_info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "transform in place" becomes "transform_in_place". The cast matters
                           // because isalnum is undefined for negative char values.
                           std::string l_name;
                           for (const char* l_c = p_info.param.name; *l_c; ++l_c)
                             l_name += std::isalnum(static_cast<unsigned char>(*l_c)) ? *l_c : '_';
                           return l_name;
                         });

// Undo must bring back the very same objects, not copies, and report each step as the inverse of
// the original, last change first. The point was added after the move, so its deletion comes
// before the line's replacement; redo runs in the original order.
TEST(Journal, UndoReinstatesTheSameObjectsWithInverseEvents) {
  Scene l_scene;
  CRhinoDoc& l_doc = l_scene.doc;
  CRhinoCurveObject* l_old = l_scene.line;
  // Taken before the edit; the replacement's and the point's references are taken before the undo,
  // so all three are ready for the expected text.
  std::string l_oldRef = EventRecorder::objectRef(*l_old);
  l_doc.BeginUndoRecord(L"move");
  CRhinoObject* l_new = l_doc.TransformObject(l_old, moveBy(3));
  CRhinoPointObject* l_point = l_doc.AddPointObject(ON_3dPoint(0, 0, 0));
  l_doc.EndUndoRecord();
  std::string l_newRef = EventRecorder::objectRef(*l_new);
  std::string l_pointRef = EventRecorder::objectRef(*l_point);

  // Created after the edits, so it holds the undo's events and not those of the move and the add.
  EventRecorder l_events;
  ASSERT_TRUE(l_doc.Undo());
  EXPECT_EQ(l_events.text(),
            "UndoEvent begin_undo 1\n"
            "OnDeleteObject " +
                l_pointRef +
                "\n"
                "OnReplaceObject " +
                l_newRef + " " + l_oldRef +
                "\n"
                "OnDeleteObject " +
                l_newRef +
                "\n"
                "OnUnDeleteObject " +
                l_oldRef +
                "\n"
                "UndoEvent end_undo 1\n");
  // The replacement has the same id as the object it replaced, so this lookup tells which of the
  // two is in the document: l_old after undo and l_new after redo.
  EXPECT_EQ(l_doc.LookupObject(l_old->Attributes().m_uuid), l_old);
  EXPECT_FALSE(l_old->IsDeleted());
  EXPECT_TRUE(l_new->IsDeleted());
  EXPECT_TRUE(l_point->IsDeleted());

  l_events.clear();
  ASSERT_TRUE(l_doc.Redo());
  EXPECT_EQ(l_events.text(),
            "UndoEvent begin_redo 1\n"
            "OnReplaceObject " +
                l_oldRef + " " + l_newRef +
                "\n"
                "OnDeleteObject " +
                l_oldRef +
                "\n"
                "OnUnDeleteObject " +
                l_newRef +
                "\n"
                "OnUnDeleteObject " +
                l_pointRef +
                "\n"
                "UndoEvent end_redo 1\n");
  EXPECT_EQ(l_doc.LookupObject(l_old->Attributes().m_uuid), l_new);
}

// The event must give the layer held just before the undo as the old value. Child is added after
// the default layer and Parent, so its index is 2 and the text ends in "layer 2->0".
TEST(Journal, AttributeUndoReportsTheAttributesBeforeTheUndo) {
  Scene l_scene;
  CRhinoDoc& l_doc = l_scene.doc;
  l_doc.BeginUndoRecord(L"layer");
  ON_3dmObjectAttributes l_a = l_scene.line->Attributes();
  l_a.m_layer_index = l_scene.childLayer;
  l_scene.line->ModifyAttributes(l_a);
  l_doc.EndUndoRecord();
  EventRecorder l_events;
  l_events.setFilter({"OnModify"});
  l_doc.Undo();
  EXPECT_EQ(l_events.text(), "OnModifyObjectAttributes " + EventRecorder::objectRef(*l_scene.line) +
                                 " layer " + std::to_string(l_scene.childLayer) + "->0\n");
}

TEST(Journal, LayerModifyEventKeepsTheOldParent) {
  Scene l_scene;
  CRhinoLayerTable& l_table = l_scene.doc.m_layer_table;
  // Copied by value before the change, because the table entry no longer holds the old parent
  // afterwards.
  ON_UUID l_parent = l_table[l_scene.childLayer].m_parent_layer_id;
  EventRecorder l_events;
  ON_Layer l_layer = l_table[l_scene.childLayer];
  l_layer.m_parent_layer_id = ON_nil_uuid;
  ASSERT_TRUE(l_table.ModifyLayer(l_layer, l_scene.childLayer));
  // A uuid's text is 36 characters and a terminator, which fits in 40.
  char l_text[40];
  EXPECT_EQ(l_events.text(), "LayerTableEvent modified " + std::to_string(l_scene.childLayer) +
                                 " old-parent=" + ON_UuidToString(l_parent, l_text) + "\n");
  EXPECT_EQ(l_table[l_scene.childLayer].ParentLayer(), nullptr);
}

// A load either replaces the whole table or is refused and leaves it alone. Records keep their
// index, id, parent and deleted state, and loading sends no events and makes no undo record.
TEST(Layers, LoadingReplacesTheTableVerbatim) {
  CRhinoDoc l_doc;
  std::vector<pf::LayerRecord> l_layers(3);
  const wchar_t* l_names[] = {L"Piping network", L"Pipes", L"Old"};
  for (int l_i = 0; l_i < 3; ++l_i) {
    l_layers[l_i].settings.SetLayerName(l_names[l_i]);
    l_layers[l_i].settings.m_layer_id = probeId(100 + l_i);
  }
  l_layers[1].settings.m_parent_layer_id = probeId(100);
  l_layers[2].deleted = true;
  // Made before the refused loads as well, so the empty list checked at the end covers them and
  // the successful one.
  EventRecorder l_events;
  std::vector<pf::LayerRecord> l_bad = l_layers;
  // No record has this id, so the parent cannot be found and the load is refused.
  l_bad[1].settings.m_parent_layer_id = probeId(999);
  EXPECT_FALSE(pf::loadLayers(l_doc, l_bad, 0));
  EXPECT_FALSE(pf::loadLayers(l_doc, l_layers, 2));  // the current layer cannot be deleted
  EXPECT_FALSE(pf::loadLayers(l_doc, {}, 0));
  // The default layer is still the only one, so none of the three refused loads changed the table.
  EXPECT_EQ(l_doc.m_layer_table.LayerCount(), 1);
  ASSERT_TRUE(pf::loadLayers(l_doc, l_layers, 1));
  const CRhinoLayerTable& l_table = l_doc.m_layer_table;
  ASSERT_EQ(l_table.LayerCount(), 3);
  EXPECT_EQ(l_table.CurrentLayerIndex(), 1);
  EXPECT_EQ(l_table[1].ParentLayer(), &l_table[0]);
  EXPECT_EQ(l_table[1].LayerIndex(), 1);
  EXPECT_TRUE(l_table[2].IsDeleted());
  EXPECT_EQ(l_table.FindLayer(probeId(101)), 1);
  EXPECT_TRUE(l_events.events().empty());
  EXPECT_EQ(l_doc.UndoRecordCount(), 0);
}

TEST(Journal, LayerParentsCannotFormACycle) {
  Scene l_scene;
  CRhinoLayerTable& l_table = l_scene.doc.m_layer_table;
  const CRhinoLayer* l_parent = l_table[l_scene.childLayer].ParentLayer();
  ASSERT_NE(l_parent, nullptr);
  ON_Layer l_settings = *l_parent;
  l_settings.m_parent_layer_id = l_table[l_scene.childLayer].m_layer_id;
  // Parent would go under its own child, a cycle of two layers; the next attempt makes it its own
  // parent, a cycle of one.
  EXPECT_FALSE(l_table.ModifyLayer(l_settings, l_parent->LayerIndex()));
  l_settings.m_parent_layer_id = l_parent->m_layer_id;
  EXPECT_FALSE(l_table.ModifyLayer(l_settings, l_parent->LayerIndex()));
  l_settings.m_parent_layer_id = ON_nil_uuid;
  // The same settings with no parent are accepted, which shows that the two refusals came from the
  // parent id alone.
  EXPECT_TRUE(l_table.ModifyLayer(l_settings, l_parent->LayerIndex()));
}

TEST(Journal, RecordingSwitchAndRecords) {
  Scene l_scene;
  CRhinoDoc& l_doc = l_scene.doc;
  EventRecorder l_events;
  l_events.setFilter({"UndoEvent"});

  // Nothing recorded without an open record, or while the switch is off.
  l_doc.AddPointObject(ON_3dPoint(0, 0, 0));
  EXPECT_FALSE(l_doc.UndoRecordingIsActive());
  unsigned int l_serial = l_doc.BeginUndoRecord(L"outer");
  ASSERT_NE(l_serial, 0u);
  EXPECT_EQ(l_doc.BeginUndoRecord(L"nested"), 0u);  // nested commands share the record
  EXPECT_TRUE(l_doc.UndoRecordingIsActive());
  // Returns the state before the call, so switching off gives true here and switching on again
  // below gives false.
  EXPECT_TRUE(l_doc.EnableUndoRecording(false));
  EXPECT_FALSE(l_doc.UndoRecordingIsActive());
  l_doc.AddPointObject(ON_3dPoint(1, 0, 0));
  EXPECT_TRUE(l_doc.CurrentUndoRecord()->IsEmpty());
  EXPECT_FALSE(l_doc.EnableUndoRecording(true));
  EXPECT_TRUE(l_doc.UndoRecordingIsActive());
  // A serial that does not match the open record is refused and leaves it open, so the right
  // serial still closes it on the next line.
  EXPECT_FALSE(l_doc.EndUndoRecord(l_serial + 1));
  EXPECT_TRUE(l_doc.EndUndoRecord(l_serial));
  EXPECT_FALSE(l_doc.EndUndoRecord());
  EXPECT_EQ(l_doc.UndoRecordCount(), 0);  // an empty record is dropped
  EXPECT_FALSE(l_doc.Undo());

  // Two records, undone newest first; a new record clears the redo list.
  for (double l_x : {1.0, 2.0}) {
    l_doc.BeginUndoRecord(L"add");
    l_doc.AddPointObject(ON_3dPoint(l_x, 5, 0));
    l_doc.EndUndoRecord();
  }
  EXPECT_EQ(l_doc.UndoRecordCount(), 2);
  ASSERT_TRUE(l_doc.Undo());
  EXPECT_EQ(l_doc.RedoRecordCount(), 1);
  l_doc.BeginUndoRecord(L"add");
  l_doc.AddPointObject(ON_3dPoint(3, 5, 0));
  l_doc.EndUndoRecord();
  EXPECT_EQ(l_doc.RedoRecordCount(), 0);

  // Clearing drops the closed records and keeps the open one.
  unsigned int l_open = l_doc.BeginUndoRecord(L"open");
  // Drops the undo events logged so far, leaving just the purges to compare.
  l_events.clear();
  l_doc.ClearUndoRecords(false);
  // The empty outer record used serial 1, and the nested call took none. The loop made 2 and 3; 3
  // was undone and then lost when 4 was recorded. The open record is 5, so 2 and 4 are the ones
  // purged.
  EXPECT_EQ(l_events.text(), "UndoEvent purge_record 2\nUndoEvent purge_record 4\n");
  EXPECT_EQ(l_doc.UndoRecordCount(), 0);
  EXPECT_NE(l_doc.CurrentUndoRecord(), nullptr);
  EXPECT_TRUE(l_doc.EndUndoRecord(l_open));
}

TEST(Journal, ScaledUnitChangeTransformsObjectsBeforeOnePropertiesEvent) {
  Scene l_scene;
  CRhinoDoc& l_doc = l_scene.doc;
  EventRecorder l_events;
  l_events.setFilter({"OnDocumentProperties", "OnReplace"});
  ON_3dmUnitsAndTolerances l_units = l_doc.Properties().ModelUnitsAndTolerances();
  l_units.m_unit_system.SetUnitSystem(ON::meters);
  ASSERT_TRUE(l_doc.SetModelUnitsAndTolerances(l_units, true));
  // Two replacements, for the line and the tube, and then one properties event. The deleted point
  // is not replaced.
  ASSERT_EQ(l_events.events().size(), 3u);
  EXPECT_EQ(l_events.events()[2], "OnDocumentPropertiesChanged units=4 absolute=0.001");
  // Scaling replaced the line, so the new object is looked up by the id it shares with the old
  // one.
  CRhinoObject* l_line = l_doc.LookupObject(l_scene.line->Attributes().m_uuid);
  auto* l_data = DocProbeData::Cast(l_line->GetGeometryUserData(probeId(1)));
  ASSERT_EQ(l_data->a_transforms.size(), 1u);
  // Millimetres to metres is a factor of 0.001, applied once to the data as well as the curve, so
  // the line's end moves from x = 10 to 0.01.
  EXPECT_EQ(l_data->a_transforms[0], ON_Xform(0.001));
  EXPECT_EQ(CRhinoObjRef(l_line).Curve()->PointAtEnd(), ON_3dPoint(0.01, 0, 0));
}

}  // namespace
