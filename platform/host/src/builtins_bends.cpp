// Built-in Pipe command: round pipes along the selected lines and arcs.
//
//   -_Pipe [_Thick=_Yes] [_Diameter|_Radius] D1 [[_Diameter|_Radius] D2] _Enter _Enter _Enter
//
// With the selected curves as paths (none fails; a curve other than a line or an arc fails):
// one closed brep per path, a cylinder along a line, a torus segment along an arc, capped at
// both ends. Thick pipes take a second size; the radii are the smaller and the larger of the
// two (halved when given as diameters), so equal sizes fail; a plain pipe is full. The Enters
// answer the end diameter (the same as the start), the point of a next diameter (none) and the
// end of the command; a tapered pipe, a next diameter point or an arc not wider than the pipe
// fail. Nothing is added unless every path gives its pipe; the new pipes are not selected and
// the paths are left as they were.
#include "builtin_command.h"

#include <platform/host/app.h>
#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/get.h>
#include <platform/host/object.h>
#include <platform/on/brep.h>
#include <platform/on/curve.h>

#include <algorithm>
#include <vector>

namespace pf {

namespace {

// A size: a number given as a diameter (the default) or, after _Radius, as a radius; the
// Thick toggle when p_thick is given.
bool getSize(const wchar_t* p_prompt, bool* p_thick, double& p_radius,
             CRhinoCommand::result& p_result) {
  bool l_diameter = true;
  bool l_thick = p_thick ? *p_thick : false;
  for (;;) {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(p_prompt);
    l_get.SetLowerLimit(0.0, true);
    if (p_thick)
      l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"Thick"),
                                   CRhinoCommandOptionValue(L"No"),
                                   CRhinoCommandOptionValue(L"Yes"), l_thick, &l_thick);
    int const l_diameterOption = l_get.AddCommandOption(CRhinoCommandOptionName(L"Diameter"));
    int const l_radiusOption = l_get.AddCommandOption(CRhinoCommandOptionName(L"Radius"));
    CRhinoGet::result const l_result = l_get.GetNumber();
    if (l_result == CRhinoGet::option) {
      int const l_index = l_get.Option()->m_option_index;
      if (l_index == l_diameterOption) l_diameter = true;
      if (l_index == l_radiusOption) l_diameter = false;
      continue;
    }
    if (l_result != CRhinoGet::number) {
      p_result = CRhinoCommand::cancel;
      return false;
    }
    p_radius = l_diameter ? l_get.Number() / 2.0 : l_get.Number();
    if (p_thick) *p_thick = l_thick;
    return true;
  }
}

// The answers after the sizes: Enter keeps the end size, Enter gives no next point, Enter
// ends. Anything else is refused (false with the result to return).
bool getEnd(double p_startRadius, CRhinoCommand::result& p_result) {
  p_result = CRhinoCommand::failure;
  {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(L"End diameter");
    l_get.SetDefaultNumber(2.0 * p_startRadius);
    l_get.AcceptNothing();
    CRhinoGet::result const l_result = l_get.GetNumber();
    if (l_result == CRhinoGet::cancel) p_result = CRhinoCommand::cancel;
    if (l_result != CRhinoGet::number && l_result != CRhinoGet::nothing) return false;
    if (l_result == CRhinoGet::number && l_get.Number() != 2.0 * p_startRadius) return false;
  }
  {
    CRhinoGetPoint l_get;
    l_get.SetCommandPrompt(L"Point for next diameter");
    l_get.AcceptNothing();
    CRhinoGet::result const l_result = l_get.GetPoint();
    if (l_result == CRhinoGet::cancel) p_result = CRhinoCommand::cancel;
    if (l_result != CRhinoGet::nothing) return false;
  }
  CRhinoGetOption l_get;
  l_get.SetCommandPrompt(L"Press Enter when done");
  l_get.AcceptNothing();
  CRhinoGet::result const l_result = l_get.GetOption();
  if (l_result == CRhinoGet::cancel) p_result = CRhinoCommand::cancel;
  return l_result == CRhinoGet::nothing;
}

// The pipe along one path; empty for another kind of curve or a pipe that does not fit.
ON_Brep pipeAlong(const CRhinoObject& p_path, double p_inner, double p_outer) {
  const ON_Geometry* const l_geometry = p_path.Geometry();
  if (const ON_LineCurve* l_line = ON_LineCurve::Cast(l_geometry))
    return ON_Brep::Tube(l_line->m_line.from, l_line->m_line.to, p_inner, p_outer);
  if (const ON_ArcCurve* l_curve = ON_ArcCurve::Cast(l_geometry)) {
    const ON_Arc& l_arc = l_curve->m_arc;
    return ON_Brep::Bend(l_arc.Center(), l_arc.Normal(), l_arc.StartPoint() - l_arc.Center(),
                         l_arc.AngleRadians(), l_arc.Radius(), p_inner, p_outer);
  }
  return ON_Brep();
}

class PipeCommand : public BuiltIn {
 public:
  PipeCommand() : BuiltIn(L"Pipe", "EB192642-D4A8-4DC7-847D-D3304612BE79") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc* const l_doc = p_context.Document();
    std::vector<CRhinoObject*> const l_paths = l_doc->SelectedObjects();
    if (l_paths.empty()) {
      RhinoApp().Print(L"Select the curves to pipe first.\n");
      return failure;
    }
    result l_result = cancel;
    bool l_thick = false;
    double l_first = 0, l_second = 0;
    if (!getSize(L"Start diameter", &l_thick, l_first, l_result)) return l_result;
    if (l_thick && !getSize(L"Start diameter of the other wall", nullptr, l_second, l_result))
      return l_result;
    double const l_inner = std::min(l_first, l_second), l_outer = std::max(l_first, l_second);
    if (!getEnd(l_first, l_result)) return l_result;
    if (l_inner == l_outer) return failure;
    std::vector<ON_Brep> l_pipes;
    for (const CRhinoObject* l_path : l_paths) {
      l_pipes.push_back(pipeAlong(*l_path, l_inner, l_outer));
      if (l_pipes.back().FaceCount() == 0) return failure;
    }
    for (const ON_Brep& l_pipe : l_pipes)
      if (!l_doc->AddBrepObject(l_pipe)) {
        rollBack(*l_doc);
        return failure;
      }
    return success;
  }
};

PipeCommand g_pipe;

}  // namespace

}  // namespace pf
