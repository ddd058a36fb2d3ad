/*
 * Gives indexed access to the single coordinate by reference; 0 is the only valid index.
 */
#include "aster/Point1d.h"

#include "common/core/TW_error.h"

namespace aster {

double& Point1d::operator[](int p_i) {
  TW_ASSERT(p_i == 0);
  return x;
}

double const& Point1d::operator[](int p_i) const {
  TW_ASSERT(p_i == 0);
  return x;
}

}  // namespace aster
