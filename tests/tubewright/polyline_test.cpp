// The pipeline polyline: which points it keeps, which vertices carry elbows, how candidates are
// moved, what its direction controller follows, and the vertices written for error reports.
// Bends of 100 mm (a right angle reaches 100 along each pipe); angles 45 and 90.
#include <cmath>
#include <string>
#include <vector>

#include <platform/rhino.h>

#include "common/core/TW_error.h"
#include "drawing_fixture.h"
#include "elbow/DirectionController.h"
#include "on/Tolerance.h"
#include "pipeline/Polyline.h"

namespace tubewright_test {
namespace {

using tw::pipeline::Polyline;

// Draws polylines point by point and compares their vertices, elbows, free length and last
// direction with worked values. The polyline is built on the fixture's cells for elbow class and
// angle mode, so a test can change a cell in mid-drawing and see what follows. Points normally go
// through checkCandidate, which moves them in place, and then AddPoint; tests that need an exact
// point call AddPoint alone. Free length is what remains of the last segment once the bend at its
// start has taken its reach.
class PolylineTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    a_polyline = std::make_unique<Polyline>(a_elbowClass, a_free, a_doc, a_key);
  }
  void TearDown() override {
    // The fixture object outlives TearDown, so the polyline is dropped here, before the base
    // class's TearDown runs.
    a_polyline.reset();
    DrawingTest::TearDown();
  }
  // Each point moved by checkCandidate first (as the picker does), then added.
  void draw(std::vector<ON_3dPoint> const& p_points) {
    // Each point is copied, because checkCandidate changes its argument; the caller's list stays
    // as given.
    for (ON_3dPoint l_point : p_points) {
      if (!a_polyline->empty()) a_polyline->checkCandidate(l_point, ON_Plane::World_xy);
      a_polyline->AddPoint(l_point);
    }
  }
  std::vector<ON_3dPoint> points() const {
    std::vector<ON_3dPoint> l_points;
    for (Polyline::Vertex const& l_vertex : a_polyline->vertices())
      l_points.push_back(l_vertex.a_point);
    return l_points;
  }
  // One character per vertex: 'e' with an elbow, '.' without.
  std::string elbows() const {
    std::string l_marks;
    for (Polyline::Vertex const& l_vertex : a_polyline->vertices())
      l_marks += l_vertex.elbow() ? 'e' : '.';
    return l_marks;
  }
  // Needs a vertex that has an elbow, and that elbow must be a TestElbow, since the static_cast
  // does not check.
  static TestElbow const& testElbow(Polyline::Vertex const& p_vertex) {
    return static_cast<TestElbow const&>(*p_vertex.elbow());
  }

  std::unique_ptr<Polyline> a_polyline;
};

