/*
 * Reads a template by recursive descent over a single cursor, a_pos, that the rules of Run share.
 * A rule that matches moves the cursor on; one that fails leaves it where it was, and the furthest
 * offset touched is noted on the way. FilterParser::filter makes a new Run for each call, whose
 * filter rule takes a header, then nested filters or a record line, then a footer; nested filters
 * re-enter the same rule. When nothing matches, the furthest offset becomes the place handed to
 * the caller.
 */
#include "extrafield/src/report/FilterParser.h"

#include <algorithm>
#include <locale>
#include <stdexcept>
#include <vector>

#include <boost/optional.hpp>

#include "attribute/sdk/io/FormulaParser.h"
#include "common/core/TW_error.h"
#include "common/xml/ParseError.h"
#include "extrafield/src/report/Filter.h"
#include "extrafield/src/report/RepeatedFilter.h"

namespace extrafields {
namespace report {

namespace {

using attribute::sdk::io::Formula;

// Letters, digits and punctuation as the C.UTF-8 locale classifies wide characters (letters
// outside ASCII are letters); the locale is a value here, never installed for the process.
std::ctype<wchar_t> const& textClasses() {
  // Static, because the facet returned below is a reference that lives only as long as some locale
  // holds it. The classic locale steps in where C.UTF-8 cannot be made.
  static std::locale const l_locale = [] {
    try {
      return std::locale("C.UTF-8");
    } catch (std::runtime_error const&) {
      return std::locale::classic();
    }
  }();
  return std::use_facet<std::ctype<wchar_t>>(l_locale);
}

bool isWhite(wchar_t p) {
  return p == L' ' || p == L'\t' || p == L'\n' || p == L'\v' || p == L'\f' || p == L'\r';
}

// The characters a formula is made of.
bool isFormulaChar(wchar_t p) {
  return (p >= L'A' && p <= L'Z') || (p >= L'a' && p <= L'z') || (p >= L'0' && p <= L'9') ||
         p == L'_' || p == L':' || p == L'+' || p == L'-' || p == L'*' || p == L'/' || p == L'(' ||
         p == L')' || isWhite(p);
}

void setPopulation_impl(std::shared_ptr<Filter> const& p1, Population const& p2) {
  TW_ASSERT(p1);
  TW_ASSERT(p2.a_impl);
  p1->setPopulation(p2.a_impl);
}

// One parse of one text.
class Run {
 public:
  Run(std::wstring const& p_text, Formula::Parser const& p_formula)
      : a_text(p_text), a_formula(p_formula), a_classes(textClasses()) {
    // Offset 0 starts the first line; each later entry is the offset just after a line break. CR
    // LF counts as one break: "a\r\nb" gives 0 and 3.
    a_lineStarts.push_back(0);
    for (std::size_t l_i = 0; l_i < a_text.size(); ++l_i) {
      if (a_text[l_i] == L'\r' && l_i + 1 < a_text.size() && a_text[l_i + 1] == L'\n') ++l_i;
      if (a_text[l_i] == L'\r' || a_text[l_i] == L'\n') a_lineStarts.push_back(l_i + 1);
    }
  }

  std::shared_ptr<Filter> filter() {
    std::size_t const l_save = a_pos;
    boost::optional<Header> const l_header = header();
    std::shared_ptr<Filter> l_filter;
    // Nested filters are tried first; when there are none, the cursor stands just after the header
    // again and the record line is tried from there.
    if (auto l_list = filterList())
      l_filter = std::make_shared<SuperFilter>(*l_list);
    else if (auto l_items = repeatedList())
      l_filter = std::make_shared<RepeatedFilter>(*l_items);
    else {
      // Gives back the header too, so that the enclosing rule finds the cursor where this one
      // began.
      fail(l_save);
      return nullptr;
    }
    boost::optional<Footer> const l_footer = footer();
    l_filter->setHeader(l_header);
    l_filter->setFooter(l_footer);
    return l_filter;
  }

  Position position(std::size_t p_offset) const {
    auto const l_next = std::upper_bound(a_lineStarts.begin(), a_lineStarts.end(), p_offset);
    std::size_t const l_line = static_cast<std::size_t>(l_next - a_lineStarts.begin());
    return Position{static_cast<int>(l_line), static_cast<int>(p_offset - *(l_next - 1) + 1)};
  }

  std::size_t a_furthest = 0;

