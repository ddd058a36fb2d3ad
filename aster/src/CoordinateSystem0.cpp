/*
 * The system of dimension 0 has no frame to move, so transformFrom always fails.
 */
#include "aster/CoordinateSystem.h"

#include "common/core/TW_error.h"

namespace aster {

CoordinateSystem* CoordinateSystem0::clone() const { return new CoordinateSystem0(*this); }

ON_Xform CoordinateSystem0::transformFrom(CoordinateSystem const&) const { TW_FAIL(); }

}  // namespace aster
