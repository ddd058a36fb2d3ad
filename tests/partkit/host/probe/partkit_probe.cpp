// A plug-in that keeps catalog components the way the catalog commands do, for the host tests:
// components built from circle objects, found by sizes and aster text, placed as block
// instances onto the ports of others, dressed from others, deleted unless something uses them,
// and saved in the document record. It keeps the settings' tolerances and unit equal to the
// document's, as the piping plug-in does.
//
// Commands (texts in quotes, DN values as numbers, _Enter ends a list):
//   PK_Circle DN x,y,z nx,ny,nz          a circle curve of that size (a port)
//   PK_Component "FAMILY" "ID" <pick>... _Enter
//                                        a component whose ports are the picked circles, and a
//                                        block definition "ID" of the picked objects
//   PK_Find "FAMILY" DN... _Enter "ASTER" prints "found ID" or "not found"
//   PK_Place "ID" "TARGET"               an instance of ID's block moved by the transformation
//                                        from ID's coordinate system to TARGET's
//   PK_Dressed "FAMILY" "ID" "MAIN" "PART"... _Enter
//                                        a component dressed from MAIN and the parts, whose
//                                        ports are MAIN's
//   PK_Role "ID"                         gives the component the stereotype "probe-role"
//   PK_Delete "ID", PK_DeleteFamily "FAMILY"
//                                        refused while a component is used by another
//   PK_List                              "FAMILY ID IDSTRING x,y,z..." per component (port
//                                        centres in the document unit)
#include <platform/rhino.h>

#include <cstdio>
#include <exception>
#include <list>
#include <string>
#include <vector>

#include <boost/units/systems/si/length.hpp>

#include <settingskit/actualOptions.h>

#include "../../../support/FollowDocument.h"
#include "aster/IO.h"
#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"
#include "component/Builder.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Family.h"
#include "extend/Stereotype.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"
#include "nominalSize/Units.h"

namespace {

using component::Component;
using component::Family;

// The same id is spelled out as text in the export line at the end and the two must agree.
constexpr ON_UUID g_plugInId = {
    0x7E3A2C10, 0x4B5D, 0x4E6F, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0x01}};

// The ids share all bytes but the last, which is the command's number, so two commands with the
// same number would clash. The byte before it differs from the plug-in's id, so no number can
// produce that one.
ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x7E3A2C10, 0x4B5D, 0x4E6F, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE8, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

// The text goes through %ls, so a percent sign in a name is not taken for a format. The newline
// closes the line that the tests read.
void print(std::wstring const& p) { RhinoApp().Print(L"%ls\n", p.c_str()); }

// Six significant digits hide the rounding left by a unit change, so 0.076 m prints as "0.076".
// The longest result of this format fits well within 32 characters.
std::wstring number(double p) {
  char l_text[32];
  std::snprintf(l_text, sizeof l_text, "%.6g", p);
  std::string const l_narrow(l_text);
  return std::wstring(l_narrow.begin(), l_narrow.end());
}

using twtest::followDocument;

// The role the tests give to components; its hooks print.
class ProbeRole : public extend::Stereotype<Component> {
 public:
  // A saved component holds its stereotypes by name, so this name must stay the same for a record
  // to find the role again.
  ProbeRole() : extend::Stereotype<Component>(L"probe-role") {}
  bool isSatisfiedBy(Component const*) const override { return true; }
  void onAdded(Component* p) const override { print(L"role added " + p->get_id()); }
  // This also runs while a component is being destroyed, for instance when its document closes;
  // its id can still be read then.
  void onRemoved(Component* p) const override { print(L"role removed " + p->get_id()); }
} g_role;

