// TW_Replace: exchanges placed catalog components for the components of another family that
// have the same sizes and the same arrangement of ports. Each new instance takes the old one's
// place; the neighbouring pipes are lengthened or shortened by the difference of the ports'
// distances from the centre, and the neighbours are joined to the new component again.
#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <platform/rhino.h>
#include <settingskit/actualOptions.h>

#include "CCpicker.h"
#include "ComponentUD.h"
#include "Config.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "ScriptCommand.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/LayerSpec.h"
#include "component/Model.h"
#include "gui/ListDialog.h"
#include "gui/TreeDialog.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "hostkit/alert.h"
#include "pathsToTree.h"
#include "widgetkit/Directories.h"

namespace commands {

namespace {

using ::component::Component;
using ::component::Family;

// Swaps placed components for matching items of another family in two phases: everything is
// gathered and checked, then the document is altered. Replace::run builds a ReplaceContext from
// the selection or from picks, keeps the families that pass serves, and maps each old catalog
// component to its new item. replaceAll turns that mapping into port differences, asks layers and
// neighbours for the whole batch, then calls replace on the accepted objects one at a time. Port
// lists, difference lists and check results are matched purely by position, so their order must
// stay the same from one step to the next.
std::wstring const g_windowName = L"ComponentChoiceWindow";

// Placed components in document order (the serial of their objects).
struct InDocumentOrder {
  // The serial is read from the live object, so it holds only while the owner exists; once
  // replacements start deleting objects, the set may be walked but not searched or extended.
  // Objects without an owner get serial 0 and come first, and the address breaks ties so that two
  // of them are not merged into one entry.
  bool operator()(tw::ComponentUD const* p_a, tw::ComponentUD const* p_b) const {
    CRhinoObject const* const l_a = p_a->get_owner();
    CRhinoObject const* const l_b = p_b->get_owner();
    unsigned const l_sa = l_a ? l_a->RuntimeSerialNumber() : 0u;
    unsigned const l_sb = l_b ? l_b->RuntimeSerialNumber() : 0u;
    return l_sa != l_sb ? l_sa < l_sb : p_a < p_b;
  }
};
// Catalog components and families by their identifiers.
struct ById {
  // Two pointers with the same identifier are one key, and iteration follows the identifiers
  // instead of memory addresses, so loops over these sets run in a repeatable order.
  bool operator()(Component const* p_a, Component const* p_b) const {
    return p_a->get_id() < p_b->get_id();
  }
  bool operator()(Family const* p_a, Family const* p_b) const {
    return p_a->get_name() < p_b->get_name();
  }
};

typedef std::set<tw::ComponentUD*, InDocumentOrder> Objects;
typedef std::set<Component*, ById> Components;
typedef std::map<Family*, Components, ById> Families;
typedef std::map<Component*, Component*, ById> Mapping;
// Per old component, one signed value per port in port order: old distance minus new distance.
typedef std::map<Component*, std::vector<double>, ById> Differences;

// The catalog component the placed component names; null when the catalog lacks it.
Component* catalogComponent(tw::ComponentUD const* p) {
  // The pointer is the one stored in the catalog's own map, so two placed components with the same
  // identifier yield the same pointer; chooseOnlyOne relies on this when it compares addresses.
  Component::Map const& l_all = Component::Get_Instances();
  auto const l_it = l_all.find(p->get_componentId());
  return l_it == l_all.end() ? nullptr : l_it->second;
}

bool askYesNo(wchar_t const* p_question) {
  return RhinoYesNoMessageBox(p_question, L"Question", 5, MB_ICONQUESTION) == 1;
}

// One family among those listed: the only name without asking, else the family tree chooser.
Family* chooseFamily(wchar_t const* p_title, std::list<Family*> const& p_families) {
  // Callers pass a non-empty list. The set merges equal names, so two families sharing one name
  // still count as a single choice.
  std::set<std::wstring> l_names;
  for (Family* const l_family : p_families) l_names.insert(l_family->get_name());
  std::wstring l_name;
  if (l_names.size() == 1) {
    l_name = *l_names.begin();
  } else {
    try {
      l_name = gui::TreeDialog::chooseWithRecent(
          p_title, tw::pathsToTree(l_names, tw::component::Catalog::Get_TreeInfo()),
          tw::Config::Get_ComponentIconPath(), gui::TreeDialog::k_LeavesOnly, g_windowName,
          Family::a_LastAdded);
    } catch (gui::TreeDialog::Cancel const&) {
      // endCommand must not return here: no name has been chosen, and the lookup below expects one
      // from the list.
      hostkit::endCommand(CRhinoCommand::cancel);
    } catch (gui::Directories::IconError const&) {
      std::ostringstream l_quoted;
      l_quoted << gui::Directories::IconFilename();
      hostkit::alert(
          ("Failed to create icon from '" + l_quoted.str() + "'.\n\nCheck the location.").c_str());
      hostkit::endCommand(CRhinoCommand::failure);
    }
  }
  auto const l_it = std::find_if(p_families.begin(), p_families.end(),
                                 [&](Family const* p) { return p->get_name() == l_name; });
  TW_ASSERT(l_it != p_families.end());
  return *l_it;
}

// Whether the family has, for each component, an item of its sizes and aster that has the
// same arrangement of ports.
bool serves(Family const& p_family, Components const& p_components) {
  // One unmatched component is enough to rule the family out, since the whole batch goes to a
  // single new family. run later calls get_item without asking again, on the strength of this
  // test.
  for (Component const* const l_component : p_components) {
    Family::AsterKey const l_aster(l_component->get_aster());
    if (!p_family.has_item(l_component->get_nds(), l_aster)) return false;
    if (!p_family.get_item({l_component->get_nds(), l_aster})->isIsoAster(*l_component))
      return false;
  }
  return true;
}

// The placed components to replace: the selected ones, else those picked one by one, all of
// one family.
class ContextSelector {
 public:
  explicit ContextSelector(hostkit::Doc& p_doc) : a_doc(p_doc) {}

