// Object table: add, replace, delete, lookup, duplicate, transform, attributes, iteration.
#include "probe_data.h"

#include <platform/host/doc.h>
#include <platform/host/iterator.h>
#include <platform/testing/events.h>
#include <platform/testing/snapshot.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Checks the object table of a document: which calls it accepts or refuses, and what happens to
// ids, slots, serial numbers, selection, user data and events. Objects come from addLine, already
// placed, or from lineObject, still owned by the test and handed over with release() when a call
// is expected to succeed. Replaced and deleted objects stay readable while the document lives, so
// the tests keep raw pointers to them and compare old with new. The tests on refused transforms
// compare document snapshots taken before and after, and the last test checks that the snapshot
// itself notices changes.
CRhinoCurveObject* addLine(CRhinoDoc& p_doc, double p_x) {
  return p_doc.AddCurveObject(ON_Line(ON_3dPoint(p_x, 0, 0), ON_3dPoint(p_x, 10, 0)));
}

// Makes an object outside any document. A call that may refuse gets the pointer from get(), so the
// test still owns the object; a call that takes it over gets release().
std::unique_ptr<CRhinoCurveObject> lineObject(double p_x) {
  auto l_object = std::make_unique<CRhinoCurveObject>();
  l_object->SetCurve(ON_LineCurve(ON_3dPoint(p_x, 0, 0), ON_3dPoint(p_x, 5, 5)));
  return l_object;
}

TEST(Objects, ReplaceKeepsIdAndSlotAndOldObjectStaysReadable) {
  CRhinoDoc l_doc;
  addLine(l_doc, 0);
  CRhinoCurveObject* l_old = addLine(l_doc, 1);
  addLine(l_doc, 2);
  ASSERT_TRUE(l_old->AttachGeometryUserData(new DocProbeData(7, 1, probeId(1))));
  // Copied before the replacement, so the check does not rely on the old object to supply the id.
  ON_UUID l_id = l_old->Attributes().m_uuid;
  int l_slot = l_doc.ObjectSlot(l_old);

  auto l_new = lineObject(9);
  // The unique_ptr gives up the object in the next call, so the test keeps a raw pointer for the
  // checks.
  CRhinoCurveObject* l_newPtr = l_new.get();
  ASSERT_TRUE(l_doc.ReplaceObject(l_old, l_new.release()));

  EXPECT_EQ(l_newPtr->Attributes().m_uuid, l_id);
  EXPECT_EQ(l_doc.ObjectSlot(l_newPtr), l_slot);
  EXPECT_EQ(l_doc.SlotObject(l_slot), l_newPtr);
  EXPECT_EQ(l_doc.LookupObject(l_id), l_newPtr);
  // The replacement moved into the slot of the old object, so there are still three slots and not
  // four.
  EXPECT_EQ(l_doc.SlotCount(), 3);
  // The old object is deleted but intact.
  EXPECT_TRUE(l_old->IsDeleted());
  EXPECT_EQ(l_old->Attributes().m_uuid, l_id);
  EXPECT_EQ(l_old->Curve()->PointAtStart(), ON_3dPoint(1, 0, 0));
  auto* l_data = DocProbeData::Cast(l_old->GetGeometryUserData(probeId(1)));
  ASSERT_NE(l_data, nullptr);
  EXPECT_EQ(l_data->a_value, 7);
  EXPECT_GT(l_newPtr->RuntimeSerialNumber(), l_old->RuntimeSerialNumber());
}

TEST(Objects, ReplaceRefusals) {
  CRhinoDoc l_doc;
  CRhinoDoc l_other;
  CRhinoCurveObject* l_object = addLine(l_doc, 0);
  CRhinoCurveObject* l_foreign = addLine(l_other, 0);
  auto l_new = lineObject(1);
  // Every refused call leaves l_new with the test, so the same object is offered again further
  // down.
  EXPECT_FALSE(l_doc.ReplaceObject(l_foreign, l_new.get()));  // not in this document
  EXPECT_FALSE(l_doc.ReplaceObject(l_object, l_foreign));     // replacement already placed
  EXPECT_FALSE(l_doc.ReplaceObject(l_object, l_object));
  ON_3dmObjectAttributes l_locked = l_object->Attributes();
  l_locked.SetMode(ON_ObjectKinds::locked_object);
  ASSERT_TRUE(l_object->ModifyAttributes(l_locked));
  EXPECT_FALSE(l_doc.ReplaceObject(l_object, l_new.get()));  // locked
  // The last argument overrides the lock. This call succeeds, so ownership now goes to the
  // document.
  EXPECT_TRUE(l_doc.ReplaceObject(l_object, l_new.release(), true));
  // The temporary is destroyed at the end of this statement, which works because a refused object
  // is not kept.
  EXPECT_FALSE(l_doc.ReplaceObject(l_object, lineObject(2).get(), true));  // already replaced
}

