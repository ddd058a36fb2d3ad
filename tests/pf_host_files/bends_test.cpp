// The host's Pipe command along selected lines and arcs, its surfaces of revolution, and the
// viewport's drawing of arcs and surfaces in the draw log.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class BendsTest : public pf::testing::HostTest {
 protected:
  // What a pipe brep looks like: its faces by kind with their radii.
  struct Shape {
    // The table rows fill these fields in this order. A zero means that no such face was met: a
    // pipe along a line keeps major at 0, and one without an inner wall keeps inner at 0.
    int faces = 0, tori = 0, cylinders = 0;
    double major = 0, outer = 0, inner = 0;
  };
  // Geometry that is no brep gives a Shape of zeros. The object itself must not be null.
  static Shape shape(const CRhinoObject* p_object) {
    Shape l_shape;
    const ON_Brep* const l_brep = ON_Brep::Cast(p_object->Geometry());
    if (!l_brep) return l_shape;
    l_shape.faces = l_brep->FaceCount();
    for (const ON_Brep::Face& l_face : l_brep->m_faces) {
      double l_radius = 0;
      if (l_face.kind == ON_Brep::FaceKind::torus) {
        ++l_shape.tori;
        l_shape.major = l_face.majorRadius;
        l_radius = l_face.minorRadius;
      } else if (l_face.kind == ON_Brep::FaceKind::cylinder) {
        ++l_shape.cylinders;
        l_radius = l_face.radius;
      } else {
        // Faces of other kinds, such as the caps, count in faces alone, so a thick pipe along an
        // arc has 4 faces but only 2 tori.
        continue;
      }
      // Keeps the two largest radii whatever the order of the faces. With 26.24 and then 30.15,
      // outer is first 26.24; the second face swaps, which leaves 26.24 in l_radius for the next
      // line to store as inner. A single wall swaps out the initial 0, so inner stays 0.
      if (l_radius > l_shape.outer) std::swap(l_radius, l_shape.outer);
      l_shape.inner = std::max(l_shape.inner, l_radius);
    }
    return l_shape;
  }
};

