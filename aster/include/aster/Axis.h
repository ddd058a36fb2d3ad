#pragma once
// aster::Axis: a port axis, a plain value: an origin point and a direction (unit length when
// built from ports). aster::AxisList: the ordered axes of a component's ports (port order).
// The predicates read the model's tolerances at each call.

#include <cstdint>
#include <list>

#include <boost/shared_ptr.hpp>

#include <platform/on/point.h>

#include "on/CommonPerpendicular.h"

namespace aster {

// The fixed tolerance of exact-direction tests, clamping and canonical origins: 2^-32.
constexpr double ExactTolerance = 2.3283064365386963e-10;

struct Axis {
  ON_3dPoint origin;
  ON_3dVector direction;

  Axis() = default;
  Axis(ON_3dPoint const& p_origin, ON_3dVector const& p_direction)
      : origin(p_origin), direction(p_direction) {}

  // The vector is this direction or its opposite within 2^-32 on every component (no model
  // tolerance).
  bool hasSameDirection(ON_3dVector const& p_vector) const;
  bool hasSameDirection(Axis const& p_axis) const { return hasSameDirection(p_axis.direction); }

  // The common perpendicular of this axis's line and the other's (the directions are taken as
  // they are: unit directions give lengths in model units). Parallel axes give values that are
  // not finite.
  boost::shared_ptr<on::CommonPerpendicular> commonPerpendicular(Axis const& p_other) const;

  // The vector lies along the axis: it is tiny within the absolute tolerance, or parallel or
  // antiparallel to the direction within the angle tolerance.
  bool contains(ON_3dVector const& p_vector) const;
  // The point lies on the axis line (either side of the origin): the vector from the origin to
  // it lies along the axis. The allowed distance from the line grows with the distance from
  // the origin.
  bool contains(ON_3dPoint const& p_point) const { return contains(p_point - origin); }

  // The two axis lines meet: they are not parallel (parallel axes never meet, even when they
  // coincide), the other direction is not tiny, and their common perpendicular is tiny for the
  // absolute tolerance.
  bool meets(Axis const& p_other) const;
};

class AxisList : public std::list<Axis> {
 public:
  using std::list<Axis>::list;

  // The dimension (1 to 3) of the space spanned by the directions together with the offsets
  // between the origins. p_vectorDim gets the dimension spanned by the directions alone and
  // p_affineDim that of the origins (0 for one point); both must be 0 on entry. An empty list
  // is the assertion "0". Reads the model's tolerances.
  std::int16_t dimensions(std::int16_t& p_vectorDim, std::int16_t& p_affineDim) const;
};

}  // namespace aster
