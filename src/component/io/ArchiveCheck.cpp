/*
 * Scans the whole text of a boost XML archive before the library reads it, and throws an
 * ArchiveFault with a line number at the first break of tag nesting, class and object numbering or
 * item counts. The scan leaves one record per start tag, ordered by the offset just after its '>'.
 * CheckedXmlIArchive then looks up its stream position among these records each time the library
 * asks for a version, id or tracking level, and fails if the tag just read has no such attribute.
 * The stream must therefore deliver the same bytes as the scanned text, counted from the same
 * start.
 */
#include "ArchiveCheck.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/impl/basic_xml_grammar.hpp>

namespace tw {
namespace component {
namespace io {

namespace {

// ASCII only and independent of the locale: a byte above 127 ends a name, and the tag it stands in
// then fails.
bool nameStart(char p) {
  return (p >= 'a' && p <= 'z') || (p >= 'A' && p <= 'Z') || p == '_' || p == ':';
}
bool nameChar(char p) { return nameStart(p) || (p >= '0' && p <= '9') || p == '-' || p == '.'; }
// The value of a decimal or hexadecimal digit, or -1.
int digit(char p, bool p_hex) {
  if (p >= '0' && p <= '9') return p - '0';
  if (p_hex && p >= 'a' && p <= 'f') return p - 'a' + 10;
  if (p_hex && p >= 'A' && p <= 'F') return p - 'A' + 10;
  return -1;
}
bool blank(char p) { return p == ' ' || p == '\t' || p == '\n' || p == '\r'; }

[[noreturn]] void fail(std::size_t p_line, std::string p_text) {
  throw ArchiveFault{p_line, std::move(p_text)};
}

// A decimal number of at most p_max, or -1.
long long decimal(std::string const& p, long long p_max) {
  // Eighteen digits fit in a long long, so the loop cannot overflow before the value is compared
  // with p_max. Signs and blanks are refused, leading zeros are not: "007" gives 7.
  if (p.empty() || p.size() > 18) return -1;
  long long l_value = 0;
  for (char const l_c : p) {
    if (l_c < '0' || l_c > '9') return -1;
    l_value = l_value * 10 + (l_c - '0');
  }
  return l_value <= p_max ? l_value : -1;
}

// The defaults lie outside what a valid attribute can give, so they tell a missing attribute from
// a read one. The class id needs two of them because -1 is itself a value in the archive.
struct Attributes {
  long long a_classId = -2;  // -1: null pointer, -2: none
  long long a_classReference = -1;
  long long a_objectId = -1;
  long long a_objectReference = -1;
  bool a_version = false;
  bool a_tracking = false;
};

// The attributes of a start tag's text (after its name). Values hold no '<' or '>'.
Attributes parseAttributes(std::string const& p_text, std::size_t p_from, std::size_t p_to,
                           std::size_t p_line) {
  Attributes l_result;
  std::set<std::string> l_seen;
  std::size_t l_i = p_from;
  while (true) {
    while (l_i < p_to && blank(p_text[l_i])) ++l_i;
    // The text may end only here, between attributes. Ending later leaves a name without a value
    // or a quote open, and each of those fails.
    if (l_i >= p_to) return l_result;
    std::size_t const l_nameBegin = l_i;
    if (!nameStart(p_text[l_i])) fail(p_line, "malformed attribute in a start tag");
    while (l_i < p_to && nameChar(p_text[l_i])) ++l_i;
    std::string const l_name = p_text.substr(l_nameBegin, l_i - l_nameBegin);
    while (l_i < p_to && blank(p_text[l_i])) ++l_i;
    if (l_i >= p_to || p_text[l_i] != '=') fail(p_line, "attribute '" + l_name + "' has no value");
    ++l_i;
    while (l_i < p_to && blank(p_text[l_i])) ++l_i;
    if (l_i >= p_to || (p_text[l_i] != '"' && p_text[l_i] != '\''))
      fail(p_line, "attribute '" + l_name + "' has no quoted value");
    // Either quote may open a value and only the same one closes it, so the other kind is ordinary
    // text inside.
    char const l_quote = p_text[l_i++];
    std::size_t const l_valueBegin = l_i;
    while (l_i < p_to && p_text[l_i] != l_quote) ++l_i;
    if (l_i >= p_to) fail(p_line, "attribute '" + l_name + "' has no closing quote");
    std::string const l_value = p_text.substr(l_valueBegin, l_i - l_valueBegin);
    ++l_i;
    // This covers names that no branch below knows too; such attributes need only be well formed
    // and are otherwise ignored.
    if (!l_seen.insert(l_name).second) fail(p_line, "attribute '" + l_name + "' given twice");
    auto const bad = [&] {
      fail(p_line, "attribute " + l_name + "=\"" + l_value + "\" is not a valid value");
    };
    // The library holds class ids in 16 bits, so a larger number is refused here instead of being
    // narrowed into some other id later.
    constexpr long long l_maxClass = std::numeric_limits<std::int16_t>::max();
    constexpr long long l_maxObject = std::numeric_limits<std::int32_t>::max();
    if (l_name == "class_id") {
      // Only the exact text "-1" means a null pointer. "-01" goes to decimal(), which refuses the
      // sign, and ends in bad().
      l_result.a_classId = l_value == "-1" ? -1 : decimal(l_value, l_maxClass);
      if (l_result.a_classId == -2 || (l_value != "-1" && l_result.a_classId < 0)) bad();
    } else if (l_name == "class_id_reference") {
      l_result.a_classReference = decimal(l_value, l_maxClass);
      if (l_result.a_classReference < 0) bad();
    } else if (l_name == "object_id" || l_name == "object_id_reference") {
      // Object ids carry an underscore: "_7" gives 7, while "7" and a lone "_" give -1 and fail.
      long long const l_id =
          l_value.size() > 1 && l_value[0] == '_' ? decimal(l_value.substr(1), l_maxObject) : -1;
      if (l_id < 0) bad();
      (l_name == "object_id" ? l_result.a_objectId : l_result.a_objectReference) = l_id;
    } else if (l_name == "tracking_level") {
      // The level itself is not kept, only that the tag has one; the value is later taken from the
      // library's own parse.
      if (l_value != "0" && l_value != "1") bad();
      l_result.a_tracking = true;
    } else if (l_name == "version") {
      if (decimal(l_value, std::numeric_limits<std::int32_t>::max()) < 0) bad();
      l_result.a_version = true;
    }
  }
}

// One open element while scanning.
struct Open {
  std::string a_name;
  // Index into a_paths, shared by all elements of the same name under the same parent path.
  std::size_t a_path;
  std::size_t a_line;
  std::size_t a_items = 0;
  long long a_count = -1;  // the value of its "count" child
  std::size_t a_countLine = 0;
  std::size_t a_contentBegin = 0;
  bool a_children = false;
  long long a_pxClass = -2;  // its child "px": class and object (a shared pointer)
  long long a_pxObject = -1;
  long long a_hidden = -1;  // the class id its "px" skipped, to be introduced by "pn/pi"
};

// One pass over the text, with a_stack holding the elements still open. The text is held by
// reference and must outlive the scanner, and run() moves its result out, so a scanner serves for
// one run.
class Scanner {
 public:
  explicit Scanner(std::string const& p_text) : a_text(p_text) {}

