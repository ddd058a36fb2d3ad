// Tappings on pipes without a host: the folded angle, orienting towards a point, overlaps along
// one pipe, clamping to the branch end, the automatic tapping's checks and preview cylinders,
// and the tables of tappings by pipe, branch size and angle.
#include <platform/rhino.h>

#include <cmath>
#include <functional>
#include <memory>

#include "ConnectionCircle.h"
#include "ObjectLinks.h"
#include "PipeUD.h"
#include "TappingCandidates.h"
#include "common/core/TW_error.h"
#include "fixture.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "on/Line.h"
#include "tapping/AutomaticClass.h"
#include "tapping/AutomaticTapping.h"
#include "tapping/Load.h"
#include "tapping/StartPicker.h"
#include "tapping/Tapping.h"
#include "tapping_support.h"
#include "tests/support/Assertion.h"

namespace tubewright_test {
namespace {

using tw::ConnectionCircle;
using tw::PipeUD;
using tw::tapping::AutomaticClass;
using tw::tapping::Class;
using tw::tapping::Lengths;
using tw::tapping::Tapping;

double const g_pi = std::acos(-1.0);

// A tapping class of fixed lengths at 45, 90 and 135 degrees (L1 and L2 exchanged above a right
// angle, as seen from the other end), counting the tappings it makes.
class FixedClass : public Class {
 public:
  // The plainest tapping: it draws nothing and adds no checks, so a test sees the behaviour of the
  // base class alone.
  struct Made : Tapping {
    Made(ConnectionCircle* p_end, ON_3dPoint const& p_point, Key const& p_nd, Class const* p_class)
        : Tapping(p_end, p_point, p_nd, p_class) {}
    void draw(pick::DisplayPipeline&) override {}
  };

  FixedClass(std::wstring const& p_id, Lengths const& p_lengths)
      : Class(p_id), a_lengths(p_lengths) {}

  bool acceptsMainPipeClass(PipeClass const*) const override { return a_accepts; }
  // The caller owns the returned tapping. No check is made of the sizes or the point, so a test
  // may place one where the automatic class would refuse.
  Tapping* newTapping(ConnectionCircle* p_end, ON_3dPoint const& p_point, Key const& p_branch,
                      hostkit::Doc&) const override {
    // Counting needs a mutable member because newTapping is const.
    ++a_made;
    return new Made(p_end, p_point, p_branch, this);
  }
  Lengths lengths(double p_angle, Key const&, Key const&) const override {
    // The margin of 1e-12 keeps a right angle with a little rounding on the unexchanged side. With
    // Lengths(5, 1, 3), 90 degrees gives 1 and 3, and 135 gives 3 and 1.
    if (p_angle > 0.5 * g_pi + 1e-12) return Lengths(a_lengths.L(), a_lengths.L2(), a_lengths.L1());
    return a_lengths;
  }
  // Returned by reference, so the table has to be a member and not a local value.
  Angles const& angleTable(Key const&, Key const&) const override { return a_angles; }
  bool acceptsOnCircle(nominalSize::Circle const&, Key const&) const override { return true; }
  bool acceptsBranchPipeClass(PipeClass const*) const override { return a_accepts; }
  bool acceptsKeys(Key const&, Key const&) const override { return true; }
  bool acceptsBranchKey(Key const&) const override { return true; }
  std::list<Key> keys() const override { return {}; }
  ::component::Component* buildComponent(Key const&, Key const&, double,
                                         hostkit::Doc&) const override {
    // No component at all, which lets a test reach the check that create() makes before it changes
    // the document.
    return nullptr;
  }

  Lengths a_lengths;
  Angles const a_angles{g_pi / 4, g_pi / 2, 3 * g_pi / 4};
  // Answers for the main and the branch pipe class together; a test clears it to get a class that
  // refuses both.
  bool a_accepts = true;
  mutable int a_made = 0;
};

// The pipe class "Steel" (outside radii 25 for DN 25, 50 for DN 50) with its automatic class,
// and pipes of it along the x axis.
class TappingsTest : public SteelTest {
 protected:
  // SteelTest makes the pipe class first; the loader then gives it the automatic class that is
  // looked up here.
  void SetUp() override {
    SteelTest::SetUp();
    tw::tapping::loadAutomaticClasses();
    a_automatic = AutomaticClass::instanceFor(a_steel);
  }

