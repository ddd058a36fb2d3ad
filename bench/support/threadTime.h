#pragma once
// The processor time of the calling thread (system time included), steadier than the wall
// clock on a shared machine.
//
//   double const l_seconds = benchTime::seconds([&] { work(); });
#include <time.h>

namespace benchTime {

inline double threadSeconds() {
  timespec l_now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &l_now);
  return static_cast<double>(l_now.tv_sec) + 1e-9 * static_cast<double>(l_now.tv_nsec);
}

// The processor time of p_work.
template <class Work>
double seconds(Work&& p_work) {
  double const l_start = threadSeconds();
  p_work();
  return threadSeconds() - l_start;
}

}  // namespace benchTime
