#pragma once
// The populations of the piping user data and the declaration of their attributes: computed
// ones first, then the relocated ones that the catalogue readers registered.

#include <string>
#include <utility>

#include <boost/optional.hpp>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/InnerAttribute.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/RelocatedAttribute.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/io/Attribute.h"
#include "common/core/TW_error.h"
#include "common/xml/ParseError.h"

namespace tw {
namespace detail {

// The objects on which UD::Get finds data.
template <class UD>
class ElementPopulation : public attribute::sdk::UdPopulation_Base {
 public:
  ElementPopulation(std::wstring const& p_name, attribute::sdk::Population const* p_super)
      : UdPopulation_Base(p_name, p_super) {}
  bool accepts(CRhinoObject const* p_object) const override { return UD::Get(p_object); }
};

// The data of an object of the population (assertion "l_return" otherwise).
template <class UD>
UD const& dataOf(CRhinoObject const* p_object) {
  UD const* const l_return = UD::Get(p_object);
  TW_ASSERT(l_return);
  return *l_return;
}

// A computed attribute of UD's data; a duplicate name is merged into p_duplicates (and null
// returned).
template <class T, class UD, class F>
attribute::sdk::Attribute* declareInner(
    std::wstring const& p_name, attribute::sdk::Population* p_population, F p_value,
    boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates) {
  try {
    return new attribute::sdk::InnerAttribute<T>(
        p_name, p_population,
        [p_value](CRhinoObject const* p_object) { return p_value(dataOf<UD>(p_object)); });
  } catch (attribute::sdk::DuplicateAttribute const& l_duplicate) {
    attribute::sdk::DuplicateAttribute::Merge(p_duplicates, l_duplicate);
  }
  return nullptr;
}

// A declaration of a catalogue file that can make a relocated attribute: xml::ParseError for one
// with a description or a formula.
inline void checkRelocatable(attribute::sdk::io::Attribute const& p) {
  if (p.get_description())
    throw xml::ParseError(L"The attribute '" + p.get_name() + L"' may have no description here.");
  if (p.get_formula())
    throw xml::ParseError(L"The attribute '" + p.get_name() + L"' may have no formula here.");
}

// A relocated attribute of record class R made from a declaration read in a file: the
// declared or the default type, default text, writable flag and stereotype (an unknown one is
// xml::ParseError "Unknown stereotype: 'NAME'"); a description or a formula is refused by
// assertion.
template <class R, class Holder>
attribute::sdk::RelocatedAttribute<R>* makeRelocated(attribute::sdk::io::Attribute const& p_attr,
                                                     attribute::sdk::Population* p_population,
                                                     Holder p_holder) {
  // clang-format off
  TW_ASSERT(!p_attr.get_description());
  TW_ASSERT(!p_attr.get_formula());
  // clang-format on
  attribute::sdk::Type const* const l_type =
      p_attr.get_type() ? *p_attr.get_type() : attribute::sdk::Type::Default();
  attribute::sdk::Stereotype const* l_stereotype = nullptr;
  if (p_attr.get_stereotype()) {
    try {
      l_stereotype = attribute::sdk::Stereotype::Registry::Get_Instance(*p_attr.get_stereotype());
    } catch (...) {
      throw xml::ParseError(L"Unknown stereotype: '" + *p_attr.get_stereotype() + L"'");
    }
  }
  return new attribute::sdk::RelocatedAttribute<R>(p_attr.get_name(), p_population, l_type,
                                                   p_attr.get_default(), p_attr.get_writable(),
                                                   l_stereotype, p_holder);
}

// One relocated attribute of record class R per pending declaration, in name order; the
// declarations are then discarded.
template <class R, class Pending, class Holder>
void declareRelocated(Pending& p_pending, attribute::sdk::Population* p_population, Holder p_holder,
                      boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates) {
  for (auto const& l_entry : p_pending) {
    try {
      makeRelocated<R>(l_entry.second, p_population, p_holder);
    } catch (attribute::sdk::DuplicateAttribute const& l_duplicate) {
      attribute::sdk::DuplicateAttribute::Merge(p_duplicates, l_duplicate);
    }
  }
  p_pending.clear();
}

}  // namespace detail
}  // namespace tw