 private:
  bool atEnd() const { return a_pos >= a_text.size(); }
  wchar_t peek() const { return atEnd() ? L'\0' : a_text[a_pos]; }
  void reach(std::size_t p) { a_furthest = std::max(a_furthest, p); }
  // Notes the offset reached before moving back, or the place for the error would be lost. Returns
  // false so that a bool rule can end with it.
  bool fail(std::size_t p_save) {
    reach(a_pos);
    a_pos = p_save;
    return false;
  }

  bool alnum(wchar_t p) const { return a_classes.is(std::ctype_base::alnum, p); }
  bool punct(wchar_t p) const { return a_classes.is(std::ctype_base::punct, p); }
  // '#' and '$' end a text because they open comments and directives.
  bool textChar(wchar_t p) const {
    return p == L' ' || p == L'\t' || ((alnum(p) || punct(p)) && p != L'#' && p != L'$');
  }

  // The literal, character by character.
  bool lit(wchar_t const* p_literal) {
    std::size_t l_at = a_pos;
    for (; *p_literal; ++p_literal, ++l_at) {
      if (l_at >= a_text.size() || a_text[l_at] != *p_literal) {
        // The offset of the mismatch counts as reached although the cursor stays: "$(sort" tried
        // on "$(some" notes the fifth character.
        reach(l_at);
        return false;
      }
    }
    a_pos = l_at;
    return true;
  }

  bool lineEnd() {
    if (peek() == L'\r') {
      ++a_pos;
      if (peek() == L'\n') ++a_pos;
      return true;
    }
    if (peek() == L'\n') return ++a_pos, true;
    return false;
  }

  boost::optional<std::wstring> text() {
    std::wstring l_text;
    for (;;) {
      // CR, LF and CR LF each enter the text as one L'\n'.
      if (lineEnd())
        l_text += L'\n';
      else if (!atEnd() && textChar(peek()))
        l_text += a_text[a_pos++];
      else
        break;
    }
    reach(a_pos);
    // An empty text must be no match, or the loops that repeat this rule would never end.
    if (l_text.empty()) return boost::none;
    return l_text;
  }

  // One or more characters of p_class.
  template <class Class>
  std::wstring run(Class p_class) {
    // May come back empty, so callers that need at least one character test for it.
    std::wstring l_chars;
    while (!atEnd() && p_class(peek())) l_chars += a_text[a_pos++];
    reach(a_pos);
    return l_chars;
  }

  template <class Rule, class Result>
  bool parseWith(Rule const& p_rule, Result& p_result) {
    // The rule has to match only a beginning of what is left; base() turns the place where it
    // stopped back into an offset. On failure neither a_pos nor a_furthest changes.
    Formula::Iterator l_first(a_text.begin() + static_cast<std::ptrdiff_t>(a_pos));
    Formula::Iterator const l_last(a_text.end());
    if (!boost::spirit::qi::parse(l_first, l_last, p_rule, p_result)) return false;
    a_pos = static_cast<std::size_t>(l_first.base() - a_text.begin());
    reach(a_pos);
    return true;
  }

  bool identifier(std::wstring& p_name) { return parseWith(a_formula.identifier, p_name); }

  bool formula(Formula& p_formula) {
    Position const l_at = position(a_pos);
    // Counts parentheses ahead of the grammar, so that a formula nested too deeply is refused
    // before the grammar descends into it. The scan ends at the directive's own closing
    // parenthesis: in "(a+b))" the depth goes 1, 0, then -1.
    int l_depth = 0;
    for (std::size_t l_i = a_pos; l_i < a_text.size() && isFormulaChar(a_text[l_i]); ++l_i) {
      if (a_text[l_i] == L'(' && ++l_depth > Formula::MaxDepth)
        throw Error(L"The formula nests deeper than " + std::to_wstring(Formula::MaxDepth) +
                        L" parentheses.",
                    position(l_i));
      if (a_text[l_i] == L')' && --l_depth < 0) break;
    }
    try {
      return parseWith(a_formula.formula, p_formula);
    } catch (xml::ParseError const& l_error) {
      // The place is the start of the formula, not the character the grammar stopped at.
      throw Error(l_error.message(), l_at);
    }
  }

