// Stored, computed, relocated and inner attributes on objects built directly.

#include <gtest/gtest.h>

#include <sstream>

#include <boost/format.hpp>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Errors.h"
#include "attribute/sdk/InnerAttribute.h"
#include "attribute/sdk/RelocatedAttribute.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "attribute/sdk/io/Formula.h"
#include "fixture.h"

using namespace attribute::sdk;
namespace aio = attribute::sdk::io;
using propkit_test::FixedPopulation;
using propkit_test::newObject;
using propkit_test::uniqueName;

namespace {
// The population and the object are members, so they are built before the constructor body calls
// Type::Init. The attributes come later, in the tests, when the types are ready. A unique
// population name keeps attributes of the same name in different tests apart.
struct PropkitAttributes : ::testing::Test {
  PropkitAttributes() { Type::Init(); }
  FixedPopulation a_pop{uniqueName(L"Attr"), nullptr, true};
  std::unique_ptr<CRhinoPointObject> a_object = newObject();
};

// A record holding values for the objects that refer to it.
struct Record : WithAttributeValues {};
// Points at a local record of the running test, so a test that sets it has to put it back to null
// before that record goes.
Record* g_record = nullptr;

// Counts the saves in place of writing anything. The counter is mutable because save is const.
struct RecordKind : AttributeHolderClassId<Record> {
  void save() const override { ++a_saves; }
  mutable int a_saves = 0;
};
}  // namespace

template <>
struct attribute::sdk::HolderOf<Record> {
  // The same record serves for whichever object is asked about, and null plays the part of an
  // object without a holder.
  static Record* Get(CRhinoObject const*) { return g_record; }
};

TEST_F(PropkitAttributes, StoredValueLivesInTheUserString) {
  // With neither a default nor a type given, the attribute is a string, and reading it throws
  // NoValue until something is set.
  StoredAttribute l_class(L"tubewright:pipe_class", boost::none, &a_pop);
  EXPECT_TRUE(l_class.is_writable());
  EXPECT_EQ(l_class.get_type(), Type::Get_Instance(L"string"));
  EXPECT_THROW(l_class.valueString(a_object.get()), NoValue);
  EXPECT_TRUE(l_class.setValue(a_object.get(), L"PN16"));
  ON_wString l_text;
  // The key of the user string is the full attribute name with its prefix, so the value can be
  // read without going through the attribute.
  ASSERT_TRUE(a_object->Attributes().GetUserString(L"tubewright:pipe_class", l_text));
  EXPECT_EQ(l_text.Std(), L"PN16");
  EXPECT_EQ(l_class.valueString(a_object.get()), L"PN16");
  EXPECT_EQ(l_class.formattedValue(a_object.get(), boost::wformat(L"[%1%]")), L"[PN16]");
  EXPECT_TRUE(*l_class.typedValue(a_object.get()) <
              *Type::Get_Instance(L"string")->typedValue(L"Q"));
}

TEST_F(PropkitAttributes, StoredDefaultAndEmptyValue) {
  // The spaces around the number check that a default is handed out as written, without trimming.
  StoredAttribute l_attr(uniqueName(L"d"), std::wstring(L" 12 "), &a_pop);
  EXPECT_EQ(l_attr.valueString(a_object.get()), L" 12 ");
  EXPECT_TRUE(l_attr.setValue(a_object.get(), L"x"));
  EXPECT_EQ(l_attr.valueString(a_object.get()), L"x");
  // The host keeps no empty user string: the default shows again.
  l_attr.setValue(a_object.get(), L"");
  EXPECT_EQ(l_attr.valueString(a_object.get()), L" 12 ");
}

