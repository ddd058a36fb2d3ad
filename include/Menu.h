#pragma once
// The plug-in's menu (resource 11002: the popup "Tubewright" with its popup "Component
// Catalog") and its toolbar file. A menu item cancels what the host is doing and runs the
// command's English name as a typed script, so that menu, toolbars, scripts and the command line
// all go through the host's command machinery.
#include <platform/rhino.h>

namespace tw {

// Starts the command of a menu item: "!" to the host's main window, then the script "!_" and
// the command's name, echoed; 1. An id that is no item of the menu raises the assertion
// "l_it != end()".
int dispatchTWmenu(unsigned p_id);

// The toolbar file of a plug-in file: its drive, folder and base name with the extension ".tb".
ON_wString toolbarFilePath(ON_wString const& p_plugInFile);

// Reads the toolbar file beside the plug-in file and shows its toolbars "Tubewright" and
// "Catalog" (those it holds); a missing or unreadable file shows nothing.
void loadToolbars(CRhinoPlugIn const& p_plugIn);

}  // namespace tw
