// The attribute specification file: loading, the guard, the element table and its errors.

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/exceptions.hpp>

#include <platform/session/session.h>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Category.h"
#include "attribute/sdk/Enumeration.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/RelocatedAttribute.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "attribute/sdk/spec/Parse.h"
#include "common/core/convert.h"
#include "spec_fixture.h"

namespace attribute {
namespace sdk {
namespace spec {
// Reaches into Parse to set its process-wide guard back. Without this, the first test that loads a
// specification would make all later loads fail.
struct ParseTesting {
  static void reset(int p_state) {
    Parse::a_Guard = Parse::Guard();
    // State 1 is reached through declareDependency; with 0 the fresh guard is left as it is.
    if (p_state == 1) Parse::a_Guard.declareDependency();
  }
};
}  // namespace spec
}  // namespace sdk
}  // namespace attribute

namespace spec_test {
using namespace attribute::sdk;
using attribute::sdk::spec::Parse;
using attribute::sdk::spec::ParseTesting;
using propkit2_test::assertionOf;
using propkit2_test::uniqueName;
namespace fs = boost::filesystem;

namespace {

// Puts the parser into the state in which a named load is allowed, and gives the tests a folder
// for their specification files. Types, attributes and categories declared by a load stay
// registered after the test, which is why the tests that declare them build their names with
// uniqueName.
class PropkitSpecification : public ::testing::Test {
 protected:
  void SetUp() override {
    Type::Init();
    // Must exist before a file with class="Propkit2Marked" is loaded, since the class is looked up
    // by name.
    propkit2_test::markedPopulation();
    ParseTesting::reset(1);
  }
  void TearDown() override { ParseTesting::reset(1); }

  // The message of the Parse::Error of loading the file (empty when it loads).
  std::wstring load(boost::optional<fs::path> const& p_path) {
    // Only Parse::Error becomes a message. Failed assertions and exceptions of the libraries pass
    // through, and OtherFailuresPassUnchanged depends on that.
    try {
      // The constructor does the whole load; the object itself is not needed afterwards. Duplicate
      // declarations are collected in a_duplicates.
      Parse const l_parse(a_duplicates, p_path);
    } catch (Parse::Error const& l_error) {
      return l_error.message();
    }
    // An empty text also stands for a cancelled file dialog, so tests that must tell the two apart
    // look at the guard state too.
    return std::wstring();
  }
  // Wraps the path, so even an empty one counts as given and does not open the dialog.
  std::wstring load(fs::path const& p_path) { return load(boost::optional<fs::path>(p_path)); }

  // Puts the body inside the XML declaration and the root element. A second call with the same
  // name replaces the file.
  fs::path file(std::wstring const& p_name, std::wstring const& p_body) {
    return a_folder.write(p_name,
                          L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          L"<attribute-specification>" +
                              p_body + L"</attribute-specification>\n");
  }

  static std::wstring shown(fs::path const& p) { return p.wstring(); }

