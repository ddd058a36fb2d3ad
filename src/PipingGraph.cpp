#include "PipingGraph.h"

#include <cstddef>
#include <vector>

namespace tw {

namespace {

// The owner's place in its document (its serial when it has none).
long placeOf(PipingElementUD const& p) {
  CRhinoObject const* const l_owner = p.get_owner();
  if (!l_owner) return -1;
  CRhinoDoc const* const l_doc = l_owner->Document();
  int const l_slot = l_doc ? l_doc->ObjectSlot(l_owner) : -1;
  return l_slot >= 0 ? l_slot : static_cast<long>(l_owner->RuntimeSerialNumber());
}

// Circles in document order of their owners, then in port order.
bool ordersBefore(ConnectionCircle const& p_a, ConnectionCircle const& p_b) {
  PipingElementUD const* const l_a = p_a.get_element();
  PipingElementUD const* const l_b = p_b.get_element();
  if (l_a != l_b) return placeOf(*l_a) < placeOf(*l_b);
  return p_a.getIndex() < p_b.getIndex();
}

}  // namespace

PipingGraph::PipingGraph(PipingElementUD& p_start) : a_start(p_start) {
  // Depth first as a recursion over the circles would go, without its depth: each frame is an
  // element and the place of the circle it has reached.
  struct Frame {
    PipingElementUD* a_element;
    std::size_t a_next;
    bool a_descended;
  };
  std::vector<Frame> l_stack;
  addVertex(&p_start);
  l_stack.push_back({&p_start, 0, false});
  while (!l_stack.empty()) {
    Frame& l_top = l_stack.back();
    PipingElementUD::HeldCCs const& l_ccs = l_top.a_element->ccs();
    if (l_top.a_next == l_ccs.size()) {
      l_stack.pop_back();
      continue;
    }
    ConnectionCircle* const l_circle = l_ccs[l_top.a_next];
    ConnectionCircle* const l_opposite = l_circle->get_opposite();
    if (l_opposite && !l_top.a_descended) {
      PipingElementUD* const l_element = l_opposite->get_element();
      if (!has_vertex(l_element, vertices())) {
        l_top.a_descended = true;
        addVertex(l_element);
        l_stack.push_back({l_element, 0, false});
        continue;
      }
    }
    // Met from both sides: the edge is added once.
    if (l_opposite && ordersBefore(*l_circle, *l_opposite)) addEdge(l_circle, l_opposite);
    l_top.a_descended = false;
    ++l_top.a_next;
  }
}

PipingGraph::~PipingGraph() = default;

}  // namespace tw
