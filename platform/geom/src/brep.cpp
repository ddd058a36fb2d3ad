// Analytic breps: edges, naked edges, exact boxes, similarity transforms and the builders.
#include <platform/on/brep.h>

#include <algorithm>
#include <cmath>

ON_OBJECT_IMPLEMENT(ON_Brep, ON_Geometry, "3618C1CC-C441-4D29-8B32-51E7A0D78DF0");

namespace {

// Takes its argument by value, so the caller's vector keeps its length.
ON_3dVector unit(ON_3dVector p_v) {
  p_v.Unitize();
  return p_v;
}

// The circle of a torus cross-section at angle p_angle of the sweep.
ON_Circle torusSection(const ON_Brep::Face& p_face, double p_angle) {
  ON_3dVector l_n = unit(p_face.axis);
  ON_3dVector l_d = unit(p_face.start);
  ON_3dVector l_e = ON_CrossProduct(l_n, l_d);
  // Angle 0 gives the start direction and a quarter turn gives axis cross start, so the sweep runs
  // counterclockwise about the axis.
  ON_3dVector l_radial = std::cos(p_angle) * l_d + std::sin(p_angle) * l_e;
  ON_3dPoint l_centre = p_face.centre + p_face.majorRadius * l_radial;
  // The radial direction and the axis span the section plane, which therefore cuts the tube
  // squarely.
  ON_Plane l_plane(l_centre, l_radial, l_n);
  return ON_Circle(l_plane, p_face.minorRadius);
}

bool samePoint(const ON_3dPoint& p_a, const ON_3dPoint& p_b, double p_tolerance) {
  return p_a.DistanceTo(p_b) <= p_tolerance;
}

// Decides whether two edges coincide as shapes, whatever their direction. Lines match with their
// ends swapped too, since neighbouring faces may walk a common edge in opposite senses.
bool sameEdge(const ON_Brep::Edge& p_a, const ON_Brep::Edge& p_b, double p_tolerance) {
  if (p_a.kind != p_b.kind) return false;
  if (p_a.kind == ON_Brep::EdgeKind::line)
    return (samePoint(p_a.line.from, p_b.line.from, p_tolerance) &&
            samePoint(p_a.line.to, p_b.line.to, p_tolerance)) ||
           (samePoint(p_a.line.from, p_b.line.to, p_tolerance) &&
            samePoint(p_a.line.to, p_b.line.from, p_tolerance));
  const ON_Circle& l_a = p_a.circle;
  const ON_Circle& l_b = p_b.circle;
  if (!samePoint(l_a.Center(), l_b.Center(), p_tolerance) ||
      std::fabs(l_a.Radius() - l_b.Radius()) > p_tolerance)
    return false;
  // Same plane: the normals are parallel (either direction), compared through the offset a
  // circle point would have, so the test is a length within the tolerance.
  ON_3dVector l_cross = ON_CrossProduct(unit(l_a.Normal()), unit(l_b.Normal()));
  // The cross product of unit normals has the sine of the tilt as its length, and multiplying by
  // the radius turns that into a distance. A tilt of 0.001 radians at radius 100 is a deviation of
  // 0.1, so large circles must agree more closely in angle. Opposite normals give zero and match.
  return l_cross.Length() * l_a.Radius() <= p_tolerance;
}

// Extremes of A cos t + B sin t over [p_t0, p_t1].
void cosineRange(double p_a, double p_b, double p_t0, double p_t1, double& p_min, double& p_max) {
  auto l_value = [&](double t) { return p_a * std::cos(t) + p_b * std::sin(t); };
  // The ends of the interval are always candidates; an interior peak or trough can only widen this
  // range.
  p_min = std::min(l_value(p_t0), l_value(p_t1));
  p_max = std::max(l_value(p_t0), l_value(p_t1));
  // With both coefficients zero the function is constantly zero and the end values are already the
  // answer.
  if (p_a == 0.0 && p_b == 0.0) return;
  double l_phase = std::atan2(p_b, p_a);  // maximum at l_phase, minimum at l_phase + pi
  double l_amplitude = std::hypot(p_a, p_b);
  for (int l_k = 0; l_k < 2; ++l_k) {
    // The remainder from std::fmod keeps the sign of its first argument, so the reduction below
    // adds a full turn and reduces again. With p_t0 at 0, a phase of -pi/2 becomes 3pi/2.
    double l_t = l_phase + l_k * ON_PI;
    // Bring into [p_t0, p_t0 + 2 pi).
    l_t = p_t0 + std::fmod(std::fmod(l_t - p_t0, ON_2PI) + ON_2PI, ON_2PI);
    // A peak or trough counts only if it falls inside the interval. For A = 0, B = 1 over [0, pi],
    // the peak at pi/2 raises the maximum to 1, while the trough at 3pi/2 is outside and the
    // minimum stays at about 0.
    if (l_t <= p_t1) {
      if (l_k == 0)
        p_max = l_amplitude;
      else
        p_min = -l_amplitude;
    }
  }
}

// Computes the box of one face from its analytic description rather than from sampled points, so
// the curved kinds are bounded by their true extremes.
ON_BoundingBox faceBox(const ON_Brep::Face& p_face) {
  ON_BoundingBox l_box;
  switch (p_face.kind) {
    // A polygon is bounded by its vertices. Otherwise the outer circle is enough, because the hole
    // lies within it.
    case ON_Brep::FaceKind::plane_region:
      if (!p_face.polygon.empty())
        l_box.Set(p_face.polygon.data(), static_cast<int>(p_face.polygon.size()));
      else
        l_box = ON_Circle(p_face.plane, p_face.outerRadius).BoundingBox();
      break;
    // The wall consists of straight segments between the two end circles, so the boxes of those
    // circles together bound it.
    case ON_Brep::FaceKind::cylinder: {
      ON_3dVector l_n = p_face.axisSegment.Direction();
      ON_Plane l_p0(p_face.axisSegment.from, l_n);
      ON_Plane l_p1(p_face.axisSegment.to, l_n);
      l_box = ON_Circle(l_p0, p_face.radius).BoundingBox();
      l_box.Union(ON_Circle(l_p1, p_face.radius).BoundingBox());
      break;
    }
    case ON_Brep::FaceKind::torus: {
      // Point = c + (R + r cos f) u(t) + r sin f n, with u(t) = d cos t + e sin t. For each
      // coordinate k the extreme over f is R u_k + r sqrt(u_k^2 + n_k^2) (resp. minus), which
      // grows with u_k when R > r: the extremes come from the extremes of u_k over the sweep.
      ON_3dVector l_n = unit(p_face.axis);
      ON_3dVector l_d = unit(p_face.start);
      ON_3dVector l_e = ON_CrossProduct(l_n, l_d);
      double l_R = p_face.majorRadius;
      double l_r = p_face.minorRadius;
      ON_3dPoint l_min, l_max;
      for (int l_k = 0; l_k < 3; ++l_k) {
        double l_umin, l_umax;
        // The pair of direction components for this coordinate are the cosine and sine
        // coefficients of u_k. With axis z, start x, R = 10, r = 2 and a half-turn sweep, x runs
        // from -12 to 12, y from 0 to 12 and z from -2 to 2.
        cosineRange(l_d[l_k], l_e[l_k], 0.0, p_face.sweep, l_umin, l_umax);
        auto l_high = [&](double u) {
          return l_R * u + l_r * std::sqrt(u * u + l_n[l_k] * l_n[l_k]);
        };
        auto l_low = [&](double u) {
          return l_R * u - l_r * std::sqrt(u * u + l_n[l_k] * l_n[l_k]);
        };
        l_min[l_k] = p_face.centre[l_k] + l_low(l_umin);
        l_max[l_k] = p_face.centre[l_k] + l_high(l_umax);
      }
      l_box = ON_BoundingBox(l_min, l_max);
      break;
    }
  }
  return l_box;
}

// The linear part of p_xform as s Q with Q orthogonal; false for anything else.
bool similarityOf(const ON_Xform& p_xform, double& p_scale, double& p_determinant) {
  const auto& l_m = p_xform.m_xform;
  // Exact comparison is intended for affine matrices, whose last row is 0 0 0 1; a projective or
  // otherwise weighted matrix is refused.
  if (l_m[3][0] != 0.0 || l_m[3][1] != 0.0 || l_m[3][2] != 0.0 || l_m[3][3] != 1.0) return false;
  ON_3dVector l_col[3];
  for (int l_j = 0; l_j < 3; ++l_j) l_col[l_j] = ON_3dVector(l_m[0][l_j], l_m[1][l_j], l_m[2][l_j]);
  double l_s2 = l_col[0] * l_col[0];
  // Writing the test as a negated greater-than also rejects NaN, which fails every ordered
  // comparison.
  if (!(l_s2 > 0.0) || !std::isfinite(l_s2)) return false;
  // Columns orthogonal and of equal length, relative to the squared scale.
  double l_tol = ON_SQRT_EPSILON * l_s2;
  for (int l_i = 0; l_i < 3; ++l_i)
    for (int l_j = l_i; l_j < 3; ++l_j) {
      // The inner loop starts at l_i, so equal indices check column length and unequal ones check
      // orthogonality. Scaling by (2, 2, 1) has squared lengths 4, 4 and 1, and fails because 1
      // differs from 4.
      double l_dot = l_col[l_i] * l_col[l_j];
      double l_expected = l_i == l_j ? l_s2 : 0.0;
      if (std::fabs(l_dot - l_expected) > l_tol) return false;
    }
  p_scale = std::sqrt(l_s2);
  // The sign tells a mirror from a rotation, which the dot products above cannot do. Both outputs
  // are written only on success.
  p_determinant = ON_TripleProduct(l_col[0], l_col[1], l_col[2]);
  return true;
}

// Describes a disc, or a ring when the inner radius is positive. The polygon stays empty, and that
// emptiness is what the other methods use to recognise a circular outline.
ON_Brep::Face planeRegion(const ON_Plane& p_plane, double p_outer, double p_inner) {
  ON_Brep::Face l_face;
  l_face.kind = ON_Brep::FaceKind::plane_region;
  l_face.plane = p_plane;
  l_face.outerRadius = p_outer;
  l_face.innerRadius = p_inner;
  return l_face;
}

// Points must follow the outline in order, since Edges() joins each one to the next and the last
// to the first.
ON_Brep::Face polygonRegion(const ON_Plane& p_plane, std::vector<ON_3dPoint> p_points) {
  ON_Brep::Face l_face;
  l_face.kind = ON_Brep::FaceKind::plane_region;
  l_face.plane = p_plane;
  l_face.polygon = std::move(p_points);
  return l_face;
}

// Covers the side wall only; the end discs have to be added as separate plane regions.
ON_Brep::Face cylinder(const ON_Line& p_axis, double p_radius) {
  ON_Brep::Face l_face;
  l_face.kind = ON_Brep::FaceKind::cylinder;
  l_face.axisSegment = p_axis;
  l_face.radius = p_radius;
  return l_face;
}

}  // namespace

