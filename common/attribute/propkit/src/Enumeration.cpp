/*
 * Treats an attribute's text as one of a fixed list of literals, ordered by their position in that
 * list. Text outside the list is an assertion failure here, not an Error as with the standard
 * types, so callers must pass listed text only. Typed values keep the address of the list, by
 * which they recognise values of the same enumeration.
 */
#include "attribute/sdk/Enumeration.h"

#include <algorithm>
#include <iterator>

#include "attribute/sdk/WidgetCreator.h"
#include "common/core/TW_error.h"

namespace attribute {
namespace sdk {

namespace {
// A value of an enumeration: its literal's position in the list.
struct EnumTypedValue final : public TypedValue {
  EnumTypedValue(Enumeration::Literals const* p_first, std::size_t p_position)
      : a_first(p_first), a_position(p_position) {}

  bool operator<(TypedValue const& p_other) const override {
    EnumTypedValue const* l = dynamic_cast<EnumTypedValue const*>(&p_other);
    TW_ASSERT(l);
    // Positions mean something only within one list, so both values must come from the same
    // Enumeration object.
    TW_ASSERT(a_first == l->a_first);
    return a_position < l->a_position;
  }

  Enumeration::Literals const* a_first;
  std::size_t a_position;
};
}  // namespace

Enumeration::Enumeration(std::wstring const& p_name, Literals const& p_literals)
    : Type(p_name), a_literals(p_literals) {}

Enumeration::~Enumeration() {
  // Released before the literals it was created from.
  a_widgetCreator.reset();
  a_literals.clear();
}

WidgetCreator const* Enumeration::widgetCreator() const {
  // Created on first request and then kept; ComboCreatorCreator must have its instance by then.
  if (!a_widgetCreator) {
    ComboCreatorCreator* l_c = ComboCreatorCreator::_Instance();
    TW_ASSERT(l_c);
    a_widgetCreator.reset(l_c->create(a_literals));
  }
  return a_widgetCreator.get();
}

void Enumeration::check(std::wstring const& p_text) const {
  auto const l_last = a_literals.end();
  auto const l_it = std::find(a_literals.begin(), l_last, p_text);
  TW_ASSERT(l_it != l_last);
}

Formula* Enumeration::newAttributeFormula(Attribute const*) const { TW_FAIL(); }

bool Enumeration::lowerThan(std::wstring const& a, std::wstring const& b) const {
  auto const l_last = a_literals.end();
  auto const l_it1 = std::find(a_literals.begin(), l_last, a);
  TW_ASSERT(l_it1 != l_last);
  auto const l_it2 = std::find(a_literals.begin(), l_last, b);
  TW_ASSERT(l_it2 != l_last);
  // With the literals low, mid, high, "mid" is lower than "high" (1 < 2), although the alphabet
  // says otherwise.
  return std::distance(a_literals.begin(), l_it1) < std::distance(a_literals.begin(), l_it2);
}

TypedValuePtr Enumeration::typedValue(std::wstring const& p_text) const {
  auto const l_last = a_literals.end();
  auto const l_it = std::find(a_literals.begin(), l_last, p_text);
  TW_ASSERT(l_it != l_last);
  return std::make_shared<EnumTypedValue>(
      &a_literals, static_cast<std::size_t>(std::distance(a_literals.begin(), l_it)));
}

}  // namespace sdk
}  // namespace attribute
