#pragma once
// The value form of a formula: an immutable expression tree of attribute names combined with
// "+", "-", "*" and "/". Names are resolved and types checked only by create(), so a formula
// can be read before the attributes it names exist. Copies share the nodes.
//
// Text form: names, and " op " between operands; an operand that binds less than its
// operator (or as much, on the right) is written in parentheses, so reading the text back
// gives the same tree.
//
// A formula nests at most MaxDepth levels, counting both the parentheses of its text and the
// operators of its tree (a chain of n operators is n levels deep): deeper ones are refused
// with xml::ParseError, before the text is parsed.

#include <memory>
#include <ostream>
#include <string>

#include <boost/optional.hpp>
#include <boost/property_tree/ptree_fwd.hpp>
#include <boost/spirit/include/support_line_pos_iterator.hpp>

namespace attribute {
namespace sdk {

class Formula;
class Population;

namespace io {

template <class Iterator>
struct FormulaGrammar;

class Formula {
 public:
  class Impl;

  static constexpr int MaxDepth = 256;

  // The empty formula.
  Formula() = default;
  Formula(Formula const&) = default;
  Formula& operator=(Formula const&) = default;
  ~Formula() = default;

  // This formula becomes (this op p); both must be non-empty (assertions "p1", "p2"). The
  // right operand is taken first, so f += f doubles f. A result deeper than MaxDepth is
  // refused (xml::ParseError) and this formula is unchanged.
  Formula& operator+=(Formula const& p);
  Formula& operator-=(Formula const& p);
  Formula& operator*=(Formula const& p);
  Formula& operator/=(Formula const& p);

  // The evaluable formula on the population, owned by the caller. Unknown names throw
  // Population::MissingAttribute (the first in reading order); a pair of operand types with
  // no operation throws the lookup failure of the operation's registry.
  sdk::Formula* create(Population const* p_population) const;

  bool empty() const { return !a_impl; }
  std::wstring toString() const;

  // The grammar over a line-position iterator of a wide string.
  typedef boost::spirit::line_pos_iterator<std::wstring::const_iterator> Iterator;
  typedef FormulaGrammar<Iterator> Parser;

  // Property-tree translator: reading a text that holds no formula is the assertion
  // "l_status"; text after the formula is ignored.
  struct Translator {
    typedef std::wstring internal_type;
    typedef Formula external_type;
    boost::optional<Formula> get_value(std::wstring const& p) const;
    boost::optional<std::wstring> put_value(Formula const& p) const;
  };

  // Reads a text as the translator does.
  static Formula Read(std::wstring const& p_text);
  // Refuses (xml::ParseError, naming line and column) a text whose parentheses nest deeper
  // than MaxDepth; grammars that include the formula rules run it before parsing.
  static void CheckNesting(std::wstring const& p_text);

  std::shared_ptr<Impl const> a_impl;

 protected:
  explicit Formula(std::shared_ptr<Impl const> p) : a_impl(std::move(p)) {}
};

// A formula made of one attribute reference (the name is not checked here).
class AttributeFormula : public Formula {
 public:
  explicit AttributeFormula(std::wstring const& p_name);
};

// The text form; an empty formula writes nothing.
std::wostream& operator<<(std::wostream& p_out, Formula const& p);

}  // namespace io
}  // namespace sdk
}  // namespace attribute

namespace boost {
namespace property_tree {
template <>
struct translator_between<std::wstring, attribute::sdk::io::Formula> {
  typedef attribute::sdk::io::Formula::Translator type;
};
}  // namespace property_tree
}  // namespace boost