// Checks each face on its own and not how faces meet, so an open shape can pass; NakedEdges()
// answers that question. A brep without faces is invalid, which is how the builders report
// rejected arguments.
bool ON_Brep::IsValid() const {
  if (m_faces.empty()) return false;
  for (const Face& l_face : m_faces) {
    switch (l_face.kind) {
      case FaceKind::plane_region:
        if (!l_face.plane.IsValid()) return false;
        // The radii are checked only for circular outlines, while a polygon needs at least three
        // points instead.
        if (l_face.polygon.empty() && !(l_face.outerRadius > 0.0)) return false;
        if (l_face.polygon.empty() && l_face.innerRadius >= l_face.outerRadius) return false;
        if (!l_face.polygon.empty() && l_face.polygon.size() < 3) return false;
        break;
      case FaceKind::cylinder:
        if (!l_face.axisSegment.IsValid() || !(l_face.radius > 0.0)) return false;
        break;
      case FaceKind::torus:
        // The major radius must exceed the minor one, because faceBox() relies on it when it takes
        // the extremes from the ends of the u_k range. A sweep of exactly a full turn is accepted.
        if (!(l_face.minorRadius > 0.0) || !(l_face.majorRadius > l_face.minorRadius) ||
            !(l_face.sweep > 0.0) || l_face.sweep > ON_2PI || l_face.axis.IsTiny() ||
            l_face.start.IsTiny() || !l_face.axis.IsPerpendicularTo(l_face.start))
          return false;
        break;
    }
  }
  return true;
}

