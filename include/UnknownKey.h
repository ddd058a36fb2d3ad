#pragma once
// The end of a command whose typed option value names none of the values the option offers.

#include <list>
#include <string>

namespace tw {

// The values quoted and joined: "'A', 'B'".
std::wstring quotedValues(std::list<std::wstring> const& p_values);

// Alerts "Unknown key: 'TYPED'." with a second line naming the values the option takes, then
// ends the command as a failure (hostkit::CommandException 3).
[[noreturn]] void refuseUnknownKey(std::wstring const& p_typed,
                                   std::list<std::wstring> const& p_values);

}  // namespace tw
