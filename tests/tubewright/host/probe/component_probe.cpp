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
// Failures print "error ..." and fail.
#include <string>

#include "ComponentUD.h"
#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "component/Component.h"
#include "component/Model.h"
#include "component/io/ComponentAttributes.h"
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

}  // namespace
}  // namespace piping_probe
