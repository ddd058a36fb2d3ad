// XML forms of keys and circles (Boost.Serialization XML archives), current and older versions.

#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "common/core/TW_error.h"
#include "fixture.h"
#include "nominalSize/Circle.h"
#include "on/serialization/Plane.h"

using nominalSize::Circle;
using nominalSize::DN;
using nominalSize::Key;

using borekitTest::assertionOf;

namespace {

template <class T>
std::string toXml(T const& p) {
  std::ostringstream l_out;
  {
    boost::archive::xml_oarchive l_archive(l_out);
    l_archive << boost::serialization::make_nvp("value", p);
  }
  return l_out.str();
}

template <class T>
T fromXml(std::string const& p_text) {
  std::istringstream l_in(p_text);
  boost::archive::xml_iarchive l_archive(l_in);
  T l_value;
  l_archive >> boost::serialization::make_nvp("value", l_value);
  return l_value;
}

// The archive's header and footer around the elements of one value.
std::string document(std::string const& p_value) {
  std::string const l_sample = toXml(1);
  std::string const l_head = l_sample.substr(0, l_sample.find("<value>"));
  return l_head + p_value + "\n</boost_serialization>\n";
}

class Xml : public borekitTest::Registry {
 protected:
  void SetUp() override {
    borekitTest::Registry::SetUp();
    borekitTest::registerSizes({{40, 12}, {50, 16}});
  }
};

TEST_F(Xml, CircleRoundTrip) {
  Circle const l_circle(ON_Plane(ON_3dPoint(1, 2, 3), ON_3dVector(0, 1, 1)),
                        Key::Get_Instance(DN(40)));
  std::string const l_text = toXml(l_circle);
  EXPECT_NE(
      l_text.find("<a_nd class_id=\"4\" tracking_level=\"0\" version=\"1\">\n\t\t<DN>40</DN>"),
      std::string::npos)
      << l_text;
  Circle const l_read = fromXml<Circle>(l_text);
  EXPECT_EQ(l_read.a_nd, l_circle.a_nd);
  EXPECT_EQ(l_read.plane_().origin, l_circle.plane_().origin);
  EXPECT_TRUE((l_read.plane_().zaxis - l_circle.plane_().zaxis).IsTiny(1e-15));
  EXPECT_TRUE(l_read.plane_().IsValid());
  // Through a shared pointer, as the plug-in's records hold circles.
  auto const l_shared = boost::make_shared<Circle>(l_circle);
  EXPECT_EQ(fromXml<boost::shared_ptr<Circle>>(toXml(l_shared))->a_nd, l_circle.a_nd);
}

TEST_F(Xml, UnknownDnLeavesTheKeyEmpty) {
  std::string const l_text = toXml(Circle(ON_Plane::World_xy, Key::Get_Instance(DN(50))));
  Key::Remove_Instance(DN(50));
  Circle const l_read = fromXml<Circle>(l_text);
  EXPECT_TRUE(l_read.a_nd.empty());
  EXPECT_EQ(l_read.plane_(), ON_Plane::World_xy);
}

std::string const g_vector = "<x>0</x><y>0</y><z>1</z>";

TEST_F(Xml, OlderCircleVersions) {
  std::string const l_plane0 =
      "<origin class_id=\"2\" tracking_level=\"0\" version=\"0\"><x>1</x><y>2</y><z>3</z></origin>"
      "<equation class_id=\"3\" tracking_level=\"0\" version=\"0\">"
      "<ON_3dVector class_id=\"4\" tracking_level=\"0\" version=\"0\">" +
      g_vector +
      "</ON_3dVector><d>-3</d></equation>"
      "<x><x>1</x><y>0</y><z>0</z></x><y><x>0</x><y>1</y><z>0</z></y><z>" +
      g_vector + "</z>";
  // Version 0: a host circle (plane version 0) and an old record of version 0.
  std::string const l_v0 = document(
      "<value class_id=\"0\" tracking_level=\"0\" version=\"0\">"
      "<ON_Circle class_id=\"1\" tracking_level=\"0\" version=\"0\">"
      "<plane class_id=\"5\" tracking_level=\"0\" version=\"0\">" +
      l_plane0 +
      "</plane><radius>7</radius></ON_Circle>"
      "<a_nd class_id=\"6\" tracking_level=\"0\" "
      "version=\"0\"><key>ND40</key><diameter>0.04</diameter></a_nd>"
      "</value>");
  Circle const l_read0 = fromXml<Circle>(l_v0);
  EXPECT_EQ(l_read0.a_nd, Key::Get_Instance(DN(40)));
  EXPECT_EQ(l_read0.center(), ON_3dPoint(1, 2, 3));
  EXPECT_EQ(l_read0.plane_().plane_equation.d, -3.0);

  // Version 1: the current plane and an old record of version 1.
  std::string const l_v1 = document(
      "<value class_id=\"0\" tracking_level=\"0\" version=\"1\">"
      "<plane class_id=\"1\" tracking_level=\"0\" version=\"1\">"
      "<origin class_id=\"2\" tracking_level=\"0\" version=\"0\"><x>1</x><y>2</y><z>3</z></origin>"
      "<x class_id=\"3\" tracking_level=\"0\" version=\"0\"><x>2</x><y>0</y><z>0</z></x>"
      "<y><x>0</x><y>3</y><z>0</z></y></plane>"
      "<a_nd class_id=\"4\" tracking_level=\"0\" version=\"1\"><key>ND50</key>"
      "<diameter class_id=\"5\" tracking_level=\"0\" "
      "version=\"0\"><value>0.05</value></diameter></a_nd>"
      "</value>");
  Circle const l_read1 = fromXml<Circle>(l_v1);
  EXPECT_EQ(l_read1.a_nd, Key::Get_Instance(DN(50)));
  EXPECT_EQ(l_read1.plane_().xaxis, ON_3dVector(1, 0, 0));  // rebuilt from the frame
  EXPECT_EQ(l_read1.plane_().zaxis, ON_3dVector(0, 0, 1));
  EXPECT_EQ(l_read1.plane_().plane_equation.d, -3.0);
}

TEST_F(Xml, NewerVersionsAreRefused) {
  std::string const l_text = toXml(Circle(ON_Plane::World_xy, Key::Get_Instance(DN(50))));
  std::string l_newer = l_text;
  l_newer.replace(l_newer.find("version=\"2\""), 11, "version=\"3\"");
  EXPECT_EQ(assertionOf([&] { fromXml<Circle>(l_newer); }),
            L"p_version <= (unsigned int) boost::serialization::version<Circle>::value");
  ON_Plane const l_plane = fromXml<ON_Plane>(toXml(ON_Plane::World_yz));
  EXPECT_EQ(l_plane, ON_Plane::World_yz);
  std::string l_plane2 = toXml(ON_Plane::World_yz);
  l_plane2.replace(l_plane2.find("version=\"1\""), 11, "version=\"2\"");
  EXPECT_EQ(assertionOf([&] { fromXml<ON_Plane>(l_plane2); }),
            L"p_version <= (unsigned int) boost::serialization::version<ON_Plane>::value");
  std::string l_degenerate = toXml(ON_Plane::World_xy);
  std::string const l_one = "<x>1.00000000000000000e+00</x>";
  l_degenerate.replace(l_degenerate.find(l_one), l_one.size(), "<x>0</x>");
  EXPECT_EQ(assertionOf([&] { fromXml<ON_Plane>(l_degenerate); }), L"l_status");
}

TEST_F(Xml, EmptyKeyIsNotWritten) {
  EXPECT_EQ(assertionOf([] { toXml(Key()); }), L"a_impl");
}

}  // namespace

