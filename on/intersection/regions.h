#pragma once
// Building blocks shared by the 2-D pair routines: turning a list of boundary points into the
// region it bounds (degenerate outlines give a segment, a half-line or a point instead of a
// refused polygon or polyline), cutting by a half-plane, and clipping a line by a convex region.

#include <vector>

#include <platform/on/point.h>

#include "on/Line2dEquation.h"
#include "on/domain2d/Domain.h"

namespace on {
namespace domain2d {

class HalfPlane;

namespace regions {

// The bounded convex region of points given counter-clockwise (a cut of a polygon or of a
// polyline): null for no point, a Point when all points lie within the absolute tolerance of
// each other, a Segment between the extreme points when all lie within the tolerance of one
// line, otherwise a ConvexPolygon (near points merged, near-collinear vertices dropped).
DomainPtr bounded(std::vector<ON_2dPoint> p_points);

// The unbounded region of a boundary walk in along -start, through the points, out along end:
// a SemiLine when it has no width (start and end in the same sense, every point on one line
// along them), otherwise a ConvexInfinitePolyline.
DomainPtr unbounded(ON_2dVector const& p_start, std::vector<ON_2dPoint> p_points,
                    ON_2dVector const& p_end);

// The part of the segment from A to B inside the half-plane. Both ends inside give `p_self`
// (the segment operand) or, when null, a new segment; a piece shorter than the absolute
// tolerance gives a Point at the inside end.
DomainPtr cutSegment(HalfPlane const& p_halfPlane, ON_2dPoint const& p_a, ON_2dPoint const& p_b,
                     DomainPtr const& p_self);

// The closed convex polygon (counter-clockwise vertices) cut by the half-plane, as a list of
// boundary points for `bounded`.
std::vector<ON_2dPoint> cutPolygon(std::vector<ON_2dPoint> const& p_vertices,
                                   HalfPlane const& p_halfPlane);

// One side of a convex region: the points x with m . x >= k (m a unit normal pointing inside).
struct Side {
  ON_2dVector a_normal;
  double a_offset;
};

// The line clipped by the region that is the intersection of the sides: null, a Point (a piece
// shorter than the absolute tolerance, or a touch within it; snapped to a corner within the
// tolerance), a Segment along the line's direction, or a SemiLine.
DomainPtr clipLine(Line2dEquation const& p_line, std::vector<Side> const& p_sides,
                   std::vector<ON_2dPoint> const& p_corners);

// A segment result from the end that comes first along a boundary to the other: p_piece gives
// the index of the first boundary piece an end lies on. Other results are returned as they are.
DomainPtr orderAlongBoundary(DomainPtr const& p_result,
                             std::size_t (*p_piece)(void const*, ON_2dPoint const&),
                             void const* p_region);

}  // namespace regions
}  // namespace domain2d
}  // namespace on