  boost::optional<Header> header() {
    Header l_header;
    bool l_any = false;
    // Summary directives and comments are read and dropped, yet they set l_any, so a header made
    // only of them is present but empty.
    for (;; l_any = true) {
      if (auto l_text = text()) {
        l_header.push_back(*l_text);
      } else if (auto l_group = group()) {
        l_header.push_back(*l_group);
      } else if (auto l_sort = sort()) {
        l_header.push_back(*l_sort);
      } else if (auto l_compute = compute()) {
        l_header.push_back(*l_compute);
      } else if (summary()) {
      } else if (auto l_extension = extension()) {
        // A later extension directive replaces an earlier one.
        l_header.setExtension(*l_extension);
      } else if (!comment()) {
        break;
      }
    }
    if (!l_any) return boost::none;
    return l_header;
  }

  boost::optional<Footer> footer() {
    Footer l_footer;
    // Plain text cannot open a footer, because the record line's own loop takes any text that
    // follows it.
    if (!lit(L"$(end-repeat)") && !summary()) return boost::none;
    if (auto l_text = text()) l_footer.push_back(*l_text);
    while (summary())
      if (auto l_text = text()) l_footer.push_back(*l_text);
    return l_footer;
  }

  boost::optional<RepeatedList> repeatedList() {
    std::size_t const l_save = a_pos;
    RepeatedList l_items;
    std::size_t const l_repeat = a_pos;
    // The marker and the text after it are taken together or not at all.
    if (lit(L"$(repeat)")) {
      if (auto l_text = text())
        l_items.push_back(std::make_shared<RepeatedString>(*l_text));
      else
        fail(l_repeat);
    }
    // A record line needs at least one attribute; without it the text collected so far is dropped
    // with l_items.
    boost::optional<Attribute> l_first = attribute();
    if (!l_first) {
      fail(l_save);
      return boost::none;
    }
    l_items.push_back(std::make_shared<RepeatedAttribute>(*l_first));
    for (;;) {
      if (auto l_text = text())
        l_items.push_back(std::make_shared<RepeatedString>(*l_text));
      else if (auto l_attribute = attribute())
        l_items.push_back(std::make_shared<RepeatedAttribute>(*l_attribute));
      else
        break;
    }
    return l_items;
  }

  boost::optional<SuperFilter::FilterList> filterList() {
    SuperFilter::FilterList l_list;
    for (;;) {
      std::size_t const l_save = a_pos;
      boost::optional<Population> const l_population = population();
      if (!l_population) break;
      std::shared_ptr<Filter> const l_nested = filter();
      // Takes back the level that population() counted, whether or not the nested filter matched.
      --a_depth;
      if (!l_nested) {
        // Returns to before the population directive; the filters already in l_list stay.
        fail(l_save);
        break;
      }
      l_list.push_back(l_nested);
      // The end marker is optional, so the result is ignored.
      lit(L"$(end-filter)");
      setPopulation_impl(l_nested, *l_population);
    }
    if (l_list.empty()) return boost::none;
    return l_list;
  }

  // Counts one more nesting level when it matches.
  boost::optional<Population> population() {
    std::size_t const l_save = a_pos;
    while (!atEnd() && isWhite(peek())) ++a_pos;
    // Taken after the white space, so that errors point at the directive itself.
    Position const l_at = position(a_pos);
    // The name must begin with a letter or digit; the run below would also accept a leading colon.
    if (!lit(L"$(filter:population:") || atEnd() || !alnum(peek())) {
      fail(l_save);
      return boost::none;
    }
    std::wstring const l_name = run([this](wchar_t p) { return alnum(p) || p == L':'; });
    Population const l_population(l_name, l_at);
    if (!lit(L")")) {
      fail(l_save);
      return boost::none;
    }
    // With MaxNesting at 256, the 257th open level throws. filterList() lowers the count again.
    if (++a_depth > FilterParser::MaxNesting)
      throw Error(
          L"Filters nest deeper than " + std::to_wstring(FilterParser::MaxNesting) + L" levels.",
          l_at);
    return l_population;
  }

  boost::optional<Attribute> attribute() {
    std::size_t const l_save = a_pos;
    Position const l_at = position(a_pos);
    std::wstring l_name;
    if (!lit(L"$(attribute:") || !identifier(l_name)) {
      fail(l_save);
      return boost::none;
    }
    Attribute l_attribute(l_name, l_at);
    std::size_t const l_format = a_pos;
    if (lit(L"'")) {
      // The quote is itself punctuation, so it has to be excluded for the run to stop at the
      // closing one. Unlike in plain text, '#' and '$' are allowed, but spaces are not.
      std::wstring const l_chars =
          run([this](wchar_t p) { return p != L'\'' && (alnum(p) || punct(p)); });
      // An empty or unclosed format puts the cursor back on the opening quote, so the test for ")"
      // fails and the whole directive with it.
      if (!l_chars.empty() && lit(L"'"))
        l_attribute.a_format = constructFormat_impl(l_chars, l_at);
      else
        fail(l_format);
    }
    if (!lit(L")")) {
      fail(l_save);
      return boost::none;
    }
    return l_attribute;
  }