TEST_F(PolylineTest, WhichPointsAreKept) {
  // Half of this offset puts a point inside the tolerance whatever its value.
  double const l_tol = on::Tolerance::Absolute();
  struct Row {
    char const* name;
    std::vector<ON_3dPoint> drawn;
    std::vector<ON_3dPoint> kept;
    std::string elbows;
    double free;    // of the last segment
    bool lastAsIs;  // the last point added without checkCandidate
  };
  // Free length is the last segment less the 100 taken by the bend at its start: 500 - 100 = 400
  // after the right angle. The vertex (1000, 100) is replaced because 100 - 100 leaves nothing
  // free; from (1000, 0) to (1100, 200) there is then 223.607 - 100 = 123.607. For the way
  // straight back nothing is taken off, and the full 600 is expected.
  Row const l_rows[] = {
      {"one point", {{0, 0, 0}}, {{0, 0, 0}}, ".", 0, false},
      {"within the tolerance of the last vertex",
       {{0, 0, 0}, {1000, 0, 0}, {1000 + l_tol / 2, 0, 0}},
       {{0, 0, 0}, {1000, 0, 0}},
       "..",
       1000,
       false},
      {"straight on replaces the middle vertex",
       {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}},
       {{0, 0, 0}, {2000, 0, 0}},
       "..",
       2000,
       false},
      {"a right angle: the middle vertex bends, the new segment starts 100 further",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}},
       {{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}},
       ".e.",
       400,
       false},
      {"going back along the last segment is a turn",
       {{0, 0, 0}, {1000, 0, 0}, {400, 0, 0}},
       {{0, 0, 0}, {1000, 0, 0}, {400, 0, 0}},
       ".e.",
       600,
       true},
      {"no free length left: the last vertex is replaced",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 100, 0}, {1100, 200, 0}},
       {{0, 0, 0}, {1000, 0, 0}, {1100, 200, 0}},
       ".e.",
       123.60679774997897,
       true},
      {"a fourth vertex bends the third",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {0, 500, 0}},
       {{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {0, 500, 0}},
       ".ee.",
       900,
       false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Vertices pile up in a polyline, so each row starts with a new one.
    a_polyline = std::make_unique<Polyline>(a_elbowClass, a_free, a_doc, a_key);
    if (l_row.lastAsIs) {
      // A point straight back would be moved onto the last vertex by checkCandidate, so rows
      // marked lastAsIs hand their last point to AddPoint untouched.
      draw(std::vector<ON_3dPoint>(l_row.drawn.begin(), l_row.drawn.end() - 1));
      a_polyline->AddPoint(l_row.drawn.back());
    } else {
      draw(l_row.drawn);
    }
    std::vector<ON_3dPoint> const l_points = points();
    ASSERT_EQ(l_points.size(), l_row.kept.size());
    for (std::size_t l_i = 0; l_i < l_points.size(); ++l_i)
      EXPECT_LT(l_points[l_i].DistanceTo(l_row.kept[l_i]), 1e-9) << l_i;
    EXPECT_EQ(elbows(), l_row.elbows);
    EXPECT_NEAR(a_polyline->a_freeLength.value(), l_row.free, 1e-9);
    EXPECT_LT(a_polyline->lastPoint().DistanceTo(l_row.kept.back()), 1e-9);
  }
}

TEST_F(PolylineTest, ElbowsFollowTheirVerticesAndTheSize) {
  draw({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}});
  // The iterator is used again after another vertex is added and the size is changed, so it must
  // stay valid through both.
  auto const l_second = std::next(a_polyline->vertices().begin());
  // The shared pointer keeps the first elbow alive, so a later one cannot get the same address and
  // pass for it.
  boost::shared_ptr<pipingStandard::elbow::Elbow> const l_first = l_second->elbow();
  TestElbow const& l_elbow = testElbow(*l_second);
  EXPECT_EQ(l_elbow.a_curvedPipe->get_nd(), dn(50));
  EXPECT_LT(l_elbow.firstEnd().DistanceTo(ON_3dPoint(1000, 0, 0)), 1e-9);
  // These directions span whole segments, 1000 and 500 long, while a_lastDirection has length 1.
  EXPECT_LT((l_elbow.firstDirection() - ON_3dVector(1000, 0, 0)).Length(), 1e-9);
  EXPECT_LT((l_elbow.secondDirection() - ON_3dVector(0, 500, 0)).Length(), 1e-9);

  draw({{0, 500, 0}});
  EXPECT_EQ(l_second->elbow(), l_first) << "the second vertex keeps its elbow";

  a_polyline->setNominalDiameter(dn(80));
  for (Polyline::Vertex const& l_vertex : a_polyline->vertices()) {
    if (l_vertex.elbow()) {
      EXPECT_EQ(l_vertex.elbow()->a_curvedPipe->get_nd(), dn(80));
    }
  }
  EXPECT_NE(l_second->elbow(), l_first);
}

