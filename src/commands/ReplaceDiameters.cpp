// TW_ReplaceDiameters: new nominal diameters for whole pipelines at once. The designer selects
// pipelines and chooses, among the assignments of new diameters to the diameters in use that
// every selected pipe class, elbow class, component family or builder offers and that the
// geometry can follow, the one to apply; the pipelines are then rebuilt with it.
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <platform/rhino.h>

#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "DiameterChange.h"
#include "ElbowUD.h"
#include "NDcombination.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "ScriptCommand.h"
#include "Selection.h"
#include "blocksCleanup.h"
#include "chooseNDcombination.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "component/Builder.h"
#include "component/Component.h"
#include "component/Family.h"
#include "elbow/Class.h"
#include "elbow/CurvatureClass.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "nominalSize/Key.h"
#include "pipe/Class.h"

namespace commands {

namespace {

// Works out which new diameters fit a whole selection and rebuilds it with the ones chosen.
// ReplaceDiameters::run groups the selected elements by pipe class, elbow class and catalog
// component; each group yields a tw::NDcombination, the sizes in use with the value tuples allowed
// for them. intersect folds the groups into one set, so a size shared by two groups must get the
// same new value in both. The set is then extended to the remaining sizes, cleared of tuples the
// geometry cannot follow and offered for choice. Refusals and cancellation leave by exception,
// before anything is rebuilt.
typedef tw::NDcombination::Keys Keys;
typedef ::component::Component::Nds Nds;

wchar_t const g_noCombination[] =
    L"No combination of new diameters suits every selected pipe, elbow and component.";

// One possible set of sizes of a component, one per connection circle in circle order.
struct ComponentCandidate {
  virtual Nds nds() const = 0;