TEST(Objects, LookupFindsLiveObjectsOnly) {
  CRhinoDoc l_doc;
  CRhinoCurveObject* l_a = addLine(l_doc, 0);
  CRhinoCurveObject* l_b = addLine(l_doc, 1);
  ON_UUID l_idA = l_a->Attributes().m_uuid;
  ON_UUID l_idB = l_b->Attributes().m_uuid;
  EXPECT_EQ(l_doc.LookupObject(l_idA), l_a);
  ASSERT_TRUE(l_doc.DeleteObject(l_a));
  EXPECT_EQ(l_doc.LookupObject(l_idA), nullptr);
  EXPECT_EQ(l_doc.LookupObjectByRuntimeSerialNumber(l_a->RuntimeSerialNumber()), nullptr);
  // Deleting an object twice reports failure the second time.
  EXPECT_FALSE(l_doc.DeleteObject(l_a));
  ASSERT_TRUE(l_doc.UndeleteObject(l_a));
  EXPECT_EQ(l_doc.LookupObject(l_idA), l_a);
  // The transformed object replaces l_b under the same id, so looking up that id now gives
  // l_moved, while the serial number of l_b finds nothing.
  CRhinoObject* l_moved = l_doc.TransformObject(l_b, ON_Xform(2.0));
  ASSERT_NE(l_moved, nullptr);
  EXPECT_EQ(l_doc.LookupObject(l_idB), l_moved);
  EXPECT_EQ(l_doc.LookupObjectByRuntimeSerialNumber(l_b->RuntimeSerialNumber()), nullptr);
  EXPECT_EQ(l_doc.LookupObject(ON_nil_uuid), nullptr);
  // The replaced object comes back only once its replacement is deleted.
  EXPECT_FALSE(l_doc.UndeleteObject(l_b));
  ASSERT_TRUE(l_doc.DeleteObject(l_moved));
  ASSERT_TRUE(l_doc.UndeleteObject(l_b));
  EXPECT_EQ(l_doc.LookupObject(l_idB), l_b);
  EXPECT_EQ(l_doc.LookupObjectByRuntimeSerialNumber(l_b->RuntimeSerialNumber()), l_b);
  // l_b is live again under the shared id, and two live objects may not have the same one.
  EXPECT_FALSE(l_doc.UndeleteObject(l_moved));  // its id is taken
}

TEST(Objects, DuplicateCopiesUserDataByCopyCount) {
  CRhinoDoc l_doc;
  CRhinoCurveObject* l_object = addLine(l_doc, 0);
  // The second argument is the copy count. Data with count 0 stays behind and data with 1 or 2 is
  // copied, so the values 1, 2, 3 arrive as 1, 3.
  l_object->AttachGeometryUserData(new DocProbeData(1, 1, probeId(1)));
  l_object->AttachGeometryUserData(new DocProbeData(2, 0, probeId(2)));
  l_object->AttachGeometryUserData(new DocProbeData(3, 2, probeId(3)));
  ON_3dmObjectAttributes l_attributes = l_object->Attributes();
  l_attributes.m_name = L"named";
  l_attributes.SetUserString(L"key", L"value");
  ASSERT_TRUE(l_object->ModifyAttributes(l_attributes));
  l_object->Select(true);

  std::unique_ptr<CRhinoObject> l_copy(l_object->Duplicate());
  ASSERT_NE(l_copy, nullptr);
  EXPECT_EQ(l_copy->Document(), nullptr);
  EXPECT_EQ(l_copy->IsSelected(), 0);
  EXPECT_FALSE(l_copy->IsDeleted());
  // The duplicate keeps the id. It is in no document yet, so this does not clash with the
  // original.
  EXPECT_EQ(l_copy->Attributes().m_uuid, l_object->Attributes().m_uuid);
  EXPECT_TRUE(l_copy->Attributes().IsEqualTo(l_object->Attributes()));
  ON_wString l_value;
  EXPECT_TRUE(l_copy->Attributes().GetUserString(L"key", l_value));
  EXPECT_EQ(l_value, L"value");
  // The geometry must be a copy of its own, otherwise a change to the duplicate would reach the
  // original.
  EXPECT_NE(l_copy->Geometry(), l_object->Geometry());
  std::vector<int> l_values;
  for (ON_UserData* l_data = l_copy->Geometry()->FirstUserData(); l_data; l_data = l_data->Next())
    l_values.push_back(DocProbeData::Cast(l_data)->a_value);
  EXPECT_EQ(l_values, (std::vector<int>{1, 3}));
}