TEST_F(PolylineTest, RemovingTheLastVertex) {
  Polyline& l_polyline = *a_polyline;
  l_polyline.removeLastVertex();
  EXPECT_TRUE(l_polyline.empty());

  draw({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}});
  l_polyline.removeLastVertex();
  EXPECT_EQ(elbows(), "..") << "the new last vertex loses its elbow";
  EXPECT_LT((l_polyline.a_lastDirection.value() - ON_3dVector(1, 0, 0)).Length(), 1e-12);

  l_polyline.removeLastVertex();
  EXPECT_EQ(l_polyline.size(), 1u);
  // One vertex has no segment, so the direction is zero.
  EXPECT_TRUE(l_polyline.a_lastDirection.value().IsZero());

  // The direction is already zero here; a nonzero value is put in to show that removing the only
  // vertex leaves the cell alone.
  l_polyline.a_lastDirection.set(ON_3dVector(0, 1, 0));
  l_polyline.removeLastVertex();
  EXPECT_TRUE(l_polyline.empty());
  EXPECT_EQ(l_polyline.a_lastDirection.value(), ON_3dVector(0, 1, 0)) << "kept when emptied";
  EXPECT_THROW(l_polyline.lastPoint(), TW_error::TW_Exception);
}

TEST_F(PolylineTest, CandidatesMoveOntoAllowedDirections) {
  struct Row {
    char const* name;
    bool ortho;
    ON_3dPoint candidate;
    ON_3dPoint expected;
    bool previewElbow;
  };
  // The last vertex is (1000, 0) and the incoming direction +x, so (1010, 400) is 10 off the right
  // angle and moves to (1000, 400). Candidate (1300, 500) lies at about 59 degrees, nearer to 45
  // than to 90: going to 90 is the work of ortho mode.
  Row const l_rows[] = {
      {"ahead: onto the last direction", false, {1500, 5, 0}, {1500, 0, 0}, false},
      {"behind: back to the last point", false, {400, 1e-6, 0}, {1000, 0, 0}, false},
      {"a turn: the controller's nearest bend", false, {1010, 400, 0}, {1000, 400, 0}, true},
      {"ortho: the plane's right angles", true, {1300, 500, 0}, {1000, 500, 0}, true},
      {"on the last point: unchanged", false, {1000, 0, 0}, {1000, 0, 0}, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    a_polyline = std::make_unique<Polyline>(a_elbowClass, a_free, a_doc, a_key);
    draw({{0, 0, 0}, {1000, 0, 0}});
    // Ortho mode belongs to the application, so it holds the row's value for one call and is then
    // switched off for later rows and tests.
    RhinoApp().AppSettings().SetOrthoMode(l_row.ortho);
    ON_3dPoint l_point = l_row.candidate;
    a_polyline->checkCandidate(l_point, ON_Plane::World_xy);
    RhinoApp().AppSettings().SetOrthoMode(false);
    EXPECT_LT(l_point.DistanceTo(l_row.expected), 1e-6) << l_point.x << "," << l_point.y;
    // A turn puts a trial elbow on the last vertex before any point is added.
    EXPECT_EQ(bool(a_polyline->vertices().back().elbow()), l_row.previewElbow);
  }

  // Without a direction nothing moves.
  a_polyline = std::make_unique<Polyline>(a_elbowClass, a_free, a_doc, a_key);
  draw({{0, 0, 0}});
  ON_3dPoint l_point(3, 4, 5);
  a_polyline->checkCandidate(l_point, ON_Plane::World_xy);
  EXPECT_EQ(l_point, ON_3dPoint(3, 4, 5));
}

TEST_F(PolylineTest, ElbowTowardsACandidate) {
  draw({{0, 0, 0}, {1000, 0, 0}});
  boost::shared_ptr<pipingStandard::elbow::Elbow> l_elbow;
  ON_3dPoint l_ahead(1500, 5, 0);
  a_polyline->elbowTowards(l_ahead, ON_Plane::World_xy, l_elbow);
  EXPECT_FALSE(l_elbow) << "straight on needs none";

  ON_3dPoint l_turn(1000, 300, 0);
  a_polyline->elbowTowards(l_turn, ON_Plane::World_xy, l_elbow);
  ASSERT_TRUE(l_elbow);
  TestElbow const& l_test = static_cast<TestElbow const&>(*l_elbow);
  EXPECT_LT(l_test.firstEnd().DistanceTo(ON_3dPoint(1000, 0, 0)), 1e-9);
  EXPECT_LT((l_test.secondDirection() - ON_3dVector(0, 300, 0)).Length(), 1e-9);
  // The incoming direction is the polyline's own cell.
  a_polyline->a_lastDirection.set(ON_3dVector(0, 0, 1));
  EXPECT_EQ(l_test.firstDirection(), ON_3dVector(0, 0, 1));

  boost::shared_ptr<pipingStandard::elbow::Elbow> const l_kept = l_elbow;
  a_elbowClass.set(nullptr);
  ON_3dPoint l_again(1000, 300, 0);
  a_polyline->elbowTowards(l_again, ON_Plane::World_xy, l_elbow);
  EXPECT_EQ(l_elbow, l_kept) << "no class: left as it was";
}

TEST_F(PolylineTest, TheControllerFollowsTheClassAndTheAngleMode) {
  Polyline::Controller const l_first = a_polyline->a_directionController.value();
  draw({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}});
  EXPECT_EQ(a_polyline->a_directionController.value(), l_first) << "not rebuilt by points";
  EXPECT_TRUE(dynamic_cast<pipingStandard::elbow::DiscreteDC*>(l_first.get()));

  a_free.set(true);
  Polyline::Controller const l_free = a_polyline->a_directionController.value();
  EXPECT_NE(l_free, l_first);
  EXPECT_TRUE(dynamic_cast<pipingStandard::elbow::ContinuousDC*>(l_free.get()));

  a_elbowClass.set(nullptr);
  // Free angles are still on, but without a class the controller is a discrete one with a null
  // class.
  Polyline::Controller const l_none = a_polyline->a_directionController.value();
  auto const* const l_discrete = dynamic_cast<pipingStandard::elbow::DiscreteDC*>(l_none.get());
  ASSERT_TRUE(l_discrete);
  EXPECT_EQ(l_discrete->a_class, nullptr);

  // The controller reads the polyline's cells as it grows.
  EXPECT_EQ(l_none->a_vertex.value(), &a_polyline->vertices().back());
  // The points were drawn before this controller was made, yet it sees the current free length,
  // 500 - 100 = 400.
  EXPECT_NEAR(l_none->a_freeLength.value(), 400, 1e-9);
}