  void readSelection() {
    for (tw::PipingObjectIt<tw::ComponentUD> l_it(1); l_it.get_object(); l_it.next())
      add(l_it.get_ud());
    if (a_families.empty()) return;
    std::list<Family*> l_families;
    for (auto const& l_entry : a_families) l_families.push_back(l_entry.first);
    Family* const l_chosen =
        chooseFamily(L"Which component family do you want to replace ?", l_families);
    auto const l_it = a_families.find(l_chosen);
    TW_ASSERT(l_it != a_families.end());
    // A copy, because clear() below destroys the set that l_it refers to.
    Components const l_kept = l_it->second;
    a_families.clear();
    a_families[l_chosen] = l_kept;
    TW_ASSERT(a_families.size() == 1);
    // a_objects still holds placed components of the families not chosen; they are dropped so that
    // both sets describe the same family.
    keepObjects(
        [&](Component const* p) { return p->get_family()->get_name() == l_chosen->get_name(); });
    if (l_kept.size() > 1) chooseOnlyOne();
  }

  // 0 cancelled, 4 components picked.
  int pickObjects() {
    TW_ASSERT(empty());
    tw::CCpicker l_picker(a_doc);
    auto const l_anyCircle = [](tw::ConnectionCircle const*) { return true; };
    l_picker.setCandidates(
        false, tw::PipingElementUD::ComponentKind, l_anyCircle,
        [](tw::PipingElementUD const*) { return true; }, false);
    if (!l_picker.hasCandidates()) {
      hostkit::alert(L"No component found");
      hostkit::endCommand(CRhinoCommand::failure);
    }
    int l_result = 4;
    for (;;) {
      int const l_pick = l_picker.pick(empty() ? L"Pick a component" : L"Pick an other component");
      if (l_pick == 0) {
        // Earlier picks stay in the sets, but ReplaceContext ends the command on 0, so they are
        // not used.
        l_result = 0;
        break;
      }
      if (l_pick == 1) {
        // Ending without a pick becomes possible only through AcceptNothing(true) below, thus
        // after one component has been added.
        TW_ASSERT(!empty());
        break;
      }
      TW_ASSERT(l_pick == 4);
      tw::ComponentUD* const l_ud =
          dynamic_cast<tw::ComponentUD*>(l_picker.get_selected()->get_element());
      TW_ASSERT(l_ud);
      if (!add(l_ud)) continue;
      std::wstring const l_family = catalogComponent(l_ud)->get_family()->get_name();
      // From the first accepted pick on, candidates are narrowed to the same family and to
      // components not yet picked, which keeps a_families at one entry. The name is captured by
      // value because l_family ends with this iteration. The const_cast serves the lookup alone:
      // the set's key type is a non-const pointer.
      l_picker.setCandidates(
          false, tw::PipingElementUD::ComponentKind, l_anyCircle,
          [this, l_family](tw::PipingElementUD const* p) {
            tw::ComponentUD const* const l_other = dynamic_cast<tw::ComponentUD const*>(p);
            if (!l_other) return false;
            Component const* const l_component = catalogComponent(l_other);
            return l_component && l_component->get_family()->get_name() == l_family &&
                   a_objects.count(const_cast<tw::ComponentUD*>(l_other)) == 0;
          },
          false);
      l_picker.getter().AcceptNothing(true);
    }
    return l_result;
  }

