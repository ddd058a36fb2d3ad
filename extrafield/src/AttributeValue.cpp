/*
 * Turns the merged state of an attribute into display text, or into the bare value when there is
 * one.
 */
#include "extrafield/src/AttributeValue.h"

#include "common/core/TW_error.h"

namespace extrafields {

AttributeValue::AttributeValue(Kind p_kind, std::wstring p_text)
    : a_kind(p_kind), a_text(p_kind == value ? std::move(p_text) : std::wstring()) {}

std::wstring AttributeValue::text() const {
  wchar_t const* l_return = nullptr;
  switch (a_kind) {
    case noValue:
      l_return = L"(no value)";
      break;
    case varies:
      l_return = L"(varies)";
      break;
    case value:
      l_return = a_text.c_str();
      break;
    case error:
      l_return = L"(error)";
      break;
  }
  TW_ASSERT(l_return);
  return l_return;
}

// Keeps a real value that reads "(varies)" apart from the kind varies, which text() cannot do: the
// first gives its text, the second nothing.
boost::optional<std::wstring> AttributeValue::valueText() const {
  if (a_kind != value) return boost::none;
  return a_text;
}

}  // namespace extrafields