TEST_F(PolylineTest, ATurnWithoutAnyElbowClassIsRefused) {
  draw({{0, 0, 0}, {1000, 0, 0}});
  a_elbowClass.set(nullptr);
  // AddPoint is called directly, so the exception is its own; the checks after it show that
  // vertices and direction are as before the call.
  EXPECT_THROW(a_polyline->AddPoint(ON_3dPoint(1000, 500, 0)), TW_error::TW_Exception);
  EXPECT_EQ(points().size(), 2u);
  EXPECT_LT((a_polyline->a_lastDirection.value() - ON_3dVector(1, 0, 0)).Length(), 1e-12);
}

TEST_F(PolylineTest, VerticesForErrorReports) {
  boost::property_tree::wptree l_tree;
  // The return value counts the vertices written; for none, not even the polyline node is made.
  EXPECT_EQ(tw::pipeline::putVertices(l_tree, L"polyline", *a_polyline), 0u);
  EXPECT_TRUE(l_tree.empty());

  draw({{0, 0, 0}, {1000, 0, 0}, {1000, 500.5, 0}});
  EXPECT_EQ(tw::pipeline::putVertices(l_tree, L"polyline", *a_polyline), 3u);
  EXPECT_EQ(l_tree.get<std::wstring>(L"polyline.vertex1"), L"[0, 0, 0]");
  EXPECT_EQ(l_tree.get<std::wstring>(L"polyline.vertex2"), L"[1000, 0, 0]");
  EXPECT_EQ(l_tree.get<std::wstring>(L"polyline.vertex3"), L"[1000, 500.5, 0]");
  EXPECT_EQ(l_tree.get_child(L"polyline").size(), 3u);
}

}  // namespace
}  // namespace tubewright_test
