#include "fillet/Fillet.h"

#include "common/core/TW_error.h"
#include "on/numbers.h"
#include "on/unitize.h"

#include <platform/on/circle.h>
#include <platform/on/plane.h>

#include <algorithm>
#include <cmath>

namespace fillet {

namespace {

ON_3dVector unitOf(ON_3dVector const& p) { return on::unitize(p); }

double cosAngle(ON_3dVector const& p_u1, ON_3dVector const& p_u2) {
  // A cosine of unit vectors; rounding can take it just past +-1.
  return std::clamp(ON_DotProduct(p_u1, p_u2), -1., 1.);
}

double tangentLength(double p_k, double p_r) { return p_r * std::sqrt(2. / (p_k + 1.) - 1.); }

// Points of the fillet are offsets from the corner along the legs, so that legs along the axes
// give exact points wherever the corner lies.

// The tangent point on the first leg, t before the corner.
ON_3dPoint startOf(ON_3dVector const& p_u1, double p_t, ON_3dPoint const& p_P) {
  return p_P - p_t * p_u1;
}

// The tangent point on the second leg, t after the corner.
ON_3dPoint endOf(ON_3dVector const& p_u2, double p_t, ON_3dPoint const& p_P) {
  return p_P + p_t * p_u2;
}

// r from the first tangent point towards the inside of the turn: the same point as r / cos(angle
// / 2) from the corner along the bisector.
ON_3dPoint center(ON_3dVector const& p_u1, ON_3dVector const& p_u2, double p_t, double p_r,
                  ON_3dPoint const& p_P) {
  ON_3dVector l_inward = p_u2 - ON_DotProduct(p_u1, p_u2) * p_u1;
  l_inward.Unitize();  // parallel legs leave it null: the centre is then the corner
  return startOf(p_u1, p_t, p_P) + l_inward * p_r;
}

ON_Arc arc(ON_3dPoint const& p_C, ON_3dVector const& p_u1, ON_3dVector const& p_u2, double p_r,
           ON_3dPoint const& p_P, double p_angle) {
  ON_3dVector const l_normal = ON_CrossProduct(p_u1, p_u2);
  ON_Circle const l_circle(ON_Plane(p_C, l_normal), p_r);
  double l_tau = 0.;
  bool const l_status = l_circle.ClosestPointTo(p_P, &l_tau);
  TW_ASSERT(l_status);
  return ON_Arc(l_circle, ON_Interval(l_tau - p_angle * 0.5, l_tau + p_angle * 0.5));
}

}  // namespace

Fillet::Results::Results(Fillet const& p)
    : a_firstUnit(&unitOf, p.a_firstDirection),
      a_secondUnit(&unitOf, p.a_secondDirection),
      a_cosAngle(&cosAngle, a_firstUnit, a_secondUnit),
      a_angle([](double p_k) { return on::clampedAcos(p_k); }, a_cosAngle),
      a_tangentLength(&tangentLength, a_cosAngle, p.a_radius),
      a_center(&center, a_firstUnit, a_secondUnit, a_tangentLength, p.a_radius, p.a_corner),
      a_arc(&arc, a_center, a_firstUnit, a_secondUnit, p.a_radius, p.a_corner, a_angle),
      a_start(&startOf, a_firstUnit, a_tangentLength, p.a_corner),
      a_end(&endOf, a_secondUnit, a_tangentLength, p.a_corner) {}

Fillet::Fillet(
    boost::shared_ptr<deducedVariable::detail::Variable_impl<double>> const& p_radius,
    boost::shared_ptr<deducedVariable::detail::Variable_impl<ON_3dPoint>> const& p_corner,
    boost::shared_ptr<deducedVariable::detail::Variable_impl<ON_3dVector>> const& p_firstDirection,
    boost::shared_ptr<deducedVariable::detail::Variable_impl<ON_3dVector>> const& p_secondDirection)
    : a_radius(p_radius),
      a_corner(p_corner),
      a_firstDirection(p_firstDirection),
      a_secondDirection(p_secondDirection),
      a_results(*this) {}

Fillet::~Fillet() = default;

}  // namespace fillet
