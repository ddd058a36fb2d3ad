// The model update of a catalog component: the model's placements of its version replaced by
// the catalog's version, at the same ports, joined as before; refused before any change when
// the two versions do not fit; undone, the placements of the model's version come back. The block
// is a point in millimetres, kept by a placed holder definition so that the update finds it again
// without inserting the shape file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <platform/host/modelfile.h>
#include <platform/rhino.h>
#include <boost/make_shared.hpp>

#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "ObjectLinks.h"
#include "component/Model.h"
#include "component/Retired.h"
#include "component/io/UsedComponents.h"
#include "component_doc.h"
#include "hostkit/Doc.h"

namespace tubewright_test {
namespace {

using tw::component::Model;
typedef io::UsedCatalogData<::component::Component*> Used;

std::wstring const g_tee = L"Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_";

class ComponentUpdateTest : public ComponentDocTest {
 protected:
  // A point definition registered as the component's shape; when held, kept by a placed
  // definition that holds an instance of it, and the shape file exists.
  void define(::component::Component const& p, bool p_held = true) {
    int const l_index = definePoint(p, p.get_id());
    if (!p_held) return;
    ON_InstanceDefinition l_holder;
    l_holder.SetName(L"holder");
    ON_SimpleArray<CRhinoObject const*> l_inner;
    CRhinoObject const* const l_instance =
        a_doc.addInstanceObject(l_index, ON_Xform::IdentityTransformation, nullptr);
    l_inner.Append(l_instance);
    int const l_holderIndex =
        a_doc.instanceDefinitionTable().AddInstanceDefinition(l_holder, l_inner);
    a_doc.deleteObject(l_instance);
    a_doc.addInstanceObject(l_holderIndex, ON_Xform::IdentityTransformation, nullptr);
    boost::filesystem::path const l_shape = Model::FilePath(p);
    boost::filesystem::create_directories(l_shape.parent_path());
    std::ofstream(l_shape.string()) << "shape";
  }
  CRhinoObject* place(std::wstring const& p_id, ON_3dVector const& p_at, bool p_piped) {
    ON_Xform l_move;
    l_move.Translation(p_at);
    return Model::AddInstance(*component(p_id), a_doc, l_move, p_piped, 0);
  }
  // The placed components of the document by their first port's centre (x, y rounded).
  std::map<std::pair<long, long>, tw::ComponentUD*> placed() {
    std::map<std::pair<long, long>, tw::ComponentUD*> l_placed;
    CRhinoObjectIterator l_it(a_host, CRhinoObjectIterator::normal_objects);
    for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
      if (tw::ComponentUD* const l_ud = tw::ComponentUD::Get(l_object)) {
        ON_3dPoint const l_c = port(l_ud, 0)->circle.center();
        l_placed[{std::lround(l_c.x), std::lround(l_c.y)}] = l_ud;
      }
    return l_placed;
  }
  // Two joined tees updated to the catalog's version turned a quarter within an undo record
  // (the update failing with ImportFailed when asked), then undone: the placements of the
  // model's version are back and saved.
  void updateThenUndo(bool p_fails) {
    ::component::Component* const l_old = component(g_tee);
    tw::ComponentUD* const l_a = tw::ComponentUD::Get(place(g_tee, {1000, 0, 0}, true));
    tw::ComponentUD* const l_b = tw::ComponentUD::Get(place(g_tee, {1128, 0, 0}, true));
    port(l_a, 1)->connect(port(l_b, 0), a_doc);
    auto const l_versions = teeVersions(3.141592653589793 / 2);
    ASSERT_TRUE(*l_versions.second == l_old);

    a_host.EnableUndoRecording(true);
    unsigned int const l_record = a_host.BeginUndoRecord(L"update", nullptr);
    std::set<ON_UUID> l_ids;
    if (p_fails)
      EXPECT_THROW(Used::UpdateModel(l_versions.first, l_versions.second, a_doc, l_ids),
                   Model::ImportFailed);
    else
      Used::UpdateModel(l_versions.first, l_versions.second, a_doc, l_ids);
    a_host.EndUndoRecord(l_record);
    ASSERT_NE(component(g_tee), l_old);
    ASSERT_TRUE(a_host.Undo());

    std::map<std::pair<long, long>, tw::ComponentUD*> const l_placed = placed();
    ASSERT_EQ(l_placed.size(), 2u);
    for (auto const& l_entry : l_placed) {
      ::component::Component* const l_component = l_entry.second->get_component();
      EXPECT_EQ(l_component, l_old);
      EXPECT_EQ(l_component->get_name(), L"Tees/Equal");
      EXPECT_TRUE(*l_versions.second == l_component);
    }
    EXPECT_EQ(port(l_placed.at({936, 0}), 1)->get_linkedCircle(), port(l_placed.at({1064, 0}), 0));
    // The catalog keeps its version.
    EXPECT_TRUE(::component::isRetired(l_old));
    EXPECT_TRUE(*l_versions.first == component(g_tee));

    Used::WrittenData().reset(new Used::WrittenMap);
    EXPECT_TRUE(
        pf::ModelFile::save(a_host, (folder() / "undone.3dm").string(), CRhinoFileWriteOptions()));
    ASSERT_EQ(Used::WrittenData()->size(), 1u);
    EXPECT_EQ(Used::WrittenData()->begin()->second, l_old);
    Used::WrittenData().reset();
  }
  // The model's record of the tee, and the catalog's: the same ports turned a quarter about z.
  static std::pair<Used::definition_type, Used::definition_type> teeVersions(double p_turn) {
    auto const l_model = boost::make_shared<tw::component::io::Component>(*component(g_tee));
    auto const l_catalog = boost::make_shared<tw::component::io::Component>(*l_model);
    ON_Xform l_turn;
    l_turn.Rotation(p_turn, ON_3dVector(0, 0, 1), ON_3dPoint(0, 0, 0));
    l_catalog->a_circles.clear();
    for (auto const& l_circle : l_model->a_circles) {
      auto const l_turned = boost::make_shared<nominalSize::Circle>(*l_circle);
      l_turned->transform(l_turn);
      l_catalog->a_circles.push_back(l_turned);
    }
    return {l_catalog, l_model};
  }
};

TEST_F(ComponentUpdateTest, PlacementsTakeTheCatalogVersionJoinedAsBefore) {
  define(*component(g_tee));
  define(*component(L"Flanges/WeldNeck150/ND50-ND50-1_-1"), false);
  // Tee A at 1000 joined by its port 1 to tee B's port 0; a flange on B's port 1; a plain
  // instance of the tee apart.
  tw::ComponentUD* const l_a = tw::ComponentUD::Get(place(g_tee, {1000, 0, 0}, true));
  tw::ComponentUD* const l_b = tw::ComponentUD::Get(place(g_tee, {1128, 0, 0}, true));
  tw::ComponentUD* const l_flange =
      tw::ComponentUD::Get(place(L"Flanges/WeldNeck150/ND50-ND50-1_-1", {1192, 0, 0}, true));
  port(l_a, 1)->connect(port(l_b, 0), a_doc);
  port(l_b, 1)->connect(port(l_flange, 0), a_doc);
  place(g_tee, {0, 500, 0}, false);
  ::component::Component* const l_old = component(g_tee);
  auto const l_versions = teeVersions(3.141592653589793 / 2);

  std::set<ON_UUID> l_ids;
  Used::UpdateModel(l_versions.first, l_versions.second, a_doc, l_ids);

  ::component::Component* const l_new = component(g_tee);
  EXPECT_NE(l_new, l_old);
  EXPECT_TRUE(*l_versions.first == l_new);
  std::map<std::pair<long, long>, tw::ComponentUD*> const l_placed = placed();
  ASSERT_EQ(l_placed.size(), 3u);
  tw::ComponentUD* const l_newA = l_placed.at({936, 0});
  tw::ComponentUD* const l_newB = l_placed.at({1064, 0});
  // The flange, its data replaced when its port was let go, joined again.
  tw::ComponentUD* const l_newFlange = l_placed.at({1192, 0});
  EXPECT_EQ(l_newFlange->get_component(), l_flange->get_component());
  EXPECT_EQ(l_newA->get_component(), l_new);
  EXPECT_EQ(l_newB->get_component(), l_new);
  // The ports where the old ones were, in the same order, joined as before.
  EXPECT_NEAR(port(l_newA, 2)->circle.center().DistanceTo(ON_3dPoint(1000, 64, 0)), 0, 1e-9);
  EXPECT_NEAR(port(l_newA, 2)->circle.normal() * ON_3dVector(0, 1, 0), 1, 1e-12);
  EXPECT_EQ(port(l_newA, 1)->get_linkedCircle(), port(l_newB, 0));
  EXPECT_EQ(port(l_newB, 1)->get_linkedCircle(), port(l_newFlange, 0));
  EXPECT_FALSE(port(l_newA, 0)->isLinked());
  // The plain instance turned back by the quarter the catalog's version is turned.
  int l_plain = 0;
  CRhinoObjectIterator l_it(a_host, CRhinoObjectIterator::normal_objects);
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next()) {
    auto const* const l_instance = dynamic_cast<CRhinoInstanceObject const*>(l_object);
    if (!l_instance || tw::ComponentUD::Get(l_object) ||
        l_instance->InstanceDefinition()->Name() == ON_wString(L"holder"))
      continue;
    ++l_plain;
    EXPECT_NEAR((l_instance->InstanceXform() * l_new->get_circles()[2]->center())
                    .DistanceTo(ON_3dPoint(0, 564, 0)),
                0, 1e-9);
  }
  EXPECT_EQ(l_plain, 1);
}

TEST_F(ComponentUpdateTest, VersionsThatDoNotFitChangeNothing) {
  struct Row {
    char const* name;
    bool bent;       // the catalog's version has another port frame
    bool shapeFile;  // the catalog's version has a shape file
  } const l_rows[] = {{"another port frame", true, true}, {"no shape file", false, false}};
  define(*component(g_tee));
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    tw::ComponentUD* const l_a = tw::ComponentUD::Get(place(g_tee, {1000, 0, 0}, true));
    auto l_versions = teeVersions(0);
    if (l_row.bent) l_versions.first->a_circles.pop_back();
    if (!l_row.shapeFile) boost::filesystem::remove(Model::FilePath(*component(g_tee)));
    ::component::Component* const l_old = component(g_tee);
    std::set<ON_UUID> l_ids;
    try {
      Used::UpdateModel(l_versions.first, l_versions.second, a_doc, l_ids);
      ADD_FAILURE() << "no failure";
    } catch (io::UCDupdateFailure const& l_failure) {
      EXPECT_EQ(l_failure.a_description, l_versions.first->description());
    }
    EXPECT_EQ(component(g_tee), l_old);
    EXPECT_EQ(placed().size(), 1u);
    EXPECT_EQ(placed().begin()->second, l_a);
    EXPECT_TRUE(l_ids.empty());
    a_doc.deleteObject(l_a->get_owner());
  }
}

// The placements the update deleted come back through undo, as the designer's Undo or the
// watcher's undo of a failed command brings them: they still name the model's version, which a
// save writes.
TEST_F(ComponentUpdateTest, UndoneUpdateGivesBackTheModelVersionsPlacements) {
  define(*component(g_tee));
  updateThenUndo(false);
  // Redone, the catalog's version is placed again.
  ASSERT_TRUE(a_host.Redo());
  std::map<std::pair<long, long>, tw::ComponentUD*> const l_placed = placed();
  ASSERT_EQ(l_placed.size(), 2u);
  for (auto const& l_entry : l_placed) EXPECT_EQ(l_entry.second->get_component(), component(g_tee));
}

TEST_F(ComponentUpdateTest, UpdateFailingAfterTheDeletionUndone) {
  // No holder: the definition goes with the placements, and the shape file cannot be inserted.
  define(*component(g_tee), false);
  boost::filesystem::path const l_shape = Model::FilePath(*component(g_tee));
  boost::filesystem::create_directories(l_shape.parent_path());
  std::ofstream(l_shape.string()) << "shape";
  updateThenUndo(true);
}

}  // namespace
}  // namespace tubewright_test
