/*
 * Finds which tappings of a class fit on a pipe, for each branch size and table angle, and keeps
 * the results. TappingCandidates holds one TappingByND for each pipe, and that object holds one
 * map from angle to tapping for each branch size, filled on first request. The free functions
 * build such a map and read from it.
 */
#include <algorithm>

#include "ConnectionCircle.h"
#include "PipeUD.h"
#include "TappingCandidates.h"
#include "common/core/TW_error.h"
#include "on/Line.h"
#include "tapping/Class.h"
#include "tapping/Tapping.h"

namespace tw {

// The pipe needs at least one connection circle, since front() of an empty list is undefined.
// a_pipeEnd must be declared before a_mainND, which is read through it.
TappingByND::TappingByND(PipeUD const* p_pipe, tapping::Class const* p_class, hostkit::Doc& p_doc)
    : a_pipeEnd(p_pipe->get_ccs().front()),
      a_mainND(a_pipeEnd->circle.a_nd),
      a_axis(p_pipe->axis()),
      a_class(p_class),
      a_doc(p_doc) {}

TappingsByAngle const& TappingByND::get(nominalSize::Key const& p_branch) {
  auto const l_it = a_tappings.find(p_branch);
  if (l_it != a_tappings.end()) return l_it->second;
  // The pipe's length counts at the first request for a size; later calls return the stored map.
  TappingsByAngle l_map = tappingsByAngle(a_pipeEnd, p_branch, a_axis->length(), a_class, a_doc);
  return a_tappings.emplace(p_branch, std::move(l_map)).first->second;
}

TappingCandidates::TappingCandidates(tapping::Class const* p_class, hostkit::Doc& p_doc)
    : a_class(p_class), a_doc(p_doc) {}

TappingByND& TappingCandidates::byND(PipeUD const* p_pipe) {
  pipingStandard::pipe::Class* const l_pipeClass = p_pipe->pipeClass();
  auto const l_it = a_byPipe.find(p_pipe);
  if (l_it != a_byPipe.end()) return l_it->second;
  return a_byPipe.emplace(p_pipe, TappingByND(p_pipe, a_class->asClass(l_pipeClass), a_doc))
      .first->second;
}

double minimumTappingLength(TappingsByAngle const& p_map) {
  // Tells the first non-null entry from the start value 0, which would otherwise win each minimum;
  // the assertion below also uses it to require that one entry was found.
  bool l_first = true;
  double l_return = 0;
  for (auto const& l_entry : p_map) {
    if (!l_entry.second) continue;
    tapping::Lengths const& l_lengths = l_entry.second->lengths();
    double const l_shorter = std::min(l_lengths.L1(), l_lengths.L2());
    l_return = l_first ? l_shorter : std::min(l_return, l_shorter);
    l_first = false;
  }
  // clang-format off
  TW_ASSERT(!l_first);
  TW_ASSERT(l_return >= 0.);
  // clang-format on
  return l_return;
}

boost::shared_ptr<tapping::Tapping> tappingAtAngle(TappingsByAngle const& p_map, double p_angle) {
  auto const l_it = p_map.find(p_angle);
  return l_it == p_map.end() ? boost::shared_ptr<tapping::Tapping>() : l_it->second;
}

TappingsByAngle tappingsByAngle(ConnectionCircle* p_pipeEnd, nominalSize::Key const& p_branch,
                                double p_length, tapping::Class const* p_class,
                                hostkit::Doc& p_doc) {
  TappingsByAngle l_map;
  nominalSize::Key const& l_main = p_pipeEnd->circle.a_nd;
  if (!p_class->acceptsBranchPipeClass(p_pipeEnd->get_element()->get_pipeClass()) ||
      !p_class->acceptsKeys(l_main, p_branch))
    return l_map;
  for (double const l_angle : p_class->angleTable(l_main, p_branch)) {
    boost::shared_ptr<tapping::Tapping> const l_tapping(
        p_class->newTapping(p_pipeEnd, p_pipeEnd->circle.center(), p_branch, p_doc));
    l_tapping->setAngle(l_angle);
    tapping::Lengths const& l_lengths = l_tapping->lengths();
    // The pipe must be strictly longer than both lengths together: L1 = 40 and L2 = 60 need more
    // than 100.
    if (p_length > l_lengths.L1() + l_lengths.L2())
      l_map.emplace_hint(l_map.end(), l_angle, l_tapping);
  }
  return l_map;
}

}  // namespace tw
