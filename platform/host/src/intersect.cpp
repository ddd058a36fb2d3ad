/*
 * Finds the curves where two breps meet by taking them face by face, with a flat face acting as
 * the cutter in each pair that is computed. A brep that is a single plane region cuts the faces of
 * the other directly; otherwise faces are paired, and pairs whose boxes lie apart are passed over.
 * cutFace picks the routine for the shape being cut, which works out the line, circle or ellipse
 * in the cutter's plane, tests or clips it with Region, and appends the result to one shared list.
 * A combination that is not handled throws UnsupportedCut, so the caller gets an exception and not
 * a partial list.
 */
#include "intersect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace pf {

namespace {

using Face = ON_Brep::Face;
using FaceKind = ON_Brep::FaceKind;

// Points of an ellipse polyline; the last repeats the first.
constexpr int g_ellipsePoints = 64;

ON_3dVector unit(ON_3dVector p_vector) {
  p_vector.Unitize();
  return p_vector;
}

// A unit vector normal to p_vector.
ON_3dVector normalTo(const ON_3dVector& p_vector) {
  // The axis of the smallest component is the one furthest from parallel to p_vector, which keeps
  // the cross product well away from zero. For (0,0,1) the x axis is chosen and the result is
  // (0,1,0).
  ON_3dVector const l_axis = std::fabs(p_vector.x) <= std::fabs(p_vector.y) &&
                                     std::fabs(p_vector.x) <= std::fabs(p_vector.z)
                                 ? ON_3dVector(1, 0, 0)
                             : std::fabs(p_vector.y) <= std::fabs(p_vector.z)
                                 ? ON_3dVector(0, 1, 0)
                                 : ON_3dVector(0, 0, 1);
  return unit(ON_CrossProduct(p_vector, l_axis));
}

// Parameter intervals, sorted and disjoint.
using Intervals = std::vector<ON_Interval>;

// Tests each pair of intervals, so {[0,4],[6,10]} with {[3,7]} gives {[3,4],[6,7]}. Intervals that
// merely touch yield one of zero length, which addSegments drops later.
Intervals intersection(const Intervals& p_a, const Intervals& p_b) {
  Intervals l_out;
  for (const ON_Interval& l_a : p_a)
    for (const ON_Interval& l_b : p_b) {
      double const l_from = std::max(l_a[0], l_b[0]);
      double const l_to = std::min(l_a[1], l_b[1]);
      if (l_from <= l_to) l_out.emplace_back(l_from, l_to);
    }
  std::sort(l_out.begin(), l_out.end(),
            [](const ON_Interval& p_x, const ON_Interval& p_y) { return p_x[0] < p_y[0]; });
  return l_out;
}

// The plane region of a face: its plane and the test of a point of the plane.
class Region {
 public:
  // Keeps a reference to p_face, so the face must outlive the Region. An empty polygon means a
  // disc or ring given by the two radii, and then no side normals are built.
  Region(const Face& p_face, double p_tolerance) : a_face(p_face), a_tolerance(p_tolerance) {
    const std::vector<ON_3dPoint>& l_polygon = p_face.polygon;
    if (l_polygon.empty()) return;
    // Inward normals of the sides; a concave polygon is refused.
    ON_3dVector const l_normal = unit(p_face.plane.zaxis);
    // The sign of the first corner that really turns; corners in a straight line give zero and are
    // passed over. A later corner turning the other way means the polygon is concave, which the
    // half-plane tests below could not describe.
    double l_turn = 0;
    std::size_t const l_count = l_polygon.size();
    for (std::size_t i = 0; i < l_count; ++i) {
      ON_3dVector const l_side = l_polygon[(i + 1) % l_count] - l_polygon[i];
      ON_3dVector const l_next = l_polygon[(i + 2) % l_count] - l_polygon[(i + 1) % l_count];
      double const l_cross = ON_DotProduct(ON_CrossProduct(l_side, l_next), l_normal);
      if (l_turn == 0) l_turn = l_cross;
      if (l_cross * l_turn < 0) throw UnsupportedCut("Intersect: unsupported concave plane region");
    }
    for (std::size_t i = 0; i < l_count; ++i) {
      // Normal cross side points inward when the corners run counter-clockwise about the normal:
      // with normal z and side x it gives y. A clockwise polygon has a negative l_turn and needs
      // the flip.
      ON_3dVector l_inward = ON_CrossProduct(l_normal, l_polygon[(i + 1) % l_count] - l_polygon[i]);
      if (l_turn < 0) l_inward = -l_inward;
      a_inward.push_back(unit(l_inward));
    }
  }

