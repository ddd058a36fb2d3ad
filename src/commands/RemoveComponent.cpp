// TW_RemoveComponent: deletes placed components and bridges, by straight pipes, the ends that
// faced each other through them.
#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <platform/rhino.h>

#include "ComponentInsertion.h"
#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "LabelUD.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "ScriptCommand.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "pipe/Class.h"

namespace commands {

namespace {

using tw::ConnectionCircle;

// Circles in a fixed order: by the serial of their element's object, then by port.
struct ByIdentity {
  static std::pair<unsigned, int> key(ConnectionCircle const* p) {
    CRhinoObject const* const l_owner = p->get_element()->get_owner();
    return {l_owner ? l_owner->RuntimeSerialNumber() : 0u, p->getIndex()};
  }
  bool operator()(ConnectionCircle const* p_a, ConnectionCircle const* p_b) const {
    return key(p_a) < key(p_b);
  }
};

typedef std::set<ConnectionCircle*, ByIdentity> Group;
typedef std::vector<std::shared_ptr<Group>> Groups;
typedef std::list<std::pair<ConnectionCircle*, ConnectionCircle*>> Pairs;

// The selected components, else those among the objects picked; status 1 on cancel, 3 after
// an alert when no component is among them.
std::list<tw::ComponentUD*> componentsToRemove() {
  std::list<tw::ComponentUD*> l_components;
  for (tw::PipingObjectIt<tw::ComponentUD> l_it(1); l_it.get_object(); l_it.next())
    l_components.push_back(l_it.get_ud());
  if (!l_components.empty()) return l_components;
  CRhinoGetObject l_get;
  l_get.SetCommandPrompt(L"Pick objects to remove");
  switch (l_get.GetObjects(1, 0)) {
    case CRhinoGet::cancel:
      throw hostkit::CommandException(CRhinoCommand::cancel);
    case CRhinoGet::object:
      break;
    default:
      TW_FAIL();
  }
  for (int l_i = 0; l_i < l_get.ObjectCount(); ++l_i)
    if (tw::ComponentUD* const l_ud = tw::ComponentUD::Get(l_get.Object(l_i).Object()))
      l_components.push_back(l_ud);
  if (l_components.empty()) {
    hostkit::alert(L"No piping component has been selected.");
    throw hostkit::CommandException(CRhinoCommand::failure);
  }
  return l_components;
}

typedef std::set<tw::PipelineLabelUD*> Labels;

// Replaces the components' networks by duplicates (the list then holds the duplicates' data),
// groups the circles that faced the components or chains of them, then disconnects and deletes
// the components, which leave their pipeline labels (into p_labels) and take their object
// labels along.
Groups groupNeighbours(std::list<tw::ComponentUD*>& p_components, hostkit::Doc& p_doc,
                       Labels& p_labels) {
  std::map<ConnectionCircle*, std::shared_ptr<Group>> l_groupOf;
  std::set<ON_UUID> l_done;
  for (tw::ComponentUD*& l_component : p_components) {
    l_component = tw::ComponentUD::Get(l_component->duplicateAssembly(p_doc, &l_done)->get_owner());
    TW_ASSERT(l_component);
    std::shared_ptr<Group> l_current;
    for (ConnectionCircle* const l_circle : l_component->ccs()) {
      ConnectionCircle* const l_partner = l_circle->get_opposite();
      if (!l_partner) continue;
      auto const l_it = l_groupOf.find(l_circle);
      if (l_it == l_groupOf.end()) {
        if (!l_current) l_current = std::make_shared<Group>();
        l_current->insert(l_partner);
        l_groupOf[l_partner] = l_current;
        continue;
      }
      // A neighbour of a component removed before: its group takes in the current one. A
      // second join to the same component finds its group already current.
      std::shared_ptr<Group> const l_group = l_it->second;
      if (l_current && l_current != l_group) {
        for (ConnectionCircle* const l_other : *l_current) {
          l_group->insert(l_other);
          l_groupOf[l_other] = l_group;
        }
      }
      l_current = l_group;
      l_group->erase(l_circle);
      l_groupOf.erase(l_it);
    }
  }
  for (tw::ComponentUD* const l_component : p_components) {
    for (ConnectionCircle* const l_circle : l_component->get_ccs())
      if (l_circle->isLinked()) l_circle->disconnect(p_doc);
    if (tw::PipelineLabelUD* const l_label = l_component->get_pipelineLabel())
      p_labels.insert(l_label);
    tw::deleteReplaced(p_doc, *l_component);
  }
  Groups l_groups;
  for (auto const& l_entry : l_groupOf)
    if (std::find(l_groups.begin(), l_groups.end(), l_entry.second) == l_groups.end())
      l_groups.push_back(l_entry.second);
  std::sort(l_groups.begin(), l_groups.end(),
            [](std::shared_ptr<Group> const& p_a, std::shared_ptr<Group> const& p_b) {
              return ByIdentity()(*p_a->begin(), *p_b->begin());
            });
  return l_groups;
}

// The facing pairs of each group's coaxial subsets.
Pairs pairsToBridge(Groups const& p_groups) {
  Pairs l_pairs;
  for (std::shared_ptr<Group> const& l_group : p_groups) {
    std::list<ConnectionCircle*> l_left(l_group->begin(), l_group->end());
    while (!l_left.empty()) {
      ConnectionCircle* const l_reference = l_left.front();
      l_left.pop_front();
      // (abscissa, sense) per circle, by increasing abscissa; equal ones in insertion order.
      std::vector<std::pair<double, std::pair<int, ConnectionCircle*>>> l_line;
      ON_3dPoint const& l_origin = l_reference->circle.center();
      ON_3dVector const& l_normal = l_reference->circle.normal();
      auto const add = [&](ConnectionCircle* p) {
        int const l_sense = p->circle.normal() * l_normal > 0 ? 1 : -1;
        l_line.push_back({(p->circle.center() - l_origin) * l_normal, {l_sense, p}});
      };
      add(l_reference);
      for (auto l_it = l_left.begin(); l_it != l_left.end();) {
        if ((*l_it)->isCoaxialWith(*l_reference)) {
          add(*l_it);
          l_it = l_left.erase(l_it);
        } else {
          ++l_it;
        }
      }
      if (l_line.size() < 2) continue;
      std::stable_sort(l_line.begin(), l_line.end(),
                       [](auto const& p_a, auto const& p_b) { return p_a.first < p_b.first; });
      std::list<std::pair<int, ConnectionCircle*>> l_order;
      for (auto const& l_entry : l_line) l_order.push_back(l_entry.second);
      for (;;) {
        while (!l_order.empty() && l_order.front().first == -1) l_order.pop_front();
        auto const l_back = std::find_if(l_order.begin(), l_order.end(),
                                         [](auto const& p) { return p.first == -1; });
        if (l_back == l_order.end()) break;
        auto const l_front = std::prev(l_back);
        l_pairs.push_back({l_front->second, l_back->second});
        l_order.erase(l_front);
        l_order.erase(l_back);
      }
    }
  }
  return l_pairs;
}

// A straight pipe joined to both circles of each pair of one size and of compatible classes;
// it joins the pipeline label of the circles it bridges.
void bridgePairs(Pairs const& p_pairs, hostkit::Doc& p_doc) {
  tw::CircleReconnector l_reconnector(p_doc);
  for (auto const& l_pair : p_pairs) {
    ConnectionCircle* const l_a = l_pair.first;
    ConnectionCircle* const l_b = l_pair.second;
    if (!(l_a->circle.a_nd == l_b->circle.a_nd)) continue;
    pipingStandard::pipe::Class* const l_classA = l_a->get_element()->get_pipeClass();
    pipingStandard::pipe::Class* const l_classB = l_b->get_element()->get_pipeClass();
    if (l_classA && l_classB && l_classA != l_classB) continue;
    pipingStandard::pipe::Class* const l_class =
        l_classA   ? l_classA
        : l_classB ? l_classB
                   : pipingStandard::pipe::Class::WithDefault::Default();
    if (!l_class) continue;
    CRhinoObject* const l_object = tw::Pipe::addPipeBetweenPoints(
        p_doc, l_a->circle.center(), l_b->circle.center(), l_a->circle.a_nd,
        l_a->get_element()->get_owner()->Attributes().m_layer_index, *l_class);
    tw::PipeUD* const l_ud = tw::PipeUD::Get(l_object);
    TW_ASSERT(l_ud);
    tw::PipelineLabelUD* l_label = l_a->get_element()->get_pipelineLabel();
    if (!l_label) l_label = l_b->get_element()->get_pipelineLabel();
    if (l_label) l_label->addElement(l_ud);
    ConnectionCircle* const l_first = l_ud->ccs().front();
    ConnectionCircle* const l_last = l_ud->ccs().back();
    l_reconnector.connect(l_first, l_a);
    l_reconnector.connect(l_last, l_b);
  }
}

}  // namespace

class RemoveComponent : public tw::ScriptCommand {
 public:
  explicit RemoveComponent(char const* p_id) : tw::ScriptCommand(p_id, names::RemoveComponent) {}
  ~RemoveComponent() override = default;