  std::vector<ArchiveStructure::Element> run() {
    characters();
    prolog();
    // Remembered now, because element() moves a_line on past the root's tag.
    std::size_t const l_rootLine = a_line;
    if (a_at >= a_text.size() || a_text[a_at] != '<')
      fail(a_line, "no archive element 'boost_serialization'");
    element(true);
    // A root written as an empty element is already closed and off the stack at this point, so it
    // fails as well.
    if (a_stack.empty() || a_stack.back().a_name != "boost_serialization")
      fail(l_rootLine, "no archive element 'boost_serialization'");
    body();
    return std::move(a_elements);
  }

 private:
  // A place in the archive: a name under a parent place, not a single element. It remembers the
  // class introduced there, -2 while there is none, and whether a null pointer was met there
  // before any class.
  struct PathEntry {
    std::size_t a_parent;
    std::string a_name;
    long long a_class = -2;
    bool a_null = false;
  };
  struct ObjectEntry {
    std::size_t a_path;
    long long a_class;
  };

  void advance(std::size_t p_to) {
    // Lines are counted over the stretch stepped across, so a_at must move only through here or
    // skipBlanks(), or beside no newline, for a_line to stay right.
    a_line += std::count(a_text.begin() + a_at, a_text.begin() + p_to, '\n');
    a_at = p_to;
  }
  void skipBlanks() {
    while (a_at < a_text.size() && blank(a_text[a_at])) {
      if (a_text[a_at] == '\n') ++a_line;
      ++a_at;
    }
  }

