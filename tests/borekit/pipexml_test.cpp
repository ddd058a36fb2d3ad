// Pipe sections in pipe-class elements: units, completion from two dimensions, repair and the
// written form; lengths with their units.

#include <functional>
#include <map>

#include <gtest/gtest.h>
#include <boost/property_tree/ptree.hpp>

#include "common/core/TW_error.h"
#include "common/units/Quantity.h"
#include "common/units/Unit.h"
#include "common/xml/AttributeParser.h"
#include "common/xml/ParseError.h"
#include "fixture.h"
#include "nominalSize/io/PipeDiameter.h"

using nominalSize::Length;
namespace nio = nominalSize::io;
typedef boost::property_tree::wptree Tree;
// A map keeps the attributes sorted by name, so elements are built in that order and not in the
// order a test lists them.
typedef std::map<std::wstring, std::wstring> Attributes;

using borekitTest::assertionOf;

using borekitTest::metres;

namespace {

Tree element(Attributes const& p) {
  Tree l_element;
  for (auto const& l_attribute : p)
    xml::putAttribute(l_element, l_attribute.first, l_attribute.second);
  return l_element;
}

// A pipe of a class: the class element's units, then the pipe element's dimensions.
nominalSize::PipeDiameter pipe(Attributes const& p_class, Attributes const& p_pipe) {
  // The class element is parsed before the pipe, because a bare number such as 114.3 has a length
  // only through the class unit, here OD-unit.
  Tree l_classElement = element(p_class);
  xml::AttributeParser l_classParser;
  nio::PipeDiameter::Parameter const l_parameter(l_classParser);
  l_classParser.parse(l_classElement);
  Tree l_pipeElement = element(p_pipe);
  xml::AttributeParser l_parser;
  // The reader takes its place on the parser before parse() fills in the values. create() then
  // completes the missing dimension or throws.
  nio::PipeDiameter l_reader(l_parser, l_parameter);
  l_parser.parse(l_pipeElement);
  return l_reader.create();
}

// Compares all three dimensions in metres. The tolerance allows for rounding, since one dimension
// is calculated from the other two and units are converted.
void expectDiameter(nominalSize::PipeDiameter const& p, double p_od, double p_id,
                    double p_thickness) {
  EXPECT_NEAR(p.outsideD().value(), p_od, 1e-15);
  EXPECT_NEAR(p.insideD().value(), p_id, 1e-15);
  EXPECT_NEAR(p.thickness().value(), p_thickness, 1e-15);
}

TEST(PipeXml, TwoOfThreeDimensions) {
  // The wall is half the difference of the diameters: (0.1143 - 0.1023) / 2 = 0.006.
  expectDiameter(
      pipe({{L"OD-unit", L"mm"}, {L"ID-unit", L"mm"}}, {{L"OD", L"114.3"}, {L"ID", L"102.3"}}),
      0.1143, 0.1023, 0.006);
  // Here the inside diameter is derived: 0.1143 - 2 * 0.006 = 0.1023. The space before the unit is
  // optional.
  expectDiameter(pipe({}, {{L"OD", L"114.3 mm"}, {L"thickness", L"6mm"}}), 0.1143, 0.1023, 0.006);
  expectDiameter(pipe({}, {{L"ID", L"102.3 mm"}, {L"thickness", L"6 mm"}}), 0.1143, 0.1023, 0.006);
  // Units may differ between fields: 4.5 * 0.0254 = 0.1143.
  expectDiameter(pipe({}, {{L"OD", L"4.5in"}, {L"ID", L"0.1023 m"}}), 0.1143, 0.1023, 0.006);
  // A class unit covers its own field alone. The thickness is a bare 0.6 cm, while the outside
  // diameter still brings its unit, here after a tab.
  expectDiameter(
      pipe({{L"thickness-unit", L"cm"}}, {{L"OD", L"0.1143\tm"}, {L"thickness", L"0.6"}}), 0.1143,
      0.1023, 0.006);
}

TEST(PipeXml, UnitSymbols) {
  EXPECT_EQ(units::Unit<Length>(L"inch").a_unit.value(), 0.0254);
  // Matching stops once a unit is recognised, so the trailing x is ignored. In the same way, meter
  // is read as m.
  EXPECT_EQ(units::Unit<Length>(L"mmx").a_unit.value(), 0.001);
  EXPECT_EQ(units::Unit<Length>(L"meter").a_unit.value(), 1.0);
  EXPECT_EQ(units::Unit<Length>(L"dm").a_unit.value(), 0.1);
  // Case counts, and the prefix d needs a unit after it.
  for (std::wstring const l_text : {L"", L"ft", L"M", L"d"}) {
    SCOPED_TRACE(std::string(l_text.begin(), l_text.end()));
    EXPECT_EQ(assertionOf([&] { units::Unit<Length> const l_unit(l_text); }), L"l_status");
  }
  // The pipe has no dimensions either, but the bad class unit is met first.
  EXPECT_EQ(assertionOf([] { pipe({{L"OD-unit", L"ft"}}, {}); }), L"l_status");
}

TEST(PipeXml, LengthsWithUnits) {
  // Exponents, a leading point and a minus sign are all accepted. A negative length is refused
  // later, when a pipe is made from it. In the last row the third m is ignored.
  std::pair<std::wstring, double> const l_rows[] = {{L"114.3 mm", 0.1143}, {L"4.5in", 0.1143},
                                                    {L"1e-1m", 0.1},       {L".5 cm", 0.005},
                                                    {L"-2 m", -2.0},       {L"3 mmm", 0.003}};
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(std::string(l_row.first.begin(), l_row.first.end()));
    EXPECT_NEAR(units::parseLength(l_row.first).value(), l_row.second, 1e-15);
  }
  // These fail for a missing unit, a leading space, a missing number, an unknown unit and empty
  // text.
  for (std::wstring const l_text : {L"114.3", L" 1 m", L"mm", L"1 ft", L""}) {
    SCOPED_TRACE(std::string(l_text.begin(), l_text.end()));
    try {
      units::parseLength(l_text);
      ADD_FAILURE();
    } catch (units::QuantityParsingFailure const& l_e) {
      // The exception carries the whole text, not just the part that failed.
      EXPECT_EQ(l_e.a_text, l_text);
    }
  }
}

