// Curves: evaluation, boxes, transforms and the arc test.
#include <platform/on/curve.h>

#include <algorithm>
#include <cmath>

ON_VIRTUAL_OBJECT_IMPLEMENT(ON_Curve, ON_Geometry, "E0D8E697-6951-4A9D-9688-C94C5562A161");
ON_OBJECT_IMPLEMENT(ON_LineCurve, ON_Curve, "8880ABC8-1C73-4EF9-A771-8933AA65F2C0");
ON_OBJECT_IMPLEMENT(ON_ArcCurve, ON_Curve, "2E6BF95A-8C2F-4554-BAEB-172E040C878E");
ON_OBJECT_IMPLEMENT(ON_PolylineCurve, ON_Curve, "5728E3BD-3222-4F43-A9DE-50C74A11F5A1");
ON_OBJECT_IMPLEMENT(ON_NurbsCurve, ON_Curve, "A23A7681-A4D3-44E9-800A-B675A923023A");
ON_OBJECT_IMPLEMENT(ON_PolyCurve, ON_Curve, "47162DAE-5ED6-4ECE-9CE3-270481621C5C");

namespace {

// Evaluators pass parameters through this, so values outside the domain give the nearest end point
// instead of extrapolating.
double clampTo(const ON_Interval& p_domain, double p_t) {
  return std::min(std::max(p_t, p_domain.Min()), p_domain.Max());
}

bool onCircle(const std::vector<ON_3dPoint>& p_points, const ON_Circle& p_circle,
              double p_tolerance) {
  // Distance from the plane and distance from the rim are tested separately, each against the full
  // tolerance.
  for (const ON_3dPoint& l_p : p_points) {
    ON_3dVector l_v = l_p - p_circle.Center();
    double l_h = l_v * p_circle.Normal();
    ON_3dVector l_inPlane = l_v - l_h * p_circle.Normal();
    if (std::fabs(l_h) > p_tolerance ||
        std::fabs(l_inPlane.Length() - p_circle.Radius()) > p_tolerance)
      return false;
  }
  return true;
}

// The arc test on sample points: a circle through three of them, then every sample on it.
bool samplesOnArc(const std::vector<ON_3dPoint>& p_points, bool p_closed, const ON_Plane* p_plane,
                  ON_Arc* p_arc, double p_tolerance) {
  // Three points that are not collinear fit some circle anyway, so it takes a fourth to make the
  // test mean something.
  if (p_points.size() < 4) return false;
  // This is the index of the last sample. On a closed curve that sample repeats the first, so the
  // circle is taken through points at thirds: 0, 16 and 32 of 49. An open curve uses both ends and
  // the middle: 0, 24 and 48.
  std::size_t l_n = p_points.size() - 1;
  ON_Arc l_arc;
  if (p_closed) {
    ON_Circle l_circle;
    if (!l_circle.Create(p_points[0], p_points[l_n / 3], p_points[2 * l_n / 3])) return false;
    // Orientation follows the samples: the circle through P, Q, R runs P to Q to R.
    if (!l_arc.Create(l_circle, 2.0 * ON_PI)) return false;
  } else if (!l_arc.Create(p_points.front(), p_points[l_n / 2], p_points.back()))
    return false;
  // The circle was fitted to three samples; this pass is what rejects a curve that merely crosses
  // it there.
  if (!onCircle(p_points, l_arc, p_tolerance)) return false;
  if (p_plane) {
    // For unit normals the cross product's length is the sine of the tilt, and times the radius it
    // is how far the rim leaves the plane. Opposite normals pass as well. The centre's own
    // distance from the plane is checked beside it.
    ON_3dVector l_cross = ON_CrossProduct(l_arc.Normal(), p_plane->Normal());
    double l_offset = (l_arc.Center() - p_plane->origin) * p_plane->Normal();
    if (l_cross.Length() * l_arc.Radius() > p_tolerance || std::fabs(l_offset) > p_tolerance)
      return false;
  }
  // The output is written on success alone, so a caller's arc survives a failed test.
  if (p_arc) *p_arc = l_arc;
  return true;
}

}  // namespace

// ---- ON_Polyline ----

ON_Polyline::ON_Polyline(const ON_3dPoint* p_points, int p_count) { Append(p_count, p_points); }

