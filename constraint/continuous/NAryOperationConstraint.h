#pragma once
// result = constant (+) v1 (+) v2 ... with (+) addition or multiplication; an inverted variable
// enters through the inverse operation. One constraint per distinct argument set in the process:
// the same sum or product asked for twice gives the same constraint and result variable.

#include "constraint/continuous/Graph.h"
#include "interval_/Arithmetic.h"

#include "common/core/TW_error.h"
#include "common/instance/indexed.h"

#include <boost/make_shared.hpp>

#include <map>
#include <ostream>
#include <utility>

namespace constraint {
namespace continuous {

class NAryOperationConstraint_Base : public Constraint {
 public:
  struct Arguments {
    typedef std::map<DoubleVariablePtr, bool, boost::owner_less<DoubleVariablePtr>> Variables;
    // Each operand variable once, with its inverted flag.
    Variables variables;
    // 0 for sums, 1 for products when there is none.
    double constant = 0.;

    bool operator<(Arguments const& p_other) const;
  };
  typedef Arguments::Variables::value_type Entry;

  explicit NAryOperationConstraint_Base(Arguments const& p_arguments);
  ~NAryOperationConstraint_Base() override;

  void propagate(VariableSet& p_queue) override;
  // The domain that the entry's variable can take from the result and the other operands.
  virtual interval_::IntervalList operandDomain(Entry const& p_entry) const;
  // The domain of the result from the operands.
  virtual interval_::IntervalList resultDomain() const;
  virtual interval_::IntervalList applyConstant(interval_::IntervalList const& p_list,
                                                double p_constant) const = 0;
  virtual interval_::IntervalList apply(interval_::IntervalList const& p_a,
                                        interval_::IntervalList const& p_b) const = 0;
  virtual interval_::IntervalList applyInverse(interval_::IntervalList const& p_a,
                                               interval_::IntervalList const& p_b) const = 0;
  virtual interval_::IntervalList neutral() const = 0;

  Arguments const& arguments() const { return a_arguments; }
  boost::shared_ptr<ResultDoubleVariable> const& result() const { return a_result; }

 protected:
  // Creates the result variable over the computed domain and adds it to the graph of the first
  // operand variable. Called by the concrete constraint's constructor.
  void makeResult();
  // Whether the combination of the other operands leaves the operand unconstrained; may remove
  // from it the pieces that would make the inverse operation fail.
  virtual bool leavesOperandFree(interval_::IntervalList& p_others,
                                 interval_::IntervalList const& p_result) const;

  Arguments a_arguments;
  boost::shared_ptr<ResultDoubleVariable> a_result;
};

std::wostream& operator<<(std::wostream& p_stream,
                          NAryOperationConstraint_Base::Arguments const& p_arguments);

struct plus_action {};
struct minus_action {};
struct multiply_action {};
struct divide_action {};

template <class Action, class InverseAction>
class NAryOperationConstraint;

template <>
class NAryOperationConstraint<plus_action, minus_action>
    : public NAryOperationConstraint_Base,
      public instance::indexed<NAryOperationConstraint<plus_action, minus_action>,
                               NAryOperationConstraint_Base::Arguments> {
 public:
  typedef instance::indexed<NAryOperationConstraint, Arguments> Registry;
  using Registry::Get_Instance;
  explicit NAryOperationConstraint(Arguments const& p_arguments)
      : NAryOperationConstraint_Base(p_arguments), Registry(p_arguments) {
    makeResult();
  }
  interval_::IntervalList applyConstant(interval_::IntervalList const& p_list,
                                        double p_constant) const override {
    return p_list + p_constant;
  }
  interval_::IntervalList apply(interval_::IntervalList const& p_a,
                                interval_::IntervalList const& p_b) const override {
    return p_a + p_b;
  }
  interval_::IntervalList applyInverse(interval_::IntervalList const& p_a,
                                       interval_::IntervalList const& p_b) const override {
    return p_a - p_b;
  }
  interval_::IntervalList neutral() const override {
    return interval_::IntervalList(interval_::Interval(0., 0.));
  }
};

template <>
class NAryOperationConstraint<multiply_action, divide_action>
    : public NAryOperationConstraint_Base,
      public instance::indexed<NAryOperationConstraint<multiply_action, divide_action>,
                               NAryOperationConstraint_Base::Arguments> {
 public:
  typedef instance::indexed<NAryOperationConstraint, Arguments> Registry;
  using Registry::Get_Instance;
  explicit NAryOperationConstraint(Arguments const& p_arguments)
      : NAryOperationConstraint_Base(p_arguments), Registry(p_arguments) {
    makeResult();
  }
  interval_::IntervalList applyConstant(interval_::IntervalList const& p_list,
                                        double p_constant) const override {
    return p_list * p_constant;
  }
  interval_::IntervalList apply(interval_::IntervalList const& p_a,
                                interval_::IntervalList const& p_b) const override {
    return p_a * p_b;
  }
  interval_::IntervalList applyInverse(interval_::IntervalList const& p_a,
                                       interval_::IntervalList const& p_b) const override {
    return p_a / p_b;
  }
  interval_::IntervalList neutral() const override {
    return interval_::IntervalList(interval_::Interval(1., 1.));
  }

 protected:
  bool leavesOperandFree(interval_::IntervalList& p_others,
                         interval_::IntervalList const& p_result) const override;
};

typedef NAryOperationConstraint<plus_action, minus_action> SumConstraint;
typedef NAryOperationConstraint<multiply_action, divide_action> ProductConstraint;

// The result variable of the operation for p_arguments: the registered constraint's, or that of
// a new constraint added to p_graph (which propagates at once).
template <class C>
boost::shared_ptr<ResultDoubleVariable> resultOf(
    NAryOperationConstraint_Base::Arguments const& p_arguments, Graph& p_graph) {
  try {
    return C::Get_Instance(p_arguments)->result();
  } catch (
      instance::detail::indexed_lookup_failure<C, NAryOperationConstraint_Base::Arguments> const&) {
  }
  boost::shared_ptr<C> l_constraint = boost::make_shared<C>(p_arguments);
  VariableSet l_variables;
  l_variables.insert(l_constraint->result());
  for (auto const& l_entry : p_arguments.variables) l_variables.insert(l_entry.first);
  p_graph.addConstraint(l_constraint, l_variables);
  return l_constraint->result();
}

}  // namespace continuous
}  // namespace constraint
