#include "aster/CoordinateSystem.h"

#include <settingskit/actualOptions.h>

#include "common/core/TW_error.h"

namespace aster {

ON_Plane asterPlane(AxisList const& p_list, std::int16_t p_vectorDim) {
  TW_ASSERT(!p_list.empty());
  Axis const& l_first = p_list.front();
  ON_3dVector const& l_x = l_first.direction;
  ON_3dPoint l_origin;
  ON_3dVector l_direction;
  auto l_second = p_list.begin();
  if (p_vectorDim == 1) {
    // Parallel directions: the plane holds the first axis and the first offset axis.
    l_origin = l_first.origin;
    for (; l_second != p_list.end(); ++l_second) {
      ON_3dVector const l_w = l_second->origin - l_first.origin;
      if (!l_w.IsTiny(actualOptions::Tolerance::Absolute()) &&
          l_x.IsParallelTo(l_w, actualOptions::Tolerance::Angle()) == 0) {
        l_direction = l_w;
        break;
      }
    }
  } else if (p_vectorDim == 2 || p_vectorDim == 3) {
    for (; l_second != p_list.end(); ++l_second) {
      if (!l_first.hasSameDirection(l_second->direction)) {
        l_direction = l_second->direction;
        l_origin = l_first.commonPerpendicular(*l_second)->H1();
        break;
      }
    }
  } else {
    TW_FAIL();
  }
  // The dimension measurement may count an origin offset that this construction ignores (one
  // within the absolute tolerance): no plane can be built then.
  // clang-format off
  TW_ASSERT(l_second != p_list.end());
  // clang-format on
  ON_3dVector l_y = l_direction - (l_direction * l_x) * l_x;
  l_y.Unitize();
  return ON_Plane(l_origin, l_x, l_y);
}

ON_Xform planeToPlane(ON_Plane const& p_from, ON_Plane const& p_to) {
  ON_Xform l_xform;
  l_xform.Rotation(p_from, p_to);
  return l_xform;
}

}  // namespace aster
