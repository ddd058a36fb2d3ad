#pragma once
// Finiteness tests and the guarded arc cosine.

#include <platform/on/point.h>

namespace on {

// True for -FLT_MAX <= x <= FLT_MAX: false for NaN and the infinities.
bool isFiniteNumber(float const& p_x);
// True for -DBL_MAX <= x <= DBL_MAX.
bool isFiniteNumber(double const& p_x);
// True when x, y and z are all finite.
bool isValidPoint(ON_3dPoint const& p_point);

// The arc cosine of a cosine computed from unit vectors: the argument is clamped to [-1, 1] first,
// so a dot product that rounding took just past 1 gives 0 (or pi) instead of NaN. NaN stays NaN.
double clampedAcos(double p_cosine);
// The arc sine of a sine computed from unit vectors, clamped the same way.
double clampedAsin(double p_sine);

}  // namespace on
