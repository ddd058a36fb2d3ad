/*
 * Finds the closest points of two lines and the gap vector between them.
 */
#include "on/CommonPerpendicular.h"

#include <cmath>

namespace on {

// The directions must be unit vectors and not parallel, or a_d would be zero. Initialisers use
// earlier results, so the members must be declared in this order.
CommonPerpendicular::CommonPerpendicular(ON_3dPoint const& p_P1, ON_3dVector const& p_D1,
                                         ON_3dPoint const& p_P2, ON_3dVector const& p_D2)
    : a_V(p_P2 - p_P1),
      a_p1(a_V * p_D1),
      a_p2((p_P1 - p_P2) * p_D2),
      a_c(p_D1 * p_D2),
      a_d(1. - a_c * a_c),
      a_h1((a_p2 * a_c + a_p1) / a_d),
      a_h2((a_p1 * a_c + a_p2) / a_d),
      a_H1(p_P1 + a_h1 * p_D1),
      a_H2(p_P2 + a_h2 * p_D2),
      a_gap(a_V + a_h2 * p_D2 - a_h1 * p_D1) {}

double CommonPerpendicular::lengthSquared() const { return a_gap * a_gap; }

double CommonPerpendicular::length() const { return a_gap.Length(); }

bool CommonPerpendicular::isTiny(double const& p_tolerance) const {
  return a_gap.IsTiny(p_tolerance);
}

}  // namespace on