 protected:
  // Protected and non-virtual, so outside code cannot delete a candidate through the base. The
  // shared_ptr made by make_shared remembers the concrete type, so the candidates in the list are
  // still destroyed correctly.
  ~ComponentCandidate() = default;
};

// An item of the component's family.
struct NormalCandidate final : ComponentCandidate {
  explicit NormalCandidate(::component::Component const* p) : a_component(p) {}
  Nds nds() const override { return a_component->get_nds(); }
  ::component::Component const* a_component;
};

// Sizes that the component's automatic builder can build.
struct AutomaticCandidate final : ComponentCandidate {
  explicit AutomaticCandidate(Nds const& p) : a_nds(p) {}
  Nds nds() const override { return a_nds; }
  Nds a_nds;
};

// Callers count on this not returning; run, for instance, uses the catalog component right after
// its null check.
[[noreturn]] void refuse(std::wstring const& p_message) {
  hostkit::alert(p_message.c_str());
  throw hostkit::CommandException(CRhinoCommand::failure);
}

// The sizes of the list that are also in the set.
Keys among(std::list<nominalSize::Key> const& p_keys, Keys const& p_known) {
  Keys l_keys;
  for (nominalSize::Key const& l_key : p_keys)
    if (p_known.count(l_key)) l_keys.insert(l_key);
  return l_keys;
}

// The new sizes that the component's candidates allow for its distinct sizes.
tw::NDcombination componentCombinations(::component::Component const& p_component,
                                        Keys const& p_known) {
  std::list<std::shared_ptr<ComponentCandidate>> l_candidates;
  // A builder takes precedence: when there is one, the family's stored items are not looked at.
  if (::component::Builder const* const l_builder = p_component.get_automaticBuilder()) {
    for (Nds const& l_nds : l_builder->availableKeys(p_component.get_aster(), p_known))
      l_candidates.push_back(std::make_shared<AutomaticCandidate>(l_nds));
  } else {
    ::component::Family::AsterKey const l_aster(p_component.get_aster());
    for (auto const& l_item : p_component.get_family()->get_items()) {
      auto const l_it = l_item.second.find(l_aster);
      if (l_it != l_item.second.end())
        l_candidates.push_back(std::make_shared<NormalCandidate>(l_it->second));
    }
  }
  // Where each size occurs among the circles.
  std::map<nominalSize::Key, std::vector<std::size_t>> l_positions;
  std::size_t l_index = 0;
  // Sizes 100, 100, 50 put 100 at positions 0 and 1 and 50 at position 2, and leave l_index at 3,
  // the number of circles, for the length check below.
  for (nominalSize::Key const& l_key : p_component.get_nds())
    l_positions[l_key].push_back(l_index++);
  tw::NDcombination::Combinations l_combinations;
  for (std::shared_ptr<ComponentCandidate> const& l_candidate : l_candidates) {
    Nds const l_list = l_candidate->nds();
    std::vector<nominalSize::Key> const l_nds(l_list.begin(), l_list.end());
    // Must come before the indexing below, which needs one size per circle in l_nds.
    if (l_nds.size() != l_index) continue;
    // Equal sizes stay equal.
    bool l_accepted = true;
    // For old sizes 100, 100, 50 the candidate 80, 80, 40 passes and 80, 65, 40 fails, as circles
    // 0 and 1 would part. Different old sizes may merge: 80, 80, 80 passes too.
    for (auto const& l_size : l_positions)
      for (std::size_t const l_at : l_size.second)
        if (!(l_nds[l_at] == l_nds[l_size.second.front()])) l_accepted = false;
    if (!l_accepted) continue;
    tw::NDcombination::Combination l_combination;
    // Values must follow the order of get_sortedNds, the same list that gives the result its keys:
    // a value belongs to the key at the same position.
    for (nominalSize::Key const& l_key : p_component.get_sortedNds())
      l_combination.push_back(l_nds[l_positions.at(l_key).front()]);
    l_combinations.insert(l_combination);
  }
  return tw::NDcombination(p_component.get_sortedNds(), l_combinations);
}

// Joins p into p_set; refused when they have no common combination for their shared sizes.
void intersect(tw::NDcombination& p_set, tw::NDcombination const& p) {
  // The first group meets a set without keys, so there is nothing to compare; groups without a
  // shared size cannot contradict each other and skip the test too.
  if (!p_set.a_keys.empty()) {
    Keys l_common;
    for (nominalSize::Key const& l_key : p.a_keys)
      if (p_set.a_keys.count(l_key)) l_common.insert(l_key);
    if (!l_common.empty()) {
      // Both sides are reduced to the shared sizes and compared. If 100 is shared and one side
      // allows 80 or 125 for it, the other 125 or 150, then 125 is common and joining goes on; 80
      // against 150 is refused.
      tw::NDcombination const l_here = p_set.project(l_common);
      tw::NDcombination const l_there = p.project(l_common);
      bool l_shared = false;
      for (tw::NDcombination::Combination const& l_combination : l_here.a_values)
        if (l_there.a_values.count(l_combination)) {
          l_shared = true;
          break;
        }
      if (!l_shared) refuse(g_noCombination);
    }
  }
  p_set.intersect(p);
}

}  // namespace

class ReplaceDiameters : public tw::ScriptCommand {
 public:
  explicit ReplaceDiameters(char const* p_id) : tw::ScriptCommand(p_id, names::ReplaceDiameters) {}
  ~ReplaceDiameters() override = default;

