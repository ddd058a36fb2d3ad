/*
 * Turns draw calls into text lines in the session's draw log instead of drawing pixels. The
 * pipeline carries a color stack and a curve thickness from call to call, and draw lines name the
 * color on top of the stack, or the base color when it is empty. Text is built just when a log is
 * kept, but color and thickness changes take effect either way.
 */
#include <platform/host/display.h>

#include "host_state.h"

#include <platform/host/definitions.h>
#include <platform/host/object.h>

#include <cstdio>

namespace {

std::string colorText(const ON_Color& p_color) {
  char l_buffer[16];
  // The mask drops the top byte, so 0x800000FF is written as 0x0000FF. The text takes 9 bytes with
  // its terminator.
  std::snprintf(l_buffer, sizeof l_buffer, "0x%06X",
                static_cast<unsigned int>(p_color) & 0xFFFFFFu);
  return l_buffer;
}

// Negative zeros are written as 0.
std::string numberText(double p_value) { return pf::numberText(p_value + 0.0); }

// Commas without spaces keep a point in one field, as spaces separate the fields of a log line.
std::string pointText(const ON_3dPoint& p) {
  return numberText(p.x) + "," + numberText(p.y) + "," + numberText(p.z);
}

std::string vectorText(const ON_3dVector& p) {
  return numberText(p.x) + "," + numberText(p.y) + "," + numberText(p.z);
}

// Writes 16 numbers row by row, so a translation appears as the fourth, eighth and twelfth.
std::string xformText(const ON_Xform& p_xform) {
  std::string l_text;
  for (int l_i = 0; l_i < 4; ++l_i)
    for (int l_j = 0; l_j < 4; ++l_j)
      l_text += (l_text.empty() ? "" : ",") + numberText(p_xform.m_xform[l_i][l_j]);
  return l_text;
}

// The line of p_text() when the draw log is kept.
template <class Text>
void log(Text&& p_text) {
  // The callable may not run at all, so it must do nothing but build text. It runs before log
  // returns, which lets callers capture by reference.
  if (pf::Session* l_session = pf::HostState::get().drawLog())
    l_session->log(pf::Session::Log::Draw, p_text());
}

}  // namespace

void CRhinoDisplayPipeline::PushObjectColor(const ON_Color& p_color) {
  a_colors.push_back(p_color);
  log([&] { return "push-color " + colorText(p_color); });
}

// Returns and logs the color removed, not the one now in force: after pushing red and then blue, a
// pop gives blue and leaves red. On an empty stack it gives the base color and changes nothing.
ON_Color CRhinoDisplayPipeline::PopObjectColor() {
  ON_Color l_color = BaseColor();
  if (!a_colors.empty()) {
    l_color = a_colors.back();
    a_colors.pop_back();
  }
  log([&] { return "pop-color " + colorText(l_color); });
  return l_color;
}

ON_Color CRhinoDisplayPipeline::ObjectColor() const {
  return a_colors.empty() ? BaseColor() : a_colors.back();
}

void CRhinoDisplayPipeline::SetCurveThickness(int p_thickness) {
  a_thickness = p_thickness;
  log([&] { return "thickness " + std::to_string(p_thickness); });
}

void CRhinoDisplayPipeline::DrawLine(const ON_3dPoint& p_from, const ON_3dPoint& p_to) {
  log([&] {
    return "line " + pointText(p_from) + " " + pointText(p_to) + " color " +
           colorText(ObjectColor()) + " thickness " + std::to_string(a_thickness);
  });
}

void CRhinoDisplayPipeline::DrawPoint(const ON_3dPoint& p_point) {
  log([&] { return "point " + pointText(p_point) + " color " + colorText(ObjectColor()); });
}

void CRhinoDisplayPipeline::DrawCylinder(const ON_Cylinder& p_cylinder) {
  log([&] {
    // The base is taken at height[0], which need not lie in the circle's own plane: with heights 2
    // and 5 it sits 2 along the axis and the height is 3.
    return "cylinder " + pointText(p_cylinder.CircleAt(p_cylinder.height[0]).Center()) + " axis " +
           vectorText(p_cylinder.Axis()) + " radius " + numberText(p_cylinder.circle.Radius()) +
           " height " + numberText(p_cylinder.Height()) + " color " + colorText(ObjectColor()) +
           " thickness " + std::to_string(a_thickness);
  });
}

void CRhinoDisplayPipeline::DrawObject(const CRhinoObject* p_object, const ON_Xform& p_xform) {
  if (!p_object) return;
  log([&] {
    // The object is named by its serial number; its geometry is not written out.
    return "object #" + std::to_string(p_object->RuntimeSerialNumber()) + " xform " +
           xformText(p_xform) + " color " + colorText(ObjectColor());
  });
}

void CRhinoDisplayPipeline::DrawInstanceDefinition(const CRhinoInstanceDefinition& p_definition,
                                                   const ON_Xform& p_xform) {
  log([&] {
    // The name is quoted because it may hold spaces, which would otherwise split the field.
    return "definition " + pf::quoted(std::wstring(p_definition.Name())) + " xform " +
           xformText(p_xform) + " color " + colorText(ObjectColor());
  });
}

void CRhinoDisplayPipeline::DrawAlignedDimension(const ON_Plane& p_plane, const ON_2dPoint& p_first,
                                                 const ON_2dPoint& p_second,
                                                 const ON_2dPoint& p_line) {
  log([&] {
    // The three points are in plane coordinates and are logged in world ones. With origin (10,0,0)
    // and the plane's x axis along world y, (2,0) becomes (10,2,0).
    return "dimension " + pointText(p_plane.PointAt(p_first.x, p_first.y)) + " " +
           pointText(p_plane.PointAt(p_second.x, p_second.y)) + " line " +
           pointText(p_plane.PointAt(p_line.x, p_line.y)) + " plane " + pointText(p_plane.origin) +
           " " + vectorText(p_plane.xaxis) + " " + vectorText(p_plane.yaxis) + " color " +
           colorText(ObjectColor());
  });
}