  const ON_Plane& plane() const { return a_face.plane; }

  // A point of the plane lies in the region (within the tolerance).
  bool contains(const ON_3dPoint& p_point) const {
    // Only the distance from the plane's origin is measured here, so the point must already lie in
    // the plane.
    if (a_face.polygon.empty()) {
      double const l_distance = p_point.DistanceTo(a_face.plane.origin);
      return l_distance <= a_face.outerRadius + a_tolerance &&
             l_distance >= a_face.innerRadius - a_tolerance;
    }
    // a_inward[i] belongs to the side starting at polygon[i]. As it is a unit vector, the product
    // is the distance inside that side, and one side missed by more than the tolerance settles the
    // answer.
    for (std::size_t i = 0; i < a_inward.size(); ++i)
      if (ON_DotProduct(a_inward[i], p_point - a_face.polygon[i]) < -a_tolerance) return false;
    return true;
  }

  // The parameters of p_range where the line p_from + t p_direction (in the plane, p_direction
  // a unit vector) lies in the region, its border exactly.
  Intervals along(const ON_3dPoint& p_from, const ON_3dVector& p_direction,
                  const ON_Interval& p_range) const {
    if (!a_face.polygon.empty()) {
      // Clips the range against one side after another. The distance inside a side is l_value + t
      // * l_rate, so a positive rate raises the lower bound and a negative one reduces the upper.
      // Starting 2 outside with rate 0.5, the line enters at t = 4.
      double l_low = p_range[0], l_high = p_range[1];
      for (std::size_t i = 0; i < a_inward.size() && l_low <= l_high; ++i) {
        double const l_rate = ON_DotProduct(a_inward[i], p_direction);
        double const l_value = ON_DotProduct(a_inward[i], p_from - a_face.polygon[i]);
        // The line runs parallel to this side, so it is wholly inside or outside it, and dividing
        // by the rate would be meaningless.
        if (std::fabs(l_rate) < 1e-15) {
          if (l_value < 0) return {};
        } else if (l_rate > 0) {
          l_low = std::max(l_low, -l_value / l_rate);
        } else {
          l_high = std::min(l_high, -l_value / l_rate);
        }
      }
      if (l_low > l_high) return {};
      return {ON_Interval(l_low, l_high)};
    }
    // |q + t d| between the radii, with q the start seen from the centre.
    ON_3dVector const l_q = p_from - a_face.plane.origin;
    double const l_b = ON_DotProduct(l_q, p_direction);
    double const l_c = ON_DotProduct(l_q, l_q);
    // Solves t² + 2bt + c - r² = 0, which has leading coefficient 1 because p_direction is a unit
    // vector. With b = -5, c = 34 and radius 5 the root is 4 and the interval [1,9]. A negative
    // discriminant means the line misses the circle.
    auto l_within = [&](double p_radius) -> std::optional<ON_Interval> {
      double const l_disc = l_b * l_b - (l_c - p_radius * p_radius);
      if (l_disc < 0) return std::nullopt;
      double const l_root = std::sqrt(l_disc);
      return ON_Interval(-l_b - l_root, -l_b + l_root);
    };
    std::optional<ON_Interval> const l_outer = l_within(a_face.outerRadius);
    if (!l_outer) return {};
    Intervals l_disc = intersection({*l_outer}, {p_range});
    if (a_face.innerRadius <= 0) return l_disc;
    std::optional<ON_Interval> const l_hole = l_within(a_face.innerRadius);
    if (!l_hole) return l_disc;
    // What lies outside the hole is two half-infinite intervals, so a line across a ring can give
    // two pieces. A line through the centre, starting on the outer radius 5 with a hole of radius
    // 2, gives [0,3] and [7,10].
    double const l_infinity = std::numeric_limits<double>::infinity();
    return intersection(
        l_disc, {ON_Interval(-l_infinity, (*l_hole)[0]), ON_Interval((*l_hole)[1], l_infinity)});
  }

