#pragma once
// Comparing texts that hold computed numbers: equal when their other characters are equal and
// each pair of numbers lies within 10^-9.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace twtest {

// A digit, or a minus sign before one ("half-line" holds no number).
inline bool startsNumber(char const* p) {
  return std::isdigit(static_cast<unsigned char>(p[0])) ||
         (p[0] == '-' && std::isdigit(static_cast<unsigned char>(p[1])));
}

inline bool sameNumbers(std::string const& p_actual, std::string const& p_expected) {
  char const* l_a = p_actual.c_str();
  char const* l_e = p_expected.c_str();
  while (*l_a && *l_e) {
    char* l_aEnd = nullptr;
    char* l_eEnd = nullptr;
    bool const l_aNumber = startsNumber(l_a), l_eNumber = startsNumber(l_e);
    if (l_aNumber && l_eNumber) {
      double const l_x = std::strtod(l_a, &l_aEnd), l_y = std::strtod(l_e, &l_eEnd);
      if (l_aEnd == l_a || l_eEnd == l_e || std::fabs(l_x - l_y) > 1e-9) return false;
      l_a = l_aEnd;
      l_e = l_eEnd;
    } else if (*l_a++ != *l_e++) {
      return false;
    }
  }
  return !*l_a && !*l_e;
}

}  // namespace twtest
