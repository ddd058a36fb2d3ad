// Display, option and list texts of keys, key references, and length units.

#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <boost/property_tree/ptree.hpp>

#include <platform/on/units.h>
#include <settingskit/actualOptions.h>

#include "common/core/TW_error.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/ParseError.h"
#include "fixture.h"
#include "nominalSize/Units.h"
#include "nominalSize/io/Key.h"

using nominalSize::DN;
using nominalSize::Key;
using nominalSize::NPS;
namespace nio = nominalSize::io;

using borekitTest::assertionOf;

namespace {

class KeyText : public borekitTest::Registry {
 protected:
  void SetUp() override {
    borekitTest::Registry::SetUp();
    // NPS counts eighths of an inch, so DN 40 with 12 reads as 1 1/2 and DN 50 with 16 as 2.
    borekitTest::registerSizes({{15, 4}, {20, 6}, {25, 8}, {40, 12}, {50, 16}});
  }
};

TEST_F(KeyText, DisplayAndOptionForms) {
  Key const l_40 = Key::Get_Instance(DN(40));
  EXPECT_EQ(nio::Key::DisplayString(l_40, L' '), L"DN40");
  EXPECT_EQ(nio::Key::OptionString(l_40), L"DN40");
  std::wostringstream l_dn;
  l_dn << l_40;
  EXPECT_EQ(l_dn.str(), L"DN40");
  // The DN text is kept from before the switch, to be read back under the other form further down.
  std::wstring const l_dnOption = nio::Key::OptionString(l_40);

  // The preferred form is shared static state. It steers the display text, the option text, the
  // stream output and the reading of options alike.
  nio::Key::a_PreferedDisplay = nio::Key::NPSdisplay;
  EXPECT_EQ(nio::Key::DisplayString(l_40, L' '), L"1 1/2");
  // The option text has an underscore where the display text has a space.
  EXPECT_EQ(nio::Key::OptionString(l_40), L"1_1/2");
  EXPECT_EQ(nio::Key::OptionString(Key::Get_Instance(DN(20))), L"3/4");
  EXPECT_EQ(nio::Key::OptionString(Key::Get_Instance(DN(50))), L"2");
  std::wostringstream l_nps;
  l_nps << l_40;
  EXPECT_EQ(l_nps.str(), L"1 1/2");
  // Option texts of the other form no longer read back.
  EXPECT_THROW(nio::Key::FromOptionString(l_dnOption), nio::NPSparseError);

  // Whatever the form, an option text must read back to the key it came from, provided the form
  // has not changed in between.
  for (nio::Key::PreferedDisplay l_form : {nio::Key::DNdisplay, nio::Key::NPSdisplay}) {
    nio::Key::a_PreferedDisplay = l_form;
    for (Key const& l_key : Key::Keys()) {
      SCOPED_TRACE(l_key.get_DN().get_val());
      EXPECT_EQ(nio::Key::FromOptionString(nio::Key::OptionString(l_key)), l_key);
    }
  }
  // The value 2 stands for neither form, so both writing and reading must stop at an assertion.
  nio::Key::a_PreferedDisplay = static_cast<nio::Key::PreferedDisplay>(2);
  EXPECT_EQ(assertionOf([&] { nio::Key::DisplayString(l_40, L' '); }), L"0");
  EXPECT_EQ(assertionOf([&] { nio::Key::FromOptionString(L"DN40"); }), L"0");
}

TEST_F(KeyText, OptionErrors) {
  // Without the DN prefix the text does not parse. DN32 below does parse, but names a size that is
  // not registered, hence the different exception.
  EXPECT_THROW(nio::Key::FromOptionString(L"40"), nio::DNparseError);
  EXPECT_THROW(nio::Key::FromOptionString(L"DN32"), Key::UnknownKey);
  nio::Key::a_PreferedDisplay = nio::Key::NPSdisplay;
  EXPECT_THROW(nio::Key::FromOptionString(L"1_1/4"), Key::UnknownKey);
}

TEST_F(KeyText, ListTranslator) {
  nio::Key::ListTranslator const l_translator;
  std::list<Key> const l_keys = {Key::Get_Instance(DN(15)), Key::Get_Instance(DN(20)),
                                 Key::Get_Instance(DN(25))};
  nio::Key::a_PreferedDisplay = nio::Key::NPSdisplay;  // lists keep the DN form
  EXPECT_EQ(*l_translator.put_value(l_keys), L"DN15-DN20-DN25");
  EXPECT_EQ(*l_translator.get_value(L"DN15-DN20-DN25"), l_keys);
  // Repeated sizes are kept: the list is read as written and is not turned into a set.
  EXPECT_EQ(*l_translator.get_value(L"DN20-DN20"),
            (std::list<Key>{Key::Get_Instance(DN(20)), Key::Get_Instance(DN(20))}));
  // Empty text means an empty list, and the next line checks the same in the other direction.
  EXPECT_TRUE(l_translator.get_value(L"")->empty());
  EXPECT_EQ(*l_translator.put_value({}), L"");
  // The text is split at the dashes and each piece must start with DN. A doubled, leading or
  // trailing dash leaves an empty piece, which fails that check.
  for (std::wstring const l_text : {L"15", L"DN15--DN20", L"-DN15", L"DN15-"}) {
    SCOPED_TRACE(std::string(l_text.begin(), l_text.end()));
    EXPECT_EQ(assertionOf([&] { l_translator.get_value(l_text); }),
              L"l_tmp.substr (0, 2) == _S (\"DN\")");
  }
  // This piece passes the prefix check and fails on its number, so it throws instead of asserting.
  EXPECT_THROW(l_translator.get_value(L"DNx"), nio::DNparseError);
  EXPECT_THROW(l_translator.get_value(L"DN32"), Key::UnknownKey);
}

Key reference(std::map<std::wstring, std::wstring> const& p_attributes) {
  boost::property_tree::wptree l_element;
  for (auto const& l_attribute : p_attributes)
    xml::putAttribute(l_element, l_attribute.first, l_attribute.second);
  xml::AttributeParser l_parser;
  // The reference must be built before parse() runs, because that is how the parser learns the
  // fields to accept. create() can look up the key once the values are in.
  nio::KeyReference const l_reference(l_parser);
  l_parser.parse(l_element);
  return l_reference.create();
}

// Returns the message of the ParseError that p throws. If nothing is thrown, the fixed text makes
// the comparison in the caller fail, and other exceptions pass through to the test.
std::wstring parseMessage(std::function<void()> const& p) {
  try {
    p();
  } catch (xml::ParseError const& l_e) {
    return l_e.message();
  }
  return L"(no error)";
}

TEST_F(KeyText, KeyReference) {
  // The attribute takes the form with a space, unlike the option text 1_1/2.
  EXPECT_EQ(reference({{L"NPS", L"1 1/2"}}), Key::Get_Instance(DN(40)));
  EXPECT_EQ(reference({{L"DN", L"20"}}), Key::Get_Instance(DN(20)));
  // Giving both is refused even though NPS 1/2 and DN 15 name the same size.
  EXPECT_EQ(parseMessage([] {
              reference({{L"NPS", L"1/2"}, {L"DN", L"15"}});
            }),
            L"Both NPS and DN are specified. Only one can be used.");
  // The NPS is looked up before the check for both fields, so an unknown NPS is what gets reported
  // here.
  EXPECT_THROW(reference({{L"NPS", L"1 1/4"}, {L"DN", L"15"}}), Key::UnknownKey);
  EXPECT_EQ(parseMessage([] { reference({}); }), L"At least NPS or DN must be specified.");
  EXPECT_EQ(parseMessage([] {
              reference({{L"DN", L"x"}});
            }),
            L"Can not convert 'x' of field 'DN' into a whole number.");
  // A valid DN does not excuse a field that the reference does not know.
  EXPECT_EQ(parseMessage([] {
              reference({{L"DN", L"15"}, {L"OD", L"1"}});
            }),
            L"Unexpected fields:\n\t- OD");
  EXPECT_THROW(reference({{L"DN", L"32"}}), Key::UnknownKey);
}

// Length units.

TEST(Units, UnitSystems) {
  // Metres per unit. A printer point is 1/72 inch, so its row is 0.0254 / 72.
  std::pair<ON::unit_system, double> const l_rows[] = {{ON::millimeters, 0.001},
                                                       {ON::inches, 0.0254},
                                                       {ON::feet, 0.3048},
                                                       {ON::meters, 1.0},
                                                       {ON::printer_point, 0.0254 / 72},
                                                       {ON::parsecs, 3.0856775813e16}};
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.first);
    // The comparison is exact: the table must hold these very doubles, not near ones.
    EXPECT_EQ(nominalSize::Units::ON_UnitSystem2Length(ON_UnitSystem(l_row.first)).value(),
              l_row.second);
  }
  // These two systems have no length of their own, so there is no value to return and the call
  // asserts.
  for (ON::unit_system l_unit : {ON::custom_unit_system, ON::no_unit_system}) {
    EXPECT_EQ(assertionOf([&] { nominalSize::Units::ON_UnitSystem2Length(ON_UnitSystem(l_unit)); }),
              L"0");
  }
}

