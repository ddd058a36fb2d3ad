// Built-in commands on views: -_Layout "NAME" appends a page view named NAME to the document.
#include "builtin_command.h"
#include "host_state.h"

#include <platform/host/get.h>
#include <platform/host/view.h>

namespace pf {

namespace {

class LayoutCommand : public BuiltIn {
 public:
  LayoutCommand() : BuiltIn(L"Layout", "6A1D2E30-0C1B-4F6E-9D41-2B7A5E0C0060", false) {}
  result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(L"Layout name");
    if (l_get.GetString() != CRhinoGet::string) return cancel;
    const wchar_t* l_name = l_get.String();
    if (!l_name || !*l_name) {
      HostState::get().note("Layout needs a name");
      return failure;
    }
    return CRhinoPageView::CreatePageView(*p_context.Document(), l_name) ? success : failure;
  }
};

LayoutCommand g_layout;

}  // namespace

}  // namespace pf