  // The library's wide strings never end on a NUL, and it reads a character reference as one
  // byte: no NUL, and references only to ASCII characters.
  void characters() const {
    // This check runs ahead of the tag scan over the entire text and keeps its own line count,
    // leaving a_at and a_line untouched.
    std::size_t l_line = 1;
    for (std::size_t l_i = 0; l_i < a_text.size(); ++l_i) {
      char const l_c = a_text[l_i];
      if (l_c == '\n') ++l_line;
      if (l_c == '\0') fail(l_line, "a NUL character");
      // Named entities such as "&amp;" pass; only numeric references are looked at.
      if (l_c != '&' || a_text.compare(l_i, 2, "&#") != 0) continue;
      bool const l_hex = a_text.compare(l_i + 2, 1, "x") == 0;
      std::size_t const l_digits = l_i + (l_hex ? 3 : 2);
      std::size_t l_end = l_digits;
      // At most eight digits are read. A ninth one stands where ';' is required and so fails,
      // which also bounds the value.
      long l_value = 0;
      while (l_end < a_text.size() && l_end < l_digits + 8 && digit(a_text[l_end], l_hex) >= 0)
        l_value = l_value * (l_hex ? 16 : 10) + digit(a_text[l_end++], l_hex);
      // "&#65;" gives 65 and passes, "&#x7F;" gives 127 and just passes, "&#128;" fails. "&#;" has
      // no digits and fails on the first test.
      if (l_end == l_digits || l_end >= a_text.size() || a_text[l_end] != ';' || l_value < 1 ||
          l_value > 127)
        fail(l_line, "character reference '" +
                         a_text.substr(l_i, std::min<std::size_t>(l_end + 1 - l_i, 12)) +
                         "' refused: only references to ASCII characters other than NUL are read");
    }
  }

  void prolog() {
    // A UTF-8 byte order mark is stepped over but still counts in the offsets recorded for the
    // tags.
    if (a_text.compare(0, 3, "\xEF\xBB\xBF") == 0) a_at = 3;
    skipBlanks();
    if (a_text.compare(a_at, 2, "<?") == 0) {
      std::size_t const l_end = a_text.find("?>", a_at);
      if (l_end == std::string::npos) fail(a_line, "unterminated XML declaration");
      advance(l_end + 2);
      skipBlanks();
    }
    if (a_text.compare(a_at, 2, "<!") == 0) {
      std::size_t const l_end = a_text.find('>', a_at);
      if (l_end == std::string::npos) fail(a_line, "unterminated document type declaration");
      advance(l_end + 1);
      skipBlanks();
    }
  }

  // Gives each pair of parent and name one index, so all "item" elements of one list share a path,
  // and with it the class seen there. The root's parent is npos.
  std::size_t path(std::size_t p_parent, std::string const& p_name) {
    auto const l_it = a_pathIds.find(std::make_pair(p_parent, p_name));
    if (l_it != a_pathIds.end()) return l_it->second;
    a_paths.push_back(PathEntry{p_parent, p_name});
    a_pathIds.emplace(std::make_pair(p_parent, p_name), a_paths.size() - 1);
    return a_paths.size() - 1;
  }

