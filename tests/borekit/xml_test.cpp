// XML forms of keys and circles (Boost.Serialization XML archives), current and older versions.

#include <functional>
#include <list>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/list.hpp>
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

// Writes one value as a complete XML archive under the element name "value", the name that fromXml
// and the hand-written documents use too.
template <class T>
std::string toXml(T const& p) {
  std::ostringstream l_out;
  {
    // The archive writes its closing tag in its destructor, so the inner block must end before the
    // text is taken from the stream.
    boost::archive::xml_oarchive l_archive(l_out);
    l_archive << boost::serialization::make_nvp("value", p);
  }
  return l_out.str();
}

// Reads a value that toXml or document produced. T must have a default constructor, and an
// exception from the load passes to the caller.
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
  // A real archive of an int supplies the header, so the hand-written documents carry the archive
  // version of the Boost library in use. An int's start tag has no class attributes, which is why
  // a search for the bare tag finds it.
  std::string const l_sample = toXml(1);
  std::string const l_head = l_sample.substr(0, l_sample.find("<value>"));
  return l_head + p_value + "\n</boost_serialization>\n";
}

// Starts each test with the two sizes DN 40 and DN 50 registered, at 12 and 16 eighths of an inch
// (1 1/2 and 2). A key is read by looking its DN up among these, so the tests depend on them.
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
  // Class ids are given in order of first use: circle 0, plane 1, point 2, vector 3, then the
  // key's record 4. A change in the order or kind of the fields written before the key shifts this
  // number.
  EXPECT_NE(
      l_text.find("<a_nd class_id=\"4\" tracking_level=\"0\" version=\"1\">\n\t\t<DN>40</DN>"),
      std::string::npos)
      << l_text;
  Circle const l_read = fromXml<Circle>(l_text);
  EXPECT_EQ(l_read.a_nd, l_circle.a_nd);
  EXPECT_EQ(l_read.plane_().origin, l_circle.plane_().origin);
  // The normal is rebuilt from the axes on reading, so its last bits may differ; the origin is
  // stored and must come back exactly.
  EXPECT_TRUE((l_read.plane_().zaxis - l_circle.plane_().zaxis).IsTiny(1e-15));
  EXPECT_TRUE(l_read.plane_().IsValid());
  // Through a shared pointer, as the plug-in's records hold circles.
  auto const l_shared = boost::make_shared<Circle>(l_circle);
  EXPECT_EQ(fromXml<boost::shared_ptr<Circle>>(toXml(l_shared))->a_nd, l_circle.a_nd);
}

TEST_F(Xml, UnknownDnLeavesTheKeyEmpty) {
  std::string const l_text = toXml(Circle(ON_Plane::World_xy, Key::Get_Instance(DN(50))));
  // The size goes away between writing and reading, so the DN in the text no longer names a
  // registered key. The read must not throw: the circle comes back with its plane and an empty
  // key.
  Key::Remove_Instance(DN(50));
  Circle const l_read = fromXml<Circle>(l_text);
  EXPECT_TRUE(l_read.a_nd.empty());
  EXPECT_EQ(l_read.plane_(), ON_Plane::World_xy);
}

// The unit z vector, used in the version 0 plane both as the normal in its equation and as its z
// axis.
std::string const g_vector = "<x>0</x><y>0</y><z>1</z>";

TEST_F(Xml, OlderCircleVersions) {
  // A version 0 plane stores its equation and all three axes. The equation fits the origin: 0*1 +
  // 0*2 + 1*3 - 3 = 0. Class attributes stand on the first element of a class, so the axes after
  // ON_3dVector carry none.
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
  // The old record names its size by the text ND40, and the read must end at the same registered
  // key as DN(40).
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
  // The stored axes (2,0,0) and (0,3,0) are not of unit length. Reading scales them to (1,0,0) and
  // (0,1,0), takes their cross product (0,0,1) as the normal, and gets d from the origin: -(0*1 +
  // 0*2 + 1*3) = -3.
  EXPECT_EQ(l_read1.plane_().plane_equation.d, -3.0);
}

