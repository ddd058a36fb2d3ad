/*
 * Both functions block in a modal message box until the user dismisses it.
 */
#include "extrafield/src/Alert.h"

#include <platform/ui/rhino_ui.h>

namespace extrafields {

void alert(std::wstring const& p_text) { RhinoMessageBox(p_text.c_str(), L"Alert", MB_OK); }

void alertUnknownException() { RhinoMessageBox("Unknown exception thrown.", "Alert", MB_OK); }

}  // namespace extrafields
