#include "extrafield/src/report/Record.h"

#include "common/core/TW_error.h"

namespace extrafields {
namespace report {

Values const* Record::values(Filter const* p_filter) const {
  for (auto const& l_entry : a_values)
    if (l_entry.first == p_filter) return &l_entry.second;
  return nullptr;
}

Values& Record::valuesOf(Filter const* p_filter) {
  for (auto& l_entry : a_values)
    if (l_entry.first == p_filter) return l_entry.second;
  a_values.emplace_back(p_filter, Values());
  return a_values.back().second;
}

bool isBefore(Values const& l_vals1, Values const& l_vals2, std::vector<bool> const& p_orders) {
  // clang-format off
  TW_ASSERT(l_vals1.size() == l_vals2.size());
  TW_ASSERT(l_vals1.size() == p_orders.size());
  // clang-format on
  for (std::size_t l_i = 0; l_i < l_vals1.size(); ++l_i) {
    if (*l_vals1[l_i] < *l_vals2[l_i]) return p_orders[l_i];
    if (*l_vals2[l_i] < *l_vals1[l_i]) return !p_orders[l_i];
  }
  return false;
}

}  // namespace report
}  // namespace extrafields
