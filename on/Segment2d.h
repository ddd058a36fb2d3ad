#pragma once
// on::Segment2d: a segment of the plane from `first` to `second`, with its unit direction, its
// normal (the direction turned a quarter turn counter-clockwise) and its length.

#include <utility>

#include <platform/on/point.h>

namespace on {

class Segment2d : public std::pair<ON_2dPoint, ON_2dPoint> {
 public:
  // Throws on::Exception "Attempt to unitize a null vector." when the two points are equal.
  Segment2d(ON_2dPoint const& p_first, ON_2dPoint const& p_second);
  Segment2d(Segment2d const&) = default;
  Segment2d& operator=(Segment2d const&) = default;

  ON_2dVector const& direction() const { return a_direction; }
  ON_2dVector const& normal() const { return a_normal; }
  double length() const { return a_length; }

  // Moves p to the closest point of the segment and returns the distance it moved.
  double closestPoint(ON_2dPoint& p_point) const;
  // p on the segment's line (p - first parallel or antiparallel to the direction within the
  // angle tolerance) or on the normal's side. Throws on::Exception for p equal to `first`.
  bool onInnerSide(ON_2dPoint const& p_point) const;

 private:
  ON_2dVector a_direction;
  ON_2dVector a_normal;
  double a_length;
};

}  // namespace on