// Carries the components through the document record. write and read must handle the same fields
// in the same order, since nothing in the record labels them.
class ComponentsProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"PartkitProbe"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }
  // A document may be open before the plug-in is loaded, and the watcher has seen no event for it,
  // so the settings are matched here.
  int OnLoadPlugIn() override {
    if (CRhinoDoc* l_doc = RhinoApp().ActiveDoc()) followDocument(*l_doc);
    return 1;
  }
  // Destroying the components runs hooks that live in this plug-in, so it has to happen while the
  // plug-in is still loaded.
  void OnUnloadPlugIn() override { Family::Clear_Instances(); }

  // Plain components first, then the dressed ones, whose parts are read before them.
  int WriteDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                    const CRhinoFileWriteOptions&) override {
    // Failures are turned into the return value 0 here, so that no exception passes into the host.
    try {
      io::WriteBinaryArchive l_out(p_archive);
      io::WriteChunk const l_chunk(l_out, io::Version(1, 0));
      std::vector<Component const*> l_components;
      // Two passes over all families, first without and then with dressed info. The pointers are
      // gathered beforehand because the count has to stand in front of the components.
      for (bool const l_dressed : {false, true})
        for (Family const* l_family : Family::InstanceList())
          for (Component const* l_component : l_family->itemList())
            if (bool(l_component->get_dressedInfo()) == l_dressed)
              l_components.push_back(l_component);
      l_out.write(l_components.size());
      for (Component const* l_component : l_components) write(l_out, *l_component);
      return 1;
    } catch (...) {
      return 0;
    }
  }
  int ReadDocument(CRhinoDoc& p_doc, ON_BinaryArchive& p_archive,
                   const CRhinoFileReadOptions&) override {
    try {
      // The settings have to carry the document's unit and tolerances before the first component
      // is built from the record.
      followDocument(p_doc);
      io::ReadBinaryArchive l_in(p_archive);
      io::ReadChunk const l_chunk(l_in, io::Version(1, 0));
      std::size_t l_count = 0;
      io::Access::Read(l_in, l_count);
      // Each call takes exactly one component from the archive, so a field read too many or too
      // few would shift all that follow.
      for (std::size_t l_i = 0; l_i != l_count; ++l_i) read(l_in);
      return 1;
    } catch (...) {
      return 0;
    }
  }

 private:
  static void write(io::WriteBinaryArchive& p_out, Component const& p) {
    // What get_name returns is read back as the name of the family.
    p_out.write(p.get_name());
    p_out.write(p.get_id());
    // The unit is stored with the origin circles because the constructor takes the two together
    // again. PK_List prints get_circles instead, which follows the document's unit.
    p_out.write(p.get_units());
    p_out.write(p.get_originCircles().size());
    for (Component::CirclePtr const& l_circle : p.get_originCircles()) {
      // Centre and then normal, six numbers in a row, which the reader takes into one array.
      for (int l_i = 0; l_i != 3; ++l_i) p_out.write(l_circle->center()[l_i]);
      for (int l_i = 0; l_i != 3; ++l_i) p_out.write(l_circle->normal()[l_i]);
      p_out.write(static_cast<int>(l_circle->a_nd.get_DN().get_val()));
    }
    // Stored for comparison alone: the reader lets the new component work out its aster again and
    // checks the result against this key.
    p_out.write(Family::AsterKey(p.get_aster()));
    // The component's own write puts out its stereotypes, as a count followed by their names.
    p.write(p_out);
    p_out.write(p.get_automaticBuilder());
    // The main component goes first, then the dressing items in their order. A plain component
    // leaves the list empty, and that is how the reader tells the two kinds apart.
    std::list<std::wstring> l_parts;
    if (p.get_dressedInfo()) {
      l_parts.push_back(p.get_dressedInfo()->a_mainComponent->get_id());
      for (auto const& l_item : p.get_dressedInfo()->a_dressingItems)
        l_parts.push_back(l_item.a_component->get_id());
    }
    p_out.write(l_parts.size());
    for (std::wstring const& l_part : l_parts) p_out.write(l_part);
  }

  static void read(io::ReadBinaryArchive& p_in) {
    std::wstring l_family;
    std::wstring l_id;
    ON_UnitSystem l_units;
    p_in.read(l_family);
    p_in.read(l_id);
    io::Access::Read(p_in, l_units);
    std::size_t l_count = 0;
    io::Access::Read(p_in, l_count);
    std::list<nominalSize::Circle> l_circles;
    for (std::size_t l_i = 0; l_i != l_count; ++l_i) {
      double l_values[6] = {};
      // Values 0 to 2 are the centre and 3 to 5 the normal; the two constructors below each take
      // three numbers from the address they are given.
      for (double& l_value : l_values) p_in.read(l_value);
      int l_dn = 0;
      p_in.read(l_dn);
      // The plane is rebuilt from centre and normal, so the direction of its x axis is not kept.
      // The size is looked up by DN among the known keys.
      l_circles.emplace_back(
          ON_Plane(ON_3dPoint(l_values), ON_3dVector(l_values + 3)),
          nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(l_dn))));
    }
    Family::AsterKey l_key;
    io::Access::Read(p_in, l_key);
    // The stereotypes and the builder are read into a holder first: the component does not
    // exist yet.
    component::Builder const* l_builder = nullptr;
    Component* l_component = nullptr;
    std::list<std::wstring> l_parts;
    // A bare owner with no component behind it. Reading into it runs no hooks; these run further
    // down, when the roles are given to the real component.
    struct Roles : extend::StereotypeOwner<Component> {
    } l_roles;
    l_roles.read(p_in);
    io::Access::Read(p_in, l_builder);
    // From here on the count is that of the parts, no longer that of the circles.
    io::Access::Read(p_in, l_count);
    for (std::size_t l_i = 0; l_i != l_count; ++l_i) {
      std::wstring l_part;
      p_in.read(l_part);
      l_parts.push_back(l_part);
    }
    if (l_parts.empty()) {
      // The constructor files the component in its family and under its id, so the pointer is
      // needed here just for the steps below.
      l_component = new Component(Family::Get_Instance(l_family), l_circles, l_units, l_id);
    } else {
      // The first id is the main component, the rest are the dressing items, and an id may occur
      // more than once. All are looked up by id, so they must have been restored before this one.
      Component* const l_main = Component::Get_Instance(l_parts.front());
      component::DressedInfo::DressingItems l_items;
      for (auto l_it = std::next(l_parts.begin()); l_it != l_parts.end(); ++l_it)
        l_items.emplace_back(Component::Get_Instance(*l_it), ON_Xform());
      // The constructor for dressed components takes shared circles, so each value is copied into
      // one of its own.
      Component::OriginCircles l_shared;
      for (nominalSize::Circle const& l_circle : l_circles)
        l_shared.push_back(boost::make_shared<nominalSize::Circle>(l_circle));
      l_component = new Component(Family::Get_Instance(l_family), l_shared,
                                  component::DressedInfo(l_main, l_items, {}, {}), l_units, l_id);
    }
    // Adding the roles one by one runs their hooks, which is where the "role added" line after
    // opening a file comes from.
    for (auto const* l_role : l_roles.get_stereotypes()) l_component->add_stereotype(l_role);
    l_component->set_automaticBuilder(l_builder);
    // A differing key is reported but does not make the reading fail; the tests look at the end of
    // the line.
    bool const l_same = l_key == Family::AsterKey(l_component->get_aster());
    print(L"restored " + l_id + (l_same ? L" key matches" : L" key differs"));
  }
} g_plugIn;

