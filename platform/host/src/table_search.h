#pragma once
// Searches of the document's tables (layers, block definitions).
#include <cstddef>
#include <memory>
#include <vector>

namespace pf {

// The index of the first entry p_match accepts (deleted entries left out when p_ignoreDeleted),
// or -1.
template <class Entry, class Match>
int findEntry(const std::vector<std::unique_ptr<Entry>>& p_entries, bool p_ignoreDeleted,
              Match p_match) {
  for (std::size_t l_i = 0; l_i < p_entries.size(); ++l_i) {
    const Entry& l_entry = *p_entries[l_i];
    if ((!p_ignoreDeleted || !l_entry.IsDeleted()) && p_match(l_entry))
      return static_cast<int>(l_i);
  }
  return -1;
}

}  // namespace pf
