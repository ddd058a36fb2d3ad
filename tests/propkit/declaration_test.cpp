// Attribute declarations read from and written to XML and made live.

#include <gtest/gtest.h>

#include <platform/session/session.h>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Formula.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/RelocatedAttribute.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/io/Attribute.h"
#include "common/core/convert.h"
#include "common/xml/ParseError.h"
#include "spec_fixture.h"

namespace declaration_test {

using namespace attribute::sdk;
using propkit2_test::assertionOf;
using propkit2_test::uniqueName;
namespace dio = attribute::sdk::io;
typedef dio::Tree Tree;

namespace {

// Accepts all objects, so what these tests see depends only on the declarations and on the link
// from a population to its super population.
class AllPopulation : public Population {
 public:
  AllPopulation(std::wstring const& p_name, Population const* p_super)
      : Population(p_name, p_super) {}
  bool accepts(CRhinoObject const*) const override { return true; }
};

// Builds the tree an XML reader would give for one element, with its attributes under "<xmlattr>".
// Each path is split at U+001F instead of the default dot, so a name containing a dot stays one
// key. A name given twice keeps its last value, and an empty list gives a tree without any
// "<xmlattr>" node.
Tree element(std::vector<std::pair<std::wstring, std::wstring>> const& p) {
  Tree l_tree;
  for (auto const& l_pair : p)
    l_tree.put(Tree::path_type(L"<xmlattr>", L'\x1F') / Tree::path_type(l_pair.first, L'\x1F'),
               l_pair.second);
  return l_tree;
}

// Runs the call and gives back the message of the ParseError it throws. Other exception types pass
// through and fail the test. The text returned when nothing is thrown matches none of the expected
// messages, so a missing error shows up as an ordinary comparison failure.
std::wstring contentError(std::function<void()> const& p) {
  try {
    p();
  } catch (xml::ParseError const& l_error) {
    return l_error.message();
  }
  return L"(no content error)";
}

class PropkitDeclarations : public ::testing::Test {
 protected:
  // The built-in types have to exist before a declaration or a check looks one up by name.
  void SetUp() override { Type::Init(); }
  // The label role given to an attribute of the populations, which end with the test.
  void TearDown() override {
    // The stereotype is a shared instance that outlives the fixture, and its map is keyed by
    // population address. TearDown runs before the fixture's members are destroyed, so both keys
    // still point to live populations here.
    LabelStereotype* const l_role = LabelStereotype::Get_Instance();
    for (Population const* l_population :
         {static_cast<Population const*>(&a_sub), static_cast<Population const*>(&a_root)}) {
      // A population that was never given a labelled attribute has no entry, and then there is
      // nothing to withdraw.
      auto const l_it = l_role->get_map().find(l_population);
      if (l_it != l_role->get_map().end()) l_role->withdraw(l_it->second);
    }
  }
  // Must stay declared before a_sub, which takes its address: members are built in this order and
  // destroyed in reverse, so the sub population never outlives its super.
  AllPopulation a_root{uniqueName(L"DeclRoot"), nullptr};
  AllPopulation a_sub{uniqueName(L"DeclSub"), &a_root};
};

}  // namespace

TEST_F(PropkitDeclarations, ReadingAppliesCategoryFlagAndDescriptions) {
  Tree l_tree = element({{L"name", L"diameter"},
                         {L"category", L"pipe"},
                         {L"type", L"length"},
                         {L"read-only", L" 1 "},
                         {L"description", L"A"},
                         {L"default", L"1 m"},
                         {L"stereotype", L"label"}});
  // Child elements named description continue the text of the attribute with that name, in
  // document order: "A", then "B", then "C" is read as "ABC".
  l_tree.push_back(Tree::value_type(L"description", Tree(L"B")));
  l_tree.push_back(Tree::value_type(L"description", Tree(L"C")));
  dio::Attribute const l_record = dio::readAttribute(l_tree);
  // Reading empties the caller's tree, so a tree serves for one reading only.
  EXPECT_TRUE(l_tree.empty());
  EXPECT_EQ(l_record.get_name(), L"pipe:diameter");
  ASSERT_TRUE(l_record.get_type());
  EXPECT_EQ(*l_record.get_type(), Type::Get_Instance(L"length"));
  // The flag is stored inverted: read-only " 1 ", accepted with its surrounding blanks, becomes
  // writable false.
  EXPECT_TRUE(l_record.get_writable() == boost::optional<bool>(false));
  EXPECT_TRUE(l_record.get_description() == boost::optional<std::wstring>(L"ABC"));
  EXPECT_TRUE(l_record.get_default() == boost::optional<std::wstring>(L"1 m"));
  EXPECT_TRUE(l_record.get_stereotype() == boost::optional<std::wstring>(L"label"));
  EXPECT_FALSE(l_record.get_formula());

  // The category was folded into the name on reading, so it is not written separately; otherwise a
  // second reading would meet it twice. The flag comes back as "true", whatever spelling was read.
  Tree const l_written = l_record.toTree();
  EXPECT_EQ(l_written.get<std::wstring>(L"<xmlattr>.name"), L"pipe:diameter");
  EXPECT_FALSE(l_written.get_child_optional(L"<xmlattr>.category"));
  EXPECT_EQ(l_written.get<std::wstring>(L"<xmlattr>.read-only"), L"true");
  EXPECT_EQ(l_written.get<std::wstring>(L"<xmlattr>.type"), L"length");
  // The written order is fixed and does not follow the input, where type and read-only came before
  // description. The tree keeps insertion order, so comparing the keys as a sequence checks it.
  std::vector<std::wstring> l_keys;
  for (auto const& l_key : l_written.get_child(L"<xmlattr>")) l_keys.push_back(l_key.first);
  EXPECT_EQ(l_keys, (std::vector<std::wstring>{L"name", L"default", L"description", L"read-only",
                                               L"type", L"stereotype"}));
}

TEST_F(PropkitDeclarations, StringTypeAndAbsentTypeAreNotWritten) {
  // The cast gives both list elements the same type; a bare nullptr would leave the element type
  // of the list undeducible.
  for (wchar_t const* l_type : {L"string", static_cast<wchar_t const*>(nullptr)}) {
    Tree l_tree = element({{L"name", L"n"}});
    // The null case leaves the attribute out, so both passes must give the same written form: no
    // type and, as no flag was read, no read-only.
    if (l_type) l_tree.put(L"<xmlattr>.type", l_type);
    Tree const l_written = dio::readAttribute(l_tree).toTree();
    EXPECT_FALSE(l_written.get_child_optional(L"<xmlattr>.type"));
    EXPECT_FALSE(l_written.get_child_optional(L"<xmlattr>.read-only"));
  }
}

// Each row breaks one rule. A flag value that cannot be read, such as "yes" or the upper-case
// "TRUE", is reported as an unexpected field, just like an attribute with an unknown name. Several
// unexpected fields are listed together in document order, one per line, while a missing name, a
// foreign child element and an unknown type each have their own message.
TEST_F(PropkitDeclarations, BadElementsFailInReadingOrder) {
  struct Row {
    char const* name;
    std::vector<std::pair<std::wstring, std::wstring>> xmlAttributes;
    wchar_t const* child;
    wchar_t const* message;
  } const l_rows[] = {
      {"no attribute at all", {}, nullptr, L"Field not found : 'name'"},
      {"flag yes",
       {{L"name", L"n"}, {L"read-only", L"yes"}},
       nullptr,
       L"Unexpected fields:\n\t- read-only"},
      {"flag TRUE",
       {{L"name", L"n"}, {L"read-only", L"TRUE"}},
       nullptr,
       L"Unexpected fields:\n\t- read-only"},
      {"extra",
       {{L"name", L"n"}, {L"unit", L"mm"}, {L"size", L"2"}},
       nullptr,
       L"Unexpected fields:\n\t- unit\n\t- size"},
      {"child unit", {{L"name", L"n"}}, L"unit", L"Unexpected node: 'unit'"},
      {"unknown type", {{L"name", L"n"}, {L"type", L"colour"}}, nullptr, L"Unknown type: 'colour'"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Built anew for each row, because reading changes the tree it is given.
    Tree l_tree = element(l_row.xmlAttributes);
    if (l_row.child) l_tree.push_back(Tree::value_type(l_row.child, Tree()));
    EXPECT_EQ(contentError([&] { dio::readAttribute(l_tree); }), l_row.message);
  }
}

TEST_F(PropkitDeclarations, StoredComputedAndStereotypedAttributesAreDeclared) {
  Tree l_length = element({{L"name", L"length"}, {L"type", L"length"}, {L"description", L"L"}});
  Tree l_lineic = element({{L"name", L"lineic"}, {L"type", L"lineic-mass"}});
  Tree l_mass = element({{L"name", L"mass"}, {L"compute", L"length * lineic"}});
  Tree l_tag = element({{L"name", L"tag"}, {L"stereotype", L"label"}});
  // The operands go first: the formula of "mass" is resolved against the attributes a_root already
  // has, and a name it cannot find is an error. The presence of compute is what makes a
  // declaration a computed attribute instead of a stored one.
  dio::declareAttribute(&a_root, l_length);
  dio::declareAttribute(&a_root, l_lineic);
  dio::declareAttribute(&a_root, l_mass);
  dio::declareAttribute(&a_root, l_tag);
  Attribute const* l_stored = a_root.get_attribute(L"length", true);
  ASSERT_NE(l_stored, nullptr);
  EXPECT_EQ(l_stored->get_description(), L"L");
  auto const* l_computed =
      dynamic_cast<ComputedAttribute const*>(a_root.get_attribute(L"mass", true));
  ASSERT_NE(l_computed, nullptr);
  // The declaration of "mass" gives no type. It follows from the formula, since a length times a
  // lineic mass is a mass.
  EXPECT_EQ(l_computed->get_type(), Type::Get_Instance(L"mass"));
  // Declaring "tag" with the label stereotype enters it in the shared map under its population;
  // this is the entry that TearDown withdraws.
  EXPECT_EQ(LabelStereotype::Get_Instance()->get_map().at(&a_root),
            a_root.get_attribute(L"tag", true));

  // Records made back from the live attributes.
  dio::Attribute const l_fromComputed(*l_computed);
  // The formula is written as text and the type is left out, because a declaration having both
  // compute and type is refused.
  EXPECT_EQ(l_fromComputed.toTree().get<std::wstring>(L"<xmlattr>.compute"), L"length * lineic");
  EXPECT_FALSE(l_fromComputed.toTree().get_child_optional(L"<xmlattr>.type"));
  dio::Attribute const l_fromStored(*dynamic_cast<StoredAttribute const*>(l_stored));
  EXPECT_TRUE(l_fromStored.get_description() == boost::optional<std::wstring>(L"L"));
  EXPECT_FALSE(l_fromStored.get_default());
  dio::Attribute const l_tagRecord(
      *dynamic_cast<StoredAttribute const*>(a_root.get_attribute(L"tag", true)));
  EXPECT_TRUE(l_tagRecord.get_stereotype() == boost::optional<std::wstring>(L"label"));
  // A description that was never given comes back as absent, not as an empty string, so no empty
  // attribute is written.
  EXPECT_FALSE(l_tagRecord.get_description());
  EXPECT_FALSE(l_tagRecord.toTree().get_child_optional(L"<xmlattr>.description"));
}

// A computed attribute takes its value and type from its formula and cannot be written to, so
// default, type and read-only are each refused next to compute, even read-only "true", which would
// agree with it.
TEST_F(PropkitDeclarations, ComputedDeclarationsAreChecked) {
  Tree l_length = element({{L"name", L"len"}, {L"type", L"length"}});
  dio::declareAttribute(&a_root, l_length);
  struct Row {
    char const* name;
    std::vector<std::pair<std::wstring, std::wstring>> extra;
    wchar_t const* assertion;
  } const l_rows[] = {
      {"default", {{L"default", L"1 m"}}, L"!a_default"},
      {"type", {{L"type", L"length"}}, L"!a_type"},
      {"read-only", {{L"read-only", L"true"}}, L"!a_writable"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Lengths have no plus operation, so this formula could not be built anyway. Expecting the
    // assertion text therefore also shows that the three checks come before the formula is
    // resolved.
    Tree l_tree = element({{L"name", uniqueName(L"twice")}, {L"compute", L"len + len"}});
    for (auto const& l_pair : l_row.extra) l_tree.put(L"<xmlattr>." + l_pair.first, l_pair.second);
    EXPECT_EQ(assertionOf([&] { dio::declareAttribute(&a_root, l_tree); }), l_row.assertion);
  }
  // Here "len" is known and "width" is not. The message names the computed attribute, the missing
  // operand and the population searched.
  Tree l_unknown = element({{L"name", L"broken"}, {L"compute", L"len + width"}});
  EXPECT_EQ(contentError([&] { dio::declareAttribute(&a_root, l_unknown); }),
            L"The computed attribute named 'broken' uses an unknown attribute: 'width' in "
            L"population '" +
                a_root.get_name() + L"'.");
  Tree l_stereotype = element({{L"name", L"s"}, {L"stereotype", L"headline"}});
  EXPECT_EQ(contentError([&] { dio::declareAttribute(&a_root, l_stereotype); }),
            L"Unknown stereotype: 'headline'");
  // Built directly, this record skips the checks made when declaring. It combines a formula with
  // writable true, and toTree refuses to write it: the asserted condition wants the flag present
  // and false.
  dio::Attribute const l_writableComputed(L"c", boost::none, boost::none, boost::none, true,
                                          boost::none, dio::Formula::Read(L"len"));
  EXPECT_EQ(assertionOf([&] { l_writableComputed.toTree(); }), L"a_writable && !*a_writable");
}

TEST_F(PropkitDeclarations, ADeclarationBelowAnInheritedNameRedefinesIt) {
  Tree l_base = element({{L"name", L"size"}, {L"type", L"length"}});
  Tree l_other = element({{L"name", L"width"}, {L"type", L"length"}});
  Tree l_weight = element({{L"name", L"weight"}, {L"type", L"mass"}});
  // These three give a_sub inherited names to redefine: two lengths and one mass.
  dio::declareAttribute(&a_root, l_base);
  dio::declareAttribute(&a_root, l_other);
  dio::declareAttribute(&a_root, l_weight);

  Tree l_stored = element({{L"name", L"size"},
                           {L"default", L"2 m"},
                           {L"stereotype", L"label"},
                           {L"description", L"redefined"}});
  // This overload takes a record already read and returns the attribute it made, the same object
  // that a_sub then lists as its own.
  Attribute* l_redefined = dio::declareAttribute(dio::readAttribute(l_stored), &a_sub);
  ASSERT_NE(l_redefined, nullptr);
  EXPECT_EQ(a_sub.get_attributes().at(L"size"), l_redefined);
  // The type is inherited from "size" in a_root, as the redefinition names none. Default and
  // description may be given anew.
  EXPECT_EQ(l_redefined->get_type(), Type::Get_Instance(L"length"));
  EXPECT_EQ(l_redefined->get_description(), L"redefined");
  // The stereotype in a redefinition is not applied: the attribute has none, and the label map
  // gets no entry for a_sub.
  EXPECT_EQ(l_redefined->get_stereotype(), nullptr);
  EXPECT_EQ(LabelStereotype::Get_Instance()->get_map().count(&a_sub), 0u);

  // A stored attribute may be redefined as a computed one when the types agree: "size" gives a
  // length, and the inherited "width" is a length.
  Tree l_computed = element({{L"name", L"width"}, {L"compute", L"size"}});
  EXPECT_NE(dio::declareAttribute(dio::readAttribute(l_computed), &a_sub), nullptr);

  // The formula gives a length where the inherited "weight" is a mass, so the redefinition is
  // refused by an exception.
  Tree l_otherType = element({{L"name", L"weight"}, {L"compute", L"size"}});
  EXPECT_THROW(dio::declareAttribute(dio::readAttribute(l_otherType), &a_sub),
               Attribute::RedefineTypeError);

  // Opened before the failing call, so that the message box shown by that call is in its
  // transcript.
  pf::Session l_session;
  Tree l_unknown = element({{L"name", L"weight"}, {L"compute", L"nothing"}});
  // An unknown name in the formula of a redefinition is not thrown, unlike in the declaration of a
  // new attribute: the user gets an alert and the caller gets null, which has to be tested for.
  EXPECT_EQ(dio::declareAttribute(dio::readAttribute(l_unknown), &a_sub), nullptr);
  // Neither failed attempt, the wrong type or the unknown name, leaves an attribute of its own in
  // a_sub.
  EXPECT_EQ(a_sub.get_attributes().count(L"weight"), 0u);
  EXPECT_NE(l_session.transcript().find("msgbox \"Alert\" \"Failed to redefine attribute 'weight': "
                                        "population '" +
                                        narrow(a_sub.get_name()) +
                                        "' has no attribute named 'nothing'.\""),
            std::string::npos)
      << l_session.transcript();
}

TEST_F(PropkitDeclarations, CategoryDeclarations) {
  // The name is kept whole, colon included, and a category without the visible attribute is
  // visible.
  Tree l_shown = element({{L"name", L"pipe:size"}});
  dio::CategoryDeclaration const l_declaration = dio::readCategory(l_shown);
  EXPECT_EQ(l_declaration.name, L"pipe:size");
  EXPECT_TRUE(l_declaration.visible);
  Tree l_hidden = element({{L"name", L"x"}, {L"visible", L"0"}});
  EXPECT_FALSE(dio::readCategory(l_hidden).visible);
  // As with read-only, a value that cannot be read as a flag is reported as an unexpected field,
  // not taken for false.
  Tree l_bad = element({{L"name", L"x"}, {L"visible", L"no"}});
  EXPECT_EQ(contentError([&] { dio::readCategory(l_bad); }), L"Unexpected fields:\n\t- visible");
}

}  // namespace declaration_test
