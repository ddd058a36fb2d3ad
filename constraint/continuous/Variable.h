#pragma once
// Real variables of the continuous solver, with interval-list domains.
// Values are compared with domains under the absolute tolerance AbsoluteTolerance_ (2^-32): a
// value within it of the domain is accepted unchanged; farther out is a ConstraintViolation.
// Variables are held by boost::shared_ptr; each belongs to the one graph it was added to.

#include "constraint/AbstractVariable.h"
#include "constraint/ConstraintViolation.h"
#include "interval_/IntervalList.h"

#include <boost/shared_ptr.hpp>

namespace constraint {
namespace continuous {

class Graph;

// 2^-32
constexpr double AbsoluteTolerance_ = 1. / 4294967296.;

class Variable : public AbstractVariable {
 public:
  enum State { Free = 0, Assigned = 1, Deduced = 2 };

  Variable() = default;
  Variable(Variable const&) = delete;
  Variable& operator=(Variable const&) = delete;
  ~Variable() override;

  State state() const { return a_state; }
  // True when the variable has a value (assigned or deduced).
  bool isAssigned() const { return a_state != Free; }
  // The handle through which the variable was added; null until then.
  Graph* graph() const { return a_graph; }

 protected:
  friend class Graph;
  State a_state = Free;
  Graph* a_graph = nullptr;
};

template <class T>
class SimpleVariable;

template <>
class SimpleVariable<double> : public Variable {
 public:
  // A variable over p_domain, added to p_graph.
  static boost::shared_ptr<SimpleVariable> create(Graph& p_graph,
                                                  interval_::IntervalList const& p_domain);

  // Free, or deduced when the domain already fixes the value; belongs to no graph yet.
  explicit SimpleVariable(interval_::IntervalList const& p_domain);
  ~SimpleVariable() override;

  // Removes the constraints of this variable from its graph and sets both domains to p_domain;
  // an assigned variable keeps its state and value, any other is deduced from the new domain
  // as at construction (free unless it fixes the value).
  virtual void reset(interval_::IntervalList const& p_domain);
  // ConstraintViolation when p is farther than the tolerance from the domain or in a gap.
  virtual void assign(double const& p);
  // Removes the part below p; returns whether the domain changed.
  virtual bool raiseLower(double const& p);
  // Removes the part above p (no tolerance: a lower bound above p is a ConstraintViolation).
  virtual void lowerUpper(double const& p);
  virtual interval_::IntervalList const& domain() const;
  // Keeps the intersection with p_domain (tolerant when the exact one is empty).
  virtual void restrict(interval_::IntervalList const& p_domain);
  // Asserts "isAssigned()".
  virtual double const& value() const;
  // Fixes the value when the domain is narrow enough (absolute width 0, or relatively below 2^-32).
  virtual void deduce();
  // Asserts "!a_domain.empty()".
  virtual void checkDomain() const;

  interval_::IntervalList const& initialDomain() const { return a_initialDomain; }

 protected:
  interval_::IntervalList a_initialDomain;
  interval_::IntervalList a_domain;
  double a_value = 0.;
};

class NAryOperationConstraint_Base;

// The result of one n-ary operation constraint; may outlive it.
class ResultDoubleVariable : public SimpleVariable<double> {
 public:
  explicit ResultDoubleVariable(interval_::IntervalList const& p_domain)
      : SimpleVariable<double>(p_domain) {}
  NAryOperationConstraint_Base* a_constraint = nullptr;
};

typedef boost::shared_ptr<SimpleVariable<double>> DoubleVariablePtr;

}  // namespace continuous
}  // namespace constraint
