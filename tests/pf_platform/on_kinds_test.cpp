// The library's enums under the ON class: object kinds, modes and attribute sources name the
// values of ON_ObjectKinds, next to the unit systems.
#include <platform/on/attributes.h>
#include <platform/on/units.h>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Checks, partly at compile time, that object kinds, modes and colour sources mean the same
// whether they are spelled through ON or through ON_ObjectKinds. The kinds are also pinned to
// their numbers, because callers combine them as bits. Attributes are written with one spelling
// and read back with the other, so a second, separate enum would show up here.
static_assert(std::is_same<ON::object_type, ON_ObjectKinds::object_type>::value, "one enum");
static_assert(ON::point_object == ON_ObjectKinds::point_object, "same value");

TEST(OnKinds, ObjectKindsAreSpelledThroughTheOnClass) {
  struct Row {
    ON::object_type kind;
    unsigned value;
  };
  const Row l_rows[] = {{ON::point_object, 1u},        {ON::curve_object, 4u},
                        {ON::brep_object, 16u},        {ON::mesh_object, 32u},
                        {ON::annotation_object, 512u}, {ON::instance_reference, 4096u},
                        {ON::text_dot_object, 8192u},  {ON::any_object, 0xFFFFFFFFu}};
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.value);
    EXPECT_EQ(l_row.value, static_cast<unsigned>(l_row.kind));
  }
  // A filter mixes kinds as bits.
  const unsigned l_filter = ON::curve_object | ON::brep_object;
  // The filter is 4 | 16 = 20, so brep_object (16) gives a nonzero result and point_object (1)
  // gives 0.
  EXPECT_TRUE(l_filter & ON_ObjectKinds::brep_object);
  EXPECT_FALSE(l_filter & ON::point_object);
}

TEST(OnKinds, AttributesTakeModesAndSourcesInEitherSpelling) {
  ON_3dmObjectAttributes l_attributes;
  l_attributes.SetMode(ON::locked_object);
  EXPECT_EQ(ON_ObjectKinds::locked_object, l_attributes.Mode());
  l_attributes.SetColorSource(ON_ObjectKinds::color_from_object);
  EXPECT_EQ(ON::color_from_object, l_attributes.ColorSource());
  l_attributes.SetMode(ON_ObjectKinds::hidden_object);
  EXPECT_FALSE(l_attributes.IsVisible());
  // A default-constructed unit system is expected to be in millimetres.
  EXPECT_EQ(ON::millimeters, ON_UnitSystem().UnitSystem());
}

}  // namespace
