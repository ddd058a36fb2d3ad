// Built-in command on object visibility:
//
//   _Hide                                 hides the selected objects, in document order; no
//                                         selection gives nothing
//
// Each hide is a journaled attribute change (mode hidden) that fires OnModifyObjectAttributes
// with the old attributes; a hidden object is no longer selected. A hide the document refuses
// fails the command and undoes the others.
#include "builtin_command.h"

#include <platform/host/command.h>
#include <platform/host/doc.h>
#include <platform/host/object.h>

#include <vector>

namespace pf {

namespace {

class HideCommand : public BuiltIn {
 public:
  HideCommand() : BuiltIn(L"Hide", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0070") {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoDoc& l_doc = *p_context.Document();
    std::vector<CRhinoObject*> const l_selected = l_doc.SelectedObjects();
    if (l_selected.empty()) return nothing;
    for (CRhinoObject* l_object : l_selected)
      if (!l_doc.HideObject(l_object)) {
        rollBack(l_doc);
        return failure;
      }
    return success;
  }
};

HideCommand g_hide;

}  // namespace

}  // namespace pf
