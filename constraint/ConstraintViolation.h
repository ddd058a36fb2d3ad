#pragma once
// A value or bound that a variable's domain cannot take; thrown by both solvers. No text.

#include <exception>

namespace constraint {

class ConstraintViolation : public std::exception {};

}  // namespace constraint
