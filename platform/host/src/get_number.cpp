/*
 * Registers a number option on a getter and takes typed text into it. The option keeps the
 * caller's pointer and limits, and takeNumber writes through that pointer only once each check has
 * passed.
 */
#include "get_number.h"

#include <platform/host/script.h>

#include <cmath>

int CRhinoGet::AddCommandOptionNumber(CRhinoCommandOptionName p_name, double* p_value,
                                      const wchar_t*, bool p_integer, double p_lower,
                                      double p_upper) {
  if (!IsValidOptionName(p_name.m_english_option_name) || !p_value) return 0;
  CRhinoCommandOption l_option;
  l_option.m_type = CRhinoCommandOption::number_option;
  l_option.m_english_name = p_name.m_english_option_name;
  l_option.m_local_name = p_name.m_local_option_name;
  l_option.m_number_value = p_value;
  l_option.m_number_integer = p_integer;
  l_option.m_number_lower = p_lower;
  l_option.m_number_upper = p_upper;
  // One-based, so the first option gets 1 and 0 is left to mean that the option was refused.
  l_option.m_option_index = static_cast<int>(a_options.size()) + 1;
  a_options.push_back(l_option);
  return l_option.m_option_index;
}

namespace pf {

bool takeNumber(CRhinoCommandOption& p_option, const std::wstring& p_text) {
  double l_number = 0;
  if (!parseNumber(p_text, l_number)) return false;
  if (p_option.m_number_integer && l_number != std::floor(l_number)) return false;
  // Limits are inclusive, and an unset one is skipped: with lower 1 and upper unset, 1 and 500
  // pass but 0.5 does not.
  if (p_option.m_number_lower != ON_UNSET_VALUE && l_number < p_option.m_number_lower) return false;
  if (p_option.m_number_upper != ON_UNSET_VALUE && l_number > p_option.m_number_upper) return false;
  *p_option.m_number_value = l_number;
  return true;
}

}  // namespace pf
