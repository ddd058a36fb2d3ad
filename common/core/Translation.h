#pragma once
// The texts of exception classes, registered by the libraries that own the classes, so that
// code which shows a failure to the designer (the host adapter's alert paths) can name any of
// them without including their headers.
//
// A library registers the text of each of its exception classes with a TW_error::TextOf object:
// in the header that declares the class, marked TW_MODULE_LOCAL, so that every module (shared
// library or plug-in) that can throw the class registers its own copy while it loads and
// withdraws it when it unloads; or, for a class that only its own shared library throws, as a
// static object of that library. translate() asks the registered texts, the latest first.

#include <exception>
#include <functional>
#include <list>
#include <optional>
#include <string>

// One object per module for a variable defined in a header (not merged across modules).
#define TW_MODULE_LOCAL __attribute__((visibility("hidden")))

namespace TW_error {

// Gives the text of the exception when it knows its class, nothing otherwise.
using Translator = std::function<std::optional<std::wstring>(std::exception_ptr const&)>;

// Registers a translator for the life of the object.
class Translation {
 public:
  explicit Translation(Translator p_translator);
  ~Translation();
  Translation(Translation const&) = delete;
  Translation& operator=(Translation const&) = delete;

 private:
  std::list<Translator>::iterator a_entry;
};

// The text of the exception class E (and of the classes derived from it).
template <class E>
class TextOf : public Translation {
 public:
  using Text = std::wstring (*)(E const&);
  explicit TextOf(Text p_text)
      : Translation([p_text](std::exception_ptr const& p) -> std::optional<std::wstring> {
          try {
            std::rethrow_exception(p);
          } catch (E const& l_exception) {
            return p_text(l_exception);
          } catch (...) {
            return std::nullopt;
          }
        }) {}
};

// The text the registered translations give for the exception, the latest registered first;
// nothing when none knows its class (or for a null pointer).
std::optional<std::wstring> translate(std::exception_ptr const& p_exception);

}  // namespace TW_error
