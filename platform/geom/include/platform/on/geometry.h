#pragma once
// The base of geometric objects, and points.
//
// Transform applies the transform to the geometry, then calls Transform(xform) on each user
// data attached to it, in order. A geometry that cannot take the transform (an analytic brep
// under a non-similarity, for instance) returns false, unchanged, and its user data are not
// called.
#include <platform/on/base.h>
#include <platform/on/bbox.h>
#include <platform/on/object.h>
#include <platform/on/objectkinds.h>
#include <platform/on/point.h>
#include <platform/on/xform.h>

class ON_Geometry : public ON_Object {
  ON_OBJECT_DECLARE(ON_Geometry);

 public:
  ON_Geometry() = default;
  ON_Geometry(const ON_Geometry&) = default;
  ON_Geometry& operator=(const ON_Geometry&) = default;
  ~ON_Geometry() override = default;

  virtual ON_ObjectKinds::object_type ObjectType() const {
    return ON_ObjectKinds::unknown_object_type;
  }
  // 3 for every geometry of this library.
  virtual int Dimension() const { return 3; }
  // The axis-aligned box; empty for empty geometry.
  virtual ON_BoundingBox BoundingBox() const;
  // Geometry, then each user data's Transform. False, unchanged, when the geometry refuses.
  bool Transform(const ON_Xform& p_xform);
  bool Translate(const ON_3dVector& p_delta);
  bool Rotate(double p_angle, const ON_3dVector& p_axis, const ON_3dPoint& p_centre);
  bool Scale(double p_factor);

 protected:
  // The geometric part of Transform.
  virtual bool TransformGeometry(const ON_Xform& p_xform);
};

class ON_Point : public ON_Geometry {
  ON_OBJECT_DECLARE(ON_Point);

 public:
  ON_3dPoint point;

  ON_Point() = default;
  explicit ON_Point(const ON_3dPoint& p_point) : point(p_point) {}
  ON_Point(double p_x, double p_y, double p_z) : point(p_x, p_y, p_z) {}

  bool IsValid() const { return point.IsValid(); }
  ON_BoundingBox BoundingBox() const override;
  operator ON_3dPoint() const { return point; }

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;
};
