/*
 * The aster of dimension 0: it has no branch vector to give and matches any aster.
 */
#include "aster/Aster0.h"

#include "common/core/TW_error.h"

namespace aster {

ON_3dVector Aster0::branchVector(std::size_t, CoordinateSystem const&) const { TW_FAIL(); }

bool Aster0::matches(Aster const&, double const&, double const&) const { return true; }

}  // namespace aster
