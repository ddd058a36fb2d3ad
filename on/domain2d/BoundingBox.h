#pragma once
// The axis-aligned rectangle [x0, x1] x [y0, y1] as a 2-D domain. It may be flat or a single
// point; it has no tolerance of its own. The four bounds must be finite.

#include "on/Interval.h"
#include "on/domain2d/Domain.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace domain2d {

class BoundingBox : public Intersectable {
 public:
  typedef on::Interval Interval;
  static intersection_::C_ClassId<BoundingBox> a_ClassId;

  // Fails an assertion for a bound that is not finite (x before y, lower before upper).
  BoundingBox(Interval const& p_x, Interval const& p_y);
  BoundingBox(BoundingBox const&) = default;

  Interval const& get_x() const { return a_x; }
  Interval const& get_y() const { return a_y; }

  // Exact comparisons: a point outside both ranges goes to the nearest corner, one outside a
  // single range straight onto the nearest side.
  double closestPoint(ON_2dPoint& p_point) const override;
  ClassIdType const* get_ClassId() const override { return &a_ClassId; }

 private:
  Interval a_x;
  Interval a_y;
};

}  // namespace domain2d
}  // namespace on
