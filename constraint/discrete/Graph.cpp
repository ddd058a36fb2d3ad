#include "constraint/discrete/Graph.h"

#include "constraint/discrete/BinaryConstraint.h"

#include "common/core/TW_error.h"
#include "graph/Adjacency.h"

#include <boost/graph/breadth_first_search.hpp>
#include <boost/pending/queue.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace constraint {
namespace discrete {

namespace {

struct VertexProperty {
  Variable_Base* a_variable = nullptr;
  boost::default_color_type a_color = boost::white_color;
};

struct EdgeProperty {
  BinaryConstraint_Base* a_constraint = nullptr;
  boost::default_color_type a_color = boost::white_color;
};

}  // namespace

class Graph::Impl
    : public boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, VertexProperty,
                                   EdgeProperty, boost::no_property, boost::listS> {
 public:
  typedef boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, VertexProperty,
                                EdgeProperty, boost::no_property, boost::listS>
      G;
  typedef boost::graph_traits<G>::vertex_descriptor V;
  typedef boost::graph_traits<G>::edge_descriptor E;
  typedef std::set<V> VertexSet;

  Impl() = default;
  virtual ~Impl() {
    std::vector<BinaryConstraint_Base*> l_constraints;
    for (auto l_range = boost::edges(graph()); l_range.first != l_range.second; ++l_range.first)
      l_constraints.push_back(graph()[*l_range.first].a_constraint);
    for (BinaryConstraint_Base* l_constraint : l_constraints) delete l_constraint;
  }

  G& graph() { return *this; }

  V vertexOf(Variable_Base* p_variable) {
    auto l_it = a_index.find(p_variable);
    if (l_it != a_index.end()) return l_it->second;
    VertexProperty l_property;
    l_property.a_variable = p_variable;
    V const l_v = boost::add_vertex(l_property, graph());
    a_index[p_variable] = l_v;
    return l_v;
  }

  void examine(E p_edge, bool p_useChosen, VertexSet& p_pending, VertexSet& p_changed) {
    BinaryConstraint_Base* const l_constraint = graph()[p_edge].a_constraint;
    BinaryConstraint_Base::Changes const l_changes = l_constraint->propagate(p_useChosen);
    if (l_changes.first) {
      V const l_v = a_index.at(l_constraint->first());
      p_pending.insert(l_v);
      p_changed.insert(l_v);
    }
    if (l_changes.second) {
      V const l_v = a_index.at(l_constraint->second());
      p_pending.insert(l_v);
      p_changed.insert(l_v);
    }
  }

  struct Visitor : boost::default_bfs_visitor {
    Impl* a_impl;
    VertexSet* a_pending;
    VertexSet* a_changed;
    bool a_useChosen;
    void discover_vertex(V p_v, G const&) const { a_pending->erase(p_v); }
    void examine_edge(E p_e, G const&) const {
      a_impl->examine(p_e, a_useChosen, *a_pending, *a_changed);
    }
  };

  void assign(Variable_Base* p_variable, bool p_useChosen) {
    if (boost::num_vertices(graph()) == 0) return;
    V l_start = 0;
    if (p_variable) {
      auto const l_it = a_index.find(p_variable);
      TW_ASSERT(l_it != a_index.end());
      l_start = l_it->second;
    }
    boost::queue<V> l_queue;
    VertexSet l_pending, l_changed;
    std::vector<boost::default_color_type> l_colors(boost::num_vertices(graph()),
                                                    boost::white_color);
    Visitor l_visitor;
    l_visitor.a_impl = this;
    l_visitor.a_pending = &l_pending;
    l_visitor.a_changed = &l_changed;
    l_visitor.a_useChosen = p_useChosen;
    boost::breadth_first_search(graph(), l_start, l_queue, l_visitor,
                                boost::make_iterator_property_map(
                                    l_colors.begin(), boost::get(boost::vertex_index, graph())));
    while (!l_pending.empty()) {
      TW_ASSERT(l_queue.empty());
      V const l_v = *l_pending.begin();
      l_pending.erase(l_pending.begin());
      std::vector<E> l_edges;
      for (auto l_range = boost::out_edges(l_v, graph()); l_range.first != l_range.second;
           ++l_range.first)
        l_edges.push_back(*l_range.first);
      for (E const& l_e : l_edges) examine(l_e, p_useChosen, l_pending, l_changed);
    }
    for (V l_v : l_changed) graph()[l_v].a_variable->domainChanged();
  }

  void restoreAll() {
    for (auto const& l_entry : a_index) l_entry.first->restoreDomain();
  }

  std::map<Variable_Base*, V> a_index;
};

Graph::Graph() : a_impl(new Impl) {}

Graph::~Graph() = default;

void Graph::addConstraint(BinaryConstraint_Base* p_constraint) {
  std::unique_ptr<BinaryConstraint_Base> l_owned(p_constraint);
  Variable_Base* const l_first = p_constraint->first();
  Variable_Base* const l_second = p_constraint->second();
  Impl::V const l_u = a_impl->vertexOf(l_first);
  Impl::V const l_v = a_impl->vertexOf(l_second);
  l_first->a_graph = this;
  l_second->a_graph = this;
  EdgeProperty l_property;
  l_property.a_constraint = p_constraint;
  auto const l_status = boost::add_edge(l_u, l_v, l_property, a_impl->graph());
  TW_ASSERT(l_status.second);
  l_owned.release();
}

void Graph::assign(Variable_Base* p_variable, bool p_useChosen) {
  a_impl->assign(p_variable, p_useChosen);
}

void Graph::restoreAll() { a_impl->restoreAll(); }

void Graph::solve() {
  std::vector<Variable_Base*> l_free;
  for (auto const& l_entry : a_impl->a_index) {
    Variable_Base* const l_var = l_entry.first;
    if (l_var->a_status == Variable_Base::k_Chosen) l_var->a_status = Variable_Base::k_Free;
    if (l_var->a_status == Variable_Base::k_Free) l_free.push_back(l_var);
  }
  std::stable_sort(l_free.begin(), l_free.end(),
                   [](Variable_Base const* a, Variable_Base const* b) {
                     if (a->constraints().size() != b->constraints().size())
                       return a->constraints().size() > b->constraints().size();
                     if (a->size() != b->size()) return a->size() < b->size();
                     if (a->isDriving() != b->isDriving()) return a->isDriving();
                     return std::less<Variable_Base const*>()(a, b);
                   });
  std::vector<boost::shared_ptr<ValueChooserHelper_Base>> l_choosers;
  for (Variable_Base* const l_var : l_free) {
    l_choosers.push_back(l_var->makeChooser());
    for (;;) {
      l_var->choose(*l_choosers.back());
      try {
        l_var->valueAssigned();
        assign(l_var, true);
        break;
      } catch (ConstraintViolation const&) {
      } catch (AssignFailure const&) {
      }
      l_var->reject(*l_choosers.back());
      l_var->a_status = Variable_Base::k_Free;
      a_impl->restoreAll();
      assign(l_var, false);
    }
  }
  a_impl->restoreAll();
  assign(nullptr, false);
}

}  // namespace discrete
}  // namespace constraint
