/*
 * Builds a closed ring of edges from a vertex list and finds the nearest boundary point for points
 * outside it. The constructor merges close vertices before it makes the edges and checks the
 * turns, so no edge refers to a vertex that was merged away. closestPoint then relies on each edge
 * knowing its inner side.
 */
#include "on/domain2d/ConvexPolygon.h"

#include <iterator>

#include "common/core/TW_error.h"
#include "on/Tolerance.h"

namespace on {
namespace domain2d {

namespace {

// p on the inner side of an edge: the edge's start itself, or onInnerSide (which refuses its
// own start).
bool innerSide(Segment const& p_edge, ON_2dPoint const& p_point) {
  if (p_point == p_edge.first) return true;
  return p_edge.onInnerSide(p_point);
}

}  // namespace

ConvexPolygon::ConvexPolygon(std::list<ON_2dPoint> const& p_vertices) : a_vertices(p_vertices) {
  TW_ASSERT(a_vertices.size() > 2);
  double const l_tolerance = Tolerance::Absolute();
  // Merge near neighbours, one pair at a time.
  for (auto l_current = a_vertices.begin(); l_current != a_vertices.end();) {
    auto l_next = std::next(l_current);
    if (l_next == a_vertices.end()) break;
    // The midpoint replaces the later vertex and is compared again with its successor. With a
    // tolerance of 0.1, vertices at x = 0, 0.08 and 0.16 on one horizontal give 0.04 and 0.16, now
    // 0.12 apart.
    if (l_current->DistanceTo(*l_next) < l_tolerance) {
      *l_next = ON_2dPoint(0.5 * (l_current->x + l_next->x), 0.5 * (l_current->y + l_next->y));
      // Erasing a list element leaves l_next valid.
      a_vertices.erase(l_current);
      l_current = l_next;
    } else {
      l_current = l_next;
    }
  }
  // The loop above never compares the last vertex with the first; the size test keeps a lone
  // vertex from being merged with itself.
  if (a_vertices.size() > 1 && a_vertices.back().DistanceTo(a_vertices.front()) < l_tolerance) {
    ON_2dPoint const& l_last = a_vertices.back();
    ON_2dPoint& l_first = a_vertices.front();
    l_first = ON_2dPoint(0.5 * (l_first.x + l_last.x), 0.5 * (l_first.y + l_last.y));
    // Removed only now, because l_last refers to this element.
    a_vertices.pop_back();
  }
  for (auto l_it = a_vertices.begin(); std::next(l_it) != a_vertices.end(); ++l_it)
    a_segments.emplace_back(*l_it, *std::next(l_it));
  a_segments.emplace_back(a_vertices.back(), a_vertices.front());
  auto l_it = a_segments.begin();
  for (auto l_it2 = std::next(l_it); l_it2 != a_segments.end(); ++l_it, ++l_it2)
    TW_ASSERT((l_it->normal() * l_it2->direction()) > 0.);
  // The loop leaves l_it on the closing edge, so this checks the turn at the first vertex.
  TW_ASSERT((l_it->normal() * a_segments.front().direction()) > 0.);
}

ConvexPolygon::~ConvexPolygon() = default;

double ConvexPolygon::closestPoint(ON_2dPoint& p_point) const {
  bool l_measured = false;
  double l_best = 0.;
  ON_2dPoint l_bestPoint;
  for (Segment const& l_edge : a_segments) {
    if (innerSide(l_edge, p_point)) continue;
    ON_2dPoint l_copy(p_point);
    double const l_distance = l_edge.closestPoint(l_copy);
    if (!l_measured || l_distance < l_best) {
      l_measured = true;
      l_best = l_distance;
      l_bestPoint = l_copy;
    }
  }
  // No edge has the point on its outer side, so it is inside and stays unchanged.
  if (!l_measured) return 0.;
  p_point = l_bestPoint;
  return l_best;
}

}  // namespace domain2d
}  // namespace on