  // Circles of one list may be one object: the only sharing the format holds.
  bool sharable(std::size_t p_path) const {
    // Looks at the place itself, its parent and its grandparent: a_circles/item/px is found on the
    // third step, while anything below that px is not sharable.
    for (int l_up = 0; l_up < 3 && p_path != npos; ++l_up) {
      if (a_paths[p_path].a_name == "a_circles") return true;
      p_path = a_paths[p_path].a_parent;
    }
    return false;
  }

  // The tag starting at a_at ('<'); boost reads up to the first '>', and so does this.
  void element(bool p_root) {
    std::size_t const l_line = a_line;
    std::size_t const l_close = a_text.find('>', a_at);
    if (l_close == std::string::npos) fail(l_line, "unterminated tag");
    std::size_t const l_begin = a_at + 1;
    // When no '<' is left, find() gives npos, which is larger than l_close, so the test is false.
    if (a_text.find('<', l_begin) < l_close) fail(l_line, "'<' inside a tag");
    if (l_begin < l_close && (a_text[l_begin] == '!' || a_text[l_begin] == '?'))
      fail(l_line, "comments, declarations and processing instructions are not allowed here");
    if (l_begin < l_close && a_text[l_begin] == '/') {
      // endTag() comes before advance() because close() takes a_at, still at this '<', as the end
      // of the element's content.
      endTag(l_begin + 1, l_close, l_line);
      advance(l_close + 1);
      return;
    }
    if (l_begin >= l_close || !nameStart(a_text[l_begin])) fail(l_line, "malformed tag");
    std::size_t l_i = l_begin;
    while (l_i < l_close && nameChar(a_text[l_i])) ++l_i;
    std::string const l_name = a_text.substr(l_begin, l_i - l_begin);
    bool const l_empty = a_text[l_close - 1] == '/';
    // The closing slash is kept out of the attribute text, where it would be read as a malformed
    // name.
    std::size_t const l_attributesEnd = l_empty ? l_close - 1 : l_close;
    if (l_i < l_attributesEnd && !blank(a_text[l_i])) fail(l_line, "malformed tag");
    Attributes const l_attributes = parseAttributes(a_text, l_i, l_attributesEnd, l_line);
    if (a_stack.size() >= ArchiveStructure::MaxDepth)
      fail(l_line,
           "elements nested deeper than " + std::to_string(ArchiveStructure::MaxDepth) + " levels");
    if (!p_root && a_stack.empty()) fail(l_line, "an element after the archive element");
    std::size_t const l_parentPath = a_stack.empty() ? npos : a_stack.back().a_path;
    std::size_t const l_path = path(l_parentPath, l_name);
    if (!a_stack.empty()) {
      a_stack.back().a_children = true;
      if (l_name == "item") ++a_stack.back().a_items;
    }
    // Called before the element is pushed, so inside classes() the top of the stack is still the
    // parent. It must also follow path(), since it works on that entry.
    classes(l_attributes, l_name, l_path, l_line);
    // Offsets grow with each start tag, so appending here keeps a_elements sorted for the search
    // in elementAt(). A null pointer's class_id of -1 counts as having a class.
    a_elements.push_back(ArchiveStructure::Element{
        l_close + 1, l_line, l_attributes.a_classId != -2 || l_attributes.a_classReference >= 0,
        l_attributes.a_objectId >= 0 || l_attributes.a_objectReference >= 0, l_attributes.a_version,
        l_attributes.a_tracking});
    Open l_open{l_name, l_path, l_line};
    l_open.a_contentBegin = l_close + 1;
    a_stack.push_back(l_open);
    a_nullPointer.push_back(l_attributes.a_classId == -1);
    advance(l_close + 1);
    // a_at is now just past the tag, equal to a_contentBegin, so the content is empty.
    if (l_empty) close(a_at);
  }

