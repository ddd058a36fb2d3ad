/*
 * Builds 2-D intersection results from boundary points, half-plane cuts and line clips, choosing
 * the simplest domain that still describes the outcome within the absolute tolerance. The list
 * from cutPolygon may hold coincident or collinear points, so it has to go through bounded, which
 * merges them and picks point, segment or polygon. cutSegment and clipLine work on parameters
 * along a line and build their domains directly, while orderAlongBoundary only settles the
 * direction of a finished segment. Apart from the tolerances read from Tolerance, the functions
 * share no state, and a null DomainPtr means an empty result.
 */
#include "on/intersection/regions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>

#include "common/core/TW_error.h"
#include "on/Tolerance.h"
#include "on/domain2d/ConvexInfinitePolyline.h"
#include "on/domain2d/ConvexPolygon.h"
#include "on/domain2d/HalfPlane.h"
#include "on/domain2d/Point.h"
#include "on/domain2d/Segment.h"
#include "on/domain2d/SemiLine.h"

namespace on {
namespace domain2d {
namespace regions {

namespace {

// Positive when p_v points to the left of p_u, zero when they are parallel; bounded relies on this
// sign to recognise left turns.
double cross(ON_2dVector const& p_u, ON_2dVector const& p_v) {
  return p_u.x * p_v.y - p_u.y * p_v.x;
}

// Distance from p to the line through a and b (to a when they coincide).
double distanceToLine(ON_2dPoint const& p_p, ON_2dPoint const& p_a, ON_2dPoint const& p_b) {
  ON_2dVector const l_ab = p_b - p_a;
  double const l_length = l_ab.Length();
  if (l_length == 0.) return p_p.DistanceTo(p_a);
  return std::fabs(cross(l_ab, p_p - p_a)) / l_length;
}

// Drops every point closer than the tolerance to the one kept before it (and, when cyclic, the
// last ones that come back near the first).
void mergeNear(std::vector<ON_2dPoint>& p_points, bool p_cyclic) {
  // Each point is measured against the last one kept, not the last one read, so a run of small
  // steps still keeps a point once it has drifted far enough. The first point always survives.
  double const l_tolerance = Tolerance::Absolute();
  std::vector<ON_2dPoint> l_kept;
  for (ON_2dPoint const& l_point : p_points)
    if (l_kept.empty() || l_kept.back().DistanceTo(l_point) >= l_tolerance)
      l_kept.push_back(l_point);
  if (p_cyclic)
    while (l_kept.size() > 1 && l_kept.back().DistanceTo(l_kept.front()) < l_tolerance)
      l_kept.pop_back();
  p_points.swap(l_kept);
}

// The two points farthest apart.
std::pair<std::size_t, std::size_t> extremes(std::vector<ON_2dPoint> const& p_points) {
  // Fewer than two points give (0, 0). Otherwise the first index is the smaller and a tie keeps
  // the earlier pair, so a segment built from the result follows the list order.
  std::pair<std::size_t, std::size_t> l_best(0, 0);
  double l_bestDistance = -1.;
  for (std::size_t l_i = 0; l_i < p_points.size(); ++l_i)
    for (std::size_t l_j = l_i + 1; l_j < p_points.size(); ++l_j) {
      double const l_distance = p_points[l_i].DistanceTo(p_points[l_j]);
      if (l_distance > l_bestDistance) {
        l_bestDistance = l_distance;
        l_best = {l_i, l_j};
      }
    }
  return l_best;
}

}  // namespace

DomainPtr bounded(std::vector<ON_2dPoint> p_points) {
  if (p_points.empty()) return DomainPtr();
  double const l_tolerance = Tolerance::Absolute();
  mergeNear(p_points, true);
  if (p_points.size() == 1) return DomainPtr(new Point(p_points.front()));
  // Thinness is measured against the line through the two farthest points, since a nearer pair
  // would give a less reliable direction.
  auto const l_ends = extremes(p_points);
  ON_2dPoint const l_a = p_points[l_ends.first];
  ON_2dPoint const l_b = p_points[l_ends.second];
  if (l_a.DistanceTo(l_b) < l_tolerance) return DomainPtr(new Point(p_points.front()));
  bool l_flat = true;
  for (ON_2dPoint const& l_point : p_points)
    if (distanceToLine(l_point, l_a, l_b) >= l_tolerance) l_flat = false;
  if (l_flat) return DomainPtr(new Segment(l_a, l_b));
  // Drop vertices that are not a strict left turn or lie within the tolerance of the line
  // through their neighbours.
  std::list<ON_2dPoint> l_vertices(p_points.begin(), p_points.end());
  // Erasing a vertex changes the neighbours of those beside it and invalidates the iterator, so
  // the scan restarts after each removal. In (0,0), (1,0), (2,0), (2,2), (0,2) the turn at (1,0)
  // is 0, so that vertex goes and the square's four corners stay.
  bool l_changed = true;
  while (l_changed && l_vertices.size() > 2) {
    l_changed = false;
    for (auto l_it = l_vertices.begin(); l_it != l_vertices.end() && l_vertices.size() > 2;
         ++l_it) {
      auto const l_previous =
          l_it == l_vertices.begin() ? std::prev(l_vertices.end()) : std::prev(l_it);
      auto const l_next =
          std::next(l_it) == l_vertices.end() ? l_vertices.begin() : std::next(l_it);
      bool const l_leftTurn = cross(*l_it - *l_previous, *l_next - *l_it) > 0.;
      if (!l_leftTurn || distanceToLine(*l_it, *l_previous, *l_next) < l_tolerance) {
        l_vertices.erase(l_it);
        l_changed = true;
        break;
      }
    }
  }
  // Points that do not turn left, such as a triangle given clockwise, are whittled down to two and
  // end here as a segment, hence the need for counter-clockwise input.
  if (l_vertices.size() < 3) return DomainPtr(new Segment(l_a, l_b));
  return DomainPtr(new ConvexPolygon(l_vertices));
}

DomainPtr unbounded(ON_2dVector const& p_start, std::vector<ON_2dPoint> p_points,
                    ON_2dVector const& p_end) {
  TW_ASSERT(!p_points.empty());
  // Not cyclic: the first and last points carry different rays and must both remain even if they
  // lie close together.
  mergeNear(p_points, false);
  double const l_tolerance = Tolerance::Absolute();
  ON_2dVector l_end = p_end;
  l_end.Unitize();
  if (p_start.IsParallelTo(p_end, Tolerance::Angle()) == 1) {
    bool l_flat = true;
    for (ON_2dPoint const& l_point : p_points)
      if (distanceToLine(l_point, p_points.front(), p_points.front() + l_end) >= l_tolerance)
        l_flat = false;
    if (l_flat) {
      // The half-line starts at the point farthest back against its direction: with points at 0, 3
      // and -2 along l_end, the origin moves to -2.
      ON_2dPoint l_origin = p_points.front();
      for (ON_2dPoint const& l_point : p_points)
        if ((l_point - l_origin) * l_end < 0.) l_origin = l_point;
      return DomainPtr(new SemiLine(l_origin, l_end));
    }
  }
  // Drop inner vertices within the tolerance of the line through their neighbours.
  for (std::size_t l_i = 1; l_i + 1 < p_points.size();) {
    if (distanceToLine(p_points[l_i], p_points[l_i - 1], p_points[l_i + 1]) < l_tolerance)
      p_points.erase(p_points.begin() + static_cast<std::ptrdiff_t>(l_i));
    else
      ++l_i;
  }
  return DomainPtr(new ConvexInfinitePolyline(
      p_start, std::list<ON_2dPoint>(p_points.begin(), p_points.end()), p_end));
}

DomainPtr cutSegment(HalfPlane const& p_halfPlane, ON_2dPoint const& p_a, ON_2dPoint const& p_b,
                     DomainPtr const& p_self) {
  double const l_tolerance = Tolerance::Absolute();
  double const l_eA = p_halfPlane.get_equation().equationAt(p_a);
  double const l_eB = p_halfPlane.get_equation().equationAt(p_b);
  // An end outside by less than the tolerance still counts as inside. If exactly one end is
  // inside, l_eA and l_eB therefore differ and the division below is defined.
  bool const l_aInside = l_eA > -l_tolerance;
  bool const l_bInside = l_eB > -l_tolerance;
  if (l_aInside && l_bInside) return p_self ? p_self : DomainPtr(new Segment(p_a, p_b));
  if (!l_aInside && !l_bInside) return DomainPtr();
  // The crossing of the border, kept on the segment.
  double const l_s = std::min(1., std::max(0., l_eA / (l_eA - l_eB)));
  ON_2dPoint const l_x = p_a + l_s * (p_b - p_a);
  ON_2dPoint const& l_kept = l_aInside ? p_a : p_b;
  if (l_kept.DistanceTo(l_x) < l_tolerance) return DomainPtr(new Point(l_kept));
  return l_aInside ? DomainPtr(new Segment(p_a, l_x)) : DomainPtr(new Segment(l_x, p_b));
}

std::vector<ON_2dPoint> cutPolygon(std::vector<ON_2dPoint> const& p_vertices,
                                   HalfPlane const& p_halfPlane) {
  std::vector<ON_2dPoint> l_result;
  double const l_tolerance = Tolerance::Absolute();
  Line2dEquation const& l_h = p_halfPlane.get_equation();
  // Each edge adds its start vertex if inside, then its crossing if the ends differ, which
  // preserves the vertex order. Cutting the square (0,0), (2,0), (2,2), (0,2) by x >= 1 gives
  // (1,0), (2,0), (2,2), (1,2).
  for (std::size_t l_i = 0; l_i < p_vertices.size(); ++l_i) {
    ON_2dPoint const& l_a = p_vertices[l_i];
    ON_2dPoint const& l_b = p_vertices[(l_i + 1) % p_vertices.size()];
    double const l_eA = l_h.equationAt(l_a);
    double const l_eB = l_h.equationAt(l_b);
    bool const l_aInside = l_eA > -l_tolerance;
    bool const l_bInside = l_eB > -l_tolerance;
    if (l_aInside) l_result.push_back(l_a);
    if (l_aInside != l_bInside) {
      double const l_s = std::min(1., std::max(0., l_eA / (l_eA - l_eB)));
      l_result.push_back(l_a + l_s * (l_b - l_a));
    }
  }
  return l_result;
}

DomainPtr clipLine(Line2dEquation const& p_line, std::vector<Side> const& p_sides,
                   std::vector<ON_2dPoint> const& p_corners) {
  double const l_tolerance = Tolerance::Absolute();
  double const l_infinity = std::numeric_limits<double>::infinity();
  ON_2dPoint const l_origin = ON_2dPoint(0., 0.) + p_line.border() * p_line.normal();
  ON_2dVector const& l_d = p_line.direction();

  // The parameter range along the line inside every side widened by p_widening.
  auto const l_clip = [&](double p_widening, double& p_min, double& p_max) {
    p_min = -l_infinity;
    p_max = l_infinity;
    for (Side const& l_side : p_sides) {
      // On the line the side's condition reads l_a * t + l_b >= 0, so a positive l_a bounds t from
      // below and a negative one from above. For x <= 4 and a line from x = 0 along +x, l_a = -1
      // and l_b = 4 give t <= 4.
      double const l_a = l_side.a_normal * l_d;
      double const l_b = l_side.a_normal * ON_2dVector(l_origin) - l_side.a_offset + p_widening;
      // A parallel line never crosses this side, so the side either rejects it entirely or leaves
      // the range alone; dividing by l_a would be meaningless.
      if (l_a == 0.) {
        if (l_b < -l_tolerance) return false;
        continue;
      }
      double const l_t = -l_b / l_a;
      if (l_a > 0.)
        p_min = std::max(p_min, l_t);
      else
        p_max = std::min(p_max, l_t);
    }
    return p_min <= p_max;
  };
  auto const l_pointAt = [&](double p_t) { return l_origin + p_t * l_d; };
  auto const l_point = [&](ON_2dPoint const& p_point) {
    ON_2dPoint l_snapped = p_point;
    // Starting from the tolerance means only a corner strictly nearer than that is taken, and the
    // nearest one wins.
    double l_best = l_tolerance;
    for (ON_2dPoint const& l_corner : p_corners) {
      double const l_distance = l_corner.DistanceTo(p_point);
      if (l_distance < l_best) {
        l_best = l_distance;
        l_snapped = l_corner;
      }
    }
    return DomainPtr(new Point(l_snapped));
  };

  double l_min = 0.;
  double l_max = 0.;
  if (!l_clip(0., l_min, l_max)) {
    if (!l_clip(l_tolerance, l_min, l_max)) return DomainPtr();
    return l_point(l_pointAt(0.5 * (l_min + l_max)));  // a touch within the tolerance
  }
  bool const l_lowOpen = l_min == -l_infinity;
  bool const l_highOpen = l_max == l_infinity;
  // At least one side must stop the line; a region holding the whole line has no result type here.
  TW_ASSERT(!(l_lowOpen && l_highOpen));
  if (l_highOpen) return DomainPtr(new SemiLine(l_pointAt(l_min), l_d));
  // Only the upper end is bounded, so the half-line starts there and runs against l_d.
  if (l_lowOpen) return DomainPtr(new SemiLine(l_pointAt(l_max), -l_d));
  if (l_max - l_min < l_tolerance) return l_point(l_pointAt(0.5 * (l_min + l_max)));
  return DomainPtr(new Segment(l_pointAt(l_min), l_pointAt(l_max)));
}

DomainPtr orderAlongBoundary(DomainPtr const& p_result,
                             std::size_t (*p_piece)(void const*, ON_2dPoint const&),
                             void const* p_region) {
  Segment const* const l_segment = dynamic_cast<Segment const*>(p_result.get());
  if (!l_segment) return p_result;
  // Equal indices keep the present direction, so both ends on one piece return the same object.
  if (p_piece(p_region, l_segment->second) < p_piece(p_region, l_segment->first))
    return DomainPtr(new Segment(l_segment->second, l_segment->first));
  return p_result;
}

}  // namespace regions
}  // namespace domain2d
}  // namespace on