#include "on/serialization/UnitSystem.h"
#include "on/serialization/Xform.h"

namespace {

TEST(GeometryXml, UnitSystemStringAndXform) {
  ON_UnitSystem l_units(ON::inches);
  ON_UnitSystem const l_read = fromXml<ON_UnitSystem>(toXml(l_units));
  EXPECT_EQ(l_read.m_unit_system, ON::inches);
  EXPECT_EQ(l_read.m_custom_unit_scale, l_units.m_custom_unit_scale);
  std::string const l_v0 = document(
      "<value class_id=\"0\" tracking_level=\"0\" version=\"0\">"
      "<name class_id=\"1\" tracking_level=\"0\" version=\"0\"><content>furlong</content></name>"
      "<scale>0.005</scale><system>11</system></value>");
  ON_UnitSystem const l_old = fromXml<ON_UnitSystem>(l_v0);
  EXPECT_EQ(l_old.m_unit_system, ON::custom_unit_system);
  EXPECT_EQ(l_old.m_custom_unit_name.Std(), L"furlong");
  EXPECT_EQ(l_old.m_custom_unit_scale, 0.005);

  ON_Xform l_xform;
  l_xform.Rotation(0.5, ON_3dVector(0, 0, 1), ON_3dPoint(1, 2, 3));
  ON_Xform const l_xformRead = fromXml<ON_Xform>(toXml(l_xform));
  for (int l_i = 0; l_i < 4; ++l_i)
    for (int l_j = 0; l_j < 4; ++l_j)
      EXPECT_EQ(l_xformRead.m_xform[l_i][l_j], l_xform.m_xform[l_i][l_j]);
  std::string const l_text = toXml(l_xform);
  EXPECT_NE(l_text.find("<xform>\n\t\t<count>4</count>\n\t\t<item>\n\t\t\t<count>4</count>"),
            std::string::npos)
      << l_text;
}

TEST(GeometryXml, CustomUnitNameIsNotWritten) {
  ON_UnitSystem l_units;
  l_units.m_unit_system = ON::custom_unit_system;
  l_units.m_custom_unit_scale = 0.005;
  l_units.m_custom_unit_name = L"furlong";
  std::string const l_text = toXml(l_units);
  EXPECT_EQ(l_text.find("furlong"), std::string::npos) << l_text;
  ON_UnitSystem const l_read = fromXml<ON_UnitSystem>(l_text);
  EXPECT_EQ(l_read.m_unit_system, ON::custom_unit_system);
  EXPECT_EQ(l_read.m_custom_unit_scale, 0.005);
  EXPECT_TRUE(l_read.m_custom_unit_name.IsEmpty());
}

TEST(GeometryXml, ShortXformLeavesTheOtherRows) {
  std::string l_rows;
  for (int l_i = 0; l_i < 3; ++l_i)
    l_rows +=
        "<item><count>4</count><item>1</item><item>2</item>"
        "<item>3</item><item>4</item></item>";
  std::string const l_xml = document(
      "<value class_id=\"0\" tracking_level=\"0\" version=\"0\">"
      "<xform><count>3</count>" +
      l_rows + "</xform></value>");
  std::istringstream l_in(l_xml);
  boost::archive::xml_iarchive l_archive(l_in);
  ON_Xform l_xform;
  for (auto& l_row : l_xform.m_xform)
    for (double& l_cell : l_row) l_cell = 7.0;
  l_archive >> boost::serialization::make_nvp("value", l_xform);
  for (int l_j = 0; l_j < 4; ++l_j) {
    EXPECT_EQ(l_xform.m_xform[2][l_j], l_j + 1.0);
    EXPECT_EQ(l_xform.m_xform[3][l_j], 7.0);
  }
  // Always four rows of four, the identity too.
  std::string const l_identity = toXml(ON_Xform::IdentityTransformation);
  std::size_t l_items = 0;
  for (std::size_t l_at = l_identity.find("<item>"); l_at != std::string::npos;
       l_at = l_identity.find("<item>", l_at + 1))
    ++l_items;
  EXPECT_EQ(l_items, 20u);
}

TEST(GeometryXml, PlaneVersions) {
  // Version 0 is taken as stored, its equation unchecked.
  std::string const l_v0 = document(
      "<value class_id=\"0\" tracking_level=\"0\" version=\"0\">"
      "<origin class_id=\"1\" tracking_level=\"0\" version=\"0\"><x>1</x><y>2</y><z>3</z></origin>"
      "<equation class_id=\"2\" tracking_level=\"0\" version=\"0\">"
      "<ON_3dVector class_id=\"3\" tracking_level=\"0\" version=\"0\"><x>0</x><y>0</y><z>1</z>"
      "</ON_3dVector><d>42</d></equation>"
      "<x><x>1</x><y>0</y><z>0</z></x><y><x>0</x><y>1</y><z>0</z></y><z><x>0</x><y>0</y><z>1</z></"
      "z>"
      "</value>");
  ON_Plane const l_plane = fromXml<ON_Plane>(l_v0);
  EXPECT_EQ(l_plane.plane_equation.d, 42.0);
  EXPECT_EQ(l_plane.origin, ON_3dPoint(1, 2, 3));
}

}  // namespace