TEST(Objects, TransformCallsEachUserDataAfterTheGeometry) {
  CRhinoDoc l_doc;
  CRhinoCurveObject* l_object = addLine(l_doc, 1);
  l_object->AttachGeometryUserData(new DocProbeData(1, 1, probeId(1)));
  l_object->AttachGeometryUserData(new DocProbeData(2, 1, probeId(2)));
  l_object->Select(true);
  ON_Xform l_move;
  l_move.Translation(0, 0, 4);

  struct Row {
    const char* name;
    bool inPlace;
  };
  for (Row l_row : {Row{"in place", true}, Row{"copy", false}}) {
    SCOPED_TRACE(l_row.name);
    // Looks the source up by id in each row. The first row replaces l_object, so in the second row
    // the id leads to the replacement; l_object is deleted by then but its attributes can still be
    // read.
    CRhinoObject* l_source = l_doc.LookupObject(l_object->Attributes().m_uuid);
    ASSERT_NE(l_source, nullptr);
    CRhinoObject* l_result = l_doc.TransformObject(l_source, l_move, l_row.inPlace);
    ASSERT_NE(l_result, nullptr);
    // The source stays readable after being replaced, so both ends can be compared: z goes from 0
    // to 4 in the first row and from 4 to 8 in the second.
    EXPECT_EQ(CRhinoObjRef(l_result).Curve()->PointAtStart().z,
              CRhinoObjRef(l_source).Curve()->PointAtStart().z + 4);
    for (int l_n : {1, 2}) {
      auto* l_data = DocProbeData::Cast(l_result->GetGeometryUserData(probeId(l_n)));
      ASSERT_NE(l_data, nullptr);
      // User data travels with its history. The first row records one transform; the second copies
      // an object that already carries that one and adds its own, which makes two.
      ASSERT_EQ(l_data->a_transforms.size(), l_row.inPlace ? 1u : 2u);
      EXPECT_EQ(l_data->a_transforms.back(), l_move);
    }
    EXPECT_EQ(l_source->IsDeleted(), l_row.inPlace);
    if (l_row.inPlace) {
      // Moving in place keeps the id, while a copy gets a new one and goes into a new last slot.
      EXPECT_EQ(l_result->Attributes().m_uuid, l_source->Attributes().m_uuid);
      EXPECT_EQ(l_result->IsSelected(), 2);  // a moved selection stays selected
    } else {
      EXPECT_NE(l_result->Attributes().m_uuid, l_source->Attributes().m_uuid);
      EXPECT_EQ(l_doc.ObjectSlot(l_result), l_doc.SlotCount() - 1);
    }
  }
}

TEST(Objects, RefusedTransformLeavesDocumentAndUserDataAlone) {
  CRhinoDoc l_doc;
  CRhinoBrepObject* l_tube =
      l_doc.AddBrepObject(ON_Brep::Tube(ON_3dPoint(0, 0, 0), ON_3dPoint(10, 0, 0), 1, 2));
  ASSERT_NE(l_tube, nullptr);
  l_tube->AttachGeometryUserData(new DocProbeData(1, 1, probeId(1)));
  ON_Xform l_shear;
  // Adds half of y to x. Such a shear is no similarity, so the brep cannot follow it.
  l_shear.m_xform[0][1] = 0.5;
  // The snapshot covers the whole document, so a refusal that had already changed something would
  // show.
  pf::testing::DocumentSnapshot l_before(l_doc);
  EXPECT_EQ(l_doc.TransformObject(l_tube, l_shear), nullptr);
  EXPECT_EQ(pf::testing::DocumentSnapshot(l_doc), l_before);
  // The user data must not hear of a transform that was refused.
  EXPECT_TRUE(DocProbeData::Cast(l_tube->GetGeometryUserData(probeId(1)))->a_transforms.empty());
  EXPECT_FALSE(l_tube->IsDeleted());
}

TEST(Objects, UserDataThrowingDuringATransformRefusesIt) {
  CRhinoDoc l_doc;
  CRhinoCurveObject* l_object = addLine(l_doc, 0);
  auto* l_data = new DocProbeData(1, 1, probeId(1));
  // Makes the user data throw when it is transformed, which happens after the geometry has been
  // transformed. The document must still end up unchanged.
  l_data->a_throwOnTransform = true;
  l_object->AttachGeometryUserData(l_data);
  pf::setHostErrorHandler(nullptr);
  // The list is shared by the whole process. It is cleared here so the count below is right, and
  // again at the end so that no later test finds the entry.
  pf::hostErrors().clear();
  pf::testing::DocumentSnapshot l_before(l_doc);
  EXPECT_EQ(l_doc.TransformObject(l_object, ON_Xform(3.0)), nullptr);
  EXPECT_EQ(pf::testing::DocumentSnapshot(l_doc), l_before);
  ASSERT_EQ(pf::hostErrors().size(), 1u);
  EXPECT_EQ(pf::hostErrors()[0].second, "transform refused by probe");
  pf::hostErrors().clear();
}

TEST(Objects, AddObjectUuidRules) {
  CRhinoDoc l_doc;
  CRhinoCurveObject* l_live = addLine(l_doc, 0);
  CRhinoCurveObject* l_deleted = addLine(l_doc, 1);
  ASSERT_TRUE(l_doc.DeleteObject(l_deleted));
  // An id no object in the document has had.
  ON_UUID l_free = probeId(50);

  struct Row {
    const char* name;
    ON_UUID given;
    bool kept;
  };
  const Row l_rows[] = {
      {"nil gets a fresh id", ON_nil_uuid, false},
      {"id of a live object gets a fresh id", l_live->Attributes().m_uuid, false},
      {"id of a deleted object is kept", l_deleted->Attributes().m_uuid, true},
      {"free id is kept", l_free, true},
  };
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The object is not in a document yet, so ModifyAttributes takes the id as given. The rules
    // are applied only by AddObject.
    auto l_object = lineObject(3);
    ON_3dmObjectAttributes l_attributes;
    l_attributes.m_uuid = l_row.given;
    ASSERT_TRUE(l_object->ModifyAttributes(l_attributes));
    CRhinoCurveObject* l_added = l_object.get();
    ASSERT_TRUE(l_doc.AddObject(l_object.release()));
    ON_UUID l_id = l_added->Attributes().m_uuid;
    EXPECT_TRUE(ON_UuidIsNotNil(l_id));
    // Compares two truths: the id equals the given one exactly in the rows where it should be
    // kept.
    EXPECT_EQ(l_id == l_row.given, l_row.kept);
    EXPECT_EQ(l_doc.LookupObject(l_id), l_added);
    // Even an object that takes the id of a deleted one gets a new slot at the end, not the old
    // slot.
    EXPECT_EQ(l_doc.ObjectSlot(l_added), l_doc.SlotCount() - 1);
  }
  // Refusals: null, an object already in a document.
  EXPECT_FALSE(l_doc.AddObject(nullptr));
  EXPECT_FALSE(l_doc.AddObject(l_live));
}

