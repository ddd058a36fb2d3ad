// The pairs of the half-plane's table: (HalfPlane, SemiLine), (HalfPlane, Segment),
// (HalfPlane, Point), (HalfPlane, BoundingBox) and (HalfPlane, HalfPlane).

#include <boost/numeric/interval.hpp>

#include "common/core/TW_error.h"
#include "on/Tolerance.h"
#include "on/domain2d/BoundingBox.h"
#include "on/domain2d/ConvexInfinitePolyline.h"
#include "on/domain2d/ConvexPolygon.h"
#include "on/domain2d/HalfPlane.h"
#include "on/domain2d/Point.h"
#include "on/domain2d/Segment.h"
#include "on/domain2d/SemiLine.h"
#include "on/intersection/Helper.h"
#include "on/intersection/pairs2d.h"
#include "on/intersection/regions.h"

namespace on {
namespace domain2d {

intersection_::C_ClassId<HalfPlane> HalfPlane::a_ClassId(L"on::domain2d::HalfPlane");

DomainPtr intersectPair(Ptr<HalfPlane> const& p1, Ptr<SemiLine> const& p2) {
  double const l_tolerance = Tolerance::Absolute();
  ON_2dPoint const& l_origin = p2->get_origin();
  std::unique_ptr<ON_2dPoint> const l_cross = p1->cross(*p2);
  if (p1->contains(l_origin)) {
    // Along the border or inwards, the whole half-line is inside; outwards, the piece up to
    // the border, or the origin alone when that piece is shorter than the tolerance.
    ON_2dVector const& l_direction = p2->get_direction();
    // The perpendicular test comes first because along the border the dot product is near zero and
    // its sign may be mere rounding; such a half-line counts as staying inside.
    bool const l_outwards = !l_direction.IsPerpendicularTo(p1->normal(), Tolerance::Angle()) &&
                            p1->normal() * l_direction < 0.;
    if (!l_outwards) return p2;
    if (l_cross && l_cross->DistanceTo(l_origin) >= l_tolerance)
      return DomainPtr(new Segment(l_origin, *l_cross));
    return DomainPtr(new Point(l_origin));
  }
  // From an origin outside, a half-line that meets the border enters there and stays inside, so
  // the result starts at the crossing and keeps the direction.
  if (!l_cross) return DomainPtr();
  return DomainPtr(new SemiLine(*l_cross, p2->get_direction()));
}

DomainPtr intersectPair(Ptr<HalfPlane> const& p1, Ptr<Segment> const& p2) {
  return regions::cutSegment(*p1, p2->first, p2->second, p2);
}

DomainPtr intersectPair(Ptr<HalfPlane> const& p1, Ptr<Point> const& p2) {
  return p1->contains(p2->get_point()) ? DomainPtr(p2) : DomainPtr();
}

DomainPtr intersectPair(Ptr<HalfPlane> const& p1, Ptr<BoundingBox> const& p2) {
  double const l_tolerance = Tolerance::Absolute();
  BoundingBox::Interval const& l_x = p2->get_x();
  BoundingBox::Interval const& l_y = p2->get_y();
  double const l_wx = boost::numeric::width(l_x);
  double const l_wy = boost::numeric::width(l_y);
  ON_2dPoint const l_corner(l_x.lower(), l_y.lower());
  // The corners run counter-clockwise from the lower left. Both widths must exceed the tolerance,
  // otherwise the polygon would have edges of negligible length.
  if (l_wx > l_tolerance && l_wy > l_tolerance) {
    std::vector<ON_2dPoint> const l_square = {l_corner, ON_2dPoint(l_x.upper(), l_y.lower()),
                                              ON_2dPoint(l_x.upper(), l_y.upper()),
                                              ON_2dPoint(l_x.lower(), l_y.upper())};
    // The operands swap because the polygon pair takes the polygon first; an uncut box therefore
    // comes back as a ConvexPolygon, not as the box itself.
    return intersectPair(Ptr<ConvexPolygon>(new ConvexPolygon(
                             std::list<ON_2dPoint>(l_square.begin(), l_square.end()))),
                         p1);
  }
  // A box this flat in y is treated as its lower edge, its height being dropped.
  if (l_wx > l_tolerance)
    return regions::cutSegment(*p1, l_corner, ON_2dPoint(l_x.upper(), l_y.lower()), DomainPtr());
  if (l_wy > l_tolerance)
    return regions::cutSegment(*p1, l_corner, ON_2dPoint(l_x.lower(), l_y.upper()), DomainPtr());
  // Within the tolerance both ways, the lower left corner stands for the box.
  return p1->contains(l_corner) ? DomainPtr(new Point(l_corner)) : DomainPtr();
}

DomainPtr intersectPair(Ptr<HalfPlane> const& p1, Ptr<HalfPlane> const& p2) {
  ON_2dVector const& l_nA = p1->normal();
  ON_2dVector const& l_nB = p2->normal();
  // Parallel half-planes are not intersected.
  if (l_nA.IsParallelTo(l_nB, Tolerance::Angle()) != 0) TW_FAIL();
  ON_2dPoint const l_p = p1->get_equation().cross(p2->get_equation());
  // Each border is turned to run into the other half-plane. For y >= 0 and x >= 0 with directions
  // (1, 0) and (0, -1), the first stays and the second becomes (0, 1), the two edges of the
  // quadrant.
  ON_2dVector l_dA = p1->direction();
  if (l_dA * l_nB < 0.) l_dA = -l_dA;
  ON_2dVector l_dB = p2->direction();
  if (l_dB * l_nA < 0.) l_dB = -l_dB;
  return DomainPtr(new ConvexInfinitePolyline(l_dA, std::list<ON_2dPoint>(1, l_p), l_dB));
}

namespace {
// Enters pairs with the half-plane as first operand; polygons and infinite polylines hold their
// pair with a half-plane in their own tables.
struct HalfPlanePairsRegistration {
  HalfPlanePairsRegistration() {
    intersection_::registerPairs<HalfPlane, SemiLine, Segment, Point, BoundingBox, HalfPlane>();
  }
} const l_halfPlanePairsRegistration;
}  // namespace

}  // namespace domain2d
}  // namespace on