TEST(PipeXml, BadPipes) {
  try {
    // With a class unit the field must be a bare number, so a unit in the value is an error.
    pipe({{L"OD-unit", L"mm"}}, {{L"OD", L"114.3 mm"}, {L"ID", L"102.3 mm"}});
    ADD_FAILURE();
  } catch (xml::ParseError const& l_e) {
    EXPECT_EQ(l_e.message(), L"Can not convert '114.3 mm' of field 'OD' into a number.");
  }
  try {
    // Without a class unit the value must bring its own, and the failure comes from the length
    // parser instead of the attribute parser.
    pipe({}, {{L"OD", L"114.3"}, {L"ID", L"102.3 mm"}});
    ADD_FAILURE();
  } catch (units::QuantityParsingFailure const& l_e) {
    EXPECT_EQ(l_e.a_text, L"114.3");
  }
  // The given part lists the fields found, in the order OD, ID, thickness. Three fields are
  // refused as well as one or none.
  struct Row {
    char const* name;
    Attributes pipe;
    std::wstring given;
  } const l_rows[] = {
      {"all three",
       {{L"OD", L"1 m"}, {L"ID", L"0.9 m"}, {L"thickness", L"1 mm"}},
       L"OD, ID, thickness"},
      {"OD alone", {{L"OD", L"1 m"}}, L"OD"},
      {"ID alone", {{L"ID", L"1 m"}}, L"ID"},
      {"none", {}, L"none"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    try {
      pipe({}, l_row.pipe);
      ADD_FAILURE() << "a pipe is made";
    } catch (xml::ParseError const& l_e) {
      EXPECT_EQ(l_e.message(),
                L"A pipe needs two of OD, ID and thickness (given: " + l_row.given + L").");
    }
  }
}

// Two dimensions that read and make no pipe: refused naming the field and the rule.
TEST(PipeXml, ImplausibleSections) {
  std::wstring const l_length = L" must be a positive length of at most 1000 m.";
  // Messages give lengths in metres whatever unit was written, so 44.45 mm appears as 0.04445 m.
  // Twice that wall is the full 88.9 mm, which leaves no bore. In the last row the outside
  // diameter is derived, 999 + 2 * 1 = 1001 m, and the message names the thickness field but shows
  // that sum.
  struct Row {
    char const* name;
    Attributes pipe;
    std::wstring message;
  } const l_rows[] = {
      {"outside diameter 0",
       {{L"OD", L"0 m"}, {L"thickness", L"1 mm"}},
       L"the field 'OD' holds 0 m: a diameter" + l_length},
      {"inside diameter below 0",
       {{L"OD", L"1 m"}, {L"ID", L"-0.5 m"}},
       L"the field 'ID' holds -0.5 m: a diameter" + l_length},
      {"outside diameter beyond 1000 m",
       {{L"OD", L"1001 m"}, {L"ID", L"1 m"}},
       L"the field 'OD' holds 1001 m: a diameter" + l_length},
      {"wall 0",
       {{L"OD", L"1 m"}, {L"thickness", L"0 mm"}},
       L"the field 'thickness' holds 0 m: a wall" + l_length},
      {"wall of half the outside diameter",
       {{L"OD", L"88.9 mm"}, {L"thickness", L"44.45 mm"}},
       L"the field 'thickness' holds 0.04445 m: a wall must be thinner than half the outside "
       L"diameter (0.0889 m)."},
      {"inside diameter of the outside one",
       {{L"OD", L"1 m"}, {L"ID", L"1 m"}},
       L"the field 'ID' holds 1 m: the inside diameter must be less than the outside diameter (1 "
       L"m)."},
      {"wall around an inside diameter beyond 1000 m",
       {{L"ID", L"999 m"}, {L"thickness", L"1 m"}},
       L"the field 'thickness' holds 1001 m: the outside diameter" + l_length},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    try {
      pipe({}, l_row.pipe);
      ADD_FAILURE() << "a pipe is made";
    } catch (xml::ParseError const& l_e) {
      EXPECT_EQ(l_e.message(), l_row.message);
    }
  }
}

// Fix takes a size key, so these tests need the registry, unlike the PipeXml ones.
class PipeFix : public borekitTest::Registry {};

TEST_F(PipeFix, ImplausibleDiametersAreRepaired) {
  borekitTest::registerSizes({{100, 32}});
  nominalSize::Key const l_key = nominalSize::Key::Get_Instance(nominalSize::DN(100));
  nominalSize::PipeDiameter l_good(metres(0.1143), metres(0.1023), metres(0.006));
  // Fix returns whether it changed the diameter. A plausible section must come back untouched.
  EXPECT_FALSE(nio::PipeDiameter::Fix(l_good, l_key));
  expectDiameter(l_good, 0.1143, 0.1023, 0.006);
  // An outside diameter of 1 m and an inside diameter of 0.01 m still count as plausible. The wall
  // fits them: (1 - 0.01) / 2 = 0.495.
  nominalSize::PipeDiameter l_bounds(metres(1.0), metres(0.01), metres(0.495));
  EXPECT_FALSE(nio::PipeDiameter::Fix(l_bounds, l_key));
  // These are millimetre figures taken as metres, a pipe more than 100 m wide.
  nominalSize::PipeDiameter l_millimetres(metres(114.3), metres(102.3), metres(6));
  EXPECT_TRUE(nio::PipeDiameter::Fix(l_millimetres, l_key));
  // The repair does not rescale 114.3 to 0.1143. For this DN 100 key it puts in 0.11 m.
  EXPECT_NEAR(l_millimetres.outsideD().value(), 0.11, 1e-15);
  // The repaired wall must agree with the repaired diameters, not keep its old value of 6.
  EXPECT_NEAR(l_millimetres.thickness().value(),
              (l_millimetres.outsideD() - l_millimetres.insideD()).value() / 2, 1e-15);
  EXPECT_LT(l_millimetres.insideD(), l_millimetres.outsideD());
}

TEST(PipeXml, WrittenForm) {
  nominalSize::PipeDiameter const l_diameter(metres(0.1143), metres(0.1023), metres(0.006));
  Tree l_node;
  nio::PipeDiameter(l_diameter).toTree(l_node);
  // Nothing but the attributes is written. The assertion ends the test here if the node has
  // another shape, before its children are used.
  ASSERT_EQ(l_node.size(), 1u);
  Tree const& l_attributes = l_node.get_child(L"<xmlattr>");
  // The thickness is left out because the reader takes exactly two dimensions and would refuse all
  // three.
  ASSERT_EQ(l_attributes.size(), 2u);
  EXPECT_EQ(l_attributes.begin()->first, L"OD");
  EXPECT_EQ(l_attributes.get<std::wstring>(L"OD"), L"0.1143 m");
  EXPECT_EQ(l_attributes.get<std::wstring>(L"ID"), L"0.1023 m");
}

TEST(PipeXml, WrittenLengthsReadBackEqual) {
  // Lengths a catalog may give (at most 1000 m), with many digits.
  for (double const l_value : {0.3032252, 0.1143, 1.0 / 3.0, 2.54e-5, 123.456789012345, 1e-300}) {
    SCOPED_TRACE(l_value);
    // Dividing by 7 keeps the inside diameter below the outside one, as the reader demands. The
    // wall of 0 does not matter, since it is not written.
    nominalSize::PipeDiameter const l_diameter(metres(l_value), metres(l_value / 7), metres(0));
    Tree l_node;
    nio::PipeDiameter(l_diameter).toTree(l_node);
    nominalSize::PipeDiameter const l_read =
        pipe({}, {{L"OD", l_node.get<std::wstring>(L"<xmlattr>.OD")},
                  {L"ID", l_node.get<std::wstring>(L"<xmlattr>.ID")}});
    // Equality is exact here, with no tolerance: saving and loading again must not shift a length
    // even by its last bit.
    EXPECT_EQ(l_read.outsideD().value(), l_value);
    EXPECT_EQ(l_read.insideD().value(), l_value / 7);
  }
}

}  // namespace
