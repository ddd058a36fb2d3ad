// The sizes of a dressed item: the dressing tree of a description, and the placements of each
// variant's parts found by walking the joints from the main component, on small families of
// straight two-port parts whose lengths grow with their size.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

#include <boost/pointer_cast.hpp>

#include "DressingTree.h"
#include "TransformationMatcher.h"
#include "catalog_support.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Family.h"

namespace tubewright_test {
namespace {

using ::component::DressedInfo;
using dressing::CompositeComponent;

ON_Xform translation(double p_x) {
  ON_Xform l_xform;
  l_xform.Translation(ON_3dVector(p_x, 0, 0));
  return l_xform;
}

std::string text(ON_Xform const& p) {
  std::string l_text;
  for (int l_row = 0; l_row < 3; ++l_row)
    for (int l_column = 0; l_column < 4; ++l_column) {
      double const l_value =
          std::fabs(p.m_xform[l_row][l_column]) < 1e-9 ? 0.0 : p.m_xform[l_row][l_column];
      l_text += (l_text.empty() ? "" : " ") +
                std::to_string(static_cast<long long>(std::lround(l_value)));
    }
  return l_text;
}

class VariantsTest : public CatalogFolderTest {
 protected:
  // A straight part of the family, both ends of the size, its ends at -half and +half on x.
  static ::component::Component* part(std::wstring const& p_family, unsigned p_dn, double p_half) {
    std::wstring const l_id = p_family + L"/" + std::to_wstring(p_dn);
    auto const& l_components = ::component::Component::Get_Instances();
    if (l_components.count(l_id)) return l_components.at(l_id);
    std::list<nominalSize::Circle> const l_circles{
        nominalSize::Circle(ON_Plane(ON_3dPoint(-p_half, 0, 0), ON_3dVector(-1, 0, 0)), dn(p_dn)),
        nominalSize::Circle(ON_Plane(ON_3dPoint(p_half, 0, 0), ON_3dVector(1, 0, 0)), dn(p_dn))};
    return new ::component::Component(::component::Family::Get_Instance(p_family), l_circles,
                                      ON_UnitSystem(ON::millimeters), l_id);
  }
  // Families: the main M (DN 50 half 100, DN 80 half 150), the parts P (50: 60, 80: 90) and
  // Q (50: 20, 80: 30), and R, whose DN 80 member has a DN 50 end.
  void SetUp() override {
    CatalogFolderTest::SetUp();
    a_m50 = part(L"T/M", 50, 100);
    part(L"T/M", 80, 150);
    a_p50 = part(L"T/P", 50, 60);
    part(L"T/P", 80, 90);
    a_q50 = part(L"T/Q", 50, 20);
    part(L"T/Q", 80, 30);
  }
  // The variant of the tree whose free sizes are all DN 80.
  static boost::shared_ptr<CompositeComponent> variant80(CompositeComponent& p_tree) {
    for (auto const& l_entry : *p_tree.variants())
      if (l_entry.first.front() == dn(80))
        return boost::dynamic_pointer_cast<CompositeComponent>(l_entry.second);
    return {};
  }