  bool empty() const { return a_families.empty(); }

  Objects a_objects;
  Families a_families;

 private:
  // False when the catalog lacks the component (alerted).
  bool add(tw::ComponentUD* p_ud) {
    Component* const l_component = catalogComponent(p_ud);
    if (!l_component) {
      hostkit::alert(
          L"The item describing this component can not be found in the catalog.\n\n"
          L"This component can not be replaced.");
      return false;
    }
    // Three placed copies of one catalog component give three entries in a_objects but one in the
    // family's set.
    a_objects.insert(p_ud);
    a_families[l_component->get_family()].insert(l_component);
    return true;
  }

  template <class Keep>
  void keepObjects(Keep const& p_keep) {
    for (auto l_it = a_objects.begin(); l_it != a_objects.end();) {
      Component const* const l_component = catalogComponent(*l_it);
      if (l_component && p_keep(l_component))
        ++l_it;
      else
        l_it = a_objects.erase(l_it);
    }
  }

  void chooseOnlyOne() {
    if (!askYesNo(L"Several components are concerned. Do you want to choose only one ?")) return;
    Components& l_components = a_families.begin()->second;
    std::set<std::wstring> l_sorted;
    for (Component const* const l_component : l_components)
      l_sorted.insert(l_component->idString());
    std::list<std::wstring> const l_ids(l_sorted.begin(), l_sorted.end());
    gui::ListDialog::Chosen l_chosen;
    try {
      l_chosen = gui::ListDialog::choose(L"Choose which component you want to replace.", l_ids, {},
                                         true, g_windowName);
    } catch (gui::ListDialog::Cancel const&) {
      hostkit::endCommand(CRhinoCommand::cancel);
    }
    TW_ASSERT(l_chosen.size() == 1);
    std::wstring const& l_id = *l_chosen.front();
    auto const l_it = std::find_if(l_components.begin(), l_components.end(),
                                   [&](Component const* p) { return p->idString() == l_id; });
    TW_ASSERT(l_it != l_components.end());
    // Taken out before the assignment below, which destroys the elements l_it points into.
    Component* const l_one = *l_it;
    l_components = Components{l_one};
    keepObjects([&](Component const* p) { return p == l_one; });
  }

  hostkit::Doc& a_doc;
};

// What the run replaces: placed components of one family and the catalog components they use.
struct ReplaceContext {
  // Leaves exactly one family, and each object in a_objects has its catalog component in
  // a_components; replaceAll depends on this when it calls p_mapping.at.
  explicit ReplaceContext(hostkit::Doc& p_doc) {
    ContextSelector l_selector(p_doc);
    l_selector.readSelection();
    if (l_selector.empty()) {
      int const l_result = l_selector.pickObjects();
      if (l_result == 0) hostkit::endCommand(CRhinoCommand::cancel);
      TW_ASSERT(l_result == 4);
    }
    TW_ASSERT(l_selector.a_families.size() == 1);
    a_objects = l_selector.a_objects;
    a_components = l_selector.a_families.begin()->second;
  }

