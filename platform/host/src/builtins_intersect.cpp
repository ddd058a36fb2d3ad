// Built-in commands that make plane surfaces and cut breps:
//
//   -_Plane _3Point P0 P1 P2   a rectangle: corner P0, one side P0 to P1, the other side the
//                              part of P2 - P0 normal to it; collinear points fail (only the
//                              three-point form exists)
//   -_Intersect                every pair of selected objects cut (intersect.h: two breps; a
//                              pair the cuts cannot do, or one that is not two breps, fails
//                              naming both kinds, and nothing is added); the curves end
//                              selected, the inputs unselected
#include "builtin_command.h"
#include "intersect.h"

#include <platform/host/app.h>
#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/get.h>
#include <platform/host/object.h>
#include <platform/on/brep.h>
#include <platform/on/string.h>

#include <memory>
#include <string>
#include <vector>

namespace pf {

namespace {

// The first corner, or the "3Point" mode word (a name no option may have: it starts with a
// digit), which gives the result option.
class PlaneCornerGetter : public CRhinoGetPoint {
 protected:
  result acceptToken(const std::wstring& p_token) override {
    std::wstring l_word = p_token;
    if (!l_word.empty() && l_word[0] == L'_') l_word.erase(0, 1);
    if (ON_wString(l_word.c_str()).EqualNoCase(L"3Point")) return option;
    return CRhinoGetPoint::acceptToken(p_token);
  }
};

class PlaneCommand : public BuiltIn {
 public:
  PlaneCommand() : BuiltIn(L"Plane", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0053") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    bool l_threePoint = false;
    ON_3dPoint l_points[3];
    wchar_t const* const l_prompts[3] = {L"First corner of plane ( 3Point )", L"End of edge",
                                         L"Width. Press Enter to use length"};
    for (int i = 0; i < 3;) {
      PlaneCornerGetter l_get;
      l_get.SetCommandPrompt(l_prompts[i]);
      CRhinoGet::result const l_result = l_get.GetPoint();
      if (l_result == CRhinoGet::option && i == 0) {
        l_threePoint = true;
        continue;
      }
      if (l_result != CRhinoGet::point) return l_result == CRhinoGet::nothing ? nothing : cancel;
      if (!l_threePoint) {
        RhinoApp().Print(L"Plane: only the 3Point form is supported.\n");
        return failure;
      }
      l_points[i++] = l_get.Point();
    }
    double const l_tolerance = p_context.Document()->Properties().ModelAbsoluteTolerance();
    ON_3dVector const l_edge = l_points[1] - l_points[0];
    ON_3dVector const l_toward = l_points[2] - l_points[0];
    double const l_width = l_edge.Length();
    if (l_width <= l_tolerance) return failure;
    ON_3dVector const l_x = l_edge / l_width;
    ON_3dVector const l_across = l_toward - l_x * ON_DotProduct(l_toward, l_x);
    double const l_height = l_across.Length();
    if (l_height <= l_tolerance) return failure;
    ON_Plane const l_plane(l_points[0], l_x, l_across / l_height);
    return p_context.Document()->AddBrepObject(ON_Brep::PlaneSurface(l_plane, l_width, l_height))
               ? success
               : failure;
  }
};

// The kind an object has for the cuts: its brep's kind, or its short description.
std::string kindOf(const CRhinoObject& p_object) {
  const ON_Brep* l_brep = ON_Brep::Cast(p_object.Geometry());
  return l_brep ? brepKind(*l_brep) : wideToUtf8(p_object.ShortDescription());
}

class IntersectCommand : public BuiltIn {
 public:
  IntersectCommand() : BuiltIn(L"Intersect", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0054") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    std::vector<CRhinoObject*> const l_selected = l_doc.SelectedObjects();
    if (l_selected.size() < 2) return nothing;
    double const l_tolerance = l_doc.Properties().ModelAbsoluteTolerance();
    std::vector<std::unique_ptr<ON_Curve>> l_curves;
    try {
      for (std::size_t i = 0; i < l_selected.size(); ++i)
        for (std::size_t j = i + 1; j < l_selected.size(); ++j) {
          const ON_Brep* l_first = ON_Brep::Cast(l_selected[i]->Geometry());
          const ON_Brep* l_second = ON_Brep::Cast(l_selected[j]->Geometry());
          if (!l_first || !l_second)
            throw UnsupportedCut("Intersect: unsupported pair " + kindOf(*l_selected[i]) + " x " +
                                 kindOf(*l_selected[j]));
          for (auto& l_curve : cutBreps(*l_first, *l_second, l_tolerance))
            l_curves.push_back(std::move(l_curve));
        }
    } catch (UnsupportedCut const& l_error) {
      RhinoApp().Print(L"%ls.\n", utf8ToWide(l_error.what()).c_str());
      return failure;
    }
    l_doc.UnselectAll();
    return addSelectedCurves(l_doc, l_curves);
  }
};

PlaneCommand g_plane;
IntersectCommand g_intersect;

}  // namespace

}  // namespace pf