  // The count object of an old shared pointer: "ITEM/pn/pi/ptr" names the object of "ITEM/px".
  bool sharedCount(Attributes const& p, std::string const& p_name) const {
    // The "ptr" element is not on the stack yet: "pi" is on top, "pn" below it and the item third.
    std::size_t const l_depth = a_stack.size();
    if (p_name != "ptr" || l_depth < 3 || a_stack[l_depth - 1].a_name != "pi" ||
        a_stack[l_depth - 2].a_name != "pn")
      return false;
    Open const& l_item = a_stack[l_depth - 3];
    // Both references must repeat what the item's "px" had. A null "px" leaves a_pxObject at -1,
    // which no object reference can equal.
    return p.a_classId == -2 && p.a_classReference >= 0 && p.a_classReference == l_item.a_pxClass &&
           p.a_objectId < 0 && p.a_objectReference >= 0 && p.a_objectReference == l_item.a_pxObject;
  }

  void classes(Attributes const& p, std::string const& p_name, std::size_t p_path,
               std::size_t p_line) {
    // This one reference leads to an object of another place, so it has to leave before the
    // general rules below, which would refuse it.
    if (sharedCount(p, p_name)) return;
    PathEntry& l_path = a_paths[p_path];
    if (p.a_classId != -2 && p.a_classReference >= 0)
      fail(p_line, "both a class id and a class reference");
    if (p.a_objectId >= 0 && p.a_objectReference >= 0)
      fail(p_line, "both an object id and an object reference");
    // An element without class attributes takes the class already introduced at its place.
    long long l_class = l_path.a_class;
    if (p.a_classId >= 0) {
      long long const l_id = p.a_classId;
      if (a_introduced.count(l_id))
        fail(p_line, "class id " + std::to_string(l_id) + " given twice");
      if (l_path.a_class >= 0 && l_path.a_class != l_id)
        fail(p_line, "class id " + std::to_string(l_id) + " where class " +
                         std::to_string(l_path.a_class) + " is expected");
      // The highest id that may come next. Each place with only null pointers so far may have used
      // up an id that the text does not show: with classes 0 and 1 introduced and one such place,
      // 2 and 3 are both accepted.
      long long const l_limit =
          static_cast<long long>(a_introduced.size() + a_hidden.size() + a_nullPaths.size());
      // An old shared pointer registers its count's class before its object's.
      bool const l_skips =
          l_id == l_limit + 1 && p_name == "px" && !a_stack.empty() && a_stack.back().a_hidden < 0;
      if (l_id > l_limit && !l_skips)
        fail(p_line, "class id " + std::to_string(l_id) + " out of sequence (at most " +
                         std::to_string(l_limit) + ")");
      // With a limit of 4, a "px" of class 5 is accepted and 4 is set aside; the "pn/pi" of the
      // same item must then introduce 4, or close() fails.
      if (l_skips) {
        a_hidden.insert(l_limit);
        a_stack.back().a_hidden = l_limit;
      }
      if (a_hidden.count(l_id)) {
        std::size_t const l_depth = a_stack.size();
        if (p_name != "pi" || l_depth < 2 || a_stack[l_depth - 1].a_name != "pn" ||
            a_stack[l_depth - 2].a_hidden != l_id)
          fail(p_line, "class id " + std::to_string(l_id) + " out of sequence");
        a_hidden.erase(l_id);
        a_stack[l_depth - 2].a_hidden = -1;
      }
      // The place now counts through a_introduced; left in a_nullPaths too, it would raise the
      // limit twice.
      if (l_path.a_class < 0 && l_path.a_null) a_nullPaths.erase(p_path);
      a_introduced.emplace(l_id, p_path);
      l_path.a_class = l_class = l_id;
    } else if (p.a_classReference >= 0) {
      long long const l_id = p.a_classReference;
      auto const l_intro = a_introduced.find(l_id);
      if (l_intro == a_introduced.end())
        fail(p_line, "class reference " + std::to_string(l_id) + " to no class read before");
      // A class belongs to the place that introduced it, so a reference elsewhere fails even when
      // the id is known.
      if (l_intro->second != p_path)
        fail(p_line, "class reference " + std::to_string(l_id) + " to a class of another place");
      l_class = l_id;
    } else if (p.a_classId == -1 && l_path.a_class < 0 && !l_path.a_null) {
      // Counted once per place, however many null pointers follow there.
      l_path.a_null = true;
      a_nullPaths.insert(p_path);
    }
    if (p.a_classId == -1 && (p.a_objectId >= 0 || p.a_objectReference >= 0))
      fail(p_line, "a null pointer with an object id");
    // Kept on the parent for sharedCount(), which needs it after the "px" element has been closed.
    if (p_name == "px" && !a_stack.empty()) {
      a_stack.back().a_pxClass = l_class;
      a_stack.back().a_pxObject = p.a_objectId >= 0 ? p.a_objectId : p.a_objectReference;
    }
    if (p.a_objectId >= 0) {
      // Object ids run 0, 1, 2 without gaps, so an id is also the object's index in a_objects and
      // the next one expected is the size.
      if (p.a_objectId != static_cast<long long>(a_objects.size()))
        fail(p_line, "object id _" + std::to_string(p.a_objectId) + " out of sequence (expected _" +
                         std::to_string(a_objects.size()) + ")");
      a_objects.push_back(ObjectEntry{p_path, l_class});
    } else if (p.a_objectReference >= 0) {
      long long const l_id = p.a_objectReference;
      if (l_id >= static_cast<long long>(a_objects.size()))
        fail(p_line, "object reference _" + std::to_string(l_id) + " to no object read before");
      ObjectEntry const& l_object = a_objects[static_cast<std::size_t>(l_id)];
      // Place and class must both match the first occurrence, and the place must lie in a circle
      // list. Any other object reference is refused.
      if (l_object.a_path != p_path || l_object.a_class != l_class || !sharable(p_path))
        fail(p_line,
             "object reference _" + std::to_string(l_id) + " to an object of another place");
    }
  }

