#pragma once
// A variable compared with zero: DoubleEquation keeps it at 0, DoubleInequation at or above 0.

#include "constraint/continuous/Graph.h"

namespace constraint {
namespace continuous {

class Double_RelationalConstraint : public Constraint {
 public:
  // Asserts "a_operand" for an empty pointer.
  explicit Double_RelationalConstraint(DoubleVariablePtr const& p_operand);
  ~Double_RelationalConstraint() override;
  DoubleVariablePtr const& operand() const { return a_operand; }

 protected:
  DoubleVariablePtr a_operand;
};

class DoubleEquation : public Double_RelationalConstraint {
 public:
  using Double_RelationalConstraint::Double_RelationalConstraint;
  void propagate(VariableSet& p_queue) override;
};

class DoubleInequation : public Double_RelationalConstraint {
 public:
  using Double_RelationalConstraint::Double_RelationalConstraint;
  void propagate(VariableSet& p_queue) override;
};

// Post the relation in the operand's graph (which propagates at once); the operand must belong
// to a graph.
void postEquation(DoubleVariablePtr const& p_operand);
void postInequation(DoubleVariablePtr const& p_operand);

}  // namespace continuous
}  // namespace constraint
