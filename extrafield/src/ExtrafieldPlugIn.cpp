#include "extrafield/src/ExtrafieldPlugIn.h"

#include <dlfcn.h>

#include <platform/host/app.h>
#include <platform/on/string.h>
#include <platform/on/uuid.h>
#include <platform/ui/module.h>

#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "common/core/convert.h"
#include "extrafield/src/Alert.h"
#include "extrafield/src/BuiltinAttributes.h"
#include "extrafield/src/ObjectPropertiesDialog.h"

namespace {

wchar_t const g_name[] = L"Extrafield";
wchar_t const g_id[] = L"53F8190B-4E66-4823-95EF-05E8F3F80F56";
// The compiler's date and time of this build: "Mmm dd yyyy  hh:mm:ss".
char const g_buildText[] = __DATE__ "  " __TIME__;
wchar_t const g_phone[] = L"+33 4 76 00 00 00";

// The attributes the plug-in creates stay in the attribute library until the process ends, and
// their code is in this library: it is never unmapped, even when the host closes it.
void keepLoaded() {
  Dl_info l_info;
  if (dladdr(reinterpret_cast<void*>(&keepLoaded), &l_info) && l_info.dli_fname)
    dlopen(l_info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

extern "C" {
int RhinoPlugInSdkVersion() { return 201103035; }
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

namespace extrafields {

ExtrafieldPlugIn::ExtrafieldPlugIn() : a_version(widen(g_buildText).c_str()) {}

ExtrafieldPlugIn::~ExtrafieldPlugIn() = default;

// The texts themselves, not the exports: another plug-in's exports of the same names may be the
// ones the process finds first.
ON_UUID ExtrafieldPlugIn::PlugInID() const { return ON_UuidFromString(g_id); }

const wchar_t* ExtrafieldPlugIn::PlugInName() const { return g_name; }

const wchar_t* ExtrafieldPlugIn::PlugInVersion() const { return a_version.Array(); }

int ExtrafieldPlugIn::OnLoadPlugIn() {
  attribute::sdk::Type::Init();
  // A specification loaded later may give the label prefix to one of its attributes.
  attribute::sdk::LabelPrefixStereotype::Get_Instance();
  createBuiltinAttributes();
  keepLoaded();
  a_watcher.Register();
  a_watcher.Enable(true);
  return CRhinoPlugIn::OnLoadPlugIn();
}

void ExtrafieldPlugIn::OnUnloadPlugIn() {
  // The library may be closed next: the host must not call the watcher any more.
  a_watcher.UnRegister();
  CRhinoPlugIn::OnUnloadPlugIn();
}

bool ExtrafieldPlugIn::CallWriteDocument(const CRhinoFileWriteOptions&) { return true; }

int ExtrafieldPlugIn::WriteDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                                    const CRhinoFileWriteOptions&) {
  try {
    writeProject(p_archive);
    return 1;
  } catch (...) {
    alertUnknownException();
    return 0;
  }
}

int ExtrafieldPlugIn::ReadDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                                   const CRhinoFileReadOptions& p_options) {
  if (!p_options.OpenMode()) return 1;
  if (readProject(p_archive)) return 1;
  alert(L"The project attribute values of the model '" + a_watcher.openedFile() +
        L"' cannot be read: the model is opened without them.");
  return 0;
}

void ExtrafieldPlugIn::AddPagesToObjectPropertiesDialog(
    ON_SimpleArray<CRhinoObjectPropertiesDialogPage*>& p_pages) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  try {
    CWnd* const l_parent = RhinoApp().MainWnd();
    if (auto* const l_page = new ObjectPropertiesDialog(l_parent)) p_pages.Append(l_page);
  } catch (...) {
    alertUnknownException();
  }
}

namespace {
ExtrafieldPlugIn g_plugIn;
}  // namespace

}  // namespace extrafields
