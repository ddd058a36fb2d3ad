/*
 * Range checks that reject infinities and NaN, and inverse cosine and sine that tolerate arguments
 * rounded slightly outside [-1, 1].
 */
#include "on/numbers.h"

#include <cfloat>
#include <cmath>

namespace on {

// Every comparison with NaN is false, so NaN fails too.
bool isFiniteNumber(float const& p_x) { return -FLT_MAX <= p_x && p_x <= FLT_MAX; }

bool isFiniteNumber(double const& p_x) { return -DBL_MAX <= p_x && p_x <= DBL_MAX; }

bool isValidPoint(ON_3dPoint const& p_point) {
  return isFiniteNumber(p_point.x) && isFiniteNumber(p_point.y) && isFiniteNumber(p_point.z);
}

double clampedAcos(double p_cosine) {
  if (std::isnan(p_cosine)) return p_cosine;
  // Without this, 1.0000000000000002 would yield NaN.
  if (p_cosine > 1.) return 0.;
  if (p_cosine < -1.) return std::acos(-1.);
  return std::acos(p_cosine);
}

double clampedAsin(double p_sine) {
  if (std::isnan(p_sine)) return p_sine;
  if (p_sine > 1.) return std::asin(1.);
  if (p_sine < -1.) return std::asin(-1.);
  return std::asin(p_sine);
}

}  // namespace on
