/*
 * Keeps the attributes declared for a group of objects and finds them by name, falling back on the
 * super population. The map holds plain pointers and owns none of the attributes.
 * DuplicateAttribute doubles as exception and collector: add_attribute throws it with one name,
 * and Merge gathers the caught ones into a single report.
 */
#include "attribute/sdk/Population.h"

#include "attribute/sdk/Attribute.h"

namespace attribute {
namespace sdk {

Population::Population(std::wstring const& p_name, Population const* p_super)
    : instance::indexed<Population, std::wstring, 1, 0>(p_name), a_super(p_super) {}

Population::~Population() { a_attributes.clear(); }

void Population::add_attribute(Attribute* p_attribute) {
  // emplace does not overwrite, so the first declaration stays. Only this population's own map is
  // asked: a name known to the super population may be declared again, and get_attribute then
  // finds the nearer one.
  bool const l_inserted = a_attributes.emplace(p_attribute->get_name(), p_attribute).second;
  if (!l_inserted) throw DuplicateAttribute(get_name(), p_attribute->get_name());
}

Attribute const* Population::get_attribute(std::wstring const& p_name, bool p_nothrow) const {
  auto const l_it = a_attributes.find(p_name);
  if (l_it != a_attributes.end()) return l_it->second;
  if (a_super) return a_super->get_attribute(p_name, p_nothrow);
  if (p_nothrow) return nullptr;
  throw MissingAttribute(this, p_name);
}

// Covers direct and remote super populations but not the population itself; a null p yields true,
// since the chain ends in null.
bool Population::isIncludedBy(Population const* p) const {
  Population const* const l_super = a_super;
  if (p == l_super) return true;
  return l_super && l_super->isIncludedBy(p);
}

GlobalPopulation::GlobalPopulation() : Population(L"Global", nullptr) {}

GlobalPopulation::~GlobalPopulation() = default;

bool GlobalPopulation::accepts(CRhinoObject const*) const { return true; }

UdPopulation_Base::UdPopulation_Base(std::wstring const& p_name, Population const* p_super)
    : Population(p_name, p_super), UdRegistry(p_name) {}

UdPopulation_Base::~UdPopulation_Base() = default;

DuplicateAttribute::DuplicateAttribute(std::wstring const& p_population,
                                       std::wstring const& p_attribute) {
  a_names[p_population].insert(p_attribute);
}

void DuplicateAttribute::merge(DuplicateAttribute const& p_other) {
  for (auto const& l_entry : p_other.a_names)
    a_names[l_entry.first].insert(l_entry.second.begin(), l_entry.second.end());
}

void DuplicateAttribute::Merge(boost::optional<DuplicateAttribute>& p_accumulator,
                               DuplicateAttribute const& p_caught) {
  // The first duplicate caught fills the accumulator, so one that is still empty means that none
  // was merged.
  if (p_accumulator)
    p_accumulator->merge(p_caught);
  else
    p_accumulator = p_caught;
}

std::wstring DuplicateAttribute::msg() const {
  std::wstring l_text = L"Duplicate attributes found:";
  for (auto const& l_entry : a_names) {
    l_text += L"\n\t" + l_entry.first;
    for (auto const& l_name : l_entry.second) l_text += L"\n\t\t" + l_name;
  }
  return l_text;
}

}  // namespace sdk
}  // namespace attribute
