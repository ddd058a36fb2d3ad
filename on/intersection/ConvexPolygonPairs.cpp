// The pairs of the convex polygon's table: (ConvexPolygon, Line), (ConvexPolygon, HalfPlane) and
// (ConvexPolygon, ConvexPolygon), the last not provided.

#include "common/core/TW_error.h"
#include "on/Tolerance.h"
#include "on/domain2d/ConvexPolygon.h"
#include "on/domain2d/HalfPlane.h"
#include "on/domain2d/Line.h"
#include "on/domain2d/Segment.h"
#include "on/intersection/Helper.h"
#include "on/intersection/pairs2d.h"
#include "on/intersection/regions.h"

namespace on {
namespace domain2d {

intersection_::C_ClassId<ConvexPolygon> ConvexPolygon::a_ClassId(L"on::domain2d::ConvexPolygon");

namespace {

// The first edge the point lies on (within the tolerance).
std::size_t edgeOf(void const* p_polygon, ON_2dPoint const& p_point) {
  std::size_t l_index = 0;
  for (Segment const& l_edge : static_cast<ConvexPolygon const*>(p_polygon)->get_segments()) {
    if (l_edge.distanceTo(p_point) < Tolerance::Absolute()) return l_index;
    ++l_index;
  }
  return l_index;
}

}  // namespace

DomainPtr intersectPair(Ptr<ConvexPolygon> const& p1, Ptr<Line> const& p2) {
  // A line that holds an edge gives that edge.
  for (Segment const& l_edge : p1->get_segments())
    if (p2->contains(l_edge)) return DomainPtr(new Segment(l_edge));
  std::vector<regions::Side> l_sides;
  for (Segment const& l_edge : p1->get_segments())
    l_sides.push_back({l_edge.normal(), l_edge.normal() * ON_2dVector(l_edge.first)});
  std::vector<ON_2dPoint> const l_corners(p1->get_vertices().begin(), p1->get_vertices().end());
  return regions::orderAlongBoundary(regions::clipLine(p2->get_equation(), l_sides, l_corners),
                                     &edgeOf, p1.get());
}

DomainPtr intersectPair(Ptr<ConvexPolygon> const& p1, Ptr<HalfPlane> const& p2) {
  std::vector<ON_2dPoint> const l_vertices(p1->get_vertices().begin(), p1->get_vertices().end());
  std::vector<ON_2dPoint> const l_cut = regions::cutPolygon(l_vertices, *p2);
  if (l_cut == l_vertices) return DomainPtr(new ConvexPolygon(*p1));
  return regions::bounded(l_cut);
}

DomainPtr intersectPair(Ptr<ConvexPolygon> const&, Ptr<ConvexPolygon> const&) { TW_FAIL(); }

namespace {
struct ConvexPolygonPairsRegistration {
  ConvexPolygonPairsRegistration() {
    intersection_::registerPairs<ConvexPolygon, Line, HalfPlane, ConvexPolygon>();
  }
} const l_convexPolygonPairsRegistration;
}  // namespace

}  // namespace domain2d
}  // namespace on
