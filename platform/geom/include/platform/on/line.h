#pragma once
// A line segment of space from `from` to `to`, parameterised on [0, 1].
#include <platform/on/base.h>
#include <platform/on/point.h>

class ON_Xform;

class ON_Line {
 public:
  ON_3dPoint from;
  ON_3dPoint to;

  ON_Line() = default;
  ON_Line(ON_3dPoint const& p_from, ON_3dPoint const& p_to) : from(p_from), to(p_to) {}

  ON_3dPoint& operator[](int i) { return i == 0 ? from : to; }
  ON_3dPoint const& operator[](int i) const { return i == 0 ? from : to; }

  bool Create(ON_3dPoint const& p_from, ON_3dPoint const& p_to);
  // Valid points that differ.
  bool IsValid() const;
  // to - from.
  ON_3dVector Direction() const { return to - from; }
  // The unit direction; the zero vector when the ends are equal.
  ON_3dVector Tangent() const;
  double Length() const { return from.DistanceTo(to); }
  // (1 - t) from + t to.
  ON_3dPoint PointAt(double p_t) const;
  // The parameter of the point of the infinite line nearest to p_point. False, and *p_t
  // unchanged, when the ends are equal.
  bool ClosestPointTo(ON_3dPoint const& p_point, double* p_t) const;
  // The point of the infinite line nearest to p_point; `from` when the ends are equal.
  ON_3dPoint ClosestPointTo(ON_3dPoint const& p_point) const;
  // Distance from p_point to the infinite line (to `from` when the ends are equal).
  double DistanceTo(ON_3dPoint const& p_point) const;
  // Distance from p_point to the segment: the infinite line's nearest point clamped to [0, 1].
  double MinimumDistanceTo(ON_3dPoint const& p_point) const;
  bool Transform(ON_Xform const& p_xform);
  bool Translate(ON_3dVector const& p_delta);
  void Reverse();

  bool operator==(ON_Line const& p) const { return from == p.from && to == p.to; }
  bool operator!=(ON_Line const& p) const { return !(*this == p); }
};