// Keeps the settings equal to the document's; the components follow through the unit value.
class DocumentWatcher : public CRhinoEventWatcher {
 public:
  // The watcher gets events once it is both registered and enabled. As a static object it does
  // this when the plug-in's library is loaded.
  DocumentWatcher() {
    Register();
    Enable(true);
  }
  // The registries belong to the process, not to a document, so without this the components would
  // still be there in the next document.
  void OnCloseDocument(CRhinoDoc&) override { Family::Clear_Instances(); }
  void OnNewDocument(CRhinoDoc& p_doc) override { followDocument(p_doc); }
  void OnBeginOpenDocument(CRhinoDoc& p_doc, const wchar_t*, bool, bool) override {
    followDocument(p_doc);
  }
  // A change of the model unit arrives here. Once the settings have the new unit, a port at -76 in
  // millimetres is at -0.076 in metres.
  void OnDocumentPropertiesChanged(CRhinoDoc& p_doc) override { followDocument(p_doc); }
} g_watcher;

// Anything but a string, such as a cancel, gives false and leaves p as it was; the commands then
// stop.
bool getText(const wchar_t* p_prompt, std::wstring& p) {
  CRhinoGetString l_get;
  l_get.SetCommandPrompt(p_prompt);
  if (l_get.GetString() != CRhinoGet::string) return false;
  p = l_get.String();
  return true;
}

bool getPoint(const wchar_t* p_prompt, ON_3dPoint& p) {
  CRhinoGetPoint l_get;
  l_get.SetCommandPrompt(p_prompt);
  if (l_get.GetPoint() != CRhinoGet::point) return false;
  p = l_get.Point();
  return true;
}

// Texts until _Enter.
bool getTexts(const wchar_t* p_prompt, std::list<std::wstring>& p) {
  for (;;) {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(p_prompt);
    // Makes a bare Enter come back as "nothing", which ends the list and is kept apart from a
    // cancel.
    l_get.AcceptNothing(true);
    CRhinoGet::result const l_result = l_get.GetString();
    if (l_result == CRhinoGet::nothing) return true;
    if (l_result != CRhinoGet::string) return false;
    // Texts gathered before a cancel stay in p, so a caller must heed the return value.
    p.push_back(l_get.String());
  }
}

