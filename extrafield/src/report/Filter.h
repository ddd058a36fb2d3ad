#pragma once
// The filters of a report: a tree whose every node takes the objects of one attribute
// population. A super filter passes each object it takes to its sub-filters in template order;
// a repeated filter appends its record line (and its sort keys' values) to the object's record.
//
// A filter is built by the parser, gets its header and footer, then its population once; that
// binds it (sort keys, computed attributes, attribute items) and it does not change after.
// Filters are held by shared pointers; a report works on its own copy (clone).
#include <list>
#include <memory>
#include <string>

#include <boost/optional.hpp>

#include "extrafield/src/report/Header.h"
#include "extrafield/src/report/Record.h"

class CRhinoObject;

namespace attribute {
namespace sdk {
class Population;
}  // namespace sdk
}  // namespace attribute

namespace extrafields {
namespace report {

class Filter {
 public:
  virtual ~Filter();

  // A new filter of the same kind that copies this one.
  virtual std::shared_ptr<Filter> clone() const = 0;
  // Whether the report has anything to write.
  virtual bool hasOutput(Records const& p_records) const = 0;
  // Orders the records by this filter's sort keys (and those of its sub-filters).
  virtual void sortRecords(Records& p_records) const = 0;
  // The extension given inside the filter; the base gives none.
  virtual boost::optional<std::wstring> innerExtension() const;
  // Fills the record of an object that belongs to the filter's population.
  virtual void process(CRhinoObject const* p_object, Record& p_record) const = 0;
  // Completes the filter once its population is known; the base does nothing.
  virtual void finish(attribute::sdk::Population* p_population);

  // Processes the object when the population and every one above it contain it (the
  // population must be set: assertion "a_population"). NoValue passes.
  void offer(CRhinoObject const* p_object, Record& p_record) const;
  // The header's extension, else the inner one.
  boost::optional<std::wstring> extension() const;
  // Once (assertion "!a_population"), then finish.
  void setPopulation(attribute::sdk::Population* p_population);
  void setHeader(boost::optional<Header> const& p) { a_header = p; }
  void setFooter(boost::optional<Footer> const& p) { a_footer = p; }

  attribute::sdk::Population* a_population = nullptr;
  boost::optional<Header> a_header;
  boost::optional<Footer> a_footer;

 protected:
  Filter() = default;
  Filter(Filter const&) = default;
  Filter& operator=(Filter const&) = delete;
};

class SuperFilter final : public Filter {
 public:
  typedef std::list<std::shared_ptr<Filter>> FilterList;

  explicit SuperFilter(FilterList const& p_filters) : a_filters(p_filters) {}

  // Clones every sub-filter.
  std::shared_ptr<Filter> clone() const override;
  // Some sub-filter has output (asked in order).
  bool hasOutput(Records const& p_records) const override;
  // Every sub-filter sorts the list in turn: the last one with keys gives the primary order.
  void sortRecords(Records& p_records) const override;
  // The first sub-filter's extension, in order, that gives one.
  boost::optional<std::wstring> innerExtension() const override;
  // Offers the object and the same record to every sub-filter, in order.
  void process(CRhinoObject const* p_object, Record& p_record) const override;

  FilterList a_filters;
};

}  // namespace report
}  // namespace extrafields
