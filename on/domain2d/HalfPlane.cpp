/*
 * Answers containment, crossing and nearest-point queries from the signed value of the border
 * equation.
 */
#include "on/domain2d/HalfPlane.h"

#include <cmath>

#include "on/Tolerance.h"
#include "on/domain2d/SemiLine.h"

namespace on {
namespace domain2d {

HalfPlane::~HalfPlane() = default;

bool HalfPlane::contains(ON_2dPoint const& p_point) const {
  return a_equation.equationAt(p_point) > -Tolerance::Absolute();
}

std::unique_ptr<ON_2dPoint> HalfPlane::cross(SemiLine const& p_semiLine) const {
  return a_equation.cross(static_cast<on::SemiLine<2> const&>(p_semiLine));
}

double HalfPlane::closestPoint(ON_2dPoint& p_point) const {
  double const l_e = a_equation.equationAt(p_point);
  // Same threshold as contains(), so a point that counts as inside is not moved.
  if (l_e > -Tolerance::Absolute()) return 0.;
  // l_e is negative here, so the point moves along the normal: -3 moves it by +3.
  p_point = p_point - l_e * a_equation.normal();
  return std::fabs(l_e);
}

}  // namespace domain2d
}  // namespace on
