// TW_RebuildComponents, posted by the model-data reader when placed components were read with
// old component data: binds each to the catalog component of its old id, or to the one its
// builder finds or builds from its circles; then turns the plain block instances of the model
// into placed components, one family and component chosen per block definition; then saves
// the catalog.
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <platform/rhino.h>

#include "ComponentUD.h"
#include "Config.h"
#include "ConnectionCircle.h"
#include "ObjectIterator.h"
#include "Posted.h"
#include "SaveCatalog.h"
#include "ScriptCommand.h"
#include "TappingBuilder.h"
#include "UserData.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "common/instance/singleton.h"
#include "component/Builder.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/LayerSpec.h"
#include "component/Model.h"
#include "component/io/Choosers.h"
#include "gui/TreeDialog.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "info/ComponentInfo.h"
#include "pathsToTree.h"
#include "pipe/Class.h"

namespace commands {

namespace {

// The object's UUID as text, used by the alerts to name an object. The returned std::wstring holds
// its own copy, so it outlives the local ON_wString.
std::wstring idText(CRhinoObject const* p) {
  ON_wString l_text;
  ON_UuidToString(p->Attributes().m_uuid, l_text);
  return static_cast<wchar_t const*>(l_text);
}

// The builder registered under the name; for "Tapping" without one, the tapping builder of the
// default pipe class. Null when there is none.
::component::Builder const* findBuilder(std::wstring const& p_name) {
  auto const& l_builders = ::component::Builder::Get_Instances();
  // The registry is asked first, so a builder registered as "Tapping" wins over the one of the
  // default pipe class.
  auto const l_it = l_builders.find(p_name);
  if (l_it != l_builders.end()) return l_it->second;
  // Only "Tapping" has a fallback; another unknown name gives null, which bind turns into an
  // alert.
  if (p_name != L"Tapping") return nullptr;
  pipingStandard::pipe::Class* const l_class = pipingStandard::pipe::Class::WithDefault::Default();
  if (!l_class) return nullptr;
  auto const& l_tappings = tw::TappingBuilder::ByPipeClass::Get_Instances();
  auto const l_tapping = l_tappings.find(l_class);
  return l_tapping == l_tappings.end() ? nullptr : l_tapping->second;
}

// Copies the plain circle out of each connection circle, keeping their order. It appends, so the
// output list must come in empty.
void circlesOf(tw::PipingElementUD::CCs const& p_circles, std::list<nominalSize::Circle>& p_out) {
  TW_ASSERT(p_out.empty());
  for (tw::ConnectionCircle const* const l_circle : p_circles) p_out.push_back(l_circle->circle);
}

// "Components of the family A have been added to the catalog." or, for several, the list.
std::wstring newFamiliesText(std::set<std::wstring> const& p_families) {
  // The set holds each family once and sorted, so the text doesn't depend on the order of binding.
  // For A and B the lines after the heading read "   - A," and "   - B.".
  if (p_families.size() == 1)
    return L"Components of the family " + *p_families.begin() + L" have been added to the catalog.";
  std::wstring l_text = L"Components of the following families have been added to the catalog :";
  bool l_first = true;
  for (std::wstring const& l_family : p_families) {
    if (!l_first) l_text += L",";
    l_text += L"\n   - " + l_family;
    l_first = false;
  }
  return l_text + L".";
}

// The rebuild state, given back unless the run ends normally.
class StateRestore {
 public:
  explicit StateRestore(int p_state) : a_state(p_state) {}
  // Also runs while an exception unwinds the stack. If run started with state 2, set it to 0 and
  // then threw, the 2 comes back here, so a later run gets past its state check.
  ~StateRestore() {
    if (!a_done) info::ComponentInfo::a_MissingState = a_state;
  }
  // A copy would carry its own a_done and could put the old state back after the original was told
  // the run had succeeded.
  StateRestore(StateRestore const&) = delete;
  StateRestore& operator=(StateRestore const&) = delete;
  void done() { a_done = true; }

