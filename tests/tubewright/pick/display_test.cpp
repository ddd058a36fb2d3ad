// The display pipeline of dynamic draws (colour scopes, thickness stack, block definitions at the
// model's unit, plane segments) and the abscissa line.
#include <gtest/gtest.h>

#include <platform/rhino.h>
#include <platform/testing/fixture.h>
#include <settingskit/actualOptions.h>

#include <boost/units/systems/si.hpp>

#include "../../support/Assertion.h"
#include "on/PlaneThroughLine.h"
#include "pick/DisplayPipeline.h"
#include "pick/XDomainLine.h"

namespace {

// Checks what drawing through a pick pipeline leaves behind in its viewport and host log. The
// first tests read colour and thickness straight from the viewport while scopes open and close.
// The line tests compare closest points, parameters and domains with values worked out by hand.
// The last two draw through the pipeline and compare the text the host logged, taken from a start
// mark set in SetUp, so earlier entries don't count.
TEST(DisplayPipeline, NestedColourScopesRestoreColourAndThickness) {
  CRhinoViewport l_viewport;
  CRhinoDisplayPipeline& l_host = *l_viewport.DisplayPipeline();
  pick::DisplayPipeline l_pipeline(l_viewport);
  ON_Color const l_red(255, 0, 0), l_green(0, 255, 0);
  {
    // The scopes are named objects because their destructors restore the state; an unnamed
    // temporary would end on its own line and the checks below would see the base colour.
    pick::DisplayPipeline::ColorScope const l_outer(l_pipeline, l_red, 2);
    EXPECT_EQ(l_host.ObjectColor(), l_red);
    EXPECT_EQ(l_viewport.DrawColor(), l_red);
    EXPECT_EQ(l_host.CurveThickness(), 2);
    {
      pick::DisplayPipeline::ColorScope const l_inner(l_pipeline, l_green, 5);
      EXPECT_EQ(l_host.ObjectColor(), l_green);
      EXPECT_EQ(l_viewport.DrawColor(), l_green);
      EXPECT_EQ(l_host.CurveThickness(), 5);
    }
    EXPECT_EQ(l_host.ObjectColor(), l_red);
    EXPECT_EQ(l_viewport.DrawColor(), l_red);
    EXPECT_EQ(l_host.CurveThickness(), 2);
    {
      // Without a thickness argument the scope changes the colour alone, so the enclosing 2 stays
      // in force.
      pick::DisplayPipeline::ColorScope const l_plain(l_pipeline, l_green);
      EXPECT_EQ(l_host.CurveThickness(), 2);
    }
    EXPECT_EQ(l_host.ObjectColor(), l_red);
  }
  EXPECT_EQ(l_host.ObjectColor(), CRhinoDisplayPipeline::BaseColor());
  EXPECT_EQ(l_viewport.DrawColor(), CRhinoDisplayPipeline::BaseColor());
  EXPECT_EQ(l_host.CurveThickness(), 1);
}

TEST(DisplayPipeline, ThicknessStack) {
  CRhinoViewport l_viewport;
  pick::DisplayPipeline l_pipeline(l_viewport);
  // Popping with nothing pushed must trip the assertion, and the pipeline has to stay usable for
  // the pushes that follow.
  EXPECT_EQ(twtest::assertionOf([&] { l_pipeline.popCurveThickness(); }),
            L"!a_curveThicknesses.empty()");
  l_pipeline.pushCurveThickness(4);
  l_pipeline.pushCurveThickness(7);
  EXPECT_EQ(l_viewport.DisplayPipeline()->CurveThickness(), 7);
  // A pop returns to the thickness below, not to the default: 7 gives way to 4, and the last pop
  // brings back 1.
  l_pipeline.popCurveThickness();
  EXPECT_EQ(l_viewport.DisplayPipeline()->CurveThickness(), 4);
  l_pipeline.popCurveThickness();
  EXPECT_EQ(l_viewport.DisplayPipeline()->CurveThickness(), 1);
}

// Points beyond an end are clamped to that end. The parameter is a fraction of the whole carrier's
// length, not of the interval: on [1, 4] of a line of length 5, the point at 7 is clamped to 4 and
// gives 4 / 5 = 0.8. Coinciding ends give parameter 0.
TEST(XDomainLine, Table) {
  struct Row {
    const char* name;
    pick::XDomainLine line;
    ON_3dPoint point;
    ON_3dPoint closest;
    double parameter;
  };
  auto const l_five = boost::shared_ptr<on::Line const>(new on::Line({0, 0, 0}, {5, 0, 0}));
  std::vector<Row> const l_rows = {
      {"beyond the end of [0, L]",
       pick::XDomainLine(ON_3dPoint(0, 0, 0), ON_3dPoint(4, 0, 0)),
       {9, 1, 0},
       {4, 0, 0},
       1.0},
      {"before the start of [0, L]",
       pick::XDomainLine(ON_3dPoint(0, 0, 0), ON_3dPoint(4, 0, 0)),
       {-3, 1, 0},
       {0, 0, 0},
       0.0},
      {"inside",
       pick::XDomainLine(ON_3dPoint(0, 0, 0), ON_3dPoint(4, 0, 0)),
       {1, 1, 0},
       {1, 0, 0},
       0.25},
      {"ends that coincide",
       pick::XDomainLine(ON_3dPoint(2, 2, 2), ON_3dPoint(2, 2, 2)),
       {9, 9, 9},
       {2, 2, 2},
       0.0},
      {"[1, 4] on length 5, beyond",
       pick::XDomainLine(l_five, pick::XDomainLine::Interval(1, 4)),
       {7, 0, 0},
       {4, 0, 0},
       0.8},
      {"[1, 4] on length 5, before",
       pick::XDomainLine(l_five, pick::XDomainLine::Interval(1, 4)),
       {-7, 0, 0},
       {1, 0, 0},
       0.2},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Starts outside 0 to 1, so a parameter that is never written fails the check.
    double l_t = -1;
    ON_3dPoint const l_closest = l_row.line.closestPoint(l_row.point, &l_t);
    EXPECT_NEAR(l_closest.DistanceTo(l_row.closest), 0.0, 1e-12);
    EXPECT_NEAR(l_t, l_row.parameter, 1e-12);
  }
}

TEST(XDomainLine, DomainsSubLinesAndSegments) {
  auto const l_line = boost::shared_ptr<on::Line const>(new on::Line({0, 0, 0}, {5, 0, 0}));
  pick::XDomainLine const l_x(l_line, pick::XDomainLine::Interval(1, 4));
  EXPECT_NEAR(l_x.a_normalisedDomain.lower(), 0.2, 1e-12);
  EXPECT_NEAR(l_x.a_normalisedDomain.upper(), 0.8, 1e-12);
  // The bounds may be rounded outwards but never inwards, so the normalised interval still
  // contains 0.2 and 0.8.
  EXPECT_LE(l_x.a_normalisedDomain.lower(), 0.2);
  EXPECT_GE(l_x.a_normalisedDomain.upper(), 0.8);
  // subLine takes lengths along the carrier, not normalised parameters: 1 and 4 give the points at
  // x = 1 and x = 4.
  on::Line const l_sub = l_x.subLine(1, 4);
  EXPECT_NEAR(l_sub.from().DistanceTo({1, 0, 0}), 0.0, 1e-12);
  EXPECT_NEAR(l_sub.to().DistanceTo({4, 0, 0}), 0.0, 1e-12);
  std::unique_ptr<on::domain3d::Segment> const l_segment(l_x.createSegment());
  EXPECT_EQ(l_segment->get_carrier(), l_line);
  // The point at 4.5 lies on the carrier but past the segment's end at 4, so the distance is 0.5
  // and not 0.
  EXPECT_NEAR(l_segment->distanceTo({4.5, 0, 0}), 0.5, 1e-9);

  pick::XDomainLine const l_whole(ON_3dPoint(0, 0, 0), ON_3dPoint(3, 4, 0));
  // Built from two points, the domain runs from 0 to their distance, here 5 from the sides 3 and
  // 4. These bounds are compared exactly, so no outward rounding may show.
  EXPECT_EQ(l_whole.a_domain.lower(), 0.0);
  EXPECT_EQ(l_whole.a_domain.upper(), 5.0);
  EXPECT_EQ(l_whole.a_normalisedDomain.upper(), 1.0);

  auto const l_point = boost::shared_ptr<on::Line const>(new on::Line({1, 1, 1}, {1, 1, 1}));
  try {
    // A carrier of zero length has no normalised domain, and Boost's interval error comes out of
    // the constructor. The table's row with coinciding ends uses the two-point constructor, which
    // accepts them.
    pick::XDomainLine const l_bad(l_point, pick::XDomainLine::Interval(0, 1));
    ADD_FAILURE() << "no error";
  } catch (std::runtime_error const& l_error) {
    EXPECT_STREQ(l_error.what(), "boost::interval: empty interval created");
  }
}

class DisplayLogTest : public pf::testing::HostTest {
 protected:
  std::vector<std::string> drawn() {
    std::vector<std::string> l_lines = host().drawLog();
    // Entries before a_start belong to whatever ran before the test body.
    return std::vector<std::string>(l_lines.begin() + static_cast<long>(a_start), l_lines.end());
  }
  void SetUp() override {
    // The base class sets up first, so anything it logs falls before the mark.
    pf::testing::HostTest::SetUp();
    a_start = host().drawLog().size();
  }
  std::size_t a_start = 0;
};

TEST_F(DisplayLogTest, DefinitionInMillimetresInAModelInMetresIsDrawnAtAThousandth) {
  // The length unit is a shared setting, so it is kept here and put back after the draw for the
  // tests that follow.
  auto const l_unit = actualOptions::Units::Get_LengthUnit();
  actualOptions::Units::Set_LengthUnit(1.0 * boost::units::si::meters);
  ON_InstanceDefinition l_settings;
  l_settings.SetName(L"Valve");
  l_settings.SetUnitSystem(ON_UnitSystem(ON::millimeters));
  CRhinoInstanceDefinition const l_definition(l_settings, 0);
  CRhinoViewport l_viewport;
  pick::DisplayPipeline l_pipeline(l_viewport);
  ON_Xform l_move;
  l_move.m_xform[0][3] = 2.0;
  l_pipeline.drawInstanceDefinition(&l_definition, l_move);
  actualOptions::Units::Set_LengthUnit(l_unit);
  // The scale from millimetres to metres is applied before the move: the diagonal becomes 0.001
  // while the translation stays 2. In the other order the translation would shrink to 0.002.
  EXPECT_EQ(drawn(), std::vector<std::string>({"definition \"Valve\" xform "
                                               "0.001,0,0,2,0,0.001,0,0,0,0,0.001,0,0,0,0,1 "
                                               "color 0x000000"}));
}

TEST_F(DisplayLogTest, LinesAndPlaneSegmentsInTheColourAndThicknessInForce) {
  CRhinoViewport l_viewport;
  pick::DisplayPipeline l_pipeline(l_viewport);
  {
    pick::DisplayPipeline::ColorScope const l_scope(l_pipeline, ON_Color(0, 0, 255), 3);
    l_pipeline.drawXDomainLine(
        pick::XDomainLine(boost::shared_ptr<on::Line const>(new on::Line({0, 0, 0}, {5, 0, 0})),
                          pick::XDomainLine::Interval(1, 4)));
    on::PlaneThroughLine l_plane(on::Line({1, 2, 3}, {1, 2, 13}));
    l_plane.on3dto2d(ON_3dPoint(2, 2, 5));
    on::PlaneThroughLine const* const l_pointer = &l_plane;
    // The plane's origin is the line's start and its first axis is a unit vector along the line,
    // so (0, 0) to (1, 0) covers one unit, from z = 3 to z = 4, although the line is 10 long.
    pick::drawPlaneSegment(l_pointer, l_pipeline, ON_2dPoint(0, 0), ON_2dPoint(1, 0));
  }
  // Colours are logged with blue in the high byte, so ON_Color(0, 0, 255) reads 0xFF0000. The
  // inner block has to end before the log is read, because the entries for restoring colour and
  // thickness are expected too.
  EXPECT_EQ(drawn(), std::vector<std::string>({"push-color 0xFF0000", "thickness 3",
                                               "line 1,0,0 4,0,0 color 0xFF0000 thickness 3",
                                               "line 1,2,3 1,2,4 color 0xFF0000 thickness 3",
                                               "pop-color 0xFF0000", "pop-color 0x000000",
                                               "push-color 0x000000", "thickness 1"}));
}

}  // namespace
