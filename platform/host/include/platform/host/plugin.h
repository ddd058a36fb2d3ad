#pragma once
// Plug-in objects and the plug-in loader.
//
// A plug-in library holds one static plug-in object; constructing it (while the library's
// static initialisers run) registers it, credited to that library, like its commands. The
// library also exports, with C linkage and no arguments:
//   int RhinoPlugInSdkVersion()            201103035
//   int RhinoPlugInSdkServiceRelease()     201406095
//   const wchar_t* RhinoPlugInName(), RhinoPlugInId()
//   const char* RhinoPlugInVersion()
//   const wchar_t* RhinoPlugInDeveloperOrganization(), ...Address(), ...Country(), ...Phone(),
//     ...Fax(), ...Email(), ...Website(), RhinoPlugInUpdateURL()
// The loader checks these before calling OnLoadPlugIn. PF_PLUGIN_EXPORTS below defines them.
#include <platform/on.h>
#include <platform/win32/window.h>

#include <string>
#include <vector>

// Defines the exports above for a plug-in whose developer details other than the organization
// are "-" (the SDK and service-release numbers are the ones the loader expects).
#define PF_PLUGIN_EXPORTS(NAME, ID, VERSION, ORGANIZATION)                   \
  extern "C" {                                                               \
  int RhinoPlugInSdkVersion() { return 201103035; }                          \
  int RhinoPlugInSdkServiceRelease() { return 201406095; }                   \
  const wchar_t* RhinoPlugInName() { return NAME; }                          \
  const wchar_t* RhinoPlugInId() { return ID; }                              \
  const char* RhinoPlugInVersion() { return VERSION; }                       \
  const wchar_t* RhinoPlugInDeveloperOrganization() { return ORGANIZATION; } \
  const wchar_t* RhinoPlugInDeveloperAddress() { return L"-"; }              \
  const wchar_t* RhinoPlugInDeveloperCountry() { return L"-"; }              \
  const wchar_t* RhinoPlugInDeveloperPhone() { return L"-"; }                \
  const wchar_t* RhinoPlugInDeveloperFax() { return L"-"; }                  \
  const wchar_t* RhinoPlugInDeveloperEmail() { return L"-"; }                \
  const wchar_t* RhinoPlugInDeveloperWebsite() { return L"-"; }              \
  const wchar_t* RhinoPlugInUpdateURL() { return L"-"; }                     \
  }

class CRhinoDoc;
class CRhinoProfileContext;
class ON_BinaryArchive;
class CRhinoOptionsDialogPage;

// Why a document is read: open, import, insert or paste.
class CRhinoFileReadOptions {
 public:
  enum mode {
    open_mode = 0,
    import_mode = 1,
    insert_mode = 2,
    paste_mode = 3,
  };
  explicit CRhinoFileReadOptions(mode p_mode = open_mode) : a_mode(p_mode) {}
  mode Mode() const { return a_mode; }
  bool OpenMode() const { return a_mode == open_mode; }
  bool ImportMode() const { return a_mode == import_mode; }
  bool InsertMode() const { return a_mode == insert_mode; }
  bool PasteMode() const { return a_mode == paste_mode; }

 private:
  mode a_mode;
};

// Why a document is written: save, export (the selection) or the clipboard.
class CRhinoFileWriteOptions {
 public:
  enum mode {
    save_mode = 0,
    export_mode = 1,
    clipboard_mode = 2,
  };
  explicit CRhinoFileWriteOptions(mode p_mode = save_mode) : a_mode(p_mode) {}
  mode Mode() const { return a_mode; }
  bool SaveMode() const { return a_mode == save_mode; }
  bool ExportMode() const { return a_mode == export_mode; }
  bool ClipboardMode() const { return a_mode == clipboard_mode; }
  // Only the selected objects are written (export and clipboard).
  bool SelectedObjectFilter() const { return a_mode != save_mode; }

 private:
  mode a_mode;
};

// A plug-in object is an ON_Object (no class record of its own).
class CRhinoObjectPropertiesDialogPage;

class CRhinoPlugIn : public ON_Object {
 public:
  enum plug_in_type {
    unknown_plug_in = 0,
    render_plug_in = 1,
    file_import_plug_in = 2,
    file_export_plug_in = 4,
    digitizer_plug_in = 8,
    utility_plug_in = 16,
    display_pipeline_plug_in = 32,
    display_engine_plug_in = 64,
  };

