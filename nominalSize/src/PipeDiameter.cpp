/*
 * Compares pipe dimensions with a tolerance for rounding and divides them by a unit to get plain
 * numbers.
 */
#include "nominalSize/PipeDiameter.h"

#include <cmath>

namespace nominalSize {

namespace {
// Equal values first, so that two zero values match.
bool relativelyEqual(Length const& p_a, Length const& p_b) {
  double const l_a = p_a.value();
  double const l_b = p_b.value();
  // The difference is taken relative to the mean of both values: 0.1 m and 0.1 m + 1e-12 m give
  // 1e-11 and match, while a difference of 1e-10 m gives 1e-9 and does not.
  return l_a == l_b || 2 * std::fabs(l_a - l_b) / (l_a + l_b) < 1e-10;
}
}  // namespace

PipeDiameter::PipeDiameter()
    : GenericPipeDiameter<Length>(0.0 * boost::units::si::meters, 0.0 * boost::units::si::meters,
                                  0.0 * boost::units::si::meters) {}

bool PipeDiameter::operator==(PipeDiameter const& p) const {
  if (this == &p) return true;
  return relativelyEqual(a_outsideD, p.a_outsideD) && relativelyEqual(a_insideD, p.a_insideD) &&
         relativelyEqual(a_thickness, p.a_thickness);
}

GenericPipeDiameter<double> PipeDiameter::operator/(Length const& p_unit) const {
  return GenericPipeDiameter<double>(a_outsideD / p_unit, a_insideD / p_unit, a_thickness / p_unit);
}

}  // namespace nominalSize
