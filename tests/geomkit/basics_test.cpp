// Small helpers: unitizing, one-dimensional vectors, finiteness, UUIDs, the point text form,
// unit systems, transforms, and the model tolerances read at each use.

#include <cfloat>
#include <cmath>
#include <cwctype>
#include <limits>
#include <set>

#include <platform/on/xform.h>

#include <platform/on/archive.h>

#include "on/Direction.h"
#include "on/PointTranslator.h"
#include "on/Tolerance.h"
#include "on/UnitSystem.h"
#include "on/Uuid.h"
#include "on/Vector1d.h"
#include "on/Xform.h"
#include "on/XformArchive.h"
#include "on/numbers.h"
#include "on/unitize.h"
#include "support.h"

using namespace geomtest;

class Basics : public GeomTest {};

TEST_F(Basics, TolerancesAreReadAtEachUse) {
  EXPECT_DOUBLE_EQ(on::Tolerance::Absolute(), 0.001);
  {
    // The override ends with the block, so the last expectation sees the model value again. A
    // value cached at the first call would fail here.
    ScopedTolerances l_scope(0.25, 0.5);
    EXPECT_DOUBLE_EQ(on::Tolerance::Absolute(), 0.25);
    EXPECT_DOUBLE_EQ(on::Tolerance::Angle(), 0.5);
  }
  EXPECT_DOUBLE_EQ(on::Tolerance::Absolute(), 0.001);
}

TEST_F(Basics, Vector1d) {
  on::Vector1d l_v(-3.);
  // The result is the sign of the product: -1 for opposite directions, 1 for the same one, 0 when
  // a vector is null.
  EXPECT_EQ(l_v.IsParallelTo(on::Vector1d(5.)), -1);
  EXPECT_EQ(l_v.IsParallelTo(on::Vector1d(-0.5)), 1);
  EXPECT_EQ(l_v.IsParallelTo(on::Vector1d(0.)), 0);
  // The bound is strict: a length of 3 is not tiny at tolerance 3.0.
  EXPECT_FALSE(l_v.IsTiny(3.0));
  EXPECT_TRUE(l_v.IsTiny(3.5));
  EXPECT_TW_ASSERT(l_v.IsTiny(0.), L"p_absoluteTolerance > 0.");
  // NaN breaks the precondition too, since comparing it with 0 gives false.
  EXPECT_TW_ASSERT(l_v.IsTiny(std::nan("")), L"p_absoluteTolerance > 0.");
  EXPECT_DOUBLE_EQ(on::unitize(l_v).x, -1.);
  EXPECT_TRUE(l_v.Unitize());
  EXPECT_DOUBLE_EQ(l_v.x, -1.);
  EXPECT_DOUBLE_EQ(l_v[0], -1.);
  EXPECT_TW_ASSERT(l_v[1], L"p_i == 0");
  EXPECT_DOUBLE_EQ((on::Vector1d(2.) - on::Vector1d(5.)).x, -3.);
  EXPECT_DOUBLE_EQ(on::Vector1d(2.) * on::Vector1d(5.), 10.);

  // A null vector is refused in two ways: the member returns false and leaves the value alone,
  // while the free function throws.
  on::Vector1d l_zero(0.);
  EXPECT_FALSE(l_zero.Unitize());
  EXPECT_EQ(l_zero.x, 0.);
  EXPECT_NULL_VECTOR(on::unitize(l_zero));
}

TEST_F(Basics, UnitizeNullVectorsThrow) {
  EXPECT_NULL_VECTOR(on::unitize(ON_2dVector(0., 0.)));
  EXPECT_NULL_VECTOR(on::unitize(ON_3dVector(0., 0., 0.)));
  ON_3dVector const l_unit = on::unitize(ON_3dVector(0., 3., 4.));
  EXPECT_DOUBLE_EQ(l_unit.y, 0.6);
  EXPECT_DOUBLE_EQ(l_unit.z, 0.8);
  ON_2dVector const l_unit2 = on::unitize(ON_2dVector(-2., 0.));
  EXPECT_DOUBLE_EQ(l_unit2.x, -1.);
  EXPECT_STREQ(on::Exception().what(), "Attempt to unitize a null vector.");
  EXPECT_EQ(&on::Exception::Message(), &on::Exception::Message());
}

