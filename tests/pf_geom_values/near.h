/*
 * Lets tests compare points and vectors within a tolerance and shows both values on a mismatch.
 * The point form of near3 converts and hands over to the vector form, whose message uses the
 * stream operators.
 */
#pragma once
// Comparison helpers of the geometry value tests.
#include <platform/on.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

inline std::ostream& operator<<(std::ostream& p_out, ON_3dPoint const& p) {
  return p_out << '(' << p.x << ", " << p.y << ", " << p.z << ')';
}

inline std::ostream& operator<<(std::ostream& p_out, ON_3dVector const& p) {
  return p_out << '(' << p.x << ", " << p.y << ", " << p.z << ')';
}

// Computed results agree within a few rounding errors of unit-sized numbers.
constexpr double kNear = 1e-12;

inline ::testing::AssertionResult near3(ON_3dVector const& p_actual, ON_3dVector const& p_expected,
                                        double p_tolerance = kNear) {
  // The tolerance applies to each coordinate, not to the distance. A NaN difference is never tiny,
  // so it fails.
  if ((p_actual - p_expected).IsTiny(p_tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << p_actual << " is not " << p_expected;
}

inline ::testing::AssertionResult near3(ON_3dPoint const& p_actual, ON_3dPoint const& p_expected,
                                        double p_tolerance = kNear) {
  return near3(ON_3dVector(p_actual), ON_3dVector(p_expected), p_tolerance);
}

inline ON_3dVector unit(ON_3dVector p) {
  // The result is ignored: a null vector comes back null.
  p.Unitize();
  return p;
}

inline double degrees(double p_degrees) { return p_degrees * ON_PI / 180.0; }
