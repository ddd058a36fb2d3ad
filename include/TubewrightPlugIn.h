#pragma once
// The Tubewright plug-in object: one static object of the plug-in library. Its load callback
// brings the system up (configuration, host version, watchers, units, catalogs and piping
// standards, the attribute specification, toolbars and menu); any failure up to the catalogs is
// alerted and refuses the load. It keeps the plug-in's block of model data and its settings in
// the host's profile, runs its menu and adds its page to the host's options dialog.

#include <memory>
#include <vector>

#include <platform/afx.h>
#include <platform/rhino.h>

#include "common/instance/singleton.h"

#include <boost/optional.hpp>

namespace attribute {
namespace sdk {
class DuplicateAttribute;
}
}  // namespace attribute

namespace hostkit {
class ProfileContext;
}

namespace tw {

namespace usedCatalogData {
class Watcher;
}
class ConnectionCircleDrawCallBack;
class ManipulationEventWatcher;
class UnitEventWatcher;
class LayerWatcher;

class TubewrightPlugIn : public CRhinoUtilityPlugIn,
                         public instance::singleton_rough<TubewrightPlugIn> {
 public:
  TubewrightPlugIn();
  ~TubewrightPlugIn() override;

  ON_UUID PlugInID() const override;
  const wchar_t* PlugInName() const override;
  const wchar_t* PlugInVersion() const override;

  int OnLoadPlugIn() override;
  // Releases the catalogues and classes it loaded.
  void OnUnloadPlugIn() override;
  // Between a load that succeeded and the unload. A refused plug-in's library may stay in the
  // process with its classes registered: its user data are then not made from files (the host
  // keeps their records as unknown data, byte for byte).
  static bool IsLoaded() { return a_Loaded; }
  // The class registry's function of the user data class T: a new T, none while not loaded.
  template <class T>
  static ON_Object* CreateWhenLoaded() {
    return a_Loaded ? new T : nullptr;
  }

  void OnRegisterPlugIn() override;
  int OnRegisterPlugInDone() override;
  int AddToPlugInHelpMenu() const override;
  void OnDisplayPlugInHelp(HWND p_parent) const override;
  void OnInitPlugInMenuPopups(WPARAM p_wParam, LPARAM p_lParam) override;
  // The menu's command; 0 when anything escapes (an unknown id).
  BOOL OnPlugInMenuCommand(WPARAM p_id) override;
  int OnPlugInMenuCommandDone() override;
  // "DisabledAlerts", the silenced alerts, loaded after the other settings.
  void loadDisabledAlerts(hostkit::ProfileContext const& p_profile);
  // The page "Tubewright Options".
  void AddPagesToOptionsDialog(HWND p_parent,
                               ON_SimpleArray<CRhinoOptionsDialogPage*>& p_pages) override;

  void LoadProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) override;
  void SaveProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) override;

  // The plug-in's block of model data: 1 written (read), 0 after a failure.
  int WriteDocument(CRhinoDoc& p_doc, ON_BinaryArchive& p_archive,
                    const CRhinoFileWriteOptions& p_options) override;
  int ReadDocument(CRhinoDoc& p_doc, ON_BinaryArchive& p_archive,
                   const CRhinoFileReadOptions& p_options) override;

  // The configuration under the plug-in's registry key (assertion "l_status" without a key).
  void loadConfig();
  void registerWatchers();
  // The profile entries "PreferedNSdisplay" (0 DN, 1 NPS) and the pending default classes
  // "AngleElementDefaultClass", "PipeDefaultClass" and "TappingDefaultClass"; a missing entry
  // leaves its value.
  void loadSettings(hostkit::ProfileContext const& p_profile);
  void saveSettings(hostkit::ProfileContext const& p_profile);

 private:
  static inline bool a_Loaded = false;
  // The start-up sequence; its result.
  int load();
  // The event watchers in member order.
  std::vector<CRhinoEventWatcher*> watchers() const;

  ON_wString a_Version;
  CMenu a_Menu;
  std::unique_ptr<ManipulationEventWatcher> a_ManipulationWatcher;
  std::unique_ptr<UnitEventWatcher> a_UnitWatcher;
  std::unique_ptr<LayerWatcher> a_LayerWatcher;
  std::unique_ptr<usedCatalogData::Watcher> a_CatalogUsageWatcher;
  std::unique_ptr<ConnectionCircleDrawCallBack> a_DrawCallback;
};

// The attributes of the populations "Piping", "Pipe" and "Elbow"; duplicates are collected.
void declarePipingAttributes(boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates);

// 1 when the host may run the plug-in (executable version 4 or more with the SDK version it
// was built for), 0 after the alert.
int checkHostVersion();

}  // namespace tw