// Right angles give the axes exactly, within the angle tolerance (1 degree); other angles their
// cosine and sine.
TEST_F(Basics, DirectionsAtAnglesKeepRightAnglesOnTheAxes) {
  double const l_degree = ON_PI / 180.;
  struct Row {
    char const* name;
    double angle;
    double x, y;
  };
  Row const l_rows[] = {
      {"zero", 0., 1., 0.},
      {"a right angle", ON_PI / 2, 0., 1.},
      {"a half turn", ON_PI, -1., 0.},
      {"three right angles", 1.5 * ON_PI, 0., -1.},
      {"minus a right angle", -ON_PI / 2, 0., -1.},
      {"a whole turn", 2 * ON_PI, 1., 0.},
      {"within the tolerance of a right angle", ON_PI / 2 + 0.5 * l_degree, 0., 1.},
      {"beyond it", ON_PI / 2 + 1.5 * l_degree, std::cos(ON_PI / 2 + 1.5 * l_degree),
       std::sin(ON_PI / 2 + 1.5 * l_degree)},
      {"45 degrees", ON_PI / 4, std::cos(ON_PI / 4), std::sin(ON_PI / 4)},
  };
  // These axes differ from the world's x and y, so ignored or swapped arguments show: a right
  // angle must give (0, -1, 0). Each axis has a single non-zero component of size 1, so the sums
  // for the wanted vector add no rounding.
  ON_3dVector const l_x(0, 0, 1), l_y(0, -1, 0);
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_2dVector const l_d = on::directionAt(l_row.angle);
    // The comparison is exact on purpose: std::cos(ON_PI / 2) is about 6e-17, which a tolerance
    // would let pass, so only a snapped angle gives the row's 0.
    EXPECT_EQ(l_d.x, l_row.x);
    EXPECT_EQ(l_d.y, l_row.y);
    ON_3dVector const l_d3 = on::directionAt(l_row.angle, l_x, l_y);
    ON_3dVector const l_want = l_row.x * l_x + l_row.y * l_y;
    EXPECT_EQ(l_d3.x, l_want.x);
    EXPECT_EQ(l_d3.y, l_want.y);
    EXPECT_EQ(l_d3.z, l_want.z);
  }
}

