#pragma once
// Helpers over Boost.Graph adjacency lists.

// Boost.Graph's named-graph lookup trips a false maybe-uninitialized warning of g++.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/graph/adjacency_list.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <vector>

namespace graph {

// The vertices joined to p_vertex, one per edge, in the order of its out-edge list.
template <class G>
std::vector<typename boost::graph_traits<G>::vertex_descriptor> adjacentInEdgeOrder(
    G const& p_graph, typename boost::graph_traits<G>::vertex_descriptor p_vertex) {
  std::vector<typename boost::graph_traits<G>::vertex_descriptor> l_result;
  typename boost::graph_traits<G>::out_edge_iterator l_it, l_end;
  for (boost::tie(l_it, l_end) = boost::out_edges(p_vertex, p_graph); l_it != l_end; ++l_it)
    l_result.push_back(boost::target(*l_it, p_graph));
  return l_result;
}

}  // namespace graph
