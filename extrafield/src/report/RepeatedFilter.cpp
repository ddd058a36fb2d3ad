/*
 * Makes the record lines of one filter and puts them in order. finish() comes first: it resolves
 * the header's sort keys, creates its computed attributes and binds the items. process() then
 * appends an object's line to its record and stores the key values under this filter's address,
 * where sortRecords() looks them up afterwards, so both must run on the same filter object.
 */
#include "extrafield/src/report/RepeatedFilter.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <boost/lambda/lambda.hpp>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Formula.h"
#include "attribute/sdk/OperationType.h"
#include "attribute/sdk/Population.h"
#include "common/core/TW_error.h"

namespace extrafields {
namespace report {

namespace {

template <class Action>
using OperationLookupFailure =
    instance::detail::indexed_lookup_failure<attribute::sdk::OperationType<Action>,
                                             attribute::sdk::TypePair>;

// The computed attribute of the directive, created in the population; its errors carry the
// directive's place.
attribute::sdk::ComputedAttribute* create(ComputedAttribute const& p_computed,
                                          attribute::sdk::Population* p_population) {
  using namespace boost::lambda;
  // One message serves all four operations, since the failure types tell only which action found
  // no match for its operand types.
  std::wstring const l_combine = L"The formula of computed attribute '" + p_computed.a_name +
                                 L"' combines values that cannot be combined.";
  try {
    return new attribute::sdk::ComputedAttribute(p_computed.a_name, p_population,
                                                 p_computed.a_formula.create(p_population));
  } catch (boost::exception& l_error) {
    // Caught by reference, so the place is added to the exception in flight and the bare throw
    // passes that same object on.
    l_error << TemplatePosition(p_computed.a_position);
    throw;
  } catch (OperationLookupFailure<plus_action> const&) {
    throw Error(l_combine, p_computed.a_position);
  } catch (OperationLookupFailure<minus_action> const&) {
    throw Error(l_combine, p_computed.a_position);
  } catch (OperationLookupFailure<multiply_action> const&) {
    throw Error(l_combine, p_computed.a_position);
  } catch (OperationLookupFailure<divide_action> const&) {
    throw Error(l_combine, p_computed.a_position);
  }
}

}  // namespace

// Copies the results of finish() instead of running it again: the items are shared and already
// bound, and a second bind() would trip the assertion in RepeatedAttribute.
std::shared_ptr<Filter> RepeatedFilter::clone() const {
  auto l_copy = std::make_shared<RepeatedFilter>(a_items);
  l_copy->a_population = a_population;
  l_copy->a_header = a_header;
  l_copy->a_footer = a_footer;
  l_copy->a_sortKeys = a_sortKeys;
  l_copy->a_computed = a_computed;
  return l_copy;
}

bool RepeatedFilter::hasOutput(Records const& p_records) const { return !p_records.empty(); }

void RepeatedFilter::sortRecords(Records& p_records) const {
  if (a_sortKeys.empty()) return;
  std::vector<bool> l_orders;
  for (auto const& l_key : a_sortKeys) l_orders.push_back(l_key.a_ascending);
  // The records with this filter's keys, sorted, then the others in their order. The key
  // values of the n-th keyed record stand at n * count in one array, read once; a key whose
  // every value orders as a number is compared by these numbers.
  std::size_t const l_count = l_orders.size();
  std::vector<SortValue> l_keys;
  l_keys.reserve(l_count * p_records.size());
  std::vector<bool> l_numbers(l_count, true);
  std::vector<std::size_t> l_keyed;
  std::vector<std::size_t> l_others;
  for (std::size_t l_at = 0; l_at < p_records.size(); ++l_at) {
    if (Values const* const l_values = p_records[l_at].values(this)) {
      // Holds only if process() ran exactly once for the object and got through all the keys; a
      // second run would append another set of values.
      TW_ASSERT(l_values->size() == l_count);
      for (std::size_t l_k = 0; l_k < l_count; ++l_k) {
        double l_number = 0.;
        if (!(*l_values)[l_k]->orderNumber(l_number)) l_numbers[l_k] = false;
        // The pointer refers to a value the record owns, so no record is moved until the sort is
        // done.
        l_keys.push_back({l_number, (*l_values)[l_k].get()});
      }
      l_keyed.push_back(l_at);
    } else {
      l_others.push_back(l_at);
    }
  }
  // With two keys, entries 0, 2, 4 belong to the first and 1, 3, 5 to the second. One value
  // without an order number keeps its whole key compared by value, so the two kinds never mix
  // within a key.
  for (std::size_t l_n = 0; l_n < l_keys.size(); ++l_n)
    if (l_numbers[l_n % l_count]) l_keys[l_n].a_value = nullptr;
  std::vector<std::size_t> l_order(l_keyed.size());
  for (std::size_t l_n = 0; l_n < l_order.size(); ++l_n) l_order[l_n] = l_n;
  // Stable, so records with equal keys keep the order in which their objects were offered.
  std::stable_sort(l_order.begin(), l_order.end(), [&](std::size_t p1, std::size_t p2) {
    return isBefore(&l_keys[p1 * l_count], &l_keys[p2 * l_count], l_orders);
  });
  Records l_sorted;
  l_sorted.reserve(p_records.size());
  // l_order holds positions in l_keyed, not in p_records. With l_keyed {0, 2, 3}, l_others {1} and
  // l_order {2, 0, 1}, the result is records 3, 0, 2, 1.
  for (std::size_t const l_n : l_order) l_sorted.push_back(std::move(p_records[l_keyed[l_n]]));
  for (std::size_t const l_at : l_others) l_sorted.push_back(std::move(p_records[l_at]));
  p_records.swap(l_sorted);
}

void RepeatedFilter::process(CRhinoObject const* p_object, Record& p_record) const {
  // The line is made in the kept buffer, then appended at once: one allocation per record. A
  // failing item leaves the texts before it in the record.
  a_line.clear();
  try {
    for (auto const& l_item : a_items) l_item->evaluate(p_object, a_line);
  } catch (...) {
    p_record.a_text += a_line;
    throw;
  }
  p_record.a_text += a_line;
  if (a_sortKeys.empty()) return;
  Values& l_values = p_record.valuesOf(this);
  l_values.reserve(l_values.size() + a_sortKeys.size());
  // Values go in key order, which is how sortRecords() matches them to the ascending flags. A
  // failure is reported at the sort directive's place.
  for (auto const& l_key : a_sortKeys) {
    try {
      l_values.push_back(l_key.a_attribute->typedValue(p_object));
    } catch (...) {
      rethrowForRecord(p_object, l_key.a_position);
    }
  }
}

void RepeatedFilter::finish(attribute::sdk::Population* p_population) {
  if (a_header) {
    if (!a_header->a_group.empty())
      throw Error(L"A group cannot stand in the header of a filter with a record line.",
                  a_header->a_group.front().a_position);
    // The keys are looked up before the computed attributes below are created.
    for (Sort const& l_sort : a_header->a_sort) {
      try {
        a_sortKeys.push_back({p_population->get_attribute(l_sort.a_attribute, false),
                              l_sort.a_ascending, l_sort.a_position});
      } catch (boost::exception& l_error) {
        l_error << TemplatePosition(l_sort.a_position);
        throw;
      }
    }
    for (ComputedAttribute const& l_computed : a_header->a_compute)
      a_computed.push_back(create(l_computed, p_population));
  }
  // Bound last, so that an item can name an attribute computed in this header.
  for (auto const& l_item : a_items) l_item->bind(p_population);
}

}  // namespace report
}  // namespace extrafields
