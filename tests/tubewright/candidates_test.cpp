// Tapping candidates for the last segment of a pipeline being drawn, without a host: where on a
// DN 50 pipe of 1000 along x a DN 25 branch of the automatic class can end the pipeline, per
// angle of the class (45, 90 and 135 degrees; at 90 degrees the lengths are L 50, L1 = L2 = 25).
#include <platform/rhino.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ConnectionCircle.h"
#include "ObjectLinks.h"
#include "PipeUD.h"
#include "drawing_fixture.h"
#include "pipeline/Polyline.h"
#include "tapping/AutomaticClass.h"
#include "tapping/Load.h"
#include "tapping/Tapping.h"
#include "tapping_support.h"
#include "tests/support/Assertion.h"

namespace tubewright_test {
namespace candidates_test {
namespace {

using tw::pipeline::Polyline;
using tw::tapping::AutomaticClass;
using tw::tapping::Tapping;

double const g_pi = std::acos(-1.0);

class CandidatesTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    a_steel = newSteelClass();
    tw::tapping::loadAutomaticClasses();
    a_automatic = AutomaticClass::instanceFor(a_steel);
    tw::registerLinkClassIds();
    pf::setActiveDocument(&a_host);
    a_pipe = addPipe(a_doc, a_steel, 1000, 50);
  }
  void TearDown() override {
    pf::setActiveDocument(nullptr);
    tw::releaseLinkClassIds();
    DrawingTest::TearDown();
  }

  // The candidates of the pipe's first end for a polyline through the points.
  std::vector<std::string> candidates(std::vector<ON_3dPoint> const& p_points,
                                      boost::shared_ptr<Tapping> const& p_start = {}) {
    Polyline l_polyline(a_elbowClass, a_free, a_doc, a_key);
    for (ON_3dPoint const& l_point : p_points) l_polyline.AddPoint(l_point);
    std::vector<std::string> l_result;
    for (auto const& l_tapping : a_automatic->candidatesFromPolyline(
             l_polyline, dn(25), p_start, a_pipe->get_ccs().front(), a_doc))
      l_result.push_back(describe(*l_tapping));
    return l_result;
  }
  // "DEGREES at X from first|last".
  std::string describe(Tapping const& p) const {
    char l_text[64];
    std::snprintf(l_text, sizeof l_text, "%.6g at %.6g from %s", p.angle() * 180 / g_pi,
                  p.point().x, p.pipeEnd() == a_pipe->get_ccs().front() ? "first" : "last");
    return l_text;
  }

  pipingStandard::pipe::Class* a_steel = nullptr;
  AutomaticClass* a_automatic = nullptr;
  tw::PipeUD* a_pipe = nullptr;
};

TEST_F(CandidatesTest, WhereABranchCanMeetTheLastPoint) {
  struct Row {
    char const* name;
    ON_3dPoint last;
    std::vector<std::string> expected;
  };
  Row const l_rows[] = {
      {"above the middle: every angle, 135 measured from the other end",
       {500, 0, 200},
       {"45 at 300 from first", "90 at 500 from first", "45 at 700 from last"}},
      {"foot beyond the far end", {1100, 0, 10}, {}},
      {"behind the first end", {-50, 0, 10}, {}},
      {"a right angle too near the first end", {20, 0, 100}, {"45 at 120 from last"}},
      {"nearer the axis than the branch length", {500, 0, 40}, {}},
      {"on the axis line", {500, 0, 1e-9}, {}},
      {"on the axis line beyond the pipe", {2000, 0, 0}, {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(candidates({l_row.last}), l_row.expected);
  }
}

TEST_F(CandidatesTest, AStartTappingOnThePipeRulesOutTheCandidatesItOverlaps) {
  boost::shared_ptr<Tapping> const l_start(
      a_automatic->newTapping(a_pipe->get_ccs().front(), ON_3dPoint(480, 0, 0), dn(25), a_doc));
  l_start->setOrientation(ON_3dVector(0, 0, -1));  // [455, 505]
  EXPECT_EQ(candidates({{500, 0, 200}}, l_start),
            (std::vector<std::string>{"45 at 300 from first", "45 at 700 from last"}));
  tw::PipeUD* const l_other = addPipe(a_doc, a_steel, 1000, 50);
  boost::shared_ptr<Tapping> const l_elsewhere(
      a_automatic->newTapping(l_other->get_ccs().front(), ON_3dPoint(500, 0, 0), dn(25), a_doc));
  l_elsewhere->setOrientation(ON_3dVector(0, 0, -1));
  EXPECT_EQ(candidates({{500, 0, 200}}, l_elsewhere).size(), 3u);
}

// The polyline comes along +x: its next segment can turn by 45 or 90 degrees only.
TEST_F(CandidatesTest, ThePolylineMustTakeTheBranchEndAsItIs) {
  EXPECT_EQ(candidates({{200, 0, 200}, {500, 0, 200}}),
            (std::vector<std::string>{"90 at 500 from first", "45 at 700 from last"}));
  EXPECT_EQ(twtest::assertionOf([&] {
              Polyline l_empty(a_elbowClass, a_free, a_doc, a_key);
              a_automatic->candidatesFromPolyline(l_empty, dn(25), {}, a_pipe->get_ccs().front(),
                                                  a_doc);
            }),
            L"!p_polyline.empty()");
}

}  // namespace
}  // namespace candidates_test
}  // namespace tubewright_test
