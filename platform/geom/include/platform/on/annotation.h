#pragma once
// Annotations: text dots.
#include <platform/on/geometry.h>
#include <platform/on/string.h>

// A text shown at a point, facing the viewer.
class ON_TextDot : public ON_Geometry
{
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