TEST(Objects, AddedObjectTakesCurrentLayerWhenItsLayerIsUnusable) {
  CRhinoDoc l_doc;
  ON_Layer l_layer;
  l_layer.SetLayerName(L"Second");
  int l_second = l_doc.m_layer_table.AddLayer(l_layer);
  ASSERT_EQ(l_second, 1);
  ASSERT_TRUE(l_doc.m_layer_table.SetCurrentLayerIndex(l_second));
  ON_3dmObjectAttributes l_attributes;
  // There are only the layers 0 and 1, so 42 is out of range and the object falls back to the
  // current layer, 1.
  l_attributes.m_layer_index = 42;
  CRhinoPointObject* l_point = l_doc.AddPointObject(ON_3dPoint(1, 2, 3), &l_attributes);
  ASSERT_NE(l_point, nullptr);
  EXPECT_EQ(l_point->Attributes().m_layer_index, l_second);
  CRhinoPointObject* l_default = l_doc.AddPointObject(ON_3dPoint(1, 2, 3));
  EXPECT_EQ(l_default->Attributes().m_layer_index, l_second);
  // A point with an unset coordinate is not valid, and nothing is added.
  EXPECT_EQ(l_doc.AddPointObject(ON_3dPoint(ON_UNSET_VALUE, 0, 0)), nullptr);
}

TEST(Objects, ModifyAttributesRules) {
  CRhinoDoc l_doc;
  ON_Layer l_layer;
  l_layer.SetLayerName(L"Gone");
  int l_gone = l_doc.m_layer_table.AddLayer(l_layer);
  ASSERT_TRUE(l_doc.m_layer_table.DeleteLayer(l_gone));
  CRhinoCurveObject* l_object = addLine(l_doc, 0);
  pf::testing::EventRecorder l_events;

  ON_3dmObjectAttributes l_attributes = l_object->Attributes();
  // An index below the range, one beyond it and that of a deleted layer. Each is refused as a
  // whole, without an event.
  for (int l_bad : {-1, 5, l_gone}) {
    l_attributes.m_layer_index = l_bad;
    EXPECT_FALSE(l_object->ModifyAttributes(l_attributes)) << l_bad;
  }
  EXPECT_TRUE(l_events.events().empty());
  l_attributes.m_layer_index = 0;
  l_attributes.m_name = L"renamed";
  l_attributes.m_uuid = probeId(9);  // an object keeps its id
  EXPECT_TRUE(l_object->ModifyAttributes(l_attributes, true, true));
  EXPECT_EQ(l_object->Attributes().m_name, L"renamed");
  // The call succeeds and the new name is set, but the foreign id is ignored rather than refused.
  EXPECT_NE(l_object->Attributes().m_uuid, probeId(9));
  EXPECT_EQ(l_events.text(), "OnModifyObjectAttributes " +
                                 pf::testing::EventRecorder::objectRef(*l_object) +
                                 " layer 0->0\n");

  // Outside a document: set, no event.
  l_events.clear();
  auto l_free = lineObject(0);
  // Without a document there is no layer table to check against, so any index is accepted.
  l_attributes.m_layer_index = 77;
  EXPECT_TRUE(l_free->ModifyAttributes(l_attributes));
  EXPECT_EQ(l_free->Attributes().m_layer_index, 77);
  EXPECT_TRUE(l_events.events().empty());

  // A deleted object refuses.
  ASSERT_TRUE(l_doc.DeleteObject(l_object));
  // Layer 0 is valid, so the refusal that follows can only come from the object being deleted.
  l_attributes.m_layer_index = 0;
  EXPECT_FALSE(l_object->ModifyAttributes(l_attributes));
}

TEST(Objects, SelectionFollowsStateAndMode) {
  CRhinoDoc l_doc;
  CRhinoCurveObject* l_a = addLine(l_doc, 0);
  CRhinoCurveObject* l_b = addLine(l_doc, 1);
  // The third argument decides between the two selected states: true gives 2, the persistent one,
  // and false gives 1.
  EXPECT_EQ(l_a->Select(true, true, true, false), 2);
  EXPECT_EQ(l_b->Select(true, true, false, false), 1);
  EXPECT_EQ(l_doc.SelectedObjects().size(), 2u);
  // With true, persistent selections are spared, so only l_b is unselected and the count is 1.
  EXPECT_EQ(l_doc.UnselectAll(true), 1);
  EXPECT_EQ(l_a->IsSelected(), 2);
  EXPECT_EQ(l_doc.UnselectAll(), 1);
  EXPECT_EQ(l_a->IsSelected(), 0);
  // Deleted, hidden or locked objects and objects outside a document stay unselected.
  ASSERT_TRUE(l_doc.HideObject(l_b));
  EXPECT_EQ(l_b->Select(true), 0);
  ASSERT_TRUE(l_doc.ShowObject(l_b));
  EXPECT_EQ(l_b->Select(true), 2);
  ASSERT_TRUE(l_doc.DeleteObject(l_b));
  EXPECT_EQ(l_b->IsSelected(), 0);
  EXPECT_EQ(l_b->Select(true), 0);
  // The object is in no document, so there is no selection it could join.
  EXPECT_EQ(lineObject(0)->Select(true), 0);
}