 protected:
  void run(bool p_scripted) override;
};

void ReplaceDiameters::run(bool) {
  hostkit::Doc& l_doc = get_doc();
  std::list<CRhinoObject const*> l_picked;
  tw::selectPipeline(l_picked, l_doc, L"Choose for which pipeline you want to replace diameters.");
  std::list<tw::PipingElementUD*> const l_objects = tw::selectedPipingElements();

  Keys l_initial;
  for (tw::PipingElementUD const* const l_ud : l_objects) {
    Keys const l_nds = l_ud->get_nds();
    l_initial.insert(l_nds.begin(), l_nds.end());
  }
  // Tested before any tuples are built. The exception object is created just for its text, not
  // thrown.
  if (l_initial.size() > static_cast<std::size_t>(tw::g_NDcombinationRows))
    refuse(widen(tw::TooManyNDkeys(l_initial.size()).what()));
  std::list<nominalSize::Key> const l_registered = nominalSize::Key::Keys();
  Keys const l_known(l_registered.begin(), l_registered.end());

  std::map<pipingStandard::pipe::Class*, Keys> l_pipes;
  std::map<pipingStandard::elbow::CurvatureClass*, Keys> l_elbows;
  std::set<::component::Component*> l_components;
  for (tw::PipingElementUD const* const l_ud : l_objects) {
    // Requires at least one circle per element. The first circle's size stands for a pipe or an
    // elbow; a component's sizes come from its catalog item instead.
    nominalSize::Key const& l_first = l_ud->ccs().front()->circle.a_nd;
    if (auto const* const l_pipe = dynamic_cast<tw::PipeUD const*>(l_ud)) {
      l_pipes[l_pipe->pipeClass()].insert(l_first);
    } else if (auto const* const l_elbow = dynamic_cast<tw::ElbowUD const*>(l_ud)) {
      auto const& l_curvedPipe = l_elbow->get_data().a_curvedPipe;
      bool const l_return = l_curvedPipe != nullptr;
      TW_ASSERT(l_return);
      l_elbows[l_curvedPipe->class_()].insert(l_first);
    } else if (auto const* const l_component = dynamic_cast<tw::ComponentUD const*>(l_ud)) {
      if (!l_component->get_component())
        refuse(L"A selected component is not in the catalog: its diameters cannot be replaced.");
      l_components.insert(l_component->get_component());
    }
  }

  try {
    tw::NDcombination l_set{Keys(), tw::NDcombination::Combinations()};
    for (auto const& l_group : l_pipes) {
      TW_ASSERT(!l_group.second.empty());
      intersect(l_set, tw::NDcombination(l_group.second, among(l_group.first->keys(), l_known)));
    }
    for (auto const& l_group : l_elbows) {
      TW_ASSERT(!l_group.second.empty());
      intersect(l_set, tw::NDcombination(l_group.second, among(l_group.first->keys(), l_known)));
    }
    for (::component::Component const* const l_component : l_components)
      intersect(l_set, componentCombinations(*l_component, l_known));
    // Brings in the sizes of l_initial that no group covers, such as those of elements that are
    // neither pipe, elbow nor component. The mapping below pairs the chosen values with l_initial,
    // so the set's keys must match it by then.
    l_set.extend(l_initial, l_known);

    DiameterChange const l_change(l_objects);
    // Done before the choice so that infeasible tuples are not offered; the keys come along
    // because a tuple has no meaning without the sizes it replaces.
    l_set.removeIf([&l_change](tw::NDcombination const& p_set,
                               tw::NDcombination::Combination const& p_combination) {
      return !l_change.isFeasible(DiameterChange::mappingOf(p_set.a_keys, p_combination));
    });
    if (l_set.a_values.empty()) refuse(g_noCombination);

    std::list<nominalSize::Key> l_chosen;
    try {
      l_chosen = tw::chooseNDcombination(l_set);
    } catch (tw::CancelNDcombinationChoice const&) {
      // Cancelling ends the command without an alert, unlike refuse.
      throw hostkit::CommandException(CRhinoCommand::cancel);
    }
    DiameterChange::Mapping const l_mapping = DiameterChange::mappingOf(
        l_initial, tw::NDcombination::Combination(l_chosen.begin(), l_chosen.end()));
    tw::blocksCleanup(l_doc);
    l_change.apply(l_mapping, l_doc);
  } catch (tw::NDcombination::TooLarge const& l_error) {
    refuse(widen(l_error.what()));
  } catch (tw::TooManyNDkeys const& l_error) {
    refuse(widen(l_error.what()));
  }
  l_doc.unselectAll();
  l_doc.redraw();
}

namespace {
ReplaceDiameters g_replaceDiameters("FFFD85FB-6376-43E6-A995-C8ED6F3C9332");
}  // namespace

}  // namespace commands
