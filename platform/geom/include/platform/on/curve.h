#pragma once
// Curves: lines, arcs, polylines, NURBS curves (evaluation only) and poly-curves.
//
// Every curve has a parameter domain; PointAt evaluates within it (parameters outside are
// clamped). Lengths are in model units.
#include <platform/on/arc.h>
#include <platform/on/array.h>
#include <platform/on/geometry.h>
#include <platform/on/interval.h>
#include <platform/on/line.h>
#include <platform/on/plane.h>

#include <memory>
#include <vector>

// An open or closed chain of points.
class ON_Polyline : public ON_SimpleArray<ON_3dPoint> {
 public:
  ON_Polyline() = default;
  ON_Polyline(const ON_3dPoint* p_points, int p_count);

  // At least two points, and consecutive points differ.
  bool IsValid(double p_tolerance = 0.0) const;
  int PointCount() const { return Count(); }
  int SegmentCount() const { return Count() > 1 ? Count() - 1 : 0; }
  // First and last points equal, with at least four points.
  bool IsClosed(double p_tolerance = 0.0) const;
  double Length() const;
  ON_Line Segment(int p_index) const;
  // Parameter i + s is point i moved s of the way to point i + 1.
  ON_3dPoint PointAt(double p_t) const;
  ON_BoundingBox BoundingBox() const;
  bool Transform(const ON_Xform& p_xform);
};

class ON_Curve : public ON_Geometry {
  ON_OBJECT_DECLARE(ON_Curve);

 public:
  ON_Curve() = default;
  ON_Curve(const ON_Curve&) = default;
  ON_Curve& operator=(const ON_Curve&) = default;

  virtual ON_Interval Domain() const = 0;
  virtual bool IsValid() const = 0;
  virtual ON_3dPoint PointAt(double p_t) const = 0;
  ON_3dPoint PointAtStart() const { return PointAt(Domain()[0]); }
  ON_3dPoint PointAtEnd() const { return PointAt(Domain()[1]); }
  virtual bool IsClosed() const;
  // True when the curve lies on one line (within p_tolerance).
  virtual bool IsLinear(double p_tolerance = ON_ZERO_TOLERANCE) const;
  // True when the curve lies on one circle (within p_tolerance), in p_plane when given. The
  // arc (when given) gets the circle and the swept angle. Lines and polylines are not arcs.
  virtual bool IsArc(const ON_Plane* p_plane = nullptr, ON_Arc* p_arc = nullptr,
                     double p_tolerance = ON_ZERO_TOLERANCE) const;
  // Points at n + 1 equally spaced parameters (n >= 1).
  std::vector<ON_3dPoint> Sample(int p_segments) const;
};

class ON_LineCurve : public ON_Curve {
  ON_OBJECT_DECLARE(ON_LineCurve);

 public:
  ON_Line m_line;
  ON_Interval m_t{0.0, 1.0};

  ON_LineCurve() = default;
  explicit ON_LineCurve(const ON_Line& p_line) : m_line(p_line) {}
  ON_LineCurve(const ON_3dPoint& p_from, const ON_3dPoint& p_to) : m_line(p_from, p_to) {}

  ON_Interval Domain() const override { return m_t; }
  bool IsValid() const override;
  ON_3dPoint PointAt(double p_t) const override;
  bool IsLinear(double p_tolerance = ON_ZERO_TOLERANCE) const override;
  bool IsArc(const ON_Plane* p_plane = nullptr, ON_Arc* p_arc = nullptr,
             double p_tolerance = ON_ZERO_TOLERANCE) const override;
  ON_BoundingBox BoundingBox() const override;

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;
};

// An arc or a whole circle; its domain defaults to the arc's angles.
class ON_ArcCurve : public ON_Curve {
  ON_OBJECT_DECLARE(ON_ArcCurve);

 public:
  ON_Arc m_arc;
  ON_Interval m_t{0.0, 2.0 * ON_PI};

  ON_ArcCurve() = default;
  explicit ON_ArcCurve(const ON_Arc& p_arc) : m_arc(p_arc), m_t(p_arc.Domain()) {}
  explicit ON_ArcCurve(const ON_Circle& p_circle) : m_arc(p_circle, 2.0 * ON_PI) {}