TEST_F(PropkitAttributes, NamesChecked) {
  // The refused characters are operators in formulas, where such a name could not be told from an
  // expression. The last row has its hyphen after the prefix, so the whole name is checked.
  for (std::wstring const l_bad : {L"-a", L"a+b", L"ab*", L"50%", L"x:y-z"}) {
    SCOPED_TRACE(std::string(l_bad.begin(), l_bad.end()));
    try {
      StoredAttribute l_attr(l_bad, boost::none, &a_pop);
      FAIL();
    } catch (Attribute::NameError const& e) {
      EXPECT_EQ(e.a_message, L"Error in attribute named '" + l_bad +
                                 L"'.\n\nAn attribute name must not contain any character of '-', "
                                 L"'+', '*', '%'.");
    }
    // A name that was refused leaves nothing in the population, although the constructor had been
    // given it.
    EXPECT_EQ(a_pop.get_attribute(l_bad, true), nullptr);
  }
  for (std::wstring const l_good : {L"a_b", L"a.b", L"a/b", L"a b"})
    EXPECT_NO_THROW(StoredAttribute(l_good + uniqueName(L""), boost::none, &a_pop));
  // The cast gives the null its pointer type; an attribute without a type is refused on
  // construction.
  EXPECT_THROW(
      StoredAttribute(uniqueName(L"t"), boost::none, &a_pop, static_cast<Type const*>(nullptr)),
      TW_error::TW_Exception);
}

TEST_F(PropkitAttributes, DeclarationOrderAndCompatibility) {
  // The counter goes on through the whole process, so the indices are checked relative to its
  // value here.
  unsigned int const l_before = Attribute::a_DeclarationCount;
  StoredAttribute a(L"same", boost::none, &a_pop);
  FixedPopulation l_other(uniqueName(L"Other"), nullptr, true);
  InnerAttribute<std::wstring> b(L"same", &l_other,
                                 [](CRhinoObject const*) { return std::wstring(); });
  StoredAttribute c(L"Same", boost::none, &l_other);
  EXPECT_EQ(a.get_declarationIndex(), l_before);
  EXPECT_EQ(b.get_declarationIndex(), l_before + 1);
  // A stored and an inner attribute of different populations are compatible when their names
  // agree. The comparison minds case, so "same" and "Same" are not.
  EXPECT_TRUE(a.isCompatible(&b));
  EXPECT_TRUE(b.isCompatible(&a));
  EXPECT_FALSE(a.isCompatible(&c));
}

TEST_F(PropkitAttributes, ComputedIsReadOnlyAndRecomputedAtEveryRead) {
  // Both operands are on the heap so that they can be deleted at the end, while l_weight still
  // exists. Its destruction must therefore do without them.
  auto* l_length = new StoredAttribute(L"len", boost::none, &a_pop, Type::Get_Instance(L"length"));
  auto* l_mass =
      new StoredAttribute(L"lin", boost::none, &a_pop, Type::Get_Instance(L"lineic-mass"));
  // Read only parses the text; create looks the names up in the population, so the operands have
  // to be declared before this.
  aio::Formula l_text = aio::Formula::Read(L"len*lin");
  ComputedAttribute l_weight(L"weight", &a_pop, l_text.create(&a_pop));
  EXPECT_FALSE(l_weight.is_writable());
  // The type follows from the formula: a length times a mass per length is a mass. With 2000 mm
  // and 1.5 kg/m the units are converted first, giving 2 m times 1.5 kg/m, or 3 kg.
  EXPECT_EQ(l_weight.get_type(), Type::Get_Instance(L"mass"));
  l_length->setValue(a_object.get(), L"2000 mm");
  l_mass->setValue(a_object.get(), L"1.5 kg/m");
  EXPECT_EQ(l_weight.valueString(a_object.get()), L"3 kg");
  l_length->setValue(a_object.get(), L"1 m");
  l_mass->setValue(a_object.get(), L"1234.5678 kg/m");
  // The plain text has six significant digits, so 1234.5678 becomes 1234.57. The format on the
  // next line is applied to the number alone, and the unit is added after it.
  EXPECT_EQ(l_weight.valueString(a_object.get()), L"1234.57 kg");
  EXPECT_EQ(l_weight.formattedValue(a_object.get(), boost::wformat(L"%.1f")), L"1234.6 kg");
  // Writing to a computed attribute is answered with false and not with an exception, and the
  // value stays as it was.
  EXPECT_FALSE(l_weight.setValue(a_object.get(), L"5 kg"));
  EXPECT_EQ(l_weight.valueString(a_object.get()), L"1234.57 kg");
  auto const l_typed = l_weight.typedValue(a_object.get());
  EXPECT_TRUE(*Type::Get_Instance(L"mass")->typedValue(L"1 kg") < *l_typed);
  delete l_length;
  delete l_mass;
}

