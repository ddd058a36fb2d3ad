/*
 * Turns centre points, axis lines and solids of the host document into pipe connection circles.
 * detectConnectionPlanes lays a plane through each point, square to its axis, cuts the solids with
 * it and records the smallest and largest radius found. circlesFromDetection then has the DN
 * finder choose a size per plane and turns the circles outward. The host's selection carries data
 * between the steps: scripts work on what is selected and leave their results selected, so the
 * order of select and script calls matters.
 */
#include "CircleDetection.h"

#include "AdditionDetector.h"
#include "Circle.h"
#include "CircleRegularisation.h"
#include "ObjectIterator.h"
#include "common/core/TW_error.h"
#include "hostkit/App.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "on/Line.h"
#include "on/Tolerance.h"
#include "pipe/Class.h"

#include <platform/on/string.h>
#include <settingskit/actualOptions.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace tw {

namespace {

UpperGreaterThanLower g_dnFinder;

// The host document, reached without marking the wrapper changed.
CRhinoDoc& hostDoc(hostkit::Doc const& p_doc) { return p_doc.instanceDefinitionTable().Document(); }

std::string className(CRhinoObject const& p_object) { return p_object.ClassId()->ClassName(); }

[[noreturn]] void fail(std::string const& p_message) {
  hostkit::alert(p_message.c_str());
  throw hostkit::CommandException(3);
}

void failDetection() {
  static hostkit::HidableAlert s_alert(
      L"Automatic circle detection failed : matching DN not found");
  s_alert.show();
  throw hostkit::CommandException(3);
}

std::vector<CRhinoObject*> selectedObjects(hostkit::Doc& p_doc) {
  std::vector<CRhinoObject*> l_objects;
  CRhinoObjectIterator l_it(hostDoc(p_doc), 3, 1);
  l_it.EnableSelectedFilter();
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    l_objects.push_back(l_object);
  return l_objects;
}

// The host scripts change the document behind the wrapper: it is flagged changed (through its
// modifying access) so that a run that fails afterwards is undone.
void scriptsChange(hostkit::Doc& p_doc) { static_cast<void>(p_doc.instanceDefinitionTable()); }

void select(CRhinoObject* p_object) {
  int const l_status = p_object->Select(true, true, true, false);
  TW_ASSERT(l_status != 0);
}

std::wstring pointText(ON_3dPoint const& p_point) {
  char l_buffer[128];
  // Sixteen significant digits take at most 23 characters a number, so three numbers and two
  // commas need 71 of the 128. The point (1, 2.5, 0) gives 1,2.5,0.
  std::snprintf(l_buffer, sizeof l_buffer, "%.16g,%.16g,%.16g", p_point.x, p_point.y, p_point.z);
  return std::wstring(l_buffer, l_buffer + std::char_traits<char>::length(l_buffer));
}

// The axis of a point: the first line whose segment passes within the tolerance, else the
// nearest segment among the lines whose extension does.
std::vector<on::Line>::const_iterator axisOf(ON_3dPoint const& p_point,
                                             std::vector<on::Line> const& p_lines, double p_tol) {
  auto l_found = std::find_if(p_lines.begin(), p_lines.end(), [&](on::Line const& p_line) {
    return p_line.distanceTo(p_point, false) < p_tol;
  });
  if (l_found != p_lines.end()) return l_found;
  // A line from x = 5 to x = 10 on the x axis is 5 away from the origin, but its extension passes
  // through it. It is chosen unless another such line has a nearer segment; on a tie the earlier
  // line stays.
  for (auto l_it = p_lines.begin(); l_it != p_lines.end(); ++l_it)
    if (l_it->distanceTo(p_point, true) < p_tol &&
        (l_found == p_lines.end() ||
         l_it->distanceTo(p_point, false) < l_found->distanceTo(p_point, false)))
      l_found = l_it;
  return l_found;
}

// Half the side of a square on the plane that covers the box seen along the plane's normal.
double halfSide(ON_Plane const& p_plane, ON_BoundingBox const& p_box) {
  ON_3dPointArray l_corners;
  bool const l_status = p_box.GetCorners(l_corners);
  TW_ASSERT(l_status);
  TW_ASSERT(l_corners.Count() == 8);
  double l_half = 0;
  for (int i = 0; i < l_corners.Count(); ++i) {
    double l_s = 0, l_t = 0;
    // l_s and l_t are measured from the plane's origin. On the world XY plane, a box from (-1, -2,
    // 0) to (4, 2, 10) gives 4, the largest absolute value.
    p_plane.ClosestPointTo(l_corners[i], &l_s, &l_t);
    l_half = std::max({l_half, std::fabs(l_s), std::fabs(l_t)});
  }
  return l_half;
}

}  // namespace

