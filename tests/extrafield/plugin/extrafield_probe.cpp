// The test plug-in loaded before Extrafield. Its attributes:
//   Global: Zeta:note (string)
//   Probe (objects carrying ProbeUD, below Global): Tag:code (integer, a homonym of the sample's
//     string attribute), Deep:b:c, Deep::d, Zeta:only (strings), Zeta:broken (read error when
//     the object has the user string "probe:fail", else "ok").
// XFT_Project NAME VALUE ... _Enter sets project values, then prints "project N" and one line
// "NAME=VALUE" per value.
#include <platform/rhino.h>

#include <string>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/InnerAttribute.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WithAttributeValues.h"

namespace {

using namespace attribute::sdk;

// User data without content of its own: Write and Read move no bytes and report success, so what
// matters is whether an object carries it.
class ProbeUD : public ON_UserData {
  ON_OBJECT_DECLARE(ProbeUD);

 public:
  ProbeUD() {
    m_userdata_uuid = m_ProbeUD_class_id.Uuid();
    // openNURBS copies user data along with its object while the copy count is above zero. With
    // zero, a copy of a probe object would come out without the data and so outside the Probe
    // population.
    m_userdata_copycount = 1;
  }
  // Returning true has openNURBS save the user data with the object in the 3dm file; with false it
  // would be gone after a reopen.
  bool Archive() const override { return true; }
  bool Write(ON_BinaryArchive&) const override { return true; }
  bool Read(ON_BinaryArchive&) override { return true; }
};

ON_OBJECT_IMPLEMENT(ProbeUD, ON_UserData, "2F6B1C3A-9D4E-4A57-8B21-6E0F3C9A7D15");

std::wstring brokenValue(CRhinoObject const* p_object) {
  ON_wString l_text;
  // The presence of the user string decides; the text it holds is fetched into l_text but not
  // looked at.
  if (p_object->Attributes().GetUserString(L"probe:fail", l_text))
    throw Attribute::ValueReadError{L"cannot be read"};
  return L"ok";
}

class ExtrafieldProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"ExtrafieldProbe"; }
  ON_UUID PlugInID() const override {
    return ON_UuidFromString("6C0D2B71-4A8E-4F3B-9E55-1D7A2C4B8E90");
  }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }

  int OnLoadPlugIn() override {
    // The types are set up first because the integer type is fetched by its name a few lines
    // below.
    Type::Init();
    GlobalPopulation* const l_global = GlobalPopulation::Get_Instance();
    // The new attribute's pointer is not kept here: the constructor gets the population, and
    // through that population the attribute is found later by name.
    new StoredAttribute(L"Zeta:note", boost::none, l_global);
    auto* const l_probe = new UdPopulation<ProbeUD>(L"Probe", l_global);
    new StoredAttribute(L"Tag:code", boost::none, l_probe, Type::Get_Instance(L"integer"));
    new StoredAttribute(L"Deep:b:c", boost::none, l_probe);
    new StoredAttribute(L"Deep::d", boost::none, l_probe);
    new StoredAttribute(L"Zeta:only", boost::none, l_probe);
    new InnerAttribute<std::wstring>(L"Zeta:broken", l_probe, brokenValue);
    return 1;
  }
} g_plugIn;

class ProjectCommand : public CRhinoCommand {
 public:
  ON_UUID CommandUUID() override {
    return ON_UuidFromString("6C0D2B71-4A8E-4F3B-9E55-1D7A2C4B8E91");
  }
  const wchar_t* EnglishCommandName() override { return L"XFT_Project"; }
  result RunCommand(const CRhinoCommandContext&) override {
    Project& l_project = *Project::Get_Instance();
    // The loop is left from inside: Enter at the name prompt lists the values, and a cancelled
    // prompt ends the command. A pair goes to the project as soon as it is complete, so a cancel
    // in the third pair does not take back the first two.
    for (;;) {
      std::wstring l_pair[2];
      for (int l_i = 0; l_i < 2; ++l_i) {
        CRhinoGetString l_get;
        l_get.SetCommandPrompt(l_i == 0 ? L"Name" : L"Value");
        // Enter is accepted at both prompts, but it ends the input normally at the name prompt
        // alone. At the value prompt it gives "nothing", which is no string, and the command
        // returns cancel.
        l_get.AcceptNothing(true);
        CRhinoGet::result const l_got = l_get.GetString();
        if (l_got == CRhinoGet::nothing && l_i == 0) return list();
        if (l_got != CRhinoGet::string) return cancel;
        l_pair[l_i] = l_get.String();
      }
      l_project.set_attributeValue(l_pair[0], l_pair[1]);
    }
  }

 private:
  result list() {
    auto const& l_values = Project::Get_Instance()->get_attributeValues();
    RhinoApp().Print(L"project %d\n", static_cast<int>(l_values.size()));
    for (auto const& l_value : l_values)
      RhinoApp().Print(L"%ls=%ls\n", l_value.first.c_str(), l_value.second.c_str());
    return success;
  }
} g_project;

}  // namespace

PF_PLUGIN_EXPORTS(L"ExtrafieldProbe", L"6C0D2B71-4A8E-4F3B-9E55-1D7A2C4B8E90", "1.0",
                  L"Tubewright test team")
