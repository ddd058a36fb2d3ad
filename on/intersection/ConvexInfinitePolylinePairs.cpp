// The pairs of the convex infinite polyline's table: (ConvexInfinitePolyline, Line),
// (ConvexInfinitePolyline, HalfPlane) and (ConvexInfinitePolyline, ConvexInfinitePolyline), the
// last not provided.

#include <algorithm>
#include <cmath>

#include "common/core/TW_error.h"
#include "on/Tolerance.h"
#include "on/domain2d/ConvexInfinitePolyline.h"
#include "on/domain2d/HalfPlane.h"
#include "on/domain2d/Line.h"
#include "on/domain2d/Segment.h"
#include "on/domain2d/SemiLine.h"
#include "on/intersection/Helper.h"
#include "on/intersection/pairs2d.h"
#include "on/intersection/regions.h"

namespace on {
namespace domain2d {

intersection_::C_ClassId<ConvexInfinitePolyline> ConvexInfinitePolyline::a_ClassId(
    L"on::domain2d::ConvexInfinitePolyline");

namespace {

// A half-line of the boundary lying on the line: its origin on the line and its direction
// along it.
bool onLine(Line const& p_line, SemiLine const& p_semiLine) {
  return p_line.contains(p_semiLine.get_origin()) &&
         p_line.direction().IsParallelTo(p_semiLine.get_direction(), Tolerance::Angle()) != 0;
}

// The first piece of the boundary the point lies on: 0 for the start half-line, then the edges,
// then the end half-line.
std::size_t pieceOf(void const* p_polyline, ON_2dPoint const& p_point) {
  ConvexInfinitePolyline const& l_polyline =
      *static_cast<ConvexInfinitePolyline const*>(p_polyline);
  double const l_tolerance = Tolerance::Absolute();
  ON_2dPoint l_copy(p_point);
  if (l_polyline.get_start().closestPoint(l_copy) < l_tolerance) return 0;
  std::size_t l_index = 1;
  std::list<ON_2dPoint> const& l_points = l_polyline.get_points();
  for (auto l_it = l_points.begin(); std::next(l_it) != l_points.end(); ++l_it, ++l_index)
    if (*l_it != *std::next(l_it)) {
      l_copy = p_point;
      if (Segment2d(*l_it, *std::next(l_it)).closestPoint(l_copy) < l_tolerance) return l_index;
    }
  return l_index;
}

}  // namespace

DomainPtr intersectPair(Ptr<ConvexInfinitePolyline> const& p1, Ptr<Line> const& p2) {
  SemiLine const& l_start = p1->get_start();
  SemiLine const& l_end = p1->get_end();
  std::list<ON_2dPoint> const& l_points = p1->get_points();
  // A line that holds a piece of the boundary gives that piece.
  if (onLine(*p2, l_start)) return DomainPtr(new SemiLine(l_start));
  for (auto l_it = l_points.begin(); std::next(l_it) != l_points.end(); ++l_it)
    if (p2->contains(*l_it) && p2->contains(*std::next(l_it)))
      return DomainPtr(new Segment(*l_it, *std::next(l_it)));
  if (onLine(*p2, l_end)) return DomainPtr(new SemiLine(l_end));

  // The region is the intersection of the sides on the left of the walk.
  std::vector<regions::Side> l_sides;
  auto const l_side = [&](ON_2dVector const& p_walk, ON_2dPoint const& p_through) {
    ON_2dVector l_normal = directOrthogonal(p_walk);
    l_normal.Unitize();
    l_sides.push_back({l_normal, l_normal * ON_2dVector(p_through)});
  };
  l_side(-l_start.get_direction(), l_points.front());
  for (auto l_it = l_points.begin(); std::next(l_it) != l_points.end(); ++l_it)
    l_side(*std::next(l_it) - *l_it, *l_it);
  l_side(l_end.get_direction(), l_points.back());
  std::vector<ON_2dPoint> const l_corners(l_points.begin(), l_points.end());
  return regions::orderAlongBoundary(regions::clipLine(p2->get_equation(), l_sides, l_corners),
                                     &pieceOf, p1.get());
}

DomainPtr intersectPair(Ptr<ConvexInfinitePolyline> const& p1, Ptr<HalfPlane> const& p2) {
  double const l_tolerance = Tolerance::Absolute();
  Line2dEquation const& l_h = p2->get_equation();
  ON_2dVector const& l_n = p2->normal();
  ON_2dVector const& l_s = p1->get_start().get_direction();
  ON_2dVector const& l_e = p1->get_end().get_direction();
  std::vector<ON_2dPoint> const l_vertices(p1->get_points().begin(), p1->get_points().end());

  auto const l_inside = [&](ON_2dPoint const& p_point) {
    return l_h.equationAt(p_point) > -l_tolerance;
  };
  // Where a half-line of the boundary runs to: along the border, as its origin.
  auto const l_insideAtInfinity = [&](ON_2dVector const& p_direction, ON_2dPoint const& p_origin) {
    if (p_direction.IsPerpendicularTo(l_n, Tolerance::Angle())) return l_inside(p_origin);
    return l_n * p_direction > 0.;
  };
  // The border's crossing of the half-line from p_origin along p_direction (not along it).
  auto const l_rayCross = [&](ON_2dPoint const& p_origin, ON_2dVector const& p_direction) {
    double const l_t = std::max(0., -l_h.equationAt(p_origin) / (l_n * p_direction));
    return p_origin + l_t * p_direction;
  };

  // The boundary walk cut by the half-line: each piece keeps its start when inside and gains
  // the crossing where it changes side.
  bool const l_startInside = l_insideAtInfinity(l_s, l_vertices.front());
  bool const l_endInside = l_insideAtInfinity(l_e, l_vertices.back());
  std::vector<ON_2dPoint> l_cut;
  bool l_crossed = false;
  if (l_startInside != l_inside(l_vertices.front())) {
    l_cut.push_back(l_rayCross(l_vertices.front(), l_s));
    l_crossed = true;
  }
  for (std::size_t l_i = 0; l_i < l_vertices.size(); ++l_i) {
    ON_2dPoint const& l_a = l_vertices[l_i];
    bool const l_aInside = l_inside(l_a);
    if (l_aInside) l_cut.push_back(l_a);
    if (l_i + 1 < l_vertices.size()) {
      ON_2dPoint const& l_b = l_vertices[l_i + 1];
      if (l_aInside != l_inside(l_b)) {
        double const l_eA = l_h.equationAt(l_a);
        double const l_eB = l_h.equationAt(l_b);
        double const l_u = std::min(1., std::max(0., l_eA / (l_eA - l_eB)));
        l_cut.push_back(l_a + l_u * (l_b - l_a));
        l_crossed = true;
      }
    } else if (l_aInside != l_endInside) {
      l_cut.push_back(l_rayCross(l_a, l_e));
      l_crossed = true;
    }
  }

  if (l_startInside && l_endInside) {
    if (!l_crossed) return p1;
    return regions::unbounded(l_s, l_cut, l_e);
  }
  if (l_cut.empty()) return DomainPtr();
  // Walking along the border keeps the half-plane on the left.
  ON_2dVector const& l_border = p2->direction();
  if (l_startInside) return regions::unbounded(l_s, l_cut, l_border);
  if (l_endInside) return regions::unbounded(-l_border, l_cut, l_e);
  return regions::bounded(l_cut);
}

DomainPtr intersectPair(Ptr<ConvexInfinitePolyline> const&, Ptr<ConvexInfinitePolyline> const&) {
  TW_FAIL();
}

namespace {
struct ConvexInfinitePolylinePairsRegistration {
  ConvexInfinitePolylinePairsRegistration() {
    intersection_::registerPairs<ConvexInfinitePolyline, Line, HalfPlane, ConvexInfinitePolyline>();
  }
} const l_convexInfinitePolylinePairsRegistration;
}  // namespace

}  // namespace domain2d
}  // namespace on