  // Registers the plug-in object with the loader (see above).
  CRhinoPlugIn();
  CRhinoPlugIn(CRhinoPlugIn const&) = delete;
  CRhinoPlugIn& operator=(CRhinoPlugIn const&) = delete;
  ~CRhinoPlugIn() override;

  virtual const wchar_t* PlugInName() const = 0;
  virtual ON_UUID PlugInID() const = 0;
  virtual const wchar_t* PlugInVersion() const = 0;
  virtual plug_in_type PlugInType() const = 0;

  // Called once after the library's checks, with no document yet. A result <= 0 refuses the
  // load. Returns 1 here.
  virtual int OnLoadPlugIn();
  // Called once before the library is closed. Does nothing here.
  virtual void OnUnloadPlugIn();

  // Settings in the profile section named by the plug-in. Do nothing here.
  virtual void LoadProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile);
  virtual void SaveProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile);

  // Plug-in data of a model file. Whether WriteDocument is called for a write (true here).
  virtual bool CallWriteDocument(const CRhinoFileWriteOptions& p_options);
  // The plug-in's record: 1 written/read, 0 failed. Write nothing / read nothing here.
  virtual int WriteDocument(CRhinoDoc& p_doc, ON_BinaryArchive& p_archive,
                            const CRhinoFileWriteOptions& p_options);
  virtual int ReadDocument(CRhinoDoc& p_doc, ON_BinaryArchive& p_archive,
                           const CRhinoFileReadOptions& p_options);

  // Help menu entry: 0, none, here.
  // Pages of the object-properties panel: appended to the list, which the host then owns.
  virtual void AddPagesToObjectPropertiesDialog(
      ON_SimpleArray<CRhinoObjectPropertiesDialogPage*>& p_pages);
  virtual int AddToPlugInHelpMenu() const;

  // "Software\twhost\PlugIns\<ID>" (the ID in upper case, no braces). False when the plug-in
  // has a nil ID.
  bool GetPlugInRegistryKey(ON_wString& p_key) const;

  // Registration with the host: nothing here. The host calls neither.
  virtual void OnRegisterPlugIn();
  // The call that follows the registration: 0 here.
  virtual int OnRegisterPlugInDone();
  // The plug-in's help: a `help PLUGIN` record here.
  virtual void OnDisplayPlugInHelp(HWND p_parent) const;

  // The plug-in's menu in the host's menu bar: the host records the menu (`menu insert PLUGIN
  // N` with the number of its commands) and its command ids become the plug-in's; a menu that
  // is no menu, or one inserted already, is refused (false).
  bool InsertPlugInMenuToRhinoMenu(HMENU p_menu, int p_index);
  // Forgets the inserted menu that is, or holds, that menu (`menu remove PLUGIN`).
  void RemovePlugInMenuFromRhino(HMENU p_menu);
  // Before a popup of the plug-in's menu opens: nothing here.
  virtual void OnInitPlugInMenuPopups(WPARAM p_wParam, LPARAM p_lParam);
  // A command of the plug-in's menu was chosen (the "@menu ITEM" directive): FALSE here.
  virtual BOOL OnPlugInMenuCommand(WPARAM p_id);
  // The call that follows the menu command: 0 here. The host does not call it.
  virtual int OnPlugInMenuCommandDone();

  // Pages of the host's options dialog: appended to the list, which the host then owns.
  virtual void AddPagesToOptionsDialog(HWND p_parent,
                                       ON_SimpleArray<CRhinoOptionsDialogPage*>& p_pages);

  // The file the plug-in was loaded from (as given to the loader); false for a plug-in made
  // outside any load.
  bool GetPlugInFileName(ON_wString& p_path) const;
};

class CRhinoUtilityPlugIn : public CRhinoPlugIn {
 public:
  plug_in_type PlugInType() const override { return utility_plug_in; }
};

namespace pf {

// The loaded plug-ins, in load order.
std::vector<CRhinoPlugIn*> loadedPlugIns();
// The plug-in with that name or ID, or null.
CRhinoPlugIn* findPlugIn(const std::wstring& p_name);
CRhinoPlugIn* findPlugIn(const ON_UUID& p_id);
// The library a plug-in object was registered by ("" for one made outside any load).
std::string plugInLibrary(const CRhinoPlugIn* p_plugIn);

}  // namespace pf