bool ON_Polyline::IsValid(double p_tolerance) const {
  if (Count() < 2) return false;
  for (int l_i = 0; l_i < Count(); ++l_i)
    if (!(*this)[l_i].IsValid()) return false;
  // Neighbours closer than the tolerance make a segment without length. The first and last points
  // are not compared with each other, so a closed polyline stays valid.
  for (int l_i = 1; l_i < Count(); ++l_i)
    if ((*this)[l_i].DistanceTo((*this)[l_i - 1]) <= p_tolerance) return false;
  return true;
}

bool ON_Polyline::IsClosed(double p_tolerance) const {
  // Four points are the least for a closed shape: a triangle with its start repeated.
  return Count() >= 4 && (*this)[0].DistanceTo((*this)[Count() - 1]) <= p_tolerance;
}

double ON_Polyline::Length() const {
  double l_length = 0.0;
  for (int l_i = 1; l_i < Count(); ++l_i) l_length += (*this)[l_i].DistanceTo((*this)[l_i - 1]);
  return l_length;
}

ON_Line ON_Polyline::Segment(int p_index) const {
  if (p_index < 0 || p_index + 1 >= Count()) return ON_Line();
  return ON_Line((*this)[p_index], (*this)[p_index + 1]);
}

ON_3dPoint ON_Polyline::PointAt(double p_t) const {
  if (Count() == 0) return ON_3dPoint(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE);
  if (Count() == 1) return (*this)[0];
  double l_t = std::min(std::max(p_t, 0.0), static_cast<double>(Count() - 1));
  // The whole part of the parameter picks the segment and the rest is the position on it: 2.25
  // lies a quarter of the way from point 2 to point 3. The cap at Count() - 2 makes the last point
  // the end of the last segment, as no segment starts there.
  int l_i = std::min(static_cast<int>(std::floor(l_t)), Count() - 2);
  return Segment(l_i).PointAt(l_t - l_i);
}

ON_BoundingBox ON_Polyline::BoundingBox() const {
  ON_BoundingBox l_box;
  if (Count() > 0) l_box.Set(Array(), Count());
  return l_box;
}

bool ON_Polyline::Transform(const ON_Xform& p_xform) {
  for (int l_i = 0; l_i < Count(); ++l_i) (*this)[l_i] = p_xform * (*this)[l_i];
  return true;
}

// ---- ON_Curve ----

bool ON_Curve::IsClosed() const {
  return PointAtStart().DistanceTo(PointAtEnd()) <= ON_ZERO_TOLERANCE;
}

std::vector<ON_3dPoint> ON_Curve::Sample(int p_segments) const {
  std::vector<ON_3dPoint> l_points;
  // The result has one point more than the segments, both ends included. A request below 1 is
  // raised to 1, which avoids dividing by zero and guarantees the two points that IsLinear reads
  // with front and back.
  int l_n = std::max(p_segments, 1);
  ON_Interval l_domain = Domain();
  for (int l_i = 0; l_i <= l_n; ++l_i)
    l_points.push_back(PointAt(l_domain.ParameterAt(static_cast<double>(l_i) / l_n)));
  return l_points;
}

bool ON_Curve::IsLinear(double p_tolerance) const {
  std::vector<ON_3dPoint> l_points = Sample(32);
  // The chord joins the first and last samples. When they coincide there is no direction to
  // measure against, so such a curve is not linear.
  ON_Line l_line(l_points.front(), l_points.back());
  if (!l_line.IsValid()) return false;
  for (const ON_3dPoint& l_p : l_points)
    if (l_line.DistanceTo(l_p) > p_tolerance) return false;
  return true;
}

bool ON_Curve::IsArc(const ON_Plane* p_plane, ON_Arc* p_arc, double p_tolerance) const {
  // Straight curves go first, since within the tolerance a very large circle could also pass
  // through their samples.
  if (!IsValid() || IsLinear(p_tolerance)) return false;
  return samplesOnArc(Sample(48), IsClosed(), p_plane, p_arc, p_tolerance);
}

// ---- ON_LineCurve ----

bool ON_LineCurve::IsValid() const { return m_line.IsValid() && m_t.IsIncreasing(); }

ON_3dPoint ON_LineCurve::PointAt(double p_t) const {
  return m_line.PointAt(m_t.NormalizedParameterAt(clampTo(m_t, p_t)));
}

bool ON_LineCurve::IsLinear(double) const { return IsValid(); }

bool ON_LineCurve::IsArc(const ON_Plane*, ON_Arc*, double) const { return false; }

