#pragma once
// The walk of TW_Slide's check: the component's slide pairs, and the depth-first visitor that
// strikes out every pair a loop through the component forbids.
#include <map>
#include <memory>

#include <boost/graph/depth_first_search.hpp>

#include "PipingGraph.h"
#include "commands/Slide.h"

namespace commands {

// The pairs as two maps of circles: first to second, and second to first. A circle already
// filed keeps its first partner.
class CirclePairing {
 public:
  typedef std::map<tw::ConnectionCircle const*, tw::ConnectionCircle const*> Map;

  explicit CirclePairing(Slide::SlidePairs const& p_pairs);

  // The partner of the circle as a left, respectively right, circle; null for none.
  tw::ConnectionCircle const* findLeft(tw::ConnectionCircle const* p) const;
  tw::ConnectionCircle const* findRight(tw::ConnectionCircle const* p) const;
  // Removes the pair of a left, respectively right, circle from both maps (assertions
  // "l_it != a_left.end()", "l_it2 != a_right.end()" and their mirror images).
  void eraseLeft(tw::ConnectionCircle const* p);
  void eraseRight(tw::ConnectionCircle const* p);
  bool empty() const { return a_left.empty(); }

 private:
  Map a_left;
  Map a_right;
};

class SlideCheckVisitor : public boost::default_dfs_visitor {
 public:
  typedef tw::PipingGraph::Graph Graph;
  typedef tw::PipingGraph::Vertex Vertex;
  typedef tw::PipingGraph::Edge Edge;

  SlideCheckVisitor(Vertex p_root, bool& p_result, Slide::SlidePairs const& p_pairs);

  // Boost copies visitors: the copies share the walk's state.
  void examine_edge(Edge p_edge, Graph const& p_graph);
  void back_edge(Edge p_edge, Graph const& p_graph);

  // A loop comes back to the component through the circle (assertion
  // "p_target != a_currentSource").
  void examineCircle(tw::ConnectionCircle const* p_target);

 private:
  // Strikes out the pair of the circle unless its partner is p_partner.
  void judge(tw::ConnectionCircle const* p_circle, tw::ConnectionCircle const* p_partner);

  struct State {
    explicit State(Slide::SlidePairs const& p_pairs) : a_pairing(p_pairs) {}
    // The component's circle through which the walk left it last.
    tw::ConnectionCircle const* a_currentSource = nullptr;
    CirclePairing a_pairing;
  };

  Vertex a_root;
  bool& a_result;
  std::shared_ptr<State> a_state;
};

}  // namespace commands
