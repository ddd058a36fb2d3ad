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
// AttributeParser::Item_<T>::convert. A required attribute that does not convert throws
// xml::BadValue (a ptree_bad_data). A boost::optional<T> target is optional: an absent
// attribute, or a text that does not convert, leaves it empty (the attribute then stays).

#include <algorithm>
#include <iterator>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <boost/container/small_vector.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>

#include "common/xml/Lines.h"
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
// The first attribute of that name, or end(). An element has few attributes: a walk in
// document order costs less than the ordered index, and needs no key string.
inline Tree::iterator findAttribute(Tree& p_attributes, std::wstring_view p_name) {
  auto l_it = p_attributes.begin();
  while (l_it != p_attributes.end() && l_it->first != p_name) ++l_it;
  return l_it;
}
// Removes every attribute of that name, and "<xmlattr>" when it was the last.
inline void eraseAttribute(Tree& p, Tree& p_attributes, std::wstring_view p_name) {
  for (auto l_it = p_attributes.begin(); l_it != p_attributes.end();)
    l_it = l_it->first == p_name ? p_attributes.erase(l_it) : std::next(l_it);
  if (p_attributes.empty()) p.erase(attributesKey());
}

// An element's attributes as the items of a parse see them: its own, then the defaults it
// lacks, as if addDefaultAttributes had copied them in. The defaults are read, never moved
// or removed: one set serves many elements. Own attributes that items took leave the element
// together, at flush() (before an item given whole reads the element, after the items, and at
// the latest on destruction).
class Attributes {
 public:
  Attributes(Tree& p, Tree const* p_defaults) : a_element(p) {
    collect();
    if (!p_defaults) return;
    for (auto const& l_default : *p_defaults)
      if (!a_ownTree || (!findOwn(l_default.first) && !findDefault(l_default.first)))
        a_defaults.push_back(&l_default);
  }
  ~Attributes() { flush(); }
  Attributes(Attributes const&) = delete;
  Attributes& operator=(Attributes const&) = delete;

  // The attribute's node: an own one (movable), else a default; both null when absent.
  struct Found {
    Tree* own;
    Tree const* shared;

    explicit operator bool() const { return own || shared; }
    Tree const& node() const { return own ? *own : *shared; }
    // The text, moved out of an own attribute (which the caller removes next).
    std::wstring text() const { return own ? std::move(own->data()) : shared->data(); }
  };
  Found find(std::wstring_view p_name) {
    if (Own const* const l_own = findOwn(p_name)) return {&l_own->a_at->second, nullptr};
    Tree::value_type const* const* const l_default = findDefault(p_name);
    return {nullptr, l_default ? &(*l_default)->second : nullptr};
  }

  // Removes the attribute (every one of that name).
  void erase(std::wstring_view p_name) {
    for (Own& l_own : a_owns)
      if (!l_own.a_taken && l_own.a_at->first == p_name) {
        l_own.a_taken = true;
        ++a_takenCount;
      }
    for (Tree::value_type const*& l_default : a_defaults)
      if (l_default && l_default->first == p_name) l_default = nullptr;
  }

  // Takes the removed own attributes off the element ("<xmlattr>" too when none is left).
  void flush() noexcept {
    if (a_takenCount == 0) return;
    if (a_takenCount == a_owns.size()) {
      a_element.erase(attributesKey());
      a_ownTree = nullptr;
      a_owns.clear();
    } else {
      for (Own const& l_own : a_owns)
        if (l_own.a_taken) a_ownTree->erase(l_own.a_at);
      a_owns.erase(
          std::remove_if(a_owns.begin(), a_owns.end(), [](Own const& p) { return p.a_taken; }),
          a_owns.end());
    }
    a_takenCount = 0;
  }

  // After a caller's item changed the element (flushed before).
  void refresh() {
    a_owns.clear();
    collect();
  }

