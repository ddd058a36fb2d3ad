#pragma once
// A value or bound that a variable's domain cannot take; thrown by both solvers. No text.

#include <exception>
#include <string>

#include "common/core/Translation.h"

namespace constraint {

class ConstraintViolation : public std::exception {};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<ConstraintViolation> const g_violationText{
    [](ConstraintViolation const&) {
      return std::wstring(L"A value lies outside the domain of its variable.");
    }};
}  // namespace detail

}  // namespace constraint
