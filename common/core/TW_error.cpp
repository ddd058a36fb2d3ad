/*
 * Stores the expression, file and line of a failed check as owned strings and joins them into one
 * message on request.
 */
#include "common/core/TW_error.h"

namespace TW_error {

TW_Exception::TW_Exception(wchar_t const* p_expression, wchar_t const* p_file, int p_line)
    : std::exception(), a_expression(p_expression), a_file(p_file), a_line(p_line) {}

TW_Exception::~TW_Exception() = default;

std::wstring TW_Exception::message() const {
  return L"Assertion failed in file '" + a_file + L"', line " + std::to_wstring(a_line) + L" : " +
         a_expression;
}

}  // namespace TW_error