  // The names left, own ones first, each in document order.
  template <class F>
  void forEachLeft(F&& p_each) const {
    for (Own const& l_own : a_owns)
      if (!l_own.a_taken) p_each(l_own.a_at->first);
    for (Tree::value_type const* l_default : a_defaults)
      if (l_default) p_each(l_default->first);
  }
  // Nothing left (after flush()).
  bool empty() const {
    return !a_ownTree && std::none_of(a_defaults.begin(), a_defaults.end(),
                                      [](Tree::value_type const* p) { return p != nullptr; });
  }

 private:
  struct Own {
    Tree::iterator a_at;
    bool a_taken;
  };

  void collect() {
    a_ownTree = attributesOf(a_element);
    if (a_ownTree)
      for (auto l_it = a_ownTree->begin(); l_it != a_ownTree->end(); ++l_it)
        a_owns.push_back(Own{l_it, false});
  }
  Own const* findOwn(std::wstring_view p_name) const {
    for (Own const& l_own : a_owns)
      if (!l_own.a_taken && l_own.a_at->first == p_name) return &l_own;
    return nullptr;
  }
  Tree::value_type const* const* findDefault(std::wstring_view p_name) const {
    for (Tree::value_type const* const& l_default : a_defaults)
      if (l_default && l_default->first == p_name) return &l_default;
    return nullptr;
  }

  Tree& a_element;
  Tree* a_ownTree = nullptr;  // the element's "<xmlattr>"
  boost::container::small_vector<Own, 8> a_owns;
  std::size_t a_takenCount = 0;
  boost::container::small_vector<Tree::value_type const*, 8> a_defaults;
};
}  // namespace detail

// Gives the element each attribute of p_defaults (an "<xmlattr>" tree) that it lacks, after its
// own ones; an element without attributes takes them all, first among its children.
inline void addDefaultAttributes(Tree& p, Tree const& p_defaults) {
  Tree* const l_own = detail::attributesOf(p);
  if (!l_own) {
    p.push_front(Tree::value_type(detail::attributesKey(), p_defaults));
    return;
  }
  for (auto const& l_default : p_defaults)
    if (l_own->find(l_default.first) == l_own->not_found()) l_own->push_back(l_default);
}

