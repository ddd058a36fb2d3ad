// Typed formulas, operations between types and the text form of formulas.

#include <gtest/gtest.h>

#include <sstream>

#include <boost/property_tree/ptree.hpp>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Formula.h"
#include "attribute/sdk/OperationType.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/io/Formula.h"
#include "attribute/sdk/io/FormulaParser.h"
#include "common/xml/ParseError.h"
#include "fixture.h"

using namespace attribute::sdk;
using namespace propkit_test;
// Thrown when a second multiplication is registered for a pair of operand types that already has
// one.
typedef instance::indexed_duplicate_key<OperationType<boost::lambda::multiply_action>, TypePair>
    TimesDuplicate;
namespace aio = attribute::sdk::io;
using propkit_test::FixedPopulation;
using propkit_test::newObject;
using propkit_test::uniqueName;

namespace {

// Reads a text and writes it back, which gives its normal form: single blanks around operators and
// only the parentheses that are needed.
std::wstring reread(std::wstring const& p_text) { return aio::Formula::Read(p_text).toString(); }

// Objects with double attributes a..e, lengths l1, l2, lineic mass m, integers i, j.
struct PropkitFormulas : ::testing::Test {
  // The last two double names show that a name may begin with a digit or contain a colon.
  PropkitFormulas() {
    Type::Init();
    for (wchar_t const* l_name : {L"a", L"b", L"c", L"d", L"e", L"2x", L"tubewright:pipe_class"})
      add(l_name, L"double");
    add(L"l1", L"length");
    add(L"l2", L"length");
    add(L"m", L"lineic-mass");
    add(L"i", L"integer");
    add(L"j", L"integer");
  }
  // The fixture owns the attributes. They are deleted in the destructor body, while a_pop,
  // destroyed only after it, is still alive.
  ~PropkitFormulas() override {
    for (auto* a : a_attributes) delete a;
  }
  // Constructing the attribute with the population is all it takes for get_attribute to find it
  // there; the vector only keeps the pointer for deletion.
  void add(std::wstring const& p_name, wchar_t const* p_type) {
    a_attributes.push_back(
        new StoredAttribute(p_name, boost::none, &a_pop, Type::Get_Instance(p_type)));
  }
  // A failed ASSERT leaves only this helper, so the calling test is marked as failed but goes on.
  void set(std::wstring const& p_name, std::wstring const& p_value) {
    ASSERT_TRUE(a_pop.get_attribute(p_name, false)->setValue(a_object.get(), p_value));
  }
  // Turns a text into an evaluable formula in two steps: Read checks only the syntax, then create
  // resolves the names and operand types in a_pop. Errors of the second kind therefore come from
  // create, which hands over ownership of its result.
  std::unique_ptr<Formula> make(std::wstring const& p_text) {
    return std::unique_ptr<Formula>(aio::Formula::Read(p_text).create(&a_pop));
  }
  std::wstring value(std::wstring const& p_text) {
    return make(p_text)->valueString(a_object.get());
  }

  FixedPopulation a_pop{uniqueName(L"Formula"), nullptr, true};
  std::vector<StoredAttribute*> a_attributes;
  std::unique_ptr<CRhinoPointObject> a_object = newObject();
};

}  // namespace

TEST_F(PropkitFormulas, DoubleArithmetic) {
  set(L"a", L"0.1");
  set(L"b", L"0.2");
  // Doubles are written with 17 significant digits, so the rounding error of the sum stays
  // visible.
  EXPECT_EQ(value(L"a+b"), L"0.30000000000000004");
  set(L"a", L"3");
  set(L"b", L"4");
  auto const l_sum = make(L"a + b");
  EXPECT_EQ(l_sum->valueString(a_object.get()), L"7");
  EXPECT_EQ(l_sum->text(), L"a + b");
  EXPECT_EQ(l_sum->type(), Type::Get_Instance(L"double"));
  EXPECT_EQ(value(L"a - b"), L"-1");
  EXPECT_EQ(value(L"a * b"), L"12");
  // Operators of equal rank group from the left: 4 / 3 * 3 is 4, whereas 4 / (3 * 3) would be
  // about 0.44.
  EXPECT_EQ(value(L"b / a * a"), L"4");
  set(L"c", L"0");
  EXPECT_EQ(value(L"a / c"), L"inf");
  // Division by zero follows floating-point rules and does not throw: 3 / 0 is inf, and 0 - inf is
  // -inf.
  EXPECT_EQ(value(L"c - a / c"), L"-inf");
  std::wstring const l_nan = value(L"c / c");
  // The sign printed for a NaN is not fixed, so both forms are accepted.
  EXPECT_TRUE(l_nan == L"nan" || l_nan == L"-nan");
}

