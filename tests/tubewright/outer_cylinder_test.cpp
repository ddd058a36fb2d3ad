// The outside cylinder of an existing pipe: from its first circle along the pipe, with its
// class's outside diameter and its length; a pipe without pipe data or whose class lacks its size
// is refused.
#include <platform/rhino.h>

#include <gtest/gtest.h>

#include "Pipe.h"
#include "PipeUD.h"
#include "info/PipeInfo.h"
#include "tapping_support.h"
#include "tests/support/Assertion.h"

namespace tubewright_test {
namespace {

class OuterCylinderTest : public SteelTest {
 protected:
  // A pipe between the points whose circles are of the DN and whose data names the steel pipe
  // of the other DN (0: no pipe).
  tw::PipeUD* pipe(ON_3dPoint const& p_from, ON_3dPoint const& p_to, unsigned p_dn,
                   unsigned p_pipeDN) {
    info::PipeInfo const l_info(info::PipeData(
        p_pipeDN ? const_cast<pipingStandard::pipe::Pipe*>(&a_steel->get(dn(p_pipeDN))) : nullptr));
    ON_3dVector const l_along = p_to - p_from;
    return new tw::PipeUD(a_doc, l_info, a_doc.addPoint(p_from),
                          {nominalSize::Circle(ON_Plane(p_from, -l_along), dn(p_dn)),
                           nominalSize::Circle(ON_Plane(p_to, l_along), dn(p_dn))},
                          0);
  }
};

TEST_F(OuterCylinderTest, FromTheFirstCircleAlongThePipe) {
  struct Row {
    char const* name;
    ON_3dPoint from, to;
    unsigned dn;
    double radius;
  } const l_rows[] = {
      {"along x, DN 50", {0, 0, 0}, {1000, 0, 0}, 50, 50},
      {"backwards along y, DN 25", {10, 500, 3}, {10, 200, 3}, 25, 25},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Cylinder const l_cylinder =
        tw::Pipe::outerCylinder(pipe(l_row.from, l_row.to, l_row.dn, l_row.dn));
    ON_3dVector l_along = l_row.to - l_row.from;
    double const l_length = l_along.Length();
    l_along.Unitize();
    EXPECT_LT(l_cylinder.circle.plane.origin.DistanceTo(l_row.from), 1e-9);
    EXPECT_LT((l_cylinder.circle.plane.zaxis - l_along).Length(), 1e-12);
    EXPECT_DOUBLE_EQ(l_cylinder.circle.radius, l_row.radius);
    EXPECT_DOUBLE_EQ(l_cylinder.height[1] - l_cylinder.height[0], l_length);
  }
}

TEST_F(OuterCylinderTest, APipeWithoutPipeDataOrSizeIsRefused) {
  tw::PipeUD* const l_classless = pipe({0, 0, 0}, {100, 0, 0}, 50, 0);
  EXPECT_EQ(twtest::assertionOf([&] { tw::Pipe::outerCylinder(l_classless); }),
            L"p->get_data().get_pipe()");
  // Circles of DN 80, which the steel class lacks.
  tw::PipeUD* const l_other = pipe({0, 0, 0}, {100, 0, 0}, 80, 50);
  EXPECT_THROW(tw::Pipe::outerCylinder(l_other), pipingStandard::pipe::Class::NotFound);
}

}  // namespace
}  // namespace tubewright_test
