#pragma once
// xml::ParseError: a content error of an XML reader (a missing or unexpected attribute, an
// unexpected element), thrown by value. On its way out each enclosing reader pushes where it
// was: the element (kind Node) or the included file (kind File). The first reader that knows
// the line of the element concerned gives the error its place (the file and the line).

#include <cstddef>
#include <string>
#include <vector>

#include "common/core/Translation.h"

namespace xml {

// Where the element an error concerns lies: a file and a line (0: not known).
struct Placed {
  // Gives the error its place unless it has one.
  void place(std::wstring const& p_file, std::size_t p_line) {
    if (a_line || !p_line) return;
    a_file = p_file;
    a_line = p_line;
  }
  // "Error in file 'FILE' at line N: MESSAGE" when the place is known (a message that already
  // starts with that place is kept as it is), else the message.
  std::wstring placed(std::wstring const& p_message) const {
    if (!a_line) return p_message;
    std::wstring const l_place =
        L"Error in file '" + a_file + L"' at line " + std::to_wstring(a_line);
    if (p_message.compare(0, l_place.size(), l_place) == 0) return p_message;
    return l_place + L": " + p_message;
  }

  std::wstring a_file;
  std::size_t a_line = 0;
};

struct ParseError : Placed {
  enum Kind { Node = 0, File = 1 };
  struct Entry {
    int a_kind;
    std::wstring a_name;
  };

  explicit ParseError(std::wstring p_message) : a_message(std::move(p_message)) {}

  std::wstring const& message() const { return a_message; }

  // The message with its place when known (Placed::placed).
  std::wstring reason() const { return placed(a_message); }

  // Pushes an entry on the error's context.
  static void addContext(ParseError& p_error, int p_kind, std::wstring const& p_name) {
    p_error.a_context.push_back(Entry{p_kind, p_name});
  }

  // One line per entry, the last pushed first: "file" or "node", ": ", the name, a line feed.
  // Empty without entries.
  static std::wstring context(ParseError const& p_error) {
    std::wstring l_text;
    for (auto l_it = p_error.a_context.rbegin(); l_it != p_error.a_context.rend(); ++l_it) {
      l_text += l_it->a_kind == File ? L"file" : L"node";
      l_text += L": ";
      l_text += l_it->a_name;
      l_text += L"\n";
    }
    return l_text;
  }

  // The readers' final message: "Error while parsing file '<file>'.\n", then the context (when
  // there is one), then the message with its place (reason).
  static std::wstring report(ParseError const& p_error, std::wstring const& p_file) {
    std::wstring l_text = L"Error while parsing file '" + p_file + L"'.\n";
    std::wstring const l_context = context(p_error);
    if (!l_context.empty()) l_text += L"In the following context :\n" + l_context + L"\n\n";
    return l_text + p_error.reason();
  }

  std::wstring a_message;
  std::vector<Entry> a_context;
};

namespace detail {
// The report without a file: the context (when there is one), then the message.
TW_MODULE_LOCAL inline TW_error::TextOf<ParseError> const g_parseErrorText{[](ParseError const& p) {
  std::wstring const l_context = ParseError::context(p);
  if (l_context.empty()) return p.reason();
  return L"In the following context :\n" + l_context + L"\n\n" + p.reason();
}};
}  // namespace detail

}  // namespace xml
