// Placed components and their block definitions: the registry rebuilt from a document, a dressed
// component inserted as plain instances and described from placed ones, and the catalog circle
// of a placed port. The definitions are a point each, in millimetres.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include <platform/rhino.h>

#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "ObjectLinks.h"
#include "component/Model.h"
#include "component_doc.h"
#include "hostkit/Doc.h"
#include "on/Circle.h"

namespace tubewright_test {
namespace {

using tw::component::Model;

std::wstring const g_valve = L"Valves/Gate150/ND50-ND50-1_-1";
std::wstring const g_flange = L"Flanges/WeldNeck150/ND50-ND50-1_-1";

class ComponentModelTest : public ComponentDocTest {
 protected:
  void SetUp() override {
    ComponentDocTest::SetUp();
    for (std::wstring const& l_id : {g_valve, g_flange})
      a_index[l_id] = definePoint(*component(l_id), L"shape " + std::to_wstring(a_index.size()));
  }
  // The component placed with its piping data, moved along x.
  tw::ComponentUD* place(std::wstring const& p_id, double p_x) {
    ON_Xform l_move;
    l_move.Translation(ON_3dVector(p_x, 0, 0));
    return tw::ComponentUD::Get(Model::AddInstance(*component(p_id), a_doc, l_move, true, 0));
  }

  std::map<std::wstring, int> a_index;
};

TEST_F(ComponentModelTest, DressedInfoOfPlacedComponents) {
  // A valve at 1000 with a flange joined on its circle 0; another flange apart.
  tw::ComponentUD* const l_valve = place(g_valve, 1000);
  tw::ComponentUD* const l_joined = place(g_flange, 1000 - 89 - 62);
  tw::ComponentUD* const l_apart = place(g_flange, 3000);
  port(l_joined, 1)->connect(port(l_valve, 0), a_doc);
  std::set<tw::ComponentUD const*> const l_others{l_joined, l_apart};
  std::unique_ptr<::component::DressedInfo> const l_info(
      Model::BuildDressedInfo(*l_valve, l_others));
  EXPECT_EQ(l_info->a_mainComponent, component(g_valve));
  // The others in set order, placed relative to the main component.
  ASSERT_EQ(l_info->a_dressingItems.size(), 2u);
  int const l_joinedIndex = *l_others.begin() == l_joined ? 0 : 1;
  auto const l_item = std::next(l_info->a_dressingItems.begin(), l_joinedIndex);
  EXPECT_EQ(l_item->a_component, component(g_flange));
  EXPECT_NEAR((l_item->a_transformation * ON_3dPoint(0, 0, 0)).DistanceTo(ON_3dPoint(-151, 0, 0)),
              0.0, 1e-9);
  // One joint, the main component last; every other circle free.
  ASSERT_EQ(l_info->a_connections.size(), 1u);
  std::set<::component::DressedInfo::CircleRef> const l_joint{l_info->a_connections.front().first,
                                                              l_info->a_connections.front().second};
  EXPECT_EQ(l_joint, (std::set<::component::DressedInfo::CircleRef>{{l_joinedIndex, 1}, {2, 0}}));
  std::set<::component::DressedInfo::CircleRef> const l_free(l_info->a_freeCCs.begin(),
                                                             l_info->a_freeCCs.end());
  EXPECT_EQ(l_info->a_freeCCs.size(), 4u);
  EXPECT_EQ(l_free,
            (std::set<::component::DressedInfo::CircleRef>{
                {l_joinedIndex, 0}, {1 - l_joinedIndex, 0}, {1 - l_joinedIndex, 1}, {2, 1}}));
}

TEST_F(ComponentModelTest, DressingInsertedAsSelectedPlainInstances) {
  ::component::Component const* const l_dressed = component(L"Valves/Gate150WN/ND50-ND50-1_-1");
  Model::InsertDressing(*l_dressed->get_dressedInfo(), a_doc);
  std::multiset<std::pair<int, long>> l_placed;
  CRhinoObjectIterator l_it(a_host, CRhinoObjectIterator::normal_objects);
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next()) {
    auto const* const l_instance = dynamic_cast<CRhinoInstanceObject const*>(l_object);
    ASSERT_TRUE(l_instance);
    EXPECT_TRUE(l_object->IsSelected());
    EXPECT_FALSE(tw::ComponentUD::Get(l_object));
    l_placed.emplace(l_instance->InstanceDefinition()->Index(),
                     std::lround((l_instance->InstanceXform() * ON_3dPoint(0, 0, 0)).x));
  }
  EXPECT_EQ(l_placed,
            (std::multiset<std::pair<int, long>>{
                {a_index[g_valve], 0}, {a_index[g_flange], -89}, {a_index[g_flange], 89}}));
}

TEST_F(ComponentModelTest, RegistryRebuiltAndCatalogCircles) {
  tw::ComponentUD* const l_valve = place(g_valve, 500);
  Model::Clear();
  EXPECT_FALSE(Model::Has_Definition(g_valve, a_doc));
  Model::RefreshBlocks();
  EXPECT_TRUE(Model::Has_Definition(g_valve, a_doc));
  EXPECT_FALSE(Model::Has_Definition(g_flange, a_doc));
  EXPECT_NEAR(Model::Get_InstanceXform(*l_valve)[0][3], 500.0, 1e-12);
  // The catalog's circle of the placed port, in the catalog's frame.
  nominalSize::Circle const l_circle =
      Model::Get_CatalogCircle(component(g_valve), port(l_valve, 1));
  EXPECT_EQ(l_circle.compare(*component(g_valve)->get_circles()[1]), on::Circle::Same);
  EXPECT_EQ(
      twtest::assertionOf([&] { Model::Get_CatalogCircle(component(g_flange), port(l_valve, 0)); }),
      L"l_data->get_componentId() == p->id()");
}

TEST_F(ComponentModelTest, ComponentDataCountedWhileTheyLive) {
  std::size_t const l_before = tw::ComponentUD::Get_LiveCount();
  place(g_valve, 500);
  EXPECT_EQ(l_before + 1, tw::ComponentUD::Get_LiveCount());
  {
    tw::ComponentUD const l_unattached;
    EXPECT_EQ(l_before + 2, tw::ComponentUD::Get_LiveCount());
  }
  EXPECT_EQ(l_before + 1, tw::ComponentUD::Get_LiveCount());
  // With the one placed alive, the refresh still finds it.
  Model::Clear();
  Model::RefreshBlocks();
  EXPECT_TRUE(Model::Has_Definition(g_valve, a_doc));
}

}  // namespace
}  // namespace tubewright_test
