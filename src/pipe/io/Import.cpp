// The "import-csv" tables of pipe classes.
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem/fstream.hpp>
#include <boost/optional.hpp>
#include <boost/regex.hpp>

#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "common/io/utf8.h"
#include "common/units/Quantity.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/Builder.h"
#include "common/xml/File.h"
#include "common/xml/ParseError.h"
#include "nominalSize/io/DN.h"
#include "nominalSize/io/Key.h"
#include "nominalSize/io/NPS.h"
#include "pipe/io/Pipe.h"

namespace pipingStandard {
namespace pipe {
namespace io {

namespace {

namespace fs = boost::filesystem;
using nominalSize::Length;

// One column of a table: parses its field of a line into the line's record.
class Column {
 public:
  // Columns are owned through pointers to this base, so the destructor has to be virtual for the
  // stored functions to be released.
  virtual ~Column() = default;
  virtual void parse(std::wstring const& p_text) = 0;
};

// Leaves parse to the derived classes, which convert the text and pass the result to store.
template <class T>
class TypedField : public Column {
 public:
  virtual void store(T const& p_value) = 0;
};

// Parses the text into T and stores it.
template <class T>
class TypedField_C : public TypedField<T> {
 public:
  // p_store usually holds a reference to the caller's record, so the record has to outlive the
  // column.
  TypedField_C(std::function<T(std::wstring const&)> p_convert,
               std::function<void(T const&)> p_store)
      : a_convert(std::move(p_convert)), a_store(std::move(p_store)) {}
  // When a_convert throws, store is not reached and the target keeps the value of the line before.
  void parse(std::wstring const& p_text) override { store(a_convert(p_text)); }
  void store(T const& p_value) override { a_store(p_value); }

 private:
  std::function<T(std::wstring const&)> a_convert;
  std::function<void(T const&)> a_store;
};

// Parses the text into T, transforms it into U and stores the U.
template <class T, class U>
class TransformedTypedField_C : public TypedField<U> {
 public:
  // For an "OD" column with a unit, the text "60.3" becomes the double 60.3, then 60.3 times the
  // unit, and that Length is stored.
  TransformedTypedField_C(std::function<T(std::wstring const&)> p_convert,
                          std::function<U(T const&)> p_transform,
                          std::function<void(U const&)> p_store)
      : a_convert(std::move(p_convert)),
        a_transform(std::move(p_transform)),
        a_store(std::move(p_store)) {}
  void parse(std::wstring const& p_text) override { store(a_transform(a_convert(p_text))); }
  void store(U const& p_value) override { a_store(p_value); }

