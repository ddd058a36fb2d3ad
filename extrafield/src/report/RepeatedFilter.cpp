#include "extrafield/src/report/RepeatedFilter.h"

#include <algorithm>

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
  std::wstring const l_combine = L"The formula of computed attribute '" + p_computed.a_name +
                                 L"' combines values that cannot be combined.";
  try {
    return new attribute::sdk::ComputedAttribute(p_computed.a_name, p_population,
                                                 p_computed.a_formula.create(p_population));
  } catch (boost::exception& l_error) {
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
  // The records with this filter's keys, sorted, then the others in their order.
  typedef std::pair<Values const*, Records::iterator> Entry;
  std::vector<Entry> l_keyed;
  std::vector<Records::iterator> l_others;
  for (auto l_it = p_records.begin(); l_it != p_records.end(); ++l_it) {
    if (Values const* const l_values = l_it->values(this))
      l_keyed.emplace_back(l_values, l_it);
    else
      l_others.push_back(l_it);
  }
  std::stable_sort(l_keyed.begin(), l_keyed.end(), [&l_orders](Entry const& p1, Entry const& p2) {
    return isBefore(*p1.first, *p2.first, l_orders);
  });
  Records l_sorted;
  for (Entry const& l_entry : l_keyed) l_sorted.splice(l_sorted.end(), p_records, l_entry.second);
  for (auto const& l_it : l_others) l_sorted.splice(l_sorted.end(), p_records, l_it);
  p_records.swap(l_sorted);
}

void RepeatedFilter::process(CRhinoObject const* p_object, Record& p_record) const {
  p_record.a_texts.reserve(p_record.a_texts.size() + a_items.size());
  for (auto const& l_item : a_items) l_item->evaluate(p_object, p_record.a_texts);
  if (a_sortKeys.empty()) return;
  Values& l_values = p_record.valuesOf(this);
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
  for (auto const& l_item : a_items) l_item->bind(p_population);
}

}  // namespace report
}  // namespace extrafields