 private:
  const Face& a_face;
  double a_tolerance;
  std::vector<ON_3dVector> a_inward;
};

using Curves = std::vector<std::unique_ptr<ON_Curve>>;

// The segments of a line inside the cutting region (and the range).
void addSegments(Curves& p_curves, const Intervals& p_intervals, const ON_3dPoint& p_from,
                 const ON_3dVector& p_direction, double p_tolerance) {
  // The direction is a unit vector, so an interval's width is the segment's length. Mere touches,
  // such as a line through a corner, are dropped here.
  for (const ON_Interval& l_interval : p_intervals)
    if (l_interval[1] - l_interval[0] > p_tolerance)
      p_curves.push_back(std::make_unique<ON_LineCurve>(p_from + p_direction * l_interval[0],
                                                        p_from + p_direction * l_interval[1]));
}

// A closed cut is kept inside the cutting region, dropped outside it.
void addClosed(Curves& p_curves, std::unique_ptr<ON_Curve> p_curve, const Region& p_cutter,
               const char* p_what) {
  // Judged on sampled points: none inside drops the curve, all inside keeps it whole. A mixture
  // would need the curve trimmed into arcs, which is not supported, so it throws.
  int l_inside = 0;
  std::vector<ON_3dPoint> const l_points = p_curve->Sample(g_ellipsePoints);
  for (const ON_3dPoint& l_point : l_points) l_inside += p_cutter.contains(l_point) ? 1 : 0;
  if (l_inside == 0) return;
  if (l_inside != static_cast<int>(l_points.size()))
    throw UnsupportedCut(std::string("Intersect: unsupported ") + p_what +
                         " partly outside the plane region");
  p_curves.push_back(std::move(p_curve));
}

void cutPlane(Curves& p_curves, const Region& p_cutter, const Region& p_face, double p_extent,
              double p_tolerance) {
  ON_3dVector const l_n1 = unit(p_cutter.plane().zaxis);
  ON_3dVector const l_n2 = unit(p_face.plane().zaxis);
  // The direction of the line shared by both planes; its length is the sine of the angle between
  // them. The check for a tiny sine must precede the divisions below.
  ON_3dVector const l_direction = ON_CrossProduct(l_n1, l_n2);
  double const l_sine = l_direction.Length();
  if (l_sine < 1e-12) return;  // parallel or coplanar: no chord
  double const l_h1 = ON_DotProduct(l_n1, ON_3dVector(p_cutter.plane().origin));
  double const l_h2 = ON_DotProduct(l_n2, ON_3dVector(p_face.plane().origin));
  double const l_cos = ON_DotProduct(l_n1, l_n2);
  // A combination of the two normals that satisfies both plane equations, and hence the point of
  // the line nearest the world origin. For z = 2 and x = 3 it is (3,0,2). The symmetric range of
  // p_extent relies on parameter 0 lying there.
  ON_3dPoint const l_point =
      ON_3dPoint(0, 0, 0) +
      (l_n1 * (l_h1 - l_h2 * l_cos) + l_n2 * (l_h2 - l_h1 * l_cos)) / (l_sine * l_sine);
  ON_3dVector const l_unit = l_direction / l_sine;
  ON_Interval const l_range(-p_extent, p_extent);
  addSegments(p_curves,
              intersection(p_cutter.along(l_point, l_unit, l_range),
                           p_face.along(l_point, l_unit, l_range)),
              l_point, l_unit, p_tolerance);
}

// Splits on the angle between the plane's normal and the axis: nearly along it gives a circle,
// across it gives straight lines, anything else an ellipse. The axis segment must have a length,
// since it is divided by.
void cutCylinder(Curves& p_curves, const Region& p_cutter, const Face& p_face, double p_tolerance) {
  ON_3dPoint const& l_origin = p_cutter.plane().origin;
  ON_3dVector const l_normal = unit(p_cutter.plane().zaxis);
  ON_3dPoint const l_from = p_face.axisSegment.from;
  ON_3dVector const l_axis = p_face.axisSegment.to - l_from;
  double const l_length = l_axis.Length();
  ON_3dVector const l_d = l_axis / l_length;
  double const l_r = p_face.radius;
  double const l_cos = ON_DotProduct(l_normal, l_d);
  // Signed distance of the plane from the start of the axis, measured along the normal.
  double const l_height = ON_DotProduct(l_normal, l_origin - l_from);
  // Along the normal: the ellipse is a circle within the tolerance.
  if (l_r * (1.0 / std::fabs(l_cos) - 1.0) <= p_tolerance) {
    double const l_t = l_height / l_cos;
    if (l_t < -p_tolerance || l_t > l_length + p_tolerance) return;
    // A plane up to the tolerance beyond an end still cuts; clamping puts the circle exactly on
    // that end.
    ON_3dPoint const l_centre = l_from + l_d * std::clamp(l_t, 0.0, l_length);
    addClosed(p_curves, std::make_unique<ON_ArcCurve>(ON_Circle(ON_Plane(l_centre, l_d), l_r)),
              p_cutter, "circle");
    return;
  }
  // Must come before the oblique case, which divides by l_cos.
  if (std::fabs(l_cos) < 1e-12) {
    // Parallel to the axis: the lines at distance r from it.
    double const l_offset = -l_height;  // of the axis above the plane
    if (std::fabs(l_offset) > l_r + p_tolerance) return;
    ON_3dVector const l_across = unit(ON_CrossProduct(l_normal, l_d));
    // The start of the axis dropped onto the plane; the cut lines lie on either side of it.
    ON_3dPoint const l_foot = l_from - l_normal * l_offset;
    // Half the chord of the circular section: radius 5 at offset 3 gives 4. The offset may exceed
    // the radius by the tolerance, so the value under the root is held at zero or more.
    double const l_half = std::sqrt(std::max(0.0, l_r * l_r - l_offset * l_offset));
    std::vector<ON_3dPoint> l_starts{l_foot + l_across * l_half};
    // At a tangent plane the two lines coincide, and only one is added.
    if (l_half > p_tolerance) l_starts.push_back(l_foot - l_across * l_half);
    for (const ON_3dPoint& l_start : l_starts)
      addSegments(p_curves, p_cutter.along(l_start, l_d, ON_Interval(0.0, l_length)), l_start, l_d,
                  p_tolerance);
    return;
  }
  // Oblique: the ellipse, whole within the segment or not at all.
  ON_3dVector const l_e1 = normalTo(l_d);
  // l_e1, l_e2 and l_d form a perpendicular unit frame, so the angle runs round the cylinder and t
  // along its axis.
  ON_3dVector const l_e2 = ON_CrossProduct(l_d, l_e1);
  ON_Polyline l_points;
  int l_before = 0, l_after = 0;
  // Computes 63 distinct points; the closing copy of the first makes 64.
  for (int k = 0; k < g_ellipsePoints - 1; ++k) {
    double const l_angle = 2.0 * ON_PI * k / (g_ellipsePoints - 1);
    ON_3dVector const l_radial = (l_e1 * std::cos(l_angle) + l_e2 * std::sin(l_angle)) * l_r;
    // Slides the point along the axis until it lies in the plane, where the normal components of
    // l_radial and l_d * t add up to l_height.
    double const l_t = (l_height - ON_DotProduct(l_normal, l_radial)) / l_cos;
    if (l_t < -p_tolerance) ++l_before;
    if (l_t > l_length + p_tolerance) ++l_after;
    l_points.Append(l_from + l_radial + l_d * l_t);
  }
  // With the whole ellipse beyond the same end there is no cut. If only some points are beyond an
  // end, the true curve would be an open arc, which is refused.
  if (l_before == g_ellipsePoints - 1 || l_after == g_ellipsePoints - 1) return;
  if (l_before || l_after)
    throw UnsupportedCut("Intersect: unsupported oblique cut through the end of a cylinder");
  l_points.Append(l_points[0]);
  addClosed(p_curves, std::make_unique<ON_PolylineCurve>(l_points), p_cutter, "ellipse");
}

void cutTorus(Curves& p_curves, const Region& p_cutter, const Face& p_face, double p_tolerance) {
  ON_3dPoint const& l_origin = p_cutter.plane().origin;
  ON_3dVector const l_normal = unit(p_cutter.plane().zaxis);
  // A plane that misses the torus segment's box cuts nothing.
  ON_Brep l_alone;
  l_alone.AddFace(p_face);
  ON_BoundingBox const l_box = l_alone.BoundingBox();
  // Range of signed distances from the plane over the box's corners, the bits of i choosing
  // minimum or maximum on each axis. The early return comes before the axis check so that a plane
  // far from the torus is not refused for its angle.
  double l_low = 0, l_high = 0;
  for (int i = 0; i < 8; ++i) {
    ON_3dPoint const l_corner((i & 1) ? l_box.m_max.x : l_box.m_min.x,
                              (i & 2) ? l_box.m_max.y : l_box.m_min.y,
                              (i & 4) ? l_box.m_max.z : l_box.m_min.z);
    double const l_side = ON_DotProduct(l_normal, l_corner - l_origin);
    l_low = i ? std::min(l_low, l_side) : l_side;
    l_high = i ? std::max(l_high, l_side) : l_side;
  }
  if (l_low > p_tolerance || l_high < -p_tolerance) return;
  ON_3dVector const l_axis = unit(p_face.axis);
  // Only a plane containing the torus axis cuts the tube in plain circles: its normal must be
  // perpendicular to the axis and the centre must lie in it.
  if (std::fabs(ON_DotProduct(l_normal, l_axis)) > 1e-9 ||
      std::fabs(ON_DotProduct(l_normal, p_face.centre - l_origin)) > p_tolerance)
    throw UnsupportedCut("Intersect: unsupported cut of a torus by a plane off its axis");
  // Removes the part along the axis, leaving the direction from which the sweep angle is measured.
  ON_3dVector const l_start = unit(p_face.start - l_axis * ON_DotProduct(p_face.start, l_axis));
  // The plane meets the full torus on two opposite sides of the axis, along this direction and its
  // negative; each is tested against the sweep separately.
  ON_3dVector const l_across = unit(ON_CrossProduct(l_normal, l_axis));
  // The tolerance as an angle on the major circle: 0.01 at major radius 10 is 0.001 radians.
  double const l_slack = p_tolerance / p_face.majorRadius;
  for (ON_3dVector const& l_toward : {l_across, -l_across}) {
    double l_angle = std::atan2(ON_DotProduct(ON_CrossProduct(l_start, l_toward), l_axis),
                                ON_DotProduct(l_start, l_toward));
    // atan2 gives negative angles for the half turn behind the start, while the sweep is compared
    // from zero upwards. With a sweep of a quarter turn, a direction at 45 degrees is kept and its
    // opposite at 225 is skipped.
    if (l_angle < 0) l_angle += 2.0 * ON_PI;
    // The second test catches directions just before the start, which the shift above has moved to
    // nearly a full turn.
    bool const l_within = l_angle <= p_face.sweep + l_slack || l_angle >= 2.0 * ON_PI - l_slack;
    if (!l_within) continue;
    ON_3dPoint const l_centre = p_face.centre + l_toward * p_face.majorRadius;
    // The tube's direction at this place, used as the circle's normal. It is parallel to the
    // cutter's normal, so the circle lies in the cutting plane.
    ON_3dVector const l_tangent = ON_CrossProduct(l_axis, l_toward);
    addClosed(
        p_curves,
        std::make_unique<ON_ArcCurve>(ON_Circle(ON_Plane(l_centre, l_tangent), p_face.minorRadius)),
        p_cutter, "circle");
  }
}

}  // namespace

