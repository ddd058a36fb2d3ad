// A plug-in that starts as the main plug-in does as far as the attribute library is concerned:
// built-in types and stereotypes, the declared dependency and the configured specification,
// its own sorter after the default one and its own cloning finisher.
#include <platform/rhino.h>
#include <platform/session/session.h>

#include <algorithm>
#include <string>

#include "attribute/sdk/ObjectCloner.h"
#include "attribute/sdk/ObjectsSorter.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/spec/Parse.h"

namespace {

using namespace attribute::sdk;

constexpr ON_UUID g_plugInId = {
    0x5B2E9A41, 0x0C7D, 0x4E13, {0x8A, 0x52, 0x1F, 0x6C, 0x3D, 0x90, 0x27, 0x4B}};

void note(std::string const& p_text) {
  if (pf::Session* l_session = pf::Session::current()) l_session->note(p_text);
}

class StartupProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"Propkit2Startup"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }

  int OnLoadPlugIn() override {
    try {
      Type::Init();
      LabelStereotype::Get_Instance();
      LabelPrefixStereotype::Get_Instance();
      spec::Parse::DeclareDependency();
      boost::optional<DuplicateAttribute> l_duplicates;
      spec::Parse const l_parse(l_duplicates, io::Configurable<spec::Parse>::Path());
      if (l_duplicates) note("duplicates");
      ObjectCloner::a_Finisher = [](ObjectCloner::Clones& p) {
        note("finisher " + std::to_string(p.size()));
      };
      ObjectsSorter::Push_Sorter([](ObjectsSorter::Objects& p) {
        std::stable_sort(p.begin(), p.end(), [](CRhinoObject const* a, CRhinoObject const* b) {
          return a->RuntimeSerialNumber() > b->RuntimeSerialNumber();
        });
      });
      return 1;
    } catch (spec::Parse::Error const& l_error) {
      RhinoApp().Print(L"%ls\n", l_error.message().c_str());
    } catch (...) {
      RhinoApp().Print(L"start-up failed\n");
    }
    return 0;
  }
} g_plugIn;

}  // namespace

PF_PLUGIN_EXPORTS(L"Propkit2Startup", L"5B2E9A41-0C7D-4E13-8A52-1F6C3D90274B", "1.0",
                  L"Tubewright test team")
