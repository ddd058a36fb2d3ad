#pragma once
// A segment of the plane as a 2-D domain.

#include "on/Segment2d.h"
#include "on/domain2d/Domain.h"
#include "on/intersection/ClassId.h"

namespace on {
namespace domain2d {

class Segment : public Intersectable, public on::Segment2d {
 public:
  static intersection_::C_ClassId<Segment> a_ClassId;

  // Throws on::Exception "Attempt to unitize a null vector." for two equal points.
  Segment(ON_2dPoint const& p_first, ON_2dPoint const& p_second)
      : on::Segment2d(p_first, p_second) {}
  explicit Segment(on::Segment2d const& p_segment) : on::Segment2d(p_segment) {}
  Segment(Segment const&) = default;

  double closestPoint(ON_2dPoint& p_point) const override {
    return on::Segment2d::closestPoint(p_point);
  }
  ClassIdType const* get_ClassId() const override { return &a_ClassId; }
};

}  // namespace domain2d
}  // namespace on
