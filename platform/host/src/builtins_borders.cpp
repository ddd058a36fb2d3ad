// Built-in command that duplicates the borders of breps:
//
//   -_DupBorder   the naked edges of every selected brep become curves (a circle an
//                 ON_ArcCurve, a straight edge an ON_LineCurve), in the order of the brep's
//                 edges; the curves end selected, the breps unselected. A closed solid gives
//                 none. Other selected objects are left as they are; without a selected brep
//                 the command does nothing.
#include "builtin_command.h"

#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/object.h>
#include <platform/on/brep.h>

#include <memory>
#include <vector>

namespace pf {

namespace {

class DupBorderCommand : public BuiltIn {
 public:
  DupBorderCommand() : BuiltIn(L"DupBorder", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0055") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    double const l_tolerance = l_doc.Properties().ModelAbsoluteTolerance();
    std::vector<CRhinoObject*> l_inputs;
    std::vector<std::unique_ptr<ON_Curve>> l_curves;
    for (CRhinoObject* l_object : l_doc.SelectedObjects()) {
      const ON_Brep* l_brep = ON_Brep::Cast(l_object->Geometry());
      if (!l_brep) continue;
      l_inputs.push_back(l_object);
      for (ON_Brep::Edge const& l_edge : l_brep->NakedEdges(l_tolerance))
        l_curves.emplace_back(ON_Brep::EdgeCurve(l_edge));
    }
    if (l_inputs.empty()) return nothing;
    for (CRhinoObject* l_input : l_inputs) l_input->Select(false);
    return addSelectedCurves(l_doc, l_curves);
  }
};

DupBorderCommand g_dupBorder;

}  // namespace

}  // namespace pf
