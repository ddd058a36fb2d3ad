// The nominal size of a detected connection end: the first pipe of the default class wider than
// twice the end's smallest radius, less the absolute tolerance (0.001 mm by default).
#include "CircleDetection.h"
#include "fixture.h"
#include "pipe/Class.h"

#include <gtest/gtest.h>

namespace dn_finder_test {
namespace {

using pipingStandard::pipe::Class;
using tubewright_test::section;

class DNfinderTest : public tubewright_test::StandardsTest {
 protected:
  static tw::DNfinder const& finder() {
    tw::DNfinder const* const l_finder = tw::DNfinder::_Instance();
    EXPECT_NE(l_finder, nullptr);
    return *l_finder;
  }
};

TEST_F(DNfinderTest, TheFirstPipeWiderThanTheBoreLessTheTolerance) {
  Class* const l_class = new Class(L"Steel");
  l_class->add(dn(40), section(48.3, 2.6));
  l_class->add(dn(50), section(60.3, 2.9));
  l_class->add(dn(80), section(88.9, 3.2));
  struct Row {
    char const* name;
    double smallest, largest;  // metres
    unsigned dn;
  } const l_rows[] = {
      {"a bore of 26.1 mm", 0.0261, 0.0261, 50},
      {"the rim does not count", 0.0261, 0.0825, 50},
      {"twice the radius equal to an outside diameter", 0.02415, 0.03, 40},
      {"above it within the tolerance", 0.02415 + 0.4e-6, 0.03, 40},
      {"above it beyond the tolerance", 0.02415 + 0.6e-6, 0.03, 50},
      {"below the smallest pipe", 0.001, 0.002, 40},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(finder().find(l_row.smallest, l_row.largest), dn(l_row.dn));
  }
  EXPECT_THROW(finder().find(0.045, 0.05), Class::NotFound);
}

TEST_F(DNfinderTest, WithoutAPipeClassNoSizeIsFound) {
  EXPECT_THROW(finder().find(0.0261, 0.0261), Class::NotFound);
}

}  // namespace
}  // namespace dn_finder_test