  void endTag(std::size_t p_from, std::size_t p_to, std::size_t p_line) {
    std::size_t l_i = p_from;
    while (l_i < p_to && nameChar(a_text[l_i])) ++l_i;
    std::string const l_name = a_text.substr(p_from, l_i - p_from);
    while (l_i < p_to && blank(a_text[l_i])) ++l_i;
    if (l_name.empty() || l_i != p_to) fail(p_line, "malformed end tag");
    if (a_stack.empty()) fail(p_line, "end tag '" + l_name + "' without a start tag");
    if (a_stack.back().a_name != l_name)
      fail(p_line, "end tag '" + l_name + "' where '" + a_stack.back().a_name + "' (line " +
                       std::to_string(a_stack.back().a_line) + ") ends");
    close(a_at);
  }

  // Closes the innermost element, whose content ends at the offset.
  void close(std::size_t p_contentEnd) {
    // A copy, since pop_back() destroys the entry. After the pop, the top of the stack is the
    // parent, which receives the count below.
    Open const l_open = a_stack.back();
    bool const l_null = a_nullPointer.back();
    a_stack.pop_back();
    a_nullPointer.pop_back();
    // Blank text inside a null pointer is no fault; child elements are.
    if (l_null && l_open.a_children) fail(l_open.a_line, "a null pointer with content");
    if (l_open.a_hidden >= 0)
      fail(l_open.a_line, "a shared pointer whose count class " + std::to_string(l_open.a_hidden) +
                              " is not read");
    // Compared only when the element ends, as its items follow the count. A count of 2 with three
    // "item" children fails at the count's line; without a count (-1), nothing is compared.
    if (l_open.a_count >= 0 && static_cast<std::size_t>(l_open.a_count) != l_open.a_items)
      fail(l_open.a_countLine, "count " + std::to_string(l_open.a_count) + " but " +
                                   std::to_string(l_open.a_items) + " items");
    if (l_open.a_name == "count" && !a_stack.empty()) {
      std::size_t l_b = l_open.a_contentBegin;
      std::size_t l_e = std::max(p_contentEnd, l_b);
      while (l_b < l_e && blank(a_text[l_b])) ++l_b;
      while (l_e > l_b && blank(a_text[l_e - 1])) --l_e;
      std::string const l_value = a_text.substr(l_b, l_e - l_b);
      // Child elements make the count invalid whatever the text, and an empty count fails because
      // decimal() refuses empty text.
      long long const l_count = l_open.a_children ? -1 : decimal(l_value, 1LL << 40);
      if (l_count < 0) fail(l_open.a_line, "count '" + l_value + "' is not a number of items");
      a_stack.back().a_count = l_count;
      a_stack.back().a_countLine = l_open.a_line;
    }
  }

