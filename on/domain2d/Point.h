#pragma once
// A single point of the plane as a 2-D domain.

#include "on/domain2d/Domain.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace domain2d {

class Point : public Intersectable {
 public:
  static intersection_::C_ClassId<Point> a_ClassId;

  explicit Point(ON_2dPoint const& p_point) : a_point(p_point) {}
  Point(double const& p_x, double const& p_y) : a_point(p_x, p_y) {}
  Point(Point const&) = default;

  ON_2dPoint const& get_point() const { return a_point; }

  double closestPoint(ON_2dPoint& p_point) const override;
  ClassIdType const* get_ClassId() const override { return &a_ClassId; }

 private:
  ON_2dPoint a_point;
};

}  // namespace domain2d
}  // namespace on
