#include "UnknownKey.h"

#include <platform/rhino.h>

#include "hostkit/Command.h"
#include "hostkit/alert.h"

namespace tw {

void refuseUnknownKey(std::wstring const& p_typed, std::list<std::wstring> const& p_values) {
  std::wstring l_text = L"Unknown key: '" + p_typed + L"'.";
  if (!p_values.empty()) {
    l_text += L"\nValues offered:";
    wchar_t const* l_separator = L" '";
    for (std::wstring const& l_value : p_values) {
      l_text += l_separator + l_value + L"'";
      l_separator = L", '";
    }
    l_text += L".";
  }
  hostkit::alert(l_text.c_str());
  throw hostkit::CommandException(CRhinoCommand::failure);
}

}  // namespace tw
