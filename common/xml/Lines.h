#pragma once
// The lines of the elements of a document being read, so that a content error can name the
// line of the element it concerns. A reader keeps an xml::Lines on its stack from the read of
// the file (xml::readFile with it) to the end of its work on the tree; while it lives, every
// element of that document (the tree readFile filled, and the nodes within it, by address) has
// its line. A copy of a node has none.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "common/xml/ParseError.h"

namespace xml {

class Lines {
 public:
  using Tree = boost::property_tree::wptree;

  explicit Lines(std::wstring p_file) : a_file(std::move(p_file)) { active().push_back(this); }
  ~Lines() {
    std::vector<Lines const*>& l_active = active();
    for (auto l_it = l_active.end(); l_it != l_active.begin();)
      if (*--l_it == this) {
        l_active.erase(l_it);
        break;
      }
  }
  Lines(Lines const&) = delete;
  Lines& operator=(Lines const&) = delete;

  std::wstring const& file() const { return a_file; }
  void add(Tree const* p_element, std::size_t p_line) { a_lines[p_element] = p_line; }
  void move(Tree const* p_from, Tree const* p_to) {
    auto const l_it = a_lines.find(p_from);
    if (l_it == a_lines.end()) return;
    std::size_t const l_line = l_it->second;
    a_lines.erase(l_it);
    a_lines[p_to] = l_line;
  }

  // The place of the element among the documents being read (the last read first): false
  // when none holds it.
  static bool find(Tree const& p_element, std::wstring& p_file, std::size_t& p_line) {
    std::vector<Lines const*> const& l_active = active();
    for (auto l_it = l_active.rbegin(); l_it != l_active.rend(); ++l_it) {
      auto const l_found = (*l_it)->a_lines.find(&p_element);
      if (l_found == (*l_it)->a_lines.end()) continue;
      p_file = (*l_it)->a_file;
      p_line = l_found->second;
      return true;
    }
    return false;
  }

 private:
  static std::vector<Lines const*>& active() {
    static std::vector<Lines const*> s_active;
    return s_active;
  }

  std::wstring a_file;
  std::unordered_map<Tree const*, std::size_t> a_lines;
};

// Gives the error (an xml::ParseError, or an error with the same place()) the place of the
// element when it has none and a document being read holds the element.
template <class Error>
void placeAt(Error& p_error, boost::property_tree::wptree const& p_element) {
  std::wstring l_file;
  std::size_t l_line = 0;
  if (Lines::find(p_element, l_file, l_line)) p_error.place(l_file, l_line);
}

// A content error at the element.
inline ParseError errorAt(boost::property_tree::wptree const& p_element, std::wstring p_message) {
  ParseError l_error(std::move(p_message));
  placeAt(l_error, p_element);
  return l_error;
}

}  // namespace xml
