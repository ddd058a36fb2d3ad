#pragma once
// The link ends registered for writing, as one list: each end keeps its place in the list
// (ObjectLink::a_registeredAt), so that registering the ends of a whole model allocates no node
// per end. An end is in when the list holds it at its place: a place left from an earlier list
// is harmless, so clearing touches no end. Erasing moves the last end into the hole. There is
// one such list (the process-wide state's): an end's place belongs to it.

#include <cstddef>
#include <vector>

#include "assembling/ObjectLink.h"

namespace assembling {
namespace detail {

class RegisteredEnds {
 public:
  bool contains(ObjectLink const* p) const {
    std::size_t const l_at = p->a_registeredAt;
    return l_at < a_ends.size() && a_ends[l_at] == p;
  }

  // False when p was in already.
  bool insert(ObjectLink const* p) {
    if (contains(p)) return false;
    p->a_registeredAt = a_ends.size();
    a_ends.push_back(p);
    return true;
  }

  // The number of ends removed (0 or 1).
  std::size_t erase(ObjectLink const* p) {
    if (!contains(p)) return 0;
    ObjectLink const* const l_last = a_ends.back();
    a_ends[p->a_registeredAt] = l_last;
    l_last->a_registeredAt = p->a_registeredAt;
    a_ends.pop_back();
    p->a_registeredAt = ObjectLink::g_unregistered;
    return 1;
  }

  // Keeps the room for the next save of the same size.
  void clear() { a_ends.clear(); }

  std::size_t size() const { return a_ends.size(); }

 private:
  std::vector<ObjectLink const*> a_ends;
};

}  // namespace detail
}  // namespace assembling
