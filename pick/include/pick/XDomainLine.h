#pragma once
// A line with a domain of abscissae (model length units from the line's start): the segment
// along which a picker reads typed abscissae and along which snap tools slide. A value: copies
// share the line.

#include <boost/shared_ptr.hpp>

#include <platform/on/point.h>

#include "on/Interval.h"
#include "on/Line.h"
#include "on/domain3d/GenericLine.h"

namespace pick {

class XDomainLine {
 public:
  typedef on::Interval Interval;

  // The line from start to end, the domain [0, length].
  XDomainLine(ON_3dPoint const& p_start, ON_3dPoint const& p_end);
  // The normalised domain is the domain divided by the line's length (a zero length raises the
  // interval library's error).
  XDomainLine(boost::shared_ptr<on::Line const> const& p_line, Interval const& p_domain);

  // The closest point of the line with its parameter clamped to the normalised domain; the
  // clamped parameter is written where asked. A line whose ends coincide gives parameter 0
  // (then clamped).
  virtual ON_3dPoint closestPoint(ON_3dPoint const& p_point, double* p_parameter = nullptr) const;
  // The part of the line between two abscissae.
  on::Line subLine(double const& p_from, double const& p_to) const;
  // The value clamped to the interval: below its lower end the lower end, otherwise above its
  // upper end the upper end.
  static double clamped(double p_value, Interval const& p_domain);
  // A new segment on the shared line over the normalised domain, owned by the caller.
  on::domain3d::Segment* createSegment() const;

  boost::shared_ptr<on::Line const> a_line;
  Interval a_domain;
  Interval a_normalisedDomain;
};

}  // namespace pick
