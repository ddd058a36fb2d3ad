#pragma once
// The filter that holds a record line.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "extrafield/src/report/Filter.h"
#include "extrafield/src/report/Repeated.h"

namespace attribute {
namespace sdk {
class Attribute;
class ComputedAttribute;
}  // namespace sdk
}  // namespace attribute

namespace extrafields {
namespace report {

typedef std::vector<std::shared_ptr<Repeated>> RepeatedList;

class RepeatedFilter final : public Filter {
 public:
  struct SortKey {
    attribute::sdk::Attribute const* a_attribute;
    bool a_ascending;
    Position a_position;
  };

  explicit RepeatedFilter(RepeatedList const& p_items) : a_items(p_items) {}

  // Shares the items (already bound) with this filter.
  std::shared_ptr<Filter> clone() const override;
  // Some record is left.
  bool hasOutput(Records const& p_records) const override;
  // A stable sort by the keys; records this filter did not process keep their order after the
  // others.
  void sortRecords(Records& p_records) const override;
  // Appends the items' texts, then one value per sort key. NoValue leaves at once.
  void process(CRhinoObject const* p_object, Record& p_record) const override;
  // Resolves the sort keys (MissingAttribute), creates the computed attributes in the
  // population (DuplicateAttribute, MissingAttribute, Error for operands that cannot be
  // combined), then binds the items. A group in the header is an Error. Every error carries
  // the place of its directive.
  void finish(attribute::sdk::Population* p_population) override;

  RepeatedList a_items;
  std::vector<SortKey> a_sortKeys;
  // Registered in the population, which keeps them until the process ends.
  std::vector<attribute::sdk::ComputedAttribute*> a_computed;

 private:
  // The record line being made; each copy of the filter has its own.
  mutable std::wstring a_line;
};

}  // namespace report
}  // namespace extrafields
