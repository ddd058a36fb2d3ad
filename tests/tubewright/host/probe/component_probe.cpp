// The probe's commands on placed components (instances of a stand-in definition: a point, in
// millimetres, registered as the component's shape):
//   TWP_PlaceComponent "ID" x,y,z      the component placed with its piping data, moved to the
//                                      point; prints "component #S"
//   TWP_ComponentData S                "data FAMILY_PATH|- TYPE|- pipe-class CLASS|none
//                                      centre x,y,z|-" from the "Component" attributes
//   TWP_ComponentValue S "NAME"        "value NAME TEXT", or "value NAME error TEXT", read on
//                                      the innermost node population holding the object
//   TWP_SetComponentValue S "NAME" "TEXT"  the same attribute set; prints "set NAME"
//   TWP_SaveValues                     saves the posted holder kinds; prints "posted N"
//                                      before
//   TWP_ForgetComponent S "ID"         the data loses its catalog component and keeps ID as
//                                      an older record's (none for ""); prints "forgotten"
//   TWP_OldComponentData S "ID" "BUILDER"  the object's component data replaced by one that is
//                                      saved in the old form (component id and builder name);
//                                      prints "old #S"
//   TWP_AddOldData S "ID" "BUILDER"    old data added beside the catalog component (in memory)
//                                      and the rebuild state set to 2; prints "both #S"
//   TWP_DressedMain "ID" "MAIN"        the main component of the dressed component ID set to
//                                      MAIN, or to none for "-" (as read when the catalog lacks
//                                      it); prints "main ID"
// Failures print "error ..." and fail.
#include <string>

#include "ComponentUD.h"
#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Model.h"
#include "component/io/ComponentAttributes.h"
#include "info/ComponentInfo.h"
#include "pipe/Class.h"
#include "piping_probe.h"

namespace piping_probe {
namespace {

using attribute::sdk::io::NodePopulation;

ON_UUID componentCommandId(unsigned char p_n) {
  ON_UUID l_id = commandId(p_n);
  l_id.Data4[6] = 0x1F;
  return l_id;
}

CRhinoObject* getComponentObject(CRhinoDoc& p_doc) {
  CRhinoObject* const l_object = objectOf(p_doc, static_cast<unsigned>(getNumber()));
  if (!tw::ComponentUD::Get(l_object)) throw std::runtime_error("no component data");
  return l_object;
}

// The innermost node population that holds the object.
attribute::sdk::Population const* nodeOf(CRhinoObject const* p_object) {
  auto const& l_nodes = NodePopulation::ByPath::Get_Instances();
  for (auto l_it = l_nodes.rbegin(); l_it != l_nodes.rend(); ++l_it)
    if (l_it->second->contains<1>(p_object)) return l_it->second;
  return NodePopulation::Root();
}

struct PlaceCommand : PipingCommand {
  PlaceCommand() : PipingCommand(L"TWP_PlaceComponent", 0) {}
  ON_UUID CommandUUID() override { return componentCommandId(1); }
  void run(CRhinoDoc&, hostkit::Doc& p_doc) override {
    ::component::Component const* const l_component =
        ::component::Component::Get_Instances().at(getString());
    ON_3dPoint const l_at = getPoint();
    if (!tw::component::Model::Has_Definition(l_component->get_id(), p_doc)) {
      ON_InstanceDefinition l_settings;
      l_settings.SetName((L"shape " + l_component->get_id()).c_str());
      l_settings.SetUnitSystem(ON_UnitSystem(ON::millimeters));
      CRhinoObject* const l_point = p_doc.addPoint(ON_3dPoint(0, 0, 0));
      ON_SimpleArray<CRhinoObject const*> l_objects;
      l_objects.Append(l_point);
      int const l_index =
          p_doc.instanceDefinitionTable().AddInstanceDefinition(l_settings, l_objects);
      p_doc.deleteObject(l_point);
      if (l_index < 0) throw std::runtime_error("no definition");
      tw::component::Model::Register(*l_component, l_index);
    }
    ON_Xform l_move;
    l_move.Translation(ON_3dVector(l_at));
    CRhinoObject* const l_object = tw::component::Model::AddInstance(
        *l_component, p_doc, l_move, true, p_doc.currentLayerIndex());
    print("component #" + std::to_string(l_object->RuntimeSerialNumber()));
  }
} g_place;

struct DataCommand : PipingCommand {
  DataCommand() : PipingCommand(L"TWP_ComponentData", 0) {}
  ON_UUID CommandUUID() override { return componentCommandId(2); }
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    CRhinoObject const* const l_object = getComponentObject(p_host);
    tw::ComponentUD const* const l_ud = tw::ComponentUD::Get(l_object);
    attribute::sdk::Population const* const l_population = tw::ComponentUD::Get_Population();
    auto const value = [&](wchar_t const* p_name) {
      std::string const l_text =
          narrowOf(l_population->get_attribute(p_name, false)->valueString(l_object));
      return l_text.empty() ? std::string("-") : l_text;
    };
    pipingStandard::pipe::Class const* const l_class = l_ud->get_pipeClass();
    print("data " + value(L"tubewright:family_path") + " " + value(L"tubewright:component_type") +
          " pipe-class " + (l_class ? narrowOf(l_class->id()) : std::string("none")) + " centre " +
          (l_ud->get_ccs().size() == 3 ? text(l_ud->centerPoint()) : std::string("-")));
  }
} g_data;

struct ValueCommand : PipingCommand {
  ValueCommand() : PipingCommand(L"TWP_ComponentValue", 0) {}
  ON_UUID CommandUUID() override { return componentCommandId(3); }
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    CRhinoObject const* const l_object = getComponentObject(p_host);
    std::wstring const l_name = getString();
    try {
      print("value " + narrowOf(l_name) + " " +
            narrowOf(nodeOf(l_object)->get_attribute(l_name, false)->valueString(l_object)));
    } catch (attribute::sdk::NoValue const&) {
      print("value " + narrowOf(l_name) + " error no value");
    }
  }
} g_value;

