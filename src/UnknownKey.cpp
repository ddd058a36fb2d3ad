/*
 * Ends a command whose typed key is unknown: an alert shows the key and the values offered, then
 * an exception carries the failure to the caller.
 */
#include "UnknownKey.h"

#include <platform/rhino.h>

#include "hostkit/Command.h"
#include "hostkit/alert.h"

namespace tw {

// For A and B the text is 'A', 'B'.
std::wstring quotedValues(std::list<std::wstring> const& p_values) {
  std::wstring l_text;
  for (std::wstring const& l_value : p_values)
    l_text += (l_text.empty() ? L"'" : L", '") + l_value + L"'";
  return l_text;
}

void refuseUnknownKey(std::wstring const& p_typed, std::list<std::wstring> const& p_values) {
  std::wstring l_text = L"Unknown key: '" + p_typed + L"'.";
  if (!p_values.empty()) l_text += L"\nValues offered: " + quotedValues(p_values) + L".";
  hostkit::alert(l_text.c_str());
  throw hostkit::CommandException(CRhinoCommand::failure);
}

}  // namespace tw
