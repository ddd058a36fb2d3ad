#pragma once
// Axis-aligned boxes of space. The empty box has m_min = (1, 0, 0) and m_max = (-1, 0, 0), so
// it is not valid; Set and Union with an empty box give the other operand.
#include <platform/on/array.h>
#include <platform/on/base.h>
#include <platform/on/point.h>

class ON_Xform;

// A list of points.
class ON_3dPointArray : public ON_SimpleArray<ON_3dPoint> {
 public:
  using ON_SimpleArray<ON_3dPoint>::ON_SimpleArray;
};

class ON_BoundingBox {
 public:
  ON_3dPoint m_min{1.0, 0.0, 0.0};
  ON_3dPoint m_max{-1.0, 0.0, 0.0};

  // The empty box.
  constexpr ON_BoundingBox() = default;
  constexpr ON_BoundingBox(ON_3dPoint const& p_min, ON_3dPoint const& p_max)
      : m_min(p_min), m_max(p_max) {}

  static const ON_BoundingBox EmptyBoundingBox;

  void Destroy() { *this = ON_BoundingBox(); }
  // m_min <= m_max in every coordinate, all valid numbers (a single point is valid).
  bool IsValid() const;
  bool IsEmpty() const { return !IsValid(); }
  ON_3dPoint const& Min() const { return m_min; }
  ON_3dPoint const& Max() const { return m_max; }
  ON_3dPoint Center() const;
  // m_max - m_min.
  ON_3dVector Diagonal() const;
  // The corner taking x from m_max when p_x is non-zero, else from m_min; the same for y, z.
  ON_3dPoint Corner(int p_x, int p_y, int p_z) const;
  // The 8 corners, x varying fastest. False for an invalid box.
  bool GetCorners(ON_3dPoint p_corners[8]) const;
  // The same into a list (emptied first, 8 points on success).
  bool GetCorners(ON_3dPointArray& p_corners) const;

  // The box of one point, or the box grown to hold it when p_grow and this box is valid.
  bool Set(ON_3dPoint const& p_point, bool p_grow = false);
  bool Set(ON_3dPoint const* p_points, int p_count, bool p_grow = false);
  // Grows to hold p_other; an invalid operand is ignored. True when the result is valid.
  bool Union(ON_BoundingBox const& p_other);
  // Keeps the common part; false, and empty, when they do not meet.
  bool Intersection(ON_BoundingBox const& p_other);
  // Inside or on the border (strictly inside when p_strict). False for an invalid box.
  bool Includes(ON_3dPoint const& p_point, bool p_strict = false) const;
  bool Includes(ON_BoundingBox const& p_other, bool p_strict = false) const;
  // The box of the transformed corners. False for an invalid box.
  bool Transform(ON_Xform const& p_xform);
  // The box point nearest to p_point.
  ON_3dPoint ClosestPoint(ON_3dPoint const& p_point) const;
};

inline constexpr ON_BoundingBox ON_BoundingBox::EmptyBoundingBox{};
