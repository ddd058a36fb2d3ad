/*
 * Expresses model vectors and points as one signed number along the first axis of a list, and
 * converts them back. Each number is a dot product with the direction, so it is a length only when
 * that direction is a unit vector.
 */
#include "aster/CoordinateSystem.h"

#include "common/core/TW_error.h"

namespace aster {

namespace {
// a_axis is const and must be set in the initialiser list, so the check for an empty list has to
// run here, before front().
Axis firstAxis(AxisList const& p_list) {
  TW_ASSERT(!p_list.empty());
  return p_list.front();
}
}  // namespace

CoordinateSystem1::CoordinateSystem1(AxisList const& p_list) : a_axis(firstAxis(p_list)) {
  for (Axis const& l_a : p_list) {
    // clang-format off
    TW_ASSERT(l_a.hasSameDirection (a_axis));
    // clang-format on
  }
}

CoordinateSystem* CoordinateSystem1::clone() const { return new CoordinateSystem1(*this); }

// With origin (1, 0, 0) and direction X, the point (4, 0, 0) gives 3 and (-1, 0, 0) gives -2.
CoordinateSystem1::Point CoordinateSystem1::pointCoordinates(ON_3dPoint const& p) const {
  // clang-format off
  TW_ASSERT(a_axis.contains (p));
  // clang-format on
  return Point((p - a_axis.origin) * a_axis.direction);
}

CoordinateSystem1::Vector CoordinateSystem1::vectorCoordinates(ON_3dVector const& p) const {
  // clang-format off
  TW_ASSERT(a_axis.contains (p));
  // clang-format on
  return Vector(p * a_axis.direction);
}

ON_3dVector CoordinateSystem1::toVector(Vector const& p) const { return p.x * a_axis.direction; }

ON_3dPoint CoordinateSystem1::toPoint(Point const& p) const {
  return a_axis.origin + p.x * a_axis.direction;
}

ON_Xform CoordinateSystem1::transformFrom(CoordinateSystem const& p) const {
  // clang-format off
  TW_ASSERT(p.a_dim == a_dim);
  // clang-format on
  CoordinateSystem1 const& l_other = dynamic_cast<CoordinateSystem1 const&>(p);
  ON_3dVector const& l_d = a_axis.direction;
  ON_3dVector const& l_e = l_other.a_axis.direction;
  // The reference: the first world axis that is neither line's direction, up to sign.
  int l_i = 0;
  // Each direction can match at most one world axis, so two directions leave at least one of the
  // three free.
  for (; l_i != 3; ++l_i) {
    Axis const l_world(ON_3dPoint::Origin, ON_3dVector::UnitVector(l_i));
    if (!l_world.hasSameDirection(l_d) && !l_world.hasSameDirection(l_e)) break;
  }
  TW_ASSERT(l_i != 3);
  ON_3dVector const l_r = ON_3dVector::UnitVector(l_i);
  // For a unit d, the double cross product is the part of the reference perpendicular to d, used
  // as the plane's y axis. With d along X, the reference is Y unless the other line runs along it,
  // and (X x Y) x X gives Y back. A reference parallel to d would give a null vector.
  ON_Plane const l_to(a_axis.origin, l_d, ON_CrossProduct(ON_CrossProduct(l_d, l_r), l_d));
  ON_Plane const l_from(l_other.a_axis.origin, l_e,
                        ON_CrossProduct(ON_CrossProduct(l_e, l_r), l_e));
  return planeToPlane(l_from, l_to);
}

}  // namespace aster
