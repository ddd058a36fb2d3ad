#pragma once
// Dependency bookkeeping of deduced values.
// A Variable_Base knows the computed values that take it as an input (not owned); a
// Deduced_Base owns its inputs and knows whether its kept value is that of the current inputs.
// The inputs of a computed value are fixed at its construction, so the graph stays acyclic.
// Both sides hold a handful of entries each, kept without duplicates in small inline vectors.

#include <boost/container/small_vector.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

namespace deducedVariable {

class Deduced_Base;

class Variable_Base {
 public:
  typedef boost::container::small_vector<Deduced_Base*, 4> Dependents;

  Variable_Base() = default;
  // A copy has no dependents of its own.
  Variable_Base(Variable_Base const&) {}
  Variable_Base& operator=(Variable_Base const&) { return *this; }
  // Dependents still registered are made stale and unusable ("isValid()" on their next read).
  virtual ~Variable_Base();

  // Marks every dependent stale, recursively through the values that were up to date.
  void invalidate();

  Dependents const& dependents() const { return a_dependents; }

 private:
  friend class Deduced_Base;
  Dependents a_dependents;
};

class Deduced_Base : private boost::noncopyable {
 public:
  Deduced_Base() = default;
  virtual ~Deduced_Base();

  // The Variable_Base part of the same object, whose dependents follow this one.
  virtual Variable_Base& variable() = 0;

  void addInput(boost::shared_ptr<Variable_Base> const& p_input);
  // Asserts "l_it != l_last" when p_input is not an input.
  void removeInput(Variable_Base const* p_input);

  bool isValid() const { return a_valid; }
  bool isUpToDate() const { return a_upToDate; }

 protected:
  friend class Variable_Base;
  bool a_valid = true;
  boost::container::small_vector<boost::shared_ptr<Variable_Base>, 4> a_inputs;
  bool a_upToDate = false;
};

}  // namespace deducedVariable
