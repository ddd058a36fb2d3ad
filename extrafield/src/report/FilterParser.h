#pragma once
// The parser of report templates: the text of a template becomes its tree of filters.
//
// Matching is ordered choice, greedy and never undone: the first element that matches where it
// stands is taken, a repetition keeps what it matched, and a rule that fails leaves the place
// where it was. Side effects happen as the text is read: a population directive looks its
// population up as soon as its name is read (Error "Population '" name "' not found."), and
// each nested filter is bound to its population as soon as its entry is complete, so binding
// errors leave the parse at once. Attribute names and compute formulas are read with the
// attribute library's formula parser.
//
// Errors carry the place of their directive (TemplatePosition). Filters nest at most
// MaxNesting levels, and the parentheses of a formula at most Formula::MaxDepth; deeper ones
// are an Error before they are read.
#include <memory>
#include <string>

#include "attribute/sdk/io/Formula.h"
#include "extrafield/src/report/Error.h"

namespace extrafields {
namespace report {

class Filter;

class FilterParser {
 public:
  static constexpr int MaxNesting = 256;

  FilterParser();
  FilterParser(FilterParser const&) = delete;
  FilterParser& operator=(FilterParser const&) = delete;
  ~FilterParser();

  // The filter that the text's beginning forms (the rest of the text is not read), with its
  // header, footer and nested filters; the nested filters are bound, the filter itself is not.
  // None: null, and p_stopped is the furthest place the parser reached.
  std::shared_ptr<Filter> filter(std::wstring const& p_text, Position& p_stopped) const;

 private:
  std::unique_ptr<attribute::sdk::io::Formula::Parser> a_formula;
};

}  // namespace report
}  // namespace extrafields
