/*
 * Holds a formula as a tree of attribute names and operations, independent of any population. Read
 * checks the nesting and parses text into the tree, the compound operators build it up, and
 * toString prints it back. create walks the tree against a population, where names become
 * attributes and operand types select the operation. Nodes are const and shared, so copies of a
 * formula can use the same ones.
 */
#include "attribute/sdk/io/Formula.h"

#include <algorithm>
#include <sstream>

#include <boost/lambda/lambda.hpp>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Formula.h"
#include "attribute/sdk/OperationType.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/io/FormulaParser.h"
#include "common/core/TW_error.h"
#include "common/xml/ParseError.h"

namespace attribute {
namespace sdk {
namespace io {

class Formula::Impl {
 public:
  virtual sdk::Formula* create(Population const* p_population) const = 0;
  virtual void print(std::wostream& p_out) const = 0;
  // 1 for "+" and "-", 2 for "*" and "/", 3 for a name.
  virtual int precedence() const = 0;
  // 0 for a name, one more than the deeper operand for an operation.
  virtual int depth() const = 0;

 protected:
  Impl() = default;
  // Not virtual, so a node can't be deleted through Impl. The shared pointers come from
  // make_shared and destroy the concrete type.
  ~Impl() = default;
};

namespace {

class AttributeImpl final : public Formula::Impl {
 public:
  explicit AttributeImpl(std::wstring p_name) : a_name(std::move(p_name)) {}

  sdk::Formula* create(Population const* p_population) const override {
    // The result is used without a null test: with false, a missing name has to end in an
    // exception.
    sdk::Attribute const* l_attribute = p_population->get_attribute(a_name, false);
    return l_attribute->get_type()->newAttributeFormula(l_attribute);
  }
  void print(std::wostream& p_out) const override { p_out << a_name; }
  int precedence() const override { return 3; }
  int depth() const override { return 0; }

  std::wstring a_name;
};

template <class Action>
class Operation final : public Formula::Impl {
 public:
  Operation(std::shared_ptr<Impl const> p_left, std::shared_ptr<Impl const> p_right)
      : a_left(std::move(p_left)),
        a_right(std::move(p_right)),
        a_depth(1 + std::max(a_left->depth(), a_right->depth())) {}

  sdk::Formula* create(Population const* p_population) const override {
    // Each operand is owned as soon as it is made, so the left one is freed if making the right
    // one throws.
    FormulaPtr const l_left(a_left->create(p_population));
    FormulaPtr const l_right(a_right->create(p_population));
    OperationType<Action> const* l_entry =
        OperationType<Action>::Registry::Get_Instance(TypePair(l_left->type(), l_right->type()));
    return l_entry->create(l_left, l_right);
  }
  void print(std::wostream& p_out) const override {
    int const l_precedence = precedence();
    printOperand(p_out, *a_left, l_precedence);
    p_out << L' ' << symbol() << L' ';
    // The right operand needs one level more, because "-" and "/" group to the left. In a - (b -
    // c) the right side has 1, below 2, and keeps its parentheses; in (a - b) - c the left side
    // has 1, enough for 1, and prints as a - b - c.
    printOperand(p_out, *a_right, l_precedence + 1);
  }
  int precedence() const override { return detail::ActionOf<Action>::precedence(); }
  int depth() const override { return a_depth; }
  wchar_t symbol() const { return detail::ActionOf<Action>::symbol(); }

 private:
  static void printOperand(std::wostream& p_out, Impl const& p, int p_needed) {
    if (p.precedence() < p_needed) {
      p_out << L'(';
      p.print(p_out);
      p_out << L')';
    } else {
      p.print(p_out);
    }
  }

