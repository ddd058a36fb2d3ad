#pragma once
// Attribute declarations as written in files: one XML element per attribute, read into an
// io::Attribute record, written back with toTree, and turned into a live stored or computed
// attribute of a population (or the redefinition of one inherited from a super population).
//
// XML attributes of a declaration: "name" (required), "category", "type", "default",
// "description", "read-only", "compute" (a formula: the attribute is computed), "stereotype".
// Child elements: only "description", whose texts are appended to the description.

#include <string>

#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>

#include "attribute/sdk/io/Formula.h"
#include "common/xml/AttributeParser.h"

namespace attribute {
namespace sdk {

class Attribute;
class ComputedAttribute;
class Population;
class RelocatedAttribute_Base;
class StoredAttribute;
class Type;

namespace spec {
// Types by name in XML values ("length", an enumeration's name...).
struct TypeTranslator {
  typedef std::wstring internal_type;
  typedef Type const* external_type;
  // Runs Type::Init; an unknown name is refused with xml::ParseError ("Unknown type: 'NAME'").
  boost::optional<Type const*> get_value(std::wstring const& p) const;
  boost::optional<std::wstring> put_value(Type const* p) const;
};
}  // namespace spec

namespace io {

typedef boost::property_tree::wptree Tree;

class Attribute {
 public:
  Attribute(std::wstring p_name, boost::optional<Type const*> const& p_type,
            boost::optional<std::wstring> p_default, boost::optional<std::wstring> p_description,
            boost::optional<bool> const& p_writable, boost::optional<std::wstring> p_stereotype,
            boost::optional<Formula> p_formula);
  // Name, type and writable flag; the default and stereotype when there are; the description
  // when not empty.
  explicit Attribute(StoredAttribute const& p);
  explicit Attribute(RelocatedAttribute_Base const& p);
  // Name, type, writable flag, the formula read back from its text; stereotype and
  // description as above.
  explicit Attribute(ComputedAttribute const& p);

  // The XML attributes of the declaration ("name", "default", "description", then "compute"
  // or "read-only" and "type" (not written for "string"), then "stereotype"). A computed
  // record must be read-only: assertion "a_writable && !*a_writable".
  Tree toTree() const;

  // A computed record declares no default, type or writable flag (assertions "!a_default",
  // "!a_type", "!a_writable", in that order).
  void checkComputed() const;

  std::wstring const& get_name() const { return a_name; }
  boost::optional<Type const*> const& get_type() const { return a_type; }
  boost::optional<std::wstring> const& get_default() const { return a_default; }
  boost::optional<std::wstring> const& get_description() const { return a_description; }
  boost::optional<bool> const& get_writable() const { return a_writable; }
  boost::optional<Formula> const& get_formula() const { return a_formula; }
  boost::optional<std::wstring> const& get_stereotype() const { return a_stereotype; }

 private:
  // Takes the texts of the record it is given.
  friend sdk::Attribute* declareAttribute(Attribute p_record, Population* p_population);

  std::wstring a_name;
  boost::optional<Type const*> a_type;
  boost::optional<std::wstring> a_default;
  boost::optional<std::wstring> a_description;
  boost::optional<bool> a_writable;
  boost::optional<Formula> a_formula;
  boost::optional<std::wstring> a_stereotype;
};

// The fields of one declaration element, filled by the attribute parser.
class AttributeBuilderParameter {
 public:
  explicit AttributeBuilderParameter(xml::AttributeParser& p_parser);
  AttributeBuilderParameter(AttributeBuilderParameter const&) = delete;
  AttributeBuilderParameter& operator=(AttributeBuilderParameter const&) = delete;

  // Takes the "description" children (another child: xml::ParseError "Unexpected node:
  // '<name>'"), applies the category and the read-only flag, empties the element.
  Attribute create(Tree& p);

 private:
  std::wstring a_name;
  boost::optional<Type const*> a_type;
  boost::optional<std::wstring> a_default;
  boost::optional<std::wstring> a_description;
  boost::optional<Formula> a_formula;
  boost::optional<std::wstring> a_stereotype;
  boost::optional<bool> a_readOnly;
  boost::optional<std::wstring> a_category;
};

// Reads one declaration element (consumed), with the attributes of p_defaults (an "<xmlattr>"
// tree) that it lacks read as its own.
Attribute readAttribute(Tree& p, Tree const* p_defaults = nullptr);

// The live attribute of the record in the population, or the redefinition of the attribute
// of that name that a super population has. Null when a redefinition was refused with an
// alert (its formula names an attribute the population does not have). Errors: an unknown
// stereotype, or a computed attribute naming an unknown attribute (xml::ParseError); the
// assertions "!a_default", "!a_type", "!a_writable" for a computed record that has them; the
// errors of building an attribute (DuplicateAttribute, Attribute::NameError...).
sdk::Attribute* declareAttribute(Attribute p_record, Population* p_population);
// Reads the element (with its defaults, as readAttribute) and declares it.
void declareAttribute(Population* p_population, Tree& p, Tree const* p_defaults = nullptr);

// A category path and whether it is shown.
struct CategoryDeclaration {
  std::wstring name;
  bool visible;
};

class CategoryBuilderParameter {
 public:
  explicit CategoryBuilderParameter(xml::AttributeParser& p_parser);
  CategoryBuilderParameter(CategoryBuilderParameter const&) = delete;
  CategoryBuilderParameter& operator=(CategoryBuilderParameter const&) = delete;
  CategoryDeclaration create(Tree& p);

 private:
  std::wstring a_name;
  boost::optional<bool> a_visible;
};

// Reads a category element ("name", optional flag "visible"; nothing inside).
CategoryDeclaration readCategory(Tree& p);

}  // namespace io
}  // namespace sdk
}  // namespace attribute

namespace boost {
namespace property_tree {
template <>
struct translator_between<std::wstring, attribute::sdk::Type const*> {
  typedef attribute::sdk::spec::TypeTranslator type;
};
}  // namespace property_tree
}  // namespace boost

namespace xml {
// The declaration element as a record (consumed: nothing may remain in it).
inline attribute::sdk::io::Attribute buildAttribute(attribute::sdk::io::Tree& p) {
  return attribute::sdk::io::readAttribute(p);
}
}  // namespace xml
