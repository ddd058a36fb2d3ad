#pragma once
// Curves for tests of circle recognition: arcs, NURBS arcs, ellipses and squares, each new
// (the caller owns it).
#include <platform/on.h>

#include <cmath>

namespace twtest {

inline ON_Curve* arcCurve(ON_3dPoint const& p_centre, ON_3dVector const& p_normal, double p_radius,
                          double p_from, double p_to) {
  return new ON_ArcCurve(
      ON_Arc(ON_Circle(ON_Plane(p_centre, p_normal), p_radius), ON_Interval(p_from, p_to)));
}

inline ON_Curve* nurbsArc(ON_3dPoint const& p_centre, double p_radius, double p_from, double p_to) {
  return new ON_NurbsCurve(ON_NurbsCurve::FromArc(ON_Arc(
      ON_Circle(ON_Plane(p_centre, ON_3dVector(0, 0, 1)), p_radius), ON_Interval(p_from, p_to))));
}

// A NURBS ellipse about the centre, semi-axes a along x and b along y.
inline ON_Curve* ellipse(ON_3dPoint const& p_centre, double p_a, double p_b) {
  auto* const l_curve = new ON_NurbsCurve(
      ON_NurbsCurve::FromArc(ON_Arc(ON_Circle(ON_3dPoint(0, 0, 0), p_a), 2 * M_PI)));
  ON_Xform l_xform = ON_Xform::IdentityTransformation;
  l_xform.m_xform[1][1] = p_b / p_a;
  l_xform.m_xform[0][3] = p_centre.x;
  l_xform.m_xform[1][3] = p_centre.y;
  l_xform.m_xform[2][3] = p_centre.z;
  l_curve->Transform(l_xform);
  return l_curve;
}

// The closed square of half side h about the centre.
inline ON_Curve* square(ON_3dPoint const& p_centre, double p_h) {
  ON_Polyline l_points;
  for (ON_3dVector const& l_corner :
       {ON_3dVector(-p_h, -p_h, 0), ON_3dVector(p_h, -p_h, 0), ON_3dVector(p_h, p_h, 0),
        ON_3dVector(-p_h, p_h, 0), ON_3dVector(-p_h, -p_h, 0)})
    l_points.Append(p_centre + l_corner);
  return new ON_PolylineCurve(l_points);
}

}  // namespace twtest
