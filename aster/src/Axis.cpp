/*
 * Compares the directions and lines of port axes. contains and meets deal with tiny vectors before
 * any angle test, and meets also rules out parallel axes before it asks for the common
 * perpendicular, whose values would not be finite.
 */
#include "aster/Axis.h"

#include <boost/make_shared.hpp>

#include <settingskit/actualOptions.h>

namespace aster {

bool Axis::hasSameDirection(ON_3dVector const& p_vector) const {
  // For direction (1, 0, 0) and vector (-1, 0, 0) the difference is (-2, 0, 0), but the sum is
  // null, so the test passes.
  return (p_vector - direction).IsTiny(ExactTolerance) ||
         (p_vector + direction).IsTiny(ExactTolerance);
}

boost::shared_ptr<on::CommonPerpendicular> Axis::commonPerpendicular(Axis const& p_other) const {
  return boost::make_shared<on::CommonPerpendicular>(origin, direction, p_other.origin,
                                                     p_other.direction);
}

bool Axis::contains(ON_3dVector const& p_vector) const {
  if (p_vector.IsTiny(actualOptions::Tolerance::Absolute())) return true;
  return direction.IsParallelTo(p_vector, actualOptions::Tolerance::Angle()) != 0;
}

bool Axis::meets(Axis const& p_other) const {
  if (p_other.direction.IsTiny(actualOptions::Tolerance::Absolute()) ||
      direction.IsParallelTo(p_other.direction, actualOptions::Tolerance::Angle()) != 0)
    return false;
  return commonPerpendicular(p_other)->isTiny(actualOptions::Tolerance::Absolute());
}

}  // namespace aster
