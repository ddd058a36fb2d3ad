// The piping graph of a whole pipeline (bench/support/pipingChain.h) built from one of its
// ends, against a bare build of the same adjacency list: its vertices and its edges, with
// their elements and circles, added from a list made beforehand. Pipelines of 100, 10^3 and
// 10^4 elements; the pair run by turns (bench/support/paired.h).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "../support/paired.h"
#include "../support/pipingChain.h"
#include "PipingGraph.h"

namespace graph_bench {

namespace {

typedef tw::PipingGraph::Graph Graph;

// The graph's vertices and edges as lists, in the graph's order.
struct Lists {
  explicit Lists(tw::PipingGraph const& p_graph) {
    Graph const& l_graph = p_graph.graph();
    for (std::size_t l_v = 0; l_v < boost::num_vertices(l_graph); ++l_v)
      a_elements.push_back(p_graph.element(l_v));
    boost::graph_traits<Graph>::edge_iterator l_it, l_end;
    for (boost::tie(l_it, l_end) = boost::edges(l_graph); l_it != l_end; ++l_it)
      a_edges.push_back({boost::source(*l_it, l_graph), boost::target(*l_it, l_graph),
                         l_graph[*l_it].first, l_graph[*l_it].second});
  }
  struct Edge {
    std::size_t a_source, a_target;
    tw::ConnectionCircle *a_first, *a_second;
  };
  std::vector<tw::PipingElementUD*> a_elements;
  std::vector<Edge> a_edges;
};

std::size_t bareBuild(Lists const& p_lists) {
  Graph l_graph;
  for (tw::PipingElementUD* const l_element : p_lists.a_elements)
    l_graph[boost::add_vertex(l_graph)].a_element = l_element;
  for (Lists::Edge const& l_edge : p_lists.a_edges) {
    Graph::edge_property_type l_data;
    l_data.first = l_edge.a_first;
    l_data.second = l_edge.a_second;
    boost::add_edge(l_edge.a_source, l_edge.a_target, l_data, l_graph);
  }
  return boost::num_edges(l_graph);
}

// Arg: the elements of the pipeline.
void GraphAgainstAdjacencyList(benchmark::State& p_state) {
  benchPiping::Chain l_chain(static_cast<int>(p_state.range(0)));
  benchPiping::Chain::Active const l_active(l_chain);
  tw::PipingElementUD& l_start = *l_chain.element(0);
  Lists const l_lists{tw::PipingGraph(l_start)};
  if (l_lists.a_elements.size() != l_chain.size() || l_lists.a_edges.size() + 1 != l_chain.size())
    throw std::runtime_error("the graph is not the whole pipeline");
  benchPaired::pairedLoop(
      p_state,
      [&] {
        return benchPaired::seconds([&] {
          tw::PipingGraph const l_graph(l_start);
          benchmark::DoNotOptimize(boost::num_edges(l_graph.graph()));
        });
      },
      [&] { return benchPaired::seconds([&] { benchmark::DoNotOptimize(bareBuild(l_lists)); }); });
  p_state.counters["edges"] = static_cast<double>(l_lists.a_edges.size());
}
BENCHMARK(GraphAgainstAdjacencyList)
    ->ArgName("elements")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);

}  // namespace

}  // namespace graph_bench