// The document keeps its selected objects apart: the list follows every change of state and
// is given in document order, also to an iterator over the selection.
TEST(Objects, SelectionListFollowsReplaceUndoModeAndWalks) {
  CRhinoDoc l_doc;
  CRhinoCurveObject* const l_a = addLine(l_doc, 0);
  CRhinoCurveObject* const l_b = addLine(l_doc, 1);
  CRhinoCurveObject* const l_c = addLine(l_doc, 2);
  CRhinoCurveObject* const l_d = addLine(l_doc, 3);
  using V = std::vector<CRhinoObject*>;
  // Walks the document with the selected filter on, so that the iterator can be compared with
  // SelectedObjects.
  auto const l_walk = [&l_doc] {
    CRhinoObjectIterator l_it(l_doc, CRhinoObjectIterator::all_objects,
                              CRhinoObjectIterator::active_and_reference_objects);
    l_it.EnableSelectedFilter();
    V l_found;
    for (CRhinoObject* l_o = l_it.First(); l_o; l_o = l_it.Next()) l_found.push_back(l_o);
    return l_found;
  };
  // Selected in reverse, so that a list kept in the order of selection would fail the check.
  l_d->Select(true);
  l_b->Select(true);
  l_b->Select(true, true, false);  // selecting again changes the state only
  EXPECT_EQ(l_doc.SelectedObjects(), (V{l_b, l_d}));
  EXPECT_EQ(l_walk(), (V{l_b, l_d}));

  // A moved selection stays selected in the slot; the undo brings back the unselected original.
  unsigned int const l_record = l_doc.BeginUndoRecord(L"move");
  CRhinoObject* const l_moved = l_doc.TransformObject(l_b, ON_Xform(2.0));
  // Closes the record so that Undo takes back the transform as one step.
  l_doc.EndUndoRecord(l_record);
  ASSERT_NE(l_moved, nullptr);
  EXPECT_EQ(l_doc.SelectedObjects(), (V{l_moved, l_d}));
  ASSERT_TRUE(l_doc.Undo());
  // The moved object leaves the list with the undo, and l_b returns unselected, so only l_d
  // remains.
  EXPECT_EQ(l_doc.SelectedObjects(), (V{l_d}));
  EXPECT_EQ(l_b->IsSelected(), 0);

  // Locking, deleting and unselecting take objects off the list.
  l_a->Select(true);
  l_c->Select(true);
  ON_3dmObjectAttributes l_locked = l_c->Attributes();
  l_locked.SetMode(ON_ObjectKinds::locked_object);
  ASSERT_TRUE(l_c->ModifyAttributes(l_locked));
  ASSERT_TRUE(l_doc.DeleteObject(l_d));
  EXPECT_EQ(l_doc.SelectedObjects(), (V{l_a}));
  EXPECT_EQ(l_walk(), (V{l_a}));

  // A walk over the selection meets objects selected ahead of it, and not those unselected.
  l_b->Select(true);
  CRhinoObjectIterator l_it(l_doc, CRhinoObjectIterator::all_objects,
                            CRhinoObjectIterator::active_and_reference_objects);
  l_it.EnableSelectedFilter();
  // The walk now stands on l_a while l_b and l_c lie ahead. What is selected or unselected from
  // here on shows whether Next looks at the current state.
  EXPECT_EQ(l_it.First(), l_a);
  l_b->Select(false);
  l_d->Select(true);  // deleted: stays unselected
  CRhinoCurveObject* const l_e = addLine(l_doc, 4);
  l_e->Select(true);
  // l_b was unselected before the walk reached it and is passed over, while l_e, added after the
  // walk began, is found.
  EXPECT_EQ(l_it.Next(), l_e);
  EXPECT_EQ(l_it.Next(), nullptr);
  // Counts l_a and l_e, the two objects still selected.
  EXPECT_EQ(l_doc.UnselectAll(), 2);
  EXPECT_TRUE(l_doc.SelectedObjects().empty());
  EXPECT_TRUE(l_walk().empty());
}