// Each name brings its own leading space, so callers append the result straight after "is used
// by", and no users gives an empty text.
std::wstring usersOf(Component const& p) {
  std::wstring l_text;
  // The clients are held by a more general type. The cast is to a reference, so a client that is
  // not a component throws std::bad_cast, which RunCommand reports as "failed".
  for (auto const* l_client : p.get_clients())
    l_text += L" " + dynamic_cast<Component const&>(*l_client).idString();
  return l_text;
}

// Base of all the commands: a derived class asks for its input and does its work in run, while
// RunCommand turns a false or an exception into a failed command with a printed line for the
// latter.
class ProbeCommand : public CRhinoCommand {
 public:
  // The name is kept as a pointer, so it must outlive the command, as a string literal does. The
  // number becomes the last byte of the command's id.
  ProbeCommand(const wchar_t* p_name, unsigned char p_id) : a_name(p_name), a_id(commandId(p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }
  const wchar_t* EnglishCommandName() override { return a_name; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    try {
      // A false means that input was broken off or the work refused; run has by then printed
      // whatever there is to say.
      return run(p_context.m_doc) ? success : failure;
    } catch (TW_error::TW_Exception const& l_e) {
      print(L"assertion " + l_e.expression());
    } catch (component::ComponentAlreadyExisting const&) {
      print(L"refused: the family has that component already");
    } catch (instance::indexed_duplicate_key_base const& l_e) {
      print(L"refused: the id " + l_e.text() + L" is taken");
    } catch (instance::detail::indexed_lookup_failure<Component, std::wstring> const& l_e) {
      print(L"unknown component " + l_e.id());
    } catch (std::exception const& l_e) {
      std::string const l_what(l_e.what());
      print(L"failed: " + std::wstring(l_what.begin(), l_what.end()));
    }
    // Reached after a caught exception, so the run ends with an error code even though the reason
    // was printed.
    return failure;
  }

 protected:
  virtual bool run(CRhinoDoc& p_doc) = 0;

 private:
  const wchar_t* a_name;
  ON_UUID a_id;
};

class CircleCommand : public ProbeCommand {
 public:
  CircleCommand() : ProbeCommand(L"PK_Circle", 1) {}
  bool run(CRhinoDoc& p_doc) override {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(L"DN");
    if (l_get.GetNumber() != CRhinoGet::number) return false;
    ON_3dPoint l_centre;
    ON_3dPoint l_normal;
    // The normal is typed like a point and its coordinates are then taken as a direction.
    if (!getPoint(L"Centre", l_centre) || !getPoint(L"Normal", l_normal)) return false;
    nominalSize::Circle const l_port(
        ON_Plane(l_centre, ON_3dVector(l_normal)),
        nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(l_get.Number()))));
    return p_doc.AddCurveObject(l_port.onCircle()) != nullptr;
  }
} g_circle;

class ComponentCommand : public ProbeCommand {
 public:
  ComponentCommand() : ProbeCommand(L"PK_Component", 2) {}
  bool run(CRhinoDoc& p_doc) override {
    std::wstring l_family;
    std::wstring l_id;
    if (!getText(L"Family", l_family) || !getText(L"Id", l_id)) return false;
    CRhinoGetObject l_get;
    l_get.SetCommandPrompt(L"Ports");
    // At least one object, and with 0 as the upper limit the picking goes on until Enter.
    if (l_get.GetObjects(1, 0) != CRhinoGet::object) return false;
    std::list<nominalSize::Circle> l_circles;
    ON_SimpleArray<const CRhinoObject*> l_objects;
    for (int l_i = 0; l_i != l_get.ObjectCount(); ++l_i) {
      ON_Arc l_arc;
      ON_Curve const* const l_curve = l_get.Object(l_i).Curve();
      // IsArc also accepts an open arc, so IsCircle asks for the full turn. Nothing has been
      // created yet, so leaving here changes nothing in the document.
      if (!l_curve || !l_curve->IsArc(nullptr, &l_arc) || !l_arc.IsCircle()) {
        print(L"not a circle");
        return false;
      }
      // The arc's plane supplies both centre and normal. The radius is a bare number in the
      // document's unit and becomes a length by the factor, so 30 in millimetres and 0.03 in
      // metres find the same size.
      l_circles.emplace_back(
          l_arc.plane,
          nominalSize::Key::FindClosest(l_arc.radius * actualOptions::Units::Get_LengthUnit()));
      // Added in step with the circles, so object i of the block is port i of the component.
      l_objects.Append(l_get.Object(l_i).Object());
    }
    // Built before the block definition: when the id is taken or the family has such a component,
    // the constructor throws and no definition is added.
    Component const* const l_component = new Component(Family::Get_Instance(l_family), l_circles,
                                                       p_doc.Properties().ModelUnits(), l_id);
    ON_InstanceDefinition l_definition;
    l_definition.SetName(l_id.c_str());
    if (p_doc.InstanceDefinitionTable().AddInstanceDefinition(l_definition, l_objects) < 0)
      return false;
    print(L"component " + l_id + L" " + l_component->idString());
    return true;
  }
} g_component;

