#include "attribute/sdk/Stereotype.h"

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"

namespace attribute {
namespace sdk {

void Stereotype::withdraw(Attribute const*) {}

AttrByPopStereotype::~AttrByPopStereotype() { a_map.clear(); }

void AttrByPopStereotype::withdraw(Attribute const* p_attribute) {
  for (auto l_it = a_map.begin(); l_it != a_map.end();)
    l_it = l_it->second == p_attribute ? a_map.erase(l_it) : std::next(l_it);
}

void AttrByPopStereotype::declare(Attribute const* p_attribute) {
  a_map[p_attribute->get_population()] = p_attribute;
}

Attribute const* AttrByPopStereotype::get_attr(CRhinoObject const* p_object) const {
  Map l_candidates;
  for (auto const& l_entry : a_map)
    if (l_entry.first->contains<1>(p_object)) l_candidates.insert(l_entry);
  // Keep the most specific candidates: drop every one that lies above another.
  for (auto l_it = l_candidates.begin(); l_it != l_candidates.end();) {
    bool l_above = false;
    for (auto const& l_other : l_candidates)
      if (l_other.first != l_it->first && l_other.first->isIncludedBy(l_it->first)) {
        l_above = true;
        break;
      }
    l_it = l_above ? l_candidates.erase(l_it) : std::next(l_it);
  }
  return l_candidates.empty() ? nullptr : l_candidates.begin()->second;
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