  std::shared_ptr<Impl const> a_left;
  std::shared_ptr<Impl const> a_right;
  // Declared after the operands because its initial value is computed from them. Being stored, it
  // saves walking the tree at each combine.
  int a_depth;
};

template <class Action>
std::shared_ptr<Formula::Impl const> combine(std::shared_ptr<Formula::Impl const> const& p1,
                                             std::shared_ptr<Formula::Impl const> const& p2) {
  TW_ASSERT(p1);
  TW_ASSERT(p2);
  // Bounds the recursion of create and print. Flat chains count too: a + b + c + d has depth 3, as
  // each operator wraps the tree before it.
  if (std::max(p1->depth(), p2->depth()) >= Formula::MaxDepth)
    throw xml::ParseError(L"The formula nests deeper than " + std::to_wstring(Formula::MaxDepth) +
                          L" operations.");
  return std::make_shared<Operation<Action> const>(p1, p2);
}

}  // namespace

Formula& Formula::operator+=(Formula const& p) {
  // Only this formula's pointer is replaced, never a node, so other formulas sharing the old tree
  // don't change. Adding a formula to itself uses the same node on both sides.
  std::shared_ptr<Impl const> const l_right = p.a_impl;
  a_impl = combine<boost::lambda::plus_action>(a_impl, l_right);
  return *this;
}
Formula& Formula::operator-=(Formula const& p) {
  std::shared_ptr<Impl const> const l_right = p.a_impl;
  a_impl = combine<boost::lambda::minus_action>(a_impl, l_right);
  return *this;
}
Formula& Formula::operator*=(Formula const& p) {
  std::shared_ptr<Impl const> const l_right = p.a_impl;
  a_impl = combine<boost::lambda::multiply_action>(a_impl, l_right);
  return *this;
}
Formula& Formula::operator/=(Formula const& p) {
  std::shared_ptr<Impl const> const l_right = p.a_impl;
  a_impl = combine<boost::lambda::divide_action>(a_impl, l_right);
  return *this;
}

sdk::Formula* Formula::create(Population const* p_population) const {
  TW_ASSERT(a_impl);
  return a_impl->create(p_population);
}

std::wstring Formula::toString() const {
  std::wostringstream l_out;
  l_out << *this;
  return l_out.str();
}

AttributeFormula::AttributeFormula(std::wstring const& p_name)
    : Formula(std::make_shared<AttributeImpl const>(p_name)) {}

// An empty formula prints nothing, whereas create asserts that there is a tree.
std::wostream& operator<<(std::wostream& p_out, Formula const& p) {
  if (p.a_impl) p.a_impl->print(p_out);
  return p_out;
}

namespace {
Formula::Parser const& parser() {
  static Formula::Parser const l_parser;
  return l_parser;
}
}  // namespace

// Runs before the parser, which recurses on parentheses. The tree's depth can't stand in for this:
// ((a)) is just a name, of depth 0.
void Formula::CheckNesting(std::wstring const& p_text) {
  int l_depth = 0;
  std::size_t l_line = 1;
  std::size_t l_column = 0;
  for (wchar_t const l_c : p_text) {
    ++l_column;
    if (l_c == L'\n') {
      ++l_line;
      l_column = 0;
    } else if (l_c == L'(' && ++l_depth > MaxDepth) {
      throw xml::ParseError(L"The formula nests deeper than " + std::to_wstring(MaxDepth) +
                            L" parentheses at line " + std::to_wstring(l_line) + L", column " +
                            std::to_wstring(l_column) + L".");
    } else if (l_c == L')' && l_depth > 0) {
      --l_depth;
    }
  }
}

Formula Formula::Read(std::wstring const& p_text) {
  CheckNesting(p_text);
  Iterator l_first(p_text.begin());
  Iterator const l_last(p_text.end());
  Formula l_formula;
  bool const l_status = boost::spirit::qi::parse(l_first, l_last, parser(), l_formula);
  TW_ASSERT(l_status);
  return l_formula;
}

// Never gives none: a formula that nests too deeply throws from Read.
boost::optional<Formula> Formula::Translator::get_value(std::wstring const& p) const {
  return Read(p);
}

boost::optional<std::wstring> Formula::Translator::put_value(Formula const& p) const {
  return p.toString();
}

}  // namespace io
}  // namespace sdk
}  // namespace attribute
