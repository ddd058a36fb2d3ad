#include "Selection.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "ObjectIterator.h"
#include "PipingElementUD.h"
#include "PipingObjectIterator.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/ElbowComponent.h"
#include "component/TappingComponent.h"
#include "hostkit/Doc.h"

namespace tw {

namespace {

// The selected objects.
class SelectedObjects : public ObjectIterator {
 public:
  SelectedObjects() : ObjectIterator(3) { get_hostIterator().EnableSelectedFilter(true, false); }
};

typedef std::vector<ConnectionCircle const*> Class;

// Where a section's outer circle reaches: the partner's vertex for an elbow (or an elbow
// component), a tapping component's centre, else the circle's centre.
ON_3dPoint referencePoint(ConnectionCircle const* p_circle) {
  ConnectionCircle const* const l_partner = p_circle->get_linkedCircle();
  if (!l_partner) return p_circle->circle.center();
  PipingElementUD const* const l_owner = l_partner->get_element();
  if (!l_owner) return p_circle->circle.center();
  if (l_owner->isElbow()) return l_owner->vertexPoint();
  auto const* const l_component = dynamic_cast<ComponentUD const*>(l_owner);
  ::component::Component const* const l_catalog =
      l_component ? l_component->get_component() : nullptr;
  if (!l_catalog) return p_circle->circle.center();
  if (l_catalog->owns_stereotype(&extend::ElbowComponent::Get())) return l_owner->vertexPoint();
  if (l_catalog->owns_stereotype(&extend::TappingComponent::Get()))
    return l_component->centerPoint();
  return p_circle->circle.center();
}

}  // namespace

ON_SimpleArray<CRhinoObject const*> selectedObjects() {
  ON_SimpleArray<CRhinoObject const*> l_objects;
  for (SelectedObjects l_it; l_it.get_object(); l_it.next()) l_objects.Append(l_it.get_object());
  return l_objects;
}

int countSelectedObjects() {
  int l_count = 0;
  for (SelectedObjects l_it; l_it.get_object(); l_it.next()) ++l_count;
  return l_count;
}

void modifySelectedAttributes(ON_3dmObjectAttributes const& p_attributes) {
  for (SelectedObjects l_it; l_it.get_object(); l_it.next())
    l_it.get_object()->ModifyAttributes(p_attributes, true, false);
}

void deleteSelectedObjects(hostkit::Doc& p_doc) {
  std::vector<CRhinoObject const*> l_objects;
  for (SelectedObjects l_it; l_it.get_object(); l_it.next()) l_objects.push_back(l_it.get_object());
  for (CRhinoObject const* const l_object : l_objects) p_doc.deleteObject(l_object);
}

std::list<CRhinoObject const*> selectedPipingObjects(int p_mask) {
  std::list<CRhinoObject const*> l_objects;
  PipingObjectIt<PipingElementUD> l_it(1);
  l_it.set_predicate([p_mask](PipingElementUD const* p) { return p->isOfKind(p_mask); });
  for (; l_it.get_object(); l_it.next()) l_objects.push_back(l_it.get_object());
  return l_objects;
}

std::list<CRhinoObject const*> selectedPipes() { return selectedPipingObjects(2); }

std::list<CRhinoObject const*> selectedElbows() { return selectedPipingObjects(4); }

std::list<PipingElementUD*> selectedPipingElements() {
  std::list<PipingElementUD*> l_elements;
  PipingObjectIt<PipingElementUD> l_walk(1);
  CRhinoObject const* const l_it = l_walk.get_object();
  TW_ASSERT(l_it);
  for (; l_walk.get_object(); l_walk.next()) l_elements.push_back(l_walk.get_ud());
  return l_elements;
}

std::list<ConnectionCircle*> selectedConnectionCircles(
    boost::function<bool(ConnectionCircle*)> const& p_predicate) {
  std::list<ConnectionCircle*> l_circles;
  for (PipingObjectIt<PipingElementUD> l_it(1); l_it.get_object(); l_it.next())
    l_circles.splice(l_circles.end(), l_it.get_ud()->selectCCs(p_predicate));
  return l_circles;
}

std::list<ON_Line> selectionAxes() {
  // Each circle with a coaxial partner in its own element: the class of those circles.
  std::map<ConnectionCircle const*, std::shared_ptr<Class const>> l_records;
  for (PipingObjectIt<PipingElementUD> l_it(1); l_it.get_object(); l_it.next()) {
    PipingElementUD::ConstCCs l_copy = l_it.get_ud()->get_constCcs();
    while (!l_copy.empty()) {
      ConnectionCircle const* const l_first = l_copy.front();
      l_copy.pop_front();
      auto l_class = std::make_shared<Class>(1, l_first);
      for (auto l_cc = l_copy.begin(); l_cc != l_copy.end();)
        if ((*l_cc)->isCoaxialWith(*l_first)) {
          l_class->push_back(*l_cc);
          l_cc = l_copy.erase(l_cc);
        } else {
          ++l_cc;
        }
      if (l_class->size() < 2) continue;
      for (ConnectionCircle const* const l_member : *l_class) l_records[l_member] = l_class;
    }
  }
  auto const takeClass = [&l_records](ConnectionCircle const* p) {
    std::shared_ptr<Class const> const l_class = l_records.at(p);
    for (ConnectionCircle const* const l_member : *l_class) l_records.erase(l_member);
    return l_class;
  };
  std::list<ON_Line> l_axes;
  while (!l_records.empty()) {
    std::shared_ptr<Class const> const l_start = takeClass(l_records.begin()->first);
    std::list<ConnectionCircle const*> l_walked(l_start->begin(), l_start->end());
    for (auto l_x = l_walked.begin(); l_x != l_walked.end();) {
      ConnectionCircle const* const l_z = (*l_x)->get_linkedCircle();
      if (!l_z || !l_records.count(l_z)) {
        ++l_x;
        continue;
      }
      std::shared_ptr<Class const> const l_next = takeClass(l_z);
      for (ConnectionCircle const* const l_member : *l_next)
        if (l_member != l_z) l_walked.push_back(l_member);
      l_x = l_walked.erase(l_x);
    }
    std::set<PipingElementUD const*> l_owners;
    for (ConnectionCircle const* const l_cc : l_walked) l_owners.insert(l_cc->get_element());
    if (l_walked.empty() || (l_owners.size() == 1 && !(*l_owners.begin())->isPipe())) continue;
    ON_3dPoint const& l_o = l_walked.front()->circle.center();
    ON_3dVector const& l_n = l_walked.front()->circle.normal();
    double l_min = 0, l_max = 0;
    for (ConnectionCircle const* const l_cc : l_walked) {
      double const l_t = (referencePoint(l_cc) - l_o) * l_n;
      l_min = std::min(l_min, l_t);
      l_max = std::max(l_max, l_t);
    }
    l_axes.emplace_back(l_o + l_min * l_n, l_o + l_max * l_n);
  }
  return l_axes;
}

bool selectWholePipelines() {
  std::list<CRhinoObject const*> const l_objects = selectedPipingObjects(14);
  std::set<CRhinoObject*> l_selected;
  for (CRhinoObject const* const l_object : l_objects)
    PipingElementUD::Get(l_object)->selectAssembly(&l_selected);
  return !l_objects.empty();
}

}  // namespace tw
