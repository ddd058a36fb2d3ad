#pragma once
// The variables of one continuous problem and the constraints between them.
// Adding a constraint or propagating a changed variable narrows domains until nothing changes,
// or until a_StepLimit constraints have propagated in one go: domains that shrink by ever
// smaller steps, or split into ever more intervals, would never settle. The propagation then
// ends with PropagationLimit, the queue emptied.
// After an exception escapes a propagation the graph is to be given up (variables may remain
// queued; the next operation then asserts "a_varsToPropagate.empty()").
// Each variable remembers the address of the handle through which it was added: keep that
// handle at one address while its variables are in use.

#include "constraint/continuous/Constraint.h"

#include <cstddef>
#include <list>

namespace constraint {
namespace continuous {

class Graph {
 public:
  class Impl;

  Graph();
  ~Graph();

  // The constraints one propagation may run (each run narrows its variables at most once).
  static constexpr std::size_t a_StepLimit = 100000;

  void addVariable(boost::shared_ptr<Variable> const& p_variable);
  // Joins the constraint to its variables and propagates at once.
  void addConstraint(boost::shared_ptr<Constraint> const& p_constraint,
                     VariableSet const& p_variables);
  void propagate(boost::shared_ptr<Variable> const& p_variable);
  // The constraints joined to the variable, in the order in which they were joined.
  std::list<boost::shared_ptr<Constraint>> constraints(Variable const* p_variable) const;
  // Removes every constraint joined to the variable (also from its other variables).
  void removeConstraints(Variable const* p_variable);

  Impl& impl() { return *a_impl; }

 private:
  boost::shared_ptr<Impl> a_impl;
};

}  // namespace continuous
}  // namespace constraint
