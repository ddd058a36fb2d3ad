// Built-in commands that add a point object or a line curve:
//
//   -_Point P        one point object at P
//   -_Line P0 P1     one line curve from P0 to P1; equal points fail
//
// Points are typed in the construction plane; the new object is left as the only selection.
#include "builtin_command.h"

#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/get.h>
#include <platform/host/object.h>
#include <platform/on/line.h>

#include <cstddef>
#include <optional>

namespace pf {

namespace {

// The points asked in turn; the command's result when a getter ends without one.
template <std::size_t N>
std::optional<CRhinoCommand::result> getPoints(const wchar_t* const (&p_prompts)[N],
                                               ON_3dPoint (&p_points)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    CRhinoGetPoint l_get;
    l_get.SetCommandPrompt(p_prompts[i]);
    CRhinoGet::result const l_result = l_get.GetPoint();
    if (l_result != CRhinoGet::point)
      return l_result == CRhinoGet::nothing ? CRhinoCommand::nothing : CRhinoCommand::cancel;
    p_points[i] = l_get.Point();
  }
  return std::nullopt;
}

CRhinoCommand::result selectOnly(CRhinoDoc& p_doc, CRhinoObject* p_object) {
  if (!p_object) return CRhinoCommand::failure;
  p_doc.UnselectAll();
  p_object->Select(true, true, true, false);
  return CRhinoCommand::success;
}

class PointCommand : public BuiltIn {
 public:
  PointCommand() : BuiltIn(L"Point", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0042") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    ON_3dPoint l_point[1];
    if (auto const l_ended = getPoints({L"Location of point object"}, l_point)) return *l_ended;
    CRhinoDoc& l_doc = *p_context.Document();
    return selectOnly(l_doc, l_doc.AddPointObject(l_point[0]));
  }
};

class LineCommand : public BuiltIn {
 public:
  LineCommand() : BuiltIn(L"Line", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0043") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    ON_3dPoint l_ends[2];
    if (auto const l_ended = getPoints({L"Start of line", L"End of line"}, l_ends)) return *l_ended;
    CRhinoDoc& l_doc = *p_context.Document();
    if (l_ends[0].DistanceTo(l_ends[1]) <= l_doc.Properties().ModelAbsoluteTolerance())
      return failure;
    return selectOnly(l_doc, l_doc.AddCurveObject(ON_Line(l_ends[0], l_ends[1])));
  }
};

PointCommand g_point;
LineCommand g_line;

}  // namespace

}  // namespace pf
