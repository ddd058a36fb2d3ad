#pragma once
// The record of one host object while a report runs: the text written for it and, for every
// filter with sort keys that processed it, that filter's key values. Records live for one run.
#include <string>
#include <utility>
#include <vector>

#include "attribute/sdk/TypedValue.h"

namespace extrafields {
namespace report {

class Filter;

typedef std::vector<attribute::sdk::TypedValuePtr> Values;

struct Record {
  // The texts of its record lines, in order, with nothing between them.
  std::wstring a_text;
  // Per sorting filter, in the order the filters processed the object.
  std::vector<std::pair<Filter const*, Values>> a_values;

  // The key values that p_filter appended, or null when it did not process the object.
  Values const* values(Filter const* p_filter) const;
  // The key values of p_filter, made empty on first use.
  Values& valuesOf(Filter const* p_filter);
};

// Every record of one report, in the order their objects were offered.
typedef std::vector<Record> Records;

// A key value read once for a sort: its order number when the values of its key order as
// numbers (the value then null), else the value.
struct SortValue {
  double a_number;
  attribute::sdk::TypedValue const* a_value;
};

// The strict order of two records' key values under the keys' ascending flags: the first key
// that differs decides; equal values give false. Both arrays hold one value per flag, and the
// values of one key are both numbers or both not.
bool isBefore(SortValue const* p_values1, SortValue const* p_values2,
              std::vector<bool> const& p_orders);

}  // namespace report
}  // namespace extrafields