class FindCommand : public ProbeCommand {
 public:
  FindCommand() : ProbeCommand(L"PK_Find", 3) {}
  bool run(CRhinoDoc&) override {
    std::wstring l_family;
    if (!getText(L"Family", l_family)) return false;
    // The sizes stay in the order typed, and that order is part of the search: a reducer filed as
    // 80 50 is not found as 50 80.
    Family::Nds l_nds;
    for (;;) {
      CRhinoGetNumber l_get;
      l_get.SetCommandPrompt(L"DN");
      l_get.AcceptNothing(true);
      CRhinoGet::result const l_result = l_get.GetNumber();
      if (l_result == CRhinoGet::nothing) break;
      if (l_result != CRhinoGet::number) return false;
      l_nds.push_back(
          nominalSize::Key::Get_Instance(nominalSize::DN(static_cast<unsigned>(l_get.Number()))));
    }
    std::wstring l_text;
    if (!getText(L"Aster", l_text)) return false;
    // The text becomes the same kind of key that the family files its components under.
    Family::AsterKey const l_key(*aster::fromStrings(l_text));
    // Here a miss is a normal answer, so it is caught on the spot and the command succeeds. Other
    // exceptions go on to RunCommand.
    try {
      print(L"found " + Family::Get_Instance(l_family)->get_item({l_nds, l_key})->get_id());
    } catch (Family::ComponentLookupFailure const&) {
      print(L"not found");
    }
    return true;
  }
} g_find;

class PlaceCommand : public ProbeCommand {
 public:
  PlaceCommand() : ProbeCommand(L"PK_Place", 4) {}
  bool run(CRhinoDoc& p_doc) override {
    std::wstring l_id;
    std::wstring l_target;
    if (!getText(L"Component", l_id) || !getText(L"Onto", l_target)) return false;
    Component const* const l_component = Component::Get_Instance(l_id);
    Component const* const l_onto = Component::Get_Instance(l_target);
    // The block's objects lie where the component was drawn, so the transformation from its own
    // coordinate system to the target's brings its ports onto the target's.
    ON_Xform const l_xform =
        l_onto->get_coordinateSystem().transformFrom(l_component->get_coordinateSystem());
    // PK_Component gives the block the component's id as its name. PK_Dressed adds no block, so a
    // dressed component can be a target but cannot be placed itself.
    int const l_index = p_doc.InstanceDefinitionTable().FindInstanceDefinition(l_id.c_str());
    if (l_index < 0 || !p_doc.CreateInstanceObject(l_index, l_xform)) return false;
    print(L"placed " + l_id + L" onto " + l_target);
    return true;
  }
} g_place;

class DressedCommand : public ProbeCommand {
 public:
  DressedCommand() : ProbeCommand(L"PK_Dressed", 5) {}
  bool run(CRhinoDoc& p_doc) override {
    std::wstring l_family;
    std::wstring l_id;
    std::wstring l_main;
    std::list<std::wstring> l_parts;
    if (!getText(L"Family", l_family) || !getText(L"Id", l_id) || !getText(L"Main", l_main) ||
        !getTexts(L"Parts", l_parts))
      return false;
    component::DressedInfo l_info;
    l_info.a_mainComponent = Component::Get_Instance(l_main);
    for (std::wstring const& l_part : l_parts)
      l_info.a_dressingItems.emplace_back(Component::Get_Instance(l_part), ON_Xform());
    // A free port is named by a part's index and a circle's index. The dressing items count from 0
    // and the main component follows them: with two flanges on a gate it has index 2, and its two
    // ports become (2,0) and (2,1).
    int const l_mainIndex = static_cast<int>(l_parts.size());
    for (std::size_t l_c = 0; l_c != l_info.a_mainComponent->get_circles().size(); ++l_c)
      l_info.a_freeCCs.emplace_back(l_mainIndex, static_cast<int>(l_c));
    // circles() works from the info filled in above, so it has to come after the free ports are
    // entered.
    std::list<boost::shared_ptr<nominalSize::Circle>> const l_ports = l_info.circles();
    Component const* const l_component = new Component(
        Family::Get_Instance(l_family), Component::OriginCircles(l_ports.begin(), l_ports.end()),
        l_info, p_doc.Properties().ModelUnits(), l_id);
    print(L"dressed " + l_id + L" " + l_component->idString());
    return true;
  }
} g_dressed;

