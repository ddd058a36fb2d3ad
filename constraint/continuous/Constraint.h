#pragma once
// The base of every continuous constraint and the propagation queue.

#include "constraint/continuous/Variable.h"

#include <boost/smart_ptr/owner_less.hpp>

#include <set>

namespace constraint {
namespace continuous {

// Variables ordered by the identity of their shared ownership.
typedef std::set<boost::shared_ptr<Variable>, boost::owner_less<boost::shared_ptr<Variable>>>
    VariableSet;

class Constraint {
 public:
  virtual ~Constraint() = default;
  // Narrows the domains of the constraint's variables from the others (or checks the values of
  // those that have one) and inserts every variable it changed into p_queue. Throws
  // ConstraintViolation (or the assertion exception) when the constraint cannot hold.
  virtual void propagate(VariableSet& p_queue) = 0;
};

}  // namespace continuous
}  // namespace constraint