TEST_F(PropkitAttributes, ComputedValueMissingAnOperand) {
  StoredAttribute l_a(L"a", boost::none, &a_pop, Type::Get_Instance(L"double"));
  StoredAttribute l_b(L"b", std::wstring(L"x"), &a_pop, Type::Get_Instance(L"double"));
  ComputedAttribute l_sum(L"sum", &a_pop, aio::Formula::Read(L"a + b").create(&a_pop));
  // The missing value of a is reported although the default of b isn't a number. Once a has a
  // value, the bad text of b is what fails.
  EXPECT_THROW(l_sum.valueString(a_object.get()), NoValue);
  l_a.setValue(a_object.get(), L"1");
  EXPECT_THROW(l_sum.valueString(a_object.get()), Error);
}

TEST_F(PropkitAttributes, Redefinitions) {
  FixedPopulation l_sub(uniqueName(L"Sub"), &a_pop, true);
  StoredAttribute l_inherited(L"r", boost::none, &a_pop, Type::Get_Instance(L"length"), false);
  // The type isn't given and so is taken over from the inherited attribute. The new one is
  // registered in the sub-population and hides the inherited one there.
  std::unique_ptr<StoredAttribute> l_redefined(StoredAttribute::redefineStoredAttribute(
      L"r", std::wstring(L"5 mm"), &l_sub, boost::none, boost::none, &l_inherited));
  EXPECT_EQ(l_redefined->get_type(), l_inherited.get_type());
  EXPECT_EQ(l_sub.get_attribute(L"r", false), l_redefined.get());
  // A fresh population, because "r" is already redefined in the first and the refusals below
  // should come from the type and the flag alone.
  FixedPopulation l_sub2(uniqueName(L"Sub"), &a_pop, true);
  EXPECT_THROW(
      StoredAttribute::redefineStoredAttribute(
          L"r", boost::none, &l_sub2, Type::Get_Instance(L"mass"), boost::none, &l_inherited),
      TW_error::TW_Exception);
  EXPECT_THROW(StoredAttribute::redefineStoredAttribute(L"r", boost::none, &l_sub2, boost::none,
                                                        true, &l_inherited),
               TW_error::TW_Exception);
  StoredAttribute l_x(L"x", boost::none, &a_pop, Type::Get_Instance(L"double"));
  StoredAttribute l_d(L"d", boost::none, &a_pop, Type::Get_Instance(L"double"));
  try {
    // The sum of two doubles is a double, which can't stand in for a length. The error carries the
    // name and the population, so a message can say where the clash is. For "d", itself a double,
    // the same formula is accepted.
    ComputedAttribute::redefineComputedAttribute(L"r", aio::Formula::Read(L"x+x").create(&a_pop),
                                                 &l_sub2, &l_inherited);
    FAIL();
  } catch (Attribute::RedefineTypeError const& e) {
    EXPECT_EQ(e.a_name, L"r");
    EXPECT_EQ(e.a_population, &l_sub2);
  }
  std::unique_ptr<ComputedAttribute> l_computed(ComputedAttribute::redefineComputedAttribute(
      L"d", aio::Formula::Read(L"x+x").create(&a_pop), &l_sub2, &l_d));
  EXPECT_EQ(l_sub2.get_attribute(L"d", false), l_computed.get());
}

