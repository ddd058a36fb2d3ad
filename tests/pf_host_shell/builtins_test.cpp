// The built-ins on layers, grips, plane surfaces, cuts and borders, and "@hook".
#include "support.h"

#include <platform/testing/events.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <cmath>

namespace {

using pf::testing::DocumentSnapshot;
using pf::testing::EventRecorder;

class Builtins : public shelltest::ShellTest {
 protected:
  std::vector<CRhinoObject*> selected() { return doc().SelectedObjects(); }
  // The slot must hold an object, as the pointer is used unchecked. Slots count from 0, while
  // "@select #1" names the object in slot 0.
  int layerOf(int p_slot) { return doc().SlotObject(p_slot)->Attributes().m_layer_index; }
};

// ---- Layers ----

TEST_F(Builtins, ChangeLayerMovesTheSelectionByFullPath) {
  // The indices expected below rest on the layers made here: "Piping" is 1, "Piping::Pipes" 2 and
  // "Other" 3.
  addLayers();
  ASSERT_EQ(run("-_Tube 0,0,0 20 10 100,0,0\n-_Tube 0,0,0 20 10 0,100,0\n").exitCode, 0);
  // No selection: nothing.
  EXPECT_EQ(ends(run("-_ChangeLayer \"Piping::Pipes\"\n")),
            std::vector<std::string>{"end ChangeLayer nothing"});
  struct Row {
    char const* name;
    std::string path;
    char const* end;
    // The layer both tubes are on after the row. The rows share one document, so the three failing
    // rows expect 3, where the second row left the tubes, and not the layer they started on.
    int layer;
  } const l_rows[] = {
      {"a sub-layer", "Piping::Pipes", "end ChangeLayer success", 2},
      {"a top layer", "Other", "end ChangeLayer success", 3},
      {"a name that is no full path", "Pipes", "end ChangeLayer failure", 3},
      {"a path that goes on too far", "Piping::Pipes::Hot", "end ChangeLayer failure", 3},
      {"an unknown top layer", "Nope::Pipes", "end ChangeLayer failure", 3},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Each row selects and unselects for itself, so no selection is carried into the next row or
    // into the undo.
    pf::RunResult const l_run =
        run("@select all\n-_ChangeLayer \"" + l_row.path + "\"\n@unselect all\n");
    EXPECT_EQ(ends(l_run), std::vector<std::string>{l_row.end});
    EXPECT_EQ(layerOf(0), l_row.layer);
    EXPECT_EQ(layerOf(1), l_row.layer);
  }
  // Undo puts both back where the last move found them.
  ASSERT_EQ(run("_Undo\n").exitCode, 0);
  // The last successful move went from 2 to 3. One undo gets back to 2 although three failed
  // commands ran in between, so a failed ChangeLayer must leave no undo step of its own.
  EXPECT_EQ(layerOf(0), 2);
  EXPECT_EQ(layerOf(1), 2);
}

TEST_F(Builtins, ChangeLayerParentKeepsPathsUniqueAndTheTreeATree) {
  addLayers();
  // "Pipes" under "Other": 4 under 3 gives "Other::Pipes"... and a second "Pipes" at the top.
  ON_Layer l_pipes;
  l_pipes.SetLayerName(L"Pipes");
  // This second "Pipes" has no parent. It exists to take the top-level name, so that moving
  // "Other::Pipes" to the top would give two layers the same path.
  int const l_topPipes = doc().m_layer_table.AddLayer(l_pipes);
  ASSERT_EQ(l_topPipes, 4);
  // Gives -1 for a layer at the top, which is how the rows below write "no parent".
  auto l_parentOf = [&](int p_index) {
    const CRhinoLayer* l_parent = doc().m_layer_table[p_index].ParentLayer();
    return l_parent ? l_parent->LayerIndex() : -1;
  };
  // The rows build on each other and must stay in order: the first turns "Piping::Pipes" into
  // "Other::Pipes", the path the later ones use. "Below itself" must fail because layer 2 is by
  // then a child of layer 3, and making it the parent of 3 would close a loop.
  struct Row {
    char const* name;
    std::string script;
    char const* end;
    // The index of the layer to look at and the index of the parent it must have after the row,
    // whether the command moved it or not.
    int layer, parent;
  } const l_rows[] = {
      {"to another parent", "-_ChangeLayerParent \"Piping::Pipes\" \"Other\"\n",
       "end ChangeLayerParent success", 2, 3},
      {"to the top beside a layer of that name", "-_ChangeLayerParent \"Other::Pipes\" _None\n",
       "end ChangeLayerParent failure", 2, 3},
      {"below itself", "-_ChangeLayerParent \"Other\" \"Other::Pipes\"\n",
       "end ChangeLayerParent failure", 3, -1},
      {"an unknown parent", "-_ChangeLayerParent \"Other\" \"Nope\"\n",
       "end ChangeLayerParent failure", 3, -1},
      {"the parent it has", "-_ChangeLayerParent \"Other::Pipes\" \"Other\"\n",
       "end ChangeLayerParent nothing", 2, 3},
      {"to the top", "-_ChangeLayerParent \"Other\" _None\n", "end ChangeLayerParent nothing", 3,
       -1},
      {"under a sibling", "-_ChangeLayerParent \"Piping\" \"Other\"\n",
       "end ChangeLayerParent success", 1, 3},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(ends(run(l_row.script)), std::vector<std::string>{l_row.end});
    EXPECT_EQ(l_parentOf(l_row.layer), l_row.parent);
  }
}

// ---- Grips ----

TEST_F(Builtins, PointsOnSwitchesTheGripsOfSelectedCurvesAndBreps) {
  ASSERT_EQ(run("-_Tube 0,0,0 20 10 100,0,0\n").exitCode, 0);
  CRhinoObject* const l_tube = doc().SlotObject(0);
  CRhinoObject* const l_line =
      doc().AddCurveObject(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(1, 0, 0)));
  CRhinoObject* const l_point = doc().AddPointObject(ON_3dPoint(5, 5, 5));
  // Added but never selected, so that its grips staying off shows the command keeps to the
  // selection.
  CRhinoObject* const l_other =
      doc().AddCurveObject(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(0, 1, 0)));
  EXPECT_EQ(ends(run("_PointsOn\n")), std::vector<std::string>{"end PointsOn nothing"});
  // The selection mixes a brep, a curve and a point. The command succeeds for the first two even
  // though the point gets no grips.
  EXPECT_EQ(ends(run("@select #1 #2 #3\n_PointsOn\n")),
            std::vector<std::string>{"end PointsOn success"});
  EXPECT_EQ(l_tube->GripsOn(), 1);
  EXPECT_EQ(l_line->GripsOn(), 1);
  EXPECT_EQ(l_point->GripsOn(), 0);
  EXPECT_EQ(l_other->GripsOn(), 0);
}

