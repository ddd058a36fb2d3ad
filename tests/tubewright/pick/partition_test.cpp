// Snap zones and their partition: crossings carry the tools of every zone that meets there,
// every other piece its own zone's tools.
#include <gtest/gtest.h>

#include <cmath>

#include "../../support/Assertion.h"
#include "on/intersection/ClassId.h"
#include "pick/SingleSnapZone.h"
#include "support.h"

namespace {

using namespace picktest;
using pick::SnapZoneList;

// The zones come from a function so that they are built when their row runs: partitioning may add
// tools to the zones it is given. The expected texts are compared in order, so a row also fixes
// the sequence of the result.
struct PartitionCase {
  const char* name;
  std::function<SnapZoneList()> zones;
  std::vector<std::string> expected;
};

// Kept at namespace scope so that the row lambdas can use them without capturing. Sharing them is
// harmless here, as partitioning changes the zones' tool lists and not the tools.
ToolPtr const A = tool("A");
ToolPtr const B = tool("B");
ToolPtr const C = tool("C");

// Zones that meet others come first, in list order, each giving its crossings and then its
// remaining pieces. A crossing is therefore listed once for each zone through it. For the lines
// crossing at x = 5, A gives the point and the pieces 0 to 5 and 5 to 10, then B gives the point
// again and its own two pieces. In the last row the point at 10 touches only the end of A's
// segment, so the segment stays whole with no zero-length piece.
TEST(Partition, Table) {
  std::vector<PartitionCase> const l_cases = {
      {"no zone", [] { return SnapZoneList(); }, {}},
      {"one zone",
       [] {
         return SnapZoneList{segment({0, 0, 0}, {10, 0, 0}, A)};
       },
       {"s 0.00,0.00,0.00 10.00,0.00,0.00 {A}"}},
      {"equal points merged",
       [] {
         return SnapZoneList{point({1, 1, 0}, A), point({1, 1, 0}, B)};
       },
       {"p 1.00,1.00,0.00 {A,B}"}},
      {"parallel lines apart, in their order",
       [] {
         return SnapZoneList{segment({0, 1, 0}, {10, 1, 0}, B), segment({0, 0, 0}, {10, 0, 0}, A)};
       },
       {"s 0.00,1.00,0.00 10.00,1.00,0.00 {B}", "s 0.00,0.00,0.00 10.00,0.00,0.00 {A}"}},
      {"crossing lines",
       [] {
         return SnapZoneList{segment({0, 0, 0}, {10, 0, 0}, A), segment({5, -5, 0}, {5, 5, 0}, B)};
       },
       {"p 5.00,0.00,0.00 {A,B}", "s 0.00,0.00,0.00 5.00,0.00,0.00 {A}",
        "s 5.00,0.00,0.00 10.00,0.00,0.00 {A}", "p 5.00,0.00,0.00 {A,B}",
        "s 5.00,-5.00,0.00 5.00,0.00,0.00 {B}", "s 5.00,0.00,0.00 5.00,5.00,0.00 {B}"}},
      {"point on a line",
       [] {
         return SnapZoneList{segment({0, 0, 0}, {10, 0, 0}, A), point({4, 0, 0}, B)};
       },
       {"p 4.00,0.00,0.00 {A,B}", "s 0.00,0.00,0.00 4.00,0.00,0.00 {A}",
        "s 4.00,0.00,0.00 10.00,0.00,0.00 {A}", "p 4.00,0.00,0.00 {A,B}"}},
      {"point on a line, the point first",
       [] {
         return SnapZoneList{point({4, 0, 0}, B), segment({0, 0, 0}, {10, 0, 0}, A)};
       },
       {"p 4.00,0.00,0.00 {A,B}", "p 4.00,0.00,0.00 {A,B}", "s 0.00,0.00,0.00 4.00,0.00,0.00 {A}",
        "s 4.00,0.00,0.00 10.00,0.00,0.00 {A}"}},
      {"a line crossed twice",
       [] {
         return SnapZoneList{segment({0, 0, 0}, {10, 0, 0}, A), segment({3, -5, 0}, {3, 5, 0}, B),
                             segment({7, -5, 0}, {7, 5, 0}, C)};
       },
       {"p 3.00,0.00,0.00 {A,B}", "p 7.00,0.00,0.00 {A,C}", "s 0.00,0.00,0.00 3.00,0.00,0.00 {A}",
        "s 3.00,0.00,0.00 7.00,0.00,0.00 {A}", "s 7.00,0.00,0.00 10.00,0.00,0.00 {A}",
        "p 3.00,0.00,0.00 {A,B}", "s 3.00,-5.00,0.00 3.00,0.00,0.00 {B}",
        "s 3.00,0.00,0.00 3.00,5.00,0.00 {B}", "p 7.00,0.00,0.00 {A,C}",
        "s 7.00,-5.00,0.00 7.00,0.00,0.00 {C}", "s 7.00,0.00,0.00 7.00,5.00,0.00 {C}"}},
      {"zones that meet nothing come last",
       [] {
         return SnapZoneList{point({50, 50, 0}, C), segment({0, 0, 0}, {10, 0, 0}, A),
                             point({10, 0, 0}, B)};
       },
       {"p 10.00,0.00,0.00 {A,B}", "s 0.00,0.00,0.00 10.00,0.00,0.00 {A}",
        "p 10.00,0.00,0.00 {A,B}", "p 50.00,50.00,0.00 {C}"}},
  };
  for (PartitionCase const& l_case : l_cases) {
    SCOPED_TRACE(l_case.name);
    EXPECT_EQ(texts(pick::partitionSnapZones(l_case.zones())), l_case.expected);
  }
}

// No new zone is made for equal domains. The result holds the very zone passed in, so a caller
// that keeps a pointer to it sees the added tools.
TEST(Partition, EqualDomainsExtendTheEarlierZoneInPlace) {
  pick::SnapZonePtr const l_first = point({1, 1, 0}, A);
  SnapZoneList const l_result = pick::partitionSnapZones({l_first, point({1, 1, 0}, B)});
  ASSERT_EQ(l_result.size(), 1u);
  EXPECT_EQ(l_result.front(), l_first);
  EXPECT_EQ(text(l_first), "p 1.00,1.00,0.00 {A,B}");
}

// Copies of a zone anywhere later in the list, between other zones and among half-lines kept out
// of the grid, all go into its first copy, in the first copies' order; a piece that differs is
// no copy.
TEST(Partition, EqualDomainsAnywhereInTheListGoIntoTheFirst) {
  // A fourth tool marks the one zone that has no copy.
  ToolPtr const D = tool("D");
  auto const l_half = [](pick::SnapToolPtr const& p_tool) {
    return boost::make_shared<pick::SingleSnapZone>(
        new on::domain3d::SemiLine({0, 50, 0}, {1, 0, 0}, 1.0), p_tool);
  };
  SnapZoneList l_zones;
  // Each round adds 42 zones: 40 points, a segment and a half-line. The copies of a zone thus lie
  // 42 places apart, and merging neighbours alone would not find them.
  for (ToolPtr const& l_tool : {A, B, C}) {
    for (int l_i = 0; l_i < 40; ++l_i) l_zones.push_back(point({3.0 * l_i, 20, 0}, l_tool));
    l_zones.push_back(segment({0, 30, 0}, {10, 30, 0}, l_tool));
    l_zones.push_back(l_half(l_tool));
  }
  // Differs from the repeated segment in y alone, 40 against 30, so it must remain a zone of its
  // own.
  l_zones.push_back(segment({0, 40, 0}, {10, 40, 0}, D));
  std::vector<std::string> const l_texts = texts(pick::partitionSnapZones(l_zones));
  // 126 zones in three equal rounds shrink to 42, and the single segment of D makes 43. Stopping
  // here on a mismatch protects the indexed reads below.
  ASSERT_EQ(l_texts.size(), 40u + 3u);
  for (int l_i = 0; l_i < 40; ++l_i)
    EXPECT_EQ(l_texts[l_i], "p " + text(ON_3dPoint(3.0 * l_i, 20, 0)) + " {A,B,C}");
  EXPECT_EQ(l_texts[40], "s 0.00,30.00,0.00 10.00,30.00,0.00 {A,B,C}");
  // Only the start and the tools of the half-line are checked. The first 18 characters hold the
  // start, the last 7 the tool list, and what is printed for the far end is left open.
  EXPECT_EQ(l_texts[41].substr(0, 18), "s 0.00,50.00,0.00 ");
  EXPECT_EQ(l_texts[41].substr(l_texts[41].size() - 7), "{A,B,C}");
  EXPECT_EQ(l_texts[42], "s 0.00,40.00,0.00 10.00,40.00,0.00 {D}");
}

// Three lines through X: every crossing carries all three tools, each line keeps its two sides.
TEST(Partition, ThreeLinesThroughOnePointAreMerged) {
  // The lines run along x, along y and diagonally from (0,-5,0) to (10,5,0), and all pass through
  // (5,0,0).
  SnapZoneList const l_result = pick::partitionSnapZones({segment({0, 0, 0}, {10, 0, 0}, A),
                                                          segment({5, -5, 0}, {5, 5, 0}, B),
                                                          segment({0, -5, 0}, {10, 5, 0}, C)});
  int l_pieces = 0;
  int l_points = 0;
  for (std::string const& l_zone : texts(l_result)) {
    SCOPED_TRACE(l_zone);
    if (l_zone[0] == 'p') {
      ++l_points;
      EXPECT_EQ(l_zone, "p 5.00,0.00,0.00 {A,B,C}");
    } else {
      ++l_pieces;
      // From the brace to the end, "{A}" has three characters, so a side that picked up a second
      // tool would be longer.
      EXPECT_EQ(l_zone.size() - l_zone.find('{'), 3u) << "one tool per side";
    }
  }
  // Three lines with two sides each. The crossing may be repeated, so its count has just a lower
  // bound, one for each line.
  EXPECT_EQ(l_pieces, 6);
  EXPECT_GE(l_points, 3);
}

// A record splits two zones into what they share and what is left of each. The segments 0 to 10
// and 5 to 15 share 5 to 10 and leave 0 to 5 and 10 to 15. A point on a line is used up by the
// common part and leaves nothing. Zones that do not meet have empty remainders too, so empty lists
// do not mean that a zone was used up: common() has to be looked at first.
TEST(SnapZoneIntersection, Records) {
  struct Case {
    const char* name;
    pick::SnapZonePtr first;
    pick::SnapZonePtr second;
    std::string common;
    std::vector<std::string> firstRemainders;
    std::vector<std::string> secondRemainders;
  };
  std::vector<Case> const l_cases = {
      {"two zones on one line",
       segment({0, 0, 0}, {10, 0, 0}, A),
       segment({5, 0, 0}, {15, 0, 0}, B),
       "s 5.00,0.00,0.00 10.00,0.00,0.00",
       {"s 0.00,0.00,0.00 5.00,0.00,0.00"},
       {"s 10.00,0.00,0.00 15.00,0.00,0.00"}},
      {"a point on a line",
       point({4, 0, 0}, B),
       segment({0, 0, 0}, {10, 0, 0}, A),
       "p 4.00,0.00,0.00",
       {},
       {"s 0.00,0.00,0.00 4.00,0.00,0.00", "s 4.00,0.00,0.00 10.00,0.00,0.00"}},
      {"zones that do not meet",
       segment({0, 0, 0}, {10, 0, 0}, A),
       point({4, 1, 0}, B),
       "",
       {},
       {}},
  };
  for (Case const& l_case : l_cases) {
    SCOPED_TRACE(l_case.name);
    // intersect returns a raw pointer, which the test takes over and deletes.
    std::unique_ptr<pick::Intersection::Impl> const l_impl(l_case.first->intersect(l_case.second));
    // Casting to a reference throws if the record has another type, so a wrong type fails the test
    // instead of being read as this one.
    auto const& l_record = dynamic_cast<pick::SingleSnapZone::IntersectionImpl const&>(*l_impl);
    // A null common part is written as an empty text, since text() would dereference it.
    EXPECT_EQ(l_record.common() ? text(l_record.common()) : "", l_case.common);
    std::vector<std::string> l_first, l_second;
    for (auto const& l_piece : l_record.firstRemainders()) l_first.push_back(text(l_piece));
    for (auto const& l_piece : l_record.secondRemainders()) l_second.push_back(text(l_piece));
    EXPECT_EQ(l_first, l_case.firstRemainders);
    EXPECT_EQ(l_second, l_case.secondRemainders);
  }
}

// Reversing swaps the roles of first and second and leaves the common part alone. Here the
// horizontal segment is split at x = 5 and the vertical one at y = 0, so the two lists of
// remainders differ and a missing swap would show.
TEST(SnapZoneIntersection, ReverseTwiceGivesTheRecordBack) {
  using Record = pick::SingleSnapZone::IntersectionImpl;
  Record l_record(
      on::domain3d::DomainPtr(new on::domain3d::Segment(ON_3dPoint(0, 0, 0), ON_3dPoint(10, 0, 0))),
      on::domain3d::DomainPtr(
          new on::domain3d::Segment(ON_3dPoint(5, -5, 0), ON_3dPoint(5, 5, 0))));
  // Copied before reversing, because reverse changes the record itself.
  Record const l_original = l_record;
  l_record.reverse();
  EXPECT_EQ(l_record.firstRemainders(), l_original.secondRemainders());
  EXPECT_EQ(l_record.secondRemainders(), l_original.firstRemainders());
  // The clone is taken from the reversed record, so reversing it once more must give the original.
  // This also shows that clone keeps the current order and that both calls work through the base
  // class.
  std::unique_ptr<pick::Intersection::Impl> const l_clone(l_record.clone());
  l_clone->reverse();
  auto const& l_back = static_cast<Record const&>(*l_clone);
  EXPECT_EQ(l_back.firstRemainders(), l_original.firstRemainders());
  EXPECT_EQ(l_back.secondRemainders(), l_original.secondRemainders());
  EXPECT_EQ(l_back.common(), l_original.common());
}

// A plane-like domain that no intersection knows.
class PlaneDomain : public on::domain3d::Intersectable {
 public:
  static on::intersection_::C_ClassId<PlaneDomain> a_ClassId;
  short dim() const override { return 2; }
  // Moves the point onto z = 0 and returns how far it was: (1,2,-3) becomes (1,2,0) with 3. The
  // distance has to be taken before z is overwritten.
  double closestPoint(ON_3dPoint& p_point) const override {
    double const l_distance = std::fabs(p_point.z);
    p_point.z = 0;
    return l_distance;
  }
  double distanceTo(ON_3dPoint const& p_point) const override { return std::fabs(p_point.z); }
  ClassIdType const* get_ClassId() const override { return &a_ClassId; }
  // Equal to itself alone, so two such domains would not be merged as copies.
  bool operator==(on::domain3d::Domain<void> const& p_other) const override {
    return &p_other == this;
  }
};
// Gives the class an identity of its own, which the intersections have not been told about.
on::intersection_::C_ClassId<PlaneDomain> PlaneDomain::a_ClassId(L"PlaneDomain");

TEST(SnapZoneIntersection, Failures) {
  // A record of two equal domains is refused; the partition handles that case by merging the
  // zones.
  on::domain3d::DomainPtr const l_point(new on::domain3d::Point(ON_3dPoint(1, 2, 3)));
  EXPECT_EQ(
      twtest::assertionOf([&] { pick::SingleSnapZone::IntersectionImpl l(l_point, l_point); }),
      L"*p1 != *p2");
  // The zone with the unknown domain can be built. The failure comes when the partition looks for
  // an intersection between the two classes and finds that they do not know each other.
  SnapZoneList const l_zones = {boost::make_shared<pick::SingleSnapZone>(new PlaneDomain, A),
                                segment({0, 0, 0}, {10, 0, 0}, B)};
  EXPECT_EQ(twtest::assertionOf([&] { pick::partitionSnapZones(l_zones); }),
            L"l_classId2->knows (l_classId1)");
}

// Without an override, a tool is the same as itself and no other, even if both were made alike.
TEST(SnapTool, DistinctToolsAreNotTheSameByDefault) {
  pick::SnapTool l_first, l_second;
  EXPECT_FALSE(l_first.isSame(&l_second));
  EXPECT_TRUE(l_first.isSame(&l_first));
}

}  // namespace
