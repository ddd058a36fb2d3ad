/*
 * Keeps variables and constraints as the two kinds of vertex of an undirected Boost graph, with an
 * edge wherever a constraint uses a variable. Adding a constraint runs it once, and it puts the
 * variables it narrowed into a shared queue. The queue is then worked off: each variable taken out
 * reruns its constraints, which may queue more variables. Variables must be added before a
 * constraint that uses them, since edges are found through a map filled by addVariable.
 */
#include "constraint/continuous/Graph.h"

#include "common/core/TW_error.h"
#include "constraint/ConstraintViolation.h"
#include "graph/Adjacency.h"

#include <map>

namespace constraint {
namespace continuous {

namespace {

// Polymorphic so that dynamic_cast can tell the two kinds apart and a delete through the base
// pointer releases the shared pointer held.
class Vertex {
 public:
  virtual ~Vertex() = default;
};

class ConstraintVertex : public Vertex {
 public:
  explicit ConstraintVertex(boost::shared_ptr<Constraint> const& p) : a_constraint(p) {}
  boost::shared_ptr<Constraint> a_constraint;
};

class VariableVertex : public Vertex {
 public:
  explicit VariableVertex(boost::shared_ptr<Variable> const& p) : a_variable(p) {}
  boost::shared_ptr<Variable> a_variable;
};

struct VertexProperty {
  Vertex* a_vertex = nullptr;
};

}  // namespace

class Graph::Impl {
 public:
  // With listS vertices a descriptor stays valid when other vertices are removed. The descriptors
  // stored in a_varVertices depend on this, because removeConstraints erases constraint vertices
  // while variables stay.
  typedef boost::adjacency_list<boost::listS, boost::listS, boost::undirectedS, VertexProperty> G;
  typedef boost::graph_traits<G>::vertex_descriptor V;

  ~Impl() {
    a_varsToPropagate.clear();
    a_varVertices.clear();
    // The graph holds plain pointers and does not delete them, so they are gathered first and
    // deleted after the walk.
    std::vector<Vertex*> l_vertices;
    for (auto l_range = boost::vertices(a_graph); l_range.first != l_range.second; ++l_range.first)
      l_vertices.push_back(a_graph[*l_range.first].a_vertex);
    for (Vertex* l_vertex : l_vertices) delete l_vertex;
  }

  V findVertex(Variable const* p_variable) const {
    auto l_it = a_varVertices.find(p_variable);
    TW_ASSERT(l_it != a_varVertices.end());
    return l_it->second;
  }

  void addVariable(boost::shared_ptr<Variable> const& p_variable) {
    VertexProperty l_property;
    l_property.a_vertex = new VariableVertex(p_variable);
    V const l_v = boost::add_vertex(l_property, a_graph);
    a_varVertices[p_variable.get()] = l_v;
  }

  void addConstraint(boost::shared_ptr<Constraint> const& p_constraint,
                     VariableSet const& p_variables) {
    VertexProperty l_property;
    l_property.a_vertex = new ConstraintVertex(p_constraint);
    V const l_c = boost::add_vertex(l_property, a_graph);
    for (boost::shared_ptr<Variable> const& l_var : p_variables)
      boost::add_edge(findVertex(l_var.get()), l_c, a_graph);
    // A non-empty queue here means that an earlier propagation was cut short by an exception, so
    // the domains may be only partly narrowed.
    TW_ASSERT(a_varsToPropagate.empty());
    p_constraint->propagate(a_varsToPropagate);
    propagateAll();
  }

  void propagate(boost::shared_ptr<Variable> const& p_variable) {
    TW_ASSERT(a_varsToPropagate.empty());
    a_varsToPropagate.insert(p_variable);
    propagateAll();
  }

  void propagateAll() {
    std::size_t l_steps = 0;
    while (!a_varsToPropagate.empty()) {
      boost::shared_ptr<Variable> const l_var = *a_varsToPropagate.begin();
      // Taken out before its constraints run, so that one of them can queue the same variable
      // again when it narrows it further.
      a_varsToPropagate.erase(a_varsToPropagate.begin());
      for (boost::shared_ptr<Constraint> const& l_constraint : constraints(l_var.get())) {
        // Counts constraint runs, not variables: run 100000 still takes place, and the next one
        // throws before it starts.
        if (++l_steps > Graph::a_StepLimit) {
          a_varsToPropagate.clear();
          throw PropagationLimit(Graph::a_StepLimit);
        }
        l_constraint->propagate(a_varsToPropagate);
      }
    }
  }

  std::list<boost::shared_ptr<Constraint>> constraints(Variable const* p_variable) const {
    std::list<boost::shared_ptr<Constraint>> l_result;
    for (V l_v : graph::adjacentInEdgeOrder(a_graph, findVertex(p_variable))) {
      ConstraintVertex const* l_cstr = dynamic_cast<ConstraintVertex const*>(a_graph[l_v].a_vertex);
      TW_ASSERT(l_cstr);
      l_result.push_back(l_cstr->a_constraint);
    }
    return l_result;
  }

  void removeConstraints(Variable const* p_variable) {
    for (V l_c : graph::adjacentInEdgeOrder(a_graph, findVertex(p_variable))) {
      // Read before remove_vertex, which destroys the property holding the pointer. Boost also
      // requires clear_vertex first, as remove_vertex expects a vertex without edges.
      Vertex* const l_vertex = a_graph[l_c].a_vertex;
      boost::clear_vertex(l_c, a_graph);
      boost::remove_vertex(l_c, a_graph);
      delete l_vertex;
    }
  }

  G a_graph;
  std::map<Variable const*, V> a_varVertices;
  VariableSet a_varsToPropagate;
};

Graph::Graph() : a_impl(new Impl) {}

Graph::~Graph() = default;

void Graph::addVariable(boost::shared_ptr<Variable> const& p_variable) {
  a_impl->addVariable(p_variable);
  // Set here and not in Impl, because the variable needs the address of the handle.
  p_variable->a_graph = this;
}

void Graph::addConstraint(boost::shared_ptr<Constraint> const& p_constraint,
                          VariableSet const& p_variables) {
  a_impl->addConstraint(p_constraint, p_variables);
}

void Graph::propagate(boost::shared_ptr<Variable> const& p_variable) {
  a_impl->propagate(p_variable);
}

std::list<boost::shared_ptr<Constraint>> Graph::constraints(Variable const* p_variable) const {
  return a_impl->constraints(p_variable);
}

void Graph::removeConstraints(Variable const* p_variable) { a_impl->removeConstraints(p_variable); }

}  // namespace continuous
}  // namespace constraint