// ---- Visibility ----

TEST_F(Builtins, HideHidesTheSelectionUntilUndone) {
  ASSERT_EQ(run("-_Tube 0,0,0 20 10 100,0,0\n-_Tube 0,0,0 20 10 0,100,0\n"
                "-_Tube 0,0,0 20 10 0,0,100\n")
                .exitCode,
            0);
  EXPECT_EQ(ends(run("_Hide\n")), std::vector<std::string>{"end Hide nothing"});
  EXPECT_EQ(ends(run("@select #1 #3\n_Hide\n")), std::vector<std::string>{"end Hide success"});
  // Lists the slots of the objects that pass the iterator's visible filter, matching them by
  // pointer. The slots come in the iterator's order, so the comparisons below check that order
  // too.
  auto const visible = [&] {
    std::vector<int> l_slots;
    CRhinoObjectIterator l_it(doc(), CRhinoObjectIterator::all_objects);
    l_it.EnableVisibleFilter(true);
    for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
      for (int l_slot = 0; l_slot < doc().SlotCount(); ++l_slot)
        if (doc().SlotObject(l_slot) == l_object) l_slots.push_back(l_slot);
    return l_slots;
  };
  EXPECT_EQ(visible(), std::vector<int>{1});
  EXPECT_TRUE(doc().SlotObject(0)->IsHidden());
  EXPECT_TRUE(doc().SlotObject(2)->IsHidden());
  // Hiding also takes the objects out of the selection, so a following command can't act on what
  // is no longer seen.
  EXPECT_TRUE(selected().empty());
  // Both come back with one undo.
  ASSERT_EQ(ends(run("_Undo\n")), std::vector<std::string>{"end Undo success"});
  EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2}));
}

// ---- Plane surfaces ----

