#pragma once
// Building from XML elements.
//
// xml::Builder dispatches the children of an element by name through a table of handlers. A
// child named "node" only groups its own children; its "path" attribute, and the "path" of the
// dispatched element itself, extend the context path ("/"-separated) handed to the handler.
// An element without handler: xml::ParseError "Unexpected node '<name>'.".
//
// xml::build<Param> builds one value from one element: Param is constructed on an
// AttributeParser (registering its items), the element's attributes are parsed, then
// Param::create(element) gives the value; the element must then be empty.
// xml::buildWithDefaults does the same with default attributes read beside the element's.
//
// xml::buildPath reads a path element (attribute "path" only, made absolute against a base
// folder).

#include <functional>
#include <map>
#include <string>
#include <utility>

#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>

#include "common/core/TW_error.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/Lines.h"
#include "common/xml/ParseError.h"

// Makes the path absolute against the base when it is not absolute (in place) and returns a
// copy.
inline boost::filesystem::path absolutePath(boost::filesystem::path& p_path,
                                            boost::filesystem::path const& p_base) {
  if (!p_path.is_absolute()) p_path = p_base / p_path;
  return p_path;
}

namespace xml {

using Path = Tree::path_type;
using Context = boost::optional<Path>;

// The text of a property-tree path, each character of code 128 or more replaced by "*".
inline std::wstring pathToWString(Path const& p_path) {
  std::string const l_narrow = p_path.dump();
  std::wstring l_text;
  for (char const l_c : l_narrow) {
    unsigned char const l_byte = static_cast<unsigned char>(l_c);
    l_text += l_byte >= 128 ? L'*' : static_cast<wchar_t>(l_byte);
  }
  return l_text;
}

class Builder {
 public:
  using Handler = std::function<void(Tree&, Context const&)>;
  using Table = std::map<std::wstring, Handler>;

  explicit Builder(Table p_table) : a_table(std::move(p_table)) {}

  // Dispatches one child (name and tree).
  void build(Tree::value_type& p_child, Context const& p_context = Context()) const {
    if (p_child.first == L"node") {
      Context const l_context = extendedContext(p_child.second, p_context);
      for (auto& l_grandChild : p_child.second) build(l_grandChild, l_context);
      p_child.second = Tree();
      return;
    }
    auto l_it = a_table.find(p_child.first);
    if (l_it == a_table.end())
      throw errorAt(p_child.second, L"Unexpected node '" + p_child.first + L"'.");
    l_it->second(p_child.second, extendedContext(p_child.second, p_context));
  }

  // Dispatches every child of an element, in document order.
  void buildChildren(Tree& p, Context const& p_context = Context()) const {
    for (auto& l_child : p) build(l_child, p_context);
  }

  // The context extended by the tree's "path" attribute (taken off the tree).
  static Context extendedContext(Tree& p, Context const& p_context) {
    boost::optional<std::wstring> l_path;
    takeAttribute(p, L"path", l_path);
    if (!l_path) return p_context;
    Path const l_own(*l_path, L'/');
    if (!p_context) return l_own;
    Path l_joined = *p_context;
    l_joined /= l_own;
    return l_joined;
  }

 private:
  Table a_table;
};

// Builds a value through its builder parameter (see above), the element's attributes read as
// if it had first been given those of p_defaults (null: none; see AttributeParser::parse).
// Extra arguments go to Param's constructor after the parser.
template <class Param, class... Args>
auto buildWithDefaults(Tree& p, Tree const* p_defaults, Args&&... p_args) {
  AttributeParser l_parser;
  Param l_param(l_parser, std::forward<Args>(p_args)...);
  l_parser.parse(p, p_defaults);
  auto l_result = l_param.create(p);
  TW_ASSERT(p.empty());
  return l_result;
}

template <class Param, class... Args>
auto build(Tree& p, Args&&... p_args) {
  return buildWithDefaults<Param>(p, nullptr, std::forward<Args>(p_args)...);
}

// A path element: the attribute "path", made absolute against p_base; nothing else inside.
inline boost::filesystem::path buildPath(Tree& p, boost::filesystem::path const& p_base) {
  boost::filesystem::path l_path;
  AttributeParser l_parser;
  l_parser.add(L"path", l_path);
  l_parser.parse(p);
  absolutePath(l_path, p_base);
  TW_ASSERT(p.empty());
  return l_path;
}

}  // namespace xml
