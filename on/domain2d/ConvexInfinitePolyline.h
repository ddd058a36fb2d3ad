#pragma once
// The unbounded convex region bounded by a polyline that comes from infinity along a start
// half-line, passes through a chain of vertices and leaves along an end half-line (quadrants,
// wedges, half-strips, U shapes). After construction the boundary walk (in along -start
// direction, through the vertices, out along the end direction) is counter-clockwise: the region
// lies on its left, every turn is a strict left turn and the total turn is at most a half turn.

#include <list>

#include "on/domain2d/Domain.h"
#include "on/domain2d/SemiLine.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace domain2d {

// v turned a quarter turn counter-clockwise: (-v.y, v.x).
ON_2dVector directOrthogonal(ON_2dVector const& p_v);
// u not perpendicular to v within the angle tolerance, and u . v > 0.
bool sameSide(ON_2dVector const& p_u, ON_2dVector const& p_v);

class ConvexInfinitePolyline : public Intersectable {
 public:
  static intersection_::C_ClassId<ConvexInfinitePolyline> a_ClassId;

  // The start vector points from the first point away from the others, the end vector from the
  // last point away from the others. Points where the boundary runs straight on, or whose
  // outgoing edge is shorter than the absolute tolerance, are dropped; a clockwise walk is
  // reversed; a region that is not convex (or turns more than a half turn) fails an assertion.
  ConvexInfinitePolyline(ON_2dVector p_start, std::list<ON_2dPoint> const& p_points,
                         ON_2dVector const& p_end);
  ConvexInfinitePolyline(ConvexInfinitePolyline const&) = default;
  ConvexInfinitePolyline& operator=(ConvexInfinitePolyline const&) = default;
  ~ConvexInfinitePolyline();

  SemiLine const& get_start() const { return a_start; }
  SemiLine const& get_end() const { return a_end; }
  std::list<ON_2dPoint> const& get_points() const { return a_points; }

  // 0 for a point inside (left unchanged); else the nearest boundary point and its distance.
  double closestPoint(ON_2dPoint& p_point) const override;
  ClassIdType const* get_ClassId() const override { return &a_ClassId; }

 private:
  std::list<ON_2dPoint> a_points;
  SemiLine a_start;
  SemiLine a_end;
};

}  // namespace domain2d
}  // namespace on
