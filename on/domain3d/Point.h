/*
 * Wraps one ON_3dPoint as a zero-dimensional domain that can take part in the intersection
 * dispatch. The static class id is handed out by address because the dispatch tells classes apart
 * by the identity of their ids; the coordinates are held by value, so copies are independent.
 */
#pragma once
// A point of space as a 3-D domain.

#include "on/domain3d/Domain.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace domain3d {

class Point : public Intersectable {
 public:
  static intersection_::C_ClassId<Point> a_ClassId;

  explicit Point(ON_3dPoint const& p_point) : a_point(p_point) {}
  Point(Point const&) = default;
  Point& operator=(Point const&) = default;

  ON_3dPoint const& get_impl() const { return a_point; }

  short dim() const override { return 0; }
  ON_3dPoint point() const override { return a_point; }

  double closestPoint(ON_3dPoint& p_point) const override;
  double distanceTo(ON_3dPoint const& p_point) const override;
  ClassIdType const* get_ClassId() const override { return &a_ClassId; }

  bool operator==(Domain<void> const& p_other) const override;
  // Exact equality of the points.
  virtual bool operator==(Point const& p_other) const;

 private:
  ON_3dPoint a_point;
};

}  // namespace domain3d
}  // namespace on
