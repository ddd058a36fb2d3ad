#pragma once
// The directives of the plug-ins' shell: "@commands" and "@menu" (shell_directives.cpp).
namespace pf {

void registerShellDirectives();

}  // namespace pf