// Lists boundaries face by face without merging, so an edge shared by two faces appears twice with
// different face indices. A box yields 24 entries, four for each of six faces.
std::vector<ON_Brep::Edge> ON_Brep::Edges() const {
  std::vector<Edge> l_edges;
  auto l_circle = [&](const ON_Circle& p_circle, int p_face) {
    Edge l_edge;
    l_edge.kind = EdgeKind::circle;
    l_edge.circle = p_circle;
    l_edge.face = p_face;
    l_edges.push_back(l_edge);
  };
  for (int l_f = 0; l_f < FaceCount(); ++l_f) {
    const Face& l_face = m_faces[static_cast<std::size_t>(l_f)];
    switch (l_face.kind) {
      case FaceKind::plane_region:
        if (!l_face.polygon.empty()) {
          for (std::size_t l_i = 0; l_i < l_face.polygon.size(); ++l_i) {
            Edge l_edge;
            l_edge.kind = EdgeKind::line;
            // The modulo closes the loop: with four points, index 3 is joined back to index 0.
            l_edge.line =
                ON_Line(l_face.polygon[l_i], l_face.polygon[(l_i + 1) % l_face.polygon.size()]);
            l_edge.face = l_f;
            l_edges.push_back(l_edge);
          }
        } else
          l_circle(ON_Circle(l_face.plane, l_face.outerRadius), l_f);
        if (l_face.innerRadius > 0.0) l_circle(ON_Circle(l_face.plane, l_face.innerRadius), l_f);
        break;
      case FaceKind::cylinder: {
        ON_3dVector l_n = l_face.axisSegment.Direction();
        l_circle(ON_Circle(ON_Plane(l_face.axisSegment.from, l_n), l_face.radius), l_f);
        l_circle(ON_Circle(ON_Plane(l_face.axisSegment.to, l_n), l_face.radius), l_f);
        break;
      }
      case FaceKind::torus:
        // A full turn closes on itself and has no end circles, so it contributes no edges.
        if (l_face.sweep < ON_2PI) {
          l_circle(torusSection(l_face, 0.0), l_f);
          l_circle(torusSection(l_face, l_face.sweep), l_f);
        }
        break;
    }
  }
  return l_edges;
}