TEST(Objects, LeaderWithTextIsAnAnnotation) {
  CRhinoDoc l_doc;
  ON_Leader2 l_geometry;
  l_geometry.SetPlane(ON_Plane(ON_3dPoint(0, 0, 5), ON_3dVector(0, 0, 1)));
  l_geometry.AppendPoint2d(ON_2dPoint(0, 0));
  l_geometry.AppendPoint2d(ON_2dPoint(3, 4));
  auto l_leader = std::make_unique<CRhinoAnnotationLeader>();
  l_leader->SetLeader(l_geometry);
  EXPECT_TRUE(l_leader->SetString(L"DN 50"));
  EXPECT_FALSE(l_leader->SetString(nullptr));
  // A label has to be a single line. The refusals leave the earlier text in place, as the next
  // check shows.
  EXPECT_FALSE(l_leader->SetString(L"two\nlines"));
  EXPECT_STREQ(l_leader->String(), L"DN 50");
  CRhinoAnnotationLeader* l_added = l_leader.get();
  ASSERT_TRUE(l_doc.AddObject(l_leader.release(), false, false));
  EXPECT_EQ(l_added->ObjectType(), ON_ObjectKinds::annotation_object);
  ON_BoundingBox l_box = l_added->BoundingBox();
  // The points are given in the plane, whose origin has z = 5, so the whole box lies at that
  // height.
  EXPECT_EQ(l_box.m_max.z, 5);
  // The points run from (0, 0) to (3, 4), so the box is 3 wide: the text does not widen it.
  EXPECT_NEAR(l_box.m_max.x - l_box.m_min.x, 3, 1e-12);
  CRhinoObject* l_scaled = l_doc.TransformObject(l_added, ON_Xform(2.0));
  ASSERT_NE(l_scaled, nullptr);
  EXPECT_STREQ(CRhinoAnnotationLeader::Cast(l_scaled)->String(), L"DN 50");
  // The height of 4 is doubled to 8, and the text comes through the transform unchanged.
  EXPECT_NEAR(l_scaled->BoundingBox().m_max.y - l_scaled->BoundingBox().m_min.y, 8, 1e-12);
}

TEST(Objects, IteratorStateCategoryAndFilters) {
  CRhinoDoc l_doc;
  ON_Layer l_layer;
  l_layer.SetLayerName(L"Other");
  int l_other = l_doc.m_layer_table.AddLayer(l_layer);
  CRhinoCurveObject* l_normal = addLine(l_doc, 0);
  CRhinoCurveObject* l_locked = addLine(l_doc, 1);
  CRhinoCurveObject* l_hidden = addLine(l_doc, 2);
  CRhinoCurveObject* l_deleted = addLine(l_doc, 3);
  ON_3dmObjectAttributes l_attributes;
  l_attributes.m_layer_index = l_other;
  CRhinoPointObject* l_onOther = l_doc.AddPointObject(ON_3dPoint(0, 0, 0), &l_attributes);
  auto l_reference = lineObject(4);
  CRhinoCurveObject* l_ref = l_reference.get();
  // Passing true adds the object as a reference object, which a walk over active objects leaves
  // out.
  ASSERT_TRUE(l_doc.AddObject(l_reference.release(), true));
  ON_3dmObjectAttributes l_a = l_locked->Attributes();
  l_a.SetMode(ON_ObjectKinds::locked_object);
  l_locked->ModifyAttributes(l_a);
  l_doc.HideObject(l_hidden);
  l_doc.DeleteObject(l_deleted);
  l_normal->Select(true);
  l_onOther->Select(true);

  auto l_walk = [&](CRhinoObjectIterator& p_it) {
    std::vector<CRhinoObject*> l_found;
    for (CRhinoObject* l_o = p_it.First(); l_o; l_o = p_it.Next()) l_found.push_back(l_o);
    return l_found;
  };
  using V = std::vector<CRhinoObject*>;
  // Normal and locked objects in the active category: the hidden, the deleted and the reference
  // object do not appear in the result.
  CRhinoObjectIterator l_it(l_doc, 3, 1);
  EXPECT_EQ(l_walk(l_it), (V{l_normal, l_locked, l_onOther}));
  l_it.EnableSelectedFilter(true, false);
  EXPECT_EQ(l_walk(l_it), (V{l_normal, l_onOther}));
  // Filters add up. The selection filter is still on, so the object must be selected and also lie
  // on this layer.
  l_it.SetLayerFilter(l_other);
  EXPECT_EQ(l_walk(l_it), (V{l_onOther}));
  CRhinoObjectIterator l_all(l_doc, CRhinoObjectIterator::all_objects,
                             CRhinoObjectIterator::active_and_reference_objects);
  // All six: the normal, locked, hidden and deleted lines, the point on the other layer and the
  // reference line.
  EXPECT_EQ(l_walk(l_all).size(), 6u);
  CRhinoObjectIterator l_refs(l_doc, CRhinoObjectIterator::normal_objects,
                              CRhinoObjectIterator::reference_objects);
  // The reference line is the only normal object outside the active category.
  EXPECT_EQ(l_walk(l_refs), (V{l_ref}));
  CRhinoObjectIterator l_points(l_doc, 3, 1);
  l_points.SetObjectFilter(ON_ObjectKinds::point_object);
  EXPECT_EQ(l_walk(l_points), (V{l_onOther}));
  // Without a document (none active): nothing.
  pf::setActiveDocument(nullptr);
  // This constructor takes no document and relies on the active one, which was just set to null.
  CRhinoObjectIterator l_none(3, 1);
  EXPECT_EQ(l_none.First(), nullptr);
  // A Next before First starts the walk.
  CRhinoObjectIterator l_fresh(l_doc, 3, 1);
  EXPECT_EQ(l_fresh.Next(), l_normal);
}

