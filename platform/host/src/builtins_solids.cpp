// Built-in solid command: Tube.
//
//   -_Tube [_DirectionConstraint=_None] START [_Diameter|_Radius] D1 [_Diameter|_Radius] D2
//          [_BothSides=_No] END
//
// One closed hollow tube from START to END (points in the construction plane) whose radii are
// the smaller and the larger of the two sizes (halved when given as diameters). Equal sizes
// (no wall) and a zero length fail; a zero size gives a full cylinder. With _BothSides=_Yes
// the tube also runs as far behind START.
#include "builtin_command.h"

#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/get.h>
#include <platform/host/object.h>
#include <platform/on/brep.h>

#include <algorithm>
#include <vector>

namespace pf {

namespace {

// A point, the options in between taken; false when the getter ended without a point.
bool getPoint(const wchar_t* p_prompt, ON_3dPoint& p_point, CRhinoCommand::result& p_result,
              bool* p_bothSides) {
  bool l_bothSides = p_bothSides ? *p_bothSides : false;
  for (;;) {
    CRhinoGetPoint l_get;
    l_get.SetCommandPrompt(p_prompt);
    std::vector<CRhinoCommandOptionValue> l_constraints = {
        CRhinoCommandOptionValue(L"None"), CRhinoCommandOptionValue(L"Vertical"),
        CRhinoCommandOptionValue(L"AroundCurve")};
    if (p_bothSides)
      l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"BothSides"),
                                   CRhinoCommandOptionValue(L"No"),
                                   CRhinoCommandOptionValue(L"Yes"), l_bothSides, &l_bothSides);
    else
      l_get.AddCommandOptionList(CRhinoCommandOptionName(L"DirectionConstraint"), l_constraints, 0);
    CRhinoGet::result const l_result = l_get.GetPoint();
    if (l_result == CRhinoGet::option) continue;
    if (l_result != CRhinoGet::point) {
      p_result = l_result == CRhinoGet::nothing ? CRhinoCommand::nothing : CRhinoCommand::cancel;
      return false;
    }
    p_point = l_get.Point();
    if (p_bothSides) *p_bothSides = l_bothSides;
    return true;
  }
}

// A radius: a number given as a diameter (the default) or, after _Radius, as a radius.
bool getRadius(const wchar_t* p_prompt, double& p_radius, CRhinoCommand::result& p_result) {
  bool l_diameter = true;
  for (;;) {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(l_diameter ? p_prompt : L"Radius");
    l_get.SetLowerLimit(0.0);
    int const l_diameterOption = l_get.AddCommandOption(CRhinoCommandOptionName(L"Diameter"));
    l_get.AddCommandOption(CRhinoCommandOptionName(L"Radius"));
    CRhinoGet::result const l_result = l_get.GetNumber();
    if (l_result == CRhinoGet::option) {
      l_diameter = l_get.Option()->m_option_index == l_diameterOption;
      continue;
    }
    if (l_result != CRhinoGet::number) {
      p_result = CRhinoCommand::cancel;
      return false;
    }
    p_radius = l_diameter ? l_get.Number() / 2.0 : l_get.Number();
    return true;
  }
}

class TubeCommand : public BuiltIn {
 public:
  TubeCommand() : BuiltIn(L"Tube", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0040") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    result l_result = cancel;
    ON_3dPoint l_start, l_end;
    double l_first = 0, l_second = 0;
    bool l_bothSides = false;
    if (!getPoint(L"Start of tube", l_start, l_result, nullptr) ||
        !getRadius(L"Diameter", l_first, l_result) || !getRadius(L"Diameter", l_second, l_result) ||
        !getPoint(L"End of tube", l_end, l_result, &l_bothSides))
      return l_result;
    if (l_bothSides) l_start = l_start - (l_end - l_start);
    ON_Brep const l_brep =
        ON_Brep::Tube(l_start, l_end, std::min(l_first, l_second), std::max(l_first, l_second));
    if (l_first == l_second || l_brep.FaceCount() == 0) return failure;
    return p_context.Document()->AddBrepObject(l_brep) ? success : failure;
  }
};

TubeCommand g_tube;

}  // namespace

}  // namespace pf
