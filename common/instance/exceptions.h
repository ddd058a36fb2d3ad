#pragma once
// The registry exceptions. They are thrown by value and derive neither from std::exception nor
// from TW_error::TW_Exception: code that only catches those lets them through.

#include <sstream>
#include <string>

#include "common/core/Translation.h"

namespace instance {

// Common base of every duplicate-id error; holds the id as text.
class indexed_duplicate_key_base {
 public:
  explicit indexed_duplicate_key_base(std::wstring p_text) : a_text(std::move(p_text)) {}
  virtual ~indexed_duplicate_key_base() = default;
  std::wstring const& text() const { return a_text; }

 private:
  std::wstring a_text;
};

namespace detail {
// The id's text: what its wide-stream output operator writes.
template <class Key>
std::wstring idText(Key const& p_id) {
  std::wostringstream l_out;
  l_out << p_id;
  return l_out.str();
}
}  // namespace detail

// A second object was registered under an id already present.
template <class T, class Key>
class indexed_duplicate_key : public indexed_duplicate_key_base {
 public:
  explicit indexed_duplicate_key(Key const& p_id)
      : indexed_duplicate_key_base(detail::idText(p_id)), a_id(p_id) {}
  Key const& id() const { return a_id; }

 private:
  Key a_id;
};

namespace detail {

TW_MODULE_LOCAL inline TW_error::TextOf<indexed_duplicate_key_base> const g_duplicateKeyText{
    [](indexed_duplicate_key_base const& p) {
      return L"The id '" + p.text() + L"' is already registered.";
    }};

template <class T, class Key>
class indexed_lookup_failure;

template <class T, class Key>
std::wstring lookupFailureText(indexed_lookup_failure<T, Key> const& p) {
  return L"Nothing is registered under the id '" + idText(p.id()) + L"'.";
}

// The text of one registry's lookup failure, registered by every module that can throw it.
template <class T, class Key>
TW_MODULE_LOCAL inline TW_error::TextOf<indexed_lookup_failure<T, Key>> const g_lookupFailureText{
    &lookupFailureText<T, Key>};

// A lookup found no object under the id.
template <class T, class Key>
class indexed_lookup_failure {
 public:
  explicit indexed_lookup_failure(Key const& p_id) : a_id(p_id) {
    static_cast<void>(&g_lookupFailureText<T, Key>);
  }
  Key const& id() const { return a_id; }

 private:
  Key a_id;
};

}  // namespace detail

}  // namespace instance
