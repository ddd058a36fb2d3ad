#pragma once
// Interval lists as plain (lower, upper) pairs, and the expression of a failed assertion.
#include "common/core/TW_error.h"
#include "interval_/IntervalList.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace solvertest {

typedef std::vector<std::pair<double, double>> Pieces;

inline Pieces V(interval_::IntervalList const& p) {
  Pieces l;
  for (auto const& i : p) l.emplace_back(i.lower(), i.upper());
  return l;
}

// The expression of the assertion p fails, or "<none>".
inline std::wstring assertionOf(std::function<void()> const& p) {
  try {
    p();
  } catch (TW_error::TW_Exception const& e) {
    return e.expression();
  }
  return L"<none>";
}

}  // namespace solvertest
