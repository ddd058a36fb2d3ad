#pragma once
// Annotations: text dots, texts and leaders.
#include <platform/on/array.h>
#include <platform/on/geometry.h>
#include <platform/on/plane.h>
#include <platform/on/string.h>

// A text shown at a point, facing the viewer.
class ON_TextDot : public ON_Geometry {
  ON_OBJECT_DECLARE(ON_TextDot);

 public:
  ON_3dPoint m_point;
  ON_wString m_text;

  ON_TextDot() = default;
  ON_TextDot(const ON_3dPoint& p_point, const wchar_t* p_text) : m_point(p_point), m_text(p_text) {}

  const ON_3dPoint& Point() const { return m_point; }
  void SetPoint(const ON_3dPoint& p_point) { m_point = p_point; }
  const wchar_t* TextString() const { return static_cast<const wchar_t*>(m_text); }
  void SetTextString(const wchar_t* p_text) { m_text = p_text ? p_text : L""; }
  bool IsValid() const { return m_point.IsValid(); }
  ON_BoundingBox BoundingBox() const override;

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;
};

// A text in a plane, its insertion point at the plane's origin.
class ON_TextEntity2 : public ON_Geometry {
  ON_OBJECT_DECLARE(ON_TextEntity2);

 public:
  ON_Plane m_plane;
  ON_wString m_text;
  double m_height = 1.0;

  ON_TextEntity2() = default;

  const wchar_t* TextValue() const { return m_text.Array(); }
  void SetTextValue(const wchar_t* p_text) { m_text = p_text ? p_text : L""; }
  bool IsValid() const { return m_plane.IsValid(); }
  // The insertion point.
  ON_BoundingBox BoundingBox() const override;

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;
};

// A leader: a polyline of points given in plane coordinates, the text at its end.
class ON_Leader2 : public ON_Geometry {
  ON_OBJECT_DECLARE(ON_Leader2);

 public:
  ON_Plane m_plane;
  ON_SimpleArray<ON_2dPoint> m_points;
  ON_wString m_text;

  ON_Leader2() = default;

  const ON_Plane& Plane() const { return m_plane; }
  void SetPlane(const ON_Plane& p_plane) { m_plane = p_plane; }
  int PointCount() const { return m_points.Count(); }
  void AppendPoint2d(const ON_2dPoint& p_point) { m_points.Append(p_point); }
  ON_2dPoint Point2d(int p_index) const;
  // The point in world coordinates.
  ON_3dPoint Point3d(int p_index) const;
  const wchar_t* TextValue() const { return m_text.Array(); }
  void SetTextValue(const wchar_t* p_text) { m_text = p_text ? p_text : L""; }
  // A valid plane and at least two points.
  bool IsValid() const { return m_plane.IsValid() && m_points.Count() >= 2; }
  ON_BoundingBox BoundingBox() const override;

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;
};
