// Descriptions of dressed components: equality, and the circles of parts placed in the main
// component's coordinates.
#include <gtest/gtest.h>

#include "component/Component.h"
#include "component/DressedInfo.h"
#include "support.h"

namespace {

using component::Component;
using component::DressedInfo;
using partkitTest::failsAssertion;

class Dressed : public partkitTest::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    a_valve = make(twtest::sampleComponents()[0], L"valve");
    a_tee = make(twtest::sampleComponents()[2], L"tee");
    // Moves a part by 500 along z, so a centre at (0, 64, 0) lands at (0, 64, 500).
    a_shift.Translation(ON_3dVector(0, 0, 500));
  }
  static ON_3dPoint centre(boost::shared_ptr<nominalSize::Circle> const& p) { return p->center(); }
  Component* a_valve = nullptr;
  Component* a_tee = nullptr;
  ON_Xform a_shift;
};

TEST_F(Dressed, Equality) {
  // Each index pair names a part, then one of its circles. Dressing items count from 0 and the
  // main component comes after the last of them. With one item, {1, 1} is the valve's circle 1 and
  // {0, 0} the tee's circle 0.
  DressedInfo const l_info(a_valve, {{a_tee, a_shift}}, {{{1, 1}, {0, 0}}}, {{1, 0}, {0, 1}});
  ON_Xform l_nudged = a_shift;
  // Entry [2][3] is the shift along z. A double near 500 still resolves 1e-12, so the nudged
  // matrix really differs, and equality must be exact, without a tolerance.
  l_nudged.m_xform[2][3] += 1e-12;
  struct Row {
    char const* name;
    DressedInfo other;
    bool equal;
  };
  // Each unequal row changes a single argument of l_info, so a comparison that skipped that part
  // would fail in its row alone. Both directions are checked below.
  Row const l_rows[] = {
      {"a copy", l_info, true},
      {"another main component",
       DressedInfo(a_tee, {{a_tee, a_shift}}, {{{1, 1}, {0, 0}}}, {{1, 0}, {0, 1}}), false},
      {"a transformation nudged",
       DressedInfo(a_valve, {{a_tee, l_nudged}}, {{{1, 1}, {0, 0}}}, {{1, 0}, {0, 1}}), false},
      {"another connection",
       DressedInfo(a_valve, {{a_tee, a_shift}}, {{{1, 1}, {0, 1}}}, {{1, 0}, {0, 1}}), false},
      {"free circles in another order",
       DressedInfo(a_valve, {{a_tee, a_shift}}, {{{1, 1}, {0, 0}}}, {{0, 1}, {1, 0}}), false},
      {"one more item",
       DressedInfo(a_valve, {{a_tee, a_shift}, {a_tee, a_shift}}, {{{1, 1}, {0, 0}}},
                   {{1, 0}, {0, 1}}),
       false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_info == l_row.other, l_row.equal);
    EXPECT_EQ(l_row.other == l_info, l_row.equal);
  }
  EXPECT_TRUE(l_info == l_info);
  EXPECT_TRUE(DressedInfo::DressingItem() == DressedInfo::DressingItem());
}

TEST_F(Dressed, CirclesInTheMainComponentsCoordinates) {
  // Without dressing items the main component has index 0.
  DressedInfo const l_alone(a_valve, {}, {}, {{0, 1}});
  EXPECT_EQ(centre(l_alone.nc({0, 1})), a_valve->get_circle(1)->center());
  // With two items, the main component has index 2: {2, 0} is the valve's circle 0, and {0, 2} is
  // circle 2 of the shifted tee.
  DressedInfo const l_two(a_valve, {{a_tee, a_shift}, {a_tee, ON_Xform()}}, {}, {});
  EXPECT_TRUE(l_two.circles().empty());
  EXPECT_EQ(centre(l_two.nc({2, 0})), a_valve->get_circle(0)->center());
  EXPECT_EQ(centre(l_two.nc({0, 2})), ON_3dPoint(0, 64, 500));
  EXPECT_EQ(a_tee->get_circle(2)->center(), ON_3dPoint(0, 64, 0));  // the part is unchanged
  // Compares pointers, not positions: a dressing item's circle comes back as a new object, so
  // placing it can't move the tee's own.
  EXPECT_NE(l_two.nc({1, 2}), a_tee->get_circle(2));
  EXPECT_TRUE(failsAssertion(
      [&] {
        l_two.nc({3, 0});
      },
      L"l_itemIndex <= a_dressingItems.size()", L"component/src/DressedInfo.cpp"));
  // The -1 becomes a huge unsigned index, so the one upper bound check catches it too.
  EXPECT_TRUE(failsAssertion(
      [&] {
        l_two.nc({-1, 0});
      },
      L"l_itemIndex <= a_dressingItems.size()", L"component/src/DressedInfo.cpp"));
  EXPECT_TRUE(failsAssertion(
      [&] {
        l_two.nc({0, 3});
      },
      L"p_index < l_circles.size()", L"component/src/Component.cpp"));
  // Null components are accepted when the description is built and are caught only when a circle
  // is asked for: index 0 reaches the null item, index 1 the null main component.
  DressedInfo const l_missing(nullptr, {{nullptr, ON_Xform()}}, {}, {});
  EXPECT_TRUE(failsAssertion(
      [&] {
        l_missing.nc({0, 0});
      },
      L"l_component", L"component/src/DressedInfo.cpp"));
  EXPECT_TRUE(failsAssertion(
      [&] {
        l_missing.nc({1, 0});
      },
      L"l_component", L"component/src/DressedInfo.cpp"));

  std::list<boost::shared_ptr<nominalSize::Circle>> const l_free =
      DressedInfo(a_valve, {{a_tee, a_shift}}, {}, {{0, 2}, {1, 0}}).circles();
  // Stops the test here on a wrong size, since front() and back() are undefined on an empty list.
  ASSERT_EQ(l_free.size(), 2u);
  EXPECT_EQ(centre(l_free.front()), ON_3dPoint(0, 64, 500));
  EXPECT_EQ(centre(l_free.back()), a_valve->get_circle(0)->center());
  EXPECT_EQ(l_free.back()->a_nd, partkitTest::key(50));
}

}  // namespace
