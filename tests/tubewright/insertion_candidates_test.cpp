// The candidates of an insertion on a pipeline (filing by pipe and free-circle size, the
// wrapping choices), the section placed from them, and a pipe's axis and abscissa domain for a
// section of some length.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ConnectionCircle.h"
#include "InsertionCandidates.h"
#include "PipeForInsertion.h"
#include "PipelinePositionPicker.h"
#include "SectionToPosition.h"
#include "catalog_support.h"
#include "hostkit/Doc.h"

namespace insertion_candidates_test {
namespace {

using tubewright_test::makeSample;
// The tests build InsertionCandidates from catalog components and two sets of sizes, one for pipes
// and one for free circles, and compare what is filed under each size. The current component,
// circle or pair is read through a variable obtained once, and firing an option afterwards changes
// what that same variable gives. Later tests hand the candidates to a section, which must make its
// circles before they can be looked up. The last tests need no candidates: they check the range a
// pipe leaves for a section of a given length, and the transform that carries a reference plane
// onto a target plane.
typedef tw::InsertionCandidates::Nds Nds;
typedef std::map<std::wstring, std::vector<std::wstring>> Filing;

// An unknown name throws, so a misspelled sample stops the test in SetUp instead of leaving a null
// component for later.
twtest::SampleComponent const& sample(std::string const& p_name) {
  for (twtest::SampleComponent const& l_sample : twtest::sampleComponents())
    if (p_name == l_sample.name) return l_sample;
  throw std::invalid_argument(p_name);
}

// Each test gets its own six components. The tests refer to them by plain pointer and compare
// those pointers to tell one component from another.
class InsertionCandidatesTest : public tubewright_test::CatalogFolderTest {
 protected:
  void SetUp() override {
    CatalogFolderTest::SetUp();
    a_ball50 = makeSample(sample("flanged ball valve DN 50 class 150"));
    a_ball80 = makeSample(sample("flanged ball valve DN 80 class 150"));
    a_gate50 = makeSample(sample("flanged gate valve DN 50 class 150"));
    a_reducer = makeSample(sample("concentric reducer DN 80 x 50"));
    a_tee = makeSample(sample("equal tee DN 50"));
    a_cross = makeSample(sample("equal cross DN 50"));
  }
  // The size and the full names under it.
  static Filing filing(tw::InsertionCandidates::ComponentsByNd const& p_map) {
    // Sizes and names become text so that a failed comparison prints something readable. The
    // components under a size keep the order the map holds them in, so the expected lists depend
    // on that order too.
    Filing l_filing;
    // A size with no component leaves no key here, because the key is created only when a name is
    // added. That is why the DN 25 row can expect empty maps.
    for (auto const& l_entry : p_map)
      for (::component::Component const* l_component : l_entry.second)
        l_filing[l_entry.first.toWString()].push_back(l_component->fullName());
    return l_filing;
  }
  // The candidates take a size as a variable rather than a plain value, so a fixed size is wrapped
  // in a settable one.
  static deducedVariable::s<nominalSize::Key> size(unsigned p_dn) {
    return deducedVariable::s<nominalSize::Key>(dn(p_dn));
  }

