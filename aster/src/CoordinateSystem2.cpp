/*
 * Expresses model vectors and points as two dot products with the axes of a plane, and converts
 * them back by the matching sums. Points go through vectorCoordinates, so its check against the
 * normal applies to them too.
 */
#include "aster/CoordinateSystem.h"

#include "common/core/TW_error.h"
#include "on/Tolerance.h"

namespace aster {

CoordinateSystem2::CoordinateSystem2(AxisList const& p_list, std::int16_t p_vectorDim)
    : a_plane(asterPlane(p_list, p_vectorDim)) {}

CoordinateSystem* CoordinateSystem2::clone() const { return new CoordinateSystem2(*this); }

CoordinateSystem2::Vector CoordinateSystem2::vectorCoordinates(ON_3dVector const& p) const {
  // clang-format off
  TW_ASSERT(p.IsPerpendicularTo (a_plane.zaxis, on::Tolerance::Angle()));
  // clang-format on
  return Vector(p * a_plane.xaxis, p * a_plane.yaxis);
}

CoordinateSystem2::Point CoordinateSystem2::pointCoordinates(ON_3dPoint const& p) const {
  ON_3dVector const l_v = p - a_plane.origin;
  // So close to the origin the offset's direction is mostly rounding and could fail the angle
  // check, so it is answered before that check. Farther out, the height allowed off the plane
  // grows with the distance.
  if (l_v.IsTiny(on::Tolerance::Absolute())) return Point(0., 0.);
  return Point(vectorCoordinates(l_v));
}

ON_3dVector CoordinateSystem2::toVector(Vector const& p) const {
  return p.x * a_plane.xaxis + p.y * a_plane.yaxis;
}

ON_3dPoint CoordinateSystem2::toPoint(Point const& p) const {
  return a_plane.origin + p.x * a_plane.xaxis + p.y * a_plane.yaxis;
}

ON_Xform CoordinateSystem2::transformFrom(CoordinateSystem const& p) const {
  // clang-format off
  TW_ASSERT(p.a_dim == a_dim);
  // clang-format on
  return planeToPlane(dynamic_cast<CoordinateSystem2 const&>(p).a_plane, a_plane);
}

}  // namespace aster
