/*
 * Places a nominal size in space as a plane plus a key. The radius is not stored: radiusWOunit
 * derives it from the DN in the session's length unit, and onCircle, compare and distanceTo go
 * through it, so their results follow a change of unit. The other methods work on the plane alone
 * and leave the size as it is.
 */
#include "nominalSize/Circle.h"

#include <settingskit/actualOptions.h>

#include "common/core/TW_error.h"

namespace nominalSize {

double Circle::radiusWOunit() const {
  TW_ASSERT(a_nd);
  // DN is in millimetres: DN 100 gives 0.05 m, which is 50 when the session's unit is the
  // millimetre (0.001 m).
  return (a_nd.get_DN().get_val() * 0.001 * 0.5) / actualOptions::Units::Get_LengthUnit().value();
}

ON_Circle Circle::onCircle() const { return ON_Circle(a_plane, radiusWOunit()); }

on::Circle::CompareStatus Circle::compare(Circle const& p) const {
  if (!(a_nd == p.a_nd)) return on::Circle::Different;
  double const l_radius = radiusWOunit();
  return on::Circle::CompareCenterAndNormal(a_plane, p.a_plane, l_radius);
}

bool Circle::isCoaxial(Circle const& p) const {
  double const l_angle = actualOptions::Tolerance::Angle();
  // IsParallelTo gives 1 for parallel and -1 for opposite directions, so circles facing opposite
  // ways can still be coaxial.
  if (normal().IsParallelTo(p.normal(), l_angle) == 0) return false;
  ON_3dVector const l_between = p.center() - center();
  return l_between.IsParallelTo(normal(), l_angle) != 0;
}

double Circle::distanceTo(ON_3dPoint const& p_point) const {
  ON_3dPoint const l_projection = a_plane.ClosestPointTo(p_point);
  ON_3dVector l_direction = l_projection - center();
  // A point on the axis projects onto the centre and leaves no direction. Every point of the
  // circle is then equally near, so the x axis serves.
  if (!l_direction.Unitize()) l_direction = a_plane.xaxis;
  ON_3dPoint const l_nearest = center() + l_direction * radiusWOunit();
  return l_nearest.DistanceTo(p_point);
}

void Circle::flip() {
  bool const l_status = a_plane.Flip();
  TW_ASSERT(l_status);
}

void Circle::reverse() {
  // Negating two axes is a half turn about the x axis, which keeps the frame right-handed. The
  // plane equation is stored apart from the axes and has to be renewed after them.
  a_plane.yaxis = -a_plane.yaxis;
  a_plane.zaxis = -a_plane.zaxis;
  a_plane.UpdateEquation();
}

void Circle::transform(ON_Xform const& p_xform) {
  bool const l_status = a_plane.Transform(p_xform);
  TW_ASSERT(l_status);
}

void Circle::translate(ON_3dVector const& p_delta) {
  bool const l_status = a_plane.Translate(p_delta);
  TW_ASSERT(l_status);
}

}  // namespace nominalSize
