/*
 * Represents segments and half-lines as a parameter interval on a shared carrier line.
 * Nearest-point queries find a parameter on the carrier and clamp it to the interval, while
 * split() turns what lies on either side of a parameter into remainder domains. SemiLine adds
 * queries that use an abscissa along its direction, measured from its origin.
 */
#include "on/domain3d/GenericLine.h"

#include <algorithm>
#include <cmath>

#include "common/core/TW_error.h"
#include "on/Tolerance.h"
#include "on/domain3d/Point.h"
#include "on/numbers.h"

namespace on {
namespace domain3d {

GenericLine::GenericLine(boost::shared_ptr<on::Line const> const& p_carrier,
                         Interval const& p_interval)
    : a_impl(p_carrier), a_interval(p_interval) {
  TW_ASSERT(a_impl);
  // The length becomes a divisor in parameterTolerance(), so a carrier this short is refused.
  TW_ASSERT(a_impl->length() > on::Tolerance::Absolute());
}

double GenericLine::scale() const {
  return isFiniteNumber(a_interval.upper()) ? a_impl->length() : 1.;
}

// Converts the length tolerance to a parameter step: for a bounded piece on a carrier of length
// 10, a tolerance of 0.01 gives 0.001.
double GenericLine::parameterTolerance() const { return Tolerance::Absolute() / scale(); }

DomainPtr GenericLine::subDomain(double p_p, double p_q) const {
  if (std::fabs(p_q - p_p) > parameterTolerance())
    return DomainPtr(new Segment(a_impl, Interval(p_p, p_q)));
  // The piece is too short for a segment, so its start p_p alone stands for it.
  return DomainPtr(new Point(a_impl->pointAt(p_p)));
}

void GenericLine::split(double p_t, Remainders& p_remainders) const {
  // Leaves a gap of two tolerances on each side of p_t. On [0, 1] with a parameter tolerance of
  // 0.001, splitting at 0.4 gives [0, 0.398] and [0.402, 1]; splitting at 0.001 gives only [0.003,
  // 1].
  double const l_c = 2. * parameterTolerance();
  if (p_t - l_c > lower()) p_remainders.push_back(subDomain(lower(), p_t - l_c));
  if (p_t + l_c < upper()) p_remainders.push_back(subDomain(p_t + l_c, upper()));
}

double GenericLine::closestParameter(ON_3dPoint const& p_point) const {
  double l_t = 0.;
  a_impl->closestPointOn(p_point, &l_t, true);
  // With an infinite upper bound only the lower one can take effect.
  return std::min(std::max(l_t, lower()), upper());
}

double GenericLine::closestPoint(ON_3dPoint& p_point) const {
  ON_3dPoint const l_q = a_impl->pointAt(closestParameter(p_point));
  double const l_distance = p_point.DistanceTo(l_q);
  p_point = l_q;
  return l_distance;
}

double GenericLine::distanceTo(ON_3dPoint const& p_point) const {
  ON_3dPoint l_copy(p_point);
  // The qualified call runs this class's version even if a derived class overrides closestPoint.
  return GenericLine::closestPoint(l_copy);
}

bool GenericLine::operator==(Domain<void> const& p_other) const {
  GenericLine const* const l_other = dynamic_cast<GenericLine const*>(&p_other);
  // The cast result selects the typed overload below, so this does not call itself.
  return l_other != nullptr && *this == *l_other;
}

bool GenericLine::operator==(GenericLine const& p_other) const {
  // Pieces cut from the same line share the pointer, which spares comparing the carriers by value.
  bool const l_sameCarrier = a_impl == p_other.a_impl || *a_impl == *p_other.a_impl;
  return l_sameCarrier && lower() == p_other.lower() && upper() == p_other.upper();
}

Segment::Segment(ON_3dPoint const& p_P, ON_3dPoint const& p_Q)
    : GenericLine(boost::shared_ptr<on::Line const>(new on::Line(p_P, p_Q)), Interval(0., 1.)) {}

SemiLine::SemiLine(ON_3dPoint const& p_origin, ON_3dVector const& p_direction, double p_size)
    : GenericLine(boost::shared_ptr<on::Line const>(new on::Line(p_origin, p_origin + p_direction)),
                  Interval(0., std::numeric_limits<double>::infinity())),
      a_size(p_size) {}

double SemiLine::abscissa(ON_3dPoint const& p_point) const {
  return get_direction() * (p_point - get_origin());
}

double SemiLine::distanceTo(ON_3dPoint const& p_point, double* p_abscissa) const {
  // A point behind the origin has a negative abscissa and is measured to the origin itself.
  double const l_a = std::max(0., abscissa(p_point));
  if (p_abscissa) *p_abscissa = l_a;
  return p_point.DistanceTo(get_origin() + l_a * get_direction());
}

ON_3dPoint SemiLine::project(ON_3dPoint const& p_point, double* p_abscissa,
                             bool p_unbounded) const {
  double l_a = abscissa(p_point);
  if (!p_unbounded && l_a < 0.) l_a = 0.;
  if (p_abscissa) *p_abscissa = l_a;
  return get_origin() + l_a * get_direction();
}

on::Line SemiLine::line() const {
  // A finite piece stands for the half-line: a size of 2 makes it 20000 direction vectors long.
  return on::Line(get_origin(), get_origin() + (a_size * 10000.) * get_direction());
}

}  // namespace domain3d
}  // namespace on
