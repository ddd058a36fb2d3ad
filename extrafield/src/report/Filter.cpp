/*
 * Passes objects down the filter tree and gathers the answers of a whole branch. offer checks the
 * population and then calls process, which in a super filter offers the same record to each
 * sub-filter, so an object reaches a leaf only if every population on the way contains it.
 */
#include "extrafield/src/report/Filter.h"

#include "attribute/sdk/Population.h"
#include "common/core/TW_error.h"

namespace extrafields {
namespace report {

Filter::~Filter() = default;

boost::optional<std::wstring> Filter::innerExtension() const { return boost::none; }

void Filter::finish(attribute::sdk::Population*) {}

void Filter::offer(CRhinoObject const* p_object, Record& p_record) const {
  TW_ASSERT(a_population);
  if (a_population->contains<1>(p_object)) process(p_object, p_record);
}

boost::optional<std::wstring> Filter::extension() const {
  // A header that names no extension counts like a missing header, and the search goes on inside
  // the filter.
  if (a_header && a_header->a_extension) return a_header->a_extension;
  return innerExtension();
}

void Filter::setPopulation(attribute::sdk::Population* p_population) {
  TW_ASSERT(!a_population);
  a_population = p_population;
  // Runs after the population is stored, so an override can already rely on a_population.
  finish(p_population);
}

// The population is assigned directly because setPopulation would run finish again. The copy
// points to the same population but gets sub-filters of its own.
std::shared_ptr<Filter> SuperFilter::clone() const {
  auto l_copy = std::make_shared<SuperFilter>(FilterList());
  l_copy->a_population = a_population;
  l_copy->a_header = a_header;
  l_copy->a_footer = a_footer;
  for (auto const& l_filter : a_filters) l_copy->a_filters.push_back(l_filter->clone());
  return l_copy;
}

bool SuperFilter::hasOutput(Records const& p_records) const {
  for (auto const& l_filter : a_filters)
    if (l_filter->hasOutput(p_records)) return true;
  return false;
}

void SuperFilter::sortRecords(Records& p_records) const {
  for (auto const& l_filter : a_filters) l_filter->sortRecords(p_records);
}

boost::optional<std::wstring> SuperFilter::innerExtension() const {
  // Asks extension, not innerExtension, so a sub-filter's own header comes before anything nested
  // in it.
  for (auto const& l_filter : a_filters)
    if (auto l_extension = l_filter->extension()) return l_extension;
  return boost::none;
}

void SuperFilter::process(CRhinoObject const* p_object, Record& p_record) const {
  for (auto const& l_filter : a_filters) l_filter->offer(p_object, p_record);
}

}  // namespace report
}  // namespace extrafields