// Removes the named attribute, when present, into the result (left unchanged otherwise).
inline void takeAttribute(Tree& p, std::wstring const& p_name,
                          boost::optional<std::wstring>& p_result) {
  Tree* const l_attributes = detail::attributesOf(p);
  if (!l_attributes) return;
  auto l_it = detail::findAttribute(*l_attributes, p_name);
  if (l_it == l_attributes->end()) return;
  p_result = std::move(l_it->second.data());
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

// A required attribute whose text does not convert: the property tree's conversion error (its
// text unchanged), with the attribute's name and text for a designer's message.
class BadValue : public boost::property_tree::ptree_bad_data, public Placed {
 public:
  BadValue(std::string const& p_what, std::wstring p_name, std::wstring const& p_text,
           std::wstring const& p_into)
      : boost::property_tree::ptree_bad_data(p_what, p_text),
        a_name(std::move(p_name)),
        a_text(p_text),
        a_into(p_into) {}
  std::wstring const& name() const { return a_name; }
  // "Can not convert 'TEXT' of field 'NAME' into a number." (the last words for numbers and
  // truth values only).
  std::wstring message() const {
    return L"Can not convert '" + a_text + L"' of field '" + a_name + L"'" + a_into + L".";
  }
  // The message with its place when known.
  std::wstring reason() const { return placed(message()); }

 private:
  std::wstring a_name;
  std::wstring a_text;
  std::wstring a_into;
};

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

    void parse(Tree& p, std::wstring const& p_name) override { take(p, p_name, *a_target); }

    // What parse does, for a target given at the call.
    static void take(Tree& p, std::wstring_view p_name, T& p_target) {
      detail::Attributes l_attributes(p, nullptr);
      take(l_attributes, p_name, p_target);
    }
    static void take(detail::Attributes& p, std::wstring_view p_name, T& p_target) {
      detail::Attributes::Found const l_found = p.find(p_name);
      if (!l_found) throw ParseError(L"Field not found : '" + std::wstring(p_name) + L"'");
      if constexpr (std::is_same_v<T, std::wstring>) {
        p_target = l_found.text();
      } else {
        try {
          convert(l_found.node(), p_target);
        } catch (BadValue const&) {
          throw;
        } catch (boost::property_tree::ptree_bad_data const& l_error) {
          throw BadValue(l_error.what(), std::wstring(p_name), l_found.node().data(),
                         std::is_same_v<T, bool>   ? L" into true or false"
                         : std::is_arithmetic_v<T> ? L" into a number"
                                                   : L"");
        }
      }
      p.erase(p_name);
    }

    // The attribute's text into the target: numbers and truth values in the classic locale,
    // other types by their property-tree translator. A text that does not convert throws
    // ptree_bad_data.
    static void convert(Tree const& p_attribute, T& p_target) {
      if constexpr (std::is_same_v<T, bool>) {
        std::wstring const& l_text = p_attribute.data();  // the usual texts, without a stream
        if (l_text == L"false" || l_text == L"0") {
          p_target = false;
          return;
        }
        if (l_text == L"true" || l_text == L"1") {
          p_target = true;
          return;
        }
      }
      if constexpr (std::is_arithmetic_v<T>) {
        std::wistringstream& l_in = detail::classicStream();
        l_in.clear();
        l_in.unsetf(std::ios_base::boolalpha);
        l_in.str(p_attribute.data());
        T l_value{};
        l_in >> l_value;
        if constexpr (std::is_same_v<T, bool>) {
          if (l_in.fail()) {  // "0" or "1", else "false" or "true"
            l_in.clear();
            l_in.setf(std::ios_base::boolalpha);
            l_in >> l_value;
          }
        }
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

    void parse(Tree& p, std::wstring const& p_name) override { take(p, p_name, *a_target); }

    // What parse does, for a target given at the call.
    static void take(Tree& p, std::wstring_view p_name, boost::optional<T>& p_target) {
      detail::Attributes l_attributes(p, nullptr);
      take(l_attributes, p_name, p_target);
    }
    static void take(detail::Attributes& p, std::wstring_view p_name,
                     boost::optional<T>& p_target) {
      p_target.reset();
      detail::Attributes::Found const l_found = p.find(p_name);
      if (!l_found) return;
      if constexpr (std::is_same_v<T, std::wstring>) {
        p_target = l_found.text();
      } else {
        T l_value{};
        try {
          Item_<T>::convert(l_found.node(), l_value);
        } catch (boost::property_tree::ptree_error const&) {
          return;
        }
        p_target = std::move(l_value);
      }
      p.erase(p_name);
    }

   private:
    boost::optional<T>* a_target;
  };

  // Declares an attribute and its target (kept by reference: it must outlive the parse).
  template <class T>
  void add(std::wstring_view p_name, T& p_target) {
    put(p_name, &takeInto<T>, &p_target, nullptr);
  }
  void add(std::wstring_view p_name, std::shared_ptr<Item> p_item) {
    put(p_name, nullptr, nullptr, std::move(p_item));
  }

  // Runs every item, then fails on attributes left over:
  // "Unexpected fields:" and "\n\t- " + name for each, in document order.
  void parse(Tree& p) const { parse(p, nullptr); }

  // The same, as if the element had first been given the attributes of p_defaults (an
  // "<xmlattr>" tree, or null) through addDefaultAttributes. The defaults are not changed.
  void parse(Tree& p, Tree const* p_defaults) const {
    if (p_defaults &&
        std::any_of(a_entries.begin(), a_entries.end(), [](Entry const& e) { return !e.a_take; })) {
      addDefaultAttributes(p, *p_defaults);  // an item given whole reads the element itself
      p_defaults = nullptr;
    }
    placed(p, [&] {
      detail::Attributes l_attributes(p, p_defaults);
      runItems(p, l_attributes);
      if (!l_attributes.empty()) {
        std::wstring l_message = L"Unexpected fields:";
        l_attributes.forEachLeft(
            [&](std::wstring const& p_name) { l_message += L"\n\t- " + p_name; });
        throw ParseError(l_message);
      }
    });
  }

  // Runs every item, then moves the attributes left over into p_others (a name already there
  // keeps its value).
  void parseWithOthers(Tree& p, std::map<std::wstring, std::wstring>& p_others) const {
    placed(p, [&] {
      detail::Attributes l_attributes(p, nullptr);
      runItems(p, l_attributes);
    });
    if (Tree const* const l_left = detail::attributesOf(p)) {
      for (auto const& l_attribute : *l_left)
        p_others.emplace(l_attribute.first, l_attribute.second.data());
      p.erase(detail::attributesKey());
    }
  }

 private:
  using Take = void (*)(detail::Attributes&, std::wstring_view, void*);

  // One declared attribute; its name is a_names[a_nameAt, a_nameAt + a_nameSize). The items
  // made here are a function and a target, kept inline: a parser is made per element read.
  struct Entry {
    std::size_t a_nameAt;
    std::size_t a_nameSize;
    Take a_take;
    void* a_target;
    std::shared_ptr<Item> a_item;  // an item given whole, a_take null
  };

  // Runs the step; an error of the element's content coming out of it gets the element's place.
  template <class F>
  static void placed(Tree const& p, F const& p_step) {
    try {
      p_step();
    } catch (ParseError& l_error) {
      placeAt(l_error, p);
      throw;
    } catch (BadValue& l_error) {
      placeAt(l_error, p);
      throw;
    }
  }

  template <class T>
  static void takeInto(detail::Attributes& p, std::wstring_view p_name, void* p_target) {
    Item_<T>::take(p, p_name, *static_cast<T*>(p_target));
  }

  std::wstring_view nameOf(Entry const& p) const {
    return std::wstring_view(a_names.data() + p.a_nameAt, p.a_nameSize);
  }

  // Keeps the entries in name order; a name added again takes the new item.
  void put(std::wstring_view p_name, Take p_take, void* p_target, std::shared_ptr<Item> p_item) {
    auto l_it = a_entries.end();  // readers mostly add in name order: after the last
    if (!a_entries.empty() && !(nameOf(a_entries.back()) < p_name)) {
      l_it = a_entries.begin();
      while (l_it != a_entries.end() && nameOf(*l_it) < p_name) ++l_it;
    }
    if (l_it != a_entries.end() && nameOf(*l_it) == p_name) {
      l_it->a_take = p_take;
      l_it->a_target = p_target;
      l_it->a_item = std::move(p_item);
      return;
    }
    std::size_t const l_at = a_names.size();
    a_names.insert(a_names.end(), p_name.begin(), p_name.end());
    if (l_it == a_entries.end())
      a_entries.push_back(Entry{l_at, p_name.size(), p_take, p_target, std::move(p_item)});
    else
      a_entries.insert(l_it, Entry{l_at, p_name.size(), p_take, p_target, std::move(p_item)});
  }

  void runItems(Tree& p, detail::Attributes& p_attributes) const {
    for (Entry const& l_entry : a_entries) {
      if (l_entry.a_take) {
        l_entry.a_take(p_attributes, nameOf(l_entry), l_entry.a_target);
      } else {
        p_attributes.flush();
        l_entry.a_item->parse(p, std::wstring(nameOf(l_entry)));
        p_attributes.refresh();
      }
    }
    p_attributes.flush();
  }

  boost::container::small_vector<Entry, 10> a_entries;
  boost::container::small_vector<wchar_t, 128> a_names;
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
