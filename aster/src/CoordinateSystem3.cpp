/*
 * Expresses model vectors and points in a frame of three perpendicular unit axes: each coordinate
 * is a dot product, and the matching sum converts back. Three axes reach every vector, so nothing
 * has to be refused.
 */
#include "aster/CoordinateSystem.h"

#include "common/core/TW_error.h"

namespace aster {

CoordinateSystem3::CoordinateSystem3(AxisList const& p_list, std::int16_t p_vectorDim)
    : a_plane(asterPlane(p_list, p_vectorDim)) {}

CoordinateSystem* CoordinateSystem3::clone() const { return new CoordinateSystem3(*this); }

CoordinateSystem3::Vector CoordinateSystem3::vectorCoordinates(ON_3dVector const& p) const {
  return Vector(p * a_plane.xaxis, p * a_plane.yaxis, p * a_plane.zaxis);
}

CoordinateSystem3::Point CoordinateSystem3::pointCoordinates(ON_3dPoint const& p) const {
  return Point(vectorCoordinates(p - a_plane.origin));
}

ON_3dVector CoordinateSystem3::toVector(Vector const& p) const {
  return p.x * a_plane.xaxis + p.y * a_plane.yaxis + p.z * a_plane.zaxis;
}

ON_3dPoint CoordinateSystem3::toPoint(Point const& p) const {
  return a_plane.origin + p.x * a_plane.xaxis + p.y * a_plane.yaxis + p.z * a_plane.zaxis;
}

// A point with coordinates (1, 2, 3) in the frame of p is carried to the point with the same
// coordinates in this frame.
ON_Xform CoordinateSystem3::transformFrom(CoordinateSystem const& p) const {
  // clang-format off
  TW_ASSERT(p.a_dim == a_dim);
  // clang-format on
  return planeToPlane(dynamic_cast<CoordinateSystem3 const&>(p).a_plane, a_plane);
}

}  // namespace aster
