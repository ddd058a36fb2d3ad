/*
 * Gathers the input that commands on attribute values share: the picked objects, the view behind a
 * typed path, and a way to report that suits a script or a user. AskObjects and AskAttribute
 * answer with small codes, and p_view holds a usable view after code 0 alone.
 */
#include "extrafield/commands/AccessValueCommand.h"

#include <platform/host/app.h>
#include <platform/host/get.h>
#include <platform/host/object.h>

#include "extrafield/src/Alert.h"
#include "extrafield/src/ViewCategory.h"

namespace extrafields {

int AccessValueCommand::AskObjects(AttributeView::Objects& p_objects) {
  CRhinoGetObject l_get;
  l_get.EnablePreSelect(true, true);
  if (l_get.GetObjects(1, 0) != CRhinoGet::object) return 1;
  for (int l_i = 0; l_i < l_get.ObjectCount(); ++l_i)
    p_objects.push_back(l_get.Object(l_i).Object());
  return 0;
}

int AccessValueCommand::AskAttribute(AttributeView*& p_view, bool p_scripted, bool p_allowAll) {
  CRhinoGetString l_get;
  if (p_allowAll) {
    l_get.AcceptNothing(true);
    l_get.SetCommandPrompt(L"Enter attribute's path <all attributes>");
  } else {
    l_get.SetCommandPrompt(L"Enter attribute's path");
  }
  CRhinoGet::result const l_result = l_get.GetString();
  if (l_result == CRhinoGet::nothing) return 2;
  if (l_result != CRhinoGet::string) return 1;
  std::wstring const l_text = l_get.String();
  Path const l_path = splitPath(l_text);
  // An empty path skips the lookup and ends like an unknown one, so p_view is null whenever 3 is
  // returned.
  p_view = l_path.empty() ? nullptr : ViewCategory::Get_Root()->find(l_path);
  if (p_view) return 0;
  Inform(p_scripted, L"No attribute '" + l_text + L"' found.\n");
  return 3;
}

void AccessValueCommand::Inform(bool p_scripted, std::wstring const& p_text) {
  if (p_scripted)
    RhinoApp().Print(L"%ls", p_text.c_str());
  else
    alert(p_text);
}

}  // namespace extrafields
