// Component user data without a host: the component's attributes, the read record of a model
// being opened, copies, the pipe class of tappings, the centre of three-way components; the
// node populations of the family tree, relocated component attributes and "attributes.xml".
#include <platform/rhino.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <settingskit/actualOptions.h>

#include "../support/ArchiveRoundTrip.h"
#include "../support/Assertion.h"
#include "CatalogConfiguration.h"
#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "ObjectLinks.h"
#include "TappingBuilder.h"
#include "attribute/sdk/Errors.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "common/io/copy.h"
#include "component/DressedInfo.h"
#include "component/Family.h"
#include "component/Model.h"
#include "component/io/Component.h"
#include "component/io/ComponentAttributes.h"
#include "component/io/Transaction.h"
#include "fixture.h"
#include "hostkit/Doc.h"
#include "pipe/io/Pipe.h"
#include "tapping/Load.h"
#include "tracekit/File.h"

namespace tubewright_test {
namespace {

namespace fs = boost::filesystem;
using attribute::sdk::io::NodePopulation;
using tw::ComponentUD;
typedef io::UsedCatalogData<::component::Component*> UsedComponents;

// A port is a circle given by its plane and nominal size. The normals passed in this file point
// out of the component, and centerPoint depends on these directions.
nominalSize::Circle port(ON_3dPoint const& p_centre, ON_3dVector const& p_normal, unsigned p_dn) {
  return nominalSize::Circle(ON_Plane(p_centre, p_normal),
                             nominalSize::Key::Get_Instance(nominalSize::DN(p_dn)));
}

// Shared ground for the component tests: standards, pipe classes, tapping builders and link ids
// are loaded, a document is made active, and helpers build components and place them on point
// objects.
class ComponentDataTest : public StandardsTest {
 protected:
  // The base class goes first. The pipe classes are loaded before the tapping builders, which are
  // later looked up by pipe class.
  void SetUp() override {
    StandardsTest::SetUp();
    setTolerances();
    pipingStandard::pipe::io::loadPipeClassesFile(sampleFolder() / "pipe" / "pipe-classes.xml");
    tw::tapping::loadTappingBuilders();
    tw::registerLinkClassIds();
    pf::setActiveDocument(&a_host);
  }
  // The active document is unset first because a_host is about to go with the fixture. The read
  // record, attributes, link ids, families and tappings are static, so they are released by hand,
  // and the base class comes last.
  void TearDown() override {
    pf::setActiveDocument(nullptr);
    UsedComponents::ReadData_().reset();
    tw::component::io::releaseComponentsAttributes();
    tw::releaseLinkClassIds();
    ::component::Family::Clear_Instances();
    tw::tapping::releaseTappings();
    StandardsTest::TearDown();
  }

  // A straight two-port component of the family, ports of the size at -L and +L on x.
  static ::component::Component* straight(std::wstring const& p_family, double p_L = 89,
                                          unsigned p_dn = 50) {
    // The new component files itself under its id and in its family, so a caller may drop the
    // pointer and find it again later. The id is the family and the size, as in
    // "FileValves/Gate/50"; two components of one family therefore need different sizes here,
    // whatever their lengths.
    return new ::component::Component(
        ::component::Family::Get_Instance(p_family),
        {port({-p_L, 0, 0}, {-1, 0, 0}, p_dn), port({p_L, 0, 0}, {1, 0, 0}, p_dn)},
        ON_UnitSystem(ON::millimeters), p_family + L"/" + std::to_wstring(p_dn));
  }
  // A component's data on a new object, its ports the component's circles.
  ComponentUD* place(::component::Component* p, ON_3dVector const& p_move = ON_3dVector(0, 0, 0)) {
    // Stays empty for a null component, which gives data without component and without ports.
    tw::PipingElementUD::Circles l_circles;
    if (p)
      for (auto const& l_circle : p->get_circles()) {
        // Works on a copy: the circles belong to the component, which several placements may
        // share, and moving them in place would shift the others too.
        nominalSize::Circle l_moved(*l_circle);
        ON_Xform l_xform;
        l_xform.Translation(p_move);
        l_moved.transform(l_xform);
        l_circles.push_back(l_moved);
      }
    info::ComponentData l_data;
    l_data.a_component = p;
    // Each call adds a point object of its own, so two placements of one component have different
    // owners while they share the component.
    return new ComponentUD(a_doc, info::ComponentInfo(l_data), a_doc.addPoint(ON_3dPoint(0, 0, 0)),
                           l_circles, 0);
  }
  // Data of no component on ports of its own.
  ComponentUD* placeCircles(tw::PipingElementUD::Circles const& p_circles) {
    // The default info names no component, so the ports come from the argument alone. This allows
    // port layouts that no catalogue component has.
    return new ComponentUD(a_doc, info::ComponentInfo(), a_doc.addPoint(ON_3dPoint(0, 0, 0)),
                           p_circles, 0);
  }
  static std::wstring valueOf(attribute::sdk::Population const* p_population,
                              std::wstring const& p_name, ComponentUD const* p) {
    // Reads the value through the population's attribute and the owning object, not from the user
    // data directly, so the lookup by name is tested as well.
    return p_population->get_attribute(p_name, false)->valueString(p->get_owner());
  }

