#pragma once
// The four operations on interval lists: the set of results of the operation on one point of
// each operand, enclosed with outward rounding, as a list. An empty operand gives an empty result.
// A divisor interval equal to [0, 0] throws std::runtime_error "boost::interval: empty interval
// created"; a divisor interval holding 0 gives up to two unbounded parts.

#include "interval_/IntervalList.h"

namespace interval_ {

IntervalList operator+(IntervalList const& p_a, IntervalList const& p_b);
IntervalList operator+(double p_x, IntervalList const& p_b);
IntervalList operator+(IntervalList const& p_a, double p_x);

IntervalList operator-(IntervalList const& p_a, IntervalList const& p_b);
IntervalList operator-(IntervalList const& p_a, double p_x);
IntervalList operator-(double p_x, IntervalList const& p_b);

IntervalList operator*(IntervalList const& p_a, IntervalList const& p_b);
IntervalList operator*(double p_x, IntervalList const& p_b);
IntervalList operator*(IntervalList const& p_a, double p_x);

IntervalList operator/(IntervalList const& p_a, IntervalList const& p_b);

}  // namespace interval_
