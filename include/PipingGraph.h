#pragma once
// tw::PipingGraph: the piping network reachable from one element through linked connection
// circles, as an undirected graph: one vertex per pipe, elbow or component (the start element
// first, index 0), one edge per link carrying its two circles. Built whole by the constructor,
// read-only afterwards; it never changes the document.
//
// It holds pointers to the elements and circles of the document: it must not outlive a change of
// them. Vertex and edge orders only depend on the network: elements are added depth first in
// port order, and a link's edge is added from the side whose circle comes first in document
// order of the owners, then port order (that circle is the edge's first).
//
//   tw::PipingGraph const l_graph(*l_element);
//   bool const l_inLoop = boost::num_edges(l_graph.graph()) >=
//   boost::num_vertices(l_graph.graph());

#include "ConnectionCircle.h"
#include "graph/AssociationGraph.h"

namespace tw {

class PipingGraph
    : public graph::AssociationGraph<ConnectionCircle, boost::no_property, boost::no_property> {
 public:
  explicit PipingGraph(PipingElementUD& p_start);
  ~PipingGraph() override;

  PipingElementUD& get_start() const { return a_start; }

 private:
  PipingElementUD& a_start;
};

}  // namespace tw
