/*
 * Connects the plug-in to the host: it answers queries for name, id and version, starts everything
 * up, shuts it down and keeps user settings in the host's profile. load() goes in stages, from
 * configuration and trace file through host check, watchers, units and catalog data to attributes
 * and user interface, and a stage that refuses ends it. OnLoadPlugIn wraps it and releases the
 * shared data on failure; OnUnloadPlugIn takes back the hooks before releasing the same data. The
 * load, unload, menu command and profile entry points catch exceptions instead of passing them to
 * the host.
 */
#include "TubewrightPlugIn.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <platform/on/uuid.h>
#include <platform/ui/module.h>
#include <settingskit/actualOptions.h>
#include <boost/program_options/errors.hpp>

#include "CatalogConfiguration.h"
#include "ComponentUD.h"
#include "Config.h"
#include "ConnectionCircleDrawCallBack.h"
#include "ElbowUD.h"
#include "LayerWatcher.h"
#include "ManipulationEventWatcher.h"
#include "Menu.h"
#include "ObjectLinks.h"
#include "OptionsPage.h"
#include "PipeUD.h"
#include "UnitManager.h"
#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Errors.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/spec/Parse.h"
#include "cloneConnectedObjects.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/io/BinaryArchive.h"
#include "component/Catalog.h"
#include "component/Family.h"
#include "component/Retired.h"
#include "component/io/ComponentAttributes.h"
#include "elbow/Class.h"
#include "elbow/Config.h"
#include "elbow/io/UsedCurvatureClasses.h"
#include "hostkit/ProfileContext.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"
#include "nominalSize/Units.h"
#include "nominalSize/io/Key.h"
#include "pipe/Class.h"
#include "pipe/io/Pipe.h"
#include "pipe/io/UsedPipes.h"
#include "sortObjects.h"
#include "tapping/Class.h"
#include "tapping/Load.h"
#include "tracekit/File.h"
#include "usedCatalogData/Watcher.h"

namespace {

wchar_t const g_name[] = L"Tubewright";
// Must stay a well-formed UUID: ON_UuidFromString gives the nil id for other text.
wchar_t const g_id[] = L"A756D85F-87CC-4187-A1CA-538CE64E1925";
// The compiler's date and time of this build: "Mmm dd yyyy  hh:mm:ss".
char const g_buildText[] = __DATE__ "  " __TIME__;
wchar_t const g_phone[] = L"+33 4 76 00 00 00";
int const g_sdkVersion = 201103035;

std::string unknownException(int p_line) {
  return "Unknown exception caught in 'src\\TubewrightPlugIn':" + std::to_string(p_line);
}

}  // namespace

extern "C" {
// C linkage keeps these names unmangled, so that the host can look them up by name. The strings
// have static storage, so the pointers stay valid while the library is loaded.
int RhinoPlugInSdkVersion() { return g_sdkVersion; }
int RhinoPlugInSdkServiceRelease() { return 201406095; }
const wchar_t* RhinoPlugInName() { return g_name; }
const wchar_t* RhinoPlugInId() { return g_id; }
const char* RhinoPlugInVersion() { return g_buildText; }
const wchar_t* RhinoPlugInDeveloperOrganization() { return L"Tubewright developers"; }
const wchar_t* RhinoPlugInDeveloperAddress() { return L"Grenoble"; }
const wchar_t* RhinoPlugInDeveloperCountry() { return L"France"; }
const wchar_t* RhinoPlugInDeveloperPhone() { return g_phone; }
const wchar_t* RhinoPlugInDeveloperFax() { return g_phone; }
const wchar_t* RhinoPlugInDeveloperEmail() { return L"support@tubewright.org"; }
const wchar_t* RhinoPlugInDeveloperWebsite() { return L"https://tubewright.org"; }
const wchar_t* RhinoPlugInUpdateURL() { return L"https://tubewright.org/support"; }
}

