/*
 * A one-number vector offering the usual vector operations, where direction reduces to the sign of
 * x.
 */
#include "on/Vector1d.h"

#include <cmath>

#include "common/core/TW_error.h"

namespace on {

double& Vector1d::operator[](int p_i) {
  TW_ASSERT(p_i == 0);
  return x;
}

double const& Vector1d::operator[](int p_i) const {
  TW_ASSERT(p_i == 0);
  return x;
}

// The angle is ignored because two nonzero values point either the same way (1) or opposite ways
// (-1); a zero gives 0.
int Vector1d::IsParallelTo(Vector1d const& p_other, double) const {
  if (x == 0. || p_other.x == 0.) return 0;
  return ((x > 0.) == (p_other.x > 0.)) ? 1 : -1;
}

bool Vector1d::IsTiny(double const& p_absoluteTolerance) const {
  TW_ASSERT(p_absoluteTolerance > 0.);
  return std::fabs(x) < p_absoluteTolerance;
}

// Zero is left unchanged and reported as false.
bool Vector1d::Unitize() {
  if (x == 0.) return false;
  x = (x > 0.) ? 1. : -1.;
  return true;
}

}  // namespace on
