#pragma once
// A strictly convex polygon whose vertices are given counter-clockwise. Neighbouring vertices
// closer than the absolute tolerance are merged; a clockwise, collinear or non-convex outline is
// refused (an assertion), not repaired. Other code reaches it through the Intersectable interface.

#include <list>

#include "on/domain2d/Domain.h"
#include "on/domain2d/Segment.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace domain2d {

class ConvexPolygon : public Intersectable {
 public:
  static intersection_::C_ClassId<ConvexPolygon> a_ClassId;

  explicit ConvexPolygon(std::list<ON_2dPoint> const& p_vertices);
  ConvexPolygon(ConvexPolygon const&) = default;
  ~ConvexPolygon();

  std::list<ON_2dPoint> const& get_vertices() const { return a_vertices; }
  // Vk to Vk+1, then the closing edge Vn to V1; normals point inside.
  std::list<Segment> const& get_segments() const { return a_segments; }

  // 0 for a point inside or on the boundary (left unchanged); else the nearest boundary point.
  double closestPoint(ON_2dPoint& p_point) const override;
  ClassIdType const* get_ClassId() const override { return &a_ClassId; }

 private:
  std::list<ON_2dPoint> a_vertices;
  std::list<Segment> a_segments;
};

}  // namespace domain2d
}  // namespace on
