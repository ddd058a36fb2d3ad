// The pairs of the 2-D line's table: (Line, SemiLine), (Line, Segment), (Line, Point),
// (Line, BoundingBox) and (Line, Line), the last not provided.

#include <algorithm>

#include <boost/numeric/interval.hpp>

#include "common/core/TW_error.h"
#include "on/Tolerance.h"
#include "on/domain2d/BoundingBox.h"
#include "on/domain2d/Line.h"
#include "on/domain2d/Point.h"
#include "on/domain2d/Segment.h"
#include "on/domain2d/SemiLine.h"
#include "on/intersection/Helper.h"
#include "on/intersection/pairs2d.h"
#include "on/intersection/regions.h"

namespace on {
namespace domain2d {

intersection_::C_ClassId<Line> Line::a_ClassId(L"on::domain2d::Line");

namespace {

// The line with a segment given by its ends: the segment itself (p_self, or a new one) when the
// line holds both ends, else the crossing as a new Point, else null.
DomainPtr lineWithSegment(Line const& p_line, ON_2dPoint const& p_a, ON_2dPoint const& p_b,
                          DomainPtr const& p_self) {
  if (p_line.contains(p_a) && p_line.contains(p_b))
    return p_self ? p_self : DomainPtr(new Segment(p_a, p_b));
  std::unique_ptr<ON_2dPoint> const l_cross = p_line.get_equation().cross(Segment2d(p_a, p_b));
  return l_cross ? DomainPtr(new Point(*l_cross)) : DomainPtr();
}

}  // namespace

DomainPtr intersectPair(Ptr<Line> const& p1, Ptr<SemiLine> const& p2) {
  std::unique_ptr<ON_2dPoint> const l_cross = p1->cross(*p2);
  if (l_cross) return DomainPtr(new Point(*l_cross));
  if (!p1->contains(p2->get_origin())) return DomainPtr();
  // Along the line: the half-line itself; leaving it from an origin within the tolerance of it
  // (the crossing fell just behind the origin): the origin alone.
  if (p1->direction().IsParallelTo(p2->get_direction(), on::Tolerance::Angle()) != 0) return p2;
  return DomainPtr(new Point(p2->get_origin()));
}

DomainPtr intersectPair(Ptr<Line> const& p1, Ptr<Segment> const& p2) {
  return lineWithSegment(*p1, p2->first, p2->second, p2);
}

DomainPtr intersectPair(Ptr<Line> const& p1, Ptr<Point> const& p2) {
  return p1->contains(p2->get_point()) ? DomainPtr(p2) : DomainPtr();
}

DomainPtr intersectPair(Ptr<Line> const& p1, Ptr<BoundingBox> const& p2) {
  double const l_tolerance = Tolerance::Absolute();
  BoundingBox::Interval const& l_x = p2->get_x();
  BoundingBox::Interval const& l_y = p2->get_y();
  double const l_xl = l_x.lower(), l_xu = l_x.upper(), l_yl = l_y.lower(), l_yu = l_y.upper();
  bool const l_wide = boost::numeric::width(l_x) > l_tolerance;
  bool const l_high = boost::numeric::width(l_y) > l_tolerance;
  // A flat box acts as its segment, a box reduced to a point as that point.
  if (!l_wide && !l_high) {
    ON_2dPoint const l_corner(l_xl, l_yl);
    return p1->contains(l_corner) ? DomainPtr(new Point(l_corner)) : DomainPtr();
  }
  if (!l_high)
    return lineWithSegment(*p1, ON_2dPoint(l_xl, l_yl), ON_2dPoint(l_xu, l_yl), DomainPtr());
  if (!l_wide)
    return lineWithSegment(*p1, ON_2dPoint(l_xl, l_yl), ON_2dPoint(l_xl, l_yu), DomainPtr());

  // A line on a side gives that side.
  ON_2dPoint const l_corners[4] = {{l_xl, l_yl}, {l_xu, l_yl}, {l_xu, l_yu}, {l_xl, l_yu}};
  std::pair<int, int> const l_sides[4] = {{0, 3}, {0, 1}, {3, 2}, {1, 2}};
  for (auto const& l_side : l_sides)
    if (p1->contains(l_corners[l_side.first]) && p1->contains(l_corners[l_side.second]))
      return DomainPtr(new Segment(l_corners[l_side.first], l_corners[l_side.second]));

  std::vector<regions::Side> const l_box = {{ON_2dVector(1., 0.), l_xl},
                                            {ON_2dVector(-1., 0.), -l_xu},
                                            {ON_2dVector(0., 1.), l_yl},
                                            {ON_2dVector(0., -1.), -l_yu}};
  DomainPtr const l_result =
      regions::clipLine(p1->get_equation(), l_box,
                        std::vector<ON_2dPoint>(std::begin(l_corners), std::end(l_corners)));
  // A segment runs from the smaller end to the larger (x first, then y).
  if (Segment const* l_segment = dynamic_cast<Segment const*>(l_result.get()))
    if (l_segment->second < l_segment->first)
      return DomainPtr(new Segment(l_segment->second, l_segment->first));
  return l_result;
}

DomainPtr intersectPair(Ptr<Line> const&, Ptr<Line> const&) { TW_FAIL(); }

namespace {
struct LinePairsRegistration {
  LinePairsRegistration() {
    intersection_::registerPairs<Line, SemiLine, Segment, Point, BoundingBox, Line>();
  }
} const l_linePairsRegistration;
}  // namespace

}  // namespace domain2d
}  // namespace on