TEST(Objects, ObjectsOutliveTheirDeletionUntilTheDocumentCloses) {
  CRhinoDoc l_doc;
  CRhinoCurveObject* l_object = addLine(l_doc, 0);
  for (int l_i = 0; l_i < 50; ++l_i) {
    // A scale by 1 changes no coordinates but still replaces the object, so the loop leaves 50
    // replaced objects behind in one slot.
    CRhinoObject* l_next = l_doc.TransformObject(l_object, ON_Xform(1.0));
    ASSERT_NE(l_next, nullptr);
    l_object = static_cast<CRhinoCurveObject*>(l_next);
  }
  EXPECT_EQ(l_doc.SlotCount(), 1);
  CRhinoObjectIterator l_deleted(l_doc, CRhinoObjectIterator::deleted_objects,
                                 CRhinoObjectIterator::active_objects);
  // Although 50 objects were replaced, the walk goes by slots, and the single slot holds a live
  // object.
  EXPECT_EQ(l_deleted.First(), nullptr);  // replaced objects left their slot
}

// The id and serial indices through thousands of objects (so they grow several times) and
// every change of state: lookups answer live objects only, and a fresh id avoids every id the
// document holds or held, deleted and definition geometry included.
TEST(Objects, IndicesFollowManyObjectsThroughEveryChange) {
  CRhinoDoc l_doc;
  // Thousands of changes follow, and no undo is needed for them.
  l_doc.EnableUndoRecording(false);
  std::vector<CRhinoObject*> l_objects;
  for (int l_i = 0; l_i < 3000; ++l_i) l_objects.push_back(addLine(l_doc, l_i));
  // Each id is live through at most one object (a replacement takes its original's id).
  auto l_check = [&](const char* p_when) {
    SCOPED_TRACE(p_when);
    std::map<ON_UUID, CRhinoObject*> l_liveById;
    for (CRhinoObject* l_object : l_objects) {
      // Creates a null entry for an id seen for the first time. If every object with that id is
      // deleted, the entry stays null, which is just what LookupObject should return.
      CRhinoObject*& l_live = l_liveById[l_object->Attributes().m_uuid];
      if (!l_object->IsDeleted()) {
        ASSERT_EQ(l_live, nullptr);
        l_live = l_object;
      }
    }
    for (std::size_t l_i = 0; l_i < l_objects.size(); ++l_i) {
      CRhinoObject* l_object = l_objects[l_i];
      ASSERT_EQ(l_doc.LookupObject(l_object->Attributes().m_uuid),
                l_liveById[l_object->Attributes().m_uuid])
          << l_i;
      ASSERT_EQ(l_doc.LookupObjectByRuntimeSerialNumber(l_object->RuntimeSerialNumber()),
                l_object->IsDeleted() ? nullptr : l_object)
          << l_i;
    }
  };
  l_check("added");
  // Deletes 0, 3, 6 and so on, 1000 of the 3000. The next loop brings back 0, 6, 12, so 3, 9, 15
  // remain deleted.
  for (std::size_t l_i = 0; l_i < l_objects.size(); l_i += 3)
    ASSERT_TRUE(l_doc.DeleteObject(l_objects[l_i]));
  l_check("every third deleted");
  for (std::size_t l_i = 0; l_i < l_objects.size(); l_i += 6)
    ASSERT_TRUE(l_doc.UndeleteObject(l_objects[l_i]));
  l_check("every sixth undeleted");
  // Fixed before the loop because the loop appends to l_objects; without it the replacements would
  // be visited too.
  const std::size_t l_count = l_objects.size();
  for (std::size_t l_i = 1; l_i < l_count; l_i += 5) {
    CRhinoObject* l_old = l_objects[l_i];
    if (l_old->IsDeleted()) continue;
    CRhinoObject* l_new = l_doc.TransformObject(l_old, ON_Xform(1.0));
    ASSERT_NE(l_new, nullptr);
    EXPECT_EQ(l_new->Attributes().m_uuid, l_old->Attributes().m_uuid);
    // The old object stays in the list as well, so the check sees two objects under one id, of
    // which only the new one is live.
    l_objects.push_back(l_new);
  }
  l_check("replaced");
  // A deleted object's id is taken by a new object; undeleting the old one is then refused.
  CRhinoObject* l_deleted = l_objects[3];
  // Index 3 is a multiple of three but not of six, so it was deleted and never brought back.
  ASSERT_TRUE(l_deleted->IsDeleted());
  auto l_object = lineObject(0);
  ON_3dmObjectAttributes l_attributes;
  l_attributes.m_uuid = l_deleted->Attributes().m_uuid;
  ASSERT_TRUE(l_object->ModifyAttributes(l_attributes));
  CRhinoObject* l_taker = l_object.get();
  ASSERT_TRUE(l_doc.AddObject(l_object.release()));
  EXPECT_EQ(l_taker->Attributes().m_uuid, l_deleted->Attributes().m_uuid);
  EXPECT_FALSE(l_doc.UndeleteObject(l_deleted));
  l_objects.push_back(l_taker);
  l_check("a deleted id taken");
  // No object has the serial number 0, nor the number after the one given out last. Both must
  // yield null.
  EXPECT_EQ(l_doc.LookupObjectByRuntimeSerialNumber(0), nullptr);
  EXPECT_EQ(l_doc.LookupObjectByRuntimeSerialNumber(l_taker->RuntimeSerialNumber() + 1), nullptr);

  // The next generated ids, each held already (by a deleted object, by definition geometry):
  // added objects skip them.
  pf::setUuidSeed(77);
  // With the seed set, the generator gives a repeatable sequence. These are the two ids it will
  // give again once the same seed is set a second time.
  ON_UUID l_next[2];
  ASSERT_TRUE(ON_CreateUuid(l_next[0]));
  ASSERT_TRUE(ON_CreateUuid(l_next[1]));
  auto l_held = lineObject(1);
  l_attributes.m_uuid = l_next[0];
  ASSERT_TRUE(l_held->ModifyAttributes(l_attributes));
  CRhinoObject* l_heldObject = l_held.get();
  ASSERT_TRUE(l_doc.AddObject(l_held.release()));
  // The id must stay reserved although the object holding it is deleted.
  ASSERT_TRUE(l_doc.DeleteObject(l_heldObject));
  std::vector<std::unique_ptr<CRhinoObject>> l_geometry;
  l_geometry.push_back(lineObject(2));
  l_attributes.m_uuid = l_next[1];
  ASSERT_TRUE(l_geometry.back()->ModifyAttributes(l_attributes));
  // The second id goes to geometry inside a definition, which is not an object of the document but
  // must block the id all the same.
  ON_InstanceDefinition l_settings;
  l_settings.m_name = L"held";
  ASSERT_GE(
      l_doc.InstanceDefinitionTable().AddInstanceDefinition(l_settings, std::move(l_geometry)), 0);
  // Starts the sequence over, so the new line is offered the first held id, then the second, and
  // has to pass over both.
  pf::setUuidSeed(77);
  CRhinoObject* l_fresh = addLine(l_doc, 5);
  ASSERT_NE(l_fresh, nullptr);
  EXPECT_NE(l_fresh->Attributes().m_uuid, l_next[0]);
  EXPECT_NE(l_fresh->Attributes().m_uuid, l_next[1]);
  // Reserved does not mean found: neither the deleted object nor the definition geometry is
  // returned by the lookup.
  EXPECT_EQ(l_doc.LookupObject(l_next[0]), nullptr);
  EXPECT_EQ(l_doc.LookupObject(l_next[1]), nullptr);
}

}  // namespace