class RoleCommand : public ProbeCommand {
 public:
  RoleCommand() : ProbeCommand(L"PK_Role", 6) {}
  bool run(CRhinoDoc&) override {
    std::wstring l_id;
    if (!getText(L"Component", l_id)) return false;
    // The component keeps a pointer to the role, which is a static object and so outlives the
    // command. Adding it again runs the hook once more but leaves one entry in the set.
    Component::Get_Instance(l_id)->add_stereotype(&g_role);
    return true;
  }
} g_roleCommand;

class DeleteCommand : public ProbeCommand {
 public:
  DeleteCommand() : ProbeCommand(L"PK_Delete", 7) {}
  bool run(CRhinoDoc&) override {
    std::wstring l_id;
    if (!getText(L"Component", l_id)) return false;
    Component* const l_component = Component::Get_Instance(l_id);
    // Checked before anything is changed: a dressed component holds pointers to its parts, which
    // would be left dangling.
    if (l_component->has_client()) {
      print(L"refused: " + l_id + L" is used by" + usersOf(*l_component));
      return false;
    }
    // The family lists its components by pointer, so the component is taken out while it still
    // exists and destroyed afterwards.
    l_component->get_family()->erase_item(l_component);
    delete l_component;
    print(L"deleted " + l_id);
    return true;
  }
} g_delete;

class DeleteFamilyCommand : public ProbeCommand {
 public:
  DeleteFamilyCommand() : ProbeCommand(L"PK_DeleteFamily", 8) {}
  bool run(CRhinoDoc&) override {
    std::wstring l_name;
    if (!getText(L"Family", l_name)) return false;
    // Asked first because Get_Instance makes a family that does not exist yet, as PK_Component
    // relies on; a mistyped name would otherwise create one.
    if (!Family::Has_Instance(l_name)) {
      print(L"unknown family " + l_name);
      return false;
    }
    Family* const l_family = Family::Get_Instance(l_name);
    // Gathered before the attempt, for the refusal's message. Whether the family is in use is
    // decided by Family::Delete, which throws if so.
    std::wstring l_users;
    for (Component const* l_component : l_family->itemList()) l_users += usersOf(*l_component);
    try {
      Family::Delete(l_family);
    } catch (Family::FamilyInUse const&) {
      print(L"refused: " + l_name + L" is used by" + l_users);
      return false;
    }
    print(L"deleted family " + l_name);
    return true;
  }
} g_deleteFamily;

class ListCommand : public ProbeCommand {
 public:
  ListCommand() : ProbeCommand(L"PK_List", 9) {}
  bool run(CRhinoDoc&) override {
    // Families in registry order and their items in family order, so two listings of the same
    // state can be compared line by line.
    for (Family const* l_family : Family::InstanceList())
      for (Component const* l_component : l_family->itemList()) {
        std::wstring l_line =
            l_family->get_name() + L" " + l_component->get_id() + L" " + l_component->idString();
        // These circles follow the document's unit, so the same elbow port prints as 0,4076,0 in
        // millimetres and as 0,4.076,0 in metres.
        for (Component::CirclePtr const& l_circle : l_component->get_circles())
          l_line += L" " + number(l_circle->center().x) + L"," + number(l_circle->center().y) +
                    L"," + number(l_circle->center().z);
        print(l_line);
      }
    return true;
  }
} g_list;

}  // namespace

// Name, id and version repeat what the plug-in class returns, so a change in one place has to be
// made in the other as well.
PF_PLUGIN_EXPORTS(L"PartkitProbe", L"7E3A2C10-4B5D-4E6F-8192-A3B4C5D6E701", "1.0",
                  L"Tubewright test team")
