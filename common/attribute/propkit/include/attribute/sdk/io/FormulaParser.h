#pragma once
// The grammar of formula text, usable as a rule of a larger grammar over the same iterator:
//   identifier  one or more of A-Z a-z 0-9 _ :
//   operand     identifier | "(" formula ")"
//   product     operand { ("*" | "/") operand }
//   formula     product { ("+" | "-") product }
// Operators of one level group from the left. White space (space, tab, LF, VT, FF, CR) may
// follow every operand and every operator, but not start the text nor follow "(". No skipper.
// The rules recurse per parenthesis: run Formula::CheckNesting on the text first.

#include <string>

#include <boost/phoenix/core.hpp>
#include <boost/phoenix/object/construct.hpp>
#include <boost/phoenix/operator.hpp>
#include <boost/spirit/include/qi.hpp>

#include "attribute/sdk/io/Formula.h"

namespace attribute {
namespace sdk {
namespace io {

template <class Iterator>
struct FormulaGrammar : boost::spirit::qi::grammar<Iterator, Formula()> {
  FormulaGrammar() : FormulaGrammar::base_type(formula) {
    namespace qi = boost::spirit::qi;
    namespace phx = boost::phoenix;
    using qi::_1;
    using qi::_val;

    blanks = *qi::standard_wide::char_(L" \t\n\v\f\r");
    identifier = +qi::standard_wide::char_(L"A-Za-z0-9_:");
    operand = (identifier[_val = phx::construct<AttributeFormula>(_1)] |
               (qi::lit(L'(') >> formula[_val = _1] >> qi::lit(L')'))) >>
              blanks;
    product = operand[_val = _1] >> *((qi::lit(L'*') >> blanks >> operand)[_val *= _1] |
                                      (qi::lit(L'/') >> blanks >> operand)[_val /= _1]);
    formula = product[_val = _1] >> *((qi::lit(L'+') >> blanks >> product)[_val += _1] |
                                      (qi::lit(L'-') >> blanks >> product)[_val -= _1]);
  }

  boost::spirit::qi::rule<Iterator, std::wstring()> identifier;
  boost::spirit::qi::rule<Iterator, Formula()> formula;
  boost::spirit::qi::rule<Iterator, Formula()> operand;
  boost::spirit::qi::rule<Iterator, Formula()> product;
  boost::spirit::qi::rule<Iterator> blanks;
};

}  // namespace io
}  // namespace sdk
}  // namespace attribute
