// Block definitions: references, containers, deletion rules and instance boxes.
#include <platform/host/doc.h>

#include <gtest/gtest.h>

namespace {

// Builds a document with two block definitions, "inner" holding a tube and "outer" holding an
// instance of "inner", and checks lookup, references, boxes and deletion on them. The constructor
// has to make "inner" first, because the nested instance needs its index. The first definition is
// made from an object in the document, which is then deleted; the second takes over objects the
// caller owns. table refers into doc, so doc must stay declared before it. Each test makes its own
// Blocks and so starts with indices 0 and 1.
struct Blocks {
  CRhinoDoc doc;
  CRhinoInstanceDefinitionTable& table = doc.m_instance_definition_table;
  int inner = -1;
  int outer = -1;

  Blocks() {
    CRhinoBrepObject* l_tube =
        doc.AddBrepObject(ON_Brep::Tube(ON_3dPoint(0, 0, 0), ON_3dPoint(10, 0, 0), 1, 2));
    ON_InstanceDefinition l_def;
    l_def.SetName(L"inner");
    ON_SimpleArray<const CRhinoObject*> l_objects;
    l_objects.Append(l_tube);
    inner = table.AddInstanceDefinition(l_def, l_objects);
    doc.DeleteObject(l_tube);
    // The result is wrapped in a unique_ptr and handed to the definition, so it must not be placed
    // in the document as well.
    CRhinoInstanceObject* l_nested =
        doc.CreateInstanceObject(inner, ON_Xform(), nullptr, nullptr, false, false, false);
    std::vector<std::unique_ptr<CRhinoObject>> l_owned;
    l_owned.emplace_back(l_nested);
    l_def.SetName(L"outer");
    outer = table.AddInstanceDefinition(l_def, std::move(l_owned));
  }
};

TEST(Definitions, ReferencesContainersAndLookups) {
  Blocks l_b;
  ASSERT_EQ(l_b.inner, 0);
  ASSERT_EQ(l_b.outer, 1);
  EXPECT_EQ(l_b.table.FindInstanceDefinition(L"outer"), 1);
  EXPECT_EQ(l_b.table.FindInstanceDefinition(L"missing"), -1);
  ON_Xform l_move;
  l_move.Translation(0, 100, 0);
  CRhinoInstanceObject* l_placed = l_b.doc.CreateInstanceObject(l_b.inner, l_move);
  ASSERT_NE(l_placed, nullptr);
  EXPECT_EQ(l_placed->InstanceDefinition(), l_b.table[l_b.inner]);

  ON_SimpleArray<CRhinoInstanceObject*> l_refs;
  // Only the placed instance counts here; the one nested in "outer" shows up through GetContainers
  // instead.
  EXPECT_EQ(l_b.table[l_b.inner]->GetReferences(l_refs, 0), 1);
  EXPECT_EQ(l_refs[0], l_placed);
  ON_SimpleArray<CRhinoInstanceDefinition*> l_containers;
  EXPECT_EQ(l_b.table[l_b.inner]->GetContainers(l_containers), 1);
  EXPECT_EQ(l_containers[0]->Index(), l_b.outer);
  EXPECT_EQ(l_b.table[l_b.outer]->GetContainers(l_containers), 0);

  // The instance box is the definition geometry placed.
  ON_BoundingBox l_box = l_placed->BoundingBox();
  // The tube spans x 0 to 10 with outer radius 2. Moved by 100 in y, it covers y 98 to 102.
  EXPECT_EQ(l_box.m_min, ON_3dPoint(0, 98, -2));
  EXPECT_EQ(l_box.m_max, ON_3dPoint(10, 102, 2));
  CRhinoInstanceObject* l_outer = l_b.doc.CreateInstanceObject(l_b.outer, ON_Xform(2.0));
  ASSERT_NE(l_outer, nullptr);
  // The scale of 2 passes through the nested instance: 10 becomes 20 and the radius 2 becomes 4.
  EXPECT_EQ(l_outer->BoundingBox().m_max, ON_3dPoint(20, 4, 4));
}

TEST(Definitions, DeletionIsRefusedWhileReferenced) {
  Blocks l_b;
  CRhinoInstanceObject* l_placed = l_b.doc.CreateInstanceObject(l_b.inner, ON_Xform());
  ASSERT_NE(l_placed, nullptr);
  EXPECT_FALSE(l_b.table.DeleteInstanceDefinition(l_b.inner, false, false));
  // With true as second argument the definition goes together with its placed instance.
  EXPECT_TRUE(l_b.table.DeleteInstanceDefinition(l_b.inner, true, false));
  EXPECT_TRUE(l_placed->IsDeleted());
  EXPECT_TRUE(l_b.table[l_b.inner]->IsDeleted());
  EXPECT_EQ(l_b.table.FindInstanceDefinition(L"inner"), -1);
  // Passing false makes the lookup include deleted definitions, and the index is still the old
  // one.
  EXPECT_EQ(l_b.table.FindInstanceDefinition(L"inner", false), l_b.inner);
  EXPECT_EQ(l_b.doc.CreateInstanceObject(l_b.inner, ON_Xform()), nullptr);
  // A deleted definition frees its name until it is undeleted.
  ON_InstanceDefinition l_def;
  l_def.SetName(L"inner");
  ON_SimpleArray<const CRhinoObject*> l_none;
  int l_again = l_b.table.AddInstanceDefinition(l_def, l_none);
  // The deleted definition keeps index 0, so the new one is appended after 0 and 1.
  EXPECT_EQ(l_again, 2);
  EXPECT_FALSE(l_b.table.UndeleteInstanceDefinition(l_b.inner));
  EXPECT_EQ(l_b.table.AddInstanceDefinition(l_def, l_none), -1);
}

}  // namespace
