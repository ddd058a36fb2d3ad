/*
 * Decides whether a component can slide, by walking the piping graph depth first from that
 * component and looking for loops that come back to it. Each loop leaves through one circle and
 * returns through another; a slide pair survives it if the loop uses both of its circles or
 * neither. The visitor notes the leaving circle, then judges both circles when a back edge reaches
 * the root, and its copies share one pairing. Once no pair is left, an exception stops the walk
 * and the answer is false.
 */
#include "SlideCheckVisitor.h"

#include <boost/graph/undirected_dfs.hpp>
#include <boost/property_map/property_map.hpp>

#include "ConnectionCircle.h"
#include "common/core/TW_error.h"

namespace commands {

// ---- CirclePairing ----

CirclePairing::CirclePairing(Slide::SlidePairs const& p_pairs) {
  for (Slide::SlidePair const& l_pair : p_pairs) {
    a_left.emplace(l_pair.first, l_pair.second);
    a_right.emplace(l_pair.second, l_pair.first);
  }
}

tw::ConnectionCircle const* CirclePairing::findLeft(tw::ConnectionCircle const* p) const {
  Map::const_iterator const l_it = a_left.find(p);
  return l_it == a_left.end() ? nullptr : l_it->second;
}

tw::ConnectionCircle const* CirclePairing::findRight(tw::ConnectionCircle const* p) const {
  Map::const_iterator const l_it = a_right.find(p);
  return l_it == a_right.end() ? nullptr : l_it->second;
}

void CirclePairing::eraseLeft(tw::ConnectionCircle const* p) {
  Map::iterator const l_it = a_left.find(p);
  TW_ASSERT(l_it != a_left.end());
  // The partner is read through l_it, so both entries are found before either is erased.
  Map::iterator const l_it2 = a_right.find(l_it->second);
  TW_ASSERT(l_it2 != a_right.end());
  a_right.erase(l_it2);
  a_left.erase(l_it);
}

void CirclePairing::eraseRight(tw::ConnectionCircle const* p) {
  Map::iterator const l_it = a_right.find(p);
  TW_ASSERT(l_it != a_right.end());
  Map::iterator const l_it2 = a_left.find(l_it->second);
  TW_ASSERT(l_it2 != a_left.end());
  // empty() looks at a_left alone, so a pair struck from its right side must leave that map too.
  a_left.erase(l_it2);
  a_right.erase(l_it);
}

// ---- SlideCheckVisitor ----

SlideCheckVisitor::SlideCheckVisitor(Vertex p_root, bool& p_result,
                                     Slide::SlidePairs const& p_pairs)
    : a_root(p_root), a_result(p_result), a_state(std::make_shared<State>(p_pairs)) {}

void SlideCheckVisitor::examine_edge(Edge p_edge, Graph const& p_graph) {
  // Edges between other elements do not matter: what is visited until the root's next edge was
  // reached through the circle noted here.
  if (boost::source(p_edge, p_graph) != a_root) return;
  a_state->a_currentSource = tw::PipingGraph::association(p_edge, a_root, p_graph);
}

void SlideCheckVisitor::back_edge(Edge p_edge, Graph const& p_graph) {
  if (boost::target(p_edge, p_graph) != a_root) return;
  examineCircle(tw::PipingGraph::association(p_edge, a_root, p_graph));
  // Throwing is the way to leave a Boost walk early; canSlide() catches it.
  if (a_state->a_pairing.empty()) {
    a_result = false;
    throw tw::PipingGraph::ExitVisit();
  }
}

void SlideCheckVisitor::examineCircle(tw::ConnectionCircle const* p_target) {
  tw::ConnectionCircle const* const l_source = a_state->a_currentSource;
  TW_ASSERT(p_target != l_source);
  // Either circle may belong to a pair, so both are judged. With the pair (A, B), a loop from A to
  // B keeps it, while a loop from A to C strikes it out. If the first call removes a pair, the
  // second simply finds nothing there.
  judge(l_source, p_target);
  judge(p_target, l_source);
}

void SlideCheckVisitor::judge(tw::ConnectionCircle const* p_circle,
                              tw::ConnectionCircle const* p_partner) {
  CirclePairing& l_pairing = a_state->a_pairing;
  if (tw::ConnectionCircle const* const l_left = l_pairing.findLeft(p_circle)) {
    if (l_left != p_partner) l_pairing.eraseLeft(p_circle);
  } else if (tw::ConnectionCircle const* const l_right = l_pairing.findRight(p_circle)) {
    if (l_right != p_partner) l_pairing.eraseRight(p_circle);
  }
}

// ---- The check ----

bool Slide::canSlide(tw::PipingGraph const& p_graph, SlidePairs const& p_slidablePairs) {
  if (p_slidablePairs.empty()) return false;
  // The visitor writes here through a reference, because the walk takes its visitor by value and
  // returns nothing. Without a loop through the component it stays true.
  bool l_return = true;
  typedef tw::PipingGraph::Graph Graph;
  Graph const& l_g = p_graph.graph();
  tw::PipingGraph::Vertex const l_root =
      tw::PipingGraph::vertexOf(&p_graph.get_start(), p_graph.vertices());
  // The walk sets the colours to white itself, so neither container needs filling.
  std::vector<boost::default_color_type> l_vertexColors(boost::num_vertices(l_g));
  std::map<tw::PipingGraph::Edge, boost::default_color_type> l_edgeColors;
  try {
    boost::undirected_dfs(l_g, SlideCheckVisitor(l_root, l_return, p_slidablePairs),
                          boost::make_iterator_property_map(l_vertexColors.begin(),
                                                            boost::get(boost::vertex_index, l_g)),
                          boost::make_assoc_property_map(l_edgeColors), l_root);
  } catch (tw::PipingGraph::ExitVisit const&) {
    l_return = false;
  }
  return l_return;
}

}  // namespace commands
