/*
 * Builds the ground the report tests stand on and turns filter trees into short texts that can be
 * compared. SetUp makes the populations and attributes first; object() then adds points whose user
 * strings decide both their population and their attribute values. describe() goes down a tree
 * recursively, writing header, body and footer of a filter in that order. The file helpers work on
 * raw bytes, so tests can check line ends and encodings exactly.
 */
#include "report_support.h"

#include <fstream>
#include <sstream>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Type.h"
#include "extrafield/src/report/RepeatedFilter.h"

namespace extrafield_test {

using namespace extrafields::report;

// The letter may stand anywhere in the user string: an object of kinds "pq" belongs to both P and
// Q. A null object, or one without the string, is refused.
bool KindPopulation::accepts(CRhinoObject const* p_object) const {
  ON_wString l_kinds;
  return p_object && p_object->Attributes().GetUserString(L"test:kind", l_kinds) &&
         l_kinds.Std().find(a_kind) != std::wstring::npos;
}

void ReportTest::SetUp() {
  ExtrafieldTest::SetUp();
  using attribute::sdk::StoredAttribute;
  using attribute::sdk::Type;
  attribute::sdk::GlobalPopulation* const l_global =
      attribute::sdk::GlobalPopulation::Get_Instance();
  // A new attribute enters the population it is given, and its pointer is not needed here.
  new StoredAttribute(L"T:a", boost::none, l_global, Type::Get_Instance(L"double"));
  new StoredAttribute(L"T:b", boost::none, l_global, Type::Get_Instance(L"double"));
  new StoredAttribute(L"T:name", boost::none, l_global);
  // P and Q must exist before P:x and Q:y, which take them as their populations.
  p = new KindPopulation(L"P", L'p');
  q = new KindPopulation(L"Q", L'q');
  new StoredAttribute(L"P:x", boost::none, p);
  new StoredAttribute(L"Q:y", boost::none, q);
}

CRhinoObject* ReportTest::object(std::wstring const& p_kinds,
                                 std::map<std::wstring, std::wstring> const& p_values) {
  CRhinoObject* const l_object = doc().AddPointObject(ON_3dPoint(0, 0, 0));
  // With "" the object falls in neither P nor Q but still belongs to the global population.
  setUserString(l_object, L"test:kind", p_kinds.c_str());
  // A stored attribute reads the user string of its own name, so {T:a, 1} gives the object the
  // value 1 for T:a.
  for (auto const& l_value : p_values)
    setUserString(l_object, l_value.first.c_str(), l_value.second.c_str());
  return l_object;
}

namespace {

std::string quote(std::wstring const& p_text) {
  std::string l_text = "\"";
  // The text is escaped byte by byte after the conversion to UTF-8. This does not break longer
  // characters, as their bytes never equal a line feed.
  for (char const l_char : pf::wideToUtf8(p_text))
    l_text += l_char == '\n' ? "\\n" : std::string(1, l_char);
  return l_text + "\"";
}

}  // namespace

std::string ReportTest::describe(Filter const& p_filter) {
  std::string l_text;
  // A header that holds directives and no text still shows its empty quotes: a lone $(sort:T:a)
  // gives H<"" +T:a>.
  if (p_filter.a_header) {
    Header const& l_header = *p_filter.a_header;
    l_text += "H<" + quote(l_header.a_text);
    for (Sort const& l_sort : l_header.a_sort)
      l_text += std::string(l_sort.a_ascending ? " +" : " -") + pf::wideToUtf8(l_sort.a_attribute);
    for (Group const& l_group : l_header.a_group)
      l_text += " g:" + pf::wideToUtf8(l_group.a_attribute);
    for (ComputedAttribute const& l_computed : l_header.a_compute)
      l_text += " c:" + pf::wideToUtf8(l_computed.a_name + L"=" + l_computed.a_formula.toString());
    if (l_header.a_extension) l_text += " ." + pf::wideToUtf8(*l_header.a_extension);
    l_text += ">";
  }
  // The body depends on the filter's dynamic type; a filter of neither type adds nothing between
  // header and footer.
  if (auto const* l_repeated = dynamic_cast<RepeatedFilter const*>(&p_filter)) {
    l_text += "R(";
    std::string l_separator;
    for (auto const& l_item : l_repeated->a_items) {
      l_text += l_separator;
      l_separator = " ";
      if (auto const* l_string = dynamic_cast<RepeatedString const*>(l_item.get()))
        l_text += quote(l_string->a_text);
      else if (auto const* l_attribute = dynamic_cast<RepeatedAttribute const*>(l_item.get()))
        l_text += "@" + pf::wideToUtf8(l_attribute->a_name) + (l_attribute->a_format ? "%" : "");
    }
    l_text += ")";
  } else if (auto const* l_super = dynamic_cast<SuperFilter const*>(&p_filter)) {
    l_text += "S{";
    std::string l_separator;
    for (auto const& l_sub : l_super->a_filters) {
      // The population's name is read through the sub-filter's pointer, so sub-filters must be
      // bound before a tree is described. The population of the top filter is not used.
      l_text +=
          l_separator + pf::wideToUtf8(l_sub->a_population->get_name()) + ":" + describe(*l_sub);
      l_separator = " | ";
    }
    l_text += "}";
  }
  if (p_filter.a_footer) l_text += "F<" + quote(p_filter.a_footer->a_text) + ">";
  return l_text;
}

std::string ReportTest::writeFile(std::string const& p_name, std::string const& p_bytes) const {
  std::string const l_path = path(p_name);
  // The stream is a temporary that is closed at the end of the statement, so the bytes are in the
  // file before the path is returned.
  std::ofstream(l_path, std::ios::binary) << p_bytes;
  return l_path;
}

std::string ReportTest::readFile(std::string const& p_path) {
  // Binary mode keeps CR LF as it stands in the file.
  std::ifstream l_in(p_path, std::ios::binary);
  std::ostringstream l_bytes;
  l_bytes << l_in.rdbuf();
  return l_bytes.str();
}

}  // namespace extrafield_test
