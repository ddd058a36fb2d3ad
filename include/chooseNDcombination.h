#pragma once
// The choice of one allowed combination of new nominal diameters: a dialog with one row per
// diameter being replaced, each a drop-down of the new diameters that the other rows' choices
// still allow. OK is enabled once every row has a choice.

#include <exception>
#include <list>
#include <stdexcept>

#include "NDcombination.h"
#include "nominalSize/Key.h"

namespace tw {

// The designer cancelled.
class CancelNDcombinationChoice : public std::exception {};

// The dialog has rows for this many diameters.
int const g_NDcombinationRows = 8;

// A relation over more keys than the dialog has rows: "At most 8 diameters can be replaced at
// once; the selection holds N."
class TooManyNDkeys : public std::runtime_error {
 public:
  explicit TooManyNDkeys(std::size_t p_count);
};

// One new diameter per key of the set, in key order. The set must outlive the call.
std::list<nominalSize::Key> chooseNDcombination(NDcombination const& p_combinations);

}  // namespace tw
