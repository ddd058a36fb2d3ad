#pragma once
// Strict attributes: a reader declares the attributes it expects, each bound to a target
// variable; reading fails on a missing one and on any attribute it did not declare.
//
//   xml::AttributeParser l_parser;
//   l_parser.add(L"name", l_name);      // std::wstring
//   l_parser.add(L"radius", l_radius);  // double
//   l_parser.parse(l_element);          // removes what it read
//
// Items run in name order (ascending wide characters), not in the order they were added; a
// second add under one name replaces the first. A target type converts the attribute's text
// with its property-tree translator; a type that needs more (a lookup by name) specialises
// AttributeParser::Item_<T>::convert. A boost::optional<T> target is optional: an absent
// attribute, or a text that does not convert, leaves it empty (the attribute then stays).

#include <algorithm>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>

#include "common/xml/ParseError.h"

namespace xml {

using Tree = boost::property_tree::wptree;

namespace detail {
// The key of a node's attributes, made once.
inline std::wstring const& attributesKey() {
  static std::wstring const l_key = L"<xmlattr>";
  return l_key;
}
inline Tree* attributesOf(Tree& p) {
  auto l_it = p.find(attributesKey());
  return l_it == p.not_found() ? nullptr : &l_it->second;
}
// A stream in the classic locale, one per thread, made once: a stream made per number costs
// several times the number's conversion.
inline std::wistringstream& classicStream() {
  thread_local std::wistringstream l_in = [] {
    std::wistringstream l_stream;
    l_stream.imbue(std::locale::classic());
    return l_stream;
  }();
  return l_in;
}
// Removes one attribute, and "<xmlattr>" when it was the last.
inline void eraseAttribute(Tree& p, Tree& p_attributes, std::wstring const& p_name) {
  p_attributes.erase(p_name);
  if (p_attributes.empty()) p.erase(attributesKey());
}
}  // namespace detail

// Removes the named attribute, when present, into the result (left unchanged otherwise).
inline void takeAttribute(Tree& p, std::wstring const& p_name,
                          boost::optional<std::wstring>& p_result) {
  Tree* const l_attributes = detail::attributesOf(p);
  if (!l_attributes) return;
  auto l_it = l_attributes->find(p_name);
  if (l_it == l_attributes->not_found()) return;
  p_result = l_it->second.data();
  detail::eraseAttribute(p, *l_attributes, p_name);
}

inline boost::optional<std::wstring> takeAttribute(Tree& p, std::wstring const& p_name) {
  boost::optional<std::wstring> l_result;
  takeAttribute(p, p_name, l_result);
  return l_result;
}

// Sets the attribute (creating "<xmlattr>" when needed).
template <class T>
void putAttribute(Tree& p, std::wstring const& p_name, T const& p_value) {
  p.put(Tree::path_type(L"<xmlattr>", L'\x1F') / Tree::path_type(p_name, L'\x1F'), p_value);
}
inline void putAttribute(Tree& p, std::wstring const& p_name, std::wstring const& p_value) {
  putAttribute<std::wstring>(p, p_name, p_value);
}
inline void putAttribute(Tree& p, std::wstring const& p_name, wchar_t const* p_value) {
  putAttribute<std::wstring>(p, p_name, std::wstring(p_value));
}

class AttributeParser {
 public:
  class Item {
   public:
    virtual ~Item() = default;
    // Reads the attribute into the target and removes it.
    virtual void parse(Tree& p, std::wstring const& p_name) = 0;
  };

  template <class T>
  class Item_ : public Item {
   public:
    explicit Item_(T& p_target) : a_target(&p_target) {}

    void parse(Tree& p, std::wstring const& p_name) override {
      Tree* const l_attributes = detail::attributesOf(p);
      auto l_it = l_attributes ? l_attributes->find(p_name) : Tree::assoc_iterator();
      if (!l_attributes || l_it == l_attributes->not_found())
        throw ParseError(L"Field not found : '" + p_name + L"'");
      convert(l_it->second, *a_target);
      detail::eraseAttribute(p, *l_attributes, p_name);
    }

    // The attribute's text into the target: numbers in the classic locale, other types by
    // their property-tree translator. A text that does not convert throws ptree_bad_data.
    static void convert(Tree const& p_attribute, T& p_target) {
      if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        std::wistringstream& l_in = detail::classicStream();
        l_in.clear();
        l_in.str(p_attribute.data());
        T l_value{};
        l_in >> l_value;
        if (!l_in.fail() && !l_in.eof()) l_in >> std::ws;
        if (l_in.fail() || !l_in.eof())
          throw boost::property_tree::ptree_bad_data(
              "conversion of data to type \"" + std::string(typeid(T).name()) + "\" failed",
              p_attribute.data());
        p_target = l_value;
      } else {
        p_target = p_attribute.get_value<T>();
      }
    }

   private:
    T* a_target;
  };

  template <class T>
  class Item_<boost::optional<T>> : public Item {
   public:
    explicit Item_(boost::optional<T>& p_target) : a_target(&p_target) {}

    void parse(Tree& p, std::wstring const& p_name) override {
      a_target->reset();
      Tree* const l_attributes = detail::attributesOf(p);
      if (!l_attributes) return;
      auto l_it = l_attributes->find(p_name);
      if (l_it == l_attributes->not_found()) return;
      T l_value{};
      try {
        Item_<T>::convert(l_it->second, l_value);
      } catch (boost::property_tree::ptree_error const&) {
        return;
      }
      *a_target = std::move(l_value);
      detail::eraseAttribute(p, *l_attributes, p_name);
    }

   private:
    boost::optional<T>* a_target;
  };

  // Declares an attribute and its target (kept by reference: it must outlive the parse).
  template <class T>
  void add(std::wstring const& p_name, T& p_target) {
    a_items[p_name] = std::make_shared<Item_<T>>(p_target);
  }
  void add(std::wstring const& p_name, std::shared_ptr<Item> p_item) {
    a_items[p_name] = std::move(p_item);
  }

  // Runs every item, then fails on attributes left over:
  // "Unexpected fields:" and "\n\t- " + name for each, in document order.
  void parse(Tree& p) const {
    runItems(p);
    if (Tree const* const l_attributes = detail::attributesOf(p)) {
      std::wstring l_message = L"Unexpected fields:";
      for (auto const& l_attribute : *l_attributes) l_message += L"\n\t- " + l_attribute.first;
      throw ParseError(l_message);
    }
  }

  // Runs every item, then moves the attributes left over into p_others (a name already there
  // keeps its value).
  void parseWithOthers(Tree& p, std::map<std::wstring, std::wstring>& p_others) const {
    runItems(p);
    if (Tree const* const l_attributes = detail::attributesOf(p)) {
      for (auto const& l_attribute : *l_attributes)
        p_others.emplace(l_attribute.first, l_attribute.second.data());
      p.erase(L"<xmlattr>");
    }
  }

 private:
  void runItems(Tree& p) const {
    for (auto const& l_item : a_items) l_item.second->parse(p, l_item.first);
  }

  std::map<std::wstring, std::shared_ptr<Item>> a_items;
};

// Paths are taken as written; a "\" is a separator.
template <>
inline void AttributeParser::Item_<boost::filesystem::path>::convert(
    Tree const& p_attribute, boost::filesystem::path& p_target) {
  std::wstring l_text = p_attribute.data();
  std::replace(l_text.begin(), l_text.end(), L'\\', L'/');
  p_target = boost::filesystem::path(l_text);
}

}  // namespace xml
