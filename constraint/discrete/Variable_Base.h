#pragma once
// A discrete variable as the graph sees it: status, driving flag, graph and constraints.
// Variables are owned by their owner and must outlive the graph; a variable destroyed while
// constraints still refer to it detaches itself from them and traces the broken rule
// ("a_constraints.empty()").

#include "constraint/AbstractVariable.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <list>

namespace constraint {
namespace discrete {

class Graph;
class BinaryConstraint_Base;

// The state of the search for one variable.
class ValueChooserHelper_Base {
 public:
  virtual ~ValueChooserHelper_Base();
};

class Variable_Base : public AbstractVariable {
 public:
  enum { k_Free = 0, k_Set = 1, k_Chosen = 2 };

  // A driving variable's domain restricts its neighbours even while it has no value.
  explicit Variable_Base(bool p_driving);
  Variable_Base(Variable_Base const&) = delete;
  Variable_Base& operator=(Variable_Base const&) = delete;
  ~Variable_Base() override;

  // Takes the next untried value of the chooser and makes it the variable's value.
  virtual void choose(ValueChooserHelper_Base& p_chooser) = 0;
  virtual boost::shared_ptr<ValueChooserHelper_Base> makeChooser() = 0;
  // The number of values in the current domain.
  virtual std::size_t size() const = 0;
  // Records the current value as tried.
  virtual void reject(ValueChooserHelper_Base& p_chooser) = 0;
  // The current domain was changed by propagation.
  virtual void domainChanged() = 0;
  // A value was chosen.
  virtual void valueAssigned() = 0;
  // Current domain := initial domain.
  virtual void restoreDomain();
  // Initial domain := current domain.
  virtual void commitDomain();

  int status() const { return a_status; }
  void setStatus(int p_status) {
    a_status = p_status;
    touched();
  }
  bool isDriving() const { return a_driving; }
  Graph* graph() const { return a_graph; }
  std::list<BinaryConstraint_Base*> const& constraints() const { return a_constraints; }

  void addConstraint(BinaryConstraint_Base* p_constraint);
  void removeConstraint(BinaryConstraint_Base* p_constraint);

 protected:
  friend class Graph;
  // The domain, the status or the value changed: the graph propagates from this variable next
  // time. Changes made other than through the operations of the variable classes are not seen.
  void touched();

  int a_status = k_Free;
  bool a_driving;
  Graph* a_graph = nullptr;
  std::list<BinaryConstraint_Base*> a_constraints;
  std::size_t a_vertex = 0;  // in a_graph
};

}  // namespace discrete
}  // namespace constraint
