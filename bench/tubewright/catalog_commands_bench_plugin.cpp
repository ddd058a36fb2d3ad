// The plug-in side of the catalog command benchmarks, loaded after Tubewright in the headless
// host:
//
//   TWB_MakeFamilies N M   N families "Bench/F<i>" of M straight components each (two coaxial
//                          ports of one size, a size per component), none with a stereotype
//   TWB_BareReview         over the "Bench/" families, every stereotype's isSatisfiedBy and
//                          owns_stereotype on every component; prints "seconds S objects M"
//   TWB_Timed "SCRIPT"     runs the script; prints "seconds S objects M"
//   TWB_RecordShapes N     the sample's components imported as blocks, and N records of them
//                          (in turn) put in TW_CC_ExportMissingShapes's list
//   TWB_BareExports N      the same components' blocks exploded once (not timed), then N Export
//                          scripts of their pieces to the same shape files; prints "seconds S
//                          objects M"
#include <platform/host/plugin.h>
#include <platform/rhino.h>

#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/benchCommand.h"
#include "commands/CC_ExportMissingShapes.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/Model.h"
#include "hostkit/App.h"
#include "hostkit/Doc.h"
#include "nominalSize/Key.h"

namespace {

using benchCommand::printTime;
using benchCommand::seconds;
typedef ::extend::Stereotype<::component::Component> Stereotype;

ON_UUID const g_id = {0x3C82E5A1, 0x7D04, 0x4F9B, {0xA6, 0x3E, 0x51, 0xC7, 0x08, 0x9B, 0xE3, 0x00}};

std::list<::component::Family*> benchFamilies() {
  std::list<::component::Family*> l_families;
  for (::component::Family* l_family : ::component::Family::InstanceList())
    if (l_family->get_name().rfind(L"Bench/", 0) == 0) l_families.push_back(l_family);
  return l_families;
}

// The sample's components that have a shape file, in id order.
std::vector<::component::Component*> shaped() {
  std::vector<::component::Component*> l_components;
  for (auto const& l_entry : ::component::Component::Get_Instances())
    if (boost::filesystem::exists(tw::component::Model::FilePath(*l_entry.second)))
      l_components.push_back(l_entry.second);
  if (l_components.empty()) throw std::runtime_error("no shape file");
  return l_components;
}

class MakeFamiliesCommand : public benchCommand::Command {
 public:
  MakeFamiliesCommand() : Command(g_id, L"TWB_MakeFamilies", 1) {}
  void run(CRhinoDoc&) override {
    int const l_families = static_cast<int>(benchCommand::getNumber(L"Families"));
    int const l_components = static_cast<int>(benchCommand::getNumber(L"Components"));
    std::list<nominalSize::Key> const l_keys = nominalSize::Key::Keys();
    if (static_cast<int>(l_keys.size()) < l_components)
      throw std::runtime_error("fewer sizes than components");
    for (int l_f = 0; l_f < l_families; ++l_f) {
      std::wstring const l_name = L"Bench/F" + std::to_wstring(l_f);
      ::component::Family* const l_family = ::component::Family::Get_Instance(l_name);
      auto l_key = l_keys.begin();
      for (int l_c = 0; l_c < l_components; ++l_c, ++l_key) {
        std::list<nominalSize::Circle> const l_circles = {
            nominalSize::Circle(ON_Plane(ON_3dPoint(-100, 0, 0), ON_3dVector(-1, 0, 0)), *l_key),
            nominalSize::Circle(ON_Plane(ON_3dPoint(100, 0, 0), ON_3dVector(1, 0, 0)), *l_key)};
        new ::component::Component(l_family, l_circles, ON_UnitSystem(ON::millimeters),
                                   l_name + L"/" + std::to_wstring(l_c));
      }
    }
  }
} g_makeFamilies;

class BareReviewCommand : public benchCommand::Command {
 public:
  BareReviewCommand() : Command(g_id, L"TWB_BareReview", 2) {}
  void run(CRhinoDoc& p_doc) override {
    int l_count = 0;
    double const l_seconds = seconds([&] {
      Stereotype::Map const l_stereotypes = Stereotype::Get_Instances();
      for (auto const& l_entry : l_stereotypes)
        for (::component::Family const* l_family : benchFamilies())
          for (::component::Component const* l_component : l_family->itemList())
            if (l_entry.second->isSatisfiedBy(l_component) &&
                !l_component->owns_stereotype(l_entry.second))
              ++l_count;
    });
    printTime(l_seconds, p_doc);
    if (l_count == 0) throw std::runtime_error("no component satisfies a stereotype");
  }
} g_bareReview;

benchCommand::TimedCommand g_timed(g_id, 3);

class RecordShapesCommand : public benchCommand::Command {
 public:
  RecordShapesCommand() : Command(g_id, L"TWB_RecordShapes", 4) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_count = static_cast<int>(benchCommand::getNumber(L"Records"));
    std::vector<::component::Component*> const l_components = shaped();
    for (::component::Component const* l_component : l_components)
      tw::component::Model::Import(*l_component, l_doc);
    auto& l_list = commands::CC_ExportMissingShapes::a_Instance->a_components;
    l_list.clear();
    for (int l_i = 0; l_i < l_count; ++l_i)
      l_list.emplace_back(*l_components[static_cast<std::size_t>(l_i) % l_components.size()]);
  }
} g_recordShapes;

class BareExportsCommand : public benchCommand::Command {
 public:
  BareExportsCommand() : Command(g_id, L"TWB_BareExports", 5) {}
  void run(CRhinoDoc& p_host) override {
    hostkit::Doc l_doc(p_host);
    int const l_count = static_cast<int>(benchCommand::getNumber(L"Exports"));
    std::vector<::component::Component*> const l_components = shaped();
    // Each component's block exploded once: its pieces and its shape file.
    std::vector<std::vector<CRhinoObject*>> l_pieces;
    for (::component::Component const* l_component : l_components) {
      CRhinoInstanceDefinition const* const l_definition =
          tw::component::Model::Import(*l_component, l_doc);
      l_doc.unselectAll();
      l_doc.addInstanceObject(l_definition->Index(), ON_Xform::IdentityTransformation, nullptr)
          ->Select(true);
      hostkit::App().runScript(L"-_Explode", 0);
      l_pieces.emplace_back();
      for (CRhinoObject* l_object : p_host.SelectedObjects()) l_pieces.back().push_back(l_object);
    }
    double const l_seconds = seconds([&] {
      for (int l_i = 0; l_i < l_count; ++l_i) {
        std::size_t const l_which = static_cast<std::size_t>(l_i) % l_components.size();
        l_doc.unselectAll();
        for (CRhinoObject* l_piece : l_pieces[l_which]) l_piece->Select(true);
        hostkit::App().runScript(
            L"-_Export _GeometryOnly=_No \"" +
                tw::component::Model::FilePath(*l_components[l_which]).wstring() + L"\" _Enter",
            0);
      }
    });
    printTime(l_seconds, p_host);
  }
} g_bareExports;

class CatalogCommandsBenchPlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"TubewrightCatalogCommandsBench"; }
  ON_UUID PlugInID() const override { return g_id; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
} g_plugIn;

}  // namespace

PF_PLUGIN_EXPORTS(L"TubewrightCatalogCommandsBench", L"3C82E5A1-7D04-4F9B-A63E-51C7089BE300", "1.0",
                  L"Tubewright benchmarks")
