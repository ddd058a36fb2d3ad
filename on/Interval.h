#pragma once
// The closed interval of doubles used by boxes and by the 3-D line pieces: outward rounding and
// strict checking (an empty interval cannot be built: "boost::interval: empty interval created").

#include <boost/numeric/interval.hpp>

namespace on {

typedef boost::numeric::interval<double, boost::numeric::interval_lib::policies<
                                             boost::numeric::interval_lib::rounded_math<double>,
                                             boost::numeric::interval_lib::checking_strict<double>>>
    Interval;

}  // namespace on
