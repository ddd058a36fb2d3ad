#pragma once
// aster::Axis: a port axis, a plain value: an origin point and a direction (unit length when
// built from ports). The predicates read the model's tolerances at each call.

#include <boost/shared_ptr.hpp>

#include <platform/on/point.h>

#include "on/CommonPerpendicular.h"

namespace aster {

struct Axis {
  ON_3dPoint origin;
  ON_3dVector direction;

  Axis() = default;
  Axis(ON_3dPoint const& p_origin, ON_3dVector const& p_direction)
      : origin(p_origin), direction(p_direction) {}

  // The common perpendicular of this axis's line and the other's (the directions are taken as
  // they are: unit directions give lengths in model units). Parallel axes give values that are
  // not finite.
  boost::shared_ptr<on::CommonPerpendicular> commonPerpendicular(Axis const& p_other) const;

  // The point lies on the axis line (either side of the origin): it is the origin within the
  // absolute tolerance, or it is seen from the origin along the direction or against it within
  // the angle tolerance. The allowed distance from the line grows with the distance from the
  // origin.
  bool contains(ON_3dPoint const& p_point) const;

  // The two axis lines meet: they are not parallel (parallel axes never meet, even when they
  // coincide), the other direction is not tiny, and their common perpendicular is tiny for the
  // absolute tolerance.
  bool meets(Axis const& p_other) const;
};

}  // namespace aster