  PipeUD* addPipe(double p_length, unsigned p_dn = 50, bool p_withClass = true) {
    // Qualified because the member of the same name hides the free function.
    return tubewright_test::addPipe(a_doc, p_withClass ? a_steel : nullptr, p_length, p_dn);
  }
  // For these pipes the front circle is the end at x = 0 and the back one the end at x = length.
  static ConnectionCircle* first(PipeUD* p) { return p->get_ccs().front(); }
  static ConnectionCircle* last(PipeUD* p) { return p->get_ccs().back(); }

  std::unique_ptr<Tapping> fixed(FixedClass const& p_class, ConnectionCircle* p_end, double p_at) {
    // The circle's normal points out of the pipe, so subtracting it goes inwards: p_at is the
    // distance from the chosen end. From the last end of a pipe of 10, a value of 4 gives x = 6.
    ON_3dPoint const l_point = p_end->circle.center() - p_at * p_end->circle.normal();
    return std::unique_ptr<Tapping>(p_class.newTapping(p_end, l_point, dn(25), a_doc));
  }

  AutomaticClass* a_automatic = nullptr;
};

TEST_F(TappingsTest, SetAngleFoldsAboveARightAngle) {
  FixedClass const l_class(L"Fixed", Lengths(5, 1, 3));
  PipeUD* const l_pipe = addPipe(10);
  std::unique_ptr<Tapping> const l_tapping = fixed(l_class, first(l_pipe), 4);
  l_tapping->setAngle(g_pi / 2);
  EXPECT_EQ(l_tapping->pipeEnd(), first(l_pipe));
  EXPECT_DOUBLE_EQ(l_tapping->angle(), g_pi / 2);
  EXPECT_TRUE(l_tapping->mainDirection().IsParallelTo(ON_3dVector(1, 0, 0), 1e-12) == 1);
  // The point is 4 from the first end with L1 = 1 and L2 = 3, so the tapping takes up 4 - 1 = 3 to
  // 4 + 3 = 7.
  EXPECT_DOUBLE_EQ(l_tapping->interval().lower(), 3);
  EXPECT_DOUBLE_EQ(l_tapping->interval().upper(), 7);

  // Anything above a right angle is stored as its supplement and measured from the other end, so
  // the pipe end, the main direction and the interval change together with the angle.
  l_tapping->setAngle(g_pi / 2 + 0.01);
  EXPECT_EQ(l_tapping->pipeEnd(), last(l_pipe));
  EXPECT_DOUBLE_EQ(l_tapping->angle(), g_pi / 2 - 0.01);
  EXPECT_TRUE(l_tapping->mainDirection().IsParallelTo(ON_3dVector(-1, 0, 0), 1e-12) == 1);
  // Measured from the other end: the point at 6.
  EXPECT_DOUBLE_EQ(l_tapping->interval().lower(), 5);
  // From the last end the point is at 10 - 4 = 6, and the folded angle uses 1 and 3 again: 6 - 1 =
  // 5 and 6 + 3 = 9.
  EXPECT_DOUBLE_EQ(l_tapping->interval().upper(), 9);
}

TEST_F(TappingsTest, OrientTowardsMovesThePointOntoTheNearestAllowedDirection) {
  // Long enough that all three angles fit at its middle, so the nearest one decides.
  PipeUD* const l_pipe = addPipe(1000);
  struct Row {
    char const* name;
    double degrees;   // from the direction into the pipe at its first end
    double expected;  // the stored angle
    bool folded;      // measured from the other end
  };
  Row const l_rows[] = {
      {"50 to 45", 50, 45, false},
      {"80 to 90", 80, 90, false},
      {"130 to 135, seen as 45 from the other end", 130, 45, true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_3dPoint const l_at(500, 0, 0);
    std::unique_ptr<Tapping> const l_tapping(
        a_automatic->newTapping(first(l_pipe), l_at, dn(25), a_doc));
    double const l_a = l_row.degrees * g_pi / 180;
    // Not const, since orientTowards moves the target onto the allowed direction. The distance 3
    // is not a length of the tapping and must survive the move.
    ON_3dPoint l_target = l_at + 3 * ON_3dVector(std::cos(l_a), 0, std::sin(l_a));
    l_tapping->orientTowards(l_target);
    double const l_expected = l_row.expected * g_pi / 180;
    EXPECT_NEAR(l_tapping->angle(), l_expected, 1e-12);
    EXPECT_EQ(l_tapping->pipeEnd(), l_row.folded ? last(l_pipe) : first(l_pipe));
    EXPECT_NEAR(l_target.DistanceTo(l_at), 3, 1e-12);
    // The stored angle is taken from the tapping's own end. For a folded one, 45 from the last end
    // is 180 - 45 = 135 from the first, the frame in which the target was laid out.
    double const l_world = (l_row.folded ? g_pi - l_expected : l_expected);
    EXPECT_LT(l_target.DistanceTo(l_at + 3 * ON_3dVector(std::cos(l_world), 0, std::sin(l_world))),
              1e-12);
    // direction() has unit length, hence the division by the distance of 3.
    EXPECT_LT((l_tapping->direction() - (l_target - l_at) / 3).Length(), 1e-12);
    // The branch end circle at L along the direction.
    EXPECT_LT(l_tapping->circle().center().DistanceTo(l_at + l_tapping->lengths().L() *
                                                                 l_tapping->direction()),
              1e-9);
  }
  // Along the pipe there is no angle; on the point itself no direction.
  std::unique_ptr<Tapping> const l_tapping(
      a_automatic->newTapping(first(l_pipe), ON_3dPoint(500, 0, 0), dn(25), a_doc));
  // A target straight along the axis is refused and not turned to 45 degrees, the nearest allowed
  // angle.
  ON_3dPoint l_along(510, 0, 0);
  EXPECT_THROW(l_tapping->orientTowards(l_along), Class::NoAngle);
  // A vector of length zero cannot give a direction. This fails an assertion, whereas the case
  // above throws the NoAngle that a caller can handle.
  ON_3dPoint l_same(500, 0, 0);
  EXPECT_EQ(twtest::assertionOf([&] { l_tapping->orientTowards(l_same); }), L"l_status");
}

// An angle whose lengths do not fit between the point and the pipe's ends is not offered.
TEST_F(TappingsTest, OrientingKeepsTheTappingOnItsPipe) {
  PipeUD* const l_pipe = addPipe(1000);
  // 45 degrees needs L2 = 85.36 towards the far end: 60 from it only 90 and 135 remain.
  ON_3dPoint const l_at(940, 0, 0);
  std::unique_ptr<Tapping> const l_tapping(
      a_automatic->newTapping(first(l_pipe), l_at, dn(25), a_doc));
  // The target asks for exactly 45 degrees, but that angle does not fit. Of the two left, 90 is 45
  // away and 135 is 90 away.
  ON_3dPoint l_target = l_at + ON_3dVector(std::cos(g_pi / 4), 0, std::sin(g_pi / 4));
  l_tapping->orientTowards(l_target);
  EXPECT_NEAR(l_tapping->angle(), g_pi / 2, 1e-12);
  // Too near both ends: nothing fits.
  PipeUD* const l_short = addPipe(40);
  std::unique_ptr<Tapping> const l_none(
      a_automatic->newTapping(first(l_short), ON_3dPoint(20, 0, 0), dn(25), a_doc));
  ON_3dPoint l_up(20, 0, 10);
  EXPECT_THROW(l_none->orientTowards(l_up), Class::NoAngle);
}

TEST_F(TappingsTest, SetOrientationKeepsTheDirection) {
  PipeUD* const l_pipe = addPipe(1000);
  std::unique_ptr<Tapping> const l_tapping(
      a_automatic->newTapping(first(l_pipe), ON_3dPoint(500, 0, 0), dn(25), a_doc));
  // 2 radians are about 114.6 degrees, nearer to 135 than to 90, and 135 folds to 45 from the last
  // end.
  ON_3dVector const l_direction(std::cos(2.0), 0, std::sin(2.0));
  l_tapping->setOrientation(l_direction);
  // Compared exactly: the direction is stored as given and only the angle is brought to an allowed
  // one, so the two need not agree.
  EXPECT_EQ(l_tapping->direction(), l_direction);
  EXPECT_NEAR(l_tapping->angle(), g_pi / 4, 1e-12);
  EXPECT_EQ(l_tapping->pipeEnd(), last(l_pipe));
}

TEST_F(TappingsTest, Overlaps) {
  FixedClass const l_class(L"Fixed", Lengths(1, 0.5, 0.5));
  PipeUD* const l_pipe = addPipe(10);
  PipeUD* const l_other = addPipe(10);
  // With 0.5 on each side a tapping is 1 wide, and the point at 1.5 gives the interval from 1 to
  // 2.
  std::unique_ptr<Tapping> const l_a = fixed(l_class, first(l_pipe), 1.5);  // [1, 2]
  l_a->setAngle(g_pi / 2);
  struct Row {
    char const* name;
    std::function<ConnectionCircle*()> end;
    double at;
    bool expected;
  };
  // An interval measured from the other end is mirrored on the pipe's length of 10 before it is
  // compared: 10 - 9.5 = 0.5 and 10 - 8.5 = 1.5. Touching at one value counts as overlapping; a
  // gap of 0.1 does not.
  Row const l_rows[] = {
      {"other pipe, same numbers", [&] { return first(l_other); }, 1.5, false},
      {"other end: [8.5, 9.5] is [0.5, 1.5] here", [&] { return last(l_pipe); }, 9, true},
      {"other end: [7.5, 8.5] is [1.5, 2.5] here", [&] { return last(l_pipe); }, 8, true},
      {"other end, apart", [&] { return last(l_pipe); }, 5, false},
      {"same end, touching at 2", [&] { return first(l_pipe); }, 2.5, true},
      {"same end, apart", [&] { return first(l_pipe); }, 2.6, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::unique_ptr<Tapping> const l_b = fixed(l_class, l_row.end(), l_row.at);
    l_b->setAngle(g_pi / 2);
    EXPECT_EQ(l_a->overlaps(*l_b), l_row.expected);
    // Asked both ways round, since the mirroring is done from a different end in each case.
    EXPECT_EQ(l_b->overlaps(*l_a), l_row.expected);
  }
}

// Refused before the document changes: two tappings on different pipes, a class without a
// component.
TEST_F(TappingsTest, RealisingChecksFirst) {
  FixedClass const l_class(L"Fixed", Lengths(1, 0.5, 0.5));
  PipeUD* const l_pipe = addPipe(10);
  std::unique_ptr<Tapping> const l_a = fixed(l_class, first(l_pipe), 3);
  // A pipe of its own, so the two tappings cannot be realised together.
  std::unique_ptr<Tapping> const l_b = fixed(l_class, first(addPipe(10)), 6);
  l_a->setAngle(g_pi / 2);
  l_b->setAngle(g_pi / 2);
  EXPECT_EQ(
      twtest::assertionOf([&] { l_a->createWith(a_doc, *l_b); }),
      L"a_pipeEnd.value()->get_assemblable() == p_other.a_pipeEnd.value()->get_assemblable()");
  EXPECT_EQ(twtest::assertionOf([&] { l_a->create(a_doc, false); }), L"l_component");
  // Only the two pipes made above are in the document, so neither refused call left an object
  // behind.
  EXPECT_EQ(a_host.LiveObjects().size(), 2u);
}

TEST_F(TappingsTest, ClampToBranchEnd) {
  FixedClass const l_class(L"Fixed", Lengths(5, 1, 1));
  std::unique_ptr<Tapping> const l_tapping = fixed(l_class, first(addPipe(10)), 4);
  l_tapping->setOrientation(ON_3dVector(0, 1, 0));
  // The branch end lies 5 along y from the point (4, 0, 0). A target already there is left alone,
  // and the result false says that nothing moved.
  ON_3dPoint l_atL(4, 5, 0);
  EXPECT_FALSE(l_tapping->clampToBranchEnd(l_atL));
  EXPECT_EQ(l_atL, ON_3dPoint(4, 5, 0));
  // Only 1 along the branch and 0.5 beside its axis: the target is moved right onto the end, which
  // also removes the offset to the side.
  ON_3dPoint l_near(4.5, 1, 0);
  EXPECT_TRUE(l_tapping->clampToBranchEnd(l_near));
  EXPECT_EQ(l_near, ON_3dPoint(4, 5, 0));
}

TEST_F(TappingsTest, AutomaticTappingChecksAndPreview) {
  PipeUD* const l_small = addPipe(1000, 25);
  // The delete would free the tapping if the check did not throw; it is not expected to be
  // reached.
  EXPECT_EQ(twtest::assertionOf([&] {
              delete a_automatic->newTapping(first(l_small), ON_3dPoint(500, 0, 0), dn(50), a_doc);
            }),
            L"a_nd <= a_mainND");
  pipingStandard::pipe::Class* const l_copper = new pipingStandard::pipe::Class(L"Copper");
  l_copper->add(dn(50), section(60, 2));
  // Made by hand because the loader ran in SetUp, before this pipe class existed.
  AutomaticClass const& l_foreign = *new AutomaticClass(l_copper);  // goes with its pipe class
  PipeUD* const l_pipe = addPipe(1000);
  EXPECT_EQ(twtest::assertionOf([&] {
              delete l_foreign.newTapping(first(l_pipe), ON_3dPoint(500, 0, 0), dn(50), a_doc);
            }),
            L"l_pipeClass == p_class->pipeClass()");

  std::unique_ptr<Tapping> const l_tapping(
      a_automatic->newTapping(first(l_pipe), ON_3dPoint(500, 0, 0), dn(25), a_doc));
  // Along y is at a right angle to the pipe, so L1 and L2 are 25 each and L is 50.
  l_tapping->setOrientation(ON_3dVector(0, 1, 0));
  auto const& l_automatic = dynamic_cast<tw::tapping::AutomaticTapping const&>(*l_tapping);
  ASSERT_TRUE(l_automatic.mainCylinder() && l_automatic.branchCylinder());
  // At a right angle: the main pipe over [475, 525], the branch 50 long.
  EXPECT_LT(l_automatic.mainCylinder()->Center().DistanceTo(ON_3dPoint(475, 0, 0)), 1e-9);
  EXPECT_NEAR(l_automatic.mainCylinder()->Height(), 50, 1e-9);
  // Each of its size's circle.
  EXPECT_DOUBLE_EQ(l_automatic.mainCylinder()->circle.radius,
                   nominalSize::Circle(ON_Plane::World_xy, dn(50)).radiusWOunit());
  EXPECT_NEAR(l_automatic.branchCylinder()->Height(), 50, 1e-9);
  EXPECT_DOUBLE_EQ(l_automatic.branchCylinder()->circle.radius,
                   nominalSize::Circle(ON_Plane::World_xy, dn(25)).radiusWOunit());
  // A change of the angle renews the cylinders.
  l_tapping->setAngle(g_pi / 4);
  // At 45 degrees the main part grows to about 103.03. The references come from the tapping again,
  // so old cylinders that were kept would show here.
  EXPECT_NEAR(l_automatic.mainCylinder()->Height(), 17.68 + 85.36, 0.01);
  // Cylinders first read after a change follow it.
  std::unique_ptr<Tapping> const l_other(
      a_automatic->newTapping(first(l_pipe), ON_3dPoint(500, 0, 0), dn(25), a_doc));
  l_other->setOrientation(ON_3dVector(0, 1, 0));
  // Nothing has read this tapping's cylinders between the two changes, unlike the one above, so
  // they must be made from the current angle and not from the earlier one.
  l_other->setAngle(g_pi / 4);
  auto const& l_unread = dynamic_cast<tw::tapping::AutomaticTapping const&>(*l_other);
  EXPECT_NEAR(l_unread.mainCylinder()->Height(), 17.68 + 85.36, 0.01);
  EXPECT_NEAR(l_unread.branchCylinder()->Height(), l_other->lengths().L(), 1e-9);
}

// Without a host the point getter is cancelled at once.
TEST_F(TappingsTest, StartPickerRunsOnce) {
  Tapping::StartPicker l_picker(a_automatic);
  // Before a pick there is nothing to return, and asking is an error instead of an empty result.
  EXPECT_EQ(twtest::assertionOf([&] { l_picker.result(); }), L"a_impl");
  PipeUD* const l_pipe = addPipe(1000);
  // Cancelling leaves through an exception, yet the picker keeps its tapping: the result can be
  // read afterwards, and a second pick is refused. Use a new picker for each pick.
  EXPECT_THROW(l_picker.pick(first(l_pipe), ON_3dPoint(500, 0, 0), dn(25), a_doc),
               hostkit::CommandException);
  EXPECT_TRUE(l_picker.result());
  EXPECT_EQ(twtest::assertionOf(
                [&] { l_picker.pick(first(l_pipe), ON_3dPoint(500, 0, 0), dn(25), a_doc); }),
            L"a_impl == 0");
}

TEST_F(TappingsTest, TappingsByPipeAndBranchAreBuiltOnce) {
  FixedClass l_class(L"Fixed", Lengths(5, 1, 3));
  tw::TappingCandidates l_candidates(&l_class, a_doc);
  PipeUD* const l_pipe = addPipe(10);
  // Kept as a reference: asking again for the same pipe must give this very table and not a copy.
  tw::TappingByND& l_table = l_candidates.byND(l_pipe);
  EXPECT_EQ(&l_candidates.byND(l_pipe), &l_table);
  EXPECT_EQ(l_table.a_pipeEnd, first(l_pipe));
  EXPECT_EQ(l_table.a_mainND, dn(50));
  EXPECT_DOUBLE_EQ(l_table.a_axis->length(), 10);
  tw::TappingsByAngle const& l_map = l_table.get(dn(25));
  // One tapping for each of the three angles. The second request below leaves the count at three,
  // so the stored map was used.
  EXPECT_EQ(l_class.a_made, 3);
  EXPECT_EQ(&l_table.get(dn(25)), &l_map);
  EXPECT_EQ(l_class.a_made, 3);
  ASSERT_EQ(l_map.size(), 3u);
  // The smaller of L1 and L2 over the map, here 1.
  EXPECT_DOUBLE_EQ(tw::minimumTappingLength(l_map), 1);
  EXPECT_TRUE(tw::tappingAtAngle(l_map, g_pi / 2));
  // The angle is looked up by its exact value: the next double above a right angle already finds
  // nothing. Pass an angle taken from the class's table, not one computed anew.
  EXPECT_FALSE(tw::tappingAtAngle(l_map, std::nextafter(g_pi / 2, 2.0)));

  // A pipe exactly L1 + L2 long holds none; a class refusing the pipe class offers none.
  EXPECT_TRUE(l_candidates.byND(addPipe(4)).get(dn(25)).empty());
  FixedClass l_refusing(L"Refusing", Lengths(5, 1, 3));
  l_refusing.a_accepts = false;
  EXPECT_TRUE(tw::TappingCandidates(&l_refusing, a_doc).byND(l_pipe).get(dn(25)).empty());
  // The class is asked before any tapping is made, so a refusal costs none.
  EXPECT_EQ(l_refusing.a_made, 0);

  // A pipe without pipe class, at every call.
  PipeUD* const l_classless = addPipe(10, 50, false);
  EXPECT_THROW(l_candidates.byND(l_classless), info::PipeData::NoPipeClass);
  EXPECT_THROW(l_candidates.byND(l_classless), info::PipeData::NoPipeClass);
  // The two entries are the pipes of 10 and of 4; the failed calls left none for the pipe without
  // a class, which is why the second one throws again.
  EXPECT_EQ(l_candidates.a_byPipe.size(), 2u);

  // There is no minimum of nothing, so callers must check that the map is not empty.
  EXPECT_EQ(twtest::assertionOf([] { tw::minimumTappingLength({}); }), L"!l_first");
  FixedClass const l_mixed(L"Mixed", Lengths(5, 20, 35));
  tw::TappingsByAngle l_one;
  l_one[1.0].reset(l_mixed.newTapping(first(l_pipe), ON_3dPoint(5, 0, 0), dn(25), a_doc));
  // Reading a missing key inserts an empty pointer under it. The minimum has to pass over such an
  // entry instead of following it.
  l_one[2.0];
  l_one[1.0]->setAngle(g_pi / 2);
  // L is 5 and does not count: the result is the smaller of 20 and 35.
  EXPECT_DOUBLE_EQ(tw::minimumTappingLength(l_one), 20);
}

TEST_F(TappingsTest, AutomaticTappingsByAngle) {
  tw::TappingCandidates l_candidates(a_automatic, a_doc);
  PipeUD* const l_pipe = addPipe(1000);
  tw::TappingsByAngle const& l_map = l_candidates.byND(l_pipe).get(dn(25));
  ASSERT_EQ(l_map.size(), 3u);
  // The map keeps the angle as the class lists it, 135 degrees, while the tapping under that key
  // stores the folded 45 and the last end.
  boost::shared_ptr<Tapping> const l_135 = tw::tappingAtAngle(l_map, 3 * g_pi / 4);
  ASSERT_TRUE(l_135);
  EXPECT_NEAR(l_135->angle(), g_pi / 4, 1e-12);
  EXPECT_EQ(l_135->pipeEnd(), last(l_pipe));
  EXPECT_NEAR(tw::minimumTappingLength(l_map), 17.68, 0.01);
  // A branch larger than the main pipe is refused by the class.
  EXPECT_TRUE(l_candidates.byND(addPipe(1000, 25)).get(dn(50)).empty());
  // 17.68 + 85.36 = 103.03 at 45 degrees, 50 at 90: a pipe of 60 holds 90 only.
  tw::TappingsByAngle const& l_short = l_candidates.byND(addPipe(60)).get(dn(25));
  ASSERT_EQ(l_short.size(), 1u);
  // The key is the table's own value for a right angle, the only one left for a pipe of this
  // length.
  EXPECT_DOUBLE_EQ(l_short.begin()->first, g_pi / 2);
}

}  // namespace
}  // namespace tubewright_test