// An edge is naked when no other face has a matching one. A hollow Tube() has eight circles, four
// on the walls and four on the caps, which pair up and leave none. Every pair may be compared, so
// the cost grows with the square of the edge count.
std::vector<ON_Brep::Edge> ON_Brep::NakedEdges(double p_tolerance) const {
  std::vector<Edge> l_all = Edges();
  std::vector<Edge> l_naked;
  for (std::size_t l_i = 0; l_i < l_all.size(); ++l_i) {
    bool l_shared = false;
    // Requiring a different face keeps an edge from matching itself, and also keeps two edges of
    // one face from cancelling each other.
    for (std::size_t l_j = 0; l_j < l_all.size() && !l_shared; ++l_j)
      l_shared =
          l_all[l_j].face != l_all[l_i].face && sameEdge(l_all[l_i], l_all[l_j], p_tolerance);
    if (!l_shared) l_naked.push_back(l_all[l_i]);
  }
  return l_naked;
}

// The curve is allocated with new and no pointer to it is kept here, so the caller must take
// ownership and delete it.
ON_Curve* ON_Brep::EdgeCurve(const Edge& p_edge) {
  if (p_edge.kind == EdgeKind::line) return new ON_LineCurve(p_edge.line);
  return new ON_ArcCurve(p_edge.circle);
}

ON_BoundingBox ON_Brep::BoundingBox() const {
  ON_BoundingBox l_box;
  for (const Face& l_face : m_faces) l_box.Union(faceBox(l_face));
  return l_box;
}

