/*
 * Recognises circles in host geometry and lets the user pick one. pickCircle repeats the host's
 * object prompt until IsCircle accepts the closed curve picked, then has RadiusManager check the
 * radius on request. IsCircle chooses its test by curve class; a polycurve is tested segment by
 * segment against its first one.
 */
#include "Circle.h"

#include <cmath>
#include <set>
#include <string>

#include <platform/on/curve.h>
#include <platform/rhino.h>

#include "RadiusManager.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "on/Tolerance.h"

namespace on {
namespace Circle {

namespace {

// The arc tolerance handed to the host's arc test of NURBS curves.
double const g_nurbsArcTolerance = 0.01;

// IsParallelTo gives -1 for opposite vectors, so two circles that run in opposite directions still
// match.
bool sameCentreAndNormal(ON_Circle const& p_a, ON_Circle const& p_b) {
  return (p_a.Center() - p_b.Center()).IsTiny(on::Tolerance::Absolute()) &&
         p_a.Normal().IsParallelTo(p_b.Normal(), on::Tolerance::Angle()) != 0;
}

bool nurbsCircle(ON_NurbsCurve const& p_curve, ON_Circle& p_circle) {
  ON_Arc l_arc;
  // p_circle is written only on success. Assigning the arc keeps its full circle and drops its
  // angle range.
  if (!p_curve.IsArc(nullptr, &l_arc, g_nurbsArcTolerance)) return false;
  p_circle = l_arc;
  return true;
}

bool polyCurveCircle(ON_PolyCurve const& p_curve, ON_Circle& p_destination) {
  int const l_nbSeg = p_curve.Count();
  TW_ASSERT(l_nbSeg > 0);
  for (int l_i = 0; l_i < l_nbSeg; ++l_i) {
    ON_Curve const* const l_segment = p_curve.SegmentCurve(l_i);
    ON_Circle l_circle;
    if (ON_ArcCurve const* const l_arcCurve = ON_ArcCurve::Cast(l_segment)) {
      l_circle = l_arcCurve->m_arc;
      if (l_i > 0 &&
          std::fabs(l_circle.Radius() - p_destination.Radius()) >= on::Tolerance::Absolute())
        return false;
    } else if (ON_NurbsCurve const* const l_nurbsCurve = ON_NurbsCurve::Cast(l_segment)) {
      if (!nurbsCircle(*l_nurbsCurve, l_circle)) return false;
      if (l_i > 0 &&
          std::fabs(l_circle.Radius() - p_destination.Radius()) > on::Tolerance::Absolute())
        return false;
    } else {
      return false;
    }
    // Later segments are compared with the first one, not with the previous one, so small
    // deviations cannot add up along the curve.
    if (l_i == 0)
      p_destination = l_circle;
    else if (!sameCentreAndNormal(l_circle, p_destination))
      return false;
  }
  return true;
}

}  // namespace

// p_circle is meaningful only on true: a polycurve that fails at its third segment has already
// written the circle of its first. A quarter arc also gives true, so closure is a separate test,
// which pickCircle makes beforehand.
bool IsCircle(ON_Geometry const* p_geometry, ON_Circle& p_circle) {
  if (ON_PolyCurve const* const l_polyCurve = ON_PolyCurve::Cast(p_geometry))
    return polyCurveCircle(*l_polyCurve, p_circle);
  if (ON_NurbsCurve const* const l_nurbsCurve = ON_NurbsCurve::Cast(p_geometry))
    return nurbsCircle(*l_nurbsCurve, p_circle);
  if (ON_ArcCurve const* const l_arcCurve = ON_ArcCurve::Cast(p_geometry)) {
    p_circle = l_arcCurve->m_arc;
    return true;
  }
  return false;
}

}  // namespace Circle
}  // namespace on

namespace tw {

void pickCircle(hostkit::Doc& p_doc, wchar_t const* p_prompt, ON_Circle& p_circle,
                bool p_checkRadius, CRhinoObject const** p_object) {
  CRhinoGetObject l_get;
  l_get.SetGeometryFilter(CRhinoGetObject::curve_object);
  l_get.AcceptNothing(true);
  l_get.SetCommandPrompt(p_prompt);
  CRhinoObject const* l_object = nullptr;
  for (;;) {
    // Clears a pick that was refused, which the next GetObjects could otherwise take as a
    // preselection.
    p_doc.unselectAll();
    switch (l_get.GetObjects(1, 1)) {
      case CRhinoGet::cancel:
        throw hostkit::CommandException(1);
      case CRhinoGet::nothing:
        throw hostkit::CommandException(2);
      case CRhinoGet::object:
        break;
      default:
        TW_FAIL();
    }
    l_object = l_get.Object(0).Object();
    ON_Geometry const* const l_geometry = l_object->Geometry();
    // An open curve is no circle, even when it lies on one.
    ON_Curve const* const l_curve = ON_Curve::Cast(l_geometry);
    if (l_curve && l_curve->IsClosed() && on::Circle::IsCircle(l_geometry, p_circle)) break;
    hostkit::alert((std::string("Selected object (") + l_geometry->ClassId()->ClassName() +
                    ") is not a circle ; try again")
                       .c_str());
  }
  // Set before the radius check, so the caller has the object even when that check throws.
  if (p_object) *p_object = l_object;
  if (!p_checkRadius) return;
  std::set<double> l_refused;
  double l_radius = p_circle.Radius();
  if (!RadiusManager::validate(l_radius, l_refused, ON_ZERO_TOLERANCE))
    throw hostkit::CommandException(1);
  p_circle.radius = l_radius;
}

}  // namespace tw
