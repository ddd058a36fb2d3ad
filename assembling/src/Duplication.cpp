// Identifiers of pasted objects.
#include "State.h"
#include "common/core/TW_error.h"

namespace assembling {

void addDuplicatedId(std::pair<ON_UUID, ON_UUID> const& p_ids) {
  detail::state()->a_Ids.insert(p_ids);
}

void duplicateOf(ON_UUID& p_id) {
  auto const& a_Ids = detail::state()->a_Ids;
  auto l_it = a_Ids.find(p_id);
  // Checked before p_id is overwritten, so a failed lookup leaves it unchanged; while pasting,
  // restorePendingLinks turns the failure into a false result.
  TW_ASSERT(l_it != a_Ids.end());
  p_id = l_it->second;
}

void clearDuplicatedIds() { detail::state()->a_Ids.clear(); }

}  // namespace assembling