// Accepts only similarities, meaning rotation, mirror, uniform scale and translation, because
// uneven scaling would turn circular sections into ellipses that a single radius cannot describe.
// The rule applies to every brep, even one made of polygons alone.
bool ON_Brep::TransformGeometry(const ON_Xform& p_xform) {
  double l_scale = 1.0, l_det = 1.0;
  if (!similarityOf(p_xform, l_scale, l_det)) return false;
  ON_Xform l_linear = p_xform;
  // Directions must turn without being shifted, so the translation column is cleared in a separate
  // copy used for the axis and start vectors.
  for (int l_i = 0; l_i < 3; ++l_i) l_linear.m_xform[l_i][3] = 0.0;
  // Work happens on a copy, so a plane that fails to transform leaves the stored faces untouched.
  std::vector<Face> l_faces = m_faces;
  for (Face& l_face : l_faces) {
    switch (l_face.kind) {
      case FaceKind::plane_region:
        if (!l_face.plane.Transform(p_xform)) return false;
        for (ON_3dPoint& l_p : l_face.polygon) l_p = p_xform * l_p;
        // Radii are plain numbers that the plane's own transform does not reach, so they are
        // scaled separately.
        l_face.outerRadius *= l_scale;
        l_face.innerRadius *= l_scale;
        break;
      case FaceKind::cylinder:
        l_face.axisSegment.Transform(p_xform);
        l_face.radius *= l_scale;
        break;
      case FaceKind::torus: {
        l_face.centre = p_xform * l_face.centre;
        // A mirror turns the sweep round; flipping the axis keeps it right-handed.
        ON_3dVector l_axis = unit(l_linear * l_face.axis);
        // Take axis z and start x, which sweep towards y. Mirroring x sends the start to -x, and z
        // cross -x would sweep towards -y; with the axis flipped to -z the sweep again heads for
        // y. The sweep angle itself needs no change, as similarities preserve angles.
        l_face.axis = l_det < 0.0 ? -l_axis : l_axis;
        l_face.start = unit(l_linear * l_face.start);
        l_face.majorRadius *= l_scale;
        l_face.minorRadius *= l_scale;
        break;
      }
    }
  }
  m_faces = std::move(l_faces);
  return true;
}

// Builds the outer wall, an inner wall if there is a bore, and two end caps. Coincident ends or
// unusable radii return a brep with no faces, which IsValid() rejects. An inner radius of zero
// gives a solid rod with three faces.
ON_Brep ON_Brep::Tube(const ON_3dPoint& p_start, const ON_3dPoint& p_end, double p_innerRadius,
                      double p_outerRadius) {
  ON_Brep l_brep;
  ON_3dVector l_dir = p_end - p_start;
  if (l_dir.IsTiny() || !(p_outerRadius > 0.0) || p_innerRadius < 0.0 ||
      !(p_innerRadius < p_outerRadius))
    return l_brep;
  ON_Line l_axis(p_start, p_end);
  l_brep.AddFace(cylinder(l_axis, p_outerRadius));
  if (p_innerRadius > 0.0) l_brep.AddFace(cylinder(l_axis, p_innerRadius));
  // The direction is negated at the start so that both cap normals point away from the tube.
  ON_Plane l_p0(p_start, -l_dir);
  ON_Plane l_p1(p_end, l_dir);
  l_brep.AddFace(planeRegion(l_p0, p_outerRadius, p_innerRadius));
  l_brep.AddFace(planeRegion(l_p1, p_outerRadius, p_innerRadius));
  return l_brep;
}