TEST_F(PropkitAttributes, RelocatedValuesLiveInTheHolder) {
  Record l_record;
  RelocatedAttribute<Record> l_withDefault(L"w", &a_pop, Type::Get_Instance(L"string"),
                                           std::wstring(L"dflt"));
  RelocatedAttribute<Record> l_bare(L"b", &a_pop, Type::Get_Instance(L"string"), boost::none);
  EXPECT_FALSE(l_bare.is_writable());
  g_record = nullptr;
  // Without a holder both reading and writing throw, and this differs from NoValue, which means
  // that the holder is there but has nothing under that name.
  EXPECT_THROW(l_bare.valueString(a_object.get()), MissingHolder);
  EXPECT_THROW(l_bare.setValue(a_object.get(), L"v"), MissingHolder);
  g_record = &l_record;
  EXPECT_EQ(l_withDefault.valueString(a_object.get()), L"dflt");
  EXPECT_THROW(l_bare.valueString(a_object.get()), NoValue);
  EXPECT_TRUE(l_bare.setValue(a_object.get(), L"v"));
  // The value is stored in the record under the attribute's name, not in the user strings of the
  // object.
  EXPECT_EQ(l_record.get_attributeValue(L"b"), L"v");
  EXPECT_EQ(l_bare.valueString(a_object.get()), L"v");
  // Attributes are registered by population and name together, so the same name may be used in
  // several populations.
  EXPECT_EQ(RelocatedAttribute<Record>::Registry::Get_Instance(PopulationAndName(&a_pop, L"b")),
            &l_bare);
  std::wostringstream l_key;
  l_key << l_bare.id();
  EXPECT_EQ(l_key.str(), L"(" + a_pop.get_name() + L", b)");
  // Writes post the holder kind for saving once it exists.
  {
    RecordKind l_kind;
    // Two writes through different attributes post the kind once, so a single Save covers both.
    // Saving also empties the list, which makes the second Save do nothing.
    l_bare.setValue(a_object.get(), L"v2");
    l_withDefault.setValue(a_object.get(), L"v3");
    EXPECT_EQ(BasicAttributeHolderClassId::Posted().size(), 1u);
    BasicAttributeHolderClassId::Save();
    EXPECT_EQ(l_kind.a_saves, 1);
    EXPECT_TRUE(BasicAttributeHolderClassId::Posted().empty());
    BasicAttributeHolderClassId::Save();
    EXPECT_EQ(l_kind.a_saves, 1);
  }
  g_record = nullptr;
}

TEST_F(PropkitAttributes, TryValueStringSaysWhetherTheObjectHoldsAValue) {
  StoredAttribute l_bare(L"bare", boost::none, &a_pop);
  StoredAttribute l_defaulted(L"defaulted", std::wstring(L"dflt"), &a_pop);
  StoredAttribute l_set(L"set", std::wstring(L"dflt"), &a_pop);
  RelocatedAttribute<Record> l_relocatedBare(L"rb", &a_pop, Type::Get_Instance(L"string"),
                                             boost::none);
  RelocatedAttribute<Record> l_relocatedDefault(L"rd", &a_pop, Type::Get_Instance(L"string"),
                                                std::wstring(L"rdflt"));
  RelocatedAttribute<Record> l_relocatedSet(L"rs", &a_pop, Type::Get_Instance(L"string"),
                                            std::wstring(L"rdflt"));
  StoredAttribute l_operand(L"operand", boost::none, &a_pop, Type::Get_Instance(L"double"));
  ComputedAttribute l_twice(L"twice", &a_pop,
                            aio::Formula::Read(L"operand + operand").create(&a_pop));
  l_set.setValue(a_object.get(), L"v");
  Record l_record;
  // Written straight into the record, so that reading it through the attribute doesn't depend on
  // setValue.
  l_record.set_attributeValue(L"rs", L"rv");
  g_record = &l_record;

  // Each row is read in both ways, to show that tryValueString gives false exactly where
  // valueString throws NoValue.
  struct Row {
    char const* name;
    Attribute const* attribute;
    boost::optional<std::wstring> expected;  // none: no value, the text left as it was
  };
  Row const l_rows[] = {
      {"StoredWithoutValue", &l_bare, boost::none},
      {"StoredDefault", &l_defaulted, std::wstring(L"dflt")},
      {"StoredValueBeforeDefault", &l_set, std::wstring(L"v")},
      {"RelocatedWithoutValue", &l_relocatedBare, boost::none},
      {"RelocatedDefault", &l_relocatedDefault, std::wstring(L"rdflt")},
      {"RelocatedValueBeforeDefault", &l_relocatedSet, std::wstring(L"rv")},
      {"ComputedMissingAnOperand", &l_twice, boost::none},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The marker shows whether a failed try has touched the caller's text.
    std::wstring l_text = L"kept";
    EXPECT_EQ(l_row.attribute->tryValueString(a_object.get(), l_text), bool(l_row.expected));
    EXPECT_EQ(l_text, l_row.expected.value_or(L"kept"));
    if (l_row.expected)
      EXPECT_EQ(l_row.attribute->valueString(a_object.get()), *l_row.expected);
    else
      EXPECT_THROW(l_row.attribute->valueString(a_object.get()), NoValue);
  }

  // Failures other than a missing value still throw.
  std::wstring l_text;
  // The operand now has a value, so the failure is no longer a missing one and false would hide
  // it.
  l_operand.setValue(a_object.get(), L"not a number");
  EXPECT_THROW(l_twice.tryValueString(a_object.get(), l_text), Error);
  g_record = nullptr;
  EXPECT_THROW(l_relocatedBare.tryValueString(a_object.get(), l_text), MissingHolder);
  // The default doesn't help without a holder, because it stands in for a missing value and not
  // for a missing record.
  EXPECT_THROW(l_relocatedDefault.tryValueString(a_object.get(), l_text), MissingHolder);
}

