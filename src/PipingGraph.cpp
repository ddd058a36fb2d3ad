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

}  // namespace

PipingGraph::PipingGraph(PipingElementUD& p_start) : a_start(p_start) {
  // Depth first as a recursion over the circles would go, without its depth: each frame is an
  // element, its vertex and the place of the circle it has reached. A frame knows the far side
  // of the circle it was entered through and of the one it descended through, so that neither
  // is looked up again.
  struct Side {
    ConnectionCircle* a_circle = nullptr;
    ConnectionCircle* a_opposite = nullptr;
    Vertex a_vertex = 0;
  };
  struct Frame {
    PipingElementUD* a_element;
    Vertex a_vertex;
    std::size_t a_next;
    Side a_entry;
    Side a_child;
  };
  // The document place of each vertex's owner, read once.
  std::vector<long> l_places;
  auto const l_add = [&](PipingElementUD* p) {
    l_places.push_back(placeOf(*p));
    return addVertex(p);
  };
  std::vector<Frame> l_stack;
  l_stack.push_back({&p_start, l_add(&p_start), 0, Side(), Side()});
  while (!l_stack.empty()) {
    Frame& l_top = l_stack.back();
    PipingElementUD::HeldCCs const& l_ccs = l_top.a_element->ccs();
    if (l_top.a_next == l_ccs.size()) {
      l_stack.pop_back();
      continue;
    }
    ConnectionCircle* const l_circle = l_ccs[l_top.a_next];
    Side l_far;
    if (l_circle == l_top.a_entry.a_circle) {
      l_far = l_top.a_entry;
    } else if (l_circle == l_top.a_child.a_circle) {
      l_far = l_top.a_child;
    } else if (ConnectionCircle* const l_opposite = l_circle->get_opposite()) {
      PipingElementUD* const l_element = l_opposite->get_element();
      Vertices::const_iterator const l_found = vertices().find(l_element);
      if (l_found == vertices().end()) {
        Vertex const l_vertex = l_add(l_element);
        l_top.a_child = {l_circle, l_opposite, l_vertex};
        Side const l_entry{l_opposite, l_circle, l_top.a_vertex};
        l_stack.push_back({l_element, l_vertex, 0, l_entry, Side()});
        continue;
      }
      l_far = {l_circle, l_opposite, l_found->second};
    }
    // Met from both sides: the edge is added from the circle that comes first in document
    // order of the owners, then in port order.
    if (l_far.a_opposite) {
      bool const l_first = l_far.a_vertex != l_top.a_vertex
                               ? l_places[l_top.a_vertex] < l_places[l_far.a_vertex]
                               : l_circle->getIndex() < l_far.a_opposite->getIndex();
      if (l_first) addEdge(l_top.a_vertex, l_far.a_vertex, l_circle, l_far.a_opposite);
    }
    ++l_top.a_next;
  }
}

PipingGraph::~PipingGraph() = default;

}  // namespace tw