  Objects a_objects;
  Components a_components;
};

// Whether every neighbour of the placed component can take the difference of its port: a
// shortening is reserved on the neighbouring pipe.
bool check(tw::ComponentUD const& p_object, std::vector<double> const& p_differences,
           std::map<tw::PipeUD*, double>& p_reserved) {
  tw::PipingElementUD::CCs const l_oppositeCCs = p_object.get_neighbourCCs();
  TW_ASSERT(l_oppositeCCs.size() == p_differences.size());
  double const l_tol = actualOptions::Tolerance::Absolute();
  bool l_accepted = true;
  auto l_difference = p_differences.begin();
  for (tw::ConnectionCircle* const l_opposite : l_oppositeCCs) {
    // The difference is stepped before a free port is skipped, or the values of the ports after it
    // would shift by one.
    double const l_diff = *l_difference++;
    // Only a shortening beyond the tolerance can be refused. With a tolerance of 0.01, differences
    // of 12 and -0.005 pass at once, while -12 must be reserved on the neighbour.
    if (!l_opposite || l_diff >= -l_tol) continue;
    // p_reserved is shared by the whole batch, so a pipe between two replaced components is asked
    // with the first one's reservation already in the map.
    if (!l_opposite->reservePipeShortening(l_diff, p_reserved)) l_accepted = false;
  }
  return l_accepted;
}

// The placement of the new component on the old one's: the old instance's placement carrying
// the new component's frame onto the old one's.
ON_Xform placement(tw::ComponentUD const& p_object, Component const& p_old,
                   Component const& p_new) {
  return tw::component::Model::Get_Placement(p_object) *
         p_old.get_coordinateSystem().transformFrom(p_new.get_coordinateSystem());
}

void replace(hostkit::Doc& p_doc, tw::ComponentUD* p_object,
             std::vector<double> const& p_differences, Component const& p_old,
             Component const& p_new, std::set<ON_UUID>& p_done) {
  // From here on the work is done on the duplicate, not on p_object; placement, neighbours and
  // layer are read from it before it is deleted.
  tw::ComponentUD* const l_object =
      dynamic_cast<tw::ComponentUD*>(p_object->duplicateAssembly(p_doc, &p_done));
  TW_ASSERT(l_object);
  ON_Xform const l_placement = placement(*l_object, p_old, p_new);
  tw::PipingElementUD::CCs l_oppositeCCs = l_object->unlinkCCs(p_doc);
  TW_ASSERT(l_oppositeCCs.size() == p_differences.size());
  auto l_difference = p_differences.begin();
  // extend returns the circle to use afterwards, so it is written back through the reference for
  // the joining step below. Null entries stay in place to keep ports and circles paired.
  for (tw::ConnectionCircle*& l_opposite : l_oppositeCCs) {
    double const l_diff = *l_difference++;
    if (l_opposite) l_opposite = l_opposite->extend(p_doc, l_diff);
  }
  tw::component::Model::Import(p_new, p_doc);
  // Read before deleteObject, as the owner's attributes cannot be used after it.
  int const l_layer = l_object->get_owner()->Attributes().m_layer_index;
  p_doc.deleteObject(l_object->get_owner());
  CRhinoObject* const l_new =
      tw::component::Model::AddInstance(p_new, p_doc, l_placement, true, l_layer);
  tw::PipingElementUD* const l_ud = tw::PipingElementUD::Get(l_new);
  TW_ASSERT(l_ud);
  tw::PipingElementUD::CCs const l_newCCs = l_ud->get_ccs();
  TW_ASSERT(l_oppositeCCs.size() == l_newCCs.size());
  auto l_ccIt = l_newCCs.begin();
  // Old and new ports pair up by index; this works because serves has accepted only items with the
  // same port arrangement.
  for (tw::ConnectionCircle* const l_opposite : l_oppositeCCs) {
    tw::ConnectionCircle* const l_cc = *l_ccIt++;
    if (!l_opposite) continue;
    try {
      // A refused connection is tolerated when the two circles are on different layers: the new
      // component stays in place, unjoined at that port, and the loop goes on.
      tw::connectCircles(p_doc, l_opposite, l_cc, false);
    } catch (tw::ImpossibleConnectionException const&) {
      TW_ASSERT(l_opposite->layerIndex() != l_cc->layerIndex());
    }
  }
}

// Replaces each placed component by its mapped component where its neighbours allow it.
void replaceAll(hostkit::Doc& p_doc, ReplaceContext const& p_context, Mapping const& p_mapping) {
  Differences l_differences;
  for (auto const& l_pair : p_mapping) {
    std::vector<double> const& l_v1 = l_pair.first->get_coordinatesInAster();
    std::vector<double> const& l_v2 = l_pair.second->get_coordinatesInAster();
    TW_ASSERT(l_v1.size() == l_v2.size());
    std::vector<double>& l_difference = l_differences[l_pair.first];
    // An old port at 50 and a new one at 65 give -15: the new component reaches further out and
    // the neighbour loses 15. With the new port at 40 the value is +10 and the neighbour grows by
    // 10.
    for (std::size_t l_i = 0; l_i < l_v1.size(); ++l_i)
      l_difference.push_back(l_v1[l_i] - l_v2[l_i]);
  }
  // Everything that can refuse is asked before the document changes.
  tw::component::loadLayerSpecs();
  std::map<tw::PipeUD*, double> l_reserved;
  std::list<bool> l_checks;
  for (tw::ComponentUD* const l_object : p_context.a_objects) {
    Component* const l_old = catalogComponent(l_object);
    if (!l_old) continue;
    Component const& l_new = *p_mapping.at(l_old);
    int const l_layer = l_object->get_owner()->Attributes().m_layer_index;
    // A forbidden layer ends the run for the whole batch, while a neighbour's refusal below leaves
    // the designer a choice.
    if (!tw::component::isAllowedOnLayer(l_new, hostkit::Layer(&p_doc.layers()[l_layer]))) {
      hostkit::alert(L"This component is not allowed on this layer.");
      hostkit::endCommand(CRhinoCommand::failure);
    }
    // Stored by position in the order of a_objects, because the later loops read the results in
    // step with the objects.
    l_checks.push_back(check(*l_object, l_differences.at(l_old), l_reserved));
  }
  if (std::find(l_checks.begin(), l_checks.end(), false) != l_checks.end() &&
      !askYesNo(L"Some elements can not be replaced, continue anyway ?"))
    hostkit::endCommand(CRhinoCommand::cancel);
  auto l_check = l_checks.begin();
  // The iterator moves on for refused objects as well, otherwise results and objects would drift
  // apart.
  for (tw::ComponentUD* const l_object : p_context.a_objects)
    if (*l_check++) tw::component::Model::Import(*p_mapping.at(catalogComponent(l_object)), p_doc);
  // One set for all replacements, so anything duplicateAssembly records in it during one call is
  // there in the next.
  std::set<ON_UUID> l_done;
  l_check = l_checks.begin();
  for (tw::ComponentUD* const l_object : p_context.a_objects) {
    Component* const l_old = catalogComponent(l_object);
    TW_ASSERT(l_old);
    if (*l_check++)
      replace(p_doc, l_object, l_differences.at(l_old), *l_old, *p_mapping.at(l_old), l_done);
  }
}

}  // namespace

class Replace : public tw::ScriptCommand {
 public:
  explicit Replace(char const* p_id) : tw::ScriptCommand(p_id, names::Replace) {}
  ~Replace() override = default;

 private:
  void run(bool) override {
    hostkit::Doc& l_doc = get_doc();
    ReplaceContext const l_context(l_doc);
    std::list<Family*> l_families;
    // The test covers the components in use, not whole families: a family lacking other sizes
    // still qualifies.
    for (Family* const l_family : Family::InstanceList())
      if (serves(*l_family, l_context.a_components)) l_families.push_back(l_family);
    if (l_families.empty()) {
      hostkit::alert(L"No component family matches all required components.");
      hostkit::endCommand(CRhinoCommand::failure);
    }
    Family const* const l_new = chooseFamily(L"Choose replacing family.", l_families);
    Mapping l_mapping;
    for (Component* const l_old : l_context.a_components)
      l_mapping[l_old] = l_new->get_item({l_old->get_nds(), Family::AsterKey(l_old->get_aster())});
    {
      // The inner block ends this guard's life before redraw is called.
      hostkit::DrawingOff const l_drawing(l_doc);
      replaceAll(l_doc, l_context, l_mapping);
    }
    l_doc.redraw();
  }
};

namespace {
Replace g_replace("A86119F5-DBF9-4211-99F3-8226523AAA95");
}  // namespace

}  // namespace commands
