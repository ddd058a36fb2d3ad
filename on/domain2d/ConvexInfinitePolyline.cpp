#include "on/domain2d/ConvexInfinitePolyline.h"

#include <iterator>

#include "common/core/TW_error.h"
#include "on/Tolerance.h"
#include "on/domain2d/Segment.h"
#include "on/unitize.h"

namespace on {
namespace domain2d {

ON_2dVector directOrthogonal(ON_2dVector const& p_v) { return ON_2dVector(-p_v.y, p_v.x); }

bool sameSide(ON_2dVector const& p_u, ON_2dVector const& p_v) {
  return !p_u.IsPerpendicularTo(p_v, Tolerance::Angle()) && p_u * p_v > 0.;
}

namespace {

ON_2dPoint const& endPoint(std::list<ON_2dPoint> const& a_points, bool p_first) {
  TW_ASSERT(!a_points.empty());
  return p_first ? a_points.front() : a_points.back();
}

}  // namespace

ConvexInfinitePolyline::ConvexInfinitePolyline(ON_2dVector p_start,
                                               std::list<ON_2dPoint> const& p_points,
                                               ON_2dVector const& p_end)
    : a_start(endPoint(p_points, true), p_start), a_end(endPoint(p_points, false), p_end) {
  // Vertex filter: drop points where the boundary runs straight on, or whose outgoing edge is
  // shorter than the tolerance.
  double const l_tolerance = Tolerance::Absolute();
  double const l_angle = Tolerance::Angle();
  ON_2dVector l_c = -a_start.get_direction();
  for (auto l_it = p_points.begin(); std::next(l_it) != p_points.end(); ++l_it) {
    ON_2dVector const l_d = *std::next(l_it) - *l_it;
    if (!l_d.IsTiny(l_tolerance) && l_c.IsParallelTo(l_d, l_angle) != 1) {
      a_points.push_back(*l_it);
      l_c = l_d;
    }
  }
  if (l_c.IsParallelTo(a_end.get_direction(), l_angle) != 1) a_points.push_back(p_points.back());
  TW_ASSERT(!a_points.empty());
  // The half-lines start at the kept end vertices, so that no piece of the boundary is lost
  // when an end point of the list was dropped.
  a_start = SemiLine(a_points.front(), a_start.get_direction());
  a_end = SemiLine(a_points.back(), a_end.get_direction());

  // Orientation: the first turn of the walk must be a left turn.
  {
    ON_2dVector const l_o = directOrthogonal(-a_start.get_direction());
    ON_2dVector const l_w = a_points.size() >= 2
                                ? ON_2dVector(*std::next(a_points.begin()) - a_points.front())
                                : a_end.get_direction();
    if (l_o * l_w < 0.) {
      std::swap(a_start, a_end);
      a_points.reverse();
    }
  }

  // Turns.
  ON_2dVector l_previous = -a_start.get_direction();
  for (auto l_it = a_points.begin(); std::next(l_it) != a_points.end(); ++l_it) {
    ON_2dVector const l_current = unitize(*std::next(l_it) - *l_it);
    ON_2dVector const l_ortho = directOrthogonal(l_previous);
    // clang-format off
    TW_ASSERT((!l_ortho.IsPerpendicularTo (l_current, on::Tolerance::Angle())) && (l_ortho * l_current > 0.));
    // clang-format on
    l_previous = l_current;
  }
  {
    ON_2dVector const l_ortho = directOrthogonal(l_previous);
    // clang-format off
    TW_ASSERT((!l_ortho.IsPerpendicularTo (a_end.get_direction(), on::Tolerance::Angle())) && (l_ortho * a_end.get_direction() > 0.));
    // clang-format on
  }

  // Every vertex after the first strictly on the left of the start line.
  {
    ON_2dVector const l_normal = directOrthogonal(-a_start.get_direction());
    ON_2dPoint const& l_first = a_points.front();
    for (auto l_it = std::next(a_points.begin()); l_it != a_points.end(); ++l_it) {
      ON_2dVector const l_v = unitize(*l_it - l_first);
      // clang-format off
      TW_ASSERT(!l_v.IsPerpendicularTo (l_normal, on::Tolerance::Angle()) && (l_v * l_normal > 0.));
      // clang-format on
    }
  }
  // Every vertex before the last strictly on the left of the end line.
  {
    ON_2dVector const l_normal = directOrthogonal(a_end.get_direction());
    ON_2dPoint const& l_first = a_points.back();
    for (auto l_it = std::next(a_points.rbegin()); l_it != a_points.rend(); ++l_it)
      // clang-format off
      TW_ASSERT(sameSide (*l_it - l_first, l_normal));
    // clang-format on
  }

  // At most a half turn.
  ON_2dVector const& l_start = a_start.get_direction();
  ON_2dVector const& l_end = a_end.get_direction();
  int const l_areParallel = l_start.IsParallelTo(l_end, Tolerance::Angle());
  TW_ASSERT(l_areParallel != -1);
  // clang-format off
  TW_ASSERT((l_areParallel == 1) || sameSide (l_start, directOrthogonal (l_end)));
  // clang-format on
}

ConvexInfinitePolyline::~ConvexInfinitePolyline() = default;

double ConvexInfinitePolyline::closestPoint(ON_2dPoint& p_point) const {
  TW_ASSERT(!a_points.empty());
  // A point is beyond a border line when it lies farther than the absolute tolerance on its
  // outer side. (An angle test would take a far point almost along the line for inside.)
  double const l_tolerance = Tolerance::Absolute();
  auto const l_outside = [&](ON_2dPoint const& p_on, ON_2dVector p_outward) {
    p_outward.Unitize();
    return (p_point - p_on) * p_outward > l_tolerance;
  };
  bool l_beyond = l_outside(a_points.front(), directOrthogonal(a_start.get_direction()));
  for (auto l_it = a_points.begin(); !l_beyond && std::next(l_it) != a_points.end(); ++l_it)
    l_beyond = l_outside(*l_it, -directOrthogonal(*std::next(l_it) - *l_it));
  if (!l_beyond) l_beyond = l_outside(a_points.back(), -directOrthogonal(a_end.get_direction()));
  if (!l_beyond) return 0.;

  ON_2dPoint l_best(p_point);
  double l_bestDistance = a_start.closestPoint(l_best);
  {
    ON_2dPoint l_copy(p_point);
    double const l_distance = a_end.closestPoint(l_copy);
    if (l_distance < l_bestDistance) {
      l_bestDistance = l_distance;
      l_best = l_copy;
    }
  }
  for (auto l_it = a_points.begin(); std::next(l_it) != a_points.end(); ++l_it) {
    if (*l_it == *std::next(l_it)) continue;
    ON_2dPoint l_copy(p_point);
    double const l_distance = Segment2d(*l_it, *std::next(l_it)).closestPoint(l_copy);
    if (l_distance < l_bestDistance) {
      l_bestDistance = l_distance;
      l_best = l_copy;
    }
  }
  p_point = l_best;
  return l_bestDistance;
}

}  // namespace domain2d
}  // namespace on