// The result both steers cutBreps and names the pair in its error message, so changing "plane
// region" here would break that dispatch.
std::string brepKind(const ON_Brep& p_brep) {
  if (p_brep.FaceCount() == 1 && p_brep.m_faces[0].kind == FaceKind::plane_region)
    return "plane region";
  bool l_cylinder = false, l_torus = false;
  for (const Face& l_face : p_brep.m_faces) {
    l_cylinder = l_cylinder || l_face.kind == FaceKind::cylinder;
    l_torus = l_torus || l_face.kind == FaceKind::torus;
  }
  // Flat faces do not affect the name: cylinders without tori make a tube, tori without cylinders
  // a bend. Both together, or neither, give "brep".
  if (l_cylinder != l_torus) return l_cylinder ? "tube" : "bend";
  return "brep";
}

namespace {

// Puts the face alone in a temporary brep to reuse the brep's own box computation.
ON_BoundingBox faceBox(const Face& p_face) {
  ON_Brep l_alone;
  l_alone.AddFace(p_face);
  return l_alone.BoundingBox();
}

// A gap wider than the tolerance on a single axis is enough. Touching boxes are not apart, so
// their faces still get compared.
bool apart(const ON_BoundingBox& p_a, const ON_BoundingBox& p_b, double p_tolerance) {
  return p_a.m_min.x > p_b.m_max.x + p_tolerance || p_b.m_min.x > p_a.m_max.x + p_tolerance ||
         p_a.m_min.y > p_b.m_max.y + p_tolerance || p_b.m_min.y > p_a.m_max.y + p_tolerance ||
         p_a.m_min.z > p_b.m_max.z + p_tolerance || p_b.m_min.z > p_a.m_max.z + p_tolerance;
}

bool parallel(const ON_3dVector& p_a, const ON_3dVector& p_b) {
  // Compares the sine of the angle, so opposite directions count as parallel too.
  return ON_CrossProduct(unit(p_a), unit(p_b)).Length() < 1e-12;
}

// Two curved faces that share their axis (cylinders) or their axis, centre and major radius
// (tori) meet in no curve: they are apart or they overlap.
bool coaxial(const Face& p_a, const Face& p_b, double p_tolerance) {
  if (p_a.kind == FaceKind::cylinder && p_b.kind == FaceKind::cylinder) {
    ON_3dVector const l_a = p_a.axisSegment.to - p_a.axisSegment.from;
    ON_3dVector const l_b = p_b.axisSegment.to - p_b.axisSegment.from;
    ON_3dVector const l_offset = p_b.axisSegment.from - p_a.axisSegment.from;
    // The cross product's length is the distance of the second axis from the first. Radii and
    // positions along the axis are not compared.
    return parallel(l_a, l_b) && ON_CrossProduct(l_offset, unit(l_a)).Length() <= p_tolerance;
  }
  if (p_a.kind == FaceKind::torus && p_b.kind == FaceKind::torus)
    return parallel(p_a.axis, p_b.axis) && p_a.centre.DistanceTo(p_b.centre) <= p_tolerance &&
           std::fabs(p_a.majorRadius - p_b.majorRadius) <= p_tolerance;
  // A cylinder with a torus ends here, and cutBreps then refuses the pair if their boxes meet.
  return false;
}

// The curves where the plane region p_cutter cuts the face p_face.
void cutFace(Curves& p_curves, const Region& p_cutter, const Face& p_face, double p_extent,
             double p_tolerance) {
  // A flat face needs its own Region, as the chord is clipped to both faces; building it throws if
  // the polygon is concave.
  switch (p_face.kind) {
    case FaceKind::plane_region:
      cutPlane(p_curves, p_cutter, Region(p_face, p_tolerance), p_extent, p_tolerance);
      break;
    case FaceKind::cylinder:
      cutCylinder(p_curves, p_cutter, p_face, p_tolerance);
      break;
    case FaceKind::torus:
      cutTorus(p_curves, p_cutter, p_face, p_tolerance);
      break;
  }
}

// Chords run at most across both boxes.
double extentOf(const ON_Brep& p_a, const ON_Brep& p_b) {
  // cutPlane measures from the point of its line nearest the world origin, so the reach must
  // include the boxes' distance from that origin as well as their size. A box from (0,0,0) to
  // (3,4,0) gives 5 + 5 + 0 + 1 = 11.
  ON_BoundingBox l_box = p_a.BoundingBox();
  l_box.Union(p_b.BoundingBox());
  return l_box.m_max.DistanceTo(l_box.m_min) + ON_3dVector(l_box.m_max).Length() +
         ON_3dVector(l_box.m_min).Length() + 1.0;
}

}  // namespace

