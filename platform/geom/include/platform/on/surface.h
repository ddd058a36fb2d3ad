#pragma once
// Surfaces: the base, and surfaces of revolution (a profile curve turned about an axis line).
//
// A surface has two parameters (u, v). For a surface of revolution u is the angle of the turn
// (radians, right-handed about the axis from its from point to its to point) and v the profile
// curve's parameter; the profile itself is the surface at angle 0.
#include <platform/on/curve.h>
#include <platform/on/geometry.h>
#include <platform/on/interval.h>
#include <platform/on/line.h>

#include <memory>

class ON_Surface : public ON_Geometry {
  ON_OBJECT_DECLARE(ON_Surface);

 public:
  ON_Surface() = default;
  ON_Surface(const ON_Surface&) = default;
  ON_Surface& operator=(const ON_Surface&) = default;

  ON_ObjectKinds::object_type ObjectType() const override { return ON_ObjectKinds::surface_object; }
  // dir 0: u, dir 1: v.
  virtual ON_Interval Domain(int p_dir) const = 0;
  virtual bool IsValid() const = 0;
  // Parameters outside the domains are clamped.
  virtual ON_3dPoint PointAt(double p_u, double p_v) const = 0;
};

class ON_RevSurface : public ON_Surface {
  ON_OBJECT_DECLARE(ON_RevSurface);

 public:
  ON_RevSurface() = default;
  ON_RevSurface(const ON_RevSurface& p_other);
  ON_RevSurface& operator=(const ON_RevSurface& p_other);
  ~ON_RevSurface() override;

  // Takes the curve (may be null).
  void SetCurve(ON_Curve* p_curve) { a_curve.reset(p_curve); }
  const ON_Curve* Curve() const { return a_curve.get(); }

  // u: the angle interval; v: the curve's domain (empty without a curve).
  ON_Interval Domain(int p_dir) const override;
  // A valid curve, an axis of non-zero length and an increasing angle interval of at most 2 pi.
  bool IsValid() const override;
  ON_3dPoint PointAt(double p_u, double p_v) const override;
  // The box of sampled points (the profile at 49 angles, 49 points each).
  ON_BoundingBox BoundingBox() const override;

  ON_Line m_axis;
  ON_Interval m_angle{0.0, 2.0 * ON_PI};

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;

 private:
  std::unique_ptr<ON_Curve> a_curve;
};
