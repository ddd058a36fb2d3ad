/*
 * Tests an axis line against points and other axes, within the model's tolerances.
 */
#include "aster/Axis.h"

#include <boost/make_shared.hpp>

#include <settingskit/actualOptions.h>

namespace aster {

boost::shared_ptr<on::CommonPerpendicular> Axis::commonPerpendicular(Axis const& p_other) const {
  return boost::make_shared<on::CommonPerpendicular>(origin, direction, p_other.origin,
                                                     p_other.direction);
}

bool Axis::contains(ON_3dPoint const& p_point) const {
  ON_3dVector const l_v = p_point - origin;
  // Checked first because a vector of almost no length has no dependable direction for the angle
  // test below.
  if (l_v.IsTiny(actualOptions::Tolerance::Absolute())) return true;
  return direction.IsParallelTo(l_v, actualOptions::Tolerance::Angle()) != 0;
}

bool Axis::meets(Axis const& p_other) const {
  // Parallel lines must be ruled out before the common perpendicular is used, since its values are
  // not finite for them.
  if (p_other.direction.IsTiny(actualOptions::Tolerance::Absolute()) ||
      direction.IsParallelTo(p_other.direction, actualOptions::Tolerance::Angle()) != 0)
    return false;
  return commonPerpendicular(p_other)->isTiny(actualOptions::Tolerance::Absolute());
}

}  // namespace aster