TEST_F(Basics, FiniteNumbers) {
  double const l_inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(on::isFiniteNumber(DBL_MAX));
  EXPECT_TRUE(on::isFiniteNumber(-DBL_MAX));
  EXPECT_FALSE(on::isFiniteNumber(l_inf));
  EXPECT_FALSE(on::isFiniteNumber(-l_inf));
  EXPECT_FALSE(on::isFiniteNumber(std::nan("")));
  // Floats are checked apart from doubles: an infinite or NaN float must be refused as well.
  EXPECT_TRUE(on::isFiniteNumber(FLT_MAX));
  EXPECT_FALSE(on::isFiniteNumber(std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(on::isFiniteNumber(std::nanf("")));
  EXPECT_TRUE(on::isValidPoint(ON_3dPoint(1., 2., 3.)));
  EXPECT_FALSE(on::isValidPoint(ON_3dPoint(1., std::nan(""), 3.)));
  EXPECT_FALSE(on::isValidPoint(ON_3dPoint(1., 2., l_inf)));
}

TEST_F(Basics, ClampedAcosStaysFinitePastOne) {
  // 1 + 1e-15 is a double just above 1, for which std::acos gives NaN. Rounding in the dot product
  // of two unit vectors can produce such values; clamped, they give acos(1) = 0.
  EXPECT_EQ(on::clampedAcos(1. + 1e-15), 0.);
  EXPECT_DOUBLE_EQ(on::clampedAcos(-1. - 1e-15), std::acos(-1.));
  EXPECT_DOUBLE_EQ(on::clampedAcos(0.5), std::acos(0.5));
  // Clamping must not hide a NaN by turning it into one of the limits.
  EXPECT_TRUE(std::isnan(on::clampedAcos(std::nan(""))));
}

TEST_F(Basics, ClampedAsinStaysFinitePastOne) {
  EXPECT_DOUBLE_EQ(on::clampedAsin(1. + 1e-15), std::asin(1.));
  EXPECT_DOUBLE_EQ(on::clampedAsin(-1. - 1e-15), std::asin(-1.));
  EXPECT_DOUBLE_EQ(on::clampedAsin(0.5), std::asin(0.5));
  EXPECT_TRUE(std::isnan(on::clampedAsin(std::nan(""))));
}

TEST_F(Basics, UuidsAreNewAndInTheHostTextForm) {
  // The form is 8-4-4-4-12 digits: hyphens at 8, 13, 18 and 23 and 32 hexadecimal digits elsewhere
  // make 36 characters. Either letter case passes.
  auto const l_inForm = [](std::wstring const& p_text) {
    if (p_text.size() != 36) return false;
    for (std::size_t l_i = 0; l_i < p_text.size(); ++l_i) {
      bool const l_hyphen = l_i == 8 || l_i == 13 || l_i == 18 || l_i == 23;
      if (l_hyphen ? p_text[l_i] != L'-' : !std::iswxdigit(p_text[l_i])) return false;
    }
    return true;
  };
  std::set<std::wstring> l_seen;
  for (int l_i = 0; l_i < 5; ++l_i) {
    std::wstring const l_uuid = on::Uuid::Create();
    EXPECT_EQ(l_uuid.size(), 36u);
    EXPECT_TRUE(l_inForm(l_uuid));
    l_seen.insert(l_uuid);
  }
  // The set drops repeats, so a UUID given twice would leave fewer than five.
  EXPECT_EQ(l_seen.size(), 5u);
}

TEST_F(Basics, PointTextForm) {
  boost::property_tree::PointTranslator const l_translator;
  // Trailing zeros are not written, so -2. becomes -2, and 1234.5678 is rounded to 1234.57.
  struct Row {
    char const* name;
    ON_3dPoint point;
    std::wstring text;
  } const l_rows[] = {
      {"origin", ON_3dPoint(0., 0., 0.), L"[0, 0, 0]"},
      {"mixed", ON_3dPoint(1.5, -2., 3.), L"[1.5, -2, 3]"},
      {"six significant digits", ON_3dPoint(1234.5678, 0.1, -7.25), L"[1234.57, 0.1, -7.25]"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    boost::optional<std::wstring> const l_text = l_translator.put_value(l_row.point);
    ASSERT_TRUE(l_text);
    EXPECT_EQ(*l_text, l_row.text);
  }
}

TEST_F(Basics, UnitSystemsCompareUnitAndScaleOnly) {
  ON_UnitSystem l_mm(ON::millimeters);
  ON_UnitSystem l_m(ON::meters);
  EXPECT_TRUE(l_mm == l_mm);
  EXPECT_TRUE(l_mm == ON_UnitSystem(ON::millimeters));
  EXPECT_FALSE(l_mm == l_m);
  ON_UnitSystem l_custom1;
  ON_UnitSystem l_custom2;
  // The names differ but both scales are 2, so the two are equal; they differ once one scale
  // becomes 3.
  ASSERT_TRUE(l_custom1.SetCustomUnitSystem(L"cubit", 2.));
  ASSERT_TRUE(l_custom2.SetCustomUnitSystem(L"coudee", 2.));
  EXPECT_TRUE(l_custom1 == l_custom2);
  ASSERT_TRUE(l_custom2.SetCustomUnitSystem(L"coudee", 3.));
  EXPECT_TRUE(l_custom1 != l_custom2);
}

TEST_F(Basics, TinyTransforms) {
  ON_Xform l_zero(0.);
  // ON_Xform(0.) puts 0 in the first three diagonal entries and 1 in the last, which has to be
  // cleared to get a matrix of zeros.
  l_zero.m_xform[3][3] = 0.;
  EXPECT_TRUE(on::isTiny(l_zero, 1e-9));
  ON_Xform const l_identity;
  // The largest entry of the identity is 1 and the bound is strict, so 1. is not enough and
  // 1.0000001 is.
  EXPECT_FALSE(on::isTiny(l_identity, 1.));
  EXPECT_TRUE(on::isTiny(l_identity, 1.0000001));
}

TEST_F(Basics, TransformsInTheArchive) {
  ON_Xform l_xform(2.);
  // The two entries set off the diagonal have no equal across it, so rows read back as columns
  // would show.
  l_xform.m_xform[0][3] = 5.;
  l_xform.m_xform[2][1] = -0.25;
  pf::MemoryArchive l_out;
  io::WriteBinaryArchive l_writer(l_out);
  l_writer.write(l_xform);
  pf::MemoryArchive l_in(l_out.bytes());
  io::ReadBinaryArchive l_reader(l_in);
  ON_Xform l_back;
  io::Access::Read(l_reader, l_back);
  for (int l_i = 0; l_i < 4; ++l_i)
    for (int l_j = 0; l_j < 4; ++l_j)
      EXPECT_EQ(l_back.m_xform[l_i][l_j], l_xform.m_xform[l_i][l_j]);
  // A second read finds nothing more.
  EXPECT_THROW(io::Access::Read(l_reader, l_back), io::ReadError);

  // A fault planned in the archive must come out of the writer as a WriteError and not be lost.
  pf::MemoryArchive l_failing(pf::FaultPlan::FailCall(1));
  io::WriteBinaryArchive l_failingWriter(l_failing);
  EXPECT_THROW(l_failingWriter.write(l_xform), io::WriteError);
}