  static boost::wformat constructFormat_impl(std::wstring const& p_chars, Position const& p_at) {
    try {
      return boost::wformat(p_chars);
    } catch (boost::io::format_error const&) {
      throw Error(L"The format '" + p_chars + L"' is not a valid format string.", p_at);
    }
  }

  boost::optional<Sort> sort() {
    std::size_t const l_save = a_pos;
    Sort l_sort;
    l_sort.a_position = position(a_pos);
    if (!lit(L"$(sort")) return boost::none;
    // "$(sort-:Name)" sorts descending; without a sign the default of Sort, ascending, stays.
    if (lit(L"+"))
      l_sort.a_ascending = true;
    else if (lit(L"-"))
      l_sort.a_ascending = false;
    if (!lit(L":") || !identifier(l_sort.a_attribute) || !lit(L")")) {
      fail(l_save);
      return boost::none;
    }
    return l_sort;
  }

  boost::optional<Group> group() {
    std::size_t const l_save = a_pos;
    Group l_group;
    l_group.a_position = position(a_pos);
    if (!lit(L"$(group:") || !identifier(l_group.a_attribute) || !lit(L")")) {
      fail(l_save);
      return boost::none;
    }
    return l_group;
  }

  boost::optional<ComputedAttribute> compute() {
    std::size_t const l_save = a_pos;
    ComputedAttribute l_computed;
    l_computed.a_position = position(a_pos);
    if (!lit(L"$(compute:")) return boost::none;
    l_computed.a_name = run([this](wchar_t p) { return alnum(p); });
    if (l_computed.a_name.empty() || !lit(L"=") || !formula(l_computed.a_formula) || !lit(L")")) {
      fail(l_save);
      return boost::none;
    }
    return l_computed;
  }

  // Checks the syntax only: the name is discarded, and header() and footer() both keep nothing of
  // the directive.
  bool summary() {
    std::size_t const l_save = a_pos;
    if (lit(L"$(count)")) return true;
    std::wstring l_name;
    if (lit(L"$(") && (lit(L"common:") || lit(L"accumulate:")) && identifier(l_name) && lit(L")"))
      return true;
    return fail(l_save);
  }

  boost::optional<std::wstring> extension() {
    std::size_t const l_save = a_pos;
    if (!lit(L"$(extension=")) return boost::none;
    std::wstring const l_chars = run([this](wchar_t p) { return alnum(p) || p == L'.'; });
    if (l_chars.empty() || !lit(L")")) {
      fail(l_save);
      return boost::none;
    }
    std::wstring l_extension;
    // Every dot is removed, not just a leading one: ".csv" becomes "csv" and "tar.gz" becomes
    // "targz".
    for (wchar_t const l_char : l_chars)
      if (l_char != L'.') l_extension += l_char;
    return l_extension;
  }

  bool comment() {
    std::size_t const l_save = a_pos;
    if (!lit(L"#")) return false;
    while (!atEnd() && peek() != L'\r' && peek() != L'\n') ++a_pos;
    // A comment must end in a line break; one cut off by the end of the text does not match. The
    // break is consumed here, so it adds no newline to the header's text.
    if (!lineEnd()) return fail(l_save);
    return true;
  }

  // The text and the formula parser are held by reference and must outlive the Run.
  std::wstring const& a_text;
  Formula::Parser const& a_formula;
  std::ctype<wchar_t> const& a_classes;
  std::vector<std::size_t> a_lineStarts;
  std::size_t a_pos = 0;
  int a_depth = 0;
};

}  // namespace

FilterParser::FilterParser() : a_formula(std::make_unique<Formula::Parser>()) {}

// Defined here because deleting through unique_ptr needs the complete Formula::Parser.
FilterParser::~FilterParser() = default;

std::shared_ptr<Filter> FilterParser::filter(std::wstring const& p_text,
                                             Position& p_stopped) const {
  Run l_run(p_text, *a_formula);
  std::shared_ptr<Filter> l_filter = l_run.filter();
  if (!l_filter) p_stopped = l_run.position(l_run.a_furthest);
  return l_filter;
}

}  // namespace report
}  // namespace extrafields