TEST_F(PropkitAttributes, ProjectAttributesReadTheProject) {
  // The project is a single shared object that outlives the test, so a unique name keeps the value
  // away from other tests.
  RelocatedAttribute<Project> l_number(uniqueName(L"project:number"), &a_pop,
                                       Type::Get_Instance(L"string"), boost::none, true);
  Project::Get_Instance()->set_attributeValue(l_number.get_name(), L"P-42");
  // A null object will do for reading, since the project isn't found through the object.
  EXPECT_EQ(l_number.valueString(nullptr), L"P-42");
  EXPECT_TRUE(l_number.setValue(a_object.get(), L"P-43"));
  EXPECT_EQ(Project::Get_Instance()->get_attributeValue(l_number.get_name()), L"P-43");
}

TEST_F(PropkitAttributes, InnerValuesComputedAtEveryRead) {
  int l_calls = 0;
  // The counter is part of the result, so every evaluation can be told apart and a cached value
  // would show at once.
  InnerAttribute<std::wstring> l_id(L"rhino:test_id", &a_pop, [&l_calls](CRhinoObject const*) {
    ++l_calls;
    return L"id" + std::to_wstring(l_calls);
  });
  EXPECT_FALSE(l_id.is_writable());
  EXPECT_EQ(l_id.valueString(a_object.get()), L"id1");
  EXPECT_EQ(l_id.valueString(a_object.get()), L"id2");
  EXPECT_FALSE(l_id.setValue(a_object.get(), L"x"));
  // This is the third evaluation: the refused setValue in between did not call the function.
  EXPECT_EQ(l_id.formattedValue(a_object.get(), boost::wformat(L"<%1%>")), L"<id3>");
  // The part of the name before the colon becomes the parent's path.
  EXPECT_EQ(l_id.get_parent()->get_path(), L"rhino");
  InnerAttribute<Length> l_od(
      L"od", &a_pop, [](CRhinoObject const*) { return 0.1143 * boost::units::si::meters; });
  EXPECT_EQ(l_od.get_type(), Type::Get_Instance(L"length"));
  EXPECT_EQ(l_od.valueString(a_object.get()), L"0.1143 m");
  // The two lengths are equal, so neither is less. Comparing the bare numbers, 0.1143 against
  // 114.3, would give true, so this shows that units are converted first.
  EXPECT_FALSE(*l_od.typedValue(a_object.get()) <
               *Type::Get_Instance(L"length")->typedValue(L"114.3 mm"));
}
