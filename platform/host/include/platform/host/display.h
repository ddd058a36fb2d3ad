#pragma once
// The display pipeline of a viewport: object colours, curve thickness and the primitives drawn
// in dynamic draws and frames. Headless, every call that draws or changes the state is a line
// of the draw log:
//   push-color 0xBBGGRR            pop-color 0xBBGGRR (the popped colour)
//   thickness N
//   line X,Y,Z X,Y,Z color 0xBBGGRR thickness N
//   point X,Y,Z color 0xBBGGRR
//   cylinder X,Y,Z axis X,Y,Z radius R height H color 0xBBGGRR thickness N (base centre)
//   object #SERIAL xform M00,M01,...,M33 color 0xBBGGRR
//   definition "NAME" xform M00,M01,...,M33 color 0xBBGGRR
//   dimension S,S,S E,E,E line D,D,D plane O,O,O X,X,X Y,Y,Y color 0xBBGGRR
// The colour of a primitive is the top of the object colour stack, or the base colour (black)
// when nothing is pushed.
#include <platform/on.h>

#include <vector>

class CRhinoObject;
class CRhinoInstanceDefinition;

class CRhinoDisplayPipeline {
 public:
  CRhinoDisplayPipeline() = default;
  CRhinoDisplayPipeline(CRhinoDisplayPipeline const&) = delete;
  CRhinoDisplayPipeline& operator=(CRhinoDisplayPipeline const&) = delete;

  void PushObjectColor(const ON_Color& p_color);
  // Pops and returns the top colour; with nothing pushed, returns the base colour and the stack
  // stays empty.
  ON_Color PopObjectColor();
  // The top of the stack, or the base colour.
  ON_Color ObjectColor() const;
  int ObjectColorDepth() const { return static_cast<int>(a_colors.size()); }
  static ON_Color BaseColor() { return ON_Color(0, 0, 0); }

  // 1 until set.
  void SetCurveThickness(int p_thickness);
  int CurveThickness() const { return a_thickness; }

  void DrawLine(const ON_3dPoint& p_from, const ON_3dPoint& p_to);
  void DrawPoint(const ON_3dPoint& p_point);
  void DrawCylinder(const ON_Cylinder& p_cylinder);
  // An object of a document, placed by the transform.
  void DrawObject(const CRhinoObject* p_object,
                  const ON_Xform& p_xform = ON_Xform::IdentityTransformation);
  // The objects of a block definition, placed by the transform (plain name).
  void DrawInstanceDefinition(const CRhinoInstanceDefinition& p_definition,
                              const ON_Xform& p_xform);
  // A temporary aligned linear dimension: its plane and the plane coordinates of its two points
  // and of a point of its dimension line (plain name).
  void DrawAlignedDimension(const ON_Plane& p_plane, const ON_2dPoint& p_first,
                            const ON_2dPoint& p_second, const ON_2dPoint& p_line);

 private:
  std::vector<ON_Color> a_colors;
  int a_thickness = 1;
};