TEST_F(PropkitFormulas, LengthTimesLineicMassIsAMass) {
  set(L"l1", L"2000 mm");
  set(L"m", L"1.5 kg/m");
  // Both orders must work, since operations are looked up by the ordered pair of operand types.
  // 2000 mm is 2 m, and 2 m times 1.5 kg/m is 3 kg.
  for (std::wstring const l_text : {L"l1 * m", L"m * l1"}) {
    SCOPED_TRACE(std::string(l_text.begin(), l_text.end()));
    auto const l_formula = make(l_text);
    EXPECT_EQ(l_formula->type(), Type::Get_Instance(L"mass"));
    EXPECT_EQ(l_formula->valueString(a_object.get()), L"3 kg");
    // Only the typed formula gives the number itself; the base class gives text.
    auto const* l_typed = dynamic_cast<TypedFormula<Mass> const*>(l_formula.get());
    ASSERT_NE(l_typed, nullptr);
    EXPECT_DOUBLE_EQ(l_typed->value(a_object.get()).value(), 3.);
  }
  set(L"l1", L"1 m");
  set(L"m", L"1234.5678 kg/m");
  // A mass is written with six significant digits, so 1234.5678 is shortened to 1234.57.
  EXPECT_EQ(value(L"l1*m"), L"1234.57 kg");
}

TEST_F(PropkitFormulas, SingleAttributeFormula) {
  set(L"i", L"+12");
  auto const l_formula = make(L"i");
  EXPECT_EQ(l_formula->type(), Type::Get_Instance(L"integer"));
  // An attribute alone gives its text as it was set, so the plus sign survives.
  EXPECT_EQ(l_formula->valueString(a_object.get()), L"+12");
  // A leaf gives its text unformatted; an operation applies the directive.
  set(L"a", L"1.23456");
  EXPECT_EQ(make(L"a")->formattedValue(a_object.get(), boost::wformat(L"%.2f")), L"1.23456");
  // The sum is 2.46912, which the directive rounds to 2.47.
  EXPECT_EQ(make(L"a+a")->formattedValue(a_object.get(), boost::wformat(L"%.2f")), L"2.47");
}

TEST_F(PropkitFormulas, PairsWithoutOperation) {
  typedef instance::detail::indexed_lookup_failure<OperationType<boost::lambda::plus_action>,
                                                   TypePair>
      NoPlus;
  typedef instance::detail::indexed_lookup_failure<OperationType<boost::lambda::multiply_action>,
                                                   TypePair>
      NoTimes;
  // Operations exist only for registered pairs. There is none for two lengths, for a double with a
  // length or for two integers, and no operand is converted to make one fit.
  EXPECT_THROW(make(L"l1 + l2"), NoPlus);
  EXPECT_THROW(make(L"a + l1"), NoPlus);
  EXPECT_THROW(make(L"i * j"), NoTimes);
  EXPECT_THROW(make(L"l1 * l2"), NoTimes);
  // The innermost operation that has the mismatch is reported.
  EXPECT_THROW(make(L"(l1 * l2) + a"), NoTimes);
}

TEST_F(PropkitFormulas, UnknownNameReportedFirst) {
  try {
    make(L"a + zz");
    FAIL();
  } catch (Population::MissingAttribute const& e) {
    // Names are resolved before the operation is looked up, so the missing name is what the caller
    // learns about.
    EXPECT_EQ(e.a_name, L"zz");
  }
  try {
    make(L"l1 + zz");
    FAIL();
  } catch (Population::MissingAttribute const& e) {
    EXPECT_EQ(e.a_name, L"zz");
  }
  try {
    make(L"l1 + l2");
    FAIL();
  } catch (instance::detail::indexed_lookup_failure<OperationType<boost::lambda::plus_action>,
                                                    TypePair> const& e) {
    // With both names known, the failure carries the pair of types that has no operation.
    EXPECT_EQ(e.id(), TypePair(Type::Get_Instance(L"length"), Type::Get_Instance(L"length")));
  }
}

