/*
 * Turns an XML tree of bend radii per nominal size into curvature classes and writes the
 * registered classes back to such a tree. readAll walks the standards and their classes and finds
 * the pipe class, readClass collects the items of one class in a table, and the constructor makes
 * curved pipes from that table. Both directions rely on one naming scheme: the class id is the
 * prefix, the standard, the class name and the pipe class id, joined by colons, while the registry
 * key holds the text without prefix and the pipe class as a pointer. Radii are millimetres in the
 * XML and metres in memory.
 */
#include "elbow/TabulatedCurvatureClass.h"

#include <list>
#include <tuple>

#include "attribute/sdk/io/WithAttributeValues.h"
#include "common/core/TW_error.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/Lines.h"
#include "common/xml/ParseError.h"
#include "elbow/Config.h"
#include "elbow/CurvatureElbow.h"
#include "hostkit/alert.h"
#include "nominalSize/io/DN.h"
#include "nominalSize/io/PipeDiameter.h"
#include "pipe/Class.h"

// The wide literal of an assertion text.
#define _S(x) L##x

namespace pipingStandard {
namespace pipe {
// A null class prints as an empty id, so the pair can be shown in a message without a check
// beforehand.
std::wostream& operator<<(std::wostream& p_out, std::pair<std::wstring, Class*> const& p) {
  return p_out << L"(" << p.first << L", " << (p.second ? p.second->id() : std::wstring()) << L")";
}
}  // namespace pipe
}  // namespace pipingStandard

