// Identifier texts of asters: canonical texts read back character for character, the same
// component gives the same text in any model unit, and malformed texts are refused with the
// failure that names what is wrong.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include "aster/Aster1.h"
#include "aster/Aster2.h"
#include "aster/Aster3.h"
#include "aster/IO.h"
#include "aster/create.h"
#include "support.h"

namespace {

using partkitTest::axis;
using partkitTest::failsAssertion;

class AsterText : public partkitTest::ModelTest {};

using partkitTest::narrow;

// The aster and text of axes given in model units.
std::wstring textOf(aster::AxisList const& p_list) {
  // create fills this vector as well as returning its pair. The text does not need it, so it is
  // dropped on return.
  std::vector<double> l_coordinates;
  // The model unit is read at each call, so the same numbers give a different text after the model
  // changes unit. The returned pair holds raw pointers.
  auto l_made = aster::create(p_list, l_coordinates, actualOptions::Units::Get_LengthUnit());
  // Both halves of the pair are owned by this function. The coordinate system is never read here
  // and is held just so that it is freed too.
  std::unique_ptr<aster::Aster> l_aster(l_made.first);
  std::unique_ptr<aster::CoordinateSystem> l_cs(l_made.second);
  return l_aster->toString();
}

TEST_F(AsterText, CanonicalTextsReadBackUnchanged) {
  struct Row {
    char const* name;
    std::wstring text;
    int dim;
    int vectorDim;
    std::size_t branches;
  };
  // The leading code gives vectorDim and then dim when the two differ: 12 is vectorDim 1 in dim 2,
  // and 23 is vectorDim 2 in dim 3. A single digit stands for both. A closing underscore belongs
  // to the canonical form of the rows that have one, since the text must come back character for
  // character.
  Row const l_rows[] = {
      {"one branch", L"1", 1, 1, 1},
      {"two opposite branches on one line", L"1_-1", 1, 1, 2},
      {"two branches pointing the same way", L"1_1", 1, 1, 2},
      {"parallel branches offset across", L"12_1_0.1_", 2, 1, 2},
      {"parallel branches, a tiny offset", L"12_-1_1e-005_", 2, 1, 2},
      {"tee", L"2_180_90_0_0_", 2, 2, 3},
      {"90 degree elbow", L"2_90_0_", 2, 2, 2},
      {"45 degree elbow", L"2_135_0_", 2, 2, 2},
      {"branch off the corner across a right angle", L"2_-90_0.25_", 2, 2, 2},
      {"four branches spanning space", L"3_180_90_90_0_0_90__0_0_0_0_0_0", 3, 3, 4},
      {"offset branches spanning space", L"3_90_0_0_45__0.5_0.1_0.2_-0.3", 3, 3, 3},
      {"parallel branches spanning space", L"13_1_-1_0.1_0.2_0.3", 3, 1, 3},
      {"coplanar directions spanning space", L"23_90_0.1_0.2_", 3, 2, 2},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    boost::optional<boost::shared_ptr<aster::Aster>> const l_aster = aster::fromStrings(l_row.text);
    // This must stop the test on failure, because the optional is dereferenced on the next lines.
    ASSERT_TRUE(l_aster);
    EXPECT_EQ(narrow((*l_aster)->toString()), narrow(l_row.text));
    EXPECT_EQ((*l_aster)->get_dim(), l_row.dim);
    EXPECT_EQ((*l_aster)->get_vectorDim(), l_row.vectorDim);
    // Numbers in a text are metres, so an aster read from one has unit 1 even though the model is
    // in millimetres.
    EXPECT_EQ((*l_aster)->get_unit(), 1.);
  }
}

TEST_F(AsterText, TextsFromPortAxes) {
  // The cosine of 45 degrees, which makes (-l_s, l_s, 0) a unit vector 135 degrees from x.
  double const l_s = std::sqrt(0.5);
  struct Row {
    char const* name;
    aster::AxisList axes;  // millimetres
    std::wstring text;
  };
  // Directions point out of the part, so the 45 degree elbow has 180 - 45 = 135 degrees between
  // its ports and reads 2_135_0_. The distance of a port along its own line leaves no trace:
  // neither 178 nor 76 appears in a text. An offset across the lines does, in metres: 100 mm gives
  // 0.1 and 0.02 mm gives 2e-005.
  Row const l_rows[] = {
      {"inline valve", {axis(0, 0, 0, -1, 0, 0), axis(178, 0, 0, 1, 0, 0)}, L"1_-1"},
      {"tee",
       {axis(-64, 0, 0, -1, 0, 0), axis(64, 0, 0, 1, 0, 0), axis(0, 64, 0, 0, 1, 0)},
       L"2_180_90_0_0_"},
      {"90 degree elbow", {axis(76, 0, 0, 1, 0, 0), axis(0, 76, 0, 0, 1, 0)}, L"2_90_0_"},
      {"45 degree elbow",
       {axis(35, 0, 0, 1, 0, 0), axis(-35 * l_s, 35 * l_s, 0, -l_s, l_s, 0)},
       L"2_135_0_"},
      {"two parallel ports 100 mm apart",
       {axis(0, 0, 0, 1, 0, 0), axis(0, 100, 0, 1, 0, 0)},
       L"12_1_0.1_"},
      {"ports 20 micrometres apart",
       {axis(0, 0, 0, 1, 0, 0), axis(0, 0.02, 0, -1, 0, 0)},
       L"12_-1_2e-005_"},
      {"cross with a vertical branch",
       {axis(0, 0, 0, 1, 0, 0), axis(0, 0, 0, -1, 0, 0), axis(0, 0, 0, 0, 1, 0),
        axis(0, 0, 0, 0, 0, 1)},
       L"3_180_90_90_0_0_90__0_0_0_0_0_0"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(narrow(textOf(l_row.axes)), narrow(l_row.text));
    // Reading the expected text again shows that what create produces is also accepted by the
    // reader, which refuses texts that are not canonical.
    boost::optional<boost::shared_ptr<aster::Aster>> const l_read = aster::fromStrings(l_row.text);
    EXPECT_EQ(narrow((*l_read)->toString()), narrow(l_row.text));
  }
}

TEST_F(AsterText, OriginsAreWrittenInMetresWhateverTheModelUnit) {
  aster::AxisList const l_millimetres = {axis(0, 0, 0, 1, 0, 0), axis(0, 250, 0, 1, 0, 0),
                                         axis(0, 400, 75, 1, 0, 0)};
  // This text has to be made before the switch to metres, as textOf takes the unit that is current
  // when it runs.
  std::wstring const l_inMillimetres = textOf(l_millimetres);
  partkitTest::metreModel();
  aster::AxisList const l_metres = {axis(0, 0, 0, 1, 0, 0), axis(0, 0.25, 0, 1, 0, 0),
                                    axis(0, 0.4, 0.075, 1, 0, 0)};
  EXPECT_EQ(narrow(textOf(l_metres)), narrow(l_inMillimetres));
  // The literal pins the value itself. Comparing the two texts with each other would also pass if
  // both were wrong in the same way.
  EXPECT_EQ(narrow(l_inMillimetres), "13_1_1_0.25_0.4_0.075");
}

TEST_F(AsterText, MalformedTextsAreRefused) {
  struct Row {
    char const* name;
    std::wstring text;
    std::wstring expression;  // empty: boost::bad_lexical_cast
    std::wstring file;
  };
  std::wstring const l_io = L"aster/src/IO.cpp";
  std::wstring const l_header = L"aster/include/aster/Aster_.h";
  // A row expecting l_return->toString() == p parses, but is written back differently: 0.50
  // returns as 0.5 and +1 as 1. The field count rows leave a group of numbers incomplete, as
  // 2_90_0_1_ does with three numbers where pairs are wanted. The expressions are the asserted
  // source text, so rewording a condition in the library means changing its row here.
  Row const l_rows[] = {
      {"empty text", L"", L"l_it != l_last", l_io},
      {"separator first", L"_1", L"", L""},
      {"unknown dimension", L"4_1", L"0", l_io},
      {"unknown two-dimensional code", L"22_1_0", L"0", l_io},
      {"unknown three-dimensional code", L"33_1_0_0", L"0", l_io},
      {"one-dimensional code other than 1", L"11_1", L"p_dim == 1", l_io},
      {"trailing zero", L"2_90_0.50_", L"l_return->toString() == p", l_io},
      {"plus sign", L"1_+1", L"l_return->toString() == p", l_io},
      {"direction code 2 on a line", L"1_2", L"l_return->toString() == p", l_io},
      {"parallel branches all on the first axis", L"12_1_0_", L"l_it0 != l_last",
       L"aster/src/Aster2.cpp"},
      {"direction code 2 across", L"12_2_0.1_", L"l * l == 1", l_header},
      {"odd two-dimensional field count", L"2_90_0_1_", L"p_strs.size() % 2 == 0", l_io},
      {"no field after a two-dimensional code", L"2", L"l_return->toString() == p", l_io},
      {"three-dimensional separator field not empty", L"3_180_0_x_0_0", L"l_last->empty()", l_io},
      {"three-dimensional field count", L"3_180_0__0", L"(p_strs.size() - 1) % 4 == 0", l_io},
      {"parallel branches spanning space, field count", L"13_1_-1_0.1_0.2",
       L"p_strs.size() % 3 == 2", l_io},
      {"coplanar directions, field count", L"23_90_0.1_", L"p_strs.size() % 3 == 0", l_io},
      {"word for a number", L"2_ninety_0_", L"", L""},
      {"not a number", L"2_90_nan_", L"", L""},
      {"infinite angle", L"2_inf_0_", L"", L""},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // An empty expression marks rows that fail while a field is converted to a number.
    // boost::lexical_cast accepts nan and inf for a double, so the last two rows require the
    // reader to refuse them itself, with the same exception type.
    if (l_row.expression.empty()) {
      EXPECT_THROW(aster::fromStrings(l_row.text), boost::bad_lexical_cast);
    } else {
      EXPECT_TRUE(
          failsAssertion([&] { aster::fromStrings(l_row.text); }, l_row.expression, l_row.file));
    }
  }
}

TEST_F(AsterText, NumbersTakeSixSignificantDigitsAndThreeExponentDigits) {
  struct Row {
    double value;
    char const* text;
  };
  // 135.00000000000003 shows why six digits are kept: rounding noise from computed angles
  // disappears, so equal parts get equal texts. As with printf's %g, 0.0001 stays fixed while 1e-5
  // takes an exponent, and 123456 still fits where 1234567 does not. The exponent is padded to
  // three digits, which C libraries do not agree on by themselves. Negative zero keeps its sign.
  Row const l_rows[] = {{0.1, "0.1"},           {135.00000000000003, "135"}, {1e-5, "1e-005"},
                        {-2.5e-7, "-2.5e-007"}, {1234567., "1.23457e+006"},  {123456., "123456"},
                        {0.0001, "0.0001"},     {1e-100, "1e-100"},          {-0., "-0"}};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.text);
    EXPECT_EQ(narrow(aster::detail::numberText(l_row.value)), l_row.text);
  }
}

TEST_F(AsterText, AnglesOfUnitVectorsRoundedPastOneStayNumbers) {
  // Normalising can leave a component slightly above one. acos or asin of such a value is NaN,
  // which equals nothing, so these comparisons would fail if it got through.
  EXPECT_EQ(aster::angleDegrees(ON_2dVector(1. + 1e-15, 0.)), 0.f);
  // The negative zero in y matters: atan2 would turn it into -180, while a reversed direction must
  // read 180.
  EXPECT_EQ(aster::angleDegrees(ON_2dVector(-1. - 1e-15, -0.)), 180.f);
  EXPECT_EQ(aster::angleDegrees(ON_2dVector(0., -1.)), -90.f);
  EXPECT_EQ(aster::sphericalAngles(ON_3dVector(0., 0., 1. + 1e-15)).second, 90.f);
  // On the z axis x and y are both zero and determine no angle, so this fixes which value is
  // reported there.
  EXPECT_EQ(aster::sphericalAngles(ON_3dVector(0., 0., -1.)).first, 90.f);
}

}  // namespace