 private:
  std::function<T(std::wstring const&)> a_convert;
  std::function<U(T const&)> a_transform;
  std::function<void(U const&)> a_store;
};

// Turns both ways a translator can fail, an empty result or one of the two parse errors, into a
// TranslationError with the text, which importCsv reports with the line number.
template <class Size, class Translator>
Size sizeOf(std::wstring const& p_text) {
  try {
    boost::optional<Size> const l_size = Translator().get_value(p_text);
    if (l_size) return *l_size;
  } catch (nominalSize::io::DNparseError const&) {
  } catch (nominalSize::io::NPSparseError const&) {
  }
  // Reached from an empty optional as well as from the two handlers above, which are left empty
  // for that reason.
  throw TranslationError{p_text};
}

// A plain number (classic form; blanks around it allowed, nothing else).
double plainNumber(std::wstring const& p_text) {
  // wcstod skips leading blanks by itself; those after the number are skipped by the loop further
  // down.
  wchar_t const* const l_begin = p_text.c_str();
  wchar_t* l_end = nullptr;
  double const l_value = std::wcstod(l_begin, &l_end);
  // No character was converted, as with an empty field, blanks alone or "abc". Without this test
  // such a field would count as 0.
  if (l_end == l_begin) throw TranslationError{p_text};
  while (*l_end == L' ' || *l_end == L'\t' || *l_end == L'\v' || *l_end == L'\f') ++l_end;
  // The whole text must be used up. For "12 mm" the loop steps over the blank and stops at the
  // "m", 3 characters into 5, so the field is refused instead of being read as 12.
  if (l_end != l_begin + p_text.size()) throw TranslationError{p_text};
  return l_value;
}

// A length with its unit; one grammar per column.
std::function<Length(std::wstring const&)> lengthWithUnit() {
  typedef units::ValueWithUnitGrammar<std::wstring::const_iterator> Grammar;
  // A std::function needs a copyable callable and a Spirit grammar cannot be copied, so the lambda
  // holds it through a shared pointer. Copies of the function then use the same grammar.
  auto const l_grammar = std::make_shared<Grammar const>();
  return [l_grammar](std::wstring const& p_text) {
    auto l_first = p_text.cbegin();
    Length l_value;
    if (!boost::spirit::qi::parse(l_first, p_text.cend(), *l_grammar, l_value))
      throw units::QuantityParsingFailure{p_text};
    return l_value;
  };
}

// The unit decides how the column reads its fields: with one, a field is a bare number multiplied
// by it; without one, the field must carry its own unit.
std::unique_ptr<Column> dimensionColumn(
    boost::optional<nominalSize::io::PipeDiameter::Unit> const& p_unit,
    boost::optional<Length>& p_target) {
  // Captures the target by reference, so p_target must stay in place as long as the column is
  // used.
  auto const l_store = [&p_target](Length const& p_value) { p_target = p_value; };
  if (p_unit) {
    // Copied out of p_unit, because the lambda is called long after this function has returned.
    Length const l_unit = p_unit->a_unit;
    return std::make_unique<TransformedTypedField_C<double, Length>>(
        &plainNumber, [l_unit](double const& p) { return p * l_unit; }, l_store);
  }
  p_target = Length();
  return std::make_unique<TypedField_C<Length>>(lengthWithUnit(), l_store);
}

// Maps the name of a column, matched exactly, to a parser that writes into one member of p_record.
// DN and NPS both write a_key, so in a table with both the one further right decides the key.
std::unique_ptr<Column> column(std::wstring const& p_name, Units const& p_units,
                               Pipe::Field& p_record) {
  auto const l_storeKey = [&p_record](nominalSize::Key const& p) { p_record.a_key = p; };
  if (p_name == L"DN")
    return std::make_unique<TransformedTypedField_C<nominalSize::DN, nominalSize::Key>>(
        &sizeOf<nominalSize::DN, nominalSize::io::DN::Translator>,
        [](nominalSize::DN const& p) { return nominalSize::Key::Get_Instance(p); }, l_storeKey);
  if (p_name == L"NPS")
    return std::make_unique<TransformedTypedField_C<nominalSize::NPS, nominalSize::Key>>(
        &sizeOf<nominalSize::NPS, nominalSize::io::NPS::Translator>,
        [](nominalSize::NPS const& p) { return nominalSize::Key::Get_Instance(p); }, l_storeKey);
  if (p_name == L"OD") return dimensionColumn(p_units.a_ODunit, p_record.a_outsideD);
  if (p_name == L"ID") return dimensionColumn(p_units.a_IDunit, p_record.a_insideD);
  if (p_name == L"thickness") return dimensionColumn(p_units.a_thicknessUnit, p_record.a_thickness);
  std::wstring const l_prefix = L"attribute:";
  // compare cuts its range at the end of p_name, so a name shorter than the prefix is simply
  // unequal. "attribute:material" gives the attribute "material".
  if (p_name.compare(0, l_prefix.size(), l_prefix) == 0) {
    std::wstring const l_attribute = p_name.substr(l_prefix.size());
    // The field is stored as it stands, surrounding blanks included.
    return std::make_unique<TypedField_C<std::wstring>>(
        [](std::wstring const& p) { return p; },
        [&p_record, l_attribute](std::wstring const& p) { p_record.a_values[l_attribute] = p; });
  }
  throw xml::ParseError(L"Unknown field: " + p_name);
}

// The pieces of the line between the separator's matches, in the fields kept from the line
// before (so that their room is reused); answers their number.
// A separator of plain characters matches only itself: it is found without the expression.
std::size_t split(std::wstring const& p_line, boost::wregex const& p_separator,
                  std::wstring const* p_literal, boost::wsmatch& p_match,
                  std::vector<std::wstring>& p_fields) {
  // p_fields grows but does not shrink, so entries from l_count on may be left over from a longer
  // line. The caller must go by the returned number, not by the size of the vector.
  std::size_t l_count = 0;
  auto const l_piece = [&](std::wstring::const_iterator p_first,
                           std::wstring::const_iterator p_last) {
    if (l_count == p_fields.size()) p_fields.emplace_back();
    p_fields[l_count++].assign(p_first, p_last);
  };
  // The literal must not be empty: find would match at l_at again and again without moving on.
  // importCsv passes null in that case.
  if (p_literal) {
    // With ";" the line "a;;b" is cut at 1 and 2, giving "a", "" and "b": neighbouring separators
    // enclose an empty field.
    std::size_t l_at = 0;
    for (std::size_t l_found; (l_found = p_line.find(*p_literal, l_at)) != std::wstring::npos;
         l_at = l_found + p_literal->size())
      l_piece(p_line.cbegin() + static_cast<std::ptrdiff_t>(l_at),
              p_line.cbegin() + static_cast<std::ptrdiff_t>(l_found));
    // The rest after the last separator is a field too, even when empty, so n separators give n +
    // 1 fields.
    l_piece(p_line.cbegin() + static_cast<std::ptrdiff_t>(l_at), p_line.cend());
    return l_count;
  }
  // The searches of a regex iterator, without its shared state.
  auto l_start = p_line.cbegin();
  bool l_found = boost::regex_search(l_start, p_line.cend(), p_match, p_separator);
  while (l_found) {
    // Copied before the next search, which overwrites p_match.
    auto const l_first = p_match[0].first, l_last = p_match[0].second;
    boost::match_flag_type l_flags = boost::match_default;
    // An empty match cuts nothing and leaves l_start alone. The flag forbids another empty match
    // at the same place, without which the loop would not end. With ";*" the line "ab;c" still
    // gives "ab" and "c".
    if (l_first == l_last)
      l_flags |= boost::regex_constants::match_not_initial_null;
    else {
      l_piece(l_start, l_first);
      l_start = l_last;
    }
    // The start of the line is passed as the base, so that "^", "\b" and lookbehinds take account
    // of the text before l_last rather than treating l_last as the start of a line.
    l_found =
        boost::regex_search(l_last, p_line.cend(), p_match, p_separator, l_flags, p_line.cbegin());
  }
  l_piece(l_start, p_line.cend());
  return l_count;
}

// Ends in a comma and a blank because the callers append the actual message.
std::wstring lineError(std::wstring const& p_path, std::size_t p_line) {
  return L"Error in file '" + p_path + L"' at line " + std::to_wstring(p_line) + L", ";
}

}  // namespace

// Turns the children of the element into columns, then reads the file and adds one pipe to p_class
// per non-empty line. There is no heading line: the first non-empty line is data already. Pipes
// added before a failing line stay in the class when the exception leaves.
void importCsv(Tree& p_element, fs::path const& p_base, Units const& p_units, Class* p_class) {
  fs::path l_path;
  std::wstring l_separatorText;
  xml::AttributeParser l_parser;
  l_parser.add(L"path", l_path);
  l_parser.add(L"separator", l_separatorText);
  // Must run before the loop below, which takes the children it finds for columns.
  l_parser.parse(p_element);

  // One record serves the whole table. It is declared before l_columns so that it outlives the
  // columns, which hold references into it.
  Pipe::Field l_record;
  std::list<std::unique_ptr<Column>> l_columns;
  std::vector<std::wstring> l_names;
  bool l_keyed = false;
  // The order of the children is the order of the fields in a line.
  for (Tree::value_type const& l_v : p_element) {
    if (!l_v.second.empty() || !l_v.second.data().empty())
      throw xml::ParseError(L"The column '" + l_v.first + L"' may hold nothing.");
    l_columns.push_back(column(l_v.first, p_units, l_record));
    // Kept in step with l_columns, so that an error can name the column that lacks a value.
    l_names.push_back(l_v.first);
    if (l_v.first == L"DN" || l_v.first == L"NPS") l_keyed = true;
  }
  if (!l_keyed) throw xml::ParseError(L"The table has no DN or NPS column.");
  // The element has been used up; the columns and l_names hold their own copies of what they need
  // from it.
  p_element = Tree();

  absolutePath(l_path, p_base);
  std::wstring const l_text = l_path.wstring();
  // With an error code exists does not throw, so a path that cannot be queried is reported as not
  // found.
  boost::system::error_code l_missing;
  if (!fs::exists(l_path, l_missing))
    throw xml::ParseError(L"CSV file '" + l_text + L"' not found.");
  std::string l_bytes;
  try {
    // A read failure comes as a property tree error and is passed on as a ParseError like the
    // others here.
    l_bytes = xml::detail::readBytes(l_path);
  } catch (boost::property_tree::xml_parser_error const& l_error) {
    throw xml::ParseError(L"CSV file '" + l_text + L"' cannot be read: " +
                          widen(l_error.message()) + L".");
  }
  // Drops a UTF-8 byte order mark, which would otherwise stick to the first field and spoil its
  // conversion. On fewer than three bytes the comparison just fails.
  std::wstring const l_content =
      widen(l_bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? l_bytes.substr(3) : l_bytes);

  // Compiled at the first non-empty line, so that an invalid expression fails there.
  std::unique_ptr<boost::wregex> l_separator;
  // A text without characters special to regular expressions, such as ";", can be searched for
  // directly. "|" or a backslash followed by "t" needs the expression.
  bool const l_literal = !l_separatorText.empty() &&
                         l_separatorText.find_first_of(L"\\^$.|?*+()[]{}") == std::wstring::npos;
  boost::wsmatch l_match;
  std::vector<std::wstring> l_fields;
  std::wstring l_line;
  std::size_t l_lineNumber = 0;
  // Works with or without a final line break. For "a\nb" l_begin goes 0, 2, 4 and the loop ends as
  // 4 exceeds the size 3; a break at the very end adds no further line.
  for (std::size_t l_begin = 0; l_begin < l_content.size();) {
    std::size_t l_end = l_content.find(L'\n', l_begin);
    if (l_end == std::wstring::npos) l_end = l_content.size();
    l_line.assign(l_content, l_begin, l_end - l_begin);
    l_begin = l_end + 1;
    // Counted before empty lines are skipped, so the number agrees with what a text editor shows.
    ++l_lineNumber;
    while (!l_line.empty() && l_line.back() == L'\r') l_line.pop_back();
    if (l_line.empty()) continue;
    try {
      if (!l_separator) {
        try {
          l_separator = std::make_unique<boost::wregex>(l_separatorText);
        } catch (boost::regex_error const&) {
          throw xml::ParseError(L"The separator '" + l_separatorText +
                                L"' is not a valid regular expression.");
        }
      }
      std::size_t const l_count =
          split(l_line, *l_separator, l_literal ? &l_separatorText : nullptr, l_match, l_fields);
      auto l_colIt = l_fields.cbegin();
      auto const l_colLast = l_colIt + static_cast<std::ptrdiff_t>(l_count);
      auto l_name = l_names.cbegin();
      for (std::unique_ptr<Column> const& l_column : l_columns) {
        // Too few fields are an error, while fields beyond the last column are ignored. As a line
        // must fill the columns in full, no value of the line before gets into the next pipe.
        if (l_colIt == l_colLast)
          throw xml::ParseError(lineError(l_text, l_lineNumber) + L"no value for the column '" +
                                *l_name + L"' (" + std::to_wstring(l_count) + L" fields for " +
                                std::to_wstring(l_columns.size()) + L" columns).");
        try {
          l_column->parse(*l_colIt);
        } catch (nominalSize::Key::UnknownKey const& l_error) {
          throw xml::ParseError(lineError(l_text, l_lineNumber) + L"unknown key '" +
                                l_error.a_text + L"'.");
        } catch (TranslationError const& l_error) {
          throw xml::ParseError(lineError(l_text, l_lineNumber) + L"can not convert '" +
                                l_error.a_text + L"' into required type.");
        } catch (units::QuantityParsingFailure const& l_error) {
          throw xml::ParseError(lineError(l_text, l_lineNumber) + L"can not convert '" +
                                l_error.a_text + L"' into required type.");
        }
        ++l_colIt;
        ++l_name;
      }
      nominalSize::Key const& l_key = l_record.a_key;
      nominalSize::PipeDiameter l_diameter;
      // The dimensions are judged together once the columns have been parsed, so their order in
      // the table does not matter.
      try {
        l_diameter = nominalSize::io::PipeDiameter(l_record.a_outsideD, l_record.a_insideD,
                                                   l_record.a_thickness)
                         .create();
      } catch (xml::ParseError const& l_error) {
        throw xml::ParseError(lineError(l_text, l_lineNumber) + l_error.message());
      }
      // Asks the class itself, so a size it held before this table is refused as well as one
      // repeated in the table. Must come before add.
      if (p_class->has(l_key))
        throw xml::ParseError(lineError(l_text, l_lineNumber) + L"the size '" +
                              nominalSize::io::Key::DisplayString(l_key, L' ') +
                              L"' is given twice.");
      p_class->add(l_key, l_diameter).set_attributeValues(l_record.a_values);
    } catch (TW_error::TW_Exception const& l_error) {
      // Wrapped in a ParseError so that the caller gets the file and line for these errors too.
      xml::ParseError l_content(lineError(l_text, l_lineNumber) + l_error.message());
      l_content.place(l_text, l_lineNumber);
      throw l_content;
    } catch (xml::ParseError& l_error) {
      // Caught by non-const reference: the place is set on the exception in flight, and the plain
      // throw passes that same object on.
      l_error.place(l_text, l_lineNumber);
      throw;
    }
  }
}

}  // namespace io
}  // namespace pipe
}  // namespace pipingStandard
