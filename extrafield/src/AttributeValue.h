#pragma once
// What is shown for one attribute over one or several objects: one common value, or the kind
// that stands for no value, disagreeing objects or a value that cannot be read.
#include <string>

#include <boost/optional.hpp>

namespace extrafields {

class AttributeValue {
 public:
  enum Kind : int {
    noValue = 0,
    varies = 1,
    value = 2,
    error = 3,
  };

  // The text counts for the kind value only; it is dropped for the other kinds.
  explicit AttributeValue(Kind p_kind, std::wstring p_text = std::wstring());

  // The value itself, "(no value)", "(varies)" or "(error)" (another kind number is the
  // assertion "l_return").
  std::wstring text() const;
  // The value for the kind value, nothing otherwise.
  boost::optional<std::wstring> valueText() const;

  Kind kind() const { return a_kind; }

  // Same kind and, for the kind value, the same text.
  friend bool operator==(AttributeValue const& a, AttributeValue const& b) {
    return a.a_kind == b.a_kind && (a.a_kind != value || a.a_text == b.a_text);
  }
  friend bool operator!=(AttributeValue const& a, AttributeValue const& b) { return !(a == b); }

 private:
  Kind a_kind;
  std::wstring a_text;
};

}  // namespace extrafields