  ON_Interval Domain() const override { return m_t; }
  bool IsValid() const override;
  ON_3dPoint PointAt(double p_t) const override;
  bool IsClosed() const override { return m_arc.IsCircle(); }
  bool IsLinear(double p_tolerance = ON_ZERO_TOLERANCE) const override;
  bool IsArc(const ON_Plane* p_plane = nullptr, ON_Arc* p_arc = nullptr,
             double p_tolerance = ON_ZERO_TOLERANCE) const override;
  bool IsCircle() const { return m_arc.IsCircle(); }
  double Radius() const { return m_arc.Radius(); }
  ON_BoundingBox BoundingBox() const override;

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;
};

class ON_PolylineCurve : public ON_Curve {
  ON_OBJECT_DECLARE(ON_PolylineCurve);

 public:
  ON_Polyline m_pline;

  ON_PolylineCurve() = default;
  explicit ON_PolylineCurve(const ON_Polyline& p_pline) : m_pline(p_pline) {}

  // [0, point count - 1].
  ON_Interval Domain() const override;
  bool IsValid() const override { return m_pline.IsValid(); }
  ON_3dPoint PointAt(double p_t) const override;
  int PointCount() const { return m_pline.Count(); }
  ON_BoundingBox BoundingBox() const override { return m_pline.BoundingBox(); }

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;
};

// A NURBS curve of space: order, control points (homogeneous when rational) and knots
// (order + cv count - 2 of them). Evaluation and IsArc only.
class ON_NurbsCurve : public ON_Curve {
  ON_OBJECT_DECLARE(ON_NurbsCurve);

 public:
  int m_order = 0;
  int m_cv_count = 0;
  bool m_is_rat = false;
  // m_cv_count points of 4 doubles (x, y, z, w); w is 1 for non-rational curves.
  std::vector<double> m_cv;
  std::vector<double> m_knot;

  ON_NurbsCurve() = default;
  ON_NurbsCurve(int p_order, int p_cvCount, bool p_rational);

  // The exact rational quadratic form of an arc (or a circle).
  static ON_NurbsCurve FromArc(const ON_Arc& p_arc);

  bool SetCV(int p_index, const ON_3dPoint& p_point);
  // Homogeneous: (w x, w y, w z, w).
  bool SetCV(int p_index, const ON_3dPoint& p_point, double p_weight);
  ON_3dPoint CV(int p_index) const;
  double Weight(int p_index) const;
  bool SetKnot(int p_index, double p_value);
  int KnotCount() const { return m_order + m_cv_count - 2; }

  ON_Interval Domain() const override;
  bool IsValid() const override;
  ON_3dPoint PointAt(double p_t) const override;
  ON_BoundingBox BoundingBox() const override;

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;
};

// A chain of curves, each starting where the previous ends; the domain is the segments'
// domains laid end to end. Owns its segments.
class ON_PolyCurve : public ON_Curve {
  ON_OBJECT_DECLARE(ON_PolyCurve);

 public:
  ON_PolyCurve() = default;
  ON_PolyCurve(const ON_PolyCurve& p_other);
  ON_PolyCurve& operator=(const ON_PolyCurve& p_other);
  ~ON_PolyCurve() override;

  // Takes ownership. False for null or invalid curves; a line curve of zero length (a point
  // piece) is taken.
  bool Append(ON_Curve* p_curve);
  int Count() const { return static_cast<int>(a_segments.size()); }
  ON_Curve* SegmentCurve(int p_index) const;
  // The start parameter of each segment, then the end.
  std::vector<double> SegmentParameters() const;

  ON_Interval Domain() const override;
  bool IsValid() const override;
  ON_3dPoint PointAt(double p_t) const override;
  bool IsArc(const ON_Plane* p_plane = nullptr, ON_Arc* p_arc = nullptr,
             double p_tolerance = ON_ZERO_TOLERANCE) const override;
  ON_BoundingBox BoundingBox() const override;

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;

 private:
  std::vector<std::unique_ptr<ON_Curve>> a_segments;
};