namespace {

// The snapshot sees every kind of change the journal restores (else the undo tests prove
// nothing).
TEST(Snapshot, SeesUserDataBytesUserStringsLayersAndUnits) {
  CRhinoDoc l_doc;
  CRhinoCurveObject* l_object = addLine(l_doc, 0);
  auto* l_data = new DocProbeData(1, 1, probeId(1));
  l_object->AttachGeometryUserData(l_data);
  using pf::testing::DocumentSnapshot;
  DocumentSnapshot l_base(l_doc);
  EXPECT_NE(l_base.text().find("userdata class=DocProbeData"), std::string::npos);
  // Two snapshots of an unchanged document must be equal, otherwise the differences below would
  // mean nothing.
  EXPECT_EQ(DocumentSnapshot(l_doc), l_base);

  // Changes the data directly, without any call on the document, so the difference can only come
  // from the content of the user data.
  l_data->a_value = 2;
  EXPECT_NE(DocumentSnapshot(l_doc), l_base);
  // Put back, so that the next difference comes from the user string alone.
  l_data->a_value = 1;

  ON_3dmObjectAttributes l_attributes = l_object->Attributes();
  l_attributes.SetUserString(L"k", L"v");
  l_object->ModifyAttributes(l_attributes);
  DocumentSnapshot l_withString(l_doc);
  EXPECT_NE(l_withString, l_base);
  EXPECT_NE(l_withString.text().find("\"k\"=\"v\""), std::string::npos);

  ON_Layer l_layer = l_doc.m_layer_table[0];
  l_layer.SetVisible(false);
  l_doc.m_layer_table.ModifyLayer(l_layer, 0);
  // Each step compares with the snapshot just before it and not with l_base, which already
  // differs.
  DocumentSnapshot l_withLayer(l_doc);
  EXPECT_NE(l_withLayer, l_withString);

  ON_3dmUnitsAndTolerances l_units = l_doc.Properties().ModelUnitsAndTolerances();
  l_units.m_angle_tolerance *= 2;
  l_doc.SetModelUnitsAndTolerances(l_units);
  EXPECT_NE(DocumentSnapshot(l_doc), l_withLayer);

  // Selection only with the option (objects on hidden layers cannot be selected).
  EXPECT_EQ(l_object->Select(true), 0);
  // Layer 0 holds the line. Once the layer is visible again, the same Select call succeeds.
  l_layer.SetVisible(true);
  l_doc.m_layer_table.ModifyLayer(l_layer, 0);
  EXPECT_EQ(l_object->Select(true), 2);
  EXPECT_EQ(DocumentSnapshot(l_doc).text().find("selected="), std::string::npos);
  // The same selection state, now written because the options ask for it. Without them, selecting
  // does not make two snapshots differ.
  EXPECT_NE(DocumentSnapshot(l_doc, {true, true}).text().find("selected=2"), std::string::npos);
}

}  // namespace