 private:
  void run(bool) override {
    hostkit::Doc& l_doc = get_doc();
    std::list<tw::ComponentUD*> l_components = componentsToRemove();
    hostkit::DrawingOff const l_drawing(l_doc, true);
    Labels l_labels;
    Groups const l_groups = groupNeighbours(l_components, l_doc, l_labels);
    try {
      bridgePairs(pairsToBridge(l_groups), l_doc);
    } catch (tw::ImpossibleConnectionException const&) {
      // Its message box has been shown.
      throw hostkit::CommandException(CRhinoCommand::failure);
    }
    // Each label that lost a component follows the runs that remain, in creation order.
    std::vector<tw::PipelineLabelUD*> l_changed(l_labels.begin(), l_labels.end());
    std::sort(l_changed.begin(), l_changed.end(),
              [](tw::PipelineLabelUD const* p_a, tw::PipelineLabelUD const* p_b) {
                return p_a->get_owner()->RuntimeSerialNumber() <
                       p_b->get_owner()->RuntimeSerialNumber();
              });
    for (tw::PipelineLabelUD* const l_label : l_changed) l_label->refit(l_doc);
    l_doc.unselectAll();
  }
};

namespace {
RemoveComponent g_removeComponent("EE3CCB1C-CAA6-4FA3-9A29-D5DB83C2017B");
}  // namespace

}  // namespace commands
