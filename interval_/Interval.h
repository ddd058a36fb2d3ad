#pragma once
// The closed interval of doubles used by every interval list.
// Arithmetic on it rounds outward; each operation sets the processor's rounding mode for its own
// computation and restores the mode it found on every exit, also when it throws.
// Under the strict checking policy no empty interval exists: building one with lower > upper or
// with a NaN bound throws std::runtime_error "boost::interval: empty interval created".

#include <boost/numeric/interval.hpp>

namespace interval_ {

typedef boost::numeric::interval<double, boost::numeric::interval_lib::policies<
                                             boost::numeric::interval_lib::rounded_math<double>,
                                             boost::numeric::interval_lib::checking_strict<double>>>
    Interval;

}  // namespace interval_