TEST_F(Builtins, PlaneFromThreePoints) {
  ASSERT_EQ(ends(run("-_Plane _3Point 1,0,0 11,0,0 4,5,7\n")),
            std::vector<std::string>{"end Plane success"});
  const ON_Brep* const l_plane = ON_Brep::Cast(doc().SlotObject(0)->Geometry());
  ASSERT_NE(l_plane, nullptr);
  ASSERT_EQ(l_plane->FaceCount(), 1);
  ON_BoundingBox const l_box = l_plane->BoundingBox();
  // Corner P0, 10 along x, the part of P2 - P0 normal to x: (0, 5, 7).
  EXPECT_LT(l_box.m_min.DistanceTo(ON_3dPoint(1, 0, 0)), 1e-12);
  EXPECT_LT(l_box.m_max.DistanceTo(ON_3dPoint(11, 5, 7)), 1e-12);
  // The first two rows leave the rectangle without an area: collinear points give it no height,
  // since nothing of P2 - P0 is normal to the edge, and equal first points give it no edge
  // direction.
  struct Row {
    char const* name;
    char const* script;
    char const* end;
  } const l_rows[] = {
      {"collinear points", "-_Plane _3Point 0,0,0 10,0,0 20,0,0\n", "end Plane failure"},
      {"an edge of no length", "-_Plane _3Point 0,0,0 0,0,0 0,5,0\n", "end Plane failure"},
      {"a corner without 3Point", "-_Plane 0,0,0\n", "end Plane failure"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_EQ(ends(l_run), std::vector<std::string>{l_row.end});
  }
  // Only the plane from the start of the test is left, so none of the three failures added an
  // object.
  EXPECT_EQ(doc().LiveObjects().size(), 1u);
}

// ---- Points and lines ----

TEST_F(Builtins, PointAndLineAddJournaledObjectsInTheConstructionPlane) {
  // The plane's z axis is xaxis x yaxis = (0, 0, 1). The point 1,2,3 becomes (0,0,10) + 1*(0,1,0)
  // + 2*(-1,0,0) + 3*(0,0,1) = (-2, 1, 13), and the line's end 5,0,0 becomes (0, 5, 10).
  ASSERT_EQ(run("@cplane origin=0,0,10 xaxis=0,1,0 yaxis=-1,0,0\n-_Point 1,2,3\n"
                "-_Line 0,0,0 5,0,0\n")
                .exitCode,
            0);
  ASSERT_EQ(doc().LiveObjects().size(), 2u);
  const CRhinoPointObject* l_point = CRhinoPointObject::Cast(doc().SlotObject(0));
  ASSERT_NE(l_point, nullptr);
  EXPECT_LT(l_point->Point().point.DistanceTo(ON_3dPoint(-2, 1, 13)), 1e-12);
  const ON_LineCurve* l_line = ON_LineCurve::Cast(doc().SlotObject(1)->Geometry());
  ASSERT_NE(l_line, nullptr);
  EXPECT_LT(l_line->m_line.from.DistanceTo(ON_3dPoint(0, 0, 10)), 1e-12);
  EXPECT_LT(l_line->m_line.to.DistanceTo(ON_3dPoint(0, 5, 10)), 1e-12);
  // The new object is the only selection.
  EXPECT_EQ(selected(), std::vector<CRhinoObject*>{doc().SlotObject(1)});
  // Each add is undone on its own.
  ASSERT_EQ(ends(run("_Undo\n")), std::vector<std::string>{"end Undo success"});
  EXPECT_EQ(doc().LiveObjects().size(), 1u);
  ASSERT_EQ(ends(run("_Undo\n")), std::vector<std::string>{"end Undo success"});
  EXPECT_TRUE(doc().LiveObjects().empty());
  // A line of no length fails and adds nothing; a missing point cancels.
  EXPECT_EQ(ends(run("-_Line 1,1,1 1,1,1\n")), std::vector<std::string>{"end Line failure"});
  EXPECT_EQ(ends(run("-_Point !\n")), std::vector<std::string>{"end Point cancel"});
  EXPECT_TRUE(doc().LiveObjects().empty());
}

// ---- Cuts ----

struct CutShape {
  // The rows fill this in the order of the fields, so {0, 8, 0} means eight lines.
  int circles = 0, lines = 0, ellipses = 0;
};

// The kinds of the curves, and the radii of the circles in order.
CutShape shapeOf(std::vector<CRhinoObject*> const& p_objects, std::vector<double>& p_radii) {
  // The radii are appended to p_radii without clearing it, so callers pass an empty vector. They
  // keep the order of p_objects.
  CutShape l_shape;
  for (CRhinoObject* l_object : p_objects) {
    if (const ON_ArcCurve* l_arc = ON_ArcCurve::Cast(l_object->Geometry())) {
      ++l_shape.circles;
      p_radii.push_back(l_arc->Radius());
    } else if (ON_LineCurve::Cast(l_object->Geometry())) {
      ++l_shape.lines;
    } else if (const ON_PolylineCurve* l_ellipse = ON_PolylineCurve::Cast(l_object->Geometry())) {
      // An ellipse is delivered as a closed polyline of 64 points, which is why a polyline curve
      // is counted as one here.
      EXPECT_EQ(l_ellipse->PointCount(), 64);
      EXPECT_TRUE(l_ellipse->m_pline.IsClosed());
      ++l_shape.ellipses;
    }
  }
  return l_shape;
}

TEST_F(Builtins, IntersectCutsTubesBendsAndPlanesByAPlaneRegion) {
  // The two numbers in the script are diameters: 20 and 10 give the radii 10 and 5 expected below.
  std::string const l_tube = "-_Tube 0,0,0 20 10 100,0,0\n";  // radii 5 and 10, along x
  std::string const l_bendAt = "bend";
  struct Row {
    char const* name;
    // The value "bend" selects the brep built in the loop; other values are run as a script.
    std::string solid;  // "bend", or a script
    std::string plane;
    // Along the axis the plane z = 0 gives eight lines: two on each of the two cylinders, at y =
    // +-5 and +-10, and two across each end ring, from 5 to 10 on either side. The oblique plane
    // is x = 50 + z / 5, so within radius 10 it stays between x = 48 and 52, clear of both ends,
    // and cuts one ellipse per cylinder.
    CutShape shape;
    // In the order the curves are selected, outer radius first, and compared without sorting. At a
    // tube's end, where the plane also lies on the end ring, each circle is still expected once.
    std::vector<double> radii;
  } const l_rows[] = {
      {"tube, across its axis",
       l_tube,
       "-_Plane _3Point 40,-50,-50 40,50,-50 40,-50,50\n",
       {2, 0, 0},
       {10, 5}},
      {"tube, at its end (a joint)",
       l_tube,
       "-_Plane _3Point 100,-50,-50 100,50,-50 100,-50,50\n",
       {2, 0, 0},
       {10, 5}},
      {"tube, along its axis",
       l_tube,
       "-_Plane _3Point -10,-50,0 110,-50,0 -10,50,0\n",
       {0, 8, 0},
       {}},
      {"tube, touching it along a line",
       l_tube,
       "-_Plane _3Point -10,-50,10 110,-50,10 -10,50,10\n",
       {0, 1, 0},
       {}},
      {"tube, obliquely",
       l_tube,
       "-_Plane _3Point 40,-50,-50 40,50,-50 60,-50,50\n",
       {0, 0, 2},
       {}},
      {"tube, beyond its end",
       l_tube,
       "-_Plane _3Point 140,-50,-50 140,50,-50 140,-50,50\n",
       {0, 0, 0},
       {}},
      // The bend turns about z from +x by 90 degrees around the origin, major radius 50.
      {"bend, through its axis",
       l_bendAt,
       "-_Plane _3Point 0,0,-50 100,100,-50 0,0,50\n",
       {2, 0, 0},
       {10, 5}},
      {"bend, at its end",
       l_bendAt,
       "-_Plane _3Point -100,0,-50 100,0,-50 -100,0,50\n",
       {2, 0, 0},
       {10, 5}},
      {"bend, through its axis outside the sweep",
       l_bendAt,
       "-_Plane _3Point 0,0,-50 100,-100,-50 0,0,50\n",
       {0, 0, 0},
       {}},
      {"plane, across",
       "-_Plane _3Point 0,0,0 10,0,0 0,10,0\n",
       "-_Plane _3Point 5,-20,-20 5,20,-20 5,-20,20\n",
       {0, 1, 0},
       {}},
      {"plane, coplanar",
       "-_Plane _3Point 0,0,0 10,0,0 0,10,0\n",
       "-_Plane _3Point 5,5,0 15,5,0 5,15,0\n",
       {0, 0, 0},
       {}},
  };
  // Each row runs with the solid made first and then with the plane made first, against the same
  // expected curves, so the result must not depend on the order of the inputs.
  for (bool const l_planeFirst : {false, true}) {
    for (Row const& l_row : l_rows) {
      SCOPED_TRACE(std::string(l_row.name) + (l_planeFirst ? ", plane first" : ""));
      // A new document for each row puts the two inputs in slots 0 and 1, which the selection
      // checks below rely on.
      run("-_New\n" + (l_planeFirst ? l_row.plane : std::string()));
      if (l_row.solid == l_bendAt)
        doc().AddBrepObject(ON_Brep::Bend(ON_3dPoint(0, 0, 0), ON_3dVector(0, 0, 1),
                                          ON_3dVector(1, 0, 0), ON_PI / 2, 50, 5, 10));
      else
        run(l_row.solid);
      if (!l_planeFirst) run(l_row.plane);
      pf::RunResult const l_run = run("@select all\n-_Intersect\n");
      // A cut that finds no curve still ends in success, as for the plane beyond the tube's end;
      // "nothing" is the answer to too few selected objects.
      EXPECT_EQ(ends(l_run), std::vector<std::string>{"end Intersect success"}) << records(l_run);
      // The inputs unselected, the curves selected.
      std::vector<CRhinoObject*> const l_curves = selected();
      EXPECT_EQ(doc().SlotObject(0)->IsSelected(), 0);
      EXPECT_EQ(doc().SlotObject(1)->IsSelected(), 0);
      // All live objects but the two inputs must be selected, so a curve that was added but left
      // unselected shows up here.
      EXPECT_EQ(l_curves.size(), doc().LiveObjects().size() - 2);
      std::vector<double> l_radii;
      CutShape const l_shape = shapeOf(l_curves, l_radii);
      EXPECT_EQ(l_shape.circles, l_row.shape.circles);
      EXPECT_EQ(l_shape.lines, l_row.shape.lines);
      EXPECT_EQ(l_shape.ellipses, l_row.shape.ellipses);
      // Stops the test when the counts differ, which keeps the index in the loop below within both
      // vectors.
      ASSERT_EQ(l_radii.size(), l_row.radii.size());
      for (std::size_t i = 0; i < l_row.radii.size(); ++i)
        EXPECT_NEAR(l_radii[i], l_row.radii[i], 1e-9);
    }
  }
}

TEST_F(Builtins, IntersectCircleCentresAndLineEndsAreExact) {
  run("-_Tube 0,0,0 20 10 100,0,0\n-_Plane _3Point 40,-50,-50 40,50,-50 40,-50,50\n"
      "@select all\n-_Intersect\n");
  std::vector<CRhinoObject*> const l_curves = selected();
  ASSERT_EQ(l_curves.size(), 2u);
  for (CRhinoObject* l_curve : l_curves) {
    const ON_ArcCurve* l_arc = ON_ArcCurve::Cast(l_curve->Geometry());
    ASSERT_NE(l_arc, nullptr);
    EXPECT_LT(l_arc->m_arc.Center().DistanceTo(ON_3dPoint(40, 0, 0)), 1e-12);
    // The circle's normal may point either way along the x axis, hence the inner fabs.
    EXPECT_LT(std::fabs(std::fabs(l_arc->m_arc.Normal().x) - 1), 1e-12);
  }
  run("-_New\n-_Tube 0,0,0 20 10 100,0,0\n-_Plane _3Point -10,-50,0 110,-50,0 -10,50,0\n"
      "@select all\n-_Intersect\n");
  for (CRhinoObject* l_curve : selected()) {
    const ON_LineCurve* l_line = ON_LineCurve::Cast(l_curve->Geometry());
    ASSERT_NE(l_line, nullptr);
    // Lines on the cylinders lie at y = +-5 or +-10, and those across the end rings run between
    // these values, so each start point must have one of the two distances.
    double const l_y = std::fabs(l_line->m_line.from.y);
    EXPECT_TRUE(std::fabs(l_y - 5) < 1e-12 || std::fabs(l_y - 10) < 1e-12) << l_y;
    EXPECT_NEAR(l_line->m_line.from.z, 0, 1e-12);
  }
}

// Two solids: the plane faces of each cut the other's faces; coaxial cylinders meet in none.
TEST_F(Builtins, IntersectCutsTwoSolidsFaceByFace) {
  struct Row {
    char const* name;
    std::string script;
    // Curves are kept once per face pair, so a radius can repeat. End to end, the cylinders of
    // each tube give 5 and 10 on the other's end ring, four circles in all. For the flange, the
    // pipe gives 5 and 10 on the flange's ring, and the flange gives just its bore, 5, on the
    // pipe's.
    std::vector<double> radii;  // sorted
  } const l_rows[] = {
      // Each tube's cylinders meet the other's end annulus (5 to 10) at the joint.
      {"two tubes end to end",
       "-_Tube 0,0,0 20 10 100,0,0\n-_Tube 100,0,0 20 10 200,0,0\n",
       {5, 5, 10, 10}},
      // The flange's bore is the pipe's: its rim (40) lies outside the pipe's end annulus.
      {"a flange on a pipe's end",
       "-_Tube 0,0,0 20 10 100,0,0\n-_Tube 0,0,0 80 10 -10,0,0\n",
       {5, 5, 10}},
      {"two tubes apart", "-_Tube 0,0,0 20 10 100,0,0\n-_Tube 0,100,0 20 10 100,100,0\n", {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n" + l_row.script);
    pf::RunResult const l_run = run("@select all\n-_Intersect\n");
    EXPECT_EQ(ends(l_run), std::vector<std::string>{"end Intersect success"}) << records(l_run);
    std::vector<double> l_radii;
    CutShape const l_shape = shapeOf(selected(), l_radii);
    EXPECT_EQ(l_shape.lines + l_shape.ellipses, 0);
    // The expected radii are in ascending order, whichever face pair gave its curves first.
    std::sort(l_radii.begin(), l_radii.end());
    ASSERT_EQ(l_radii.size(), l_row.radii.size());
    for (std::size_t i = 0; i < l_radii.size(); ++i) EXPECT_NEAR(l_radii[i], l_row.radii[i], 1e-12);
  }
}

// A square across a flanged end, sized to the body's box: the bore and rim circles come out
// exact, the rim touching the square's border counts as inside.
TEST_F(Builtins, IntersectGivesTheBoreAndRimOfAFlangedEndExactly) {
  // The diameters are given bore first here and outer first in other tests; the radii are 26.1 and
  // 30.15 for the pipe and 26.1 and 82.5 for the flange. The square spans -82.5 to 82.5 in y and z
  // at x = 0, so the rim touches its four sides.
  run("-_Tube 0,0,0 52.2 60.3 300,0,0\n-_Tube 0,0,0 52.2 165 20,0,0\n"
      "-_Plane _3Point 0,82.5,82.5 0,82.5,-82.5 0,-82.5,82.5\n");
  pf::RunResult const l_run = run("@select all\n-_Intersect\n");
  ASSERT_EQ(ends(l_run), std::vector<std::string>{"end Intersect success"}) << records(l_run);
  std::vector<double> l_radii;
  // With three objects selected, each pair adds its own curves. Circles centred on the origin are
  // collected, repeats included, and the others must be centred where the flange ends, at x = 20.
  for (CRhinoObject* l_curve : selected()) {
    const ON_ArcCurve* l_arc = ON_ArcCurve::Cast(l_curve->Geometry());
    ASSERT_NE(l_arc, nullptr);
    // The flange's inner end meets the pipe at x = 20 as well.
    if (l_arc->m_arc.Center().DistanceTo(ON_3dPoint(0, 0, 0)) < 1e-12)
      l_radii.push_back(l_arc->Radius());
    else
      EXPECT_LT(l_arc->m_arc.Center().DistanceTo(ON_3dPoint(20, 0, 0)), 1e-12);
  }
  // min_element and max_element return the end iterator for an empty vector, which must not be
  // dereferenced.
  ASSERT_FALSE(l_radii.empty());
  // Compared without a tolerance: halving a double is exact, so 52.2 / 2 is the same value as the
  // literal 26.1, and 165 / 2 is 82.5.
  EXPECT_EQ(*std::min_element(l_radii.begin(), l_radii.end()), 26.1);
  EXPECT_EQ(*std::max_element(l_radii.begin(), l_radii.end()), 82.5);
}

TEST_F(Builtins, IntersectRefusesWhatItCannotCutAndAddsNothing) {
  // The oblique plane is x = 100 + z / 10. At radius 10 it runs from x = 99 to 101 and so crosses
  // the tube's end at 100, where a full ellipse is no longer the answer. In the last row the plane
  // region starts on the tube's axis and covers one quarter of each circle.
  struct Row {
    char const* name;
    std::string script;
    char const* message;
  } const l_rows[] = {
      {"two crossing tubes", "-_Tube 0,0,0 20 10 100,0,0\n-_Tube 50,-50,0 20 10 50,50,0\n",
       "print \"Intersect: unsupported pair tube x tube.\""},
      {"a point", "-_Plane _3Point 0,0,0 10,0,0 0,10,0\n-PF_AddPoints 1\n",
       "print \"Intersect: unsupported pair plane region x point.\""},
      {"an oblique plane through a tube's end",
       "-_Tube 0,0,0 20 10 100,0,0\n"
       "-_Plane _3Point 95,-50,-50 95,50,-50 105,-50,50\n",
       "print \"Intersect: unsupported oblique cut through the end of a cylinder.\""},
      {"a circle that leaves the plane region",
       "-_Tube 0,0,0 20 10 100,0,0\n"
       "-_Plane _3Point 40,0,0 40,50,0 40,0,50\n",
       "print \"Intersect: unsupported circle partly outside the plane region.\""},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n" + l_row.script);
    DocumentSnapshot const l_before(doc());
    pf::RunResult const l_run = run("@select all\n-_Intersect\n");
    EXPECT_EQ(ends(l_run), std::vector<std::string>{"end Intersect failure"});
    // Searched for within the records, since the run's other output is recorded along with the
    // message.
    EXPECT_NE(records(l_run).find(l_row.message), std::string::npos) << records(l_run);
    // Just the two inputs are left, so a refused cut leaves no partial result behind.
    EXPECT_EQ(doc().LiveObjects().size(), 2u);
  }
  // One object, or none, selected: nothing.
  EXPECT_EQ(ends(run("@unselect all\n@select #1\n-_Intersect\n")),
            std::vector<std::string>{"end Intersect nothing"});
}

// ---- Borders ----

// The naked edges of each selected brep become selected curves, the breps unselected: an open
// cylinder gives its two end circles, of its radius exactly, a closed tube none, a rectangle
// its four sides.
TEST_F(Builtins, DupBorderGivesTheNakedEdgesOfTheSelectedBrepsAsSelectedCurves) {
  struct Row {
    char const* name;
    int arcs, lines;
  } const l_rows[] = {{"open cylinder", 2, 0}, {"tube", 0, 0}, {"rectangle", 0, 4}};
  // The axis is slanted, with the direction (0, 300, 400) and length 500, so centres and radius
  // are tested away from the coordinate axes.
  ON_Line const l_axis(ON_3dPoint(10, -20, 5), ON_3dPoint(10, 280, 405));
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run("-_New\n");
    // The name is both the trace text and the choice of the shape below. A row with a new name
    // needs its own branch, or it gets the rectangle.
    std::string const l_name = l_row.name;
    if (l_name == "open cylinder")
      doc().AddBrepObject(ON_Brep::OpenCylinder(l_axis, 30.15));
    else if (l_name == "tube")
      run("-_Tube 0,0,0 60.3 52.48 1000,0,0\n");
    else
      run("-_Plane _3Point 0,0,0 10,0,0 0,10,0\n");
    pf::RunResult const l_run = run("@select all\n-_DupBorder\n");
    // The closed tube has no naked edges, yet the command succeeds and unselects it, since a brep
    // was selected.
    EXPECT_EQ(ends(l_run), std::vector<std::string>{"end DupBorder success"}) << records(l_run);
    EXPECT_EQ(doc().SlotObject(0)->IsSelected(), 0);
    std::vector<CRhinoObject*> const l_curves = selected();
    EXPECT_EQ(l_curves.size(), doc().LiveObjects().size() - 1);
    int l_arcs = 0, l_lines = 0;
    for (std::size_t l_i = 0; l_i < l_curves.size(); ++l_i) {
      ON_Geometry const* const l_geometry = l_curves[l_i]->Geometry();
      if (ON_ArcCurve const* const l_arc = ON_ArcCurve::Cast(l_geometry)) {
        ++l_arcs;
        EXPECT_EQ(l_arc->Radius(), 30.15);
        // The order of the curves matters: the circle at the start of the axis comes first, the
        // one at its end second.
        EXPECT_LT(l_arc->m_arc.Center().DistanceTo(l_i == 0 ? l_axis.from : l_axis.to), 1e-12);
      }
      l_lines += ON_LineCurve::Cast(l_geometry) != nullptr;
    }
    EXPECT_EQ(l_arcs, l_row.arcs);
    EXPECT_EQ(l_lines, l_row.lines);
  }
  // The curves go with one undo.
  ASSERT_EQ(ends(run("_Undo\n")), std::vector<std::string>{"end Undo success"});
  // The document is still that of the last row, the rectangle, so a single undo has to remove four
  // curves and leave the plane.
  EXPECT_EQ(doc().LiveObjects().size(), 1u);
}

TEST_F(Builtins, DupBorderLeavesOtherObjectsAloneAndFailsWhenRefused) {
  run("-_Line 0,0,0 0,0,50\n");
  // No brep selected: nothing, the line still selected.
  EXPECT_EQ(ends(run("@select all\n-_DupBorder\n")),
            std::vector<std::string>{"end DupBorder nothing"});
  EXPECT_EQ(selected(), std::vector<CRhinoObject*>{doc().SlotObject(0)});
  doc().AddBrepObject(
      ON_Brep::OpenCylinder(ON_Line(ON_3dPoint(0, 0, 0), ON_3dPoint(100, 0, 0)), 5));
  EXPECT_EQ(ends(run("@select all\n-_DupBorder\n")),
            std::vector<std::string>{"end DupBorder success"});
  // The line is not a brep, so it keeps its selection while the cylinder in slot 1 loses its own.
  // The three selected objects are the line and the two end circles.
  EXPECT_NE(doc().SlotObject(0)->IsSelected(), 0);
  EXPECT_EQ(doc().SlotObject(1)->IsSelected(), 0);
  EXPECT_EQ(selected().size(), 3u);
  // Refused: no curve is added.
  run("_Undo\n");
  EXPECT_EQ(ends(run("@hook DupBorder fail\n@select all\n-_DupBorder\n")),
            std::vector<std::string>{"end DupBorder failure"});
  EXPECT_EQ(doc().LiveObjects().size(), 2u);
}

// ---- Hooks ----

TEST_F(Builtins, HookedRunsFailAddNothingOrAddTwiceThenRunPlain) {
  std::string const l_tube = "-_Tube 0,0,0 20 10 100,0,0\n";
  // "fail" and "none" both add no tube and differ in the result reported: "none" claims success
  // with nothing to show for it. "twice" reports one success for two objects.
  struct Row {
    char const* hook;
    char const* end;
    std::size_t objects;
    char const* events;
  } const l_rows[] = {
      {"fail", "end Tube failure", 0, ""},
      {"none", "end Tube success", 0, ""},
      {"twice", "end Tube success", 2, "OnAddObject #1\nOnAddObject #2\n"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.hook);
    run("-_New\n");
    std::string l_events;
    {
      // The recorder lives in its own block, so it covers the hooked run but neither the _New
      // before it nor the plain run after it.
      EventRecorder l_recorder;
      l_recorder.setFilter({"OnAddObject"});
      pf::RunResult const l_run = run(std::string("@hook Tube ") + l_row.hook + "\n" + l_tube);
      EXPECT_EQ(ends(l_run), std::vector<std::string>{l_row.end});
      l_events = l_recorder.text();
    }
    EXPECT_EQ(l_events, l_row.events);
    EXPECT_EQ(doc().LiveObjects().size(), l_row.objects);
    if (l_row.objects == 2) {
      // The two tubes must be objects with ids of their own, not one object entered twice.
      EXPECT_NE(ON_UuidCompare(doc().SlotObject(0)->ModelObjectId(),
                               doc().SlotObject(1)->ModelObjectId()),
                0);
    }
    // The hook is spent: the next run adds one tube.
    EXPECT_EQ(ends(run(l_tube)), std::vector<std::string>{"end Tube success"});
    // One more than the hooked run left: 1 after "fail" and "none", 3 after "twice".
    EXPECT_EQ(doc().LiveObjects().size(), l_row.objects + 1);
  }
}

TEST_F(Builtins, HookDirectiveErrors) {
  // PF_Points is refused in the same words as a name that doesn't exist, so a hook can be set on
  // built-in commands only. The last row leaves out the mode and gets the usage message.
  struct Row {
    char const* script;
    char const* error;
  } const l_rows[] = {
      {"@hook Nope fail\n", "test.tws:1: @hook: no built-in command 'Nope'"},
      {"@hook PF_Points fail\n", "test.tws:1: @hook: no built-in command 'PF_Points'"},
      {"@hook Tube sometimes\n", "test.tws:1: @hook expects fail, none or twice, not 'sometimes'"},
      {"@hook Tube\n", "test.tws:1: @hook takes a built-in command and fail, none or twice"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.script);
    pf::RunResult const l_run = run(l_row.script);
    EXPECT_EQ(l_run.exitCode, 2);
    // The whole list is compared, so each bad directive must give exactly one error, with the
    // script's name and line in front.
    EXPECT_EQ(l_run.errors, std::vector<std::string>{l_row.error});
  }
}

}  // namespace
