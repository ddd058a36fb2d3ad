#pragma once
// The runs of a bench plug-in's timed commands, which print "seconds S objects M" (S the
// processor time of the timed work, M the live objects after it; benchCommand::printTime), and
// a measured run against its bare one by turns (paired.h):
//
//   benchTimed::pairedRuns(p_state, [] { return run("-_TWB_Timed \"-_TW_X\"\n"); },
//                          [] { return run("-_TWB_BareX\n"); });
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "benchHost.h"
#include "paired.h"

namespace benchTimed {

using benchHost::Timing;
using benchHost::timingOf;

// Both sides timed on the same work, which must leave the same number of objects.
template <class Measured, class Bare>
void pairedRuns(benchmark::State& p_state, Measured const& p_measured, Bare const& p_bare) {
  int l_measuredObjects = -1;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        Timing const l_timing = timingOf(p_measured());
        l_measuredObjects = l_timing.a_objects;
        return l_timing.a_seconds;
      },
      [&] {
        Timing const l_timing = timingOf(p_bare());
        if (l_timing.a_objects != l_measuredObjects)
          throw std::runtime_error("the command left " + std::to_string(l_measuredObjects) +
                                   " objects, the bare work " + std::to_string(l_timing.a_objects));
        return l_timing.a_seconds;
      });
}

}  // namespace benchTimed