// Makes a partial torus with flat caps, following the same pattern as Tube(). The major radius
// must exceed the outer radius so the pipe stays clear of the axis, and a full turn is refused
// because the caps need two distinct ends.
ON_Brep ON_Brep::Bend(const ON_3dPoint& p_centre, const ON_3dVector& p_axis,
                      const ON_3dVector& p_start, double p_sweep, double p_majorRadius,
                      double p_innerRadius, double p_outerRadius) {
  ON_Brep l_brep;
  if (!(p_outerRadius > 0.0) || p_innerRadius < 0.0 || !(p_innerRadius < p_outerRadius) ||
      !(p_majorRadius > p_outerRadius) || !(p_sweep > 0.0) || p_sweep >= ON_2PI ||
      p_axis.IsTiny() || p_start.IsTiny() || !p_axis.IsPerpendicularTo(p_start))
    return l_brep;
  Face l_torus;
  l_torus.kind = FaceKind::torus;
  l_torus.centre = p_centre;
  l_torus.axis = unit(p_axis);
  l_torus.start = unit(p_start);
  l_torus.sweep = p_sweep;
  l_torus.majorRadius = p_majorRadius;
  l_torus.minorRadius = p_outerRadius;
  l_brep.AddFace(l_torus);
  if (p_innerRadius > 0.0) {
    // The same face description is reused with a smaller minor radius, so bore and outer wall
    // share centre, axis and sweep.
    l_torus.minorRadius = p_innerRadius;
    l_brep.AddFace(l_torus);
  }
  l_torus.minorRadius = p_outerRadius;
  // Only the planes of these circles are used; the cap radii come from the arguments. Edges()
  // places the wall ends with the same helper, which makes the cap and wall circles coincide.
  ON_Circle l_c0 = torusSection(l_torus, 0.0);
  ON_Circle l_c1 = torusSection(l_torus, p_sweep);
  l_brep.AddFace(planeRegion(l_c0.Plane(), p_outerRadius, p_innerRadius));
  l_brep.AddFace(planeRegion(l_c1.Plane(), p_outerRadius, p_innerRadius));
  return l_brep;
}

ON_Brep ON_Brep::Box(const ON_BoundingBox& p_box) {
  ON_Brep l_brep;
  if (!p_box.IsValid()) return l_brep;
  auto l_c = [&](int x, int y, int z) { return p_box.Corner(x, y, z); };
  auto l_add = [&](ON_3dPoint a, ON_3dPoint b, ON_3dPoint c, ON_3dPoint d) {
    ON_Plane l_plane;
    // The plane takes its x direction from a to b and its y side from d, so the corner order sets
    // the normal. For the bottom, +y cross +x gives -z; reversing a corner list would turn that
    // face inward.
    l_plane.CreateFromPoints(a, b, d);
    l_brep.AddFace(polygonRegion(l_plane, {a, b, c, d}));
  };
  l_add(l_c(0, 0, 0), l_c(0, 1, 0), l_c(1, 1, 0), l_c(1, 0, 0));  // bottom, normal -z
  l_add(l_c(0, 0, 1), l_c(1, 0, 1), l_c(1, 1, 1), l_c(0, 1, 1));  // top, +z
  l_add(l_c(0, 0, 0), l_c(1, 0, 0), l_c(1, 0, 1), l_c(0, 0, 1));  // front, -y
  l_add(l_c(0, 1, 0), l_c(0, 1, 1), l_c(1, 1, 1), l_c(1, 1, 0));  // back, +y
  l_add(l_c(0, 0, 0), l_c(0, 0, 1), l_c(0, 1, 1), l_c(0, 1, 0));  // left, -x
  l_add(l_c(1, 0, 0), l_c(1, 1, 0), l_c(1, 1, 1), l_c(1, 0, 1));  // right, +x
  return l_brep;
}

// The plane's origin becomes a corner of the rectangle, not its middle. A width of 4 and height of
// 3 give (0,0), (4,0), (4,3) and (0,3) in plane coordinates.
ON_Brep ON_Brep::PlaneSurface(const ON_Plane& p_plane, double p_width, double p_height) {
  ON_Brep l_brep;
  if (!p_plane.IsValid() || !(p_width > 0.0) || !(p_height > 0.0)) return l_brep;
  ON_3dPoint l_o = p_plane.origin;
  ON_3dVector l_x = p_width * p_plane.xaxis;
  ON_3dVector l_y = p_height * p_plane.yaxis;
  l_brep.AddFace(polygonRegion(p_plane, {l_o, l_o + l_x, l_o + l_x + l_y, l_o + l_y}));
  return l_brep;
}

// Without caps, both end circles have no partner, so NakedEdges() reports them.
ON_Brep ON_Brep::OpenCylinder(const ON_Line& p_axis, double p_radius) {
  ON_Brep l_brep;
  if (!p_axis.IsValid() || !(p_radius > 0.0)) return l_brep;
  l_brep.AddFace(cylinder(p_axis, p_radius));
  return l_brep;
}
