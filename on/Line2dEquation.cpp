/*
 * Keeps a plane line as a unit normal and a border, so that evaluating the equation directly
 * yields a signed distance. Projection and the crossing methods all rest on that property: they
 * evaluate the distance at a point and step along a vector until it reaches zero, or solve two
 * such equations together. The coefficients as given are kept beside the normalised ones. The
 * direction is derived from the normal on demand and must stay in step with it.
 */
#include "on/Line2dEquation.h"

#include <cmath>

#include "common/core/TW_error.h"
#include "on/Segment2d.h"
#include "on/Tolerance.h"
#include "on/numbers.h"

namespace on {

Line2dEquation::Line2dEquation(double const& p_a, double const& p_b, double const& p_c)
    : a_initial_xCoeff(p_a), a_initial_yCoeff(p_b), a_initial_border(p_c), a_normal(p_a, p_b) {
  // clang-format off
  TW_ASSERT(isFiniteNumber (a_initial_xCoeff));
  // clang-format on
  // clang-format off
  TW_ASSERT(isFiniteNumber (a_initial_yCoeff));
  // clang-format on
  // clang-format off
  TW_ASSERT(isFiniteNumber (a_initial_border));
  // clang-format on
  a_border = p_c / a_normal.Length();
  // Unitize must come after the border is divided, because the division needs the original length:
  // 3x + 4y = 10 has length 5, giving border 2 and normal (0.6, 0.8).
  bool const l_status = a_normal.Unitize();
  TW_ASSERT(l_status);
}

Line2dEquation::Line2dEquation(Line2dEquation const& p_other)
    : a_initial_xCoeff(p_other.a_initial_xCoeff),
      a_initial_yCoeff(p_other.a_initial_yCoeff),
      a_initial_border(p_other.a_initial_border),
      a_normal(p_other.a_normal),
      a_border(p_other.a_border),
      a_direction(p_other.a_direction ? new ON_2dVector(*p_other.a_direction) : nullptr) {}

Line2dEquation& Line2dEquation::operator=(Line2dEquation const& p_other) {
  if (this == &p_other) return *this;
  a_initial_xCoeff = p_other.a_initial_xCoeff;
  a_initial_yCoeff = p_other.a_initial_yCoeff;
  a_initial_border = p_other.a_initial_border;
  a_normal = p_other.a_normal;
  a_border = p_other.a_border;
  // The reset is needed even when the other line has no direction yet; otherwise the one derived
  // from the old normal would remain.
  a_direction.reset(p_other.a_direction ? new ON_2dVector(*p_other.a_direction) : nullptr);
  return *this;
}

Line2dEquation::~Line2dEquation() = default;

double Line2dEquation::equationAt(ON_2dPoint const& p_point) const {
  return equationAt(p_point.x, p_point.y);
}

double Line2dEquation::equationAt(double p_x, double p_y) const {
  return equationAtV(p_x, p_y) - a_border;
}

double Line2dEquation::equationAtV(double p_x, double p_y) const {
  return a_normal.x * p_x + a_normal.y * p_y;
}

// Needs a normal.x other than 0, as a horizontal line has no single x for a given y; yAt has the
// matching need for normal.y.
double Line2dEquation::xAt(double p_y) const { return (a_border - a_normal.y * p_y) / a_normal.x; }

double Line2dEquation::yAt(double p_x) const { return (a_border - a_normal.x * p_x) / a_normal.y; }

// The caller takes ownership of the new vector; direction() hands it to its unique_ptr.
ON_2dVector* Line2dEquation::compute_direction() const {
  return new ON_2dVector(a_normal.y, -a_normal.x);
}

ON_2dVector const& Line2dEquation::direction() const {
  // This const method writes the member without any locking, so first calls from several threads
  // must not overlap.
  if (!a_direction) a_direction.reset(compute_direction());
  return *a_direction;
}

// With a unit normal, the signed distance times the normal is exactly the step to undo: for y = 2,
// the point (5, 7) has distance 5 and moves to (5, 2).
double Line2dEquation::projectOn(ON_2dPoint& p_point) const {
  double const l_e = equationAt(p_point);
  p_point = p_point - l_e * a_normal;
  return std::fabs(l_e);
}

// Moving by s times the vector changes the equation's value by s * l_f, so it vanishes at s = -l_e
// / l_f. The vector need not be unit, but a parallel one makes l_f zero.
ON_2dPoint Line2dEquation::cross(ON_2dPoint const& p_point, ON_2dVector const& p_vector) const {
  double const l_e = equationAt(p_point);
  double const l_f = a_normal * p_vector;
  return p_point - p_vector * (l_e / l_f);
}

std::unique_ptr<ON_2dPoint> Line2dEquation::cross(Segment2d const& p_segment) const {
  double const l_eq1 = equationAt(p_segment.first);
  double const l_eq2 = equationAt(p_segment.second);
  if (std::fabs(l_eq1) < Tolerance::Absolute()) {
    // clang-format off
    TW_ASSERT(fabs (l_eq2) > on::Tolerance::Absolute());
    // clang-format on
    return std::make_unique<ON_2dPoint>(p_segment.first);
  }
  if (std::fabs(l_eq2) < Tolerance::Absolute())
    return std::make_unique<ON_2dPoint>(p_segment.second);
  // Both ends are at least the tolerance away here, so opposite signs keep the divisor in cross
  // well away from zero. Values 3 and -1 put the crossing three quarters of the way along.
  if (l_eq1 * l_eq2 < 0.)
    return std::make_unique<ON_2dPoint>(cross(p_segment.first, p_segment.second - p_segment.first));
  return nullptr;
}

std::unique_ptr<ON_2dPoint> Line2dEquation::cross(SemiLine<2> const& p_semiLine) const {
  ON_2dVector const& l_d = p_semiLine.get_direction();
  if (direction().IsParallelTo(l_d, Tolerance::Angle()) != 0) return nullptr;
  ON_2dPoint const l_x = cross(p_semiLine.get_origin(), l_d);
  ON_2dVector const l_v = l_x - p_semiLine.get_origin();
  // The product alone would reject a crossing at the origin when rounding leaves a minute backward
  // offset; an offset that tests as perpendicular is therefore kept.
  if (!l_v.IsPerpendicularTo(l_d, Tolerance::Angle()) && l_v * l_d < 0.) return nullptr;
  return std::make_unique<ON_2dPoint>(l_x);
}

// Cramer's rule on the two normalised equations: x = 2 and y = 3 give l_d = 1 and the point (2,
// 3). Parallel lines make l_d zero.
ON_2dPoint Line2dEquation::cross(Line2dEquation const& p_other) const {
  ON_2dVector const& l_n = a_normal;
  ON_2dVector const& l_m = p_other.a_normal;
  double const l_c = a_border;
  double const l_k = p_other.a_border;
  double const l_d = l_n.x * l_m.y - l_n.y * l_m.x;
  return ON_2dPoint((l_c * l_m.y - l_k * l_n.y) / l_d, (l_k * l_n.x - l_c * l_m.x) / l_d);
}

}  // namespace on
