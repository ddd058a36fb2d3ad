#pragma once
// The record of one host object while a report runs: the texts written for it and, for every
// filter with sort keys that processed it, that filter's key values. Records live for one run.
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "attribute/sdk/TypedValue.h"

namespace extrafields {
namespace report {

class Filter;

typedef std::vector<attribute::sdk::TypedValuePtr> Values;

struct Record {
  // Written in order, with nothing between them.
  std::vector<std::wstring> a_texts;
  // Per sorting filter, in the order the filters processed the object.
  std::vector<std::pair<Filter const*, Values>> a_values;

  // The key values that p_filter appended, or null when it did not process the object.
  Values const* values(Filter const* p_filter) const;
  // The key values of p_filter, made empty on first use.
  Values& valuesOf(Filter const* p_filter);
};

// Every record of one report, in the order their objects were offered.
typedef std::list<Record> Records;

// The strict order of two records' key values under the keys' ascending flags: the first key
// that differs decides; equal values give false. Both lists hold one value per flag
// (assertions "l_vals1.size() == l_vals2.size()" and "l_vals1.size() == p_orders.size()").
bool isBefore(Values const& l_vals1, Values const& l_vals2, std::vector<bool> const& p_orders);

}  // namespace report
}  // namespace extrafields