ON_BoundingBox ON_LineCurve::BoundingBox() const {
  ON_BoundingBox l_box;
  // The first call starts the box and the second, with true, grows it.
  l_box.Set(m_line.from);
  l_box.Set(m_line.to, true);
  return l_box;
}

bool ON_LineCurve::TransformGeometry(const ON_Xform& p_xform) { return m_line.Transform(p_xform); }

// ---- ON_ArcCurve ----

bool ON_ArcCurve::IsValid() const { return m_arc.IsValid() && m_t.IsIncreasing(); }

ON_3dPoint ON_ArcCurve::PointAt(double p_t) const {
  // The curve's domain need not be the arc's angle range, so the position goes through a 0 to 1
  // fraction. With m_t from 0 to 10 on a half circle, parameter 5 lands a quarter turn from the
  // start.
  double l_s = m_t.NormalizedParameterAt(clampTo(m_t, p_t));
  return m_arc.PointAt(m_arc.Domain().ParameterAt(l_s));
}

bool ON_ArcCurve::IsLinear(double) const { return false; }

bool ON_ArcCurve::IsArc(const ON_Plane* p_plane, ON_Arc* p_arc, double p_tolerance) const {
  if (!IsValid()) return false;
  // The arc is known exactly, so nothing is sampled, and the tolerance matters solely for the
  // comparison with a given plane. That comparison follows the same rule as samplesOnArc.
  if (p_plane) {
    ON_3dVector l_cross = ON_CrossProduct(m_arc.Normal(), p_plane->Normal());
    double l_offset = (m_arc.Center() - p_plane->origin) * p_plane->Normal();
    if (l_cross.Length() * m_arc.Radius() > p_tolerance || std::fabs(l_offset) > p_tolerance)
      return false;
  }
  if (p_arc) *p_arc = m_arc;
  return true;
}

ON_BoundingBox ON_ArcCurve::BoundingBox() const { return m_arc.BoundingBox(); }

bool ON_ArcCurve::TransformGeometry(const ON_Xform& p_xform) { return m_arc.Transform(p_xform); }

// ---- ON_PolylineCurve ----

ON_Interval ON_PolylineCurve::Domain() const {
  // Each segment takes one unit of parameter, matching ON_Polyline::PointAt. Fewer than two points
  // give the interval from 0 to 0, which is not increasing.
  return ON_Interval(0.0, m_pline.Count() > 1 ? m_pline.Count() - 1.0 : 0.0);
}

ON_3dPoint ON_PolylineCurve::PointAt(double p_t) const { return m_pline.PointAt(p_t); }

bool ON_PolylineCurve::TransformGeometry(const ON_Xform& p_xform) {
  return m_pline.Transform(p_xform);
}

// ---- ON_NurbsCurve ----

ON_NurbsCurve::ON_NurbsCurve(int p_order, int p_cvCount, bool p_rational)
    : m_order(p_order), m_cv_count(p_cvCount), m_is_rat(p_rational) {
  // Sizes that cannot form a curve leave it empty with order 0, which IsValid rejects. Otherwise
  // each control point takes four numbers, the weighted x, y, z and the weight, whether or not the
  // curve is rational. The knots start equal, so the curve is not valid until they are set.
  if (p_order >= 2 && p_cvCount >= p_order) {
    m_cv.assign(static_cast<std::size_t>(4 * p_cvCount), 0.0);
    for (int l_i = 0; l_i < p_cvCount; ++l_i) m_cv[static_cast<std::size_t>(4 * l_i + 3)] = 1.0;
    m_knot.assign(static_cast<std::size_t>(KnotCount()), 0.0);
  } else
    m_order = m_cv_count = 0;
}