TEST(Units, UnitNames) {
  EXPECT_EQ(nominalSize::Units::String2Length("inch").value(), 0.0254);
  EXPECT_EQ(nominalSize::Units::String2Length("parsecs").value(), 3.0856775813e16);
  EXPECT_EQ(nominalSize::Units::String2Length("light year").value(), 9460730472580800.0);
  // Names must match exactly, including case and number: inch is known, but Inch and inches are
  // not. The empty name fails too.
  for (char const* l_name : {"Inch", "inches", "millimeter", ""}) {
    SCOPED_TRACE(l_name);
    EXPECT_EQ(assertionOf([&] { nominalSize::Units::String2Length(l_name); }),
              L"g_unitLengthsByStrings.find (p) != g_unitLengthsByStrings.end()");
  }
}

TEST(Units, ModelUnitChange) {
  using nominalSize::Length;
  // The length unit is global to the process, so it is saved here and put back at the end for the
  // tests that follow.
  Length const l_saved = actualOptions::Units::Get_LengthUnit();
  int l_computations = 0;
  // This value is deduced from the model unit. The counter shows how often the function really
  // runs.
  deducedVariable::d<double> const l_inUnits(
      [&l_computations](Length const& p_unit) {
        ++l_computations;
        return 0.0254 / p_unit.value();
      },
      nominalSize::Units::a_Unit);
  actualOptions::Units::Set_LengthUnit(0.001 * boost::units::si::meters);
  // Setting the option is followed by this notification, which makes a_Unit and the values deduced
  // from it pick up the new length.
  nominalSize::Units::NotifyUnitChange();
  // One inch in millimetres: 0.0254 / 0.001 = 25.4.
  EXPECT_DOUBLE_EQ(l_inUnits.value(), 25.4);
  EXPECT_DOUBLE_EQ(nominalSize::Units::RemoveUnit(0.05 * boost::units::si::meters), 50.0);
  actualOptions::Units::Set_LengthUnit(0.0254 * boost::units::si::meters);
  nominalSize::Units::NotifyUnitChange();
  EXPECT_EQ(nominalSize::Units::a_Unit.value().value(), 0.0254);
  EXPECT_DOUBLE_EQ(l_inUnits.value(), 1.0);
  // Two units were read, so the function ran twice. Creating the variable did not run it.
  EXPECT_EQ(l_computations, 2);
  EXPECT_DOUBLE_EQ(nominalSize::Units::RemoveUnit(0.0254 * boost::units::si::meters), 1.0);
  actualOptions::Units::Set_LengthUnit(l_saved);
  nominalSize::Units::NotifyUnitChange();
}

}  // namespace
