#pragma once
// Test helper: what a tube solid the host made looks like: its outer and inner radius and the
// axis of its outer cylinder (zero radii for an object that is no brep).
#include <platform/rhino.h>

namespace twtest {

struct TubeShape {
  double outer = 0, inner = 0;
  ON_3dPoint from, to;
  int faces = 0;
};

inline TubeShape tubeShape(const CRhinoObject* p_object) {
  TubeShape l_shape;
  const ON_Brep* l_brep = p_object ? ON_Brep::Cast(p_object->Geometry()) : nullptr;
  if (!l_brep) return l_shape;
  l_shape.faces = l_brep->FaceCount();
  for (const ON_Brep::Face& l_face : l_brep->m_faces) {
    if (l_face.kind != ON_Brep::FaceKind::cylinder) continue;
    if (l_face.radius > l_shape.outer) {
      l_shape.inner = l_shape.outer;
      l_shape.outer = l_face.radius;
      l_shape.from = l_face.axisSegment.from;
      l_shape.to = l_face.axisSegment.to;
    } else {
      l_shape.inner = l_face.radius;
    }
  }
  return l_shape;
}

}  // namespace twtest