  propkit2_test::TempFolder a_folder;
  // Stays unset until a load meets a duplicate, so a test can check for "no duplicates" by testing
  // the optional.
  boost::optional<DuplicateAttribute> a_duplicates;
};

GlobalPopulation* global() { return GlobalPopulation::Get_Instance(); }

std::wstring repeated(std::wstring const& p_text, int p_count) {
  std::wstring l_text;
  for (int l_i = 0; l_i < p_count; ++l_i) l_text += p_text;
  return l_text;
}

}  // namespace

// One successful load closes the guard for good: a second named load, a load through the dialog
// and a late declaration of a dependency all get the same message.
TEST_F(PropkitSpecification, AnEmptySpecificationLoadsAndMovesTheGuard) {
  fs::path const l_path = a_folder.write(L"empty.xml", L"<attribute-specification/>");
  EXPECT_EQ(load(l_path), L"");
  EXPECT_EQ(Parse::Get_State(), 2);
  EXPECT_EQ(load(l_path), L"A specification has already been loaded for extra fields.");
  EXPECT_EQ(load(boost::none), L"A specification has already been loaded for extra fields.");
  try {
    Parse::DeclareDependency();
    // Reached only when DeclareDependency returns normally; the error's text is checked in the
    // handler.
    ADD_FAILURE() << "a late dependency was accepted";
  } catch (Parse::Error const& l_error) {
    EXPECT_EQ(l_error.message(), L"A specification has already been loaded for extra fields.");
  }
  EXPECT_FALSE(a_duplicates);
}

// Walks through the states on local guards, leaving the shared one alone: 0 is the start, 1 a
// declared dependency, 2 a named load done, 3 an interactive load done. The flag passed to canLoad
// and load is true for the interactive way, which needs no dependency.
TEST_F(PropkitSpecification, GuardTransitions) {
  Parse::Guard l_guard;
  EXPECT_EQ(l_guard.state(), 0);
  EXPECT_THROW(l_guard.canLoad(false), Parse::Error);
  EXPECT_NO_THROW(l_guard.canLoad(true));
  // A copy taken in state 0, so the interactive branch can be followed to its end while the
  // original goes on to the named one.
  Parse::Guard l_interactive = l_guard;
  l_interactive.load(true);
  EXPECT_EQ(l_interactive.state(), 3);
  EXPECT_THROW(l_interactive.canLoad(true), Parse::Error);
  EXPECT_THROW(l_interactive.declareDependency(), Parse::Error);
  l_guard.declareDependency();
  // Several plug-ins may declare the dependency; repeating it leaves the state at 1.
  l_guard.declareDependency();
  EXPECT_EQ(l_guard.state(), 1);
  l_guard.load(false);
  EXPECT_EQ(l_guard.state(), 2);
  EXPECT_THROW(l_guard.load(false), Parse::Error);
  // A refused load throws before it changes the state.
  EXPECT_EQ(l_guard.state(), 2);
}

// The file itself is good, as the first test shows, so the refusal comes from the guard alone. The
// state stays 0, and a declaration could still follow.
TEST_F(PropkitSpecification, ANamedLoadNeedsTheDependency) {
  ParseTesting::reset(0);
  fs::path const l_path = a_folder.write(L"empty.xml", L"<attribute-specification/>");
  EXPECT_EQ(load(l_path),
            L"A plug-in is trying to load a specification for extra fields.\n\n"
            L"The dependency should have been declared.");
  EXPECT_EQ(Parse::Get_State(), 0);
}

TEST_F(PropkitSpecification, InteractiveLoadsGoThroughTheFileDialog) {
  ParseTesting::reset(0);
  // Supplies the answers to the file dialog; each answer must be pushed before the load that asks
  // for it.
  pf::Session l_session;
  // Cancelled: nothing read, the guard unchanged.
  l_session.pushAnswer(pf::parseAnswer("file cancel", "test"));
  EXPECT_EQ(load(boost::none), L"");
  EXPECT_EQ(Parse::Get_State(), 0);
  // The transcript shows that the dialog did open, and with the filter for XML files; the empty
  // message alone would not prove it.
  EXPECT_NE(l_session.transcript().find("file open \"(*.xml)|*.xml\" -> cancel"), std::string::npos)
      << l_session.transcript();
  std::wstring const l_name = uniqueName(L"picked");
  fs::path const l_path = file(L"picked.xml", L"<attribute name=\"" + l_name + L"\"/>");
  l_session.pushAnswer(pf::parseAnswer("file \"" + l_path.string() + "\"", "test"));
  EXPECT_EQ(load(boost::none), L"");
  // The cancelled attempt left the guard at 0, so this second one is accepted and ends in the
  // interactive state, 3, not in 2.
  EXPECT_EQ(Parse::Get_State(), 3);
  EXPECT_NE(global()->get_attribute(l_name, true), nullptr);
}

// Runs many bad files through one fixture. Errors in reading or finding the root begin with
// "Unable to load", errors inside the content with "Error when loading"; the latter add the chain
// of nodes that led to the fault.
TEST_F(PropkitSpecification, EveryErrorOfABadFileNamesTheFileAndTheContext) {
  std::wstring const l_open = L"Unable to load attributes specification file '";
  std::wstring const l_content = L"Error when loading attributes specification file '";
  struct Row {
    char const* name;
    std::wstring text;     // whole file
    std::wstring message;  // after the file name and ".\n\n"
    // Selects which of the two openings above the message must have.
    bool contentError;
  } const l_rows[] = {
      {"not well-formed", L"<attribute-specification><enum></attribute-specification>",
       L"FILE(1): unexpected end of data", false},
      {"nested too deep", L"<attribute-specification>\n" + repeated(L"<enum>\n", 300),
       L"FILE(257): elements nested deeper than 256 levels", false},
      {"enumeration name taken",
       L"<attribute-specification><enum name=\"double\"/></attribute-specification>",
       L"In context : node: enum\n\nThe name 'double' is already taken.", true},
      {"other root", L"<attribute-specs/>", L"No such node (attribute-specification)", false},
      {"unexpected node", L"<attribute-specification><colour/></attribute-specification>",
       L"In context : node: colour\n\nUnexpected node.", true},
      {"attribute on the root", L"<attribute-specification version=\"2\"/>",
       L"In context : node: <xmlattr>\n\nUnexpected node.", true},
      {"population without class",
       L"<attribute-specification><population/></attribute-specification>",
       L"In context : node: population\n\nField not found : 'class'", true},
      {"extra field of an attribute in a population",
       L"<attribute-specification><population class=\"Propkit2Marked\">"
       L"<attribute name=\"bad1\" unit=\"mm\"/></population></attribute-specification>",
       L"In context : node: population\nnode: attribute\n\nUnexpected fields:\n\t- unit", true},
      {"category visible not a flag",
       L"<attribute-specification><category name=\"c\" "
       L"visible=\"maybe\"/></attribute-specification>",
       L"In context : node: category\n\nUnexpected fields:\n\t- visible", true},
      {"enum with an extra field",
       L"<attribute-specification><enum name=\"e\" kind=\"x\"/></attribute-specification>",
       L"In context : node: enum\n\nUnexpected fields:\n\t- kind", true},
      {"literal without value",
       L"<attribute-specification><enum name=\"e2\"><literal/></enum></attribute-specification>",
       L"In context : node: enum\n\nField not found : 'value'", true},
      {"include without path", L"<attribute-specification><include/></attribute-specification>",
       L"In context : node: include\n\nField not found : 'path'", true},
      {"unknown project stereotype",
       L"<attribute-specification><project><attribute name=\"bad2\" stereotype=\"x\"/></project>"
       L"</attribute-specification>",
       L"In context : node: project\n\nUnknown stereotype: 'x'", true},
      {"unknown stereotype of an attribute",
       L"<attribute-specification><attribute name=\"bad3\" "
       L"stereotype=\"y\"/></attribute-specification>",
       L"In context : node: attribute\n\nUnknown stereotype: 'y'", true},
      {"unknown type of an attribute",
       L"<attribute-specification><attribute name=\"bad5\" "
       L"type=\"colour\"/></attribute-specification>",
       L"In context : node: attribute\n\nUnknown type: 'colour'", true},
      {"unknown attribute of a formula",
       L"<attribute-specification><attribute name=\"bad4\" "
       L"compute=\"nowhere\"/></attribute-specification>",
       L"In context : node: attribute\n\nThe computed attribute named 'bad4' uses an unknown "
       L"attribute: 'nowhere' in population 'Global'.",
       true},
      {"error in a common block",
       L"<attribute-specification><common "
       L"type=\"length\"><colour/></common></attribute-specification>",
       L"In context : node: colour\n\nUnexpected node.", true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fs::path const l_path = a_folder.write(L"bad.xml", l_row.text);
    std::wstring l_message = l_row.message;
    // FILE at the start of a message stands for the path, known only now: "FILE(1): ..." becomes
    // the path followed by "(1): ...".
    if (l_message.rfind(L"FILE", 0) == 0) l_message.replace(0, 4, l_path.wstring());
    EXPECT_EQ(load(l_path),
              (l_row.contentError ? l_content : l_open) + shown(l_path) + L"'.\n\n" + l_message);
    // A failed load leaves the guard at 1. The loop relies on it, since the next row loads without
    // a reset.
    EXPECT_EQ(Parse::Get_State(), 1);
  }
}

TEST_F(PropkitSpecification, FilesThatCannotBeReadAreReportedUnderTheFirstFileName) {
  // The reason names the file that failed, an included one too.
  std::wstring const l_missingFile = L": read error: No such file or directory";
  fs::path const l_missing = a_folder.path() / L"missing.xml";
  // The path appears twice: first as the file that was asked for, then in the reason as the file
  // that could not be read.
  EXPECT_EQ(load(l_missing), L"Unable to load attributes specification file '" + shown(l_missing) +
                                 L"'.\n\n" + l_missing.wstring() + l_missingFile);
  // A path that is set but empty is not a dialog.
  EXPECT_EQ(load(fs::path()),
            L"Unable to load attributes specification file ''.\n\n"
            L"<unspecified file>" +
                l_missingFile);
  // A relative include path is resolved against the folder of the file that contains it, so the
  // reason shows the full path under the test folder while the opening still names first.xml.
  fs::path const l_first = file(L"first.xml", L"<include path=\"sub/absent.xml\"/>");
  EXPECT_EQ(load(l_first), L"Unable to load attributes specification file '" + shown(l_first) +
                               L"'.\n\n" + (a_folder.path() / L"sub/absent.xml").wstring() +
                               l_missingFile);
  fs::path const l_syntax = file(L"syntax.xml", L"<include path=\"broken.xml\"/>");
  a_folder.write(L"broken.xml", L"<attribute-specification>\n<enum>\n");
  EXPECT_EQ(load(l_syntax), L"Unable to load attributes specification file '" + shown(l_syntax) +
                                L"'.\n\n" + (a_folder.path() / L"broken.xml").wstring() +
                                L"(3): unexpected end of data");
  // A folder exists but cannot be read as a specification, which gives a reason of its own instead
  // of "No such file".
  EXPECT_EQ(load(a_folder.path()),
            L"Unable to load attributes specification file '" + shown(a_folder.path()) + L"'.\n\n" +
                a_folder.path().wstring() + L": read error: not a regular file");
  fs::path const l_wrongRoot = file(L"wrong.xml", L"<include path=\"other.xml\"/>");
  a_folder.write(L"other.xml", L"<other/>");
  // For a wrong root the reason has no file name, so the message names only the including file
  // although other.xml is the one without the root.
  EXPECT_EQ(load(l_wrongRoot), L"Unable to load attributes specification file '" +
                                   shown(l_wrongRoot) +
                                   L"'.\n\nNo such node (attribute-specification)");
  // Quotes and ampersands in a file name reach the message unchanged, neither escaped nor quoted a
  // second time.
  fs::path const l_quotes = a_folder.path() / L"a\"b&c.xml";
  EXPECT_EQ(load(l_quotes), L"Unable to load attributes specification file '" + l_quotes.wstring() +
                                L"'.\n\n" + l_quotes.wstring() + l_missingFile);
}

// a.xml includes sub/b.xml, which includes a.xml again through "..". The second include is refused
// while both files are still being read, hence the two include nodes in the context.
TEST_F(PropkitSpecification, AnIncludeChainThatLeadsBackIsRefused) {
  fs::path const l_a = file(L"a.xml", L"<include path=\"sub/b.xml\"/>");
  file(L"sub/b.xml", L"<include path=\"../a.xml\"/>");
  std::wstring const l_message = load(l_a);
  // rfind with position 0 is a test for the prefix; the rest of the message is checked separately
  // below.
  EXPECT_EQ(l_message.rfind(L"Error when loading attributes specification file '" + shown(l_a) +
                                L"'.\n\nIn context : node: include\nnode: include\n\n",
                            0),
            0u)
      << l_message;
  EXPECT_NE(l_message.find(L"leads back to a file that is being read."), std::wstring::npos);
  // "./self.xml" is another spelling of the file being read, and the loop is still recognised.
  fs::path const l_self = file(L"self.xml", L"<include path=\"./self.xml\"/>");
  EXPECT_NE(load(l_self).find(L"leads back"), std::wstring::npos);
  EXPECT_EQ(Parse::Get_State(), 1);
  // The same file included twice, one after the other, is no loop.
  std::wstring const l_name = uniqueName(L"twice");
  file(L"enum.xml", L"<enum name=\"" + l_name + L"\"/>");
  // A category may bear the name of an enumeration that an included file has declared.
  fs::path const l_twice =
      file(L"twice.xml", L"<include path=\"enum.xml\"/><category name=\"" + l_name + L"\"/>");
  EXPECT_EQ(load(l_twice), L"");
}

TEST_F(PropkitSpecification, OtherFailuresPassUnchanged) {
  fs::path const l_blank = file(L"blank.xml", L"<include path=\"a b.xml\"/>");
  // The path with a blank in it does not convert, and the exception of the property tree leaves
  // the parser as it is, without file or context.
  EXPECT_THROW(load(l_blank), boost::property_tree::ptree_bad_data);
  // The common block has no attributes of its own, and the parser asserts that there are some.
  fs::path const l_common = file(L"common.xml", L"<common><attribute name=\"c\"/></common>");
  EXPECT_EQ(assertionOf([&] { load(l_common); }), L"l_attrIt != l_commonTree.not_found()");
  fs::path const l_unknownClass = file(L"class.xml", L"<population class=\"nowhere\"/>");
  // This one is a Parse::Error, as load returns it, but its message has neither the file name nor
  // the context that other errors in the content get.
  EXPECT_EQ(load(l_unknownClass), L"Unknown attribute class : nowhere");
  fs::path const l_other =
      file(L"other.xml", L"<population class=\"Propkit2Marked\"><enum name=\"e\"/></population>");
  // An enumeration is not allowed inside a population; the parser ends in an assertion on the
  // constant 0, as it does for a field on the project element.
  EXPECT_EQ(assertionOf([&] { load(l_other); }), L"0");
  struct Row {
    char const* name;
    std::wstring body;
    // The text of the expression that must fail, exactly as it is written in the parser, spaces
    // included.
    std::wstring assertion;
  } const l_rows[] = {
      {"enum child other than literal", L"<enum name=\"e3\"><value/></enum>",
       L"l.first == _S (\"literal\")"},
      {"literal with a child", L"<enum name=\"e4\"><literal value=\"v\"><x/></literal></enum>",
       L"p.empty()"},
      {"include with a child", L"<include path=\"x.xml\"><x/></include>", L"p.empty()"},
      {"category with a child", L"<category name=\"c\"><x/></category>", L"p.empty()"},
      {"project with a field", L"<project name=\"p\"/>", L"0"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fs::path const l_path = file(L"assert.xml", l_row.body);
    EXPECT_EQ(assertionOf([&] { load(l_path); }), l_row.assertion);
  }
  // Assertions and foreign exceptions do not move the guard either, so the rows above could follow
  // each other without a reset.
  EXPECT_EQ(Parse::Get_State(), 1);
}

// Common blocks: their attributes are defaults of every element inside, nested blocks
// included; an element's own attribute wins, an inner block's wins over an outer one's.
TEST_F(PropkitSpecification, CommonBlocksGiveTheirAttributesToWhatTheyHold) {
  // Part of each category name and of the directly named attribute, to keep short names such as
  // "plain" apart from those of other tests.
  std::wstring const p = uniqueName(L"commons");
  fs::path const l_main = file(
      L"commons.xml",
      L"<common category=\"" + p +
          L"c\" type=\"length\" description=\"outer\">"
          L"  <attribute name=\"plain\"/>"
          L"  <attribute name=\"own\" type=\"string\" read-only=\"true\"/>"
          L"  <common type=\"pressure\" read-only=\"true\">"
          L"    <attribute name=\"inner\"/>"
          L"    <common description=\"innermost\"><attribute name=\"deep\" type=\"mass\"/></common>"
          L"  </common>"
          L"  <attribute name=\"after\" description=\"mine\"/>"
          L"</common>"
          L"<common name=\"" +
          p +
          L"named\"><attribute default=\"7\"/></common>"
          L"<population class=\"Propkit2Marked\">"
          L"  <common category=\"" +
          p +
          L"pop\" type=\"mass\"><attribute name=\"m\"/></common>"
          L"</population>");
  EXPECT_EQ(load(l_main), L"");
  struct Row {
    std::wstring name;
    wchar_t const* type;
    bool writable;
    wchar_t const* description;
  };
  // For "deep" the own type "mass" beats "pressure" and "length", read-only comes from the middle
  // block and the description from the innermost one. "after" stands behind the nested block, so
  // it has the outer type and is writable again.
  Row const l_rows[] = {
      {p + L"c:plain", L"length", true, L"outer"},    {p + L"c:own", L"string", false, L"outer"},
      {p + L"c:inner", L"pressure", false, L"outer"}, {p + L"c:deep", L"mass", false, L"innermost"},
      {p + L"c:after", L"length", true, L"mine"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Attribute const* const l_attribute = global()->get_attribute(l_row.name, true);
    ASSERT_NE(l_attribute, nullptr);
    EXPECT_EQ(l_attribute->get_type(), Type::Get_Instance(l_row.type));
    EXPECT_EQ(l_attribute->is_writable(), l_row.writable);
    EXPECT_EQ(l_attribute->get_description(), l_row.description);
  }
  // Even the name may come from the block: the attribute inside states only its default. The cast
  // is needed because get_default is asked of a stored attribute.
  auto const* const l_named =
      dynamic_cast<StoredAttribute const*>(global()->get_attribute(p + L"named", true));
  ASSERT_NE(l_named, nullptr);
  EXPECT_TRUE(l_named->get_default() == boost::optional<std::wstring>(L"7"));
  // Attributes of a population are kept under category and name joined by a colon. at throws when
  // the entry is missing, so no null check is needed.
  Attribute const* const l_m = propkit2_test::markedPopulation()->get_attributes().at(p + L"pop:m");
  EXPECT_EQ(l_m->get_type(), Type::Get_Instance(L"mass"));
  EXPECT_FALSE(a_duplicates);

  // A default no declaration takes is an unexpected field, after the element's own ones; an
  // element other than a declaration takes the defaults as its own attributes.
  struct ErrorRow {
    char const* name;
    std::wstring body;
    std::wstring message;
  };
  // Unknown fields are listed from the inside out: the element's own, then those of the nearest
  // block, then those further out. So z comes before kind, and other before kind. A known field
  // whose value does not convert, as read-only="maybe", is reported in the same way.
  ErrorRow const l_errors[] = {
      {"unknown default", L"<common kind=\"x\"><attribute name=\"" + p + L"k\"/></common>",
       L"Unexpected fields:\n\t- kind"},
      {"own unknown first",
       L"<common kind=\"x\" type=\"length\"><attribute name=\"" + p + L"k2\" z=\"1\"/></common>",
       L"Unexpected fields:\n\t- z\n\t- kind"},
      {"nested unknown defaults",
       L"<common kind=\"x\"><common other=\"y\"><attribute name=\"" + p +
           L"k3\"/></common></common>",
       L"Unexpected fields:\n\t- other\n\t- kind"},
      {"a default that does not convert",
       L"<common read-only=\"maybe\"><attribute name=\"" + p + L"k4\"/></common>",
       L"Unexpected fields:\n\t- read-only"},
      {"an enumeration in a block",
       L"<common type=\"length\"><enum name=\"" + p + L"e\"><literal value=\"x\"/></enum></common>",
       L"Unexpected fields:\n\t- type"},
  };
  for (ErrorRow const& l_row : l_errors) {
    SCOPED_TRACE(l_row.name);
    // The successful load above left the guard at 2, where the first row would be refused before
    // its file is read.
    ParseTesting::reset(1);
    fs::path const l_path = file(L"bad-common.xml", l_row.body);
    std::wstring const l_message = load(l_path);
    // The first blank line ends the opening with the file name; what follows from two characters
    // later is the context and the reason.
    std::size_t const l_at = l_message.find(L"\n\n");
    ASSERT_NE(l_at, std::wstring::npos) << narrow(l_message);
    // The context names the element that failed and not the blocks around it, so only the
    // enumeration row differs from "attribute".
    EXPECT_EQ(l_message.substr(l_at + 2),
              std::wstring(L"In context : node: ") +
                  (l_row.body.find(L"<enum") != std::wstring::npos ? L"enum" : L"attribute") +
                  L"\n\n" + l_row.message);
  }
}

// One file uses the features together, and the order matters: the included file declares the
// enumeration and the hidden category before the main file refers to them, and the last element
// repeats "a" to produce a duplicate.
TEST_F(PropkitSpecification, AFullSpecificationDeclaresEverythingInDocumentOrder) {
  std::wstring const p = uniqueName(L"full");
  file(L"parts/material.xml",
       L"<enum name=\"" + p +
           L"material\"><literal value=\"steel\"/><literal value=\"PVC\"/></enum>"
           L"<category name=\"" +
           p + L"hidden\" visible=\"false\"/>");
  // The include is written with a backslash, yet it must find the file stored under
  // parts/material.xml.
  fs::path const l_main = file(L"main.xml",
                               L"<include path=\"parts\\material.xml\"/>"
                               L"<common type=\"length\" read-only=\"true\">"
                               L"  <attribute name=\"" +
                                   p +
                                   L"a\"/>"
                                   L"  <attribute name=\"" +
                                   p +
                                   L"b\" type=\"string\"/>"
                                   L"</common>"
                                   L"<attribute name=\"" +
                                   p + L"matter\" type=\"" + p +
                                   L"material\" default=\"steel\"/>"
                                   L"<population class=\"Propkit2Marked\">"
                                   L"  <common category=\"" +
                                   p +
                                   L"hidden\"><attribute name=\"inner\"/></common>"
                                   L"</population>"
                                   L"<project>"
                                   L"  <attribute name=\"" +
                                   p +
                                   L"client\" default=\"first\"/>"
                                   L"  <attribute name=\"" +
                                   p +
                                   L"client\" default=\"second\"/>"
                                   L"  <attribute name=\"" +
                                   p +
                                   L"pressure\" type=\"pressure\" stereotype=\"label\"/>"
                                   L"</project>"
                                   L"<category name=\"" +
                                   p +
                                   L"hidden:sub\"/>"
                                   L"<attribute name=\"" +
                                   p + L"a\"/>");
  // The repeated "a" does not make the load fail; it is only recorded in a_duplicates.
  EXPECT_EQ(load(l_main), L"");
  EXPECT_EQ(Parse::Get_State(), 2);

  Attribute const* l_a = global()->get_attribute(p + L"a", true);
  ASSERT_NE(l_a, nullptr);
  // Type and read-only flag still come from the first declaration in the common block; the bare
  // repetition at the end changed neither.
  EXPECT_EQ(l_a->get_type(), Type::Get_Instance(L"length"));
  EXPECT_FALSE(l_a->is_writable());
  Attribute const* l_b = global()->get_attribute(p + L"b", true);
  ASSERT_NE(l_b, nullptr);
  EXPECT_EQ(l_b->get_type(), Type::Get_Instance(L"string"));
  // The enumeration from the included file types a later attribute.
  auto const* l_material = dynamic_cast<Enumeration const*>(Type::Get_Instance(p + L"material"));
  ASSERT_NE(l_material, nullptr);
  EXPECT_EQ(l_material->literals(), (Enumeration::Literals{L"steel", L"PVC"}));
  EXPECT_EQ(global()->get_attribute(p + L"matter", true)->get_type(), l_material);
  // The population's attribute, in the hidden category.
  Attribute const* l_inner =
      propkit2_test::markedPopulation()->get_attributes().at(p + L"hidden:inner");
  // The parent is the category from the common block, which the included file had already declared
  // as hidden.
  EXPECT_EQ(l_inner->get_parent()->get_path(), p + L"hidden");
  EXPECT_FALSE(Category::Registry::Get_Instances().at(p + L"hidden")->is_visible());
  // The subcategory does not take over the hidden flag of its parent.
  EXPECT_TRUE(Category::Registry::Get_Instances().at(p + L"hidden:sub")->is_visible());
  // Project attributes: one per name, from the first declaration.
  auto const& l_project = RelocatedAttribute<Project>::Registry::Get_Instances();
  // Project attributes are registered under the global population together with their name, so
  // both parts are needed for the lookup.
  auto const* l_client = l_project.at(PopulationAndName(global(), p + L"client"));
  // The second declaration of the client attribute is dropped without an error, and its default
  // "second" with it.
  EXPECT_TRUE(l_client->get_default() == boost::optional<std::wstring>(L"first"));
  EXPECT_EQ(l_client->get_type(), Type::Default());
  // The declaration says nothing about read-only, but a project attribute is not writable.
  EXPECT_FALSE(l_client->is_writable());
  auto const* l_pressure = l_project.at(PopulationAndName(global(), p + L"pressure"));
  EXPECT_EQ(l_pressure->get_stereotype(), LabelStereotype::Get_Instance());
  // The stereotype keeps its own map from population to attribute, and the declaration must have
  // entered the attribute there as well.
  EXPECT_EQ(LabelStereotype::Get_Instance()->get_map().at(global()), l_pressure);
  // The last declaration of "a" is a duplicate, collected.
  ASSERT_TRUE(a_duplicates);
  // Exact equality also shows that the repeated client attribute of the project does not count as
  // a duplicate.
  EXPECT_EQ(a_duplicates->names().at(L"Global"), (std::set<std::wstring>{p + L"a"}));
}

TEST_F(PropkitSpecification, AProjectAttributeWithADescriptionFailsOnceRegistered) {
  std::wstring const l_name = uniqueName(L"described");
  fs::path const l_path = file(L"project.xml", L"<project><attribute name=\"" + l_name +
                                                   L"\" description=\"d\"/></project>");
  // The assertion fires only after the attribute has been entered in the registry, and the failed
  // load does not take it back. The entry is therefore found below although the guard stays at 1.
  EXPECT_EQ(assertionOf([&] { load(l_path); }), L"!p_attr.get_description()");
  EXPECT_EQ(RelocatedAttribute<Project>::Registry::Get_Instances().count(
                PopulationAndName(global(), l_name)),
            1u);
  EXPECT_EQ(Parse::Get_State(), 1);
}

TEST_F(PropkitSpecification, ThePathOptionIsTheParsersFilePath) {
  EXPECT_STREQ(::io::Configurable<Parse>::a_OptionID, "attribute-specification-file");
  EXPECT_STREQ(::io::Configurable<Parse>::a_OptionDescription, "Attribute specification file path");
  // The path is static and shared by the process, so it is put back at the end for whatever runs
  // later.
  fs::path const l_saved = Parse::a_FilePath;
  ::io::Configurable<Parse>::Path() = "/etc/specification.xml";
  // Path() gives access to the parser's own variable: what is assigned through the option is seen
  // here without a further step.
  EXPECT_EQ(Parse::a_FilePath, fs::path("/etc/specification.xml"));
  Parse::a_FilePath = l_saved;
}

// The sample's names are fixed, not made unique, so within one process it can be loaded cleanly
// only once.
TEST_F(PropkitSpecification, TheSampleSpecificationLoads) {
  ASSERT_EQ(load(fs::path(PROPKIT_SAMPLE_SPECIFICATION)), L"");
  // The streamed text is evaluated only when the expectation fails, that is, when the optional
  // holds a value, so the access through the pointer is valid.
  EXPECT_FALSE(a_duplicates) << narrow(a_duplicates->msg());
  Attribute const* l_pressure = global()->get_attribute(L"process:design_pressure", true);
  ASSERT_NE(l_pressure, nullptr);
  EXPECT_EQ(l_pressure->get_type(), Type::Get_Instance(L"pressure"));
  // 10 bar are 1000000 Pa, so 999999 Pa is just lower and 1000000 Pa, being equal, is not. The
  // pair shows that units are converted and that the comparison is strict.
  EXPECT_TRUE(l_pressure->get_type()->lowerThan(L"999999 Pa", L"10 bar"));
  EXPECT_FALSE(l_pressure->get_type()->lowerThan(L"1000000 Pa", L"10 bar"));
  EXPECT_NE(dynamic_cast<Enumeration const*>(
                global()->get_attribute(L"process:material", true)->get_type()),
            nullptr);
  // The cast proves that the mass is computed by a formula and not stored; a null result would end
  // the test before it is used.
  auto const* l_mass =
      dynamic_cast<ComputedAttribute const*>(global()->get_attribute(L"weight:mass", true));
  ASSERT_NE(l_mass, nullptr);
  EXPECT_EQ(l_mass->get_type(), Type::Get_Instance(L"mass"));
  EXPECT_EQ(l_mass->get_description(), L"Mass of the element: its length times its lineic mass");
  EXPECT_EQ(RelocatedAttribute<Project>::Registry::Get_Instances().count(
                PopulationAndName(global(), L"project_name")),
            1u);
}

}  // namespace spec_test