DNfinder::~DNfinder() = default;

// p_smallest is a radius already scaled by the length unit, hence the doubling and the scaled
// tolerance. With a radius of 50 and a scaled tolerance of 0.01, a pipe passes when its outside
// diameter exceeds 99.99, so an equal diameter is not lost to rounding. The largest radius plays
// no part.
nominalSize::Key UpperGreaterThanLower::find(double p_smallest, double) const {
  using pipingStandard::pipe::Class;
  Class const* const l_class = Class::WithDefault::Default();
  if (!l_class) throw Class::NotFound();
  double const l_tolerance =
      on::Tolerance::Absolute() * actualOptions::Units::Get_LengthUnit().value();
  return l_class
      ->findPipe([&](Class::Entry const& p_entry) {
        return p_entry.second.a_diameter.outsideD().value() > 2 * p_smallest - l_tolerance;
      })
      .first;
}

// Appends to both lists. Objects that p_objects already holds take part in the box and in the cuts
// beside the solids found here.
void detectConnectionPlanes(std::list<DetectedPlane>& p_planes, std::list<CRhinoObject*>& p_objects,
                            hostkit::Doc& p_doc) {
  hostkit::App const l_app;
  ON_Xform const l_toScript = l_app.viewportTransformation();
  std::vector<ON_3dPoint> l_points;
  std::vector<on::Line> l_lines;
  std::list<CRhinoObject*> l_solids;
  std::list<CRhinoObject*> l_instances;
  for (ObjectIterator l_it(hostDoc(p_doc)); CRhinoObject* l_object = l_it.get_object();
       l_it.next()) {
    if (CRhinoPointObject const* l_point = CRhinoPointObject::Cast(l_object)) {
      l_points.push_back(l_point->Point().point);
    } else if (CRhinoCurveObject::Cast(l_object)) {
      if (ON_LineCurve const* l_line = ON_LineCurve::Cast(l_object->Geometry()))
        l_lines.emplace_back(l_line->m_line.from, l_line->m_line.to);
    } else if (CRhinoBrepObject::Cast(l_object)) {
      l_solids.push_back(l_object);
    } else if (CRhinoInstanceObject::Cast(l_object)) {
      l_instances.push_back(l_object);
    } else {
      fail("Unexpected object type : " + className(*l_object) + ".");
    }
  }
  // Planes come out in this order, whatever order the iterator gave. The comparison is exact
  // because one with a tolerance would not be a valid ordering for std::sort.
  std::sort(l_points.begin(), l_points.end(), [](ON_3dPoint const& p_a, ON_3dPoint const& p_b) {
    if (p_a.x != p_b.x) return p_a.x < p_b.x;
    if (p_a.y != p_b.y) return p_a.y < p_b.y;
    return p_a.z < p_b.z;
  });
  if (l_points.empty()) fail("No center found.");
  double const l_tolerance = on::Tolerance::Absolute();
  std::vector<ON_Plane> l_planes;
  for (ON_3dPoint const& l_point : l_points) {
    auto const l_axis = axisOf(l_point, l_lines, l_tolerance);
    if (l_axis == l_lines.end()) fail("No axis found for a circle.");
    l_planes.emplace_back(l_point, l_axis->tangent());
    // A segment matched by axisOf was the first to match, so only later lines need a look. If
    // axisOf fell back on an extension, no segment is near enough and this finds nothing. The
    // alert does not stop the run, which keeps the axis chosen.
    if (std::any_of(std::next(l_axis), l_lines.cend(), [&](on::Line const& p_line) {
          return p_line.distanceTo(l_point, false) < l_tolerance;
        })) {
      static hostkit::HidableAlert s_several(L"More than one axis found for a circle.");
      s_several.show();
    }
  }

  hostkit::DrawingOff const l_drawingOff(p_doc, true);
  // Works as a queue: instances nested among the pieces go back to its end, until only breps are
  // left.
  while (!l_instances.empty()) {
    CRhinoObject* const l_instance = l_instances.front();
    l_instances.pop_front();
    scriptsChange(p_doc);
    p_doc.unselectAll();
    select(l_instance);
    l_app.runScript(L"-_Explode", 1);
    for (CRhinoObject* l_piece : selectedObjects(p_doc)) {
      if (CRhinoInstanceObject::Cast(l_piece))
        l_instances.push_back(l_piece);
      else if (CRhinoBrepObject::Cast(l_piece))
        l_solids.push_back(l_piece);
      else
        fail("Unexpected intersection type : " + className(*l_piece) + ".");
    }
  }
  if (l_solids.empty()) fail("Failure : no brep surface has been found.");
  p_objects.insert(p_objects.end(), l_solids.begin(), l_solids.end());

  ON_BoundingBox l_box;
  for (CRhinoObject const* l_object : p_objects) {
    bool const l_status = l_box.Union(l_object->BoundingBox());
    TW_ASSERT(l_status);
  }
  TW_ASSERT(l_box.IsValid());
  scriptsChange(p_doc);
  for (ON_Plane const& l_plane : l_planes) {
    double const l_half = halfSide(l_plane, l_box);
    std::wstring l_script = L"-_Plane _3Point";
    // With a half side of 4 the corners are (4, 4), (4, -4) and (-4, 4): the first two set one
    // edge and the third the width, which gives an 8 by 8 square centred on the plane's origin.
    for (auto const& [l_s, l_t] :
         {std::pair(l_half, l_half), std::pair(l_half, -l_half), std::pair(-l_half, l_half)})
      l_script += L" " + pointText(l_toScript * l_plane.PointAt(l_s, l_t));
    CRhinoObject* l_square = nullptr;
    try {
      // Must exist before the script runs, so that the square counts as added.
      AdditionDetector const l_detector;
      l_app.runScript(l_script, 1);
      l_square = l_detector.addedObject();
    } catch (AdditionDetector::SeveralObjectsAdded const&) {
      fail("The script \"" + pf::wideToUtf8(l_script) + "\" added more than one object.");
    }
    p_doc.unselectAll();
    select(l_square);
    for (CRhinoObject* l_object : p_objects) select(l_object);
    l_app.runScript(L"-_Intersect", 1);
    std::vector<CRhinoObject*> const l_cuts = selectedObjects(p_doc);
    if (l_cuts.empty()) failDetection();
    bool l_found = false;
    double l_smallest = 0, l_largest = 0;
    for (CRhinoObject const* l_cut : l_cuts) {
      ON_Circle l_circle;
      if (!on::Circle::IsCircle(l_cut->Geometry(), l_circle) ||
          !(l_circle.Center() - l_plane.origin).IsTiny(l_tolerance))
        continue;
      // The first match sets both radii and later ones widen the range. A hollow pipe cut at radii
      // 50 and 47 records 47 and 50; a circle centred elsewhere in the plane has failed the test
      // above.
      l_smallest = l_found ? std::min(l_smallest, l_circle.Radius()) : l_circle.Radius();
      l_largest = l_found ? std::max(l_largest, l_circle.Radius()) : l_circle.Radius();
      l_found = true;
    }
    if (!l_found) {
      l_app.discardChanges();
      failDetection();
    }
    p_planes.push_back({l_plane, l_smallest, l_largest});
  }
}

// p_planes must not be empty, as orientCirclesOutward asserts. Radii are scaled by the length unit
// here, which is the form find works with.
std::list<nominalSize::Circle> circlesFromDetection(std::list<DetectedPlane> const& p_planes) {
  DNfinder const* const l_finder = DNfinder::_Instance();
  TW_ASSERT(l_finder);
  double const l_unit = actualOptions::Units::Get_LengthUnit().value();
  std::list<nominalSize::Circle> l_circles;
  for (DetectedPlane const& l_plane : p_planes)
    l_circles.emplace_back(l_plane.a_plane,
                           l_finder->find(l_plane.a_smallest * l_unit, l_plane.a_largest * l_unit));
  orientCirclesOutward(l_circles);
  return l_circles;
}

}  // namespace tw