ON_NurbsCurve ON_NurbsCurve::FromArc(const ON_Arc& p_arc) {
  double l_angle = p_arc.AngleRadians();
  // A span covers at most a quarter turn, which keeps the middle weight well above zero. The small
  // epsilon stops rounding from adding a span: a full circle gets 4 spans, 9 control points and a
  // middle weight of about 0.7071.
  int l_spans = std::max(1, static_cast<int>(std::ceil(l_angle / ON_HALFPI - ON_SQRT_EPSILON)));
  double l_step = l_angle / l_spans;
  ON_NurbsCurve l_curve(3, 2 * l_spans + 1, true);
  double l_w = std::cos(0.5 * l_step);
  double l_t0 = p_arc.Domain()[0];
  for (int l_i = 0; l_i <= 2 * l_spans; ++l_i) {
    double l_t = l_t0 + 0.5 * l_step * l_i;
    // Even control points lie on the arc with weight 1. Odd ones sit where the tangents at the
    // span's ends meet, at the radius divided by cos(step / 2) from the centre, and carry that
    // cosine as weight.
    if (l_i % 2 == 0)
      l_curve.SetCV(l_i, p_arc.PointAt(l_t), 1.0);
    else {
      ON_3dVector l_dir = p_arc.PointAt(l_t) - p_arc.Center();
      l_curve.SetCV(l_i, p_arc.Center() + l_dir / l_w, l_w);
    }
  }
  // The integer division gives each knot twice: steps 0,0,1,1,2,2 and so on. Double knots in a
  // degree 2 curve make it pass through the even control points, so its parameter equals the arc's
  // angle at the span ends.
  for (int l_k = 0; l_k < l_curve.KnotCount(); ++l_k)
    l_curve.m_knot[static_cast<std::size_t>(l_k)] = l_t0 + l_step * (l_k / 2);
  return l_curve;
}

bool ON_NurbsCurve::SetCV(int p_index, const ON_3dPoint& p_point) {
  return SetCV(p_index, p_point, 1.0);
}

bool ON_NurbsCurve::SetCV(int p_index, const ON_3dPoint& p_point, double p_weight) {
  // Weights must be positive, since CV and PointAt divide by them; the negated test refuses NaN as
  // well.
  if (p_index < 0 || p_index >= m_cv_count || !(p_weight > 0.0)) return false;
  if (!m_is_rat && p_weight != 1.0) return false;
  double* l_cv = &m_cv[static_cast<std::size_t>(4 * p_index)];
  // Coordinates are stored already multiplied by the weight: (2,0,0) with weight 0.5 becomes
  // (1,0,0,0.5), and CV divides it back to (2,0,0).
  l_cv[0] = p_weight * p_point.x;
  l_cv[1] = p_weight * p_point.y;
  l_cv[2] = p_weight * p_point.z;
  l_cv[3] = p_weight;
  return true;
}

ON_3dPoint ON_NurbsCurve::CV(int p_index) const {
  if (p_index < 0 || p_index >= m_cv_count)
    return ON_3dPoint(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE);
  const double* l_cv = &m_cv[static_cast<std::size_t>(4 * p_index)];
  return ON_3dPoint(l_cv[0] / l_cv[3], l_cv[1] / l_cv[3], l_cv[2] / l_cv[3]);
}

double ON_NurbsCurve::Weight(int p_index) const {
  if (p_index < 0 || p_index >= m_cv_count) return 0.0;
  return m_cv[static_cast<std::size_t>(4 * p_index + 3)];
}

bool ON_NurbsCurve::SetKnot(int p_index, double p_value) {
  if (p_index < 0 || p_index >= KnotCount()) return false;
  // The order of the knots is not checked here, because they are set one at a time; IsValid checks
  // the finished vector.
  m_knot[static_cast<std::size_t>(p_index)] = p_value;
  return true;
}

ON_Interval ON_NurbsCurve::Domain() const {
  if (m_order < 2 || m_cv_count < m_order) return ON_Interval::EmptyInterval;
  // The stored vector lacks the extra knot at each end, hence order - 2 instead of the degree. A
  // cubic with 4 control points runs from knot 2 to knot 3.
  return ON_Interval(m_knot[static_cast<std::size_t>(m_order - 2)],
                     m_knot[static_cast<std::size_t>(m_cv_count - 1)]);
}

bool ON_NurbsCurve::IsValid() const {
  // The sizes are checked first because the loops and Domain below index by them.
  if (m_order < 2 || m_cv_count < m_order || static_cast<int>(m_knot.size()) != KnotCount() ||
      static_cast<int>(m_cv.size()) != 4 * m_cv_count)
    return false;
  for (std::size_t l_i = 1; l_i < m_knot.size(); ++l_i)
    if (m_knot[l_i] < m_knot[l_i - 1]) return false;
  for (int l_i = 0; l_i < m_cv_count; ++l_i)
    if (!(Weight(l_i) > 0.0)) return false;
  return Domain().IsIncreasing();
}

