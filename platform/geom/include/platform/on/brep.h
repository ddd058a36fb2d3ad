#pragma once
// Analytic boundary representations: a brep is a list of faces of three kinds.
//
// - Plane region: a polygon, or a circle (centre the plane's origin), in a plane, with an
//   optional inner circle (also centred at the origin) cut out.
// - Cylinder patch: the whole round surface around an axis segment, at a radius.
// - Torus segment: the tube of minor radius r around the arc of major radius R (R > r)
//   centred at `centre` in the plane normal to `axis`, starting along `start` and turning
//   right-handed about `axis` by `sweep` radians (2 pi: the whole torus).
//
// An edge is naked when no other face of the brep has an equal edge (same kind, same points
// within the tolerance, either direction). Transform takes similarities only (rotations,
// translations, mirrors, uniform scales); any other transform returns false.
#include <platform/on/base.h>
#include <platform/on/circle.h>
#include <platform/on/curve.h>
#include <platform/on/geometry.h>
#include <platform/on/line.h>
#include <platform/on/plane.h>

#include <vector>

class ON_Brep : public ON_Geometry {
  ON_OBJECT_DECLARE(ON_Brep);

 public:
  enum class FaceKind {
    plane_region = 1,
    cylinder = 2,
    torus = 3,
  };

  struct Face {
    FaceKind kind = FaceKind::plane_region;
    // Plane region.
    ON_Plane plane;
    std::vector<ON_3dPoint> polygon;  // outer polygon (closed implicitly); empty: outer circle
    double outerRadius = 0.0;         // outer circle radius when the polygon is empty
    double innerRadius = 0.0;         // inner circle radius, 0 for none
    // Cylinder patch.
    ON_Line axisSegment;
    double radius = 0.0;
    // Torus segment.
    ON_3dPoint centre;
    ON_3dVector axis{0.0, 0.0, 1.0};
    ON_3dVector start{1.0, 0.0, 0.0};
    double sweep = 0.0;
    double majorRadius = 0.0;
    double minorRadius = 0.0;
  };

  enum class EdgeKind {
    line = 1,
    circle = 2,
  };

  struct Edge {
    EdgeKind kind = EdgeKind::line;
    ON_Line line;
    ON_Circle circle;
    int face = -1;  // index of the face it bounds
  };

  ON_Brep() = default;

  std::vector<Face> m_faces;

  int FaceCount() const { return static_cast<int>(m_faces.size()); }
  void AddFace(const Face& p_face) { m_faces.push_back(p_face); }
  bool IsValid() const;

  // Every face's boundary edges, face by face: a polygon's sides in order, a circle region's
  // outer then inner circle, a cylinder's circles at the axis start then end, a torus
  // segment's circles at the start then the end of the sweep (none for a whole torus).
  std::vector<Edge> Edges() const;
  // The edges that no other face shares, in the order of Edges().
  std::vector<Edge> NakedEdges(double p_tolerance) const;
  // A new curve of an edge (the caller owns it): an ON_LineCurve or a whole-circle ON_ArcCurve.
  static ON_Curve* EdgeCurve(const Edge& p_edge);
  // No naked edges.
  bool IsSolid(double p_tolerance) const { return NakedEdges(p_tolerance).empty(); }

  // Exact box of the faces.
  ON_BoundingBox BoundingBox() const override;

  // Builders of the solids the host makes.
  // Hollow tube from p_start to p_end: outer and inner cylinders and the two end annuli.
  // With p_innerRadius 0: one cylinder and two discs. Empty for a zero length, a non-positive
  // outer radius or an inner radius not below the outer one.
  static ON_Brep Tube(const ON_3dPoint& p_start, const ON_3dPoint& p_end, double p_innerRadius,
                      double p_outerRadius);
  // Hollow bend: outer and inner torus segments and the two end annuli (discs with inner 0).
  static ON_Brep Bend(const ON_3dPoint& p_centre, const ON_3dVector& p_axis,
                      const ON_3dVector& p_start, double p_sweep, double p_majorRadius,
                      double p_innerRadius, double p_outerRadius);
  // The six rectangles of an axis-aligned box.
  static ON_Brep Box(const ON_BoundingBox& p_box);
  // One rectangle: corner p_plane.origin, p_width along x, p_height along y.
  static ON_Brep PlaneSurface(const ON_Plane& p_plane, double p_width, double p_height);
  // One open cylinder, whose two end circles are naked.
  static ON_Brep OpenCylinder(const ON_Line& p_axis, double p_radius);

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;
};