namespace tw {
namespace elbow {

namespace {
using pipingStandard::elbow::CurvatureCurvedPipe;
typedef std::wstring String;
}  // namespace

std::wstring const TabulatedCurvatureClass::g_prefix = L"TabulatedCurvature:";

// Delegates first, so the object has its id and registry key before curved pipes refer to it.
// Standard S, class C and pipe class P give the id "TabulatedCurvature:S:C:P". The table is empty
// afterwards.
TabulatedCurvatureClass::TabulatedCurvatureClass(std::wstring const& p_standard,
                                                 std::wstring const& p_class, Table& p_table,
                                                 pipingStandard::pipe::Class* p_pipeClass)
    : TabulatedCurvatureClass(g_prefix + p_standard + L":" + p_class, p_pipeClass) {
  for (auto& l_entry : p_table) {
    // A size that the pipe class lacks is left out without a message, so the class can hold fewer
    // sizes than the table.
    if (!p_pipeClass->has(l_entry.first)) continue;
    CurvatureCurvedPipe* const l_cp =
        new CurvatureCurvedPipe(this, l_entry.first, l_entry.second.a_radius);
    l_cp->set_attributeValues(l_entry.second.a_values);
    addCurvedPipe(l_entry.first, l_cp);
  }
  p_table.clear();
}

// Makes a class without curved pipes. p_name must start with g_prefix and must not yet contain the
// pipe class id, which is appended here.
TabulatedCurvatureClass::TabulatedCurvatureClass(std::wstring const& p_name,
                                                 pipingStandard::pipe::Class* p_pipeClass)
    : CurvatureClass(p_name + L":" + p_pipeClass->id(), p_pipeClass),
      TabulatedRegistry(makeKey(p_name, p_pipeClass)) {}

TabulatedCurvatureClass::~TabulatedCurvatureClass() = default;

// The position is dereferenced, so the pointer must not be null.
pipingStandard::elbow::Elbow* TabulatedCurvatureClass::makeElbow(
    nominalSize::Key const& p_key,
    boost::shared_ptr<pipingStandard::elbow::Position> const& p_position, hostkit::Doc&) {
  return makeCurvatureElbow(*this, p_key, *p_position);
}

// Cuts the prefix off: "TabulatedCurvature:S:C" becomes the key text "S:C". A name shorter than
// the prefix fails the assertion too, because the substring is then shorter and compares unequal.
TabulatedCurvatureClass::Key TabulatedCurvatureClass::makeKey(
    std::wstring const& p_name, pipingStandard::pipe::Class* p_pipeClass) {
  // clang-format off
  TW_ASSERT(String (p_name, 0, g_prefix.length()) == g_prefix);
  // clang-format on
  return Key(p_name.substr(g_prefix.length()), p_pipeClass);
}

// Reads the item nodes of one class and creates the class from them. The caller must have taken
// the attributes of p_element out already, since a node other than "item" is an error here. On
// success p_element is left empty and the new class is returned.
TabulatedCurvatureClass* TabulatedCurvatureClass::readClass(
    std::wstring const& p_standard, std::wstring const& p_class,
    pipingStandard::pipe::Class* p_pipeClass, Tree& p_element) {
  Table l_table;
  std::list<std::wstring> l_unknown;
  for (Tree::value_type& l_item : p_element) {
    if (l_item.first != L"item")
      throw xml::errorAt(l_item.second, L"Unexpected node '" + l_item.first + L"'.");
    nominalSize::DN l_dn;
    double l_curvature = 0.0;
    xml::AttributeParser l_parser;
    l_parser.add(L"DN", l_dn);
    l_parser.add(L"curvature", l_curvature);
    l_parser.parse(l_item.second);
    attribute::sdk::WithAttributeValues::Values const l_values =
        attribute::sdk::io::WithAttributeValues::ReadAttributeValues(l_item.second);
    nominalSize::Key l_key;
    // An unknown diameter does not stop the load: its text is kept for one common message after
    // the loop and the item is dropped, without the checks that follow here.
    try {
      l_key = nominalSize::Key::Get_Instance(l_dn);
    } catch (nominalSize::Key::UnknownKey const& l_error) {
      l_unknown.push_back(l_error.a_text);
      continue;
    }
    // Must come after both attribute reads, which take their parts out of the node; whatever is
    // left was not understood and is reported as an error.
    for (auto const& l_left : l_item.second)
      throw xml::errorAt(l_left.second, L"Unexpected node '" + l_left.first + L"'.");
    // The attribute is in millimetres: a curvature of 57 becomes 0.057 m. The range check works on
    // the converted length, while the error text shows the number as it was given.
    nominalSize::Length const l_radius = l_curvature * 0.001 * boost::units::si::meters;
    if (!nominalSize::io::plausibleLength(l_radius))
      throw xml::errorAt(l_item.second,
                         nominalSize::io::lengthRule(L"curvature", L"a bend radius", l_radius,
                                                     io::decimalText(l_curvature) + L" mm"));
    l_table.emplace(l_key, Item{l_radius, l_values});
  }
  // The user gets one alert listing the unknown diameters, and the class is still created from the
  // remaining items.
  if (!l_unknown.empty()) {
    std::wstring l_text = L"Error when loading tabulated curvature class '" + p_standard + L":" +
                          p_class + L"'; the following diameters are unknown:\n\t- ";
    bool l_first = true;
    for (std::wstring const& l_dn : l_unknown) {
      if (!l_first) l_text += L",\n\t- ";
      l_text += l_dn;
      l_first = false;
    }
    hostkit::alert((l_text + L".").c_str());
  }
  // Emptying the node marks its content as used up. The constructor takes over the table entries
  // whose size the pipe class has.
  p_element = Tree();
  return new TabulatedCurvatureClass(p_standard, p_class, l_table, p_pipeClass);
}

// Expects Standard nodes holding Class nodes and throws on other names. The parsers run before the
// loops over the children, because an attribute node still present would be taken for an
// unexpected child.
void TabulatedCurvatureClass::readAll(Tree& p_element, Config::MissingPipeClasses& p_missing) {
  for (Tree::value_type& l_std : p_element) {
    if (l_std.first != L"Standard")
      throw xml::errorAt(l_std.second, L"Unexpected node '" + l_std.first + L"'.");
    std::wstring l_standard;
    xml::AttributeParser l_standardParser;
    l_standardParser.add(L"name", l_standard);
    l_standardParser.parse(l_std.second);
    for (Tree::value_type& l_sub : l_std.second) {
      if (l_sub.first != L"Class")
        throw xml::errorAt(l_sub.second, L"Unexpected node '" + l_sub.first + L"'.");
      std::wstring l_name, l_pipeClassId;
      xml::AttributeParser l_parser;
      l_parser.add(L"name", l_name);
      l_parser.add(L"pipe-class", l_pipeClassId);
      l_parser.parse(l_sub.second);
      pipingStandard::pipe::Class* l_pipeClass = nullptr;
      try {
        l_pipeClass = pipingStandard::pipe::Class::Registry::Get_Instance(l_pipeClassId);
      } catch (instance::detail::indexed_lookup_failure<pipingStandard::pipe::Class,
                                                        std::wstring> const&) {
        // A missing pipe class is noted under its id together with "standard/class", so the caller
        // can report it, and reading goes on with the next class. The items of the skipped class
        // are not looked at.
        p_missing[l_pipeClassId][L"tabulated curvature"].insert(l_standard + L"/" + l_name);
        continue;
      }
      // The returned pointer is not needed here: writeAll reaches the classes through
      // TabulatedRegistry.
      readClass(l_standard, l_name, l_pipeClass, l_sub.second);
    }
  }
  p_element = Tree();
}

TabulatedCurvatureClass::Tree TabulatedCurvatureClass::writeAll() {
  typedef std::tuple<std::wstring, std::wstring, std::wstring> Order;
  // The registry key contains a pointer, whose order can differ between runs. Sorting by standard,
  // class name and pipe class id gives a stable output and puts classes of one standard next to
  // each other.
  std::map<Order, TabulatedCurvatureClass const*> l_sorted;
  for (auto const& l_entry : TabulatedRegistry::Get_Instances()) {
    std::wstring const& l_text = l_entry.first.first;
    // The first colon separates standard and class name: "S:C" gives "S" and "C", and further
    // colons stay in the class name.
    auto const l_it = l_text.find(L':');
    auto const l_last = std::wstring::npos;
    TW_ASSERT(l_it != l_last);
    l_sorted.emplace(
        Order(l_text.substr(0, l_it), l_text.substr(l_it + 1), l_entry.second->a_pipeClass->id()),
        l_entry.second);
  }
  Tree l_tree;
  Tree* l_standard = nullptr;
  std::wstring l_standardName;
  for (auto const& l_entry : l_sorted) {
    // A new Standard node is opened only when the name changes, which works because the map is
    // sorted by standard first.
    if (!l_standard || std::get<0>(l_entry.first) != l_standardName) {
      l_standardName = std::get<0>(l_entry.first);
      l_standard = &l_tree.add_child(L"Standard", Tree());
      xml::putAttribute(*l_standard, L"name", l_standardName);
    }
    Tree& l_class = l_standard->add_child(L"Class", Tree());
    xml::putAttribute(l_class, L"name", std::get<1>(l_entry.first));
    xml::putAttribute(l_class, L"pipe-class", std::get<2>(l_entry.first));
    for (auto const& l_cpEntry : l_entry.second->a_curvedPipes) {
      CurvatureCurvedPipe const* const l_cp =
          dynamic_cast<CurvatureCurvedPipe const*>(l_cpEntry.second.get());
      TW_ASSERT(l_cp);
      // The item starts as the tree of attribute values; DN and curvature are added to it, so
      // readClass finds them in the same node.
      Tree l_item = attribute::sdk::io::WithAttributeValues(*l_cp).toTree();
      xml::putAttribute(l_item, L"DN",
                        *nominalSize::io::DN::Translator().put_value(l_cpEntry.first.get_DN()));
      // Reverses the conversion in readClass: 0.057 m is written as 57.
      xml::putAttribute(l_item, L"curvature",
                        io::decimalText(l_cp->a_radius / boost::units::si::meters / 0.001));
      l_class.add_child(L"item", l_item);
    }
  }
  return l_tree;
}

}  // namespace elbow
}  // namespace tw
