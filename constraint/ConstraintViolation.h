#pragma once
// A value or bound that a variable's domain cannot take; thrown by both solvers. No text.

#include <cstddef>
#include <exception>
#include <string>

#include "common/core/Translation.h"

namespace constraint {

class ConstraintViolation : public std::exception {};

// A propagation given up before its domains settled (see continuous::Graph); a_steps: the
// bound it reached. The variables' domains still hold every solution.
class PropagationLimit : public std::exception {
 public:
  explicit PropagationLimit(std::size_t p_steps) : a_steps(p_steps) {}
  std::size_t a_steps;
};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<ConstraintViolation> const g_violationText{
    [](ConstraintViolation const&) {
      return std::wstring(L"A value lies outside the domain of its variable.");
    }};
TW_MODULE_LOCAL inline TW_error::TextOf<PropagationLimit> const g_propagationLimitText{
    [](PropagationLimit const& p) {
      return L"The constraints did not settle within " + std::to_wstring(p.a_steps) + L" steps.";
    }};
}  // namespace detail

}  // namespace constraint
