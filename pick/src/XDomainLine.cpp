/*
 * Restricts a line to an interval along it, held both in lengths and, divided by the line's
 * length, as fractions of the line. Closest points and segments use the fractions, while subLine
 * takes lengths and converts them itself.
 */
#include "pick/XDomainLine.h"

#include "common/core/TW_error.h"

namespace pick {

double XDomainLine::clamped(double p_value, Interval const& p_domain) {
  if (p_value < p_domain.lower()) return p_domain.lower();
  if (p_value > p_domain.upper()) return p_domain.upper();
  return p_value;
}

XDomainLine::XDomainLine(ON_3dPoint const& p_start, ON_3dPoint const& p_end)
    : a_line(new on::Line(p_start, p_end)),
      a_domain(0.0, a_line->length()),
      a_normalisedDomain(0.0, 1.0) {}

XDomainLine::XDomainLine(boost::shared_ptr<on::Line const> const& p_line, Interval const& p_domain)
    : a_line(p_line), a_domain(p_domain), a_normalisedDomain(p_domain / p_line->length()) {}

ON_3dPoint XDomainLine::closestPoint(ON_3dPoint const& p_point, double* p_parameter) const {
  double l_t = 0.0;
  // With coincident ends there is no direction to project on, so 0 goes to the clamp instead.
  if (a_line->from() != a_line->to()) {
    bool const l_status = a_line->get_impl().ClosestPointTo(p_point, &l_t);
    TW_ASSERT(l_status);
  }
  // On a line of length 10 with domain 2 to 5, a result of 0.8 becomes 0.5.
  l_t = clamped(l_t, a_normalisedDomain);
  if (p_parameter) *p_parameter = l_t;
  return a_line->get_impl().PointAt(l_t);
}

on::Line XDomainLine::subLine(double const& p_from, double const& p_to) const {
  return a_line->lineAt(p_from / a_line->length(), p_to / a_line->length());
}

on::domain3d::Segment* XDomainLine::createSegment() const {
  return new on::domain3d::Segment(a_line, a_normalisedDomain);
}

}  // namespace pick
