#pragma once
// Numeric constants and scalar helpers of the geometry library.
#include <cmath>
#include <limits>

// 2^-32: the library's default "zero" for lengths and coordinates.
inline constexpr double ON_ZERO_TOLERANCE = 2.3283064365386962890625e-10;
// The library's default angle tolerance: one degree, in radians.
inline constexpr double ON_DEFAULT_ANGLE_TOLERANCE = 3.141592653589793238462643 / 180.0;
inline constexpr double ON_PI = 3.141592653589793238462643;
inline constexpr double ON_2PI = 2.0 * ON_PI;
inline constexpr double ON_HALFPI = 0.5 * ON_PI;
inline constexpr double ON_DEGREES_TO_RADIANS = ON_PI / 180.0;
inline constexpr double ON_RADIANS_TO_DEGREES = 180.0 / ON_PI;
// Machine epsilon of double and its square root.
inline constexpr double ON_EPSILON = std::numeric_limits<double>::epsilon();
inline constexpr double ON_SQRT_EPSILON = 1.4901161193847656e-08;  // 2^-26
inline constexpr double ON_DBL_MAX = std::numeric_limits<double>::max();
inline constexpr double ON_DBL_MIN = std::numeric_limits<double>::min();
// Marks a coordinate that has not been set.
inline constexpr double ON_UNSET_VALUE = -1.23432101234321e+308;
inline constexpr double ON_UNSET_POSITIVE_VALUE = 1.23432101234321e+308;

// True when x is a finite number other than the unset markers.
inline bool ON_IsValid(double x) {
  return std::isfinite(x) && x != ON_UNSET_VALUE && x != ON_UNSET_POSITIVE_VALUE;
}

inline double ON_DegreesToRadians(double p_degrees) { return p_degrees * ON_DEGREES_TO_RADIANS; }
inline double ON_RadiansToDegrees(double p_radians) { return p_radians * ON_RADIANS_TO_DEGREES; }
