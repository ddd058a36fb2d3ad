/*
 * Maintains axis-aligned boxes held as a minimum and a maximum corner, and treats a box whose
 * corners are out of order as empty. The growing, merging and clipping operations test validity
 * first, so an empty box acts as a neutral start for a union and as a blank result for an
 * intersection. Transforming goes through the eight corners and rebuilds a box around them.
 */
#include <platform/on/bbox.h>
#include <platform/on/xform.h>

#include <algorithm>

// Equal corners pass, so a single point or a flat box counts as valid.
bool ON_BoundingBox::IsValid() const {
  return m_min.IsValid() && m_max.IsValid() && m_min.x <= m_max.x && m_min.y <= m_max.y &&
         m_min.z <= m_max.z;
}

ON_3dPoint ON_BoundingBox::Center() const {
  return {0.5 * (m_min.x + m_max.x), 0.5 * (m_min.y + m_max.y), 0.5 * (m_min.z + m_max.z)};
}

ON_3dVector ON_BoundingBox::Diagonal() const { return m_max - m_min; }

ON_3dPoint ON_BoundingBox::Corner(int p_x, int p_y, int p_z) const {
  return {p_x ? m_max.x : m_min.x, p_y ? m_max.y : m_min.y, p_z ? m_max.z : m_min.z};
}

bool ON_BoundingBox::GetCorners(ON_3dPoint p_corners[8]) const {
  if (!IsValid()) return false;
  // Bit 0 of the index picks x, bit 1 y and bit 2 z; index 5 gives maximum x, minimum y, maximum
  // z.
  for (int i = 0; i < 8; ++i) p_corners[i] = Corner(i & 1, i & 2, i & 4);
  return true;
}

bool ON_BoundingBox::GetCorners(ON_3dPointArray& p_corners) const {
  p_corners.Empty();
  ON_3dPoint l_corners[8];
  if (!GetCorners(l_corners)) return false;
  p_corners.Append(8, l_corners);
  return true;
}

bool ON_BoundingBox::Set(ON_3dPoint const& p_point, bool p_grow) {
  // An invalid point leaves the box as it was.
  if (!p_point.IsValid()) return p_grow && IsValid();
  if (p_grow && IsValid()) {
    for (int i = 0; i < 3; ++i) {
      m_min[i] = std::min(m_min[i], p_point[i]);
      m_max[i] = std::max(m_max[i], p_point[i]);
    }
  } else {
    m_min = p_point;
    m_max = p_point;
  }
  return true;
}

bool ON_BoundingBox::Set(ON_3dPoint const* p_points, int p_count, bool p_grow) {
  if (!p_grow) Destroy();
  // Growing is forced on here, otherwise each point would replace the one before it.
  for (int i = 0; i < p_count; ++i) Set(p_points[i], true);
  return IsValid();
}

bool ON_BoundingBox::Union(ON_BoundingBox const& p_other) {
  if (!p_other.IsValid()) return IsValid();
  if (!IsValid()) {
    *this = p_other;
    return true;
  }
  for (int i = 0; i < 3; ++i) {
    m_min[i] = std::min(m_min[i], p_other.m_min[i]);
    m_max[i] = std::max(m_max[i], p_other.m_max[i]);
  }
  return true;
}

bool ON_BoundingBox::Intersection(ON_BoundingBox const& p_other) {
  if (!IsValid() || !p_other.IsValid()) {
    Destroy();
    return false;
  }
  ON_BoundingBox l_box;
  for (int i = 0; i < 3; ++i) {
    l_box.m_min[i] = std::max(m_min[i], p_other.m_min[i]);
    l_box.m_max[i] = std::min(m_max[i], p_other.m_max[i]);
  }
  // Disjoint boxes give a minimum above a maximum; [0,1] and [1,2] still meet in the valid slab
  // [1,1].
  if (!l_box.IsValid()) {
    Destroy();
    return false;
  }
  *this = l_box;
  return true;
}

bool ON_BoundingBox::Includes(ON_3dPoint const& p_point, bool p_strict) const {
  if (!IsValid() || !p_point.IsValid()) return false;
  for (int i = 0; i < 3; ++i) {
    bool const l_in = p_strict ? (m_min[i] < p_point[i] && p_point[i] < m_max[i])
                               : (m_min[i] <= p_point[i] && p_point[i] <= m_max[i]);
    if (!l_in) return false;
  }
  return true;
}

bool ON_BoundingBox::Includes(ON_BoundingBox const& p_other, bool p_strict) const {
  return p_other.IsValid() && Includes(p_other.m_min, p_strict) &&
         Includes(p_other.m_max, p_strict);
}

// The result encloses the moved corners, so rotation can enlarge it: a unit square turned 45
// degrees becomes about 1.414 wide. On failure the box is unchanged.
bool ON_BoundingBox::Transform(ON_Xform const& p_xform) {
  ON_3dPoint l_corners[8];
  if (!GetCorners(l_corners)) return false;
  ON_BoundingBox l_box;
  for (ON_3dPoint& l_corner : l_corners) {
    l_corner.Transform(p_xform);
    l_box.Set(l_corner, true);
  }
  if (!l_box.IsValid()) return false;
  *this = l_box;
  return true;
}

ON_3dPoint ON_BoundingBox::ClosestPoint(ON_3dPoint const& p_point) const {
  ON_3dPoint l_point = p_point;
  // Clamping each axis leaves inside points unmoved; it presumes ordered corners.
  for (int i = 0; i < 3; ++i) l_point[i] = std::min(std::max(l_point[i], m_min[i]), m_max[i]);
  return l_point;
}
