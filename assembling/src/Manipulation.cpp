// Objects that the running command must still change.
#include <vector>

#include "State.h"
#include "assembling/Assemblable.h"

namespace assembling {

// Adds p and what is reachable from it through linked ends to p_set; an object already in the set
// stops the walk there.
void collectLinked(Assemblable* p, std::set<Assemblable*>& p_set) {
  // Breadth of a long chain stays off the call stack.
  std::vector<Assemblable*> l_todo{p};
  while (!l_todo.empty()) {
    Assemblable* l_object = l_todo.back();
    l_todo.pop_back();
    // An object is pushed once for each link leading to it, so the failed second insertion is what
    // ends the walk on a ring of objects.
    if (!p_set.insert(l_object).second) continue;
    for (ObjectLink* l_link : l_object->links())
      if (l_link->isLinked()) l_todo.push_back(l_link->get_opposite()->get_assemblable());
  }
}

void recordManipulated(Assemblable* p) {
  detail::State& l_state = *detail::state();
  if (!l_state.a_recording) return;
  // An object already awaited is just ticked off. In a chain A-B-C, changing A makes B and C
  // pending; changing B then leaves only C.
  if (l_state.a_manipulated.erase(p) != 0) return;
  std::set<Assemblable*> l_linked;
  collectLinked(p, l_linked);
  l_linked.erase(p);
  l_state.a_manipulated.insert(l_linked.begin(), l_linked.end());
}

void clearManipulated() { detail::state()->a_manipulated.clear(); }

std::size_t manipulatedCount() { return detail::state()->a_manipulated.size(); }

bool isManipulationPending(Assemblable const* p) {
  return detail::state()->a_manipulated.count(const_cast<Assemblable*>(p)) != 0;
}

std::size_t cloneIndexSize() { return detail::state()->a_clonesBySource.size(); }

// Both maps mirror each other, so they are emptied together.
void clearCloneIndex() {
  detail::State& l_state = *detail::state();
  l_state.a_clonesBySource.clear();
  l_state.a_sourcesByClone.clear();
}

}  // namespace assembling
