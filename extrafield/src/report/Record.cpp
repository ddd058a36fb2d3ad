/*
 * Stores sort values per filter, found by the filter's address, and compares two rows of such
 * values.
 */
#include "extrafield/src/report/Record.h"

#include <cstddef>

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
  // Growing the vector can move its entries, so references returned earlier may no longer hold.
  a_values.emplace_back(p_filter, Values());
  return a_values.back().second;
}

namespace {
bool less(SortValue const& p1, SortValue const& p2) {
  if (!p1.a_value) return attribute::sdk::detail::Order<double>::less(p1.a_number, p2.a_number);
  return *p1.a_value < *p2.a_value;
}
}  // namespace

bool isBefore(SortValue const* p_values1, SortValue const* p_values2,
              std::vector<bool> const& p_orders) {
  for (std::size_t l_i = 0; l_i < p_orders.size(); ++l_i) {
    if (less(p_values1[l_i], p_values2[l_i])) return p_orders[l_i];
    // With flags {true, false}, (1, 5) comes before (1, 3): the first key ties, the second is
    // descending.
    if (less(p_values2[l_i], p_values1[l_i])) return !p_orders[l_i];
  }
  return false;
}

}  // namespace report
}  // namespace extrafields
