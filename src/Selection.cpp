/*
 * Reads the current selection, either as plain objects or as piping elements and their connection
 * circles, and edits, deletes or extends it. The functions walk iterators limited to selected
 * objects and mostly return lists collected on the way. The largest part, selectionAxes, groups
 * coaxial circles within each element, follows links from group to group, and turns each straight
 * run into one line. referencePoint decides how far such a line reaches at each end.
 */
#include "Selection.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <set>
#include <utility>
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

// Where a section's outer circle reaches: the partner's vertex for an elbow (or an elbow
// component), a tapping component's centre, else the circle's centre.
ON_3dPoint referencePoint(ConnectionCircle const* p_circle) {
  // The partner need not be selected: a pipe that ends at an unselected elbow still reaches the
  // elbow's vertex. An open end, or a partner without an element, leaves the circle's own centre.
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
  // The objects are collected first, so the iterator is finished before the document starts losing
  // objects.
  std::vector<CRhinoObject const*> l_objects;
  for (SelectedObjects l_it; l_it.get_object(); l_it.next()) l_objects.push_back(l_it.get_object());
  for (CRhinoObject const* const l_object : l_objects) p_doc.deleteObject(l_object);
}

std::list<CRhinoObject const*> selectedPipingObjects(int p_mask) {
  std::list<CRhinoObject const*> l_objects;
  PipingObjectIt<PipingElementUD> l_it(1);
  // The mask is captured by value, so the predicate does not depend on the parameter's lifetime.
  l_it.set_predicate([p_mask](PipingElementUD const* p) { return p->isOfKind(p_mask); });
  for (; l_it.get_object(); l_it.next()) l_objects.push_back(l_it.get_object());
  return l_objects;
}

std::list<CRhinoObject const*> selectedPipes() { return selectedPipingObjects(2); }

std::list<CRhinoObject const*> selectedElbows() { return selectedPipingObjects(4); }

