#pragma once
// The plug-in's messages: the host's message box with the caption "Alert" and an OK button,
// neither traced nor silenceable.
#include <string>

namespace extrafields {

void alert(std::wstring const& p_text);
// "Unknown exception thrown.", for errors the plug-in cannot name.
void alertUnknownException();

}  // namespace extrafields
