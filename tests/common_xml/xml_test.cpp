/*
 * Checks the XML layer from bytes on disk to typed values: reading and writing files, taking
 * attributes off elements, building objects from nodes, and the wording and place of errors. Text
 * becomes a property tree holding the root's content, which AttributeParser and Builder then
 * consume. What they take is removed from the tree, so whatever is left over can be reported as
 * unexpected. The file tests work in a temporary folder of their own, while most others parse a
 * short text in memory. The last test covers the strict UTF-8 decoder.
 */
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/filesystem.hpp>

#include "common/xml/AttributeParser.h"
#include "common/xml/Builder.h"
#include "common/xml/File.h"
#include "tests/support/Assertion.h"
#include "tests/support/TempFolder.h"

namespace fs = boost::filesystem;
using xml::Tree;

using twtest::fileBytes;
using twtest::writeBytes;

namespace {

// Gives the content of the root element, not a tree with "root" in it, so callers go straight to
// get_child(L"e"). A root of another name or malformed text throws.
Tree parse(std::wstring const& p_text) {
  std::wistringstream l_in(p_text);
  Tree l_tree;
  xml::readStream(l_tree, l_in, L"root");
  return l_tree;
}

// Runs the call and turns a ParseError into its message, so a test can compare it as text.
// Exceptions of other types pass through to the caller, and a call that throws nothing gives the
// marker text.
std::wstring parseErrorOf(std::function<void()> const& p) {
  try {
    p();
  } catch (xml::ParseError const& l_e) {
    return l_e.message();
  }
  return L"(no error)";
}

TEST(XmlFile, ReadsTheRootAndDropsComments) {
  twtest::TempFolder l_dir;
  fs::path const l_file = l_dir.path() / "pipe-classes.xml";
  writeBytes(l_file,
             "<?xml version=\"1.0\"?>\n<!-- top -->\n<pipe-classes><!-- inner -->"
             "<class name=\"A\"/></pipe-classes>\n");
  Tree const l_tree = xml::readFile(l_file, L"pipe-classes");
  // The one child is "class". A comment kept by the reader would be a child of its own and raise
  // the count.
  EXPECT_EQ(l_tree.size(), 1u);
  EXPECT_EQ(l_tree.get<std::wstring>(L"class.<xmlattr>.name"), L"A");
  EXPECT_THROW(xml::readFile(l_file, L"elbow-classes"), boost::property_tree::ptree_bad_path);

  xml::writeFile(L"pipe-classes", l_tree, l_file);
  EXPECT_EQ(fileBytes(l_file).find("<!--"), std::string::npos);
}

TEST(XmlFile, ReadErrors) {
  twtest::TempFolder l_dir;
  try {
    xml::readFile(l_dir.path() / "missing.xml", L"root");
    FAIL() << "read a missing file";
  } catch (boost::property_tree::xml_parser_error const& l_e) {
    // The message and the file name are held apart in the exception, so the text names no path.
    EXPECT_EQ(l_e.message(), "read error: No such file or directory");
    EXPECT_EQ(l_e.filename(), (l_dir.path() / "missing.xml").string());
  }
  writeBytes(l_dir.path() / "latin1.xml", "<root a=\"caf\xE9\"/>");
  try {
    xml::readFile(l_dir.path() / "latin1.xml", L"root");
    FAIL() << "read a file that is not UTF-8";
  } catch (boost::property_tree::xml_parser_error const& l_e) {
    // The offset counts from zero: <root a="caf takes bytes 0 to 11, so the lone 0xE9 is byte 12.
    EXPECT_EQ(l_e.message(), "read error: not UTF-8 text at byte 12");
    EXPECT_EQ(l_e.filename(), (l_dir.path() / "latin1.xml").string());
  }
  writeBytes(l_dir.path() / "crlf.xml", "<root>\r\n<a x=\"1\">two\r\nlines</a>\r\n</root>\r\n");
  EXPECT_EQ(xml::readFile(l_dir.path() / "crlf.xml", L"root").get<std::wstring>(L"a"),
            L"two\nlines");
  writeBytes(l_dir.path() / "bad.xml", "<root>\n<a>\n</root>\n");
  try {
    xml::readFile(l_dir.path() / "bad.xml", L"root");
    FAIL() << "read malformed XML";
  } catch (boost::property_tree::xml_parser_error const& l_e) {
    EXPECT_GE(l_e.line(), 3ul);
    EXPECT_EQ(l_e.filename(), (l_dir.path() / "bad.xml").string());
  }
}

// Elements nested n deep, one per line.
std::string nested(int p_depth) {
  std::string l_text;
  // Each element opens on a line of its own, so the element at depth n is on line n, and the
  // closing tags all share the last line. The "<b>" inside the attribute value must not be counted
  // as an element.
  for (int l_i = 0; l_i < p_depth; ++l_i) l_text += l_i == 0 ? "<root>\n" : "<a x=\"<b>\">\n";
  for (int l_i = 0; l_i < p_depth; ++l_i) l_text += l_i + 1 == p_depth ? "</root>" : "</a>";
  return l_text;
}

TEST(XmlFile, NestingDeeperThanTheLimitIsRefusedBeforeParsing) {
  twtest::TempFolder l_dir;
  fs::path const l_file = l_dir.path() / "deep.xml";
  // The nesting is exactly at the limit, so counting even one of the tags in the comment or in the
  // processing instruction would refuse the file.
  writeBytes(l_file, "<!-- <a><a><a> -->" + nested(xml::MaxDepth) + "<?pi <a>?>");
  EXPECT_NO_THROW(xml::readFile(l_file, L"root"));
  for (int const l_depth : {xml::MaxDepth + 1, 20000}) {
    SCOPED_TRACE(l_depth);
    writeBytes(l_file, nested(l_depth));
    try {
      xml::readFile(l_file, L"root");
      ADD_FAILURE() << "read a file nested too deep";
    } catch (boost::property_tree::xml_parser_error const& l_e) {
      EXPECT_EQ(l_e.message(), "elements nested deeper than 256 levels");
      EXPECT_EQ(l_e.filename(), l_file.string());
      EXPECT_EQ(l_e.line(), std::size_t(xml::MaxDepth + 1));
    }
  }
  // Closed and empty elements do not add up.
  std::string l_flat = "<root>";
  // Each round adds three children of the root, so 2 * MaxDepth rounds give 6 * MaxDepth children,
  // all at depth 2. A counter that missed the end of an empty element, or took the "<d>" in the
  // CDATA for a tag, would pass the limit.
  for (int l_i = 0; l_i < 2 * xml::MaxDepth; ++l_i) l_flat += "<a/><b></b><c><![CDATA[<d>]]></c>";
  writeBytes(l_file, l_flat + "</root>");
  EXPECT_EQ(xml::readFile(l_file, L"root").size(), 6u * xml::MaxDepth);
  // A stream is checked as well.
  std::string const l_deep = nested(xml::MaxDepth + 1);
  EXPECT_THROW(parse(std::wstring(l_deep.begin(), l_deep.end())),
               boost::property_tree::xml_parser_error);
}

TEST(XmlFile, OnlyRegularFilesOfBoundedSizeAreRead) {
  twtest::TempFolder l_dir;
  fs::path const l_fifo = l_dir.path() / "fifo.xml";
  // Opening a pipe for reading normally waits for a writer, and this one has none, so the reader
  // has to look at the file type before a blocking open or the test would hang.
  ASSERT_EQ(::mkfifo(l_fifo.c_str(), 0600), 0);
  fs::path const l_big = l_dir.path() / "big.xml";
  {
    std::ofstream l_out(l_big.string(), std::ios::binary);
    l_out << "<root>";
  }
  // Stretches the file to one byte over the limit without writing the content out. The added bytes
  // read as zeros, but the size alone has to be enough for the refusal.
  fs::resize_file(l_big, xml::MaxFileBytes + 1);
  struct Row {
    char const* name;
    fs::path file;
    std::string message;
  } const l_rows[] = {
      {"folder", l_dir.path(), "read error: not a regular file"},
      {"pipe", l_fifo, "read error: not a regular file"},
      {"device", "/dev/zero", "read error: not a regular file"},
      {"too large", l_big, "read error: larger than 64 MiB"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    try {
      xml::readFile(l_row.file, L"root");
      ADD_FAILURE() << "read it";
    } catch (boost::property_tree::xml_parser_error const& l_e) {
      EXPECT_EQ(l_e.message(), l_row.message);
      EXPECT_EQ(l_e.filename(), l_row.file.string());
    }
  }
}

TEST(XmlFile, Utf8BothWays) {
  twtest::TempFolder l_dir;
  fs::path const l_file = l_dir.path() / "sub" / "u.xml";
  Tree l_tree;
  // The three characters outside ASCII take two, three and four bytes in UTF-8, so each length of
  // multi-byte sequence is written and read back.
  xml::putAttribute(l_tree, L"name", L"Coude \u00e9 \u4e2d \U0001F600");
  xml::writeFile(L"root", l_tree, l_file);  // creates "sub"
  std::string const l_bytes = fileBytes(l_file);
  EXPECT_EQ(l_bytes.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
  EXPECT_NE(l_bytes.find("Coude \xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80"), std::string::npos);
  EXPECT_EQ(xml::readFile(l_file, L"root").get<std::wstring>(L"<xmlattr>.name"),
            L"Coude \u00e9 \u4e2d \U0001F600");

  // A byte-order mark is skipped.
  writeBytes(l_file, "\xEF\xBB\xBF<root a=\"\xC3\xA9\"/>");
  EXPECT_EQ(xml::readFile(l_file, L"root").get<std::wstring>(L"<xmlattr>.a"), L"\u00e9");
}

TEST(XmlFile, FailedWriteKeepsThePreviousFile) {
  twtest::TempFolder l_dir;
  fs::path const l_file = l_dir.path() / "catalog.xml";
  writeBytes(l_file, "<root>previous</root>");
  Tree l_tree;
  // 0x110000 is one past the last Unicode code point, so the failure comes from encoding the text
  // and not from the file system.
  l_tree.put(L"a", std::wstring(L"x") + wchar_t(0x110000) + L"y");  // no UTF-8 form
  EXPECT_THROW(xml::writeFile(L"root", l_tree, l_file), boost::property_tree::xml_parser_error);
  EXPECT_EQ(fileBytes(l_file), "<root>previous</root>");
  // The single entry is catalog.xml itself: the failed write has left no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(l_dir.path()), fs::directory_iterator()), 1);

  // A parent folder whose own parent is missing is a file-system error.
  EXPECT_THROW(xml::writeFile(L"root", Tree(), l_dir.path() / "a" / "b" / "c.xml"),
               fs::filesystem_error);
}

// A write the system refuses names the target, never the temporary file, with the reason.
TEST(XmlFile, FailedWriteNamesTheFileAndTheSystemsReason) {
  twtest::TempFolder l_dir;
  fs::path const l_folder = l_dir.path() / "taken.xml";
  fs::create_directory(l_folder);
  fs::path const l_plain = l_dir.path() / "plain";
  writeBytes(l_plain, "x");
  // The first target is a folder, so a file cannot take its place. The second has a plain file
  // where its parent folder should be. The expected texts carry no line number, as a write error
  // has no line.
  struct Row {
    fs::path file;
    std::string message;
  } const l_rows[] = {
      {l_folder, l_folder.string() + ": write error: Is a directory"},
      {l_plain / "c.xml", (l_plain / "c.xml").string() + ": write error: Not a directory"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.file.string());
    try {
      xml::writeFile(L"root", Tree(), l_row.file);
      ADD_FAILURE() << "written";
    } catch (boost::property_tree::xml_parser_error const& l_error) {
      EXPECT_EQ(std::string(l_error.what()), l_row.message);
    }
  }
  // Only "taken.xml" and "plain" may remain. The folder is checked as well, because a temporary
  // file could have been moved into it.
  EXPECT_EQ(std::distance(fs::directory_iterator(l_dir.path()), fs::directory_iterator()), 2);
  EXPECT_TRUE(fs::is_empty(l_folder));
}

TEST(AttributeParser, ReadsDeclaredAttributesInNameOrder) {
  Tree l_e = parse(L"<root><e radius=\"2.5\" name=\"DN 50\" dir=\"a\\b\"/></root>").get_child(L"e");
  std::wstring l_name;
  double l_radius = 0.;
  fs::path l_dir;
  // The parser keeps references to the variables given to add and fills them in parse, so they
  // must live until parse has run.
  xml::AttributeParser l_parser;
  l_parser.add(L"radius", l_radius);
  l_parser.add(L"name", l_name);
  l_parser.add(L"dir", l_dir);
  l_parser.parse(l_e);
  EXPECT_EQ(l_name, L"DN 50");
  EXPECT_EQ(l_radius, 2.5);
  // The attribute holds a\b: a backslash in a path attribute is read as a separator.
  EXPECT_EQ(l_dir, fs::path("a/b"));
  // Once the last attribute is taken, the <xmlattr> node goes too and leaves no empty node behind.
  EXPECT_EQ(l_e.count(L"<xmlattr>"), 0u);
}

// Items given whole run in their name's place; a name added again keeps only its last item;
// more items than a parser holds inline.
TEST(AttributeParser, ItemsAddedAgainAndManyItems) {
  struct Recorder : xml::AttributeParser::Item {
    Recorder(std::vector<std::wstring>& p_seen) : a_seen(p_seen) {}
    void parse(Tree& p, std::wstring const& p_name) override {
      // Taking the attribute matters as much as recording it, since one left in place would be
      // reported as unexpected. A dash stands for an absent attribute.
      a_seen.push_back(p_name + L"=" + xml::takeAttribute(p, p_name).value_or(L"-"));
    }
    std::vector<std::wstring>& a_seen;
  };
  Tree l_e = parse(L"<root><e c=\"3\" b=\"2\" a=\"1\" d=\"4\"/></root>").get_child(L"e");
  std::vector<std::wstring> l_seen;
  std::wstring l_a, l_b;
  std::wstring const l_dName = L"d";
  xml::AttributeParser l_parser;
  l_parser.add(L"b", std::make_shared<Recorder>(l_seen));
  l_parser.add(l_dName, std::make_shared<Recorder>(l_seen));
  l_parser.add(L"a", l_a);
  l_parser.add(L"c", std::make_shared<Recorder>(l_seen));
  // Replaces the Recorder given for "b" above, so the value goes to l_b and "b" never appears in
  // l_seen.
  l_parser.add(L"b", l_b);
  l_parser.add(L"a", l_a);
  l_parser.parse(l_e);
  EXPECT_EQ(l_a, L"1");
  EXPECT_EQ(l_b, L"2");
  // "d" was added before "c", yet "c" runs first: the order comes from the names, not from the
  // calls to add.
  EXPECT_EQ(l_seen, (std::vector<std::wstring>{L"c=3", L"d=4"}));
  EXPECT_EQ(l_e.count(L"<xmlattr>"), 0u);

  std::wstring l_text = L"<root><e";
  for (int l_i = 0; l_i < 14; ++l_i)
    l_text += L" attribute" + std::to_wstring(l_i) + L"=\"" + std::to_wstring(10 * l_i) + L"\"";
  Tree l_many = parse(l_text + L"/></root>").get_child(L"e");
  std::vector<int> l_values(14, -1);
  xml::AttributeParser l_manyParser;
  // Added from last to first, and as text "attribute10" sorts before "attribute2", so neither the
  // order of adding nor the numbers match the name order. Each value must still reach its own
  // slot, such as 120 in slot 12.
  for (int l_i = 13; l_i >= 0; --l_i)
    l_manyParser.add(L"attribute" + std::to_wstring(l_i), l_values[std::size_t(l_i)]);
  // The copy writes to the same variables as the parser it was made from, which is why l_values
  // can be checked after parsing with the copy.
  xml::AttributeParser const l_copy = l_manyParser;
  l_copy.parse(l_many);
  for (int l_i = 0; l_i < 14; ++l_i) EXPECT_EQ(l_values[std::size_t(l_i)], 10 * l_i) << l_i;
  EXPECT_TRUE(l_many.empty());
}

// An item given whole reads the element as the items before it left it: what they took is
// gone, the rest is there; what it leaves counts as unexpected.
TEST(AttributeParser, ItemsGivenWholeSeeWhatTheItemsBeforeLeft) {
  // Records the attribute names still on the element when its turn comes. With a_take false it
  // leaves its own attribute in place.
  struct Names : xml::AttributeParser::Item {
    Names(std::vector<std::wstring>& p_seen, bool p_take) : a_seen(p_seen), a_take(p_take) {}
    void parse(Tree& p, std::wstring const& p_name) override {
      std::wstring l_names = p_name + L":";
      for (auto const& l_attribute : p.get_child(L"<xmlattr>", Tree()))
        l_names += L" " + l_attribute.first;
      a_seen.push_back(l_names);
      if (a_take) xml::takeAttribute(p, p_name);
    }
    std::vector<std::wstring>& a_seen;
    bool a_take;
  };
  Tree l_e = parse(L"<root><e d=\"4\" b=\"2\" a=\"1\" c=\"3\"/></root>").get_child(L"e");
  std::vector<std::wstring> l_seen;
  std::wstring l_a, l_c;
  xml::AttributeParser l_parser;
  l_parser.add(L"a", l_a);
  l_parser.add(L"b", std::make_shared<Names>(l_seen, true));
  l_parser.add(L"c", l_c);
  l_parser.add(L"d", std::make_shared<Names>(l_seen, true));
  l_parser.parse(l_e);
  EXPECT_EQ(l_a, L"1");
  EXPECT_EQ(l_c, L"3");
  // When "b" runs, "a" is already gone and the rest stand in document order. When "d" runs, "b"
  // has taken itself and "c" has been read, so only "d" remains.
  EXPECT_EQ(l_seen, (std::vector<std::wstring>{L"b: d b c", L"d: d"}));
  EXPECT_EQ(l_e.count(L"<xmlattr>"), 0u);

  Tree l_left = parse(L"<root><e b=\"2\" a=\"1\" c=\"3\"/></root>").get_child(L"e");
  l_seen.clear();
  xml::AttributeParser l_leaving;
  l_leaving.add(L"a", l_a);
  l_leaving.add(L"b", std::make_shared<Names>(l_seen, false));
  l_leaving.add(L"c", l_c);
  // The check for leftovers comes after the items have run: "c" is still taken although "b"
  // stayed, so only "b" is listed.
  EXPECT_EQ(parseErrorOf([&] { l_leaving.parse(l_left); }), L"Unexpected fields:\n\t- b");
  EXPECT_EQ(l_seen, (std::vector<std::wstring>{L"b: b c"}));
}

TEST(AttributeParser, Errors) {
  struct Row {
    char const* name;
    std::wstring element;
    std::wstring message;
  };
  // In the first row "a" and "b" are declared, which leaves "c" and "d" in the order they were
  // written. The other rows lack "a", the first name looked up, and the last one has no <xmlattr>
  // node at all.
  Row const l_rows[] = {
      {"undeclared in document order", L"<e c=\"1\" a=\"1\" b=\"1\" d=\"1\"/>",
       L"Unexpected fields:\n\t- c\n\t- d"},
      {"missing", L"<e b=\"1\"/>", L"Field not found : 'a'"},
      {"no attributes at all", L"<e/>", L"Field not found : 'a'"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Tree l_e = parse(L"<root>" + l_row.element + L"</root>").get_child(L"e");
    std::wstring l_a, l_b;
    xml::AttributeParser l_parser;
    l_parser.add(L"a", l_a);
    l_parser.add(L"b", l_b);
    EXPECT_EQ(parseErrorOf([&] { l_parser.parse(l_e); }), l_row.message);
  }
  Tree l_empty;
  EXPECT_EQ(parseErrorOf([&] { xml::AttributeParser().parse(l_empty); }), L"(no error)");

  Tree l_bad = parse(L"<root><e x=\"1.5mm\"/></root>").get_child(L"e");
  double l_x = 0.;
  xml::AttributeParser l_parser;
  l_parser.add(L"x", l_x);
  EXPECT_THROW(l_parser.parse(l_bad), boost::property_tree::ptree_bad_data);
}

// Numbers convert one after another, whatever the one before did: a text that fails, stops
// early or ends in blanks leaves nothing behind for the next.
TEST(AttributeParser, NumbersInARowConvertEachOnItsOwn) {
  struct Row {
    char const* name;
    std::wstring text;
    boost::optional<double> value;  // none: refused
  };
  Row const l_rows[] = {
      {"plain", L"2.5", 2.5},
      {"unit after the number", L"1.5mm", boost::none},
      {"exponent", L"1e3", 1000.},
      {"no digits", L"mm", boost::none},
      {"blanks around", L" -4.25 ", -4.25},
      {"empty", L"", boost::none},
      {"two numbers", L"1 2", boost::none},
      {"integer form", L"7", 7.},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The same text goes to a double and to an int, so each row tests both conversions, one right
    // after the other.
    Tree l_e = parse(L"<root><e x=\"" + l_row.text + L"\" n=\"" + l_row.text + L"\"/></root>")
                   .get_child(L"e");
    boost::optional<double> l_x;
    boost::optional<int> l_n;
    xml::AttributeParser l_parser;
    l_parser.add(L"x", l_x);
    l_parser.add(L"n", l_n);
    // An optional value whose text does not convert stays empty and its attribute lands in this
    // map, so a refused row does not throw.
    std::map<std::wstring, std::wstring> l_others;
    l_parser.parseWithOthers(l_e, l_others);
    EXPECT_EQ(l_x, l_row.value);
    // An int accepts only plain digits: "7" gives 7 for both, while "1e3" is 1000 as a double and
    // refused as an int although its value is whole. The test of l_row.value comes first because
    // the later parts read through it.
    const bool l_whole = l_row.value && *l_row.value == static_cast<int>(*l_row.value) &&
                         l_row.text.find(L'.') == std::wstring::npos &&
                         l_row.text.find(L'e') == std::wstring::npos;
    EXPECT_EQ(l_n, l_whole ? boost::optional<int>(static_cast<int>(*l_row.value)) : boost::none);
  }
}

// Truth values as the property tree reads them: "0" or "1", else "false" or "true", blanks
// around allowed.
TEST(AttributeParser, TruthValues) {
  struct Row {
    std::wstring text;
    boost::optional<bool> value;  // none: refused
  };
  Row const l_rows[] = {{L"true", true},        {L"false", false},     {L"1", true},
                        {L"0", false},          {L" true ", true},     {L"\t0\n", false},
                        {L"True", boost::none}, {L"2", boost::none},   {L"yes", boost::none},
                        {L"", boost::none},     {L"1 0", boost::none}, {L"truex", boost::none},
                        {L"1.0", boost::none}};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(testing::Message() << "row " << &l_row - l_rows);
    Tree l_e;
    xml::putAttribute(l_e, L"b", l_row.text);
    // Items run in name order, so this number is converted right after "b" and shows whether a
    // refused truth value disturbs the next conversion.
    xml::putAttribute(l_e, L"n", L"2.5");
    boost::optional<bool> l_b;
    double l_n = 0.;
    xml::AttributeParser l_parser;
    l_parser.add(L"b", l_b);
    l_parser.add(L"n", l_n);
    std::map<std::wstring, std::wstring> l_others;
    l_parser.parseWithOthers(l_e, l_others);
    EXPECT_EQ(l_b, l_row.value);
    EXPECT_EQ(l_n, 2.5);
    // A refused text is handed to the others instead of being lost, while "n" is always taken.
    EXPECT_EQ(l_others.size(), l_row.value ? 0u : 1u);
    Tree l_required;
    xml::putAttribute(l_required, L"b", l_row.text);
    bool l_value = false;
    // The same text for a required value: what an optional one turns into none is an exception
    // here.
    xml::AttributeParser l_requiring;
    l_requiring.add(L"b", l_value);
    if (l_row.value) {
      l_requiring.parse(l_required);
      EXPECT_EQ(l_value, *l_row.value);
    } else {
      EXPECT_THROW(l_requiring.parse(l_required), boost::property_tree::ptree_bad_data);
    }
  }
}

TEST(AttributeParser, OthersAndOptional) {
  Tree l_e = parse(L"<root><e a=\"1\" z=\"2\" y=\"3\"/></root>").get_child(L"e");
  std::wstring l_a;
  // Starts with a value to show that an absent optional attribute resets its variable instead of
  // leaving it alone.
  boost::optional<double> l_missing = 4.;
  xml::AttributeParser l_parser;
  l_parser.add(L"a", l_a);
  l_parser.add(L"m", l_missing);
  // The entry for "y" is already there and wins over the attribute y="3", which is still removed
  // from the element.
  std::map<std::wstring, std::wstring> l_others{{L"y", L"kept"}};
  l_parser.parseWithOthers(l_e, l_others);
  EXPECT_FALSE(l_missing);
  EXPECT_EQ(l_others, (std::map<std::wstring, std::wstring>{{L"y", L"kept"}, {L"z", L"2"}}));
  EXPECT_EQ(l_e.count(L"<xmlattr>"), 0u);

  Tree l_t = parse(L"<root><e path=\"p\" q=\"r\"/></root>").get_child(L"e");
  EXPECT_EQ(xml::takeAttribute(l_t, L"path").value_or(L"-"), L"p");
  EXPECT_FALSE(xml::takeAttribute(l_t, L"path"));
  EXPECT_EQ(xml::takeAttribute(l_t, L"q").value_or(L"-"), L"r");
  // Taking the last attribute removes the <xmlattr> node, just as the parser does.
  EXPECT_EQ(l_t.count(L"<xmlattr>"), 0u);
}

TEST(XmlBuilder, NodeContextsAndUnexpectedNodes) {
  Tree l_root = parse(
      L"<root><node path=\"a\"><node path=\"b\"><item path=\"c\"/></node></node>"
      L"<item/></root>");
  std::vector<std::wstring> l_seen;
  xml::Builder const l_builder({{L"item", [&](Tree&, xml::Context const& p_context) {
                                   l_seen.push_back(p_context ? xml::pathToWString(*p_context)
                                                              : L"(none)");
                                 }}});
  l_builder.buildChildren(l_root);
  // The paths of the enclosing nodes are joined with the item's own: a, then b, then c. The second
  // item has no path and stands outside any node, so its context is empty.
  EXPECT_EQ(l_seen, (std::vector<std::wstring>{L"a/b/c", L"(none)"}));

  Tree l_other = parse(L"<root><other/></root>");
  EXPECT_EQ(parseErrorOf([&] { l_builder.buildChildren(l_other); }), L"Unexpected node 'other'.");
  // The builder takes the node's path but not "x". The <xmlattr> node therefore stays and is
  // reported like any child without a handler.
  Tree l_node = parse(L"<root><node path=\"a\" x=\"1\"><item/></node></root>");
  EXPECT_EQ(parseErrorOf([&] { l_builder.buildChildren(l_node); }),
            L"Unexpected node '<xmlattr>'.");
}

TEST(XmlBuilder, PathElement) {
  Tree l_e = parse(L"<root><p path=\"shapes/x.3dm\"/></root>").get_child(L"p");
  EXPECT_EQ(xml::buildPath(l_e, "/catalog"), fs::path("/catalog/shapes/x.3dm"));
  Tree l_abs = parse(L"<root><p path=\"/abs/x\"/></root>").get_child(L"p");
  EXPECT_EQ(xml::buildPath(l_abs, "/catalog"), fs::path("/abs/x"));
  // An element left with a child after its path is taken fails an assertion, not a ParseError,
  // unlike the extra attribute further down.
  Tree l_child = parse(L"<root><p path=\"x\"><c/></p></root>").get_child(L"p");
  try {
    xml::buildPath(l_child, "/catalog");
    FAIL() << "a path element with a child";
  } catch (TW_error::TW_Exception const& l_e) {
    EXPECT_EQ(l_e.expression(), L"p.empty()");
  }
  Tree l_extra = parse(L"<root><p path=\"x\" y=\"1\"/></root>").get_child(L"p");
  EXPECT_EQ(parseErrorOf([&] { xml::buildPath(l_extra, "/c"); }), L"Unexpected fields:\n\t- y");
}

// Shows the shape that xml::build expects: the constructor declares the attributes, the parser
// fills the members, and create then makes the result. The parser refers to a_r between these
// steps, so the object must not move.
struct Radius {
  explicit Radius(xml::AttributeParser& p_parser) { p_parser.add(L"r", a_r); }
  double create(Tree&) const { return a_r * 2.; }
  double a_r = 0.;
};

TEST(XmlBuilder, ValueForm) {
  Tree l_e = parse(L"<root><d r=\"1.25\"/></root>").get_child(L"d");
  // The attribute 1.25 is doubled by create, which proves that create runs after a_r has been
  // filled.
  EXPECT_EQ(xml::build<Radius>(l_e), 2.5);
}

TEST(XmlParseError, ContextLastPushedFirst) {
  xml::ParseError l_error(L"Field not found : 'name'");
  EXPECT_EQ(xml::ParseError::context(l_error), L"");
  EXPECT_EQ(xml::ParseError::report(l_error, L"f.xml"),
            L"Error while parsing file 'f.xml'.\nField not found : 'name'");
  xml::ParseError::addContext(l_error, xml::ParseError::Node, L"class");
  xml::ParseError::addContext(l_error, xml::ParseError::File, L"inc.xml");
  // The context is added from the inside out as an error travels up, so the last one added is the
  // outermost and is printed first.
  EXPECT_EQ(xml::ParseError::context(l_error), L"file: inc.xml\nnode: class\n");
  EXPECT_EQ(xml::ParseError::report(l_error, L"f.xml"),
            L"Error while parsing file 'f.xml'.\nIn the following context :\n"
            L"file: inc.xml\nnode: class\n\n\nField not found : 'name'");
}

// The line of each element read with its file; a content error at an element takes the first
// place it is given; a copy of an element, or a tree read without lines, has none.
TEST(XmlParseError, ElementLinesGiveThePlace) {
  twtest::TempFolder l_dir;
  fs::path const l_file = l_dir.path() / "f.xml";
  writeBytes(l_file,
             "<?xml version=\"1.0\"?>\n<!-- a <fake> tag -->\n<root>\n  <a x=\"1\"/>\n"
             "  <b><![CDATA[<c>]]>\n    <c y=\"z\"/>\n  </b>\n</root>\n");
  Tree l_tree;
  {
    // Lines can be looked up only while this object lives. After the block the same tree gives
    // errors without a place.
    xml::Lines l_lines(L"f.xml");
    xml::readFile(l_tree, l_file, L"root", &l_lines);
    // Has to be a reference: the line belongs to this very element in the tree, and a copy of it
    // has none.
    Tree& l_c = l_tree.get_child(L"b").get_child(L"c");
    xml::AttributeParser l_parser;
    int l_y = 0;
    l_parser.add(L"y", l_y);
    try {
      l_parser.parse(l_c);
      ADD_FAILURE() << "parsed";
    } catch (xml::BadValue const& l_error) {
      EXPECT_EQ(
          l_error.reason(),
          L"Error in file 'f.xml' at line 6: Can not convert 'z' of field 'y' into a number.");
    }
    try {
      xml::AttributeParser().parse(l_tree.get_child(L"a"));
      ADD_FAILURE() << "parsed";
    } catch (xml::ParseError& l_error) {
      EXPECT_EQ(l_error.a_line, 4u);
      xml::placeAt(l_error, l_tree);  // the root's line: the first place stays
      EXPECT_EQ(l_error.reason(), L"Error in file 'f.xml' at line 4: Unexpected fields:\n\t- x");
    }
    EXPECT_EQ(xml::errorAt(l_tree, L"m").a_line, 3u);
    Tree const l_copy = l_c;
    EXPECT_EQ(xml::errorAt(l_copy, L"m").a_line, 0u);
  }
  EXPECT_EQ(xml::errorAt(l_tree, L"m").reason(), L"m");
  // A message that starts with its own place keeps it.
  xml::ParseError l_table(L"Error in file 't.csv' at line 3, no value");
  // The message already begins with this file and line, so reason does not put them in front a
  // second time.
  l_table.place(L"t.csv", 3);
  EXPECT_EQ(l_table.reason(), L"Error in file 't.csv' at line 3, no value");
}

TEST(XmlPathText, NonAsciiBecomesStar) {
  EXPECT_EQ(xml::pathToWString(xml::Path(L"caf\u00e9/x", L'/')), L"caf*/x");
}

}  // namespace

namespace {

TEST(Utf8Decoding, StrictDecoding) {
  struct Row {
    char const* name;
    std::string bytes;
    bool valid;
    std::size_t bad;
  };
  // The offset is where the bad sequence starts, not where it breaks off: in the cut sequence "a"
  // is byte 0 and the unfinished character begins at byte 1. The last three rows have well-shaped
  // lead bytes or lengths but encode something UTF-8 forbids.
  Row const l_rows[] = {
      {"ascii and multi-byte", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true, 0},
      {"byte-order mark skipped", "\xEF\xBB\xBFx", true, 0},
      {"latin-1 byte", "ab\xE9", false, 2},
      {"cut sequence", "a\xE4\xB8", false, 1},
      {"overlong", "\xC0\xAF", false, 0},
      {"surrogate", "\xED\xA0\x80", false, 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, 0},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::wstring l_text;
    // No row expects 99, so a decoder that fails without setting the offset is noticed.
    std::size_t l_bad = 99;
    EXPECT_EQ(io::decodeUtf8(l_row.bytes, l_text, l_bad), l_row.valid);
    if (!l_row.valid) {
      EXPECT_EQ(l_bad, l_row.bad);
    }
  }
  std::wstring l_text;
  std::size_t l_bad = 0;
  ASSERT_TRUE(io::decodeUtf8("a\xC3\xA9\xF0\x9F\x98\x80", l_text, l_bad));
  EXPECT_EQ(l_text, L"a\u00e9\U0001F600");
}

}  // namespace