ON_3dPoint ON_NurbsCurve::PointAt(double p_t) const {
  if (!IsValid()) return ON_3dPoint(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE);
  ON_Interval l_domain = Domain();
  double l_t = clampTo(l_domain, p_t);
  int l_degree = m_order - 1;
  // The full knot vector repeats the first and last knots once more.
  std::vector<double> l_u;
  // With both end knots added, span k is shaped by control points k - degree to k. On a full
  // circle from FromArc, in units of one step, the vector is 0,0,0,1,1,2,2,3,3,4,4,4; parameter
  // 1.5 gives k = 4 and control points 2 to 4. At the domain's end the search stops at the last
  // control point.
  l_u.reserve(m_knot.size() + 2);
  l_u.push_back(m_knot.front());
  l_u.insert(l_u.end(), m_knot.begin(), m_knot.end());
  l_u.push_back(m_knot.back());
  // Span k with u[k] <= t < u[k+1], degree <= k <= cv_count - 1.
  int l_k = l_degree;
  while (l_k < m_cv_count - 1 && l_u[static_cast<std::size_t>(l_k + 1)] <= l_t) ++l_k;
  // De Boor's scheme runs on a copy of the degree + 1 control points that matter. They stay in
  // weighted form so that each blend is linear; the division by the weight comes once, at the end.
  std::vector<double> l_d(static_cast<std::size_t>(4 * (l_degree + 1)));
  for (int l_j = 0; l_j <= l_degree; ++l_j)
    for (int l_c = 0; l_c < 4; ++l_c)
      l_d[static_cast<std::size_t>(4 * l_j + l_c)] =
          m_cv[static_cast<std::size_t>(4 * (l_j + l_k - l_degree) + l_c)];
  // Each round blends neighbours, and the index runs downwards so that entry l_j - 1 still holds
  // the previous round's value. The point ends up in the last entry.
  for (int l_r = 1; l_r <= l_degree; ++l_r)
    for (int l_j = l_degree; l_j >= l_r; --l_j) {
      int l_i = l_j + l_k - l_degree;
      double l_den = l_u[static_cast<std::size_t>(l_i + l_degree + 1 - l_r)] -
                     l_u[static_cast<std::size_t>(l_i)];
      // Repeated knots can make the width zero; the factor 0 then takes the neighbour as it is
      // instead of dividing by zero.
      double l_alpha = l_den != 0.0 ? (l_t - l_u[static_cast<std::size_t>(l_i)]) / l_den : 0.0;
      for (int l_c = 0; l_c < 4; ++l_c) {
        double& l_dst = l_d[static_cast<std::size_t>(4 * l_j + l_c)];
        l_dst =
            (1.0 - l_alpha) * l_d[static_cast<std::size_t>(4 * (l_j - 1) + l_c)] + l_alpha * l_dst;
      }
    }
  const double* l_p = &l_d[static_cast<std::size_t>(4 * l_degree)];
  return ON_3dPoint(l_p[0] / l_p[3], l_p[1] / l_p[3], l_p[2] / l_p[3]);
}

ON_BoundingBox ON_NurbsCurve::BoundingBox() const {
  // The control polygon's box holds the curve (positive weights).
  ON_BoundingBox l_box;
  for (int l_i = 0; l_i < m_cv_count; ++l_i) l_box.Set(CV(l_i), l_i > 0);
  return l_box;
}

bool ON_NurbsCurve::TransformGeometry(const ON_Xform& p_xform) {
  // CV returns the plain point and SetCV weights it again, so the map acts on true positions and
  // the weights stay as they were.
  for (int l_i = 0; l_i < m_cv_count; ++l_i) SetCV(l_i, p_xform * CV(l_i), Weight(l_i));
  return true;
}

// ---- ON_PolyCurve ----

ON_PolyCurve::ON_PolyCurve(const ON_PolyCurve& p_other) : ON_Curve(p_other) {
  for (const auto& l_segment : p_other.a_segments)
    a_segments.emplace_back(static_cast<ON_Curve*>(l_segment->Duplicate()));
}

ON_PolyCurve& ON_PolyCurve::operator=(const ON_PolyCurve& p_other) {
  // Without this test, self-assignment would clear the segments before copying them. The copies
  // are duplicates, so neither curve sees later changes to the other's segments.
  if (this != &p_other) {
    ON_Curve::operator=(p_other);
    a_segments.clear();
    for (const auto& l_segment : p_other.a_segments)
      a_segments.emplace_back(static_cast<ON_Curve*>(l_segment->Duplicate()));
  }
  return *this;
}