// One capped pipe per selected path; the paths stay selected and nothing else is added when
// the command fails.
TEST_F(BendsTest, PipeCommandTable) {
  ON_Arc const l_bend(ON_Circle(ON_Plane::World_xy, 100), ON_Interval(0, M_PI / 2));
  ON_Line const l_line(ON_3dPoint(0, 0, 0), ON_3dPoint(0, 0, 50));
  // The diameters are twice the radii in the rows: 60.3 gives outer 30.15 and 52.48 gives inner
  // 26.24. The trailing space lets a row append its own words.
  std::string const l_thick = "-_Pipe _Thick=_Yes _Diameter 52.48 _Diameter 60.3 ";
  struct Row {
    const char* name;
    bool arc, line, polyline;
    // An empty script marks the row whose path is the tight arc made in the loop.
    std::string script;
    int result;
    std::vector<Shape> shapes;  // of the new objects, in order
  };
  const Row l_rows[] = {
      {"thick pipe along an arc",
       true,
       false,
       false,
       l_thick + "_Enter _Enter _Enter",
       0,
       {{4, 2, 0, 100, 30.15, 26.24}}},
      {"plain pipe along a line, by radius",
       false,
       true,
       false,
       "-_Pipe _Radius 5 _Enter _Enter _Enter",
       0,
       {{3, 0, 1, 0, 5, 0}}},
      {"sizes in either order along both",
       true,
       true,
       false,
       "-_Pipe _Thick=_Yes 60.3 52.48 _Enter _Enter _Enter",
       0,
       {{4, 2, 0, 100, 30.15, 26.24}, {4, 0, 2, 0, 30.15, 26.24}}},
      {"nothing selected", false, false, false, l_thick + "_Enter _Enter _Enter", 3, {}},
      {"equal walls", true, false, false, "-_Pipe _Thick=_Yes 10 10 _Enter _Enter _Enter", 3, {}},
      {"tapered", false, true, false, "-_Pipe 10 12", 3, {}},
      {"a next diameter point", false, true, false, "-_Pipe 10 _Enter 0,0,10", 3, {}},
      {"a path of another kind", true, false, true, l_thick + "_Enter _Enter _Enter", 3, {}},
      {"an arc tighter than the pipe", false, false, false, "", 3, {}},
      {"cancelled", true, false, false, "-_Pipe _Thick=_Yes 10 <escape>", 1, {}},
  };
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n");
    // The arc goes in before the line, and the row that selects both expects its pipes in that
    // order, the torus pair first.
    std::vector<CRhinoObject*> l_paths;
    if (l_row.arc) l_paths.push_back(doc().AddCurveObject(l_bend));
    if (l_row.line) l_paths.push_back(doc().AddCurveObject(l_line));
    if (l_row.polyline) {
      ON_3dPoint const l_points[] = {ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0), ON_3dPoint(1, 1, 0)};
      l_paths.push_back(doc().AddCurveObject(ON_Polyline(l_points, 3)));
    }
    std::string l_script = l_row.script;
    // This arc's radius of 20 is less than the pipe's outer radius of 30.15, so the tube would
    // fold over itself at the centre of the bend.
    if (l_script.empty()) {
      l_paths.push_back(doc().AddCurveObject(ON_Arc(ON_Circle(ON_Plane::World_xy, 20), 1.0)));
      l_script = l_thick + "_Enter _Enter _Enter";
    }
    // The scripts never name a path, so the command can only find its curves through this
    // selection.
    for (CRhinoObject* l_path : l_paths) ASSERT_EQ(l_path->Select(), 2);
    pf::RunResult const l_run = run(l_script + "\n");
    ASSERT_FALSE(l_run.commands.empty());
    EXPECT_EQ(l_run.commands.back().command, L"Pipe");
    EXPECT_EQ(l_run.commands.back().result, l_row.result);
    std::vector<CRhinoObject*> const l_objects = doc().LiveObjects();
    // An exact count also proves that a failed row left nothing behind. It has to be an ASSERT,
    // because the loops below index l_objects by these sizes.
    ASSERT_EQ(l_objects.size(), l_paths.size() + l_row.shapes.size());
    for (std::size_t l_i = 0; l_i < l_paths.size(); ++l_i) {
      EXPECT_EQ(l_objects[l_i], l_paths[l_i]);
      EXPECT_NE(l_objects[l_i]->IsSelected(), 0);
    }
    for (std::size_t l_i = 0; l_i < l_row.shapes.size(); ++l_i) {
      // New objects follow the paths in the list, hence the offset: with two paths the first pipe
      // is at index 2.
      CRhinoObject const* const l_pipe = l_objects[l_paths.size() + l_i];
      Shape const l_shape = shape(l_pipe);
      Shape const& l_expected = l_row.shapes[l_i];
      EXPECT_EQ(l_shape.faces, l_expected.faces);
      EXPECT_EQ(l_shape.tori, l_expected.tori);
      EXPECT_EQ(l_shape.cylinders, l_expected.cylinders);
      EXPECT_DOUBLE_EQ(l_shape.major, l_expected.major);
      EXPECT_DOUBLE_EQ(l_shape.outer, l_expected.outer);
      EXPECT_DOUBLE_EQ(l_shape.inner, l_expected.inner);
      // The radii alone would also fit an open tube; this checks that the caps close it.
      EXPECT_TRUE(ON_Brep::Cast(l_pipe->Geometry())->IsSolid(1e-9));
      EXPECT_EQ(l_pipe->IsSelected(), 0);
    }
  }
}

