/*
 * Evaluates, bounds and transforms a surface swept by turning a profile curve about an axis line.
 * Parameter u is the angle and v the curve's own parameter, so a surface point is the curve point
 * at v rotated by u. The surface owns its curve, and copying it duplicates the curve. BoundingBox
 * samples through PointAt, while TransformGeometry moves axis and curve together.
 */
#include <platform/on/surface.h>

#include <algorithm>

ON_VIRTUAL_OBJECT_IMPLEMENT(ON_Surface, ON_Geometry, "DFB1D656-7D17-4210-9B39-6843F76C0318");
ON_OBJECT_IMPLEMENT(ON_RevSurface, ON_Surface, "78C8506E-CB93-42E3-ADDE-126DB9629C48");

ON_RevSurface::ON_RevSurface(const ON_RevSurface& p_other)
    : ON_Surface(p_other),
      m_axis(p_other.m_axis),
      m_angle(p_other.m_angle),
      a_curve(p_other.a_curve ? p_other.a_curve->Duplicate() : nullptr) {}

ON_RevSurface& ON_RevSurface::operator=(const ON_RevSurface& p_other) {
  if (this != &p_other) {
    ON_Surface::operator=(p_other);
    m_axis = p_other.m_axis;
    m_angle = p_other.m_angle;
    a_curve.reset(p_other.a_curve ? p_other.a_curve->Duplicate() : nullptr);
  }
  return *this;
}

ON_RevSurface::~ON_RevSurface() = default;

ON_Interval ON_RevSurface::Domain(int p_dir) const {
  if (p_dir == 0) return m_angle;
  return a_curve ? a_curve->Domain() : ON_Interval::EmptyInterval;
}

bool ON_RevSurface::IsValid() const {
  return a_curve && a_curve->IsValid() && m_axis.IsValid() && m_axis.Length() > 0.0 &&
         m_angle.IsIncreasing() && m_angle.Length() <= 2.0 * ON_PI + ON_ZERO_TOLERANCE;
}

ON_3dPoint ON_RevSurface::PointAt(double p_u, double p_v) const {
  if (!a_curve) return ON_3dPoint(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE);
  // Angles outside the interval stick to the nearer end: for a range of 0 to 1, an angle of 1.5
  // gives the point at 1.
  double const l_angle = std::min(std::max(p_u, m_angle.Min()), m_angle.Max());
  ON_Xform l_turn;
  l_turn.Rotation(l_angle, m_axis.to - m_axis.from, m_axis.from);
  return l_turn * a_curve->PointAt(p_v);
}

ON_BoundingBox ON_RevSurface::BoundingBox() const {
  ON_BoundingBox l_box;
  if (!IsValid()) return l_box;
  ON_Interval const l_v = Domain(1);
  // Samples a 49 by 49 grid that includes both ends of each range. The flag is false for the first
  // point alone, which starts the box; the others grow it.
  for (int l_i = 0; l_i <= 48; ++l_i)
    for (int l_j = 0; l_j <= 48; ++l_j)
      l_box.Set(PointAt(m_angle.ParameterAt(l_i / 48.0), l_v.ParameterAt(l_j / 48.0)),
                l_i + l_j > 0);
  return l_box;
}

bool ON_RevSurface::TransformGeometry(const ON_Xform& p_xform) {
  if (!a_curve) return false;
  // Axis and curve are transformed as copies and stored after both succeed, so a failure leaves
  // the surface as it was.
  ON_Line l_axis = m_axis;
  if (!l_axis.Transform(p_xform)) return false;
  ON_Curve* const l_curve = a_curve->Duplicate();
  if (!l_curve->Transform(p_xform)) {
    delete l_curve;
    return false;
  }
  // A mirror turns the other way: keep the sense of the turn by reversing the axis.
  if (p_xform.Determinant() < 0) std::swap(l_axis.from, l_axis.to);
  m_axis = l_axis;
  a_curve.reset(l_curve);
  return true;
}
