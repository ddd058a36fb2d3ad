/*
 * Keeps the components that could be inserted, indexed by nominal size in two maps: one for sizes
 * at which a component has aligned circles and can sit in a pipe, one for sizes at which it has a
 * circle to join to a free circle. Choose(), Create() and CreateByName() build such a set from
 * component families, and select() narrows it later. Two running indices in a_options say which
 * component and which circle are current for a size. The variables returned by component(),
 * circle() and oppositeCircles() are deduced from the size and these indices, so stepping an index
 * changes the result.
 */
#include "InsertionCandidates.h"

#include <algorithm>
#include <iterator>
#include <ostream>

#include <platform/rhino.h>

#include "Config.h"
#include "common/core/TW_error.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/LayerSpec.h"
#include "component/NoComponentFound.h"
#include "gui/ListDialog.h"
#include "gui/TreeDialog.h"
#include "hostkit/Command.h"
#include "hostkit/alert.h"
#include "pathsToTree.h"

namespace tw {

namespace {

typedef InsertionCandidates::Nds Nds;

// set_intersection needs both ranges sorted in the same order. For sizes a < b < c, the sets {a,
// b} and {b, c} give {b}.
Nds intersection(Nds const& p_a, std::set<nominalSize::Key> const& p_b) {
  Nds l_result;
  std::set_intersection(p_a.begin(), p_a.end(), p_b.begin(), p_b.end(),
                        std::inserter(l_result, l_result.end()));
  return l_result;
}

Nds keysOf(InsertionCandidates::ComponentsByNd const& p_map) {
  Nds l_keys;
  // The map is walked in ascending key order, so the end is the right insertion hint.
  for (auto const& l_entry : p_map) l_keys.insert(l_keys.end(), l_entry.first);
  return l_keys;
}

}  // namespace

SectionCandidates::~SectionCandidates() = default;

// Comparing ids rather than pointers makes the order independent of memory addresses. Two
// components with equal ids count as the same one.
bool InsertionCandidates::ById::operator()(::component::Component const* p_a,
                                           ::component::Component const* p_b) const {
  return p_a->get_id() < p_b->get_id();
}

// Both callbacks capture this, so the options must stay at one address; InsertionCandidates holds
// them through a unique_ptr.
InsertionCandidates::RhinoOptions::RhinoOptions()
    : a_changeComponent([this] { nextComponent(); }, L"ChangeComponent"),
      a_shiftCircle([this] { nextCircle(); }, L"ShiftCircle"),
      a_componentIndex(0),
      a_circleIndex(0) {}

// The index simply counts up, and componentAt() reduces it to the length of the list in use. After
// 65535 the cast takes it back to 0.
void InsertionCandidates::RhinoOptions::nextComponent() {
  a_componentIndex.set(static_cast<unsigned short>(a_componentIndex.value() + 1));
}

void InsertionCandidates::RhinoOptions::nextCircle() {
  a_circleIndex.set(static_cast<unsigned short>(a_circleIndex.value() + 1));
}

InsertionCandidates::InsertionCandidates(Components const& p_components, Nds const& p_pipeNds,
                                         Nds const& p_circleNds)
    : a_options(std::make_unique<RhinoOptions>()) {
  for (::component::Component const* l_component : p_components)
    add(l_component, p_pipeNds, p_circleNds);
}

InsertionCandidates::~InsertionCandidates() = default;

// Files the component under each size it shares with the pipes or circles, so it can appear under
// several sizes, in both maps or in neither. A key is created together with its first component,
// hence no list in the maps is empty.
void InsertionCandidates::add(::component::Component const* p_component, Nds const& p_pipeNds,
                              Nds const& p_circleNds) {
  for (nominalSize::Key const& l_nd :
       intersection(p_pipeNds, p_component->get_ndsOfAlignedCircles()))
    a_componentsByPipeNd[l_nd].push_back(p_component);
  for (nominalSize::Key const& l_nd : intersection(p_circleNds, p_component->get_sortedNds()))
    a_componentsByCircleNd[l_nd].push_back(p_component);
}

void InsertionCandidates::clear() {
  a_componentsByPipeNd.clear();
  a_componentsByCircleNd.clear();
}

// Gathers the components of both maps on the first call. One that is filed under several sizes is
// inserted repeatedly but kept once.
InsertionCandidates::ComponentSet const& InsertionCandidates::components() {
  if (!a_components) {
    a_components = std::make_shared<ComponentSet>();
    for (ComponentsByNd const* l_map : {&a_componentsByPipeNd, &a_componentsByCircleNd})
      for (auto const& l_entry : *l_map)
        a_components->insert(l_entry.second.begin(), l_entry.second.end());
  }
  return *a_components;
}

Nds InsertionCandidates::pipeNds() const { return keysOf(a_componentsByPipeNd); }

Nds InsertionCandidates::circleNds() const { return keysOf(a_componentsByCircleNd); }

// Shifting is worthwhile as soon as one candidate has two or more aligned pairs, or two or more
// circles, at a size it is filed under.
bool InsertionCandidates::canShiftCircle() const {
  for (auto const& l_entry : a_componentsByPipeNd)
    for (::component::Component const* l_component : l_entry.second)
      if (l_component->get_alignedCircles(l_entry.first).size() > 1) return true;
  for (auto const& l_entry : a_componentsByCircleNd)
    for (::component::Component const* l_component : l_entry.second)
      if (l_component->get_circles(l_entry.first).size() > 1) return true;
  return false;
}

// Looks for a size with at least two candidates; several sizes with one candidate each leave
// nothing to change to.
bool InsertionCandidates::canChangeComponent() const {
  for (ComponentsByNd const* l_map : {&a_componentsByPipeNd, &a_componentsByCircleNd})
    for (auto const& l_entry : *l_map)
      if (l_entry.second.size() > 1) return true;
  return false;
}

InsertionCandidates::ComponentVariable InsertionCandidates::component(NdVariable const& p_nd,
                                                                      bool p_pipeMap) {
  // The map is copied into the lambda, so evaluating the variable does not read this object's
  // maps. The size in p_nd must be a key of the chosen map, or componentAt() fails its assertion.
  ComponentsByNd const l_map = p_pipeMap ? a_componentsByPipeNd : a_componentsByCircleNd;
  return deducedVariable::d<::component::Component const*>(
      [l_map](nominalSize::Key const& p_key, unsigned short const& p_index) {
        return componentAt(l_map, p_key, p_index);
      },
      p_nd, a_options->a_componentIndex);
}

bool InsertionCandidates::isEmpty() const {
  return a_componentsByPipeNd.empty() && a_componentsByCircleNd.empty();
}

bool InsertionCandidates::hasCircleCandidates() const { return !a_componentsByPipeNd.empty(); }

bool InsertionCandidates::fitsPipe(nominalSize::Key const& p_nd) const {
  return a_componentsByPipeNd.count(p_nd) != 0;
}

// The component is deduced from the same size variable as the circle, so the two stay matched when
// the size or an index changes. It comes from the map for free circles.
deducedVariable::v<SectionCandidates::CirclePtr> InsertionCandidates::circle(
    NdVariable const& p_nd) {
  return deducedVariable::d<CirclePtr>(
      [](::component::Component const* const& p_component, nominalSize::Key const& p_key,
         unsigned short const& p_index) { return circleOf(p_component, p_key, p_index); },
      component(p_nd, false), p_nd, a_options->a_circleIndex);
}

// Works like circle(), but takes the component from the pipe map and yields a pair of aligned
// circles, as needed to sit inside a pipe.
deducedVariable::v<nominalSize::OppositeCircles> InsertionCandidates::oppositeCircles(
    NdVariable const& p_nd) {
  return deducedVariable::d<nominalSize::OppositeCircles>(
      [](::component::Component const* const& p_component, nominalSize::Key const& p_key,
         unsigned short const& p_index) { return oppositeCirclesOf(p_component, p_key, p_index); },
      component(p_nd, true), p_nd, a_options->a_circleIndex);
}

// Lets the user keep some of the current candidates. Components with the same sizes and the same
// aster key share one entry; emplace keeps the first one met, and the pipe map is read first.
void InsertionCandidates::select() {
  typedef std::pair<::component::Component::Nds, ::component::Family::AsterKey> Key;
  std::map<Key, ::component::Component const*> l_entries;
  for (ComponentsByNd const* l_map : {&a_componentsByPipeNd, &a_componentsByCircleNd})
    for (auto const& l_entry : *l_map)
      for (::component::Component const* l_component : l_entry.second)
        l_entries.emplace(
            Key(l_component->get_nds(), ::component::Family::AsterKey(l_component->get_aster())),
            l_component);
  // The sizes are read before clear(), because they come from the map keys and add() needs them to
  // file the chosen components again.
  Nds const l_pipeNds = pipeNds();
  Nds const l_circleNds = circleNds();
  gui::ListDialog::Items l_labels;
  std::list<::component::Component const*> l_components;
  for (auto const& l_entry : l_entries) {
    l_labels.push_back(l_entry.second->idString());
    l_components.push_back(l_entry.second);
  }
  gui::ListDialog::Chosen l_chosen;
  try {
    // The dialog answers with iterators into l_labels, so that list must stay untouched until they
    // have been used below.
    l_chosen = gui::ListDialog::chooseSeveral(L"Select components", l_labels,
                                              std::wstring(L"ComponentChoiceWindow"));
  } catch (gui::ListDialog::Cancel const&) {
    return;
  }
  // An empty choice, like a cancelled dialog, leaves the candidates as they were.
  if (l_chosen.empty()) return;
  clear();
  for (gui::ListDialog::Items::const_iterator const& l_label : l_chosen) {
    auto l_component = l_components.begin();
    // Labels and components were filled in step, so a label's position finds its component: the
    // third label has distance 2 and leads to the third component.
    std::advance(l_component, std::distance(l_labels.cbegin(), l_label));
    add(*l_component, l_pipeNds, l_circleNds);
  }
}

// Offers the families with a component that fits the sizes and is allowed on the layer, and throws
// NoComponentFound if there are none. Cancelling throws CommandException(1) in both modes. The
// result can be null, because CreateByName() returns null for an unknown name.
std::shared_ptr<InsertionCandidates> InsertionCandidates::Choose(Nds const& p_pipeNds,
                                                                 Nds const& p_circleNds,
                                                                 hostkit::Layer const& p_layer,
                                                                 bool p_scripted) {
  std::set<std::wstring> const l_names =
      ::component::Family::Get_names_if([&](::component::Component const* p) {
        return p->isCompatibleWith(p_pipeNds, p_circleNds) &&
               component::isAllowedOnLayer(*p, p_layer);
      });
  if (l_names.empty()) throw ::component::NoComponentFound();
  std::wstring l_name;
  if (p_scripted) {
    CRhinoGetString l_get;
    l_get.SetCommandPrompt(L"Choose component");
    // Pressing Enter without text is not accepted, which is why only a string or a cancel is
    // expected below.
    l_get.AcceptNothing(false);
    CRhinoGet::result const l_result = l_get.GetString();
    if (l_result == CRhinoGet::cancel) throw hostkit::CommandException(1);
    if (l_result != CRhinoGet::string) TW_ASSERT(0);
    l_name = l_get.String();
  } else {
    try {
      l_name = gui::TreeDialog::chooseWithRecent(
          L"Choose component", pathsToTree(l_names, component::Catalog::Get_TreeInfo()),
          Config::Get_ComponentIconPath(), gui::TreeDialog::k_LeavesOnly,
          std::wstring(L"ComponentChoiceWindow"), ::component::Family::a_LastAdded);
    } catch (gui::TreeDialog::Cancel const&) {
      throw hostkit::CommandException(1);
    }
  }
  return CreateByName(l_name, p_pipeNds, p_circleNds);
}

// Takes all components of the family; the constructor drops those that match none of the sizes.
// The result may therefore be empty, which isEmpty() tells.
std::shared_ptr<InsertionCandidates> InsertionCandidates::Create(
    ::component::Family const& p_family, Nds const& p_pipeNds, Nds const& p_circleNds) {
  std::list<::component::Component*> const l_items = p_family.itemList();
  return std::make_shared<InsertionCandidates>(Components(l_items.begin(), l_items.end()),
                                               p_pipeNds, p_circleNds);
}

// For an unknown name, shows an alert listing the existing families and returns null, so callers
// must test the pointer.
std::shared_ptr<InsertionCandidates> InsertionCandidates::CreateByName(std::wstring const& p_name,
                                                                       Nds const& p_pipeNds,
                                                                       Nds const& p_circleNds) {
  if (::component::Family::Has_Instance(p_name))
    return Create(*::component::Family::Get_Instance(p_name), p_pipeNds, p_circleNds);
  std::list<::component::Family*> const l_families = ::component::Family::InstanceList();
  std::wstring l_text;
  if (l_families.empty()) {
    l_text = L"There is no component.";
  } else {
    l_text = L"There is no component named '" + p_name + L"' ; existing components are :\n";
    for (::component::Family const* l_family : l_families)
      l_text += L"\t- " + l_family->get_name() + L"\n";
  }
  hostkit::alert(l_text.c_str());
  return nullptr;
}

::component::Component const* InsertionCandidates::componentAt(ComponentsByNd const& p_map,
                                                               nominalSize::Key const& p_nd,
                                                               unsigned short p_index) {
  auto const l_it = p_map.find(p_nd);
  TW_ASSERT(l_it != p_map.end());
  auto l_component = l_it->second.begin();
  // The modulo turns the running index into a position: with 3 components, index 4 gives 1, the
  // second one. The list is never empty, since add() creates it with its first component.
  std::advance(l_component, p_index % l_it->second.size());
  return *l_component;
}

SectionCandidates::CirclePtr InsertionCandidates::circleOf(
    ::component::Component const* p_component, nominalSize::Key const& p_nd,
    unsigned short p_index) {
  // The component must have a circle of this size, because the length of the list is the divisor
  // below. With 2 circles, indices 0, 1, 2 give the first, the second and the first again.
  std::list<::component::Component::CirclePtr> const& l_circles = p_component->get_circles(p_nd);
  auto l_circle = l_circles.begin();
  std::advance(l_circle, p_index % l_circles.size());
  return *l_circle;
}

nominalSize::OppositeCircles InsertionCandidates::oppositeCirclesOf(
    ::component::Component const* p_component, nominalSize::Key const& p_nd,
    unsigned short p_index) {
  ::component::Component::OppositeCirclesList const& l_pairs =
      p_component->get_alignedCircles(p_nd);
  auto l_pair = l_pairs.begin();
  // The same cycling over aligned pairs; the component needs at least one pair at this size.
  std::advance(l_pair, p_index % l_pairs.size());
  return *l_pair;
}

// Writes the full names as "(first, second)", or "()" when there are none. The argument is not
// const because components() may have to build its set.
std::wostream& operator<<(std::wostream& p_out, InsertionCandidates& p_candidates) {
  p_out << L"(";
  bool l_first = true;
  for (::component::Component const* l_component : p_candidates.components()) {
    if (!l_first) p_out << L", ";
    p_out << l_component->fullName();
    l_first = false;
  }
  p_out << L")";
  p_out.flush();
  return p_out;
}

}  // namespace tw
