/*
 * Prints what an attribute says about a set of picked objects, for one typed path or for the whole
 * category tree. RunCommand asks for the objects first, then for the path, and branches on the
 * code AskAttribute returns. Each view is given all the objects at once and yields one shared
 * result, whose a_value is empty when it could not be read.
 */
#include "extrafield/commands/GetValue.h"

#include <platform/host/app.h>
#include <platform/on/uuid.h>

#include <set>

#include "extrafield/src/ViewCategory.h"

namespace extrafields {
namespace command {

GetValue::GetValue() : AccessValueCommand() {}

GetValue::~GetValue() = default;

ON_UUID GetValue::CommandUUID() {
  return ON_UuidFromString("F1815FBD-3C0E-4292-8EC5-BCEEDE89B29F");
}

const wchar_t* GetValue::EnglishCommandName() { return L"XF_GetValue"; }

CRhinoCommand::result GetValue::RunCommand(const CRhinoCommandContext& p_context) {
  bool const l_scripted = !p_context.IsInteractive();
  AttributeView::Objects l_objects;
  if (AskObjects(l_objects) != 0) return cancel;
  AttributeView* l_view = nullptr;
  switch (AskAttribute(l_view, l_scripted, true)) {
    case 0: {
      AttributeView::Result const l_result = l_view->value(l_objects);
      if (l_result.a_value)
        RhinoApp().Print(L"%ls\n", l_result.a_value->text().c_str());
      else
        Inform(l_scripted,
               L"Failed to read value for attribute '" + l_view->a_attributeName + L"'.\n");
      return success;
    }
    case 2: {
      // Failures are gathered so that the values print without interruption and one message
      // follows; the set sorts the names and merges equal ones.
      std::set<std::wstring> l_failed;
      for (AttributeView const* l_each : ViewCategory::Get_Root()->attributeViews()) {
        AttributeView::Result const l_result = l_each->value(l_objects);
        if (l_result.a_value)
          RhinoApp().Print(L"<%ls> = %ls\n", l_each->a_attributeName.c_str(),
                           l_result.a_value->text().c_str());
        else
          l_failed.insert(l_each->a_attributeName);
      }
      if (!l_failed.empty()) {
        std::wstring l_text = L"Failed to read value for the following attributes:";
        for (std::wstring const& l_name : l_failed) l_text += L"\n\t- '" + l_name + L"'";
        Inform(l_scripted, l_text + L"\n");
      }
      return success;
    }
    // AskAttribute has told the user already, so nothing is said again.
    case 3:
      return failure;
    default:
      return cancel;
  }
}

namespace {
GetValue g_getValueCommand;
}  // namespace

}  // namespace command
}  // namespace extrafields
