/*
 * Asks the user whether a component that satisfies an extend should get it, and turns the box's
 * answer into two flags and a result. A true result means the question was answered, with p_apply
 * holding the choice; false means it was left undecided.
 */
#include "Property.h"

#include <string>

#include <platform/rhino.h>
#include <platform/ui/rhino_ui.h>

#include "common/core/TW_error.h"
#include "component/Component.h"
#include "hostkit/Doc.h"

namespace tw {

namespace {
// Button sets and icon of the host's yes/no box.
int const g_yesNoCancel = 21;
int const g_withToAll = 31;
UINT const g_question = 32;
}  // namespace

bool proposeExtend(::extend::Stereotype<::component::Component> const& p_stereotype,
                   ::component::Component const& p_component, bool& p_apply, bool* p_toAll) {
  // The objects just made are seen while the question is open.
  if (CRhinoDoc* const l_host = RhinoApp().ActiveDoc()) hostkit::Doc(*l_host).redraw();
  std::wstring const& l_name = p_stereotype.get_name();
  std::wstring const l_message = L"It looks like the component named '" + p_component.fullName() +
                                 L"' satisfies the extend named '" + l_name +
                                 L"'.\nDo you want to apply this extend ?";
  std::wstring const l_title =
      L"Stereotype '" + l_name + L"', Family '" + p_component.get_name() + L"'";
  int const l_answer = RhinoYesNoMessageBox(l_message.c_str(), l_title.c_str(),
                                            p_toAll ? g_withToAll : g_yesNoCancel, g_question);
  // Clearing both outputs first lets the cases below set just what differs, and keeps old values
  // of the caller from surviving answer 5.
  p_apply = false;
  if (p_toAll) *p_toAll = false;
  switch (l_answer) {
    case 1:
      p_apply = true;
      return true;
    case 2:
      p_apply = true;
      if (p_toAll) *p_toAll = true;
      return true;
    // Declined for this component alone, so the flags stay false.
    case 3:
      return true;
    case 4:
      if (p_toAll) *p_toAll = true;
      return true;
    case 5:
      return false;
    default:
      TW_FAIL();
  }
}

}  // namespace tw