// Needs at least one selected piping element, which is asserted; selectedPipingObjects returns an
// empty list in that case instead.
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
  // Each circle with a coaxial partner in its own element: the class of those circles, the
  // members of each class side by side.
  std::vector<ConnectionCircle const*> l_members;
  // Class i fills l_members from l_starts[i] up to l_starts[i + 1]. Classes of 2 and 3 circles
  // give the starts 0, 2 and, after the closing entry is added, 5.
  std::vector<std::size_t> l_starts;
  // (circle, its class), sorted by circle.
  std::vector<std::pair<ConnectionCircle const*, std::size_t>> l_records;
  // A working copy of the element's circles: one that joins a class is set to null here, so no
  // circle falls into two classes.
  std::vector<ConnectionCircle const*> l_left;
  for (PipingObjectIt<PipingElementUD> l_it(1); l_it.get_object(); l_it.next()) {
    PipingElementUD::HeldCCs const& l_ccs = l_it.get_ud()->ccs();
    l_left.assign(l_ccs.begin(), l_ccs.end());
    for (std::size_t l_i = 0; l_i < l_left.size(); ++l_i) {
      ConnectionCircle const* const l_first = l_left[l_i];
      if (!l_first) continue;
      std::size_t const l_start = l_members.size();
      l_members.push_back(l_first);
      for (std::size_t l_j = l_i + 1; l_j < l_left.size(); ++l_j)
        if (l_left[l_j] && l_left[l_j]->isCoaxialWith(*l_first)) {
          l_members.push_back(l_left[l_j]);
          l_left[l_j] = nullptr;
        }
      // A circle without a coaxial partner is taken out again, so an element whose two circles lie
      // on different axes starts no run and ends any run that reaches it.
      if (l_members.size() - l_start < 2) {
        l_members.resize(l_start);
        continue;
      }
      for (std::size_t l_m = l_start; l_m < l_members.size(); ++l_m)
        l_records.emplace_back(l_members[l_m], l_starts.size());
      l_starts.push_back(l_start);
    }
  }
  // The closing entry lets the last class be read with l_starts[i + 1] like the others.
  l_starts.push_back(l_members.size());
  auto const l_byCircle = [](std::pair<ConnectionCircle const*, std::size_t> const& p_a,
                             std::pair<ConnectionCircle const*, std::size_t> const& p_b) {
    // std::less gives a total order even for pointers to unrelated objects, which the built-in
    // comparison does not promise.
    return std::less<ConnectionCircle const*>()(p_a.first, p_b.first);
  };
  std::sort(l_records.begin(), l_records.end(), l_byCircle);
  // One flag for each class, the closing entry not counted. With nothing selected l_starts is just
  // 0, so there are no flags and no records to loop over.
  std::vector<bool> l_taken(l_starts.size() - 1, false);
  // The class of a circle not yet taken, else none.
  auto const l_classOf = [&](ConnectionCircle const* p) -> std::ptrdiff_t {
    // The comparison looks at the circle alone, so the 0 in the search key has no effect. Circles
    // of unselected elements have no record, which stops a run at the edge of the selection.
    auto const l_it = std::lower_bound(l_records.begin(), l_records.end(),
                                       std::make_pair(p, std::size_t(0)), l_byCircle);
    if (l_it == l_records.end() || l_it->first != p || l_taken[l_it->second]) return -1;
    return static_cast<std::ptrdiff_t>(l_it->second);
  };
  std::list<ON_Line> l_axes;
  std::vector<ConnectionCircle const*> l_walked;
  std::vector<bool> l_passed;
  for (auto const& l_record : l_records) {
    // Classes in the order of their least circle.
    if (l_taken[l_record.second]) continue;
    l_taken[l_record.second] = true;
    l_walked.assign(l_members.begin() + l_starts[l_record.second],
                    l_members.begin() + l_starts[l_record.second + 1]);
    l_passed.assign(l_walked.size(), false);
    // Through the linked circles of the classes reached, their other members added.
    for (std::size_t l_x = 0; l_x < l_walked.size(); ++l_x) {
      ConnectionCircle const* const l_z = l_walked[l_x]->get_linkedCircle();
      std::ptrdiff_t const l_next = l_z ? l_classOf(l_z) : -1;
      if (l_next < 0) continue;
      // Marked at once, so a class is walked only once and the outer loop does not start a second
      // run from it.
      l_taken[l_next] = true;
      for (std::size_t l_m = l_starts[l_next]; l_m < l_starts[l_next + 1]; ++l_m)
        if (l_members[l_m] != l_z) {
          l_walked.push_back(l_members[l_m]);
          l_passed.push_back(false);
        }
      l_passed[l_x] = true;
    }
    std::size_t l_kept = 0;
    for (std::size_t l_x = 0; l_x < l_walked.size(); ++l_x)
      if (!l_passed[l_x]) l_walked[l_kept++] = l_walked[l_x];
    l_walked.resize(l_kept);
    if (l_walked.empty()) continue;
    PipingElementUD const* const l_owner = l_walked.front()->get_element();
    bool const l_oneOwner = std::all_of(
        l_walked.begin(), l_walked.end(),
        [l_owner](ConnectionCircle const* p_cc) { return p_cc->get_element() == l_owner; });
    // When the remaining circles all belong to one element, only a pipe gets an axis; a lone
    // straight component gets none.
    if (l_oneOwner && !l_owner->isPipe()) continue;
    ON_3dPoint const& l_o = l_walked.front()->circle.center();
    ON_3dVector const& l_n = l_walked.front()->circle.normal();
    // Positions are measured along the first circle's normal from its centre, which is 0 and so
    // always within the range. With a unit normal pointing out of a pipe of length 100, the other
    // end lies at -100; an elbow there with its vertex 50 further on gives -150, and the line runs
    // from -150 to 0.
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
  // The mask 14 is 2 + 4 + 8, so it includes the values used for pipes and for elbows.
  std::list<CRhinoObject const*> const l_objects = selectedPipingObjects(14);
  std::set<CRhinoObject*> l_selected;
  for (CRhinoObject const* const l_object : l_objects)
    // An object already selected came with its whole assembly: each assembly walked once.
    if (!l_selected.count(const_cast<CRhinoObject*>(l_object)))
      PipingElementUD::Get(l_object)->selectAssembly(&l_selected);
  // Tells whether there was anything to start from, not whether the selection grew.
  return !l_objects.empty();
}

}  // namespace tw