// The refusal's text of a read, or "" when it read.
std::string readFaultOf(std::function<void()> const& p_read) {
  // Only a ReadFault becomes a text. Another exception leaves this function and fails the test, so
  // it cannot pass for a refusal.
  try {
    p_read();
  } catch (on::serialization::ReadFault const& l_fault) {
    return l_fault.a_text;
  }
  return "";
}

TEST_F(Xml, VersionsNotReadAndDegeneratePlanesAreRefused) {
  std::string const l_text = toXml(Circle(ON_Plane::World_xy, Key::Get_Instance(DN(50))));
  std::string l_newer = l_text;
  // The circle is the outermost element, so the first match is its own version. The closing quote
  // in the search text keeps it from matching a longer number in the header, and 11 is the length
  // of the text replaced.
  l_newer.replace(l_newer.find("version=\"2\""), 11, "version=\"3\"");
  EXPECT_EQ(readFaultOf([&] { fromXml<Circle>(l_newer); }),
            "a circle record of version 3, newer than the version 2 this program reads");
  std::string l_oldKey = l_text;
  // The plane's record has version 1 as well, so the search text runs on to the DN element to hit
  // the key's record alone.
  std::string const l_key = "tracking_level=\"0\" version=\"1\">\n\t\t<DN>";
  // Without a match, replace would get npos as its position and throw std::out_of_range; this
  // check shows the written text instead.
  ASSERT_NE(l_oldKey.find(l_key), std::string::npos) << l_text;
  l_oldKey.replace(l_oldKey.find(l_key), l_key.size(),
                   "tracking_level=\"0\" version=\"0\">\n\t\t<DN>");
  EXPECT_EQ(readFaultOf([&] { fromXml<Circle>(l_oldKey); }),
            "a size record of version 0, which this program does not read");
  ON_Plane const l_plane = fromXml<ON_Plane>(toXml(ON_Plane::World_yz));
  EXPECT_EQ(l_plane, ON_Plane::World_yz);
  // Here the plane is the outermost element, so the first version 1 is its own.
  std::string l_plane2 = toXml(ON_Plane::World_yz);
  l_plane2.replace(l_plane2.find("version=\"1\""), 11, "version=\"2\"");
  EXPECT_EQ(readFaultOf([&] { fromXml<ON_Plane>(l_plane2); }),
            "a plane record of version 2, newer than the version 1 this program reads");
  std::string l_point = toXml(ON_Plane::World_yz);
  // The first version 0 in a plane's text belongs to its origin, the first nested record.
  l_point.replace(l_point.find("version=\"0\""), 11, "version=\"1\"");
  EXPECT_EQ(readFaultOf([&] { fromXml<ON_Plane>(l_point); }),
            "a point record of version 1, newer than the version 0 this program reads");
  std::string l_degenerate = toXml(ON_Plane::World_xy);
  std::string const l_one = "<x>1.00000000000000000e+00</x>";
  // The origin of World_xy is all zeros, so the first x element holding 1 is that of the x axis.
  // With it set to 0 the x axis is the zero vector, which spans no plane with y.
  l_degenerate.replace(l_degenerate.find(l_one), l_one.size(), "<x>0</x>");
  EXPECT_EQ(readFaultOf([&] { fromXml<ON_Plane>(l_degenerate); }),
            "a plane whose axes x and y make no frame");
}