  ::component::Component* a_ball50 = nullptr;
  ::component::Component* a_ball80 = nullptr;
  ::component::Component* a_gate50 = nullptr;
  ::component::Component* a_reducer = nullptr;
  ::component::Component* a_tee = nullptr;
  ::component::Component* a_cross = nullptr;
};

// A pipe needs two opposite circles of its size on the component, while a free end needs just one.
// The DN 80 x 50 reducer therefore appears under no pipe, yet under a free end of either size.
TEST_F(InsertionCandidatesTest, ComponentsAreFiledBySizeTheyFit) {
  struct Row {
    char const* name;
    Nds pipeNds, circleNds;
    Filing byPipe, byCircle;
  } const l_rows[] = {
      {"a DN 50 pipe: aligned pairs only, the reducer's lone DN 50 circle does not count",
       {dn(50)},
       {},
       {{L"ND50",
         {L"Valves/Ball-ND50-ND50", L"Tees/Equal-ND50-ND50-ND50", L"Valves/Gate150-ND50-ND50"}}},
       {}},
      {"a DN 50 free end: every component with a DN 50 circle",
       {},
       {dn(50)},
       {},
       {{L"ND50",
         {L"Valves/Ball-ND50-ND50", L"Reducers/Concentric-ND80-ND50", L"Tees/Equal-ND50-ND50-ND50",
          L"Valves/Gate150-ND50-ND50"}}}},
      {"pipes of two sizes, a free end of DN 80",
       {dn(50), dn(80)},
       {dn(80)},
       {{L"ND50",
         {L"Valves/Ball-ND50-ND50", L"Tees/Equal-ND50-ND50-ND50", L"Valves/Gate150-ND50-ND50"}},
        {L"ND80", {L"Valves/Ball-ND80-ND80"}}},
       {{L"ND80", {L"Valves/Ball-ND80-ND80", L"Reducers/Concentric-ND80-ND50"}}}},
      {"a size nothing fits", {dn(25)}, {dn(25)}, {}, {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The same five components go into each row, so the differences between rows come from the two
    // size sets alone. The expected names follow the order of this list.
    tw::InsertionCandidates l_candidates({a_ball50, a_ball80, a_reducer, a_tee, a_gate50},
                                         l_row.pipeNds, l_row.circleNds);
    EXPECT_EQ(filing(l_candidates.componentsByPipeNd()), l_row.byPipe);
    EXPECT_EQ(filing(l_candidates.componentsByCircleNd()), l_row.byCircle);
    // The answer follows the pipe map, not the circle map: the row with a DN 50 free end has four
    // circle candidates and still expects false.
    EXPECT_EQ(l_candidates.hasCircleCandidates(), !l_row.byPipe.empty());
    // Both maps must be empty, which among these rows happens only for DN 25.
    EXPECT_EQ(l_candidates.isEmpty(), l_row.byPipe.empty() && l_row.byCircle.empty());
  }
}

// "ChangeComponent" moves every size to its next component, "ShiftCircle" to the next circle or
// pair; both wrap, and values handed out before follow.
TEST_F(InsertionCandidatesTest, ChoicesWrap) {
  tw::InsertionCandidates l_two({a_ball50, a_gate50}, {dn(50)}, {});
  // The variable is taken once and read again after the updates, which proves that it follows the
  // choice rather than holding a copy of the first answer.
  tw::InsertionCandidates::ComponentVariable const l_current = l_two.component(size(50), true);
  EXPECT_EQ(l_current.value(), a_ball50);
  // Three steps over two components go gate, ball, gate. An odd count ends on the other component
  // and passes the wrap on the way.
  for (int l_i = 0; l_i < 3; ++l_i) l_two.options().a_changeComponent.update();
  EXPECT_EQ(l_current.value(), a_gate50);
  EXPECT_TRUE(l_two.canChangeComponent());
  // Each valve has a single pair of opposite circles, so there is nothing to shift to.
  EXPECT_FALSE(l_two.canShiftCircle());

  tw::InsertionCandidates l_three({a_ball50, a_gate50, a_tee}, {dn(50)}, {});
  tw::InsertionCandidates::ComponentVariable const l_third = l_three.component(size(50), true);
  // Three steps over three components go gate, tee, ball, back to the start. Together with the
  // two-component case this shows that the cycle length is the number of candidates.
  for (int l_i = 0; l_i < 3; ++l_i) l_three.options().a_changeComponent.update();
  EXPECT_EQ(l_third.value(), a_ball50);

  tw::InsertionCandidates l_cross({a_cross}, {dn(50)}, {});
  // The cross has two opposite pairs of DN 50, so the pair can change although the component
  // cannot.
  EXPECT_TRUE(l_cross.canShiftCircle());
  EXPECT_FALSE(l_cross.canChangeComponent());
  deducedVariable::v<nominalSize::OppositeCircles> const l_pair = l_cross.oppositeCircles(size(50));
  // The address of the first circle identifies the pair. Comparing geometry would not show that
  // the very same catalog circle comes back.
  nominalSize::Circle const* const l_first = l_pair.value().a_first.get();
  l_cross.options().a_shiftCircle.update();
  EXPECT_NE(l_pair.value().a_first.get(), l_first);
  l_cross.options().a_shiftCircle.update();
  EXPECT_EQ(l_pair.value().a_first.get(), l_first);

  // The tee's three circles on a free end.
  tw::InsertionCandidates l_tee({a_tee}, {}, {dn(50)});
  deducedVariable::v<tw::SectionCandidates::CirclePtr> const l_circle = l_tee.circle(size(50));
  std::vector<nominalSize::Circle const*> l_seen;
  // The circle is recorded before each step, so the four entries are the start and the results of
  // the first three steps.
  for (int l_i = 0; l_i < 4; ++l_i) {
    l_seen.push_back(l_circle.value().get());
    l_tee.options().a_shiftCircle.update();
  }
  // Equal first and fourth entries mean a cycle of three or of one, and the next check rules out
  // one. A cycle of two would put the second circle here.
  EXPECT_EQ(l_seen[3], l_seen[0]);
  EXPECT_NE(l_seen[1], l_seen[0]);
  EXPECT_NE(l_seen[2], l_seen[1]);
}

// Choices are counted per size. Two components are filed, but each is alone under its own size, so
// neither option has anything to move to.
TEST_F(InsertionCandidatesTest, OneComponentPerSizeOffersNoChoice) {
  tw::InsertionCandidates l_candidates({a_ball50, a_ball80}, {dn(50), dn(80)}, {});
  EXPECT_FALSE(l_candidates.canChangeComponent());
  EXPECT_FALSE(l_candidates.canShiftCircle());
}

TEST_F(InsertionCandidatesTest, TheTraceTextListsEveryCandidate) {
  // The gate valve is given first and the text still starts with the ball valve, so the printed
  // order is not the order of construction.
  tw::InsertionCandidates l_candidates({a_gate50, a_ball50}, {dn(50)}, {});
  std::wostringstream l_text;
  l_text << l_candidates;
  EXPECT_EQ(l_text.str(), L"(Valves/Ball-ND50-ND50, Valves/Gate150-ND50-ND50)");
}

TEST_F(InsertionCandidatesTest, ASizeOutsideTheMapIsAnAssertion) {
  // The expected text is the asserted expression itself, so renaming a variable in that assertion
  // means changing this test as well.
  tw::InsertionCandidates l_candidates({a_ball50}, {dn(50)}, {});
  EXPECT_EQ(twtest::assertionOf([&] { l_candidates.component(size(80), true).value(); }),
            L"l_it != p_map.end()");
}

// A section of the ball valve DN 50 alone.
class Section : public tw::SectionToPosition {
 public:
  // The section answers with this component whatever circle it is asked about, so changing the
  // candidates' component does not change it. The sizes come from the component's own circles.
  Section(std::shared_ptr<tw::InsertionCandidates> const& p_candidates,
          ::component::Component const* p_component)
      : tw::SectionToPosition(p_candidates), a_component(p_component) {
    for (auto const& l_circle : p_component->get_circles()) a_nds.insert(l_circle->a_nd);
  }
  ::component::Component const* component(CirclePtr const&) const override { return a_component; }

 private:
  ::component::Component const* a_component;
};

TEST_F(InsertionCandidatesTest, TheSectionMakesOneCircleForEachCatalogCircle) {
  // The candidates start without components and the valve is added afterwards under DN 50, for the
  // pipe and for the free end, so this also exercises add().
  auto const l_candidates = std::make_shared<tw::InsertionCandidates>(
      tw::InsertionCandidates::Components(), Nds{dn(50)}, Nds{dn(50)});
  l_candidates->add(a_ball50, {dn(50)}, {dn(50)});
  Section l_section(l_candidates, a_ball50);
  // oppositeCcs() only looks up circles already made. Before makeOppositeCcs() it asserts instead
  // of creating them.
  EXPECT_EQ(twtest::assertionOf([&] { l_section.oppositeCcs(dn(50)); }),
            L"l_it != a_ccs.left.end()");
  tw::SectionToPosition::CirclePair const l_made = l_section.makeOppositeCcs(dn(50));
  EXPECT_EQ(l_section.oppositeCcs(dn(50)), l_made);
  EXPECT_NE(l_made.first, l_made.second);
  // Making a circle for a catalog circle already known returns the existing one, so repeated calls
  // do not multiply the section's circles.
  EXPECT_EQ(l_section.makeCc(a_ball50->get_circle(0)), l_made.first);
  // Another circle object of the same geometry is another circle of the section.
  auto const l_copy = boost::make_shared<nominalSize::Circle const>(*a_ball50->get_circle(0));
  // Catalog circles are told apart by object, not by geometry, so the copy gets a circle of its
  // own.
  EXPECT_NE(l_section.makeCc(l_copy), l_made.first);
  // The way back leads to the original catalog object, here the valve's second circle.
  EXPECT_EQ(l_section.get_circle(l_made.second).get(), a_ball50->get_circle(1).get());
  // The section's length follows the candidates: the 178 mm between the valve's ports.
  EXPECT_DOUBLE_EQ(l_section.lengthToInsert(dn(50))->value(), 178.);
  // The next pair of a cross after ShiftCircle: none of its circles exist until made.
  auto const l_cross = std::make_shared<tw::InsertionCandidates>(
      tw::InsertionCandidates::Components{a_cross}, Nds{dn(50)}, Nds());
  Section l_crossSection(l_cross, a_cross);
  tw::SectionToPosition::CirclePair const l_firstPair = l_crossSection.makeOppositeCcs(dn(50));
  // The shift changes which pair the candidates offer, but makes no circles in the section, hence
  // the assertion just below.
  l_cross->options().a_shiftCircle.update();
  EXPECT_EQ(twtest::assertionOf([&] { l_crossSection.oppositeCcs(dn(50)); }),
            L"l_it != a_ccs.left.end()");
  tw::SectionToPosition::CirclePair const l_secondPair = l_crossSection.makeOppositeCcs(dn(50));
  // The new first circle must differ from both circles of the old pair; a pair merely turned round
  // would fail the second check.
  EXPECT_NE(l_secondPair.first, l_firstPair.first);
  EXPECT_NE(l_secondPair.first, l_firstPair.second);
  // A list of circles of another length than the component's.
  tw::PipingElementUD::CCs const l_three = {l_made.first, l_made.second, l_made.first};
  // The list repeats a circle just to reach three entries against the valve's two. The lengths are
  // checked because matching goes by position.
  EXPECT_EQ(
      twtest::assertionOf([&] { l_section.matchingCircle(a_ball50->get_circle(0), l_three); }),
      L"p_otherList.size() == l_circles.size()");
  // The valve's second circle is at index 1, and index 1 of the other list holds the circle made
  // first, so that one is returned.
  EXPECT_EQ(l_section.matchingCircle(a_ball50->get_circle(1), {l_made.second, l_made.first}),
            l_made.first);
}

// A pipe from (0,0,0) to (1000,0,0) with each end linked or free: the domain of the abscissa of
// the section's first circle.
TEST_F(InsertionCandidatesTest, APipeOffersTheRoomLeftForTheSection) {
  // The upper bound is the pipe length less the section when the far end is linked: 1000 - 300 =
  // 700. With a free far end it stays at 1000. A free starting end moves the lower bound back by
  // the section length, to -300. A cut has length 0 and so keeps the whole pipe.
  struct Row {
    char const* name;
    bool firstLinked, secondLinked, swap;
    double length;
    double lower, upper;  // upper < lower: too short
  } const l_rows[] = {
      {"both linked", true, true, false, 300, 0, 700},
      {"both linked, the section longer than the pipe", true, true, false, 1200, 1, 0},
      {"a free first end: the section may stand out", false, true, false, 300, -300, 700},
      {"the same after Swap: measured from the linked end", false, true, true, 300, 0, 1000},
      {"a free second end never refuses", true, false, false, 1200, 0, 1000},
      {"a cut, both linked", true, true, false, 0, 0, 1000},
      {"a cut, both free", false, false, true, 0, 0, 1000},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The normals point out of the pipe at both ends, which the check of circleAt() below relies
    // on.
    tw::PipeForInsertion::Ends const l_ends{
        {nominalSize::Circle(ON_Plane(ON_3dPoint(0, 0, 0), ON_3dVector(-1, 0, 0)), dn(50)),
         l_row.firstLinked},
        {nominalSize::Circle(ON_Plane(ON_3dPoint(1000, 0, 0), ON_3dVector(1, 0, 0)), dn(50)),
         l_row.secondLinked}};
    deducedVariable::s<bool> l_swap(l_row.swap);
    tw::PipeForInsertion const l_pipe(nullptr, l_ends, l_swap, l_row.length);
    // The pipe is built outside the expectation, so the refusal must come from line() and not from
    // the constructor. No line exists to check afterwards.
    if (l_row.upper < l_row.lower) {
      EXPECT_THROW(l_pipe.line(), tw::PipeForInsertion::PipeTooShort);
      continue;
    }
    pick::XDomainLine const& l_line = l_pipe.line();
    EXPECT_DOUBLE_EQ(l_line.a_domain.lower(), l_row.lower);
    EXPECT_DOUBLE_EQ(l_line.a_domain.upper(), l_row.upper);
    // Swap makes the line start at the second end, so the abscissas are measured from there.
    EXPECT_EQ(l_line.a_line->from(), l_row.swap ? ON_3dPoint(1000, 0, 0) : ON_3dPoint(0, 0, 0));
    // The circle keeps the outward normal of the end the line starts from, so it points against
    // the direction of the line.
    EXPECT_EQ(l_pipe.circleAt(ON_3dPoint(500, 0, 0)).normal(),
              l_row.swap ? ON_3dVector(1, 0, 0) : ON_3dVector(-1, 0, 0));
  }
  // Swap toggled on a pipe already asked: the domain follows.
  tw::PipeForInsertion::Ends const l_ends{
      {nominalSize::Circle(ON_Plane(ON_3dPoint(0, 0, 0), ON_3dVector(-1, 0, 0)), dn(50)), true},
      {nominalSize::Circle(ON_Plane(ON_3dPoint(400, 0, 0), ON_3dVector(1, 0, 0)), dn(50)), false}};
  // The first end is linked, the second free, and the section of 500 is longer than the pipe of
  // 400. Unswapped, the far end is free and the section may stand out of it.
  deducedVariable::s<bool> l_swap(false);
  tw::PipeForInsertion const l_short(nullptr, l_ends, l_swap, 500);
  EXPECT_DOUBLE_EQ(l_short.line().a_domain.upper(), 400);
  // Now the linked end is the far one and 400 - 500 is below 0, so the pipe refuses, even though
  // the starting end is free.
  l_swap.set(true);
  EXPECT_THROW(l_short.line(), tw::PipeForInsertion::PipeTooShort);
}

// A target of a fixed plane, and a reference plane given by the test.
class PlaneTool : public tw::PipelinePositionPicker::SnapTool {
 public:
  // The plane supplies just the directions; its origin is replaced by the picked point.
  explicit PlaneTool(ON_Plane const& p_plane) : a_plane(p_plane) {}
  tw::ConnectionCircle* sectionCircle() const override { return nullptr; }
  ON_Plane targetPlane(ON_3dPoint const& p_point) const override {
    ON_Plane l_plane = a_plane;
    l_plane.origin = p_point;
    // ON_Plane stores its equation apart from its origin and axes, so moving the origin leaves the
    // equation stale until this call.
    l_plane.UpdateEquation();
    return l_plane;
  }

 private:
  ON_Plane a_plane;
};

// Fixing the reference plane makes the starting side of the transform known, so the expected
// images can be written as plain numbers.
class FixedReference : public tw::PipelinePositionPicker::PickingData {
 public:
  FixedReference(hostkit::Doc& p_doc, ON_Plane const& p_reference)
      : tw::PipelinePositionPicker::PickingData(p_doc), a_reference(p_reference) {}
  ON_Plane referencePlane() const override { return a_reference; }

 private:
  ON_Plane a_reference;
};

// Normals within 2^-32 of each other, coordinate by coordinate, give a pure translation
// whatever the x axes; beyond, the rotation of one plane onto the other.
TEST_F(InsertionCandidatesTest, NearlyParallelPlanesGiveATranslation) {
  CRhinoDoc l_host;
  hostkit::Doc l_doc(l_host);
  ON_Plane const l_from(ON_3dPoint(1, 2, 3), ON_3dVector(1, 0, 0), ON_3dVector(0, 1, 0));
  // The normal is x cross y. With y = (0, 1, e) it is (0, -e, 1), so e is exactly its distance
  // from the reference normal (0, 0, 1). The two small values lie on either side of the 2^-32
  // limit.
  struct Row {
    char const* name;
    ON_3dVector x, y;  // of the target
    bool translation;
  } const l_rows[] = {
      {"the same normal, the x axis turned", ON_3dVector(0, 1, 0), ON_3dVector(-1, 0, 0), true},
      {"a normal 2^-33 away", ON_3dVector(1, 0, 0), ON_3dVector(0, 1, std::ldexp(1.0, -33)), true},
      {"a normal 2^-31 away", ON_3dVector(1, 0, 0), ON_3dVector(0, 1, std::ldexp(1.0, -31)), false},
      {"the opposite normal", ON_3dVector(0, 1, 0), ON_3dVector(1, 0, 0), false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    FixedReference l_data(l_doc, l_from);
    ON_Plane l_target(ON_3dPoint(0, 0, 0), l_row.x, l_row.y);
    // The tool must be set before the transform is computed, since the target plane comes from it.
    l_data.set_snapTool(pick::SnapToolPtr(new PlaneTool(l_target)));
    ASSERT_TRUE(l_data.computeTransform(ON_3dPoint(10, 20, 30)));
    ON_Xform const& l_xform = l_data.get_xform();
    // Translation or rotation, the reference origin must land on the picked point. The tolerance
    // allows for rounding in the rotated cases.
    ON_3dPoint const l_origin = l_xform * ON_3dPoint(1, 2, 3);
    EXPECT_TRUE((l_origin - ON_3dPoint(10, 20, 30)).IsTiny(1e-9));
    // One unit along the reference's y axis lands exactly one unit along y only when the
    // transform is the translation.
    ON_3dPoint const l_along = l_xform * ON_3dPoint(1, 3, 3);
    // The comparison is exact on purpose. A tilt of 2^-31 lifts this point by about 4.7e-10, which
    // the 1e-9 tolerance used above would not notice.
    bool const l_translated = l_along == ON_3dPoint(10, 21, 30);
    EXPECT_EQ(l_translated, l_row.translation);
  }
}

}  // namespace
}  // namespace insertion_candidates_test
