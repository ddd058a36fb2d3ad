#pragma once
// The plug-ins' shell in the host: the directives "@commands" and "@menu"
// (shell_directives.cpp) and the pages of the options dialog.
namespace pf {

void registerShellDirectives();
// The plug-ins' pages of the host's options dialog (options_pages.cpp).
void runOptionsPages();

}  // namespace pf
