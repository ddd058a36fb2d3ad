#include "constraint/discrete/Graph.h"

#include "constraint/discrete/BinaryConstraint.h"

#include "common/core/TW_error.h"
#include "graph/Adjacency.h"

#include <algorithm>
#include <map>
#include <utility>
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

// Propagation is incremental. After a propagation that ended normally, every constraint of its
// connected part leaves the domains as they are (for that propagation's flag); a variable
// whose domain, status or value changes since is marked, and the next propagation of its part
// starts from the marked variables and from the variable it is given, then follows only the
// variables whose domains shrink. A propagation with the other flag starts from every variable
// that has a value as well. The result is the one a propagation through the whole part
// gives: narrowing converges to the same domains whatever the order of the constraints.
class Graph::Impl
    : public boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, VertexProperty,
                                   EdgeProperty, boost::no_property, boost::listS> {
 public:
  typedef boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, VertexProperty,
                                EdgeProperty, boost::no_property, boost::listS>
      G;
  typedef boost::graph_traits<G>::vertex_descriptor V;
  typedef boost::graph_traits<G>::edge_descriptor E;

  static constexpr V k_none = V(-1);

  // A connected part: its variables and its marked variables as lists threaded through the
  // vertices, and the flag of its last propagation. Kept at the part's representative vertex.
  struct Part {
    V a_first, a_last;              // members
    V a_firstMarked, a_lastMarked;  // marked members
    std::size_t a_size;
    bool a_settled;  // every constraint left the domains as they are
    bool a_flag;
  };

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
    a_parent.push_back(l_v);
    a_parts.push_back(Part{l_v, l_v, k_none, k_none, 1, false, false});
    a_nextMember.push_back(k_none);
    a_nextMarked.push_back(k_none);
    a_isMarked.push_back(false);
    a_queued.push_back(false);
    a_changed.push_back(false);
    mark(l_v);
    return l_v;
  }

  // The representative of a vertex's part.
  V partOf(V p_v) {
    V l_root = p_v;
    while (a_parent[l_root] != l_root) l_root = a_parent[l_root];
    while (a_parent[p_v] != l_root) {
      V const l_next = a_parent[p_v];
      a_parent[p_v] = l_root;
      p_v = l_next;
    }
    return l_root;
  }

  // Appends the list from p_first to p_last after p_last0 (threaded through p_next).
  static void append(std::vector<V>& p_next, V& p_first0, V& p_last0, V p_first, V p_last) {
    if (p_first == k_none) return;
    if (p_first0 == k_none)
      p_first0 = p_first;
    else
      p_next[p_last0] = p_first;
    p_last0 = p_last;
  }

  // Joins the parts of two vertices; the joined part is settled only when both were, with the
  // same flag.
  void join(V p_u, V p_v) {
    V l_a = partOf(p_u);
    V l_b = partOf(p_v);
    if (l_a == l_b) return;
    if (a_parts[l_a].a_size < a_parts[l_b].a_size) std::swap(l_a, l_b);
    Part& l_into = a_parts[l_a];
    Part const& l_from = a_parts[l_b];
    append(a_nextMember, l_into.a_first, l_into.a_last, l_from.a_first, l_from.a_last);
    append(a_nextMarked, l_into.a_firstMarked, l_into.a_lastMarked, l_from.a_firstMarked,
           l_from.a_lastMarked);
    l_into.a_size += l_from.a_size;
    l_into.a_settled = l_into.a_settled && l_from.a_settled && l_into.a_flag == l_from.a_flag;
    a_parent[l_b] = l_a;
  }

  void mark(V p_v) {
    if (a_isMarked[p_v]) return;
    a_isMarked[p_v] = true;
    a_nextMarked[p_v] = k_none;
    Part& l_part = a_parts[partOf(p_v)];
    append(a_nextMarked, l_part.a_firstMarked, l_part.a_lastMarked, p_v, p_v);
  }

  void touch(Variable_Base* p_variable) {
    if (!a_propagating) mark(vertexOfKnown(p_variable));
  }

  // The vertex of a variable of this graph: the one it keeps while this is its graph.
  V vertexOfKnown(Variable_Base* p_variable) const {
    if (p_variable->a_graph && p_variable->a_graph->a_impl.get() == this)
      return p_variable->a_vertex;
    return a_index.at(p_variable);
  }

  void enqueue(V p_v) {
    if (a_queued[p_v]) return;
    a_queued[p_v] = true;
    a_queue.push_back(p_v);
  }

  // The queue: a_queue from a_head on.
  void clearQueue() {
    for (std::size_t l_i = a_head; l_i < a_queue.size(); ++l_i) a_queued[a_queue[l_i]] = false;
    a_queue.clear();
    a_head = 0;
  }

  void changed(Variable_Base* p_variable) {
    if (!p_variable) return;
    V const l_v = vertexOfKnown(p_variable);
    if (!a_changed[l_v]) {
      a_changed[l_v] = true;
      a_changedList.push_back(l_v);
    }
    enqueue(l_v);
  }

  void assign(Variable_Base* p_variable, bool p_useChosen) {
    if (boost::num_vertices(graph()) == 0) return;
    V l_start = 0;
    if (p_variable) {
      auto const l_it = a_index.find(p_variable);
      TW_ASSERT(l_it != a_index.end());
      l_start = l_it->second;
    }
    Part& l_part = a_parts[partOf(l_start)];
    if (!l_part.a_settled) {
      // Nothing is known to hold: every variable of the part starts.
      for (V l_v = l_part.a_first; l_v != k_none; l_v = a_nextMember[l_v]) mark(l_v);
      l_part.a_settled = true;
    } else if (l_part.a_flag != p_useChosen) {
      // The flag changes only what a constraint does when one of its variables has a value:
      // those variables start.
      for (V l_v = l_part.a_first; l_v != k_none; l_v = a_nextMember[l_v])
        if (graph()[l_v].a_variable->status() != Variable_Base::k_Free) mark(l_v);
    }
    l_part.a_flag = p_useChosen;
    enqueue(l_start);
    for (V l_v = l_part.a_firstMarked; l_v != k_none; l_v = a_nextMarked[l_v]) {
      a_isMarked[l_v] = false;
      enqueue(l_v);
    }
    l_part.a_firstMarked = l_part.a_lastMarked = k_none;

    a_propagating = true;
    V l_current = l_start;
    BinaryConstraint_Base* l_examined = nullptr;
    try {
      while (a_head < a_queue.size()) {
        l_current = a_queue[a_head++];
        a_queued[l_current] = false;
        for (auto l_range = boost::out_edges(l_current, graph()); l_range.first != l_range.second;
             ++l_range.first) {
          BinaryConstraint_Base* const l_constraint = graph()[*l_range.first].a_constraint;
          l_examined = l_constraint;
          BinaryConstraint_Base::Changes const l_changes = l_constraint->propagate(p_useChosen);
          if (l_changes.first) changed(l_constraint->first());
          if (l_changes.second) changed(l_constraint->second());
        }
      }
    } catch (...) {
      // What was left to examine, and the constraint that failed part-way, stay marked for the
      // next propagation.
      a_propagating = false;
      mark(l_current);
      if (l_examined && l_examined->first()) mark(vertexOfKnown(l_examined->first()));
      if (l_examined && l_examined->second()) mark(vertexOfKnown(l_examined->second()));
      for (std::size_t l_i = a_head; l_i < a_queue.size(); ++l_i) mark(a_queue[l_i]);
      clearQueue();
      for (V l_v : a_changedList) a_changed[l_v] = false;
      a_changedList.clear();
      throw;
    }
    a_propagating = false;
    clearQueue();
    std::vector<V> l_changed;
    l_changed.swap(a_changedList);
    for (V l_v : l_changed) a_changed[l_v] = false;
    std::sort(l_changed.begin(), l_changed.end());
    for (V l_v : l_changed) graph()[l_v].a_variable->domainChanged();
  }

  void restoreAll() {
    for (auto const& l_entry : a_index) l_entry.first->restoreDomain();
  }

  std::map<Variable_Base*, V> a_index;
  std::vector<V> a_parent;    // union-find parents
  std::vector<Part> a_parts;  // valid at representatives
  std::vector<V> a_nextMember;
  std::vector<V> a_nextMarked;
  std::vector<bool> a_isMarked;
  std::vector<bool> a_queued;
  std::vector<bool> a_changed;
  std::vector<V> a_changedList;
  std::vector<V> a_queue;
  std::size_t a_head = 0;
  bool a_propagating = false;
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
  l_first->a_vertex = l_u;
  l_second->a_graph = this;
  l_second->a_vertex = l_v;
  EdgeProperty l_property;
  l_property.a_constraint = p_constraint;
  auto const l_status = boost::add_edge(l_u, l_v, l_property, a_impl->graph());
  TW_ASSERT(l_status.second);
  l_owned.release();
  a_impl->join(l_u, l_v);
  a_impl->mark(l_u);
  a_impl->mark(l_v);
}

void Graph::assign(Variable_Base* p_variable, bool p_useChosen) {
  a_impl->assign(p_variable, p_useChosen);
}

void Graph::restoreAll() { a_impl->restoreAll(); }

void Graph::touch(Variable_Base* p_variable) { a_impl->touch(p_variable); }

void Graph::solve() {
  std::vector<Variable_Base*> l_free;
  for (auto const& l_entry : a_impl->a_index) {
    Variable_Base* const l_var = l_entry.first;
    if (l_var->a_status == Variable_Base::k_Chosen) l_var->setStatus(Variable_Base::k_Free);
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
  l_choosers.reserve(l_free.size());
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
      l_var->setStatus(Variable_Base::k_Free);
      a_impl->restoreAll();
      assign(l_var, false);
    }
  }
  a_impl->restoreAll();
  assign(nullptr, false);
}

}  // namespace discrete
}  // namespace constraint