struct SetValueCommand : PipingCommand {
  SetValueCommand() : PipingCommand(L"TWP_SetComponentValue", 0) {}
  ON_UUID CommandUUID() override { return componentCommandId(4); }
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    CRhinoObject* const l_object = getComponentObject(p_host);
    std::wstring const l_name = getString();
    std::wstring const l_text = getString();
    nodeOf(l_object)->get_attribute(l_name, false)->setValue(l_object, l_text);
    print("set " + narrowOf(l_name));
  }
} g_setValue;

struct SaveValuesCommand : PipingCommand {
  SaveValuesCommand() : PipingCommand(L"TWP_SaveValues", 0) {}
  ON_UUID CommandUUID() override { return componentCommandId(5); }
  void run(CRhinoDoc&, hostkit::Doc&) override {
    print("posted " + std::to_string(attribute::sdk::BasicAttributeHolderClassId::Posted().size()));
    attribute::sdk::BasicAttributeHolderClassId::Save();
  }
} g_saveValues;

struct ForgetCommand : PipingCommand {
  ForgetCommand() : PipingCommand(L"TWP_ForgetComponent", 0) {}
  ON_UUID CommandUUID() override { return componentCommandId(9); }
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    tw::ComponentUD* const l_ud = tw::ComponentUD::Get(getComponentObject(p_host));
    std::wstring const l_id = getString();
    l_ud->get_data().a_component = nullptr;
    if (l_id.empty())
      l_ud->get_data().a_old.reset();
    else
      l_ud->get_data().a_old = std::make_pair(l_id, std::wstring());
    print("forgotten");
  }
} g_forget;
// Component data written as the first models stored it: the type record's data chunk 1.0 holds
// the component id and the builder name.
class OldFormUD : public tw::ComponentUD {
 public:
  OldFormUD(hostkit::Doc& p_doc, info::ComponentInfo const& p_info, CRhinoObject* p_owner,
            Circles const& p_circles, int p_layer, std::wstring p_id, std::wstring p_builder)
      : tw::ComponentUD(p_doc, p_info, p_owner, p_circles, p_layer),
        a_id(std::move(p_id)),
        a_builder(std::move(p_builder)) {}

  void writeInfo(::io::WriteBinaryArchive& p_out) const override {
    ::io::WriteChunk const l_record(p_out, ::io::Version(1, 0));
    p_out.write(3);
    ::io::WriteChunk const l_typed(p_out, ::io::Version(1, 3));
    { ::io::WriteChunk const l_base(p_out, ::io::Version(1, 0)); }
    ::io::WriteChunk const l_data(p_out, ::io::Version(1, 0));
    p_out.write(a_id);
    p_out.write(a_builder);
  }

 private:
  std::wstring a_id;
  std::wstring a_builder;
};

struct OldDataCommand : PipingCommand {
  OldDataCommand() : PipingCommand(L"TWP_OldComponentData", 0) {}
  ON_UUID CommandUUID() override { return componentCommandId(6); }
  void run(CRhinoDoc& p_host, hostkit::Doc& p_doc) override {
    CRhinoObject* const l_object = getComponentObject(p_host);
    std::wstring const l_id = getString();
    std::wstring const l_builder = getString();
    tw::ComponentUD* const l_ud = tw::ComponentUD::Get(l_object);
    if (!l_ud->get_ccs().empty() && l_ud->get_ccs().front()->isLinked())
      throw std::runtime_error("joined component");
    PipingElementUD::Circles l_circles;
    for (ConnectionCircle const* const l_circle : l_ud->get_ccs())
      l_circles.push_back(l_circle->circle);
    info::ComponentInfo const l_info(l_ud->get_data());
    int const l_layer = l_object->Attributes().m_layer_index;
    l_ud->detach();
    new OldFormUD(p_doc, l_info, l_object, l_circles, l_layer, l_id, l_builder);
    print("old #" + std::to_string(l_object->RuntimeSerialNumber()));
  }
} g_oldData;

struct AddOldDataCommand : PipingCommand {
  AddOldDataCommand() : PipingCommand(L"TWP_AddOldData", 0) {}
  ON_UUID CommandUUID() override { return componentCommandId(7); }
  void run(CRhinoDoc& p_host, hostkit::Doc&) override {
    CRhinoObject* const l_object = getComponentObject(p_host);
    std::wstring const l_id = getString();
    std::wstring const l_builder = getString();
    tw::ComponentUD::Get(l_object)->get_data().a_old = std::make_pair(l_id, l_builder);
    info::ComponentInfo::a_MissingState = 2;
    print("both #" + std::to_string(l_object->RuntimeSerialNumber()));
  }
} g_addOldData;

struct DressedMainCommand : PipingCommand {
  DressedMainCommand() : PipingCommand(L"TWP_DressedMain", 0) {}
  ON_UUID CommandUUID() override { return componentCommandId(8); }
  void run(CRhinoDoc&, hostkit::Doc&) override {
    std::wstring const l_id = getString();
    std::wstring const l_main = getString();
    auto const& l_info = ::component::Component::Get_Instances().at(l_id)->get_dressedInfo();
    if (!l_info) throw std::runtime_error("not dressed");
    l_info->a_mainComponent =
        l_main == L"-" ? nullptr : ::component::Component::Get_Instances().at(l_main);
    print("main " + narrowOf(l_id));
  }
} g_dressedMain;

}  // namespace
}  // namespace piping_probe
