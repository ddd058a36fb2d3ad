/*
 * Builds 2-D domains for intersection tests and checks results without a list of expected
 * coordinates. The factory functions wrap new domains in DomainPtr; intersectBothWays hands two of
 * them to the dispatch in both orders, compares the results with expectSameShape and holds the
 * first against the operands with expectInBoth. Both checks reduce a domain to sample points and
 * measure their distance to another domain. A null pointer stands for no intersection. The allowed
 * distance is read from the model tolerance at each check, so the tolerances have to be set
 * beforehand.
 */
#pragma once
// Checkers for results of the 2-D intersection dispatch: the kind of a result, sample points of
// it, and equality of two results as point sets within the tolerance.

#include <string>
#include <vector>

#include "on/Tolerance.h"
#include "on/domain2d/BoundingBox.h"
#include "on/domain2d/ConvexInfinitePolyline.h"
#include "on/domain2d/ConvexPolygon.h"
#include "on/domain2d/HalfPlane.h"
#include "on/domain2d/Line.h"
#include "on/domain2d/Point.h"
#include "on/domain2d/Segment.h"
#include "on/domain2d/SemiLine.h"
#include "on/intersection/Intersection.h"
#include "support.h"

namespace geomtest {

using on::domain2d::DomainPtr;

// Keeps what follows the last colon of the class name. Without a colon rfind gives npos, and npos
// + 1 wraps to 0, so the whole name is kept. Null gives "none", so two empty results compare as
// the same kind.
inline std::string kind(DomainPtr const& p_domain) {
  if (!p_domain) return "none";
  std::wstring const& l_name = p_domain->get_ClassId()->name();
  return std::string(l_name.begin() + static_cast<std::ptrdiff_t>(l_name.rfind(L':') + 1),
                     l_name.end());
}

// Points of the domain: vertices, ends, midpoints, and points far along unbounded pieces.
inline std::vector<ON_2dPoint> samples(DomainPtr const& p_domain) {
  using namespace on::domain2d;
  std::vector<ON_2dPoint> l_points;
  auto const l_along = [&](ON_2dPoint const& p_origin, ON_2dVector const& p_direction) {
    for (double l_t : {0., 0.5, 3., 50.}) l_points.push_back(p_origin + l_t * p_direction);
  };
  // The first cast that matches decides. A null domain, or a kind that no cast matches, leaves the
  // list empty and the loops over it check nothing, so a new kind needs its own branch.
  if (auto const* l_point = dynamic_cast<Point const*>(p_domain.get())) {
    l_points.push_back(l_point->get_point());
  } else if (auto const* l_segment = dynamic_cast<Segment const*>(p_domain.get())) {
    for (double l_t : {0., 0.25, 0.5, 1.})
      l_points.push_back(l_segment->first + l_t * (l_segment->second - l_segment->first));
  } else if (auto const* l_semiLine = dynamic_cast<SemiLine const*>(p_domain.get())) {
    l_along(l_semiLine->get_origin(), l_semiLine->get_direction());
  } else if (auto const* l_polygon = dynamic_cast<ConvexPolygon const*>(p_domain.get())) {
    ON_2dPoint l_centre(0., 0.);
    for (ON_2dPoint const& l_vertex : l_polygon->get_vertices()) {
      l_points.push_back(l_vertex);
      l_centre = l_centre + ON_2dVector(l_vertex);
    }
    // The mean of the vertices of a convex polygon lies inside it: (0, 0), (2, 0), (2, 2), (0, 2)
    // add up to (4, 4), and a quarter of that is (1, 1).
    l_points.push_back(l_centre / static_cast<double>(l_polygon->get_vertices().size()));
    for (Segment const& l_edge : l_polygon->get_segments())
      l_points.push_back(l_edge.first + 0.5 * (l_edge.second - l_edge.first));
  } else if (auto const* l_polyline = dynamic_cast<ConvexInfinitePolyline const*>(p_domain.get())) {
    for (ON_2dPoint const& l_vertex : l_polyline->get_points()) l_points.push_back(l_vertex);
    l_along(l_polyline->get_start().get_origin(), l_polyline->get_start().get_direction());
    l_along(l_polyline->get_end().get_origin(), l_polyline->get_end().get_direction());
    // Moving along both end directions at once stays in the convex region. From a corner at (0, 0)
    // with directions (1, 0) and (0, 1) this gives (3, 3); opposite directions of equal length
    // cancel and leave the start origin.
    ON_2dPoint const l_inner =
        l_polyline->get_start().get_origin() +
        3. * (l_polyline->get_start().get_direction() + l_polyline->get_end().get_direction());
    l_points.push_back(l_inner);
  } else if (auto const* l_line = dynamic_cast<Line const*>(p_domain.get())) {
    // Border times normal serves as a point of the line: normal (0, 1) and border 2 give (0, 2).
    // From there the samples go both ways, up to 50 direction lengths.
    ON_2dPoint const l_origin =
        ON_2dPoint(0., 0.) + l_line->get_equation().border() * l_line->get_equation().normal();
    l_along(l_origin, l_line->direction());
    l_along(l_origin, -l_line->direction());
  }
  return l_points;
}

// Every sample of the result lies in both operands.
inline void expectInBoth(DomainPtr const& p_result, DomainPtr const& p_a, DomainPtr const& p_b) {
  // Comes to 0.002 under the fixture's tolerance of 0.001.
  double const l_tolerance = 2. * on::Tolerance::Absolute();
  for (ON_2dPoint const& l_point : samples(p_result)) {
    EXPECT_LE(p_a->distanceTo(l_point), l_tolerance)
        << "(" << l_point.x << ", " << l_point.y << ") first";
    EXPECT_LE(p_b->distanceTo(l_point), l_tolerance)
        << "(" << l_point.x << ", " << l_point.y << ") second";
  }
}

// The same kind, and every sample of each within the tolerance of the other.
inline void expectSameShape(DomainPtr const& p_a, DomainPtr const& p_b) {
  // A failed ASSERT_EQ leaves only this function, and the caller carries on. Past it either both
  // domains are null or neither is, so testing p_a covers both.
  ASSERT_EQ(kind(p_a), kind(p_b));
  if (!p_a) return;
  double const l_tolerance = 2. * on::Tolerance::Absolute();
  // Both loops are needed: a segment from 0 to 1 has all its samples on one from 0 to 2, and only
  // the longer one's end, 1 away from the shorter, shows the difference.
  for (ON_2dPoint const& l_point : samples(p_a))
    EXPECT_LE(p_b->distanceTo(l_point), l_tolerance)
        << "(" << l_point.x << ", " << l_point.y << ")";
  for (ON_2dPoint const& l_point : samples(p_b))
    EXPECT_LE(p_a->distanceTo(l_point), l_tolerance)
        << "(" << l_point.x << ", " << l_point.y << ")";
}

// Intersects in both orders, expects the same result each way, every sample of it in both
// operands, and returns it.
inline DomainPtr intersectBothWays(DomainPtr const& p_a, DomainPtr const& p_b) {
  DomainPtr const l_ab = on::intersection_::intersect(p_a, p_b);
  DomainPtr const l_ba = on::intersection_::intersect(p_b, p_a);
  expectSameShape(l_ab, l_ba);
  if (l_ab) expectInBoth(l_ab, p_a, p_b);
  return l_ab;
}

inline DomainPtr box(double p_x0, double p_x1, double p_y0, double p_y1) {
  return DomainPtr(
      new on::domain2d::BoundingBox(on::Interval(p_x0, p_x1), on::Interval(p_y0, p_y1)));
}

// The constructor takes a std::list, so the vertices are copied over in the caller's order.
inline DomainPtr polygon(std::vector<ON_2dPoint> const& p_points) {
  return DomainPtr(
      new on::domain2d::ConvexPolygon(std::list<ON_2dPoint>(p_points.begin(), p_points.end())));
}

inline DomainPtr polyline(ON_2dVector const& p_start, std::vector<ON_2dPoint> const& p_points,
                          ON_2dVector const& p_end) {
  return DomainPtr(new on::domain2d::ConvexInfinitePolyline(
      p_start, std::list<ON_2dPoint>(p_points.begin(), p_points.end()), p_end));
}

inline DomainPtr halfPlane(double p_a, double p_b, double p_c) {
  return DomainPtr(new on::domain2d::HalfPlane(p_a, p_b, p_c));
}

inline DomainPtr line(double p_a, double p_b, double p_c) {
  return DomainPtr(new on::domain2d::Line(p_a, p_b, p_c));
}

inline DomainPtr point(double p_x, double p_y) {
  return DomainPtr(new on::domain2d::Point(p_x, p_y));
}

inline DomainPtr segment(ON_2dPoint const& p_a, ON_2dPoint const& p_b) {
  return DomainPtr(new on::domain2d::Segment(p_a, p_b));
}

inline DomainPtr semiLine(ON_2dPoint const& p_origin, ON_2dVector const& p_direction) {
  return DomainPtr(new on::domain2d::SemiLine(p_origin, p_direction));
}

}  // namespace geomtest
