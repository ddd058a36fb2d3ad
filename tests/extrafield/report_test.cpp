// The report engine: templates parsed into filter trees, filters built in code over two
// sub-populations, template files read and report files written.
#include <filesystem>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/InnerAttribute.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "extrafield/src/report/FilterParser.h"
#include "extrafield/src/report/RepeatedFilter.h"
#include "extrafield/src/report/Report.h"
#include "extrafield/src/report/Template.h"
#include "report_support.h"

namespace report_test {

using namespace extrafield_test;
using namespace extrafields::report;

namespace {

// What parsing a text gives: the tree, "stopped at L:C", or "error: TEXT at L:C".
std::string parse(std::wstring const& p_text) {
  try {
    FilterParser const l_parser;
    Position l_stopped;
    std::shared_ptr<Filter> const l_filter = l_parser.filter(p_text, l_stopped);
    // A null filter is the parser's answer to text that does not fit the grammar, and l_stopped
    // then tells how far it came. Exceptions report text whose form is understood but whose names,
    // nesting or values are refused.
    if (!l_filter)
      return "stopped at " + std::to_string(l_stopped.a_line) + ":" +
             std::to_string(l_stopped.a_column);
    return ReportTest::describe(*l_filter);
  } catch (Error const& l_error) {
    // The three exception types are caught one by one because they carry different data; the word
    // in front keeps them apart in the expected texts.
    return "error: " + pf::wideToUtf8(l_error.text() + L" " + positionText(l_error));
  } catch (attribute::sdk::Population::MissingAttribute const& l_error) {
    return "missing: " + pf::wideToUtf8(l_error.a_name + L" " + positionText(l_error));
  } catch (attribute::sdk::DuplicateAttribute const& l_error) {
    return "duplicate: " + pf::wideToUtf8(positionText(l_error));
  }
}

std::wstring nested(int p_levels) {
  std::wstring l_text;
  // One level takes 22 characters. With 257 levels the first one too many begins at column 256 *
  // 22 + 1 = 5633, the column the test expects. The filters are left open, which the parser
  // accepts at the end of the text.
  for (int l_i = 0; l_i < p_levels; ++l_i) l_text += L"$(filter:population:P)";
  return l_text + L"$(attribute:P:x)";
}

// The tree of nested(p_levels).
std::string deepest(int p_levels) {
  // Two levels give S{P:S{P:R(@P:x)}}.
  std::string l_tree;
  for (int l_i = 0; l_i < p_levels; ++l_i) l_tree += "S{P:";
  return l_tree + "R(@P:x)" + std::string(p_levels, '}');
}

}  // namespace

TEST_F(ReportTest, TemplatesParseIntoFilterTrees) {
  struct Row {
    char const* name;
    std::wstring text;
    std::string tree;
  };
  // Lines and columns count from 1, and a stop names the first character that does not fit: in
  // "a$b" it is the b at column 3, because a dollar sign must be followed by a parenthesis. In
  // FormulaTooDeep the parentheses start at column 13, so the 257th stands at 13 + 256 = 269.
  // Unknown attributes are tried inside nested filters, which get their population during parsing;
  // the position in the message is then that of the directive and not of the place where parsing
  // ended.
  Row const l_rows[] = {
      {"OnlyAnAttribute", L"$(attribute:T:a)", "R(@T:a)"},
      {"TextBeforeTheFirstAttributeIsHeader", L"Name\n$(attribute:T:a)", "H<\"Name\\n\">R(@T:a)"},
      {"RepeatWithoutTextCannotStart", L"$(repeat)$(attribute:T:a)", "stopped at 1:10"},
      {"RepeatTextAndTwoAttributes", L"$(repeat)- $(attribute:T:a);$(attribute:T:b)",
       "R(\"- \" @T:a \";\" @T:b)"},
      {"TextAfterTheRecordLineIsRepeated", L"$(attribute:T:a);\n", "R(@T:a \";\\n\")"},
      {"HashAfterTheRecordLineEndsIt", L"$(attribute:T:a)\n# note\n$(attribute:T:b)",
       "R(@T:a \"\\n\")"},
      {"DirectivesAfterHashAreComment", L"# $(sort:T:a) $(group:T:b)\nT\n$(attribute:T:a)",
       "H<\"T\\n\">R(@T:a)"},
      {"HashOnALastLineIsNoComment", L"$(attribute:T:a)$(end-repeat)x\n# c", "R(@T:a)F<\"x\\n\">"},
      {"HashEndsHeaderText", L"a#b\n$(attribute:T:a)", "H<\"a\">R(@T:a)"},
      {"DollarEndsText", L"a$b$(attribute:T:a)", "stopped at 1:3"},
      {"EveryLineEndIsOneLf", L"a\r\nb\rc\n\r\n$(attribute:T:a)", "H<\"a\\nb\\nc\\n\\n\">R(@T:a)"},
      {"SortSigns", L"$(sort:T:a)$(sort+:T:b)$(sort-:T:name)$(attribute:T:a)",
       "H<\"\" +T:a +T:b -T:name>R(@T:a)"},
      {"Summaries",
       L"$(count)$(common:T:a)$(accumulate:T:b)H$(attribute:T:a)$(end-repeat)F$(count)G",
       "H<\"H\">R(@T:a)F<\"FG\">"},
      {"CommonOpensAFooter", L"$(attribute:T:a)$(common:T:a)tail", "R(@T:a)F<\"tail\">"},
      {"BlankInComputeEndsTheHeader", L"$(compute:n =T:a)$(attribute:T:a)", "stopped at 1:12"},
      {"ComputeWithAFormula", L"$(compute:n=T:a + T:b * (T:a - T:b) )$(attribute:T:a)",
       "H<\"\" c:n=T:a + T:b * (T:a - T:b)>R(@T:a)"},
      {"BlankInFormatFailsTheAttribute", L"$(attribute:T:a'%1 s')", "stopped at 1:19"},
      {"Format", L"$(attribute:T:a'%05d')x", "R(@T:a% \"x\")"},
      {"BadFormatString", L"$(attribute:T:a'abc%')",
       "error: The format 'abc%' is not a valid "
       "format string. At line 1, column 1."},
      {"ExtensionsLastWinsDotsDropped", L"$(extension=t.x.t)$(extension=csv)$(attribute:T:a)",
       "H<\"\" .csv>R(@T:a)"},
      {"ExtensionWithDots", L"$(extension=.t.xt)$(attribute:T:a)", "H<\"\" .txt>R(@T:a)"},
      {"NestedAfterEndFilterAndWhiteSpace",
       L"$(filter:population:P)$(attribute:P:x)$(end-filter)\n \t\v$(filter:population:Q)"
       L"$(attribute:Q:y)",
       "S{P:R(@P:x) | Q:R(@Q:y)}"},
      {"NestedFootersAndTheMainFooter",
       L"top\n$(filter:population:P)$(attribute:P:x)\n$(end-repeat)pf$(end-filter)$(end-repeat)mf",
       "H<\"top\\n\">S{P:R(@P:x \"\\n\")F<\"pf\">}F<\"mf\">"},
      {"DeeperLevelsClosedOneByOne",
       L"$(filter:population:P)$(filter:population:Q)$(attribute:Q:y)$(end-filter)$(end-filter)"
       L"$(filter:population:P)$(attribute:P:x)",
       "S{P:S{Q:R(@Q:y)} | P:R(@P:x)}"},
      {"GroupInASuperFiltersHeader", L"$(group:T:a)$(filter:population:P)$(attribute:P:x)",
       "H<\"\" g:T:a>S{P:R(@P:x)}"},
      {"TextAfterACompleteFilterIsIgnored", L"$(attribute:T:a)$(bogus)$(attribute:T:b)", "R(@T:a)"},
      {"LettersAndPunctuationOutsideAscii", L"\u00e9\u4e2d\u20ac\u00b0\n$(attribute:T:a)",
       "H<\"\xC3\xA9\xE4\xB8\xAD\xE2\x82\xAC\xC2\xB0\\n\">R(@T:a)"},
      {"ControlCharacterEndsText", L"a\x01$(attribute:T:a)", "stopped at 1:2"},
      {"Empty", L"", "stopped at 1:1"},
      {"OnlyText", L"Just text\n", "stopped at 2:1"},
      {"UnknownPopulationInAValidTemplate",
       L"$(filter:population:P)$(attribute:P:x)$(end-filter)\n$(filter:population:Nope)"
       L"$(attribute:T:a)",
       "error: Population 'Nope' not found. At line 2, column 1."},
      {"UnknownPopulationWithoutClosingParenthesis", L"$(filter:population:Nope$(attribute:T:a)",
       "error: Population 'Nope' not found. At line 1, column 1."},
      {"KnownPopulationWithoutClosingParenthesis", L"$(filter:population:P$(attribute:T:a)",
       "stopped at 1:22"},
      {"NestedAttributeNotFound", L"$(filter:population:P)\n$(attribute:Q:y)",
       "error: Attribute 'Q:y' not found in population 'P'. At line 2, column 1."},
      {"NestedSortNotFound", L"$(filter:population:P)$(sort-:Q:y)$(attribute:P:x)",
       "missing: Q:y At line 1, column 23."},
      {"NestedSortOnAComputedAttributeOfItsHeader",
       L"$(filter:population:P)$(sort:n)$(compute:n=T:a)$(attribute:P:x)",
       "missing: n At line 1, column 23."},
      {"NestedComputeNamesAnUnknownAttribute",
       L"$(filter:population:P)$(compute:n=T:a+Q:y)$(attribute:n)",
       "missing: Q:y At line 1, column 23."},
      {"NestedComputeOfATakenName",
       L"$(filter:population:P)\n$(compute:n=T:a)$(compute:n=T:b)$(attribute:P:x)",
       "duplicate: At line 2, column 17."},
      {"NestedComputeOfValuesThatCannotBeCombined",
       L"$(filter:population:P)$(compute:n=T:a+T:name)$(attribute:n)",
       "error: The formula of computed attribute 'n' combines values that cannot be combined. "
       "At line 1, column 23."},
      {"GroupInARecordFiltersHeader", L"$(filter:population:P)\n$(group:T:a)$(attribute:P:x)",
       "error: A group cannot stand in the header of a filter with a record line. "
       "At line 2, column 1."},
      {"NestingAtTheLimit", nested(FilterParser::MaxNesting), deepest(FilterParser::MaxNesting)},
      {"NestingTooDeep", nested(FilterParser::MaxNesting + 1),
       "error: Filters nest deeper than 256 levels. At line 1, column 5633."},
      {"FormulaTooDeep",
       L"$(compute:n=" + std::wstring(300, L'(') + L"T:a" + std::wstring(300, L')') + L")",
       "error: The formula nests deeper than 256 parentheses. At line 1, column 269."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // A failed row does not end the loop, so one run shows every row that differs, each under its
    // name.
    EXPECT_EQ(l_row.tree, parse(l_row.text));
  }
}

namespace {

// The line number stands for the item's place in a template and turns up again in error messages.
// Without a format the value is output plain.
std::shared_ptr<RepeatedAttribute> item(std::wstring const& p_name, int p_line = 1,
                                        wchar_t const* p_format = nullptr) {
  Attribute l_attribute(p_name, Position{p_line, 1});
  if (p_format) l_attribute.a_format = boost::wformat(p_format);
  return std::make_shared<RepeatedAttribute>(l_attribute);
}

std::shared_ptr<RepeatedString> text(std::wstring const& p_text) {
  return std::make_shared<RepeatedString>(p_text);
}

// The flag of a pair means ascending. The order of the pairs counts: a later key decides only
// where the earlier ones are equal.
Header sorted(std::vector<std::pair<std::wstring, bool>> const& p_keys) {
  Header l_header;
  for (auto const& l_key : p_keys) l_header.push_back(Sort{l_key.first, l_key.second, Position{}});
  return l_header;
}

std::shared_ptr<Filter> line(RepeatedList const& p_items,
                             boost::optional<Header> const& p_header = boost::none,
                             attribute::sdk::Population* p_population = nullptr) {
  auto l_filter = std::make_shared<RepeatedFilter>(p_items);
  // The header goes in before the population, because setPopulation also looks up the header's
  // sort attributes and refuses groups. Without a population the filter stays unbound, for the
  // caller to bind or to test as it is.
  l_filter->setHeader(p_header);
  if (p_population) l_filter->setPopulation(p_population);
  return l_filter;
}

attribute::sdk::GlobalPopulation* global() {
  return attribute::sdk::GlobalPopulation::Get_Instance();
}

// The records of the objects offered to the filter, sorted, each as its texts joined; a record
// dropped for a missing value shows as "<no NAME>".
std::vector<std::string> reportLines(Filter const& p_filter,
                                     std::vector<CRhinoObject*> const& p_objects) {
  Records l_records;
  std::vector<std::string> l_dropped;
  for (CRhinoObject* const l_object : p_objects) {
    // The record is added before the offer because offer fills it in place. If a value is missing,
    // the half-filled record is taken off again, so the sort sees complete records only.
    l_records.emplace_back();
    try {
      // NoValue is the one expected failure here; other exceptions pass through to the test.
      p_filter.offer(l_object, l_records.back());
    } catch (attribute::sdk::NoValue const& l_noValue) {
      l_records.pop_back();
      l_dropped.push_back("<no " + pf::wideToUtf8(l_noValue.a_name) + ">");
    }
  }
  // Sorting comes after the last offer, since the order depends on the keys that the offers stored
  // in the records.
  p_filter.sortRecords(l_records);
  std::vector<std::string> l_lines;
  for (Record const& l_record : l_records) {
    l_lines.push_back(pf::wideToUtf8(l_record.a_text));
  }
  // The dropped ones have no keys to sort by and follow at the end, in the order in which they
  // were offered.
  l_lines.insert(l_lines.end(), l_dropped.begin(), l_dropped.end());
  return l_lines;
}

typedef std::vector<std::string> Lines;

}  // namespace

TEST_F(ReportTest, ARecordMissingAValueIsDroppedWithWhatItHeld) {
  auto const l_filter = line({item(L"T:name"), text(L";"), item(L"T:a")}, boost::none, global());
  CRhinoObject* const l_partial = object(L"", {{L"T:name", L"n"}});
  // The record is kept outside the try block so that its content can be examined after the
  // exception.
  Record l_record;
  try {
    l_filter->offer(l_partial, l_record);
    FAIL() << "no NoValue";
  } catch (attribute::sdk::NoValue const& l_noValue) {
    EXPECT_EQ(l_noValue.a_name, L"T:a");
  }
  // The items are output from left to right: name and semicolon are already in the record when T:a
  // turns out to be missing. A caller therefore has to discard the record after NoValue.
  EXPECT_EQ(l_record.a_text, L"n;");
  EXPECT_EQ(reportLines(*l_filter, {object(L"", {{L"T:name", L"m"}, {L"T:a", L"1"}}), l_partial}),
            (Lines{"m;1", "<no T:a>"}));
}

TEST_F(ReportTest, SubFiltersFillOneRecordInTemplateOrder) {
  // The trailing blank belongs to P's text, so it appears only in records to which P contributed.
  auto const l_p = line({text(L"p="), item(L"P:x"), text(L" ")});
  auto const l_q = line({text(L"q="), item(L"Q:y")});
  auto const l_main = std::make_shared<SuperFilter>(SuperFilter::FilterList{l_p, l_q});
  l_p->setPopulation(p);
  l_q->setPopulation(q);
  l_main->setPopulation(global());
  Lines const l_lines = reportLines(*l_main, {object(L"pq", {{L"P:x", L"1"}, {L"Q:y", L"2"}}),
                                              object(L"q", {{L"Q:y", L"3"}}), object(L"")});
  // The second object has no P:x, yet nothing is dropped: P does not accept the object and so does
  // not ask for the value. The third is taken by neither filter and leaves an empty text.
  EXPECT_EQ(l_lines, (Lines{"p=1 q=2", "q=3", ""}));
  // The record of an object that no filter took still counts.
  Records l_records(1);
  EXPECT_TRUE(l_main->hasOutput(l_records));
  EXPECT_FALSE(l_main->hasOutput(Records()));
}

TEST_F(ReportTest, SortsAreStableAndTheLastSortingFilterOrdersFirst) {
  // P orders by T:a ascending, Q by T:b descending: Q gives the primary order, P orders what Q
  // leaves equal. Records without a filter's keys keep their order after the others.
  auto const l_p = line({text(L"p"), item(L"T:name")}, sorted({{L"T:a", true}}));
  auto const l_q = line({text(L"q")}, sorted({{L"T:b", false}}));
  auto const l_main = std::make_shared<SuperFilter>(SuperFilter::FilterList{l_p, l_q});
  l_p->setPopulation(p);
  l_q->setPopulation(q);
  l_main->setPopulation(global());
  auto const l_both = [this](wchar_t const* p_name, wchar_t const* p_a, wchar_t const* p_b) {
    return object(L"pq", {{L"T:name", p_name}, {L"T:a", p_a}, {L"T:b", p_b}});
  };
  // The order in this list matters, as it is what a stable sort keeps among records with equal
  // keys.
  std::vector<CRhinoObject*> const l_objects = {
      object(L""),
      l_both(L"1", L"1", L"2"),
      object(L"p", {{L"T:name", L"only p"}, {L"T:a", L"0"}}),
      l_both(L"2", L"2", L"2"),
      l_both(L"3", L"1", L"3"),
      object(L"q", {{L"T:b", L"2"}}),
      l_both(L"4", L"2", L"1"),
      l_both(L"5", L"1", L"2"),
  };
  // P's sort gives "only p", 1, 3, 5, 2, 4, then the two records without its key: the empty one
  // and the q object. Q's sort then puts T:b = 3 first, the records with 2 in the order they have
  // by now (1, 5, 2, q), then 4 with T:b = 1. "only p" and the empty record have no T:b and come
  // last, again in the order P left them.
  EXPECT_EQ(reportLines(*l_main, l_objects),
            (Lines{"p3q", "p1q", "p5q", "p2q", "q", "p4q", "ponly p", ""}));
}

TEST_F(ReportTest, NumberKeysSortByValueThenTextKeys) {
  // T:a ascending as numbers (not as texts: 9 before 10, 1e1 equal to 10), then T:name
  // descending; a value that is not a number after every number.
  auto const l_line =
      line({item(L"T:name"), text(L";")}, sorted({{L"T:a", true}, {L"T:name", false}}));
  auto const l_main = std::make_shared<SuperFilter>(SuperFilter::FilterList{l_line});
  l_line->setPopulation(p);
  l_main->setPopulation(global());
  auto const l_named = [this](wchar_t const* p_name, wchar_t const* p_a) {
    return object(L"p", {{L"T:name", p_name}, {L"T:a", p_a}});
  };
  // By T:a come c with -1, then b and e with 9, then a and d with 10. The descending name settles
  // the ties, so e stands before b and d before a. The two nan values follow the numbers, count as
  // equal to each other and are ordered by name as well, n before m.
  EXPECT_EQ(reportLines(*l_main, {l_named(L"a", L"10"), l_named(L"n", L"nan"), l_named(L"b", L"9"),
                                  l_named(L"c", L"-1"), l_named(L"d", L"1e1"), l_named(L"e", L"9"),
                                  l_named(L"m", L"nan")}),
            (Lines{"c;", "e;", "b;", "d;", "a;", "n;", "m;"}));
}

TEST_F(ReportTest, TheMainHeadersExtensionWinsThenTheFirstSubFilters) {
  // A null pointer gives no header at all, not a header without an extension.
  auto const l_extension = [](wchar_t const* p) {
    boost::optional<Header> l_header;
    if (p) {
      l_header = Header();
      l_header->setExtension(p);
    }
    return l_header;
  };
  struct Row {
    char const* name;
    wchar_t const* main;
    wchar_t const* first;
    wchar_t const* second;
    char const* extension;
  };
  Row const l_rows[] = {
      {"Main", L"txt", L"csv", L"tsv", "txt"},
      {"FirstSub", nullptr, L"csv", L"tsv", "csv"},
      {"SecondSub", nullptr, nullptr, L"tsv", "tsv"},
      {"None", nullptr, nullptr, nullptr, "none"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The second extension sits one level deeper, in a line inside a nested super filter. The
    // SecondSub row thus also shows that the search goes down through filters that have no header
    // themselves.
    auto const l_inner = std::make_shared<SuperFilter>(
        SuperFilter::FilterList{line({text(L"a")}, l_extension(l_row.second))});
    auto const l_main = std::make_shared<SuperFilter>(
        SuperFilter::FilterList{line({text(L"b")}, l_extension(l_row.first)), l_inner});
    l_main->setHeader(l_extension(l_row.main));
    // No filter is bound to a population here; the extension comes from the headers alone.
    EXPECT_EQ(pf::wideToUtf8(l_main->extension().value_or(L"none")), l_row.extension);
  }
}

TEST_F(ReportTest, ClonesShareTheBoundItems) {
  // The helper returns the base type, and the test needs the record filter's own members below.
  auto const l_line = std::dynamic_pointer_cast<RepeatedFilter>(
      line({item(L"T:name"), text(L";")}, sorted({{L"T:a", false}})));
  auto const l_main = std::make_shared<SuperFilter>(SuperFilter::FilterList{l_line});
  l_line->setPopulation(p);
  l_main->setPopulation(global());
  auto const l_copy = std::dynamic_pointer_cast<SuperFilter>(l_main->clone());
  ASSERT_TRUE(l_copy);
  auto const l_lineCopy = std::dynamic_pointer_cast<RepeatedFilter>(l_copy->a_filters.front());
  ASSERT_TRUE(l_lineCopy);
  EXPECT_NE(l_lineCopy.get(), l_line.get());
  // The lists hold shared pointers, so equality means the very same item objects and not equal
  // copies. Items can be bound only once, so a clone that shares them must not bind them again.
  EXPECT_EQ(l_lineCopy->a_items, l_line->a_items);
  // The clone is already bound: it can take objects without a call of setPopulation.
  EXPECT_EQ(l_lineCopy->a_population, p);
  ASSERT_EQ(l_lineCopy->a_sortKeys.size(), 1u);
  // The sort key of the copy points to the attribute found when the original was bound.
  EXPECT_EQ(l_lineCopy->a_sortKeys[0].a_attribute, l_line->a_sortKeys[0].a_attribute);
  // The copy sorts by its own records' keys.
  EXPECT_EQ(reportLines(*l_copy, {object(L"p", {{L"T:name", L"a"}, {L"T:a", L"1"}}),
                                  object(L"p", {{L"T:name", L"b"}, {L"T:a", L"2"}})}),
            (Lines{"b;", "a;"}));
}

TEST_F(ReportTest, BindingChecksAndErrors) {
  // Runs a call and turns what it throws into text, so that the different exception types can be
  // compared in one way.
  auto const l_expression = [](auto&& p_call) {
    try {
      p_call();
    } catch (TW_error::TW_Exception const& l_error) {
      // For a failed check the text is the checked expression itself. The expected strings
      // therefore repeat member names from the engine's source, and renaming a_population or
      // a_attr there changes them.
      return pf::wideToUtf8(l_error.expression());
    } catch (Error const& l_error) {
      return pf::wideToUtf8(l_error.text() + L" " + positionText(l_error));
    } catch (attribute::sdk::Population::MissingAttribute const& l_error) {
      return "missing " + pf::wideToUtf8(l_error.a_name + L" " + positionText(l_error));
    }
    // The other returns give std::string, and a lambda with a deduced return type needs the same
    // type in all of them; a bare literal would not compile.
    return std::string("nothing");
  };
  auto const l_bound = line({item(L"T:a")}, boost::none, p);
  // A filter takes its population once. A second call is refused even though T:a could be found in
  // Q as well, being a global attribute.
  EXPECT_EQ(l_expression([&] { l_bound->setPopulation(q); }), "!a_population");
  Record l_record;
  // Offering an object to a filter that was never bound is refused by the check, before a record
  // line is made.
  EXPECT_EQ(l_expression([&] { line({item(L"T:a")})->offer(object(L"p"), l_record); }),
            "a_population");
  auto const l_item = item(L"T:a");
  // The first bind finds T:a and keeps it; the second is refused because the item already has its
  // attribute.
  l_item->bind(p);
  EXPECT_EQ(l_expression([&] { l_item->bind(p); }), "!a_attr");
  EXPECT_EQ(l_expression([&] { line({item(L"Q:y", 4)}, boost::none, p); }),
            "Attribute 'Q:y' not found in population 'P'. At line 4, column 1.");
  Header l_sort;
  l_sort.push_back(Sort{L"Q:y", true, Position{2, 7}});
  // An unknown sort attribute is reported with MissingAttribute, while an unknown item gives an
  // Error with a full sentence; hence the different wording.
  EXPECT_EQ(l_expression([&] { line({item(L"T:a")}, l_sort, p); }),
            "missing Q:y At line 2, column 7.");
  Header l_group;
  l_group.push_back(Group{L"T:a", Position{5, 3}});
  EXPECT_EQ(l_expression([&] { line({item(L"T:a")}, l_group, p); }),
            "A group cannot stand in the header of a filter with a record line. At line 5, "
            "column 3.");
  auto const l_super = std::make_shared<SuperFilter>(SuperFilter::FilterList{});
  l_super->setHeader(l_group);
  // The group that a record filter has just refused is accepted in a super filter, even in one
  // with an empty list of sub-filters.
  EXPECT_EQ(l_expression([&] { l_super->setPopulation(global()); }), "nothing");
}

TEST_F(ReportTest, ValuesAreFormattedOrPlainAndFailuresNameTheObjectAndLine) {
  // The attribute joins the global population before the filters are bound, as binding looks it up
  // by name.
  new attribute::sdk::InnerAttribute<std::wstring>(
      L"T:broken", global(), [](CRhinoObject const*) -> std::wstring {
        throw attribute::sdk::Attribute::ValueReadError{L"cannot be read"};
      });
  // The format %05d fills the 7 with zeros to five places, giving 00007, and [%1%] puts brackets
  // around the value. T:name is used both plain and formatted to show that the format belongs to
  // the item and not to the attribute.
  auto const l_filter = line({item(L"T:a", 1, L"%05d"), text(L"|"), item(L"T:name"), text(L"|"),
                              item(L"T:name", 2, L"[%1%]")},
                             boost::none, global());
  EXPECT_EQ(reportLines(*l_filter, {object(L"", {{L"T:a", L"7"}, {L"T:name", L"x y"}})}),
            (Lines{"00007|x y|[x y]"}));

  struct Row {
    char const* name;
    std::shared_ptr<Repeated> item;
    int line;
    std::wstring cause;
  };
  // The first format refers to two values while an item passes one, so boost throws when the text
  // is made, not when the format is read. The second item fails earlier, while its value is being
  // read.
  Row const l_rows[] = {
      {"TooFewArguments", item(L"T:a", 3, L"%1% %2%"), 3,
       L"the value does not fit the format (boost::too_few_args: format-string referred to more "
       L"arguments than were passed)."},
      {"UnreadableValue", item(L"T:broken", 4), 4, L"cannot be read"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The object has a T:a, so the first row gets as far as the format and does not end in
    // NoValue.
    CRhinoObject* const l_object = object(L"", {{L"T:a", L"7"}});
    // An item can be bound once, so a row's item goes into a single filter, made and bound here.
    auto const l_failing = line({l_row.item}, boost::none, global());
    Record l_record;
    try {
      l_failing->offer(l_object, l_record);
      ADD_FAILURE() << "no RecordError";
    } catch (RecordError const& l_error) {
      wchar_t l_id[37];
      ON_UuidToString(l_object->Attributes().m_uuid, l_id);
      // The error names the object by its UUID text, and the line is that of the item, which leads
      // back to the template.
      EXPECT_EQ(l_error.a_object, l_id);
      EXPECT_EQ(l_error.a_line, l_row.line);
      EXPECT_EQ(l_error.a_cause, l_row.cause);
    }
  }
}

TEST_F(ReportTest, TemplateFilesAreUtf8WithAnyLineEnds) {
  struct Row {
    char const* name;
    std::string bytes;
    std::string result;
  };
  Row const l_rows[] = {
      {"ByteOrderMarkSkipped", "\xEF\xBB\xBFName\r\n$(attribute:T:a)", "H<\"Name\\n\">R(@T:a)"},
      {"Letters", "caf\xC3\xA9 \xE2\x82\xAC\r$(attribute:T:a)",
       "H<\"caf\xC3\xA9 \xE2\x82\xAC\\n\">R(@T:a)"},
      {"NotUtf8", "a\nb\r\nc\xC3(\n$(attribute:T:a)", "The byte 0xC3 at line 3 is not UTF-8."},
      {"Overlong", "\xC0\xAF$(attribute:T:a)", "The byte 0xC0 at line 1 is not UTF-8."},
      {"Surrogate", "\n\n\xED\xA0\x80", "The byte 0xED at line 3 is not UTF-8."},
      {"Truncated", "$(attribute:T:a)\xE2\x82", "The byte 0xE2 at line 1 is not UTF-8."},
      {"DoesNotParse", "a\n$(attribut:T:a)",
       "The template cannot be read beyond line 2, column 11."},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Template l_template(writeFile("t.tpl", l_row.bytes));
    try {
      l_template.load();
      // The same column holds either the tree or the reason. A row that loads although an error is
      // expected, or the other way round, thus fails in the comparison.
      EXPECT_EQ(l_row.result, describe(*l_template.a_mainFilter));
      EXPECT_TRUE(l_template.a_loadTime);
      EXPECT_TRUE(l_template.isCurrent());
    } catch (Template::ParsingError const& l_error) {
      EXPECT_EQ(l_row.result, pf::wideToUtf8(l_error.a_reason));
      // The load time is set by a successful load only, which leaves it empty here.
      EXPECT_FALSE(l_template.a_loadTime);
    }
  }
  Template l_missing(path("missing.tpl"));
  try {
    l_missing.load();
    ADD_FAILURE() << "loaded";
  } catch (Template::ParsingError const& l_error) {
    EXPECT_EQ(L"The file cannot be read: No such file or directory.", l_error.a_reason);
  }
  // A template whose file could not be read does not count as current.
  EXPECT_FALSE(l_missing.isCurrent());
}

TEST_F(ReportTest, ReportFilesAreWrittenWholeOrNotAtAll) {
  Template l_template(writeFile("t.tpl", "$(extension=txt)H\n$(attribute:T:name)\n$(end-repeat)F"));
  l_template.load();
  EXPECT_EQ(l_template.a_extension.value_or(L"none"), L"txt");
  // Loading also binds the main filter to the global population, so a loaded template can take
  // objects right away.
  EXPECT_EQ(l_template.a_mainFilter->a_population, global());
  std::string const l_output = path("out.txt");
  std::string const l_old = writeFile("out.txt", "old");

  {
    // Not committed: the old file stays and the temporary one goes.
    std::shared_ptr<Report> const l_report = l_template.createReport(l_output);
    // The temporary file stands beside the target under the same name with .tmp added, and it
    // exists from the creation of the report on.
    EXPECT_TRUE(std::filesystem::exists(l_output + ".tmp"));
    l_report->write(L"half");
  }
  EXPECT_EQ("old", readFile(l_output));
  EXPECT_FALSE(std::filesystem::exists(l_output + ".tmp"));

  std::shared_ptr<Report> const l_report = l_template.createReport(l_output);
  Record l_record;
  // process() only fills the record; the text reaches the file through write(), which the caller
  // calls in the order header, records, footer.
  l_report->process(object(L"", {{L"T:name", L"\u00e9t\u00e9"}}), l_record);
  l_report->write(L"H\n");
  l_report->write(l_record.a_text);
  l_report->write(L"F");
  // Until the commit everything written is in the temporary file, and a reader of the target still
  // sees the old report.
  EXPECT_EQ("old", readFile(l_output));
  l_report->commit();
  EXPECT_EQ("H\r\n\xC3\xA9t\xC3\xA9\r\nF", readFile(l_output));
  EXPECT_FALSE(std::filesystem::exists(l_output + ".tmp"));

  struct Row {
    char const* name;
    std::string path;
    std::wstring text;
    bool atCommit;
    std::string reason;
  };
  std::string const l_folder = temporaryFolder();
  // A missing folder already stops the creation of the temporary file. A folder in place of the
  // target does not, since the temporary file has another name, so that failure shows at the
  // commit. The value 0xD800, 55296 in decimal, is half of a surrogate pair and has no UTF-8 form,
  // so write() refuses it.
  Row const l_rows[] = {
      {"MissingFolder", l_folder + "/none/r.csv", L"", false, "No such file or directory"},
      {"FolderInTheWay", l_folder, L"", true, "Is a directory"},
      {"NoUnicodeCharacter", l_folder + "/r.csv", std::wstring(1, static_cast<wchar_t>(0xD800)),
       false, "the text holds the value 55296, which is no Unicode character"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    try {
      std::shared_ptr<Report> const l_failing = l_template.createReport(l_row.path);
      l_failing->write(l_row.text);
      // This line is reached when creating and writing have passed, which is right only for a row
      // that must fail at the commit.
      EXPECT_TRUE(l_row.atCommit);
      l_failing->commit();
      ADD_FAILURE() << "written";
    } catch (OutputError const& l_error) {
      EXPECT_EQ("The report file '" + l_row.path + "' cannot be written: " + l_row.reason + ".",
                pf::wideToUtf8(l_error.a_text));
    }
    // By now the report of the try block is destroyed, so the temporary file must be gone
    // whichever step failed.
    EXPECT_FALSE(std::filesystem::exists(l_row.path + ".tmp"));
  }
}

}  // namespace report_test