TEST_F(PropkitFormulas, OperandClassMismatchAsserts) {
  auto const& l_entry = OperationType<boost::lambda::multiply_action>::Registry::Get_Instance(
      TypePair(Type::Get_Instance(L"length"), Type::Get_Instance(L"lineic-mass")));
  FormulaPtr l_double(make(L"a"));
  FormulaPtr l_mass(make(L"m"));
  // Calling create on the entry directly bypasses the lookup by type, so the entry has to check
  // its operands itself. The delete only matters if nothing is thrown: it keeps the unexpected
  // result from leaking.
  EXPECT_THROW(delete l_entry->create(l_double, l_mass), TW_error::TW_Exception);
  EXPECT_THROW(delete l_entry->create(FormulaPtr(make(L"l1")), l_double), TW_error::TW_Exception);
  std::wostringstream l_out;
  l_out << l_entry->id();
  EXPECT_EQ(l_out.str(), L"(length, lineic-mass)");
  // Constructing an operation registers it, and this pair is already taken.
  EXPECT_THROW((C_OperationType<boost::lambda::multiply_action, Length, LineicMass>()),
               TimesDuplicate);
}

TEST(PropkitFormulaText, ReadAndWritten) {
  struct Row {
    std::wstring text, written;
  };
  // Parentheses are kept only where dropping them would change the grouping, as in a - (b - c). A
  // minus sign is always an operator, so "outer-inner" is two names. Reading stops at the first
  // text it cannot use and ignores the rest: "name.more" gives "name", and an operator without a
  // right operand is dropped.
  std::vector<Row> const l_rows = {
      {L"a*b*c", L"a * b * c"},
      {L"a * b * c", L"a * b * c"},
      {L"a* b* c", L"a * b * c"},
      {L"a * b + c * d + e", L"a * b + c * d + e"},
      {L"a - b - c", L"a - b - c"},
      {L"a / b * c", L"a / b * c"},
      {L"(a + b) * c", L"(a + b) * c"},
      {L"a + b * c", L"a + b * c"},
      {L"a - (b - c)", L"a - (b - c)"},
      {L"a / (b * c)", L"a / (b * c)"},
      {L"(a * b) + c", L"a * b + c"},
      {L"a - (b)", L"a - b"},
      {L"2x + tubewright:pipe_class", L"2x + tubewright:pipe_class"},
      {L"outer-inner", L"outer - inner"},
      {L"name.more", L"name"},
      {L"name + ", L"name"},
      {L"(a + b )", L"a + b"},
      {L"a\t+\nb\r", L"a + b"},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(std::string(l_row.text.begin(), l_row.text.end()));
    EXPECT_EQ(reread(l_row.text), l_row.written);
    // Written back, the text reads as the same tree.
    EXPECT_EQ(reread(l_row.written), l_row.written);
  }
}

TEST(PropkitFormulaText, TextsWithoutAFormula) {
  // Unlike unusable text at the end, these fail as a whole because no complete formula stands at
  // the start. Blanks are skipped after an operand or operator, but not before the first operand
  // or just after an opening parenthesis.
  for (std::wstring const l_text : {L"", L" a", L"( a)", L"+a", L"(a + b", L"é", L")"}) {
    SCOPED_TRACE(std::string(l_text.begin(), l_text.end()));
    try {
      aio::Formula::Read(l_text);
      FAIL();
    } catch (TW_error::TW_Exception const& e) {
      EXPECT_EQ(e.expression(), L"l_status");
    }
  }
}