ON_PolyCurve::~ON_PolyCurve() = default;

namespace {
// A line curve of zero length: a point piece of a polycurve.
bool isPointPiece(const ON_Curve& p_curve) {
  auto* l_line = dynamic_cast<const ON_LineCurve*>(&p_curve);
  // Such a line fails its own IsValid for want of length, yet it still takes up a stretch of
  // parameter, so its domain must be increasing.
  return l_line && l_line->m_line.from.IsValid() && l_line->m_line.from == l_line->m_line.to &&
         l_line->m_t.IsIncreasing();
}
}  // namespace

bool ON_PolyCurve::Append(ON_Curve* p_curve) {
  // The polycurve takes ownership on success. After false the pointer still belongs to the caller.
  if (!p_curve || !(p_curve->IsValid() || isPointPiece(*p_curve))) return false;
  a_segments.emplace_back(p_curve);
  return true;
}

ON_Curve* ON_PolyCurve::SegmentCurve(int p_index) const {
  if (p_index < 0 || p_index >= Count()) return nullptr;
  // The polycurve keeps ownership of the returned segment, so the caller must not delete it.
  return a_segments[static_cast<std::size_t>(p_index)].get();
}

std::vector<double> ON_PolyCurve::SegmentParameters() const {
  std::vector<double> l_t;
  if (a_segments.empty()) return l_t;
  // The joints start at the first segment's own start, and after that just the lengths count.
  // Domains [1,3] and [0,5] give 1, 3, 8, one entry more than there are segments.
  l_t.push_back(a_segments.front()->Domain()[0]);
  for (const auto& l_segment : a_segments) l_t.push_back(l_t.back() + l_segment->Domain().Length());
  return l_t;
}

ON_Interval ON_PolyCurve::Domain() const {
  std::vector<double> l_t = SegmentParameters();
  if (l_t.empty()) return ON_Interval::EmptyInterval;
  return ON_Interval(l_t.front(), l_t.back());
}

bool ON_PolyCurve::IsValid() const {
  if (a_segments.empty()) return false;
  for (const auto& l_segment : a_segments)
    if (!l_segment->IsValid() && !isPointPiece(*l_segment)) return false;
  return true;
}

ON_3dPoint ON_PolyCurve::PointAt(double p_t) const {
  std::vector<double> l_t = SegmentParameters();
  if (l_t.empty()) return ON_3dPoint(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE);
  double l_u = std::min(std::max(p_t, l_t.front()), l_t.back());
  // A parameter exactly on a joint belongs to the earlier segment. With joints 1, 3, 8 and a
  // second domain of [0,5], parameter 3 is the end of the first segment and 4 maps to 1 in the
  // second.
  std::size_t l_i = 0;
  while (l_i + 1 < a_segments.size() && l_u > l_t[l_i + 1]) ++l_i;
  const ON_Curve& l_segment = *a_segments[l_i];
  return l_segment.PointAt(l_segment.Domain()[0] + (l_u - l_t[l_i]));
}

bool ON_PolyCurve::IsArc(const ON_Plane* p_plane, ON_Arc* p_arc, double p_tolerance) const {
  if (!IsValid()) return false;
  // One straight segment rules out an arc, even if it is short enough for its samples to stay
  // within tolerance of a circle.
  for (const auto& l_segment : a_segments)
    if (l_segment->IsLinear(p_tolerance)) return false;
  std::vector<ON_3dPoint> l_points;
  for (const auto& l_segment : a_segments) {
    std::vector<ON_3dPoint> l_s = l_segment->Sample(48);
    // Each later segment drops its first sample, which stands for the same joint as the last one
    // before it. Two segments give 49 + 48 = 97 points.
    l_points.insert(l_points.end(), l_points.empty() ? l_s.begin() : l_s.begin() + 1, l_s.end());
  }
  return samplesOnArc(l_points, IsClosed(), p_plane, p_arc, p_tolerance);
}

ON_BoundingBox ON_PolyCurve::BoundingBox() const {
  ON_BoundingBox l_box;
  for (const auto& l_segment : a_segments) l_box.Union(l_segment->BoundingBox());
  return l_box;
}

bool ON_PolyCurve::TransformGeometry(const ON_Xform& p_xform) {
  for (const auto& l_segment : a_segments)
    if (!l_segment->Transform(p_xform)) return false;
  return true;
}