std::vector<std::unique_ptr<ON_Curve>> cutByPlaneRegion(const ON_Brep& p_region,
                                                        const ON_Brep& p_other,
                                                        double p_tolerance) {
  // Only the first face is used as the cutter, and at() throws if the brep has none.
  Region const l_cutter(p_region.m_faces.at(0), p_tolerance);
  double const l_extent = extentOf(p_region, p_other);
  Curves l_curves;
  for (const Face& l_face : p_other.m_faces)
    cutFace(l_curves, l_cutter, l_face, l_extent, p_tolerance);
  return l_curves;
}

std::vector<std::unique_ptr<ON_Curve>> cutBreps(const ON_Brep& p_first, const ON_Brep& p_second,
                                                double p_tolerance) {
  // When both are plane regions the first one cuts. These paths skip the box test and hand each
  // face of the other brep to cutFace.
  if (brepKind(p_first) == "plane region") return cutByPlaneRegion(p_first, p_second, p_tolerance);
  if (brepKind(p_second) == "plane region") return cutByPlaneRegion(p_second, p_first, p_tolerance);
  double const l_extent = extentOf(p_first, p_second);
  Curves l_curves;
  for (const Face& l_a : p_first.m_faces)
    for (const Face& l_b : p_second.m_faces) {
      // Discarding distant pairs first also keeps them from raising errors, for a concave face or
      // for two curved faces that come nowhere near each other.
      if (apart(faceBox(l_a), faceBox(l_b), p_tolerance)) continue;
      // At least one face of a pair must be flat to serve as the cutter. Two curved faces add
      // nothing when coaxial and otherwise stop the whole computation.
      if (l_a.kind == FaceKind::plane_region)
        cutFace(l_curves, Region(l_a, p_tolerance), l_b, l_extent, p_tolerance);
      else if (l_b.kind == FaceKind::plane_region)
        cutFace(l_curves, Region(l_b, p_tolerance), l_a, l_extent, p_tolerance);
      else if (!coaxial(l_a, l_b, p_tolerance))
        throw UnsupportedCut("Intersect: unsupported pair " + brepKind(p_first) + " x " +
                             brepKind(p_second));
    }
  return l_curves;
}

}  // namespace pf
