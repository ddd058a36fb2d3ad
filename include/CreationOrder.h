#pragma once
// The order in which the document made its objects. A loop that replaces, copies or moves the
// objects of a set gives the results their serials in its own order: taken in creation order,
// the results are the same on every run, wherever the heap put the objects.

#include <algorithm>
#include <functional>
#include <vector>

#include <platform/rhino.h>

namespace tw {

// By runtime serial; objects of no document (serial 0) among themselves by address.
struct ByCreation {
  bool operator()(CRhinoObject const* p_a, CRhinoObject const* p_b) const {
    unsigned const l_a = p_a->RuntimeSerialNumber();
    unsigned const l_b = p_b->RuntimeSerialNumber();
    if (l_a != l_b) return l_a < l_b;
    return std::less<CRhinoObject const*>()(p_a, p_b);
  }
};

// The objects of a range, in creation order.
template <class Range>
std::vector<CRhinoObject*> inCreationOrder(Range const& p_objects) {
  std::vector<CRhinoObject*> l_objects(p_objects.begin(), p_objects.end());
  std::sort(l_objects.begin(), l_objects.end(), ByCreation());
  return l_objects;
}

}  // namespace tw
