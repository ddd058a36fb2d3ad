#pragma once
// The common base of the commands that read and write one attribute's values (XF_GetValue,
// XF_SetValue): picking the objects, asking for an attribute path and reporting.
#include <platform/host/command.h>

#include <string>

#include "extrafield/src/AttributeView.h"

namespace extrafields {

class AccessValueCommand : public CRhinoCommand {
 public:
  AccessValueCommand() : CRhinoCommand(false, false, nullptr, false) {}

  // 0 when objects were picked (pre-selected ones are taken) and appended, in the getter's
  // order; 1 otherwise.
  static int AskObjects(AttributeView::Objects& p_objects);
  // 0: the view of the typed path; 1: cancelled; 2: Enter, all attributes (only when
  // p_allowAll); 3: no attribute has the path (already reported).
  static int AskAttribute(AttributeView*& p_view, bool p_scripted, bool p_allowAll);
  // Scripted: the text on the command line, literally; otherwise a message box "Alert".
  static void Inform(bool p_scripted, std::wstring const& p_text);
};

}  // namespace extrafields
