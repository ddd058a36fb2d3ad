/*
 * Works out which elements belong with a given one and whether a selection already holds them all.
 * The completion functions differ in the rule by which a section continues; the coaxial and
 * same-size ones share walkSection, which crosses from each circle to its opposite.
 * completeSelection takes such a function as its step and applies it to the selected elements.
 */
#include "Completion.h"

#include <deque>
#include <list>

#include "ConnectionCircle.h"
#include "PipingElementUD.h"
#include "UserData.h"
#include "common/core/TW_error.h"
#include "nominalSize/Key.h"

namespace tw {

namespace {

// The circles of p without the one given.
std::list<ConnectionCircle*> othersThan(PipingElementUD* p, ConnectionCircle const* p_cc) {
  std::list<ConnectionCircle*> l_ccs = p->get_ccs();
  l_ccs.remove(const_cast<ConnectionCircle*>(p_cc));
  return l_ccs;
}

// Breadth first from the element's circles: a neighbour is added, and its other circles
// followed, when they all pass the test.
template <class Test>
void walkSection(PipingElementUD* p_element, Elements& p_out, Test const& p_test) {
  std::set<PipingElementUD*> l_visited;
  std::deque<ConnectionCircle*> l_queue;
  for (ConnectionCircle* l_cc : p_element->get_ccs()) l_queue.push_back(l_cc);
  while (!l_queue.empty()) {
    ConnectionCircle* const l_cc = l_queue.front();
    l_queue.pop_front();
    ConnectionCircle* const l_partner = l_cc->get_opposite();
    if (!l_partner) continue;
    PipingElementUD* const l_next = l_partner->get_element();
    // Marked before the test, so an element that fails is not tried again from another side.
    // p_element is not added up front; completeSelection does that itself.
    if (!l_visited.insert(l_next).second) continue;
    std::list<ConnectionCircle*> const l_rest = othersThan(l_next, l_partner);
    bool l_passes = true;
    // The circle through which the element was entered is not tested. In the same-size walk, a
    // reducer is left out because its other circle differs; an element with no other circle passes
    // and ends that branch.
    for (ConnectionCircle const* l_other : l_rest) l_passes = l_passes && p_test(*l_other);
    if (!l_passes) continue;
    p_out.insert(l_next);
    l_queue.insert(l_queue.end(), l_rest.begin(), l_rest.end());
  }
}

}  // namespace

void completeWholePipeline(PipingElementUD* p_element, Elements& p_out) {
  p_element->collectAssembly(p_out);
}

void completeCoaxialSection(PipingElementUD* p_element, Elements& p_out) {
  PipingElementUD::CCs const l_ccs = p_element->get_ccs();
  // clang-format off
  TW_ASSERT(!l_ccs.empty());
  // clang-format on
  ConnectionCircle const& l_ref = *l_ccs.front();
  // An element whose own circles do not share one axis, such as an elbow, adds nothing.
  for (ConnectionCircle const* l_cc : l_ccs)
    if (l_cc != &l_ref && !l_cc->isCoaxialWith(l_ref)) return;
  walkSection(p_element, p_out,
              [&l_ref](ConnectionCircle const& p) { return p.isCoaxialWith(l_ref); });
}

void completeSameDNsection(PipingElementUD* p_element, Elements& p_out) {
  std::set<nominalSize::Key> l_keys;
  for (ConnectionCircle const* l_cc : p_element->get_ccs()) l_keys.insert(l_cc->circle.a_nd);
  // No circles, or several sizes, leave p_out as it is.
  if (l_keys.size() != 1) return;
  nominalSize::Key const l_key = *l_keys.begin();
  walkSection(p_element, p_out,
              [&l_key](ConnectionCircle const& p) { return p.circle.a_nd == l_key; });
}

void completeNothing(PipingElementUD*, Elements&) {}

bool completeSelection(std::set<PipingElementUD*> const& p_selection,
                       CompletionStep const& p_step) {
  Elements l_reached;
  std::set<PipingElementUD*> l_pending = p_selection;
  while (!l_pending.empty()) {
    PipingElementUD* const l_element = *l_pending.begin();
    Elements l_found;
    p_step(l_element, l_found);
    // A step may leave out its own element, as completeNothing does. Without this insertion the
    // element would stay pending and the loop would not end.
    l_found.insert(l_element);
    l_reached.insert(l_found.begin(), l_found.end());
    for (UserData* l_done : l_found)
      if (auto* const l_reachedElement = dynamic_cast<PipingElementUD*>(l_done))
        l_pending.erase(l_reachedElement);
  }
  // The labels that the step reaches with the elements are no elements.
  for (UserData* l_data : l_reached) {
    auto* const l_element = dynamic_cast<PipingElementUD*>(l_data);
    if (l_element && !p_selection.count(l_element)) return false;
  }
  return true;
}

}  // namespace tw
