/*
 * Finds the attribute that plays a given role, such as label, for an object. Each
 * AttrByPopStereotype maps populations to attributes: declare fills the map, withdraw empties it
 * of one attribute, and get_attr picks the entry of the narrowest population holding the object.
 * The static Get_attr functions do this on the singletons.
 */
#include "attribute/sdk/Stereotype.h"

#include <algorithm>

#include <boost/container/small_vector.hpp>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"

namespace attribute {
namespace sdk {

void Stereotype::withdraw(Attribute const*) {}

AttrByPopStereotype::~AttrByPopStereotype() { a_map.clear(); }

// Matches by attribute rather than by population, so every entry that points to it goes. The
// iterator returned by erase carries the loop on, as the erased one is invalid.
void AttrByPopStereotype::withdraw(Attribute const* p_attribute) {
  for (auto l_it = a_map.begin(); l_it != a_map.end();)
    l_it = l_it->second == p_attribute ? a_map.erase(l_it) : std::next(l_it);
}

// A later attribute for the same population replaces the earlier one.
void AttrByPopStereotype::declare(Attribute const* p_attribute) {
  a_map[p_attribute->get_population()] = p_attribute;
}

Attribute const* AttrByPopStereotype::get_attr(CRhinoObject const* p_object) const {
  boost::container::small_vector<Map::value_type const*, 8> l_candidates;
  for (auto const& l_entry : a_map)
    if (l_entry.first->contains<1>(p_object)) l_candidates.push_back(&l_entry);
  // The first most specific candidate: none lies below it.
  for (auto const* l_candidate : l_candidates)
    if (std::none_of(l_candidates.begin(), l_candidates.end(), [&](auto const* p_other) {
          // If an object is in both A and B, and B is included in A, then A is rejected because B
          // lies below it, and B's attribute is returned.
          return p_other != l_candidate && p_other->first->isIncludedBy(l_candidate->first);
        }))
      return l_candidate->second;
  return nullptr;
}

LabelStereotype::LabelStereotype() : AttrByPopStereotype(L"label") {}
LabelStereotype::~LabelStereotype() = default;

LabelStereotype* LabelStereotype::Get_Instance() {
  return instance::singleton<LabelStereotype, 1>::Get_Instance();
}
Attribute const* LabelStereotype::Get_attr(CRhinoObject const* p_object) {
  return Get_Instance()->get_attr(p_object);
}

LabelPrefixStereotype::LabelPrefixStereotype() : AttrByPopStereotype(L"label-prefix") {}
LabelPrefixStereotype::~LabelPrefixStereotype() = default;

LabelPrefixStereotype* LabelPrefixStereotype::Get_Instance() {
  return instance::singleton<LabelPrefixStereotype, 1>::Get_Instance();
}
Attribute const* LabelPrefixStereotype::Get_attr(CRhinoObject const* p_object) {
  return Get_Instance()->get_attr(p_object);
}

namespace {
// The "label" stereotype exists as soon as the library is loaded.
LabelStereotype a_label;
}  // namespace

}  // namespace sdk
}  // namespace attribute