// Circles read through pointers are made by the circle's own construction, which the archive
// notes: a reader whose load fails part-way frees the one no pointer holds yet.
TEST_F(Xml, TheCircleALoadFailedInIsTheLastMade) {
  typedef std::list<boost::shared_ptr<Circle>> Circles;
  Circles const l_circles{
      boost::make_shared<Circle>(ON_Plane::World_xy, Key::Get_Instance(DN(40))),
      boost::make_shared<Circle>(ON_Plane::World_yz, Key::Get_Instance(DN(50)))};
  std::string l_text = toXml(l_circles);
  std::string const l_second = "<DN>50</DN>";
  ASSERT_NE(l_text.find(l_second), std::string::npos) << l_text;
  // 5_ is not a number, so the load breaks off inside the second circle, after the first has been
  // read and stored in the list.
  std::istringstream l_in(l_text.replace(l_text.find(l_second), l_second.size(), "<DN>5_</DN>"));
  boost::archive::xml_iarchive l_archive(l_in);
  EXPECT_EQ(nominalSize::lastMadeCircle(l_archive), nullptr);
  Circles l_read;
  EXPECT_ANY_THROW(l_archive >> boost::serialization::make_nvp("value", l_read));
  Circle* const l_made = nominalSize::lastMadeCircle(l_archive);
  ASSERT_NE(l_made, nullptr);
  // The list already has both places when the load fails: the first holds a finished circle, the
  // second is still a null pointer.
  ASSERT_EQ(l_read.size(), 2u);
  EXPECT_EQ(l_read.front()->a_nd, Key::Get_Instance(DN(40)));
  // The noted circle must not be the one the list owns, or the delete below would free it a second
  // time.
  EXPECT_NE(l_read.front().get(), l_made);
  EXPECT_EQ(l_read.back(), nullptr);
  delete l_made;  // the leak checker sees the rest
  // The note still holds the address of the deleted circle, so it is cleared before the archive is
  // asked again.
  nominalSize::forgetMadeCircle(l_archive);
  EXPECT_EQ(nominalSize::lastMadeCircle(l_archive), nullptr);
}

TEST_F(Xml, EmptyKeyIsNotWritten) {
  // A default Key has nothing to write; the attempt fails the assertion on a_impl, and assertionOf
  // returns the text of that condition.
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
  // The older record carries the unit's name. Its system number 11 must read as the custom unit
  // system, with name and scale restored.
  ON_UnitSystem const l_old = fromXml<ON_UnitSystem>(l_v0);
  EXPECT_EQ(l_old.m_unit_system, ON::custom_unit_system);
  EXPECT_EQ(l_old.m_custom_unit_name.Std(), L"furlong");
  EXPECT_EQ(l_old.m_custom_unit_scale, 0.005);

  ON_Xform l_xform;
  // A turn of 0.5 radians about an axis through (1,2,3) gives cells with long fractions. They are
  // compared exactly, since the archive writes enough digits to restore a double.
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
  // The current form drops the name of a custom unit and keeps its system and scale, so the name
  // cannot be had back from this text. The older record in the test above still supplies one.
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
  // The value 7 occurs nowhere in the text, so a cell that still holds it was not touched by the
  // load. fromXml would not do here, as it reads into an object of its own.
  for (auto& l_row : l_xform.m_xform)
    for (double& l_cell : l_row) l_cell = 7.0;
  l_archive >> boost::serialization::make_nvp("value", l_xform);
  for (int l_j = 0; l_j < 4; ++l_j) {
    // Row 2 is the last of the three stored rows and holds 1 to 4; row 3 has no stored item and
    // keeps its 7s.
    EXPECT_EQ(l_xform.m_xform[2][l_j], l_j + 1.0);
    EXPECT_EQ(l_xform.m_xform[3][l_j], 7.0);
  }
  // Always four rows of four, the identity too.
  std::string const l_identity = toXml(ON_Xform::IdentityTransformation);
  std::size_t l_items = 0;
  for (std::size_t l_at = l_identity.find("<item>"); l_at != std::string::npos;
       l_at = l_identity.find("<item>", l_at + 1))
    ++l_items;
  // Four items for the rows and 4*4 for the cells make 20. Closing tags do not match the search
  // text.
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
  // A plane through (1,2,3) with normal z has d = -3. The stored 42 comes back unchanged, while a
  // version 1 plane gets its d computed.
  EXPECT_EQ(l_plane.plane_equation.d, 42.0);
  EXPECT_EQ(l_plane.origin, ON_3dPoint(1, 2, 3));
}

}  // namespace
