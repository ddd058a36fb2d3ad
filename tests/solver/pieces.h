#pragma once
// Interval lists as plain (lower, upper) pairs.
#include "interval_/IntervalList.h"
#include "tests/support/Assertion.h"

#include <utility>
#include <vector>

namespace solvertest {

typedef std::vector<std::pair<double, double>> Pieces;

inline Pieces V(interval_::IntervalList const& p) {
  Pieces l;
  for (auto const& i : p) l.emplace_back(i.lower(), i.upper());
  return l;
}

using twtest::assertionOf;

}  // namespace solvertest