  void body() {
    while (!a_stack.empty()) {
      // Text between tags is passed over unread; close() looks at it only for a "count" element.
      std::size_t const l_next = a_text.find('<', a_at);
      if (l_next == std::string::npos)
        fail(a_stack.back().a_line, "element '" + a_stack.back().a_name + "' is not closed");
      advance(l_next);
      element(false);
    }
  }

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::string const& a_text;
  std::size_t a_at = 0;
  std::size_t a_line = 1;
  std::vector<Open> a_stack;
  // Runs parallel to a_stack: the two are pushed and popped together.
  std::vector<bool> a_nullPointer;
  std::vector<PathEntry> a_paths;
  std::map<std::pair<std::size_t, std::string>, std::size_t> a_pathIds;
  std::map<long long, std::size_t> a_introduced;  // class id, the place that introduced it
  std::set<std::size_t> a_nullPaths;              // places of null pointers of no class yet
  std::set<long long> a_hidden;                   // class ids skipped by old shared pointers
  std::vector<ObjectEntry> a_objects;
  std::vector<ArchiveStructure::Element> a_elements;
};

// Unsigned numbers: no sign, counts (std::size_t) at most the bound.
class BoundedNumbers : public std::num_get<char> {
 public:
  // num_get's default reference count leaves the facet's lifetime to the locales that hold it.
  BoundedNumbers(std::size_t p_max) : a_max(p_max) {}

 protected:
  iter_type do_get(iter_type p_in, iter_type p_end, std::ios_base& p_stream,
                   std::ios_base::iostate& p_state, unsigned short& p) const override {
    return unsigned_(p_in, p_end, p_stream, p_state, p, false);
  }
  iter_type do_get(iter_type p_in, iter_type p_end, std::ios_base& p_stream,
                   std::ios_base::iostate& p_state, unsigned int& p) const override {
    return unsigned_(p_in, p_end, p_stream, p_state, p, false);
  }
  // The only overload that passes true, so the bound applies to unsigned long alone; the others
  // refuse just a sign.
  iter_type do_get(iter_type p_in, iter_type p_end, std::ios_base& p_stream,
                   std::ios_base::iostate& p_state, unsigned long& p) const override {
    return unsigned_(p_in, p_end, p_stream, p_state, p, true);
  }
  iter_type do_get(iter_type p_in, iter_type p_end, std::ios_base& p_stream,
                   std::ios_base::iostate& p_state, unsigned long long& p) const override {
    return unsigned_(p_in, p_end, p_stream, p_state, p, false);
  }

 private:
  template <class T>
  iter_type unsigned_(iter_type p_in, iter_type p_end, std::ios_base& p_stream,
                      std::ios_base::iostate& p_state, T& p, bool p_count) const {
    // The standard facet accepts a minus for unsigned types and wraps, turning "-1" into the
    // largest value. Here nothing is consumed and p stays as it was.
    if (p_in != p_end && (*p_in == '-' || *p_in == '+')) {
      p_state |= std::ios_base::failbit;
      return p_in;
    }
    T l_value = 0;
    // The qualified name calls the base version; an unqualified call would come back to the
    // overrides above without end.
    iter_type const l_out = std::num_get<char>::do_get(p_in, p_end, p_stream, p_state, l_value);
    // The bound itself is allowed: with a_max 1000, "1000" is stored, while "1001" sets failbit
    // and leaves p unchanged.
    if (p_count && l_value > a_max) {
      p_state |= std::ios_base::failbit;
      return l_out;
    }
    p = l_value;
    return l_out;
  }