// A copy of the curve turned about the axis; refused input gives no surface.
TEST_F(BendsTest, RevolveTable) {
  // The circle lies in the xz plane, 100 away from the z axis, so the turned surface reaches from
  // 75 to 125 in distance from the axis.
  ON_ArcCurve const l_circle(ON_Circle(ON_Plane(ON_3dPoint(100, 0, 0), ON_3dVector(0, 1, 0)), 25));
  ON_Line const l_axis(ON_3dPoint(0, 0, 0), ON_3dPoint(0, 0, 2));
  // The caller owns the returned surface, and the unique_ptr frees it.
  std::unique_ptr<ON_Surface> const l_surface(
      RhinoRevolve(&l_circle, l_axis, ON_Interval(0, M_PI / 2), false));
  ON_RevSurface const* const l_revolved = ON_RevSurface::Cast(l_surface.get());
  ASSERT_NE(l_revolved, nullptr);
  // A surface holding the caller's pointer would depend on a curve that lives on this function's
  // stack.
  EXPECT_NE(l_revolved->Curve(), &l_circle);
  EXPECT_EQ(l_surface->ObjectType(), ON::surface_object);
  // The circle's point at angle 0 is (125, 0, 0); a quarter turn about z takes it to (0, 125, 0).
  EXPECT_LT(l_surface->PointAt(M_PI / 2, 0).DistanceTo(ON_3dPoint(0, 125, 0)), 1e-9);
  EXPECT_LT(l_surface->PointAt(0, 0).DistanceTo(ON_3dPoint(125, 0, 0)), 1e-9);
  // The largest x is 100 + 25, reached where the turn starts; the largest z is the circle's own
  // radius, which turning about z does not change.
  ON_BoundingBox const l_box = l_surface->BoundingBox();
  EXPECT_NEAR(l_box.m_max.x, 125, 1e-9);
  EXPECT_NEAR(l_box.m_max.z, 25, 1e-9);

  struct Row {
    const char* name;
    const ON_Curve* curve;
    ON_Line axis;
    ON_Interval angles;
  };
  // Each row spoils one argument and keeps the others valid. The last one asks for 7 radians,
  // where a whole turn is about 6.283.
  const Row l_refused[] = {
      {"no curve", nullptr, l_axis, ON_Interval(0, 1)},
      {"axis of zero length", &l_circle, ON_Line(ON_3dPoint(1, 1, 1), ON_3dPoint(1, 1, 1)),
       ON_Interval(0, 1)},
      {"decreasing angles", &l_circle, l_axis, ON_Interval(1, 0)},
      {"more than a whole turn", &l_circle, l_axis, ON_Interval(0, 7)},
  };
  for (const Row& l_row : l_refused) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(RhinoRevolve(l_row.curve, l_row.axis, l_row.angles, true), nullptr);
  }
}

// Arcs and surfaces drawn by the viewport, one line each.
TEST_F(BendsTest, ViewportDrawsArcsAndSurfacesIntoTheDrawLog) {
  // Lines that were already in the log are skipped by comparing only from this index on.
  std::size_t const l_start = host().drawLog().size();
  CRhinoViewport& l_viewport = pf::activeViewport();
  l_viewport.DrawArc(ON_Arc(ON_Circle(ON_Plane::World_xy, 2), ON_Interval(0, M_PI)));
  ON_ArcCurve const l_circle(ON_Circle(ON_Plane(ON_3dPoint(100, 0, 0), ON_3dVector(0, 1, 0)), 25));
  std::unique_ptr<ON_Surface> const l_surface(RhinoRevolve(
      &l_circle, ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(0, 0, 1)), ON_Interval(0, 1.5), false));
  l_viewport.DrawSurface(*l_surface, 1);
  std::vector<std::string> const l_log(host().drawLog().begin() + l_start, host().drawLog().end());
  // The text is compared exactly, rounding residue included. The arc's middle x is 2 * cos(pi/2)
  // and its end y is 2 * sin(pi), which doubles give as about 1.2e-16 and 2.4e-16 instead of 0. A
  // change in number formatting or in how the points are computed shows up here.
  EXPECT_EQ(l_log, (std::vector<std::string>{
                       "arc 2,0,0 1.2246467991473532e-16,2,0 -2,2.4492935982947064e-16,0 radius 2 "
                       "color 0x000000 thickness 1",
                       "surface revolve axis 0,0,0 0,0,1 angles 0 1.5 profile circle 100,0,0 "
                       "0,1,0 25 isocurves 1 color 0x000000 thickness 1"}));
}

}  // namespace