 private:
  int a_state;
  bool a_done = false;
};

// The keys are pointers, so walking this map would follow addresses; run keeps a separate list of
// definitions for a repeatable order.
typedef std::map<CRhinoInstanceDefinition const*, std::list<CRhinoObject*>> PlainInstances;

}  // namespace

// The work goes in phases: run first sorts the block instances into placed and plain ones, then
// calls bind once per placed component and replacePlainInstances once per block definition, and
// saves the catalog last.
class RebuildComponents : public tw::ScriptCommand,
                          public instance::singleton_rough<RebuildComponents> {
 public:
  RebuildComponents()
      : tw::ScriptCommand("202F2A32-5891-492B-9475-8DD06F332DD5", names::RebuildComponents) {}
  ~RebuildComponents() override = default;

 private:
  void run(bool) override;
  // Binds the placed component to a catalog component; false after an alert naming the object
  // when its data cannot be rebuilt (it is left as read).
  static bool bind(CRhinoObject* p_object, hostkit::Doc& p_doc, std::set<ON_UUID>& p_done,
                   std::set<std::wstring>& p_newFamilies);
  // Asks for one family and component, then swaps every listed instance for it. Cancelling the
  // family dialog leaves these instances untouched.
  static void replacePlainInstances(CRhinoInstanceDefinition const* p_definition,
                                    std::list<CRhinoObject*> const& p_instances,
                                    hostkit::Doc& p_doc);
};

bool RebuildComponents::bind(CRhinoObject* p_object, hostkit::Doc& p_doc, std::set<ON_UUID>& p_done,
                             std::set<std::wstring>& p_newFamilies) {
  info::ComponentData const& l_read = tw::ComponentUD::Get(p_object)->get_data();
  // Only old data without a catalog component is rebuilt. Both together are ambiguous and neither
  // gives nothing to start from, so those two cases alert and return false.
  if (l_read.a_component && l_read.a_old) {
    hostkit::alert((L"The placed component " + idText(p_object) +
                    L" carries both a catalog component and old component data.\n\nIt is left "
                    L"as it was read.")
                       .c_str());
    return false;
  }
  // Already bound: true without duplicating its network.
  if (l_read.a_component) return true;
  if (!l_read.a_old) {
    hostkit::alert((L"The placed component " + idText(p_object) +
                    L" carries neither a catalog component nor old component data.\n\nIt is "
                    L"left as it was read.")
                       .c_str());
    return false;
  }
  // The old data is a pair: the component id first, then the name of the builder that made it.
  std::wstring const l_id = l_read.a_old->first;
  std::wstring const l_builderName = l_read.a_old->second;
  auto const& l_components = ::component::Component::Get_Instances();
  // A catalog component that already has the old id is used as it is; the builder is needed only
  // when there is none.
  auto const l_known = l_components.find(l_id);
  ::component::Component* l_component = l_known == l_components.end() ? nullptr : l_known->second;
  if (!l_component) {
    ::component::Builder const* const l_builder = findBuilder(l_builderName);
    if (!l_builder) {
      hostkit::alert((L"The placed component " + idText(p_object) + L" was made by the builder '" +
                      l_builderName + L"', which is not known.\n\nIt is left as it was read.")
                         .c_str());
      return false;
    }
    std::list<nominalSize::Circle> l_circles;
    circlesOf(tw::ComponentUD::Get(p_object)->get_ccs(), l_circles);
    // Starts false so that a family is announced only if the builder reports that it created
    // something. The builder's name serves as the family name.
    bool l_created = false;
    l_component = l_builder->buildFromCircles(l_circles, p_doc, &l_created, l_id);
    TW_ASSERT(l_component);
    if (l_created) p_newFamilies.insert(l_builderName);
  }
  // The data is written on a duplicate of the network, so that an undo restores it.
  tw::ComponentUD* const l_ud = tw::ComponentUD::Get(
      tw::ComponentUD::Get(p_object)->duplicateAssembly(p_doc, &p_done)->get_owner());
  TW_ASSERT(l_ud);
  // Written through the duplicate's data, not l_read, which was taken from the object as read.
  l_ud->get_data().a_component = l_component;
  // Must go together with setting a_component: with both present, the next run would alert and
  // refuse this component.
  l_ud->get_data().a_old.reset();
  return true;
}

void RebuildComponents::replacePlainInstances(CRhinoInstanceDefinition const* p_definition,
                                              std::list<CRhinoObject*> const& p_instances,
                                              hostkit::Doc& p_doc) {
  std::wstring l_name;
  try {
    l_name = gui::TreeDialog::chooseWithRecent(
        p_definition->Name() ? p_definition->Name() : L"",
        tw::pathsToTree(::component::Family::Get_names(), tw::component::Catalog::Get_TreeInfo()),
        tw::Config::Get_ComponentIconPath(), gui::TreeDialog::k_LeavesOnly,
        std::wstring(L"ComponentChoiceWindow"), ::component::Family::a_LastAdded);
  } catch (gui::TreeDialog::Cancel const&) {
    // Skips this definition only; run goes on with the next one and still saves the catalog.
    return;
  }
  TW_ASSERT(::component::Family::Has_Instance(l_name));
  ::component::Family* const l_family = ::component::Family::Get_Instance(l_name);
  std::list<::component::Component*> const l_chosen =
      tw::component::io::chooseComponents(*l_family, boost::none, false, true);
  // Guards the front() below; only the first chosen component is used.
  TW_ASSERT(!l_chosen.empty());
  ::component::Component* const l_component = l_chosen.front();
  for (CRhinoObject* const l_object : p_instances) {
    // Layer and transform are read before the deletion, because the new instance takes the old
    // one's place and layer from them.
    int const l_layer = l_object->Attributes().m_layer_index;
    ON_Xform const l_xform = static_cast<CRhinoInstanceObject const*>(l_object)->InstanceXform();
    p_doc.deleteObject(l_object);
    tw::component::Model::Import(*l_component, p_doc);
    tw::component::Model::AddInstance(*l_component, p_doc, l_xform, true, l_layer);
  }
}

void RebuildComponents::run(bool) {
  tw::component::loadLayerSpecs();
  int const l_state = info::ComponentInfo::a_MissingState;
  // Any state but 1 or 2 means nothing to rebuild. The layer specs have been loaded by then either
  // way.
  if (l_state != 1 && l_state != 2) return;
  hostkit::Doc& l_doc = get_doc();
  StateRestore l_restore(l_state);
  info::ComponentInfo::a_MissingState = 0;

  // Collected first: binding replaces objects.
  std::list<CRhinoObject*> l_placed;
  PlainInstances l_plain;
  std::list<CRhinoInstanceDefinition const*> l_definitions;
  for (tw::ObjectIterator l_it(3); l_it.get_object(); l_it.next()) {
    CRhinoObject* const l_object = l_it.get_object();
    auto const* const l_instance = dynamic_cast<CRhinoInstanceObject const*>(l_object);
    if (!l_instance) continue;
    if (tw::ComponentUD::Get(l_object)) {
      l_placed.push_back(l_object);
    } else if (!tw::UserData::Get(l_object)) {
      CRhinoInstanceDefinition const* const l_definition = l_instance->InstanceDefinition();
      if (!l_definition) continue;
      std::list<CRhinoObject*>& l_list = l_plain[l_definition];
      // An empty list means the definition is met for the first time. Instances of A, B, A give
      // the order A, B, with two objects under A and one under B.
      if (l_list.empty()) l_definitions.push_back(l_definition);
      l_list.push_back(l_object);
    }
  }

  // One set for all bind calls, so each duplication sees what the earlier ones recorded.
  std::set<ON_UUID> l_done;
  std::set<std::wstring> l_newFamilies;
  // The result is ignored on purpose: a component that can't be bound has had its alert, and the
  // others still get their turn.
  for (CRhinoObject* const l_object : l_placed) bind(l_object, l_doc, l_done, l_newFamilies);
  if (!l_newFamilies.empty()) hostkit::alert(newFamiliesText(l_newFamilies).c_str());
  // In the order the walk met them.
  for (CRhinoInstanceDefinition const* const l_definition : l_definitions)
    replacePlainInstances(l_definition, l_plain[l_definition], l_doc);
  saveCatalogOrFail();
  // Reached only if nothing above threw, the save included; until then the guard would put the old
  // state back.
  l_restore.done();
}

namespace {
RebuildComponents g_rebuildComponents;
}  // namespace

// Points to the static object above, so the caller must not delete it.
tw::ScriptCommand* rebuildComponentsCommand() { return &g_rebuildComponents; }

}  // namespace commands