  std::size_t a_max;
};

}  // namespace

// The scanner is a temporary and hands over only its element list. A refused text throws here, so
// an ArchiveStructure exists only for text that passed the scan.
ArchiveStructure::ArchiveStructure(std::string const& p_text) : a_elements(Scanner(p_text).run()) {}

ArchiveStructure::Element const* ArchiveStructure::elementAt(std::streamoff p_tagEnd) const {
  // A failed position query on a stream gives -1, which must not be turned into a huge unsigned
  // offset.
  if (p_tagEnd < 0) return nullptr;
  auto const l_it = std::lower_bound(
      a_elements.begin(), a_elements.end(), static_cast<std::size_t>(p_tagEnd),
      [](Element const& p, std::size_t p_offset) { return p.a_tagEnd < p_offset; });
  // lower_bound gives the first tag ending at or after the offset; only an exact hit counts, so a
  // position inside an element's content yields null.
  if (l_it == a_elements.end() || l_it->a_tagEnd != static_cast<std::size_t>(p_tagEnd))
    return nullptr;
  return &*l_it;
}

// The base constructor already reads the archive's header from p_in, so the stream must stand at
// its beginning, and it must outlive this object. With tag checking off, the library does not
// compare names itself; the scan has paired start and end tags.
CheckedXmlIArchive::CheckedXmlIArchive(std::istream& p_in, ArchiveStructure const& p_structure)
    : boost::archive::xml_iarchive(p_in, boost::archive::no_xml_tag_checking),
      a_in(p_in),
      a_structure(p_structure) {}

ArchiveStructure::Element const& CheckedXmlIArchive::current(char const* p_what) const {
  // Moving by 0 from the current position only asks where the stream is. Just after the library
  // has parsed a start tag, that is the offset behind its '>', the key under which the scan stored
  // the element.
  std::streamoff const l_at = a_in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
  ArchiveStructure::Element const* const l_element = a_structure.elementAt(l_at);
  if (!l_element) fail(0, std::string("a ") + p_what + " read outside of an element's start");
  return *l_element;
}

void CheckedXmlIArchive::vload(boost::archive::version_type& p) {
  ArchiveStructure::Element const& l_element = current("class version");
  if (!l_element.a_version) fail(l_element.a_line, "the class's first element has no version");
  // The parser's field holds some value whether or not this tag gave one, so the presence test has
  // to come first; the three loads below follow the same order.
  p = boost::archive::version_type(gimpl->rv.version);
}

void CheckedXmlIArchive::vload(boost::archive::object_id_type& p) {
  ArchiveStructure::Element const& l_element = current("object id");
  // a_object is set for an object id and for a reference alike, so both kinds pass.
  if (!l_element.a_object) fail(l_element.a_line, "a tracked object without an object id");
  p = boost::archive::object_id_type(gimpl->rv.object_id);
}

void CheckedXmlIArchive::vload(boost::archive::class_id_type& p) {
  ArchiveStructure::Element const& l_element = current("class id");
  // A null pointer passes, since its class_id of -1 counts as a class attribute.
  if (!l_element.a_class) fail(l_element.a_line, "a pointer without a class id");
  p = boost::archive::class_id_type(gimpl->rv.class_id);
}

void CheckedXmlIArchive::vload(boost::archive::tracking_type& p) {
  ArchiveStructure::Element const& l_element = current("tracking level");
  if (!l_element.a_tracking)
    fail(l_element.a_line, "the class's first element has no tracking level");
  p = gimpl->rv.tracking_level;
}

void checkVersion(char const* p_record, unsigned int p_version, unsigned int p_current) {
  // Equal and older versions pass; reading older layouts is left to the caller.
  if (p_version > p_current)
    fail(0, std::string("a ") + p_record + " record of version " + std::to_string(p_version) +
                ", newer than the version " + std::to_string(p_current) + " this program reads");
}

std::locale boundedNumbers(std::locale const& p_base, std::size_t p_max) {
  // The facet inherits num_get's id, so it replaces that facet alone and the rest of p_base is
  // kept. The locale owns the new object and deletes it with its last copy.
  return std::locale(p_base, new BoundedNumbers(p_max));
}

}  // namespace io
}  // namespace component
}  // namespace tw
