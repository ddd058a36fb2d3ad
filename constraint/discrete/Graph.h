#pragma once
// A small set of variables with finite domains linked pairwise by constraints.
// assign propagates known values (and the domains of driving variables) through the graph;
// solve greedily picks a compatible value for every free variable.
// The graph owns its constraints (deleted with it) but not the variables.

#include "constraint/ConstraintViolation.h"
#include "constraint/discrete/Variable_Base.h"

#include <exception>
#include <memory>
#include <string>

namespace constraint {
namespace discrete {

class Graph {
 public:
  class Impl;
  // A value cannot be applied: raised by owners' hooks, caught by solve. No text.
  class AssignFailure : public std::exception {};

  Graph();
  Graph(Graph const&) = delete;
  Graph& operator=(Graph const&) = delete;
  virtual ~Graph();

  // Takes ownership of p_constraint and joins its two variables.
  void addConstraint(BinaryConstraint_Base* p_constraint);
  // Propagates from p_variable (from the first variable added when null). With p_useChosen false
  // only values set from outside restrict neighbours; with true, chosen values do as well.
  void assign(Variable_Base* p_variable, bool p_useChosen);
  // Chooses a value for every free variable; a variable with no value left fails
  // "!l_remain.empty()" (NoValueLeft).
  void solve();
  // Every variable's current domain back to its initial domain (the implementation's restoreAll).
  void restoreAll();

  Impl& impl() { return *a_impl; }

 private:
  friend class Variable_Base;
  // A variable's domain, status or value changed outside propagation.
  void touch(Variable_Base* p_variable);

  std::unique_ptr<Impl> a_impl;
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<Graph::AssignFailure> const g_assignFailureText{
    [](Graph::AssignFailure const&) {
      return std::wstring(L"A value could not be given to a variable.");
    }};
}  // namespace detail

}  // namespace discrete
}  // namespace constraint