TEST(PropkitFormulaText, NestingDeeperThanTheLimitIsRefused) {
  auto const l_parenthesised = [](int p_depth) {
    return std::wstring(p_depth, L'(') + L"a" + std::wstring(p_depth, L')');
  };
  // Alternates two operators of equal rank, so the tree leans to the left and gains one level per
  // operator: a chain of n operators is n deep.
  auto const l_chain = [](int p_operators) {
    std::wstring l_text = L"a";
    for (int l_i = 0; l_i < p_operators; ++l_i) l_text += l_i % 2 ? L" - b" : L"+c";
    return l_text;
  };
  int const l_max = aio::Formula::MaxDepth;
  // The limit itself is still accepted, for parentheses as for operators; one more is refused.
  EXPECT_EQ(reread(l_parenthesised(l_max)), L"a");
  EXPECT_NO_THROW(aio::Formula::Read(l_chain(l_max)));
  struct Row {
    char const* name;
    std::wstring text;
    std::wstring message;
  } const l_rows[] = {
      {"parentheses", l_parenthesised(l_max + 1),
       L"The formula nests deeper than 256 parentheses at line 1, column 257."},
      {"parentheses on a later line", L"a +\n" + l_parenthesised(5000),
       L"The formula nests deeper than 256 parentheses at line 2, column 257."},
      {"operators", l_chain(l_max + 1), L"The formula nests deeper than 256 operations."},
      {"long chain", l_chain(100000), L"The formula nests deeper than 256 operations."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    try {
      aio::Formula::Read(l_row.text);
      ADD_FAILURE() << "read it";
    } catch (xml::ParseError const& l_e) {
      EXPECT_EQ(l_e.message(), l_row.message);
    }
  }
  // Combining in code is held to the same depth, and leaves the formula as it was.
  aio::Formula l_deep = aio::Formula::Read(l_chain(l_max - 1));
  l_deep += aio::AttributeFormula(L"x");
  std::wstring const l_text = l_deep.toString();
  EXPECT_THROW(l_deep += aio::AttributeFormula(L"y"), xml::ParseError);
  EXPECT_EQ(l_deep.toString(), l_text);
}

TEST(PropkitFormulaText, CompoundOperators) {
  aio::Formula l_f = aio::AttributeFormula(L"a");
  // The operand is the formula being changed, so its old value must be used for both sides.
  l_f += l_f;
  EXPECT_EQ(l_f.toString(), L"a + a");
  aio::Formula l_g = aio::AttributeFormula(L"b");
  // The right operand of a minus is a sum, so it is written in parentheses; b - a + a would mean
  // something else.
  l_g -= l_f;
  EXPECT_EQ(l_g.toString(), L"b - (a + a)");
  aio::Formula l_empty;
  EXPECT_THROW(l_empty *= l_g, TW_error::TW_Exception);
  EXPECT_THROW(l_g /= l_empty, TW_error::TW_Exception);
  // An empty formula is refused on either side, and the failed division left l_g unchanged.
  EXPECT_EQ(l_g.toString(), L"b - (a + a)");
  std::wostringstream l_out;
  l_out << l_empty;
  EXPECT_EQ(l_out.str(), L"");
}

TEST(PropkitFormulaText, PropertyTreeTranslator) {
  boost::property_tree::wptree l_tree;
  l_tree.put(L"compute", aio::Formula::Read(L"(a+b)/c"));
  // The tree holds the normal form as text, and getting it back as a Formula parses that text
  // again.
  EXPECT_EQ(l_tree.get<std::wstring>(L"compute"), L"(a + b) / c");
  EXPECT_EQ(l_tree.get<aio::Formula>(L"compute").toString(), L"(a + b) / c");
}

TEST(PropkitFormulaText, RulesUsableInALargerGrammar) {
  namespace qi = boost::spirit::qi;
  // Has to outlive the parse call, because the grammar expression refers to its rules and does not
  // copy them.
  aio::Formula::Parser const l_parser;
  std::wstring const l_text = L"sum(a+b) rest";
  aio::Formula::Iterator l_first(l_text.begin());
  aio::Formula::Iterator const l_last(l_text.end());
  std::wstring l_name;
  aio::Formula l_formula;
  bool const l_status = qi::parse(
      l_first, l_last, l_parser.identifier >> qi::lit(L'(') >> l_parser.formula >> qi::lit(L')'),
      l_name, l_formula);
  ASSERT_TRUE(l_status);
  EXPECT_EQ(l_name, L"sum");
  EXPECT_EQ(l_formula.toString(), L"a + b");
  // The parse succeeds without using up the text and leaves l_first just after the match, so a
  // larger grammar can go on from there.
  EXPECT_EQ(std::wstring(l_first, l_last), L" rest");
}

TEST_F(PropkitFormulas, TextOfEvaluableFormulaKeepsItsMeaning) {
  set(L"a", L"1");
  set(L"b", L"2");
  set(L"c", L"4");
  auto const l_formula = make(L"(a + b) * c");
  EXPECT_EQ(l_formula->text(), L"(a + b) * c");
  // (1 + 2) * 4 is 12. Had the text lost its parentheses, 1 + 2 * 4 would give 9.
  EXPECT_EQ(make(l_formula->text())->valueString(a_object.get()), L"12");
  EXPECT_EQ(make(L"a - (b - c)")->text(), L"a - (b - c)");
  // 1 - (2 - 4) is 3, whereas 1 - 2 - 4 would be -5.
  EXPECT_EQ(make(L"a - (b - c)")->valueString(a_object.get()), L"3");
}

TEST_F(PropkitFormulas, FiveOperands) {
  set(L"a", L"1");
  set(L"b", L"2");
  set(L"c", L"3");
  set(L"d", L"4");
  set(L"e", L"5");
  // Multiplication binds first: 2 + 12 + 5.
  EXPECT_EQ(value(L"a * b + c * d + e"), L"19");
  // 3 * -1 / 5 is -0.6, which has no exact binary form and shows its error at 17 digits.
  EXPECT_EQ(value(L"(a + b) * (c - d) / e"), L"-0.59999999999999998");
}