  // Declared before a_doc, which is built on it: members are made in this order and destroyed in
  // the reverse one.
  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};
};

TEST_F(ComponentDataTest, FamilyPathAndComponentType) {
  boost::optional<attribute::sdk::DuplicateAttribute> l_duplicates;
  ComponentUD::DeclareAttributes(l_duplicates);
  attribute::sdk::Population const* const l_population = ComponentUD::Get_Population();
  EXPECT_EQ(l_population->get_name(), L"Component");
  EXPECT_EQ(l_population->get_super(), tw::PipingElementUD::Get_Population());
  EXPECT_EQ(l_population->get_attribute(L"tubewright:component_type", false)->get_description(),
            L"type de composant");
  EXPECT_EQ(l_population->get_attribute(L"tubewright:family_path", false)->get_description(), L"");
  // The family path is the whole family name; the type is that name without its last level.
  // "Valves/Ball/PN16" gives "Valves/Ball", and "Flange", with a single level, gives an empty
  // type. Without a component both are empty.
  struct Row {
    char const* name;
    ::component::Component* component;
    std::wstring path, type;
  } const l_rows[] = {
      {"three levels", straight(L"Valves/Ball/PN16"), L"Valves/Ball/PN16", L"Valves/Ball"},
      {"one level", straight(L"Flange"), L"Flange", L""},
      {"unknown component", nullptr, L"", L""},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ComponentUD* const l_ud = place(l_row.component);
    // Data whose component is unknown still belongs to the population: what counts is the
    // component data on the object, not the component it names.
    EXPECT_TRUE(l_population->contains<1>(l_ud->get_owner()));
    EXPECT_EQ(valueOf(l_population, L"tubewright:family_path", l_ud), l_row.path);
    EXPECT_EQ(valueOf(l_population, L"tubewright:component_type", l_ud), l_row.type);
  }
  // A bare point carries no component data and is simply not a member.
  EXPECT_FALSE(l_population->contains<1>(a_doc.addPoint(ON_3dPoint(0, 0, 0))));
}

TEST_F(ComponentDataTest, ReadRecordKeepsTheFirstComponentOfAKey) {
  ::component::Component* const l_valve = straight(L"Valves/Gate");
  ::component::Component* const l_long = straight(L"Valves/Gate", 120, 80);
  // Three records for two components: the first two share family, sizes and aster, while the third
  // has another size and so another key.
  twtest::Bytes l_bytes[3];
  ComponentUD* const l_placed[3] = {place(l_valve), place(l_valve), place(l_long)};
  for (int l_i = 0; l_i < 3; ++l_i) {
    pf::MemoryArchive l_archive;
    ASSERT_TRUE(l_placed[l_i]->Write(l_archive));
    l_bytes[l_i] = l_archive.bytes();
  }
  auto const readAll = [&] {
    for (twtest::Bytes const& l_record : l_bytes) {
      // Starts from empty data, as the host does on opening a file, so whatever is checked below
      // came from the bytes.
      ComponentUD l_read;
      pf::MemoryArchive l_archive(l_record);
      // Inside a lambda a failed ASSERT leaves only the lambda; the test itself goes on after
      // readAll.
      ASSERT_TRUE(l_read.Read(l_archive));
      EXPECT_NE(l_read.get_component(), nullptr);
      EXPECT_EQ(l_read.get_typeCode(), 3);
      EXPECT_EQ(l_read.get_ccs().size(), 2u);
    }
  };
  readAll();  // no open under way: nothing recorded, nothing fails
  // Reading records components only while this static record exists. The fixture's TearDown drops
  // it.
  UsedComponents::ReadData_().reset(new UsedComponents::ReadData);
  readAll();
  auto const& l_read = UsedComponents::ReadData_()->a_read;
  // Three reads leave two entries, as the two placements of the valve fall on the same key.
  ASSERT_EQ(l_read.size(), 2u);
  // The key is built from the family name, the nominal sizes and the aster key; the component's id
  // and its length play no part in it.
  UsedComponents::key_type const l_key(
      L"Valves/Gate", ::component::Family::ItemKey(
                          l_valve->get_nds(), ::component::Family::AsterKey(l_valve->get_aster())));
  ASSERT_EQ(l_read.count(l_key), 1u);
  // The very same pointer: reading found the component already filed and did not make a second
  // one.
  EXPECT_EQ(l_read.at(l_key), l_valve);
}

TEST_F(ComponentDataTest, CopiesPipeClassAndLookups) {
  ::component::Component* const l_valve = straight(L"Valves/Gate");
  ComponentUD* const l_ud = place(l_valve);
  // Looking up by owner gives the same data through the class itself and through its base, and a
  // null object gives null instead of failing.
  EXPECT_EQ(ComponentUD::Get(l_ud->get_owner()), l_ud);
  EXPECT_EQ(tw::PipingElementUD::Get(l_ud->get_owner()), l_ud);
  EXPECT_EQ(ComponentUD::Get(nullptr), nullptr);
  EXPECT_TRUE(l_ud->isComponent());
  EXPECT_FALSE(l_ud->isPipe() || l_ud->isElbow());
  EXPECT_EQ(l_ud->get_pipeClass(), nullptr);

  // An automatic tapping: the pipe class of its builder.
  pipingStandard::pipe::Class* const l_class = pipeClass(L"ASME/Sch40");
  ::component::Component* const l_tapping = straight(L"Tapping/ASME", 40);
  // The builder is what ties the component to a pipe class. The valve above has none, so its pipe
  // class is null.
  l_tapping->set_automaticBuilder(tw::TappingBuilder::instanceFor(l_class));
  EXPECT_EQ(place(l_tapping)->pipeClass(), l_class);

  // A component the catalogue lacked keeps the texts that named it in copies.
  ComponentUD* const l_missing = place(nullptr);
  // The pair holds the texts that named the missing component. They are all that is left to
  // identify it, so a copy must carry them along.
  l_missing->get_data().a_old = std::make_pair(std::wstring(L"Valves/Old/1"), std::wstring());
  // DuplicateObject returns a new object that the caller owns, hence the unique_ptr. Cast gives
  // null if the copy is of another class, which the ASSERT below checks before it is used.
  std::unique_ptr<ON_Object> const l_copy(l_missing->DuplicateObject());
  ComponentUD const* const l_copied = ComponentUD::Cast(l_copy.get());
  ASSERT_TRUE(l_copied);
  EXPECT_EQ(l_copied->get_component(), nullptr);
  ASSERT_TRUE(l_copied->get_data().a_old);
  EXPECT_EQ(l_copied->get_data().a_old->first, L"Valves/Old/1");
  EXPECT_EQ(l_copied->get_pipeClass(), nullptr);
}

TEST_F(ComponentDataTest, CentreOfThreeWayComponents) {
  auto const threeWay = [&](std::wstring const& p_id, ON_3dPoint const& p_branch,
                            ON_3dVector const& p_normal) {
    // The run lies on the x axis, with ends at -64 and +64 facing outwards; only the branch varies
    // from one component to the next.
    return new ::component::Component(
        ::component::Family::Get_Instance(L"Tees/" + p_id),
        {port({-64, 0, 0}, {-1, 0, 0}, 50), port({64, 0, 0}, {1, 0, 0}, 50),
         port(p_branch, p_normal, 50)},
        ON_UnitSystem(ON::millimeters), p_id);
  };
  // The run ends face away from each other: the centre is where the branch meets the run.
  ComponentUD* const l_tee =
      place(threeWay(L"tee", {0, 64, 0}, {0, 1, 0}), ON_3dVector(10, 20, 30));
  // The branch at (0, 64, 0) points along y, so its axis meets the run at the origin. The
  // placement then moves everything by (10, 20, 30), which becomes the centre.
  EXPECT_NEAR(l_tee->centerPoint().DistanceTo(ON_3dPoint(10, 20, 30)), 0.0, 1e-9);
  // The branch point (30, 40, 0) is 50 away from the origin, so dividing by 50 gives the unit
  // normal (0.6, 0.8, 0). Its axis goes back through the origin, and the slanted branch has the
  // same centre as a square one.
  ComponentUD* const l_lateral =
      place(threeWay(L"lateral", {30, 40, 0}, ON_3dVector(30, 40, 0) / 50.0), ON_3dVector(0, 0, 0));
  EXPECT_NEAR(l_lateral->centerPoint().DistanceTo(ON_3dPoint(0, 0, 0)), 0.0, 1e-9);
  // A branch that passes beside the run, and a component of two ports.
  ComponentUD* const l_skew =
      placeCircles({port({-64, 0, 0}, {-1, 0, 0}, 50), port({64, 0, 0}, {1, 0, 0}, 50),
                    port({0, 64, 5}, {0, 1, 0}, 50)});
  // The branch axis runs at z = 5 and the run at z = 0, so they miss each other by 5, beyond the
  // tolerance. The text compared is the asserted expression itself, spaces included: rewording the
  // assertion in the code means changing it here.
  EXPECT_EQ(twtest::assertionOf([&] { l_skew->centerPoint(); }),
            L"l_delta.IsTiny (on::Tolerance::Absolute())");
  ComponentUD* const l_valve = place(straight(L"Valves/Gate"));
  // The number of ports is checked before any geometry, so a two-port component fails on its
  // count.
  EXPECT_EQ(twtest::assertionOf([&] { l_valve->centerPoint(); }), L"a_ccs.size() == 3");
}

TEST_F(ComponentDataTest, NodePopulationsNestAndHoldTheirFamilies) {
  // Asking for the inner node also makes the nodes above it: "na" exists as its super without
  // having been asked for, and the later Get of "na" returns that same object.
  NodePopulation* const l_inner = NodePopulation::Get(xml::Path(L"na/nb", L'/'));
  EXPECT_EQ(l_inner->get_name(), L"ComponentNode:na/nb");
  ASSERT_TRUE(l_inner->get_super());
  EXPECT_EQ(l_inner->get_super()->get_name(), L"ComponentNode:na");
  EXPECT_EQ(l_inner->get_super()->get_super(), NodePopulation::Root());
  EXPECT_EQ(NodePopulation::Root()->get_name(), L"ComponentNode:");
  // The chain of supers goes on past the root to the population of all component data, so a node
  // inherits the attributes declared there.
  EXPECT_EQ(NodePopulation::Root()->get_super(), ComponentUD::Get_Population());
  EXPECT_EQ(NodePopulation::Get(xml::Path(L"na", L'/')), l_inner->get_super());
  // An empty path is refused; the root node is reached through Root() alone.
  EXPECT_EQ(twtest::assertionOf([] { NodePopulation::Get(xml::Path()); }), L"!p_path.empty()");

  NodePopulation const* const l_node = NodePopulation::Get(xml::Path(L"na", L'/'));
  // Membership goes by how the family name begins. "nab" starts with "na" and is in the node, even
  // without a slash after it; "bna" holds the same letters further on and is not.
  ComponentUD* const l_in = place(straight(L"nab"));
  ComponentUD* const l_out = place(straight(L"bna"));
  EXPECT_TRUE(l_node->contains<1>(l_in->get_owner()));
  EXPECT_FALSE(l_node->contains<1>(l_out->get_owner()));
  EXPECT_TRUE(NodePopulation::Root()->contains<1>(l_out->get_owner()));
  EXPECT_FALSE(l_node->contains<1>(a_doc.addPoint(ON_3dPoint(0, 0, 0))));
  // The template argument decides what happens to an object without component data: with 1 the
  // answer is false, with 0 the data is required and its absence fails the assertion.
  EXPECT_EQ(twtest::assertionOf([&] { l_node->contains<0>(a_doc.addPoint(ON_3dPoint(0, 0, 0))); }),
            L"l_ud");
}

TEST_F(ComponentDataTest, RelocatedValuesLiveInTheComponent) {
  // The family used below lies under this node, so the attributes declared here apply to its
  // components.
  NodePopulation* const l_node = NodePopulation::Get(xml::Path(L"RelocatedValves", L'/'));
  attribute::sdk::Attribute const* const l_maker = tw::component::io::declareComponentAttribute(
      attribute::sdk::io::Attribute(L"maker", boost::none, boost::none, boost::none, true,
                                    boost::none, boost::none),
      l_node);
  // The third argument is the default value. "rating" has one and "maker" has none, which
  // separates the two checks before anything is set.
  attribute::sdk::Attribute const* const l_rating = tw::component::io::declareComponentAttribute(
      attribute::sdk::io::Attribute(L"rating", boost::none, std::wstring(L"PN16"), boost::none,
                                    true, boost::none, boost::none),
      l_node);
  ::component::Component* const l_valve = straight(L"RelocatedValves/Ball");
  // Two placements of one component: a value set through either must be seen through the other,
  // since it is kept in the component and not in the user data.
  ComponentUD* const l_first = place(l_valve);
  ComponentUD* const l_second = place(l_valve);

  EXPECT_EQ(l_rating->valueString(l_first->get_owner()), L"PN16");  // the default
  // With neither a value nor a default, asking for the text throws NoValue and does not return an
  // empty string.
  EXPECT_THROW(l_maker->valueString(l_first->get_owner()), attribute::sdk::NoValue);
  attribute::sdk::BasicAttributeHolderClassId::Save();  // nothing posted: no question
  // Written through the first placement and read back through the second, then the other way round
  // for the rating, where the set value now hides the default.
  ASSERT_TRUE(l_maker->setValue(l_first->get_owner(), L"ACME"));
  ASSERT_TRUE(l_rating->setValue(l_second->get_owner(), L"PN40"));
  EXPECT_EQ(l_maker->valueString(l_second->get_owner()), L"ACME");
  EXPECT_EQ(l_rating->valueString(l_first->get_owner()), L"PN40");
  EXPECT_EQ(l_valve->get_attributeValue(L"maker"), L"ACME");
  // Posted once, for the components' kind.
  EXPECT_EQ(attribute::sdk::BasicAttributeHolderClassId::Posted().size(), 1u);
  EXPECT_EQ(attribute::sdk::BasicAttributeHolderClassId::Posted().count(
                attribute::sdk::AttributeHolderClassId<::component::Component>::_Instance()),
            1u);

  // No component data: the assertion, nothing set; data without component: no holder.
  CRhinoObject* const l_point = a_doc.addPoint(ON_3dPoint(0, 0, 0));
  // The assertion comes before any write, so the valve's earlier value is untouched, as the next
  // line checks.
  EXPECT_EQ(twtest::assertionOf([&] { l_maker->setValue(l_point, L"X"); }), L"l_ud");
  EXPECT_EQ(l_valve->get_attributeValue(L"maker"), L"ACME");
  // Here the data exists but names no component, so there is nowhere to keep a value:
  // MissingHolder, as distinct from NoValue, where the holder exists without a value.
  EXPECT_THROW(l_maker->valueString(place(nullptr)->get_owner()), attribute::sdk::MissingHolder);

  // A declaration with a formula or a description is refused.
  attribute::sdk::io::Formula const l_formula;
  // A default-made formula is enough: its mere presence in the declaration is refused, whatever it
  // holds.
  EXPECT_EQ(twtest::assertionOf([&] {
              tw::component::io::declareComponentAttribute(
                  attribute::sdk::io::Attribute(L"computed", boost::none, boost::none, boost::none,
                                                boost::none, boost::none, l_formula),
                  l_node);
            }),
            L"!p_attr.get_formula()");
}

TEST_F(ComponentDataTest, AttributesFileReadAndWrittenAgain) {
  ::component::Component* const l_50 = straight(L"FileValves/Ball");
  ::component::Component* const l_100 = straight(L"FileValves/Ball", 100, 80);
  // The pointer is not kept; the component is fetched further down by its id,
  // "FileValves/Gate/50".
  straight(L"FileValves/Gate");
  // The nodes declare attributes and the families give values. "rating" sits on the outer node and
  // "seat" on the inner one. The DN65-DN65 entry and the family "Nowhere/Family" match no
  // component of this test, and the file must load all the same.
  fs::path const l_file = write("in/attributes.xml",
                                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<components-attributes>\n"
                                "  <!-- per node of the family tree -->\n"
                                "  <node path=\"FileValves\">\n"
                                "    <attribute name=\"rating\" default=\"PN16\"/>\n"
                                "    <node path=\"Ball\">\n"
                                "      <attribute name=\"seat\"/>\n"
                                "    </node>\n"
                                "  </node>\n"
                                "  <family path=\"FileValves/Ball\">\n"
                                "    <diameters value=\"DN50-DN50\">\n"
                                "      <aster value=\"1_-1\">\n"
                                "        <attribute name=\"seat\" value=\"PTFE\"/>\n"
                                "      </aster>\n"
                                "    </diameters>\n"
                                "    <diameters value=\"DN65-DN65\"/>\n"
                                "  </family>\n"
                                "  <family path=\"Nowhere/Family\"/>\n"
                                "</components-attributes>\n");
  tw::component::io::loadComponentsAttributes(l_file);
  // A value reaches only the component whose family, diameters and aster all match. The other one
  // has the same family but ports of DN 80, so it gets nothing; in l_100, the 100 is the half
  // length and not the size.
  EXPECT_EQ(l_50->get_attributeValue(L"seat"), L"PTFE");
  EXPECT_TRUE(l_100->get_attributeValues().empty());  // another key list
  NodePopulation const* const l_ball = NodePopulation::Get(xml::Path(L"FileValves/Ball", L'/'));
  // get_attributes gives a node's own declarations: "seat" is found on the inner node and "rating"
  // on the outer one.
  ASSERT_EQ(l_ball->get_attributes().count(L"seat"), 1u);
  EXPECT_EQ(NodePopulation::Get(xml::Path(L"FileValves", L'/'))->get_attributes().count(L"rating"),
            1u);
  ComponentUD* const l_gate =
      place(::component::Component::Get_Instances().at(L"FileValves/Gate/50"));
  // "rating" is asked of the inner node, which does not declare it, and is found on the node
  // above. The gate has no value of its own, so the default from the file comes back.
  EXPECT_EQ(l_ball->get_attribute(L"rating", false)->valueString(l_gate->get_owner()), L"PN16");

  // Written again: definitions (not writable unless declared so), nodes, then the values.
  l_100->set_attributeValue(L"rating", L"PN40");
  // Only the folder is given; the file name is added by the save, and the full path is returned.
  fs::path const l_saved = tw::component::io::saveComponentsAttributes(folder() / "out");
  EXPECT_EQ(l_saved, folder() / "out" / "attributes.xml");
  std::string const l_text = twtest::fileBytes(l_saved);
  // The loaded file said nothing about writing, so both attributes come back with read-only="true"
  // spelled out. Indentation and line ends are compared too.
  EXPECT_NE(l_text.find("  <node path=\"FileValves\">\n"
                        "    <attribute name=\"rating\" default=\"PN16\" read-only=\"true\"/>\n"
                        "    <node path=\"Ball\">\n"
                        "      <attribute name=\"seat\" read-only=\"true\"/>\n"
                        "    </node>\n"
                        "  </node>\n"),
            std::string::npos)
      << l_text;
  EXPECT_NE(l_text.find("  <family path=\"FileValves/Ball\">\n"
                        "    <diameters value=\"DN50-DN50\">\n"
                        "      <aster value=\"1_-1\">\n"
                        "        <attribute name=\"seat\" value=\"PTFE\"/>\n"
                        "      </aster>\n"
                        "    </diameters>\n"),
            std::string::npos)
      << l_text;
  // This value was set in memory after loading, directly on the component, and is saved although
  // its attribute is marked read-only.
  EXPECT_NE(l_text.find("<attribute name=\"rating\" value=\"PN40\"/>"), std::string::npos);
  // Definitions must precede the values that use them. The checks above have already shown that
  // both texts are present, so real positions are compared here.
  EXPECT_LT(l_text.find("<node path=\"FileValves\">"), l_text.find("<family "));
}

TEST_F(ComponentDataTest, RefusedAttributesFiles) {
  // Gives the second row's family path a component to refer to.
  straight(L"Refused/Valve");
  // The body goes inside the root element and the message is the reason expected after the file
  // header. Rows that declare an attribute use a node of their own, so a declaration left by one
  // load cannot count as a duplicate in another.
  struct Row {
    char const* name;
    std::string body;  // inside the root element
    std::wstring message;
  } const l_rows[] = {
      {"unknown element", "<fruit/>",
       L"In the following context :\nnode: components-attributes\nnode: fruit\n\n\n"
       L"Unexpected node 'fruit'."},
      {"family child", "<family path=\"Refused/Valve\"><component/></family>",
       L"In the following context :\nnode: components-attributes\nnode: family\n\n\n"
       L"Unexpected node 'component' (instead of 'diameters')."},
      {"unknown stereotype",
       "<node path=\"RefusedA\"><attribute name=\"tag\" stereotype=\"nope\"/></node>",
       L"In the following context :\nnode: components-attributes\nnode: node\n\n\n"
       L"Unknown stereotype: 'nope'"},
      {"unknown type", "<node path=\"RefusedD\"><attribute name=\"tag\" type=\"colour\"/></node>",
       L"In the following context :\nnode: components-attributes\nnode: node\n\n\n"
       L"Unknown type: 'colour'"},
      {"twice on one node",
       "<node path=\"RefusedB\"><attribute name=\"tag\"/><attribute name=\"tag\"/></node>",
       L"Duplicate attributes found:\n\tComponentNode:RefusedB\n\t\ttag"},
      {"unexpected field",
       "<node path=\"RefusedC\"><attribute name=\"tag\" colour=\"red\"/></node>",
       L"Unexpected fields:"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Each row writes to a folder of its own, named after the row, as the file name is the same
    // for all.
    fs::path const l_file =
        write(std::string(l_row.name) + "/attributes.xml",
              "<components-attributes>" + l_row.body + "</components-attributes>");
    try {
      tw::component::io::loadComponentsAttributes(l_file);
      // Reached only when the load did not throw. Another type of exception is not caught here and
      // fails the test by itself.
      ADD_FAILURE() << "loaded";
    } catch (attribute::sdk::io::LoadingError const& l_error) {
      std::wstring const l_head = L"Error while parsing file '" + l_file.wstring() + L"'.\n";
      // Only the head is compared exactly. substr accepts a message shorter than the head, so such
      // a case fails the comparison and does not throw.
      EXPECT_EQ(l_error.a_message.substr(0, l_head.size()), l_head);
      // After the context, the reason names its place: the element's line.
      std::wstring l_message = l_row.message;
      std::size_t const l_context = l_message.find(L"\n\n\n");
      if (l_context != std::wstring::npos)
        l_message.insert(l_context + 3, L"Error in file '" + l_file.wstring() + L"' at line 1: ");
      EXPECT_NE(l_error.a_message.find(l_message), std::wstring::npos)
          << std::string(l_error.a_message.begin(), l_error.a_message.end());
    }
  }
  // No root element: named with the file; a missing or malformed file is only alerted.
  fs::path const l_rootless = write("rootless/attributes.xml", "<attributes/>");
  try {
    tw::component::io::loadComponentsAttributes(l_rootless);
    ADD_FAILURE() << "loaded";
  } catch (attribute::sdk::io::LoadingError const& l_error) {
    // Here the whole message is compared: there is no element yet, so neither a context nor a line
    // is given.
    EXPECT_EQ(l_error.a_message, L"Error while parsing file '" + l_rootless.wstring() +
                                     L"'.\nit has no element 'components-attributes'.");
  }
  // A file that does not exist and one whose elements are never closed both return normally,
  // unlike the refused contents above.
  EXPECT_NO_THROW(tw::component::io::loadComponentsAttributes(folder() / "none.xml"));
  EXPECT_NO_THROW(tw::component::io::loadComponentsAttributes(
      write("bad/attributes.xml", "<components-attributes><node>")));
}

TEST_F(ComponentDataTest, FormerBlocksChunkReadAndDropped) {
  // A valid component record to put after the entries. Making its component before the count is
  // taken keeps it out of the comparison at the end of the test.
  tw::component::io::Component const l_record(*straight(L"Valves/Old"));
  std::size_t const l_components = ::component::Component::Get_Instances().size();
  // What a row must lead to: the chunk passed over, its version refused by an assertion, a value
  // that cannot be read, or a chunk that is not where one is expected.
  enum Outcome { skipped, refused, readError, chunkError };
  struct Row {
    char const* name;
    int major, minor;
    // A count of 0 has a special use: the chunk then announces one entry and holds none, which
    // makes the "entry short" row.
    int entries;   // -1: no count
    bool records;  // each entry followed by a record
    Outcome outcome;
  } const l_rows[] = {
      {"1.0: entries of a text and an int", 1, 0, 2, false, skipped},
      {"1.1: entries with their records", 1, 1, 1, true, skipped},
      {"1.2: entries with their records", 1, 2, 2, true, skipped},
      {"1.3: empty", 1, 3, -1, false, skipped},
      {"1.4: empty", 1, 4, -1, false, skipped},
      {"1.4 holding bytes: left unread", 1, 4, 3, false, skipped},
      {"1.5 refused", 1, 5, -1, false, refused},
      {"2.0 refused", 2, 0, -1, false, refused},
      {"0.4 refused", 0, 4, -1, false, refused},
      {"1.0 without its count", 1, 0, -1, false, readError},
      {"1.0 with an entry short", 1, 0, 0, false, readError},
      {"1.2 without an entry's record", 1, 2, 1, false, chunkError},
      {"no chunk", 0, 0, -1, false, chunkError},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::MemoryArchive l_archive;
    io::WriteBinaryArchive l_out(l_archive);
    // The row is recognised by its name, so renaming it would give it a chunk of version 0.0 and
    // another outcome.
    if (std::string(l_row.name) != "no chunk") {
      // The chunk is closed when l_chunk goes out of scope at the end of this block. The marker
      // must therefore be written after the block, or it would become part of the chunk.
      io::WriteChunk const l_chunk(l_out, io::Version(l_row.major, l_row.minor));
      if (l_row.entries >= 0) {
        // "short": a count of one and no entry.
        l_out.write(static_cast<std::size_t>(std::max(l_row.entries, 1)));
        for (int l_i = 0; l_i < l_row.entries; ++l_i) {
          l_out.write(std::wstring(L"Valves/Old/ND50-ND50-1_-1"));
          l_out.write(l_i);
          // Only some versions expect a record here. A 1.2 chunk with an entry but no record makes
          // the reader look for a chunk that is not there.
          if (l_row.records) l_record.write(l_out);
        }
      }
    }
    // Written right behind the chunk. Reading 77 back shows that the skip stopped exactly at the
    // chunk's end; in the row "1.4 holding bytes" this holds even with three unread entries left
    // inside.
    int const l_marker = 77;
    l_out.write(l_marker);

    // A second archive over the same bytes, read from their start.
    pf::MemoryArchive l_bytes(l_archive.bytes());
    io::ReadBinaryArchive l_in(l_bytes);
    switch (l_row.outcome) {
      case skipped: {
        tw::component::Model::SkipBlocksChunk(l_in);
        int l_next = 0;
        l_in.read(l_next);
        EXPECT_EQ(l_next, l_marker);  // the archive is after the chunk
        break;
      }
      case refused:
        // The versions outside 1.0 to 1.4 that the rows try fail this check: a later minor, a
        // later major and an earlier one.
        EXPECT_EQ(twtest::assertionOf([&] { tw::component::Model::SkipBlocksChunk(l_in); }),
                  L"l_chunk.get_version() == ::io::Version()");
        break;
      case readError:
        // The chunk ends before the count, or before the entry that the count announced, so
        // reading a plain value fails.
        EXPECT_THROW(tw::component::Model::SkipBlocksChunk(l_in), io::ReadError);
        break;
      case chunkError:
        // A chunk was expected and something else, or nothing, was found: the missing record
        // inside the 1.2 chunk, or the bare marker where the outer chunk should begin.
        EXPECT_THROW(tw::component::Model::SkipBlocksChunk(l_in), io::ReadChunkError);
        break;
    }
  }
  // Records inside the old chunk are read only to get past them; no component is filed for them.
  EXPECT_EQ(::component::Component::Get_Instances().size(), l_components);  // nothing made
}

// Components moved or removed with their shape files, in a components folder of the test.
class ComponentFilesTest : public ComponentDataTest {
 protected:
  // componentsFolder() gives access to a setting shared by the whole library, so the old value is
  // kept and the test's own folder put in its place.
  void SetUp() override {
    ComponentDataTest::SetUp();
    a_savedFolder = tw::componentsFolder();
    tw::componentsFolder() = folder() / "components";
  }
  // The reverse of SetUp: the definitions are cleared while the test's folder is still set and the
  // families still exist, then the folder is restored and the base class cleans up.
  void TearDown() override {
    tw::component::Model::Clear();
    tw::componentsFolder() = a_savedFolder;
    ComponentDataTest::TearDown();
  }
  // The component's shape file, written with the text.
  fs::path shape(::component::Component const* p, std::string const& p_text) {
    // The path depends on the component's present family, so the file must be written before a
    // move, and the path kept by callers who want to look at the old place afterwards.
    fs::path const l_file = tw::component::Model::FilePath(*p);
    fs::create_directories(l_file.parent_path());
    twtest::writeBytes(l_file, p_text);
    return l_file;
  }
  // A definition of the document registered for the component.
  void define(::component::Component const* p) {
    // The definition is named by the component's id, holds a single point, and is then registered
    // under its index.
    ON_InstanceDefinition l_settings;
    l_settings.SetName(p->get_id().c_str());
    ON_SimpleArray<CRhinoObject const*> l_objects;
    l_objects.Append(a_doc.addPoint(ON_3dPoint(0, 0, 0)));
    int const l_index =
        a_doc.instanceDefinitionTable().AddInstanceDefinition(l_settings, l_objects);
    // The table gives a negative index when it refuses the definition. A failure leaves only this
    // helper, before anything is registered.
    ASSERT_GE(l_index, 0);
    tw::component::Model::Register(*p, l_index);
  }
  bool defined(::component::Component const* p) {
    return tw::component::Model::Has_Definition(p->get_id(), a_doc);
  }
  // Whether the trace (alerts are traced) holds the text. Each test runs in its own process,
  // whose trace file is the test's.
  static bool traced(std::string const& p_text) {
    return twtest::fileBytes(logging::trace::File::FilePath()).find(p_text) != std::string::npos;
  }
  // A dressed component of the family: p between two copies of itself.
  static ::component::Component* dressedOf(::component::Component* p,
                                           std::wstring const& p_family) {
    // The copies are 200 to each side. For ports at -89 and +89, the left copy ends at -111 and
    // faces p's port at -89, and the right one begins at 111. Parts count as 0 left, 1 right, 2
    // for p itself; each link joins a part and port to another, and the outer ports at -289 and
    // +289 stay free.
    ON_Xform l_left, l_right;
    l_left.Translation(ON_3dVector(-200, 0, 0));
    l_right.Translation(ON_3dVector(200, 0, 0));
    ::component::DressedInfo const l_dressing(
        p, {{p, l_left}, {p, l_right}}, {{{0, 1}, {2, 0}}, {{1, 0}, {2, 1}}}, {{0, 0}, {1, 1}});
    return new ::component::Component(::component::Family::Get_Instance(p_family),
                                      l_dressing.circles(), l_dressing,
                                      ON_UnitSystem(ON::millimeters), p_family + L"/d");
  }

  fs::path a_savedFolder;
};

TEST_F(ComponentFilesTest, ChangeFamilyMovesTheComponentAndItsShape) {
  using tw::component::io::changeFamily;
  ::component::Component* const l_valve = straight(L"Move/Old");
  // The id does not change with the family, while the object may be replaced. The moved component
  // is therefore looked up by this id and not through the old pointer.
  std::wstring const l_id = l_valve->get_id();
  fs::path const l_oldFile = shape(l_valve, "shape");
  define(l_valve);
  // Moving a component to the family it is already in does nothing and returns false; its
  // definition stays.
  EXPECT_FALSE(changeFamily(L"Move/Old", l_valve));
  EXPECT_TRUE(defined(l_valve));

  // Placed in the document: refused, nothing made.
  ComponentUD* const l_placed = place(l_valve);
  EXPECT_FALSE(changeFamily(L"Move/New", l_valve));
  EXPECT_TRUE(
      traced("At least one chosen component is used in the current document. Command canceled."));
  // The refusal comes before the target family is made, so no empty family is left behind.
  EXPECT_FALSE(::component::Family::Has_Instance(L"Move/New"));
  // Takes the placement away, so that the next refusal can only come from the dressed component.
  l_placed->detach();

  // A part of a dressed component: refused, its users listed.
  ::component::Component* const l_dressed = dressedOf(l_valve, L"Move/Dressed");
  EXPECT_FALSE(changeFamily(L"Move/New", l_valve));
  EXPECT_TRUE(traced("The component 'Move/Old/" + fs::path(l_valve->idString()).string() +
                     "' won't be moved as it is used by the following components:\n\t- "
                     "Move/Dressed/"));
  EXPECT_FALSE(::component::Family::Has_Instance(L"Move/New"));
  // The component cannot be removed while another one is built from it; the dressed one must go
  // first, as on the next line.
  EXPECT_EQ(twtest::assertionOf([&] { tw::component::Model::Remove(l_valve); }),
            L"!p->has_client()");
  tw::component::Model::Remove(l_dressed);  // its family goes with it
  EXPECT_FALSE(::component::Family::Has_Instance(L"Move/Dressed"));

  ASSERT_TRUE(changeFamily(L"Move/New", l_valve));
  // The family lost its only component and is removed with it.
  EXPECT_FALSE(::component::Family::Has_Instance(L"Move/Old"));
  ::component::Component const* const l_moved = ::component::Component::Get_Instances().at(l_id);
  // The name follows the family while the id stays "Move/Old/50", so the two no longer match after
  // a move.
  EXPECT_EQ(l_moved->get_name(), L"Move/New");
  // The list holds pointers to non-const components, hence the cast. The moved component must be
  // its only entry.
  EXPECT_EQ(::component::Family::Get_Instance(L"Move/New")->itemList(),
            std::list<::component::Component*>{const_cast<::component::Component*>(l_moved)});
  EXPECT_FALSE(fs::exists(l_oldFile));
  // The definition made from the old place is no longer registered, although the shape was carried
  // over unchanged.
  EXPECT_FALSE(defined(l_moved));
  EXPECT_EQ(twtest::fileBytes(tw::component::Model::FilePath(*l_moved)), "shape");

  // Into a family that files a component of the same key: refused before any change.
  ::component::Component* const l_twin = straight(L"Move/Twin", 120);
  // The twin is longer but has the same sizes and aster as the moved component, so its key is
  // already taken in "Move/New". Had the copy come before the key check, "twin" would have
  // overwritten "shape".
  fs::path const l_twinFile = shape(l_twin, "twin");
  EXPECT_THROW(changeFamily(L"Move/New", l_twin), ::component::ComponentAlreadyExisting);
  EXPECT_EQ(twtest::fileBytes(tw::component::Model::FilePath(*l_moved)), "shape");
  EXPECT_EQ(twtest::fileBytes(l_twinFile), "twin");
  EXPECT_EQ(l_twin->get_name(), L"Move/Twin");

  // No shape file: the copy fails, the family it made is gone, the component stays.
  ::component::Component* const l_bare = straight(L"Move/Bare", 89, 80);
  // No shape was written for this component. Its size, DN 80, is free in every target used below,
  // so it is the copy that fails and not the key check.
  EXPECT_THROW(changeFamily(L"Move/Elsewhere", l_bare), io::copy_error);
  EXPECT_FALSE(::component::Family::Has_Instance(L"Move/Elsewhere"));
  EXPECT_EQ(l_bare->get_name(), L"Move/Bare");
  // Into an existing family, a file already at the new path is not the move's to remove.
  fs::path const l_stray = tw::component::Model::FilePath(l_bare->idString(), L"Move/New");
  twtest::writeBytes(l_stray, "stray");
  // The copy fails again for want of a source, but family and file were there beforehand. Undoing
  // the move must remove only what the move itself made.
  EXPECT_THROW(changeFamily(L"Move/New", l_bare), io::copy_error);
  EXPECT_EQ(twtest::fileBytes(l_stray), "stray");
  EXPECT_TRUE(::component::Family::Has_Instance(L"Move/New"));
}

TEST_F(ComponentFilesTest, FamilyRemovedWithItsFilesAndDefinitions) {
  ::component::Component* const l_parts[] = {straight(L"Gone/A"), straight(L"Gone/A", 89, 80),
                                             straight(L"Gone/B"), straight(L"Kept")};
  // The paths are kept because they are derived from the components, which may be gone when the
  // files are checked.
  std::vector<fs::path> l_files;
  for (::component::Component* const l_part : l_parts) {
    l_files.push_back(shape(l_part, "shape"));
    define(l_part);
  }
  // The first two parts share this family, so one call must remove both. The second call takes
  // "Gone/B", and "Kept" is left as the control.
  tw::component::Model::RemoveFamily(l_parts[0]->get_family());
  tw::component::Model::RemoveFamily(l_parts[2]->get_family());
  for (int l_i = 0; l_i < 3; ++l_i) {
    SCOPED_TRACE(l_i);
    EXPECT_FALSE(fs::exists(l_files[l_i]));
  }
  EXPECT_FALSE(::component::Family::Has_Instance(L"Gone/A"));
  EXPECT_FALSE(::component::Family::Has_Instance(L"Gone/B"));
  EXPECT_TRUE(fs::exists(l_files[3]));
  EXPECT_TRUE(defined(l_parts[3]));

  // Undone with the transaction: the family files its component again, the file stays.
  {
    // Nothing commits the transaction, so leaving the block undoes what happened inside. The
    // family is empty only within it; afterwards component, file and definition are all as before.
    tw::component::io::Transaction const l_transaction;
    tw::component::Model::RemoveFamily(l_parts[3]->get_family());
    EXPECT_TRUE(l_parts[3]->get_family()->empty());
  }
  EXPECT_EQ(l_parts[3]->get_family()->itemList().size(), 1u);
  EXPECT_TRUE(fs::exists(l_files[3]));
  EXPECT_TRUE(defined(l_parts[3]));

  // A shape path that cannot be removed: the error before anything changes.
  ::component::Component* const l_stuck = straight(L"Stuck");
  fs::path const l_path = tw::component::Model::FilePath(*l_stuck);
  // A folder with something in it stands where the shape file should be, and filesystem removal
  // refuses a folder that is not empty.
  fs::create_directories(l_path / "inside");
  define(l_stuck);
  EXPECT_THROW(tw::component::Model::RemoveFamily(l_stuck->get_family()), fs::filesystem_error);
  // The file error came first, so the definition is still registered and the component still
  // filed: a failed removal leaves the family whole.
  EXPECT_TRUE(defined(l_stuck));
  EXPECT_EQ(l_stuck->get_family()->itemList().size(), 1u);
  EXPECT_TRUE(fs::exists(l_path / "inside"));
}

}  // namespace
}  // namespace tubewright_test