  ::component::Component* a_m50 = nullptr;
  ::component::Component* a_p50 = nullptr;
  ::component::Component* a_q50 = nullptr;
};

// P joined to the main's end at +100 (P's end 0 there), Q joined to P's far end.
DressedInfo chain(::component::Component* p_main, ::component::Component* p_p,
                  ::component::Component* p_q, bool p_qFirst) {
  DressedInfo::DressingItems l_items;
  DressedInfo::Connections l_joints;
  if (p_qFirst) {
    // Q is item 0, joined only to P (item 1), which is placed after it.
    l_items = {{p_q, translation(240)}, {p_p, translation(160)}};
    l_joints = {{{0, 0}, {1, 1}}, {{2, 1}, {1, 0}}};
    return DressedInfo(p_main, l_items, l_joints, {{2, 0}, {0, 1}});
  }
  l_items = {{p_p, translation(160)}, {p_q, translation(240)}};
  l_joints = {{{2, 1}, {0, 0}}, {{0, 1}, {1, 0}}};
  return DressedInfo(p_main, l_items, l_joints, {{2, 0}, {1, 1}});
}

TEST_F(VariantsTest, TreeGroupsEachPartWithItsFamilysSizes) {
  DressedInfo const l_info = chain(a_m50, a_p50, a_q50, false);
  boost::shared_ptr<CompositeComponent> const l_tree = tw::buildDressingTree(l_info);
  ASSERT_EQ(l_tree->a_subs.size(), 3u);
  std::vector<bool> l_main;
  for (auto const& l_sub : l_tree->a_subs) {
    auto const l_node = boost::dynamic_pointer_cast<dressing::ElementaryComponent>(l_sub);
    ASSERT_TRUE(l_node);
    l_main.push_back(l_node->a_isMain);
    EXPECT_EQ(l_node->get_sibling()->size(), 2u);
  }
  EXPECT_EQ(l_main, (std::vector<bool>{false, false, true}));
  // The group's own sizes and one variant.
  EXPECT_EQ(l_tree->variants()->size(), 2u);
  EXPECT_TRUE(variant80(*l_tree));
  EXPECT_THROW(tw::buildDressingTree(DressedInfo(a_m50, {{a_p50, translation(160)}}, {}, {})),
               TW_error::TW_Exception);
}

TEST_F(VariantsTest, MatchConnectionMovesThePartOntoTheCircleItIsJoinedTo) {
  DressedInfo const l_info = chain(a_m50, a_p50, a_q50, false);
  boost::shared_ptr<CompositeComponent> const l_tree = tw::buildDressingTree(l_info);
  boost::shared_ptr<CompositeComponent> const l_variant = variant80(*l_tree);
  ASSERT_TRUE(l_variant);
  auto const l_sub = [&l_tree](std::size_t p) {
    return *std::next(l_tree->a_subs.begin(), static_cast<long>(p));
  };
  tw::TransformationMatcher::Placements const l_origin{{l_sub(0).get(), translation(160)},
                                                       {l_sub(1).get(), translation(240)}};
  tw::TransformationMatcher l_matcher(*l_tree, *l_variant, l_origin);
  struct Row {
    char const* name;
    tw::TransformationMatcher::End from, to;
    std::string placement;
  };
  for (Row const& l_row : {
           // M80's end at +150, P80's end 0 at -90.
           Row{"from the main", {l_sub(2), 1}, {l_sub(0), 0}, "1 0 0 240 0 1 0 0 0 0 1 0"},
           // P not placed yet: its own frame; Q80's end 0 at -30 onto P80's end at +90.
           Row{"from an unplaced part", {l_sub(0), 1}, {l_sub(1), 0}, "1 0 0 120 0 1 0 0 0 0 1 0"},
       }) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(text(l_matcher.matchConnection(l_row.from, l_row.to)), l_row.placement);
  }
  // A main part is never placed by a joint; circles that do not face each other are refused.
  EXPECT_THROW(l_matcher.matchConnection({l_sub(0), 0}, {l_sub(2), 1}), TW_error::TW_Exception);
  EXPECT_THROW(l_matcher.matchConnection({l_sub(2), 1}, {l_sub(0), 1}), TW_error::TW_Exception);
}

TEST_F(VariantsTest, RecordKeepsTheFirstPlacementAndChecksAgreement) {
  DressedInfo const l_info = chain(a_m50, a_p50, a_q50, false);
  boost::shared_ptr<CompositeComponent> const l_tree = tw::buildDressingTree(l_info);
  boost::shared_ptr<CompositeComponent> const l_variant = variant80(*l_tree);
  ASSERT_TRUE(l_variant);
  dressing::Component const* const l_p = l_tree->a_subs.front().get();
  struct Row {
    char const* name;
    ON_Xform second;
    bool agrees;
  };
  ON_Xform l_turned = translation(240);
  l_turned.m_xform[0][1] = 1e-6;
  for (Row const& l_row : {
           Row{"the same", translation(240), true},
           // Millimetre rounding of the translation is within the tolerance.
           Row{"translation rounded", translation(240 + 1e-7), true},
           Row{"translation off", translation(241), false},
           Row{"rotation off", l_turned, false},
       }) {
    SCOPED_TRACE(l_row.name);
    tw::TransformationMatcher l_matcher(*l_tree, *l_variant, {});
    l_matcher.record(l_p, translation(240));
    if (l_row.agrees) {
      EXPECT_NO_THROW(l_matcher.record(l_p, l_row.second));
    } else {
      EXPECT_THROW(l_matcher.record(l_p, l_row.second), TW_error::TW_Exception);
    }
  }
}

TEST_F(VariantsTest, ComputeTransformationsWalksTheJointsFromTheMain) {
  struct Row {
    char const* name;
    bool qFirst;
    bool loop;
    std::vector<std::string> placements;
  };
  for (Row const& l_row : {
           Row{"chain in item order",
               false,
               false,
               {"1 0 0 240 0 1 0 0 0 0 1 0", "1 0 0 360 0 1 0 0 0 0 1 0"}},
           Row{"a part joined only to one placed after it",
               true,
               false,
               {"1 0 0 360 0 1 0 0 0 0 1 0", "1 0 0 240 0 1 0 0 0 0 1 0"}},
           Row{"a loop of joints agrees",
               false,
               true,
               {"1 0 0 240 0 1 0 0 0 0 1 0", "1 0 0 360 0 1 0 0 0 0 1 0"}},
       }) {
    SCOPED_TRACE(l_row.name);
    DressedInfo l_info = chain(a_m50, a_p50, a_q50, l_row.qFirst);
    // The same joint twice closes a loop: its second computation must agree.
    if (l_row.loop) l_info.a_connections.push_back(l_info.a_connections.back());
    boost::shared_ptr<CompositeComponent> const l_tree = tw::buildDressingTree(l_info);
    boost::shared_ptr<CompositeComponent> const l_variant = variant80(*l_tree);
    ASSERT_TRUE(l_variant);
    DressedInfo const l_sized = tw::buildVariantInfo(*l_tree, *l_variant, l_info);
    std::vector<std::string> l_placements;
    for (DressedInfo::DressingItem const& l_item : l_sized.a_dressingItems)
      l_placements.push_back(text(l_item.a_transformation));
    EXPECT_EQ(l_placements, l_row.placements);
    EXPECT_EQ(l_sized.a_mainComponent->get_id(), L"T/M/80");
    EXPECT_EQ(l_sized.a_connections, l_info.a_connections);
    EXPECT_EQ(l_sized.a_freeCCs, l_info.a_freeCCs);
  }
}

// A joint that the walk from the main component cannot reach.
TEST_F(VariantsTest, UnreachedJointIsRefused) {
  DressedInfo l_info = chain(a_m50, a_p50, a_q50, false);
  l_info.a_connections.pop_front();
  l_info.a_freeCCs = {{2, 0}, {2, 1}, {0, 0}, {1, 1}};
  boost::shared_ptr<CompositeComponent> const l_tree = tw::buildDressingTree(l_info);
  tw::TransformationMatcher::Placements l_origin;
  for (auto const& l_sub : l_tree->a_subs)
    l_origin.emplace(l_sub.get(), ON_Xform::IdentityTransformation);
  tw::TransformationMatcher l_matcher(*l_tree, *l_tree, l_origin);
  EXPECT_THROW(l_matcher.computeTransformations(), TW_error::TW_Exception);
}

}  // namespace
}  // namespace tubewright_test