namespace tw {

// Creates the watchers and the draw callback but hooks up none of them; that waits until load()
// has passed the configuration and version checks.
TubewrightPlugIn::TubewrightPlugIn()
    : a_ManipulationWatcher(new ManipulationEventWatcher),
      a_UnitWatcher(new UnitEventWatcher),
      a_LayerWatcher(new LayerWatcher),
      a_CatalogUsageWatcher(new usedCatalogData::Watcher),
      a_DrawCallback(new ConnectionCircleDrawCallBack) {
  // PlugInVersion returns a pointer into this member, so it is set once here and not changed
  // afterwards.
  a_Version = widen(g_buildText).c_str();
}

TubewrightPlugIn::~TubewrightPlugIn() = default;

// The texts themselves, not the exports: the exports of a plug-in loaded earlier may be the
// ones the process finds first.
ON_UUID TubewrightPlugIn::PlugInID() const {
  // Every piping object's data asks for it: the text is parsed once.
  static ON_UUID const s_id = ON_UuidFromString(g_id);
  return s_id;
}
const wchar_t* TubewrightPlugIn::PlugInName() const { return g_name; }
const wchar_t* TubewrightPlugIn::PlugInVersion() const { return a_Version.Array(); }

void TubewrightPlugIn::loadConfig() {
  ON_wString l_key;
  bool const l_status = GetPlugInRegistryKey(l_key);
  TW_ASSERT(l_status);
  Config::Load(l_key.Std());
}

void TubewrightPlugIn::registerWatchers() {
  for (CRhinoEventWatcher* l_watcher : watchers()) {
    l_watcher->Register();
    l_watcher->Enable(true);
  }
  registerLinkClassIds();
}

// Registration and unregistration both go through this list, so a watcher missing from it would be
// neither started nor stopped. The pointers stay owned by the members.
std::vector<CRhinoEventWatcher*> TubewrightPlugIn::watchers() const {
  return {a_ManipulationWatcher.get(), a_UnitWatcher.get(), a_LayerWatcher.get(),
          a_CatalogUsageWatcher.get()};
}

void declarePipingAttributes(boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates) {
  PipingElementUD::DeclareAttributes(p_duplicates);
  PipeUD::DeclareAttributes(p_duplicates);
  ElbowUD::DeclareAttributes(p_duplicates);
  ComponentUD::DeclareAttributes(p_duplicates);
}

int checkHostVersion() {
  int const l_exe = RhinoApp().ExeVersion();
  if (l_exe >= 4) {
    int const l_sdk = RhinoApp().SdkVersion();
    traceFile() << L"SDK version = " << l_sdk << L"\n";
    traceFile() << L"Plugin version = " << g_sdkVersion << L"\n";
    // The versions must be equal: a newer host SDK is refused just like an older one.
    if (l_sdk == g_sdkVersion) return 1;
    hostkit::alert(L"Tubewright has been built for a different version. Please upgrade.");
    return 0;
  }
  hostkit::alert((L"Executable version: " + std::to_wstring(l_exe) +
                  L"\nTubewright has been built for Rhinoceros 4.")
                     .c_str());
  return 0;
}

namespace {

// The attribute specification; its errors are alerted and the load goes on.
void declareAttributes() {
  boost::optional<attribute::sdk::DuplicateAttribute> l_duplicates;
  // A separate try, so that a failure here still lets the specification be parsed.
  try {
    declarePipingAttributes(l_duplicates);
  } catch (...) {
    hostkit::alertFailure(__FILE__, __LINE__);
  }
  try {
    attribute::sdk::spec::Parse::DeclareDependency();
    // The constructor does the parsing; the object itself is not used again.
    attribute::sdk::spec::Parse const l_parse(l_duplicates,
                                              attribute::sdk::spec::Parse::a_FilePath);
  } catch (attribute::sdk::Attribute::NameError const& l_error) {
    hostkit::alert(l_error.a_message.c_str());
  } catch (attribute::sdk::spec::Parse::Error const& l_error) {
    hostkit::alert(l_error.message().c_str());
  } catch (attribute::sdk::Error const& l_error) {
    hostkit::alert(l_error.message().c_str());
  } catch (attribute::sdk::spec::Error const& l_error) {
    hostkit::alert(l_error.what());
  } catch (attribute::sdk::Attribute::RedefineTypeError const& l_error) {
    hostkit::alert((L"Type inadequacy when trying to redefine attribute '" + l_error.a_name +
                    L"' in population '" +
                    (l_error.a_population ? l_error.a_population->get_name() : std::wstring()) +
                    L"'.")
                       .c_str());
  }
  // Checked after both stages, so duplicates are reported even if the parse stopped with one of
  // the errors above.
  if (l_duplicates)
    hostkit::alert((l_duplicates->msg() + L"\n\nThe later definitions are ignored.").c_str());
}

// The order matters: a tapping builder takes its name from a pipe class and works through that
// class's AutomaticClass, so pipe classes are loaded first, then automatic classes, then builders.
void loadStandards() {
  loadCatalogConfiguration();
  pipingStandard::pipe::io::loadPipeClassesFile(
      io::UsedCatalogData<pipingStandard::pipe::Pipe*>::Path());
  tapping::loadAutomaticClasses();
  attribute::sdk::Type::Init();
  attribute::sdk::LabelStereotype::Get_Instance();
  attribute::sdk::LabelPrefixStereotype::Get_Instance();
  tapping::loadTappingBuilders();
  // The catalog is reached through _Instance(), so the pointer from new is not kept;
  // releaseStandards deletes it the same way.
  if (!component::Catalog::_Instance()) new component::Catalog;
  component::io::loadComponentsAttributes(componentsFolder() / "attributes.xml");
  elbow::Config::Load(
      io::UsedCatalogData<pipingStandard::elbow::CurvatureClass*>::Path().wstring());
}

// What the start-up loaded goes with the plug-in: the host closes the library next.
void releaseStandards() {
  // Tappings go before the pipe classes they refer to, and the nominal size keys go last because
  // classes and components work with them.
  component::io::releaseComponentsAttributes();
  tapping::releaseTappings();
  // Deleting null does nothing, so this also holds when the load failed before the catalog was
  // made.
  delete component::Catalog::_Instance();
  ::component::clearRetired();
  ::component::Family::Clear_Instances();
  pipingStandard::elbow::Class::Registry::Clear_Instances();
  pipingStandard::pipe::Class::Registry::Clear_Instances();
  nominalSize::Key::Clear_Instances();
}

}  // namespace

int TubewrightPlugIn::OnLoadPlugIn() {
  // Makes this library's MFC module state current while the load runs, as MFC needs when the host
  // calls into a DLL.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  int const l_result = load();
  a_Loaded = l_result > 0;
  // A failed load may have stopped at an early stage, so these removals also run when nothing was
  // installed and must cope with that.
  if (l_result <= 0) {
    // An exception during clean-up is dropped so that the host still gets the failure result.
    try {
      removeObjectSorter();
      removeCloneFinisher();
      releaseLinkClassIds();
      releaseStandards();
    } catch (...) {
    }
  }
  return l_result;
}

// A result above 0 means loaded. The inner handlers name the known failures of their stage; the
// outer ones catch what escapes from the rest.
int TubewrightPlugIn::load() {
  int l_result = 1;
  try {
    try {
      loadConfig();
    } catch (Config::Error const& l_error) {
      hostkit::alert(l_error.a_message.c_str());
      // Does not return yet: the trace file is started first, and the check after it ends the
      // load.
      l_result = 0;
    } catch (boost::program_options::unknown_option const& l_error) {
      // unknown_option derives from std::logic_error, so its handler must stand before the general
      // one.
      char l_text[1024];
      std::snprintf(l_text, sizeof l_text,
                    "An unknown option has been received. Received message : '%s'", l_error.what());
      hostkit::alert(l_text);
      l_result = 0;
    } catch (std::logic_error const& l_error) {
      hostkit::alert(widen(l_error.what()).c_str());
      l_result = 0;
    }
    try {
      traceFile() << L"Starting to load Tubewright..." << L"\n";
    } catch (TW_error::TW_Exception const&) {
      // A trace that cannot be made (a read-only catalog folder) refuses the load, named.
      hostkit::alert((L"The trace file '" + logging::trace::File::FilePath().wstring() +
                      L"' cannot be created: Tubewright is not loaded.")
                         .c_str());
      return 0;
    }
    if (l_result <= 0) return l_result;
    l_result = checkHostVersion();
    if (l_result <= 0) return l_result;
    try {
      registerWatchers();
    } catch (std::logic_error const& l_error) {
      hostkit::alert(widen(l_error.what()).c_str());
      return 0;
    } catch (io::ReadError const&) {
      return 0;
    }
    if (CRhinoDoc* const l_doc = RhinoApp().ActiveDoc()) {
      // The document's unit and tolerances must be in place before NotifyUnitChange and before the
      // catalog is loaded.
      actualOptions::Units::Set_LengthUnit(
          nominalSize::Units::ON_UnitSystem2Length(l_doc->Properties().ModelUnits()));
      actualOptions::Tolerance::Set(l_doc->Properties().ModelUnitsAndTolerances());
      nominalSize::Units::NotifyUnitChange();
    } else {
      // Sizes take the settings' unit until a document gives its own: the catalog's
      // components are measured while they load.
      nominalSize::Units::NotifyUnitChange();
    }
    try {
      // An exception here refuses the load. The first matching handler wins, so one for a type
      // derived from std::exception belongs above the general handler.
      loadStandards();
    } catch (nominalSize::io::Key::Error const& l_error) {
      hostkit::alert(l_error.a_message.c_str());
      l_result = 0;
    } catch (elbow::Config::Error const& l_error) {
      hostkit::alert(widen(l_error.a_message), widen(l_error.a_reason));
      l_result = 0;
    } catch (attribute::sdk::Attribute::NameError const& l_error) {
      hostkit::alert(l_error.a_message.c_str());
      l_result = 0;
    } catch (attribute::sdk::io::LoadingError const& l_error) {
      hostkit::alert(l_error.a_message, l_error.a_reason);
      l_result = 0;
    } catch (TW_error::TW_Exception const& l_error) {
      hostkit::alert(l_error.message().c_str());
      l_result = 0;
    } catch (std::exception const& l_error) {
      hostkit::alert(l_error.what());
      l_result = 0;
    } catch (...) {
      hostkit::alert("Unknown exception caught.");
      l_result = 0;
    }
    if (l_result < 1) return l_result;
    // Comes after loadStandards, which initialises the attribute types through Type::Init.
    declareAttributes();
    installCloneFinisher();
    installObjectSorter();
    loadToolbars(*this);
    // Attach fails on a null handle, so if the menu cannot be loaded the plug-in still starts,
    // just without it.
    if (a_Menu.Attach(::LoadMenuW(nullptr, 11002)))
      InsertPlugInMenuToRhinoMenu(a_Menu.GetSafeHmenu(), 0);
    // The host gets a bare pointer; a_DrawCallback keeps ownership, so the callback must be
    // removed before the member is destroyed.
    CRhinoView::AddDrawCallback(a_DrawCallback.get());
    // The base class has the last word: its result replaces the one so far and goes back to the
    // host.
    l_result = CRhinoPlugIn::OnLoadPlugIn();
    if (l_result > 0) traceFile() << L"Tubewright loaded." << L"\n";
  } catch (TW_error::TW_Exception const& l_error) {
    hostkit::alert(l_error.message().c_str());
    l_result = 0;
  } catch (std::exception const& l_error) {
    hostkit::alert(l_error.what());
    l_result = 0;
  } catch (...) {
    hostkit::alert(unknownException(__LINE__).c_str());
    l_result = 0;
  }
  return l_result;
}

void TubewrightPlugIn::OnUnloadPlugIn() {
  a_Loaded = false;
  try {
    for (CRhinoEventWatcher* l_watcher : watchers()) {
      l_watcher->Enable(false);
      l_watcher->UnRegister();
    }
    // The first popup is what gets removed from the host's menu; if there is none, a null handle
    // is passed.
    CMenu* const l_popup = a_Menu.GetSubMenu(0);
    RemovePlugInMenuFromRhino(l_popup ? l_popup->GetSafeHmenu() : nullptr);
    CRhinoView::RemoveDrawCallback(a_DrawCallback.get());
    CRhinoPlugIn::OnUnloadPlugIn();
    // Shared data goes last, once the watchers and the draw callback are unhooked and the base
    // class has finished.
    removeObjectSorter();
    removeCloneFinisher();
    releaseLinkClassIds();
    releaseStandards();
  } catch (...) {
    hostkit::alert(unknownException(__LINE__).c_str());
  }
}

void TubewrightPlugIn::OnRegisterPlugIn() {}
int TubewrightPlugIn::OnRegisterPlugInDone() { return 1; }
int TubewrightPlugIn::AddToPlugInHelpMenu() const { return 1; }
void TubewrightPlugIn::OnDisplayPlugInHelp(HWND p_parent) const {
  CRhinoPlugIn::OnDisplayPlugInHelp(p_parent);
}
void TubewrightPlugIn::OnInitPlugInMenuPopups(WPARAM, LPARAM) {}

void TubewrightPlugIn::AddPagesToOptionsDialog(HWND p_parent,
                                               ON_SimpleArray<CRhinoOptionsDialogPage*>& p_pages) {
  // The plug-in keeps no pointer to the page; the options dialog takes it over.
  p_pages.Append(new OptionsPage(CWnd::FromHandle(p_parent)));
}

BOOL TubewrightPlugIn::OnPlugInMenuCommand(WPARAM p_id) {
  try {
    return dispatchTWmenu(static_cast<unsigned>(p_id));
  } catch (...) {
    return 0;
  }
}

int TubewrightPlugIn::OnPlugInMenuCommandDone() { return 1; }

void TubewrightPlugIn::loadSettings(hostkit::ProfileContext const& p_profile) {
  // Each entry has its own try: a missing one throws, keeps the setting it would have replaced and
  // leaves the next entries to be read.
  try {
    int l_display = 0;
    p_profile.load(L"PreferedNSdisplay", l_display);
    nominalSize::io::Key::a_PreferedDisplay =
        static_cast<nominalSize::io::Key::PreferedDisplay>(l_display);
  } catch (hostkit::MissingProfileEntry const&) {
  }
  try {
    ON_wString l_name;
    p_profile.load(L"AngleElementDefaultClass", l_name);
    // An empty name is passed over, so the current default stays.
    if (!l_name.IsEmpty()) pipingStandard::elbow::Class::WithDefault::Set_Default(l_name.Std());
  } catch (hostkit::MissingProfileEntry const&) {
  }
  try {
    ON_wString l_name;
    p_profile.load(L"PipeDefaultClass", l_name);
    if (!l_name.IsEmpty()) pipingStandard::pipe::Class::Set_Default(l_name.Std());
  } catch (hostkit::MissingProfileEntry const&) {
  }
  try {
    ON_wString l_name;
    p_profile.load(L"TappingDefaultClass", l_name);
    if (!l_name.IsEmpty()) tapping::Class::Set_Default(l_name.Std());
  } catch (hostkit::MissingProfileEntry const&) {
  }
}

void TubewrightPlugIn::loadDisabledAlerts(hostkit::ProfileContext const& p_profile) {
  try {
    std::wstring l_keys;
    p_profile.load(L"DisabledAlerts", l_keys);
    hostkit::HidableAlert::Split(l_keys);
  } catch (hostkit::MissingProfileEntry const&) {
  }
}

void TubewrightPlugIn::saveSettings(hostkit::ProfileContext const& p_profile) {
  // Entry names must match those read in loadSettings and loadDisabledAlerts, or the value is not
  // found at the next start.
  p_profile.save(L"PreferedNSdisplay", static_cast<int>(nominalSize::io::Key::a_PreferedDisplay));
  p_profile.save(L"DisabledAlerts", hostkit::HidableAlert::Concat());
  // Without a default class the entry is not written, so this call does not replace an earlier
  // value.
  if (pipingStandard::elbow::Class* const l_class = pipingStandard::elbow::Class::Default())
    p_profile.save(L"AngleElementDefaultClass", ON_wString(l_class->id()));
  if (pipingStandard::pipe::Class* const l_class = pipingStandard::pipe::Class::Default())
    p_profile.save(L"PipeDefaultClass", ON_wString(l_class->id()));
  if (tapping::Class* const l_class = tapping::Class::Default())
    p_profile.save(L"TappingDefaultClass", ON_wString(l_class->id()));
}

void TubewrightPlugIn::LoadProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) {
  try {
    hostkit::ProfileContext const l_context(p_profile, p_section);
    loadSettings(l_context);
    // Last: a wrongly sized list leaves the entries loaded before it.
    loadDisabledAlerts(l_context);
  } catch (...) {
    hostkit::alert(unknownException(__LINE__).c_str());
  }
}

void TubewrightPlugIn::SaveProfile(const wchar_t* p_section, CRhinoProfileContext& p_profile) {
  try {
    saveSettings(hostkit::ProfileContext(p_profile, p_section));
  } catch (...) {
  }
}

namespace {
// The constructor runs when the library is loaded, before OnLoadPlugIn, so it just creates objects
// and leaves the rest to load().
TubewrightPlugIn g_plugIn;
}  // namespace

}  // namespace tw
