#pragma once
// The plug-in loader: dlopen, export checks, OnLoadPlugIn and the profile; and the reverse.
#include <string>
#include <vector>

class CRhinoPlugIn;
class CRhinoCommand;

namespace pf {

struct LoadedLibrary {
  std::string path;
  std::string name;  // the plug-in name
  void* handle = nullptr;
  CRhinoPlugIn* plugIn = nullptr;  // null when refused
};

// Loads and checks a library; a refused one is closed with nothing of it registered, a
// `plugin refused` record written and exit code 3 raised.
LoadedLibrary loadPlugInLibrary(std::string const& p_path);
// SaveProfile of the commands and the plug-in, OnUnloadPlugIn, dlclose.
void unloadPlugInLibrary(LoadedLibrary& p_library);
// The commands of a plug-in, in registration order.
std::vector<CRhinoCommand*> commandsOf(const CRhinoPlugIn* p_plugIn);

}  // namespace pf
