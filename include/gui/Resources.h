#pragma once
// The dialog resources of the plug-in, registered once with the host on first need.

namespace gui {

// Registers every dialog resource of the plug-in (once; later calls do nothing).
void registerDialogs();

}  // namespace gui
