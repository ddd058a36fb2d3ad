/*
 * Keeps a mesh as a bare vertex array, which ON_Geometry::Transform moves through
 * TransformGeometry before calling the user data.
 */
#pragma once
// Meshes, vertices only (no faces are kept).
#include <platform/on/array.h>
#include <platform/on/geometry.h>

class ON_Mesh : public ON_Geometry {
  ON_OBJECT_DECLARE(ON_Mesh);

 public:
  ON_SimpleArray<ON_3dPoint> m_V;

  ON_Mesh() = default;

  int VertexCount() const { return m_V.Count(); }
  bool SetVertex(int p_index, const ON_3dPoint& p_point);
  // Not virtual: the base classes declare no IsValid, so calling it needs an ON_Mesh.
  bool IsValid() const;
  ON_BoundingBox BoundingBox() const override;

 protected:
  bool TransformGeometry(const ON_Xform& p_xform) override;
};
