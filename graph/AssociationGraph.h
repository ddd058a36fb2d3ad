#pragma once
// graph::AssociationGraph<Association, VertexProperty, EdgeProperty>: the undirected graph of
// elements joined by associations (the link ends that an element owns, each linked to at most
// one end of another element). One vertex per element, one edge per link carrying its two ends;
// vertices in a vector (a vertex is its index), edges in a list, each vertex with a list of its
// incident edges. The element of an end is Association::get_element ().
//
// The graph holds pointers to the elements and ends it was built from: it must not outlive a
// change of them. Walks are Boost.Graph walks over graph (); a visitor ends one early by
// throwing ExitVisit, which the caller of the walk catches.

#include <exception>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "common/core/TW_error.h"
#include "graph/Adjacency.h"

namespace graph {

template <class Association, class VertexProperty = boost::no_property,
          class EdgeProperty = boost::no_property>
class AssociationGraph {
 public:
  typedef std::remove_pointer_t<decltype(std::declval<Association const&>().get_element())> Element;

  struct VertexData {
    Element* a_element = nullptr;
    VertexProperty a_property;
  };
  // The two joined ends, in the order the build met them.
  struct EdgeData {
    Association* first = nullptr;
    Association* second = nullptr;
    EdgeProperty a_property;
  };

  typedef boost::adjacency_list<boost::listS, boost::vecS, boost::undirectedS, VertexData, EdgeData,
                                boost::no_property, boost::listS>
      Graph;
  typedef typename boost::graph_traits<Graph>::vertex_descriptor Vertex;
  typedef typename boost::graph_traits<Graph>::edge_descriptor Edge;
  // Element to vertex, for lookups only.
  typedef std::unordered_map<Element const*, Vertex> Vertices;

  // Thrown by a visitor to end a walk early.
  class ExitVisit : public std::exception {};

  AssociationGraph() = default;
  AssociationGraph(AssociationGraph const&) = delete;
  AssociationGraph& operator=(AssociationGraph const&) = delete;
  virtual ~AssociationGraph() = default;

  Graph const& graph() const { return a_graph; }
  Vertices const& vertices() const { return a_vertice; }
  Element* element(Vertex p_vertex) const { return a_graph[p_vertex].a_element; }

  static bool has_vertex(Element const* p, Vertices const& p_vertice) {
    return p_vertice.find(p) != p_vertice.end();
  }
  // Assertion "l_it != p_vertice.end()" for an element outside the graph.
  static Vertex vertexOf(Element const* p, Vertices const& p_vertice) {
    typename Vertices::const_iterator const l_it = p_vertice.find(p);
    TW_ASSERT(l_it != p_vertice.end());
    return l_it->second;
  }
  // Assertion "has_vertex (p, a_vertice)" for an element outside the graph.
  Vertex vertex(Element const* p) const {
    // clang-format off
    TW_ASSERT(has_vertex (p, a_vertice));
    // clang-format on
    return vertexOf(p, a_vertice);
  }
  // The end of the edge's link that belongs to the vertex's element.
  static Association* association(Edge e, Vertex v, Graph const& g) {
    // clang-format off
    TW_ASSERT(source (e, g) != boost::target (e, g));
    // clang-format on
    EdgeData const& l_data = g[e];
    return l_data.first->get_element() == g[v].a_element ? l_data.first : l_data.second;
  }
  Association* association(Edge e, Vertex v) const { return association(e, v, a_graph); }

 protected:
  // A new vertex for an element not in the graph yet.
  Vertex addVertex(Element* p) {
    Vertex const l_vertex = boost::add_vertex(a_graph);
    a_graph[l_vertex].a_element = p;
    a_vertice.emplace(p, l_vertex);
    return l_vertex;
  }
  // The edge of the link between two ends of elements of the graph (assertions
  // "l_start != l_end" for ends of one element, "l_status.second" for a refused edge).
  Edge addEdge(Association* p_first, Association* p_second) {
    return addEdge(vertex(p_first->get_element()), vertex(p_second->get_element()), p_first,
                   p_second);
  }
  // The same between the vertices of the two ends' elements, known to the caller.
  Edge addEdge(Vertex p_start, Vertex p_end, Association* p_first, Association* p_second) {
    Vertex const l_start = p_start;
    Vertex const l_end = p_end;
    TW_ASSERT(l_start != l_end);
    EdgeData l_data;
    l_data.first = p_first;
    l_data.second = p_second;
    std::pair<Edge, bool> const l_status = boost::add_edge(l_start, l_end, l_data, a_graph);
    TW_ASSERT(l_status.second);
    return l_status.first;
  }

 private:
  Graph a_graph;
  Vertices a_vertice;
};

}  // namespace graph
