// Component elbow classes of the "elbow" stereotype, their angles and components, and the
// placement of component elbows.
#include <cmath>
#include <iterator>

#include <settingskit/actualOptions.h>
#include <boost/make_shared.hpp>

#include <platform/rhino.h>
#include "../support/Assertion.h"
#include "../support/SampleComponents.h"
#include "CatalogConfiguration.h"
#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "ObjectLinks.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/ElbowComponent.h"
#include "component/Family.h"
#include "component/Model.h"
#include "elbow/ComponentClass.h"
#include "elbow/ComponentElbow.h"
#include "elbow/DirectionController.h"
#include "fixture.h"
#include "hostkit/Doc.h"
#include "nominalSize/Units.h"

namespace tubewright_test {
namespace component_elbow_test {
namespace {

using pipingStandard::elbow::Position;
using tw::elbow::ComponentClass;
using tw::elbow::ComponentElbow;
// Keyed by family name, while the registry in pipingStandard::elbow::Class is keyed by id, here
// "Component:" followed by the family name. A class stands in both, so the tests look for it in
// both.
typedef ComponentClass::Extension::FamilyRegistry FamilyRegistry;

double const g_pi = 3.141592653589793;
// Degrees times this give the radians that the elbow classes take; it is also one degree as an
// angle, the fixture's angle tolerance.
double const g_degree = g_pi / 180.0;

// Components are made through sample(), which also gives the stereotype to those that qualify and
// thereby creates or extends the elbow class of their family. The classes refer to components that
// the families own, so setting up and taking down follow a fixed order.
class ComponentElbowTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    ON_3dmUnitsAndTolerances l_settings;
    l_settings.m_absolute_tolerance = 0.01;
    // The lookups of components by bend angle match within this one degree: 90.5 finds the 90
    // degree elbow, while 60 finds neither 45 nor 90.
    l_settings.m_angle_tolerance = g_degree;
    actualOptions::Tolerance::Set(l_settings);
    tw::registerLinkClassIds();
  }
  // The stereotypes go first, while the components still exist: removing the last one of a family
  // deletes that family's elbow class. Only then may the families delete the components.
  void TearDown() override {
    tw::releaseLinkClassIds();
    // The families delete their components.
    for (::component::Component* l_component : a_components) l_component->clear_stereotypes();
    ::component::Family::Clear_Instances();
    // The pointers in a_components dangle from here on. Nothing reads them again, since each test
    // gets a fixture of its own.
    pipingStandard::elbow::Class::Registry::Clear_Instances();
    StandardsTest::TearDown();
  }
  // A component of the sample (by its name), of the "elbow" stereotype when it qualifies.
  ::component::Component* sample(std::string const& p_name, std::wstring const& p_id) {
    // The first sample of that name is used and the search ends there.
    for (twtest::SampleComponent const& l_sample : twtest::sampleComponents()) {
      if (l_sample.name != p_name) continue;
      // One circle per port, in the sample's order; the port's centre is the plane's origin and
      // its normal the plane's normal.
      std::list<nominalSize::Circle> l_circles;
      for (twtest::SamplePort const& l_port : l_sample.ports)
        l_circles.push_back(
            nominalSize::Circle(ON_Plane(l_port.centre, l_port.normal), dn(l_port.dn)));
      // Copied character by character into a wide string below, which is right for plain ASCII
      // family names.
      std::string const l_family = l_sample.family;
      ::component::Component* const l_component = new ::component::Component(
          ::component::Family::Get_Instance(std::wstring(l_family.begin(), l_family.end())),
          l_circles, ON_UnitSystem(ON::millimeters), p_id);
      // The list does not own the component, its family does; it is kept only so that TearDown can
      // detach the stereotype.
      a_components.push_back(l_component);
      // Adding the stereotype is the step that makes the family's elbow class, or adds the angle
      // to the class it already has. A component that does not qualify, such as a valve, is
      // returned without it.
      if (tw::extend::ElbowComponent::Get().isSatisfiedBy(l_component))
        l_component->add_stereotype(&tw::extend::ElbowComponent::Get());
      return l_component;
    }
    // Reached only when no sample has the name; the failure does not stop the test, and the caller
    // gets null.
    ADD_FAILURE() << p_name;
    return nullptr;
  }
  // Uses find, so a family without an elbow class gives null; the tests rely on that to see that a
  // class is gone. The cast is needed because the registry holds pointers to a base type.
  static ComponentClass* classOf(std::wstring const& p_family) {
    auto const& l_classes = FamilyRegistry::Get_Instances();
    auto const l_it = l_classes.find(p_family);
    return l_it == l_classes.end() ? nullptr : static_cast<ComponentClass*>(l_it->second);
  }
  // A position at P whose directions make the bend angle (degrees) in the xy plane.
  static boost::shared_ptr<Position> position(ON_3dPoint const& p, double p_angle,
                                              double p_length = 1.0) {
    // For 90 degrees the directions are (p_length, 0, 0) and (0, 1, 0); for 0 both point along x,
    // a straight vertex. The length applies to the first direction only, which lets a test show
    // that it does not affect the angle.
    double const l_a = p_angle * g_degree;
    return boost::make_shared<Position>(p, ON_3dVector(p_length, 0, 0), p,
                                        ON_3dVector(std::cos(l_a), std::sin(l_a), 0));
  }
  std::list<::component::Component*> a_components;
};

// Follows one class from the first elbow of its family to the removal of the last one.
TEST_F(ComponentElbowTest, TheStereotypeMakesOneClassPerFamily) {
  ::component::Component* const l_90 = sample("long-radius 90 degree elbow DN 50", L"lr90");
  ::component::Component* const l_45 = sample("long-radius 45 degree elbow DN 50", L"lr45");
  // Same size and angle as the first elbow but another family, so it gets a class of its own and
  // leaves the long-radius one alone.
  sample("short-radius 90 degree elbow DN 50", L"sr90");
  ::component::Component* const l_valve = sample("flanged gate valve DN 50 class 150", L"v");
  // The valve also has two ports, so the number of ports alone does not make an elbow.
  EXPECT_FALSE(l_valve->owns_stereotype(&tw::extend::ElbowComponent::Get()));
  EXPECT_DOUBLE_EQ(tw::extend::ElbowComponent::Get().angle(l_90), g_pi / 2);

  ComponentClass* const l_class = classOf(L"Elbows/LR");
  ASSERT_TRUE(l_class);
  EXPECT_EQ(l_class->id(), L"Component:Elbows/LR");
  EXPECT_EQ(pipingStandard::elbow::Class::Registry::Get_Instance(L"Component:Elbows/LR"), l_class);
  EXPECT_TRUE(classOf(L"Elbows/SR"));
  EXPECT_FALSE(classOf(L"Valves/Gate150"));
  EXPECT_TRUE(l_class->has(dn(50)));
  EXPECT_FALSE(l_class->has(dn(80)));
  // Two elbows of one size give a single key; their angles are told apart in the angle catalog
  // below.
  EXPECT_EQ(l_class->keys(), std::list<nominalSize::Key>{dn(50)});
  // A reference to the class's own map, not a copy: the counts further down see the removal of the
  // 45 degree elbow through it.
  tw::AngleMap const& l_angles = *l_class->angleCatalog(dn(50))->a_items;
  ASSERT_EQ(l_angles.size(), 2u);
  // The keys are degrees as float and the values radians, so 45.0f leads to pi / 4.
  EXPECT_NEAR(l_angles.at(45.0f), g_pi / 4, 1e-12);
  EXPECT_NEAR(l_angles.at(90.0f), g_pi / 2, 1e-12);
  // A size the class lacks throws here, where has() merely answers false.
  EXPECT_THROW(l_class->angleCatalog(dn(80)), TW_error::TW_Exception);
  EXPECT_EQ(l_class->pipeClass(), nullptr);
  EXPECT_TRUE(l_class->acceptsPipeClass(nullptr));

  // The tangent length is the corner-to-port distance of the bend's component.
  EXPECT_NEAR(l_class->tangentLength(dn(50), 0.0), 76.0, 1e-9);
  // The second argument is the cosine of the bend angle: 0 is 90 degrees and gives 76, cos 45
  // gives 35. A cosine of 1 is a straight run, which has length 0 although no component has that
  // angle.
  EXPECT_NEAR(l_class->tangentLength(dn(50), std::cos(g_pi / 4)), 35.0, 1e-9);
  EXPECT_EQ(l_class->tangentLength(dn(50), 1.0), 0.0);

  // Removing the stereotype from one component takes its angle only; the last deletes the class.
  l_45->remove_stereotype(&tw::extend::ElbowComponent::Get());
  // An ASSERT, because the checks after it use l_class and l_angles, which would dangle had the
  // class been deleted.
  ASSERT_EQ(classOf(L"Elbows/LR"), l_class);
  EXPECT_EQ(l_class->keys(), std::list<nominalSize::Key>{dn(50)});
  EXPECT_EQ(l_angles.count(45.0f), 0u);
  EXPECT_EQ(l_angles.count(90.0f), 1u);
  EXPECT_EQ(l_class->component(dn(50), g_pi / 2), l_90);
  // The size is still known but its 45 degree entry is gone, so the search by angle ends in this
  // assertion.
  EXPECT_EQ(twtest::assertionOf([&] { l_class->component(dn(50), g_pi / 4); }),
            L"l_it != a_componentsByRad.end()");
  // This deletes the class, so l_class and l_angles must not be used any more; the remaining
  // checks ask the registries.
  l_90->remove_stereotype(&tw::extend::ElbowComponent::Get());
  EXPECT_FALSE(classOf(L"Elbows/LR"));
  EXPECT_EQ(pipingStandard::elbow::Class::Registry::Get_Instances().count(L"Component:Elbows/LR"),
            0u);
}

// Looks up components by size and angle, first one at a time and then as the sets of sizes and
// angles a pipeline would ask for.
TEST_F(ComponentElbowTest, ComponentOfABendAngle) {
  ::component::Component* const l_90 = sample("long-radius 90 degree elbow DN 50", L"lr90");
  ::component::Component* const l_45 = sample("long-radius 45 degree elbow DN 50", L"lr45");
  ComponentClass& l_class = *classOf(L"Elbows/LR");
  struct Row {
    char const* name;
    double angle;  // degrees
    ::component::Component* expected;
  } const l_rows[] = {
      {"exact", 90.0, l_90},
      {"half a tolerance above", 90.5, l_90},
      {"just inside below", 45.0 - 0.99, l_45},
  };
  // The differences from the nearest elbow are 0, 0.5 and 0.99 degrees, all below the tolerance of
  // one.
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_class.component(dn(50), l_row.angle * g_degree), l_row.expected);
  }
  // 60 degrees is 15 away from the nearest elbow. The next two fail for a nearly straight bend and
  // for a size the class lacks.
  EXPECT_THROW(l_class.component(dn(50), 60 * g_degree), TW_error::TW_Exception);
  EXPECT_THROW(l_class.component(dn(50), 0.5 * g_degree), TW_error::TW_Exception);
  EXPECT_THROW(l_class.component(dn(80), g_pi / 2), TW_error::TW_Exception);

  // A whole tolerance above the right angle, 91 degrees, is still accepted; pi / 3, 60 degrees, is
  // not.
  pipingStandard::elbow::Class::KeysAndAngles const l_within{{dn(50), {g_pi / 2 + g_degree}}};
  pipingStandard::elbow::Class::KeysAndAngles const l_outside{{dn(50), {g_pi / 3}}};
  // A size with no angles asks for the size alone: DN 50 passes and DN 80 fails. An empty map asks
  // for nothing and passes.
  pipingStandard::elbow::Class::KeysAndAngles const l_emptySet{{dn(50), {}}};
  pipingStandard::elbow::Class::KeysAndAngles const l_otherSize{{dn(80), {}}};
  EXPECT_TRUE(l_class.acceptsKeys(l_within));
  EXPECT_FALSE(l_class.acceptsKeys(l_outside));
  EXPECT_TRUE(l_class.acceptsKeys(l_emptySet));
  EXPECT_FALSE(l_class.acceptsKeys(l_otherSize));
  EXPECT_TRUE(l_class.acceptsKeys({}));

  // A straight vertex fails before any lookup.
  EXPECT_THROW(tw::elbow::positionAngle(*position(ON_3dPoint(0, 0, 0), 0.0)),
               TW_error::TW_Exception);
  // The first direction has length 5 and the second length 1, so the angle must not depend on the
  // lengths.
  EXPECT_NEAR(tw::elbow::positionAngle(*position(ON_3dPoint(0, 0, 0), 45.0, 5.0)), g_pi / 4, 1e-12);
}

// The expected ends come from the vertex and the tangent length alone: with the vertex at (10, 20,
// 30) they are (-66, 20, 30) and (10, 96, 30).
TEST_F(ComponentElbowTest, PlacementOfARightAngleElbow) {
  ::component::Component* const l_90 = sample("long-radius 90 degree elbow DN 50", L"lr90");
  ComponentClass& l_class = *classOf(L"Elbows/LR");
  ON_3dPoint const l_p(10, 20, 30);
  // The first direction has length 5; the end must still lie 76 from the vertex, so the placement
  // has to normalise it.
  boost::shared_ptr<Position> const l_position = position(l_p, 90.0, 5.0);
  ComponentElbow l_elbow(l_class, l_90, l_position, nullptr);
  double const t = 76.0;
  EXPECT_NEAR(l_elbow.firstEnd().DistanceTo(l_p - t * ON_3dVector(1, 0, 0)), 0.0, 1e-9);
  EXPECT_NEAR(l_elbow.secondEnd().DistanceTo(l_p + t * ON_3dVector(0, 1, 0)), 0.0, 1e-9);
  // A determinant of 1 excludes both scaling and a mirrored elbow.
  EXPECT_NEAR(l_elbow.transform().Determinant(), 1.0, 1e-12);
  EXPECT_EQ(l_elbow.firstDirection(), ON_3dVector(5, 0, 0));  // as stored
  EXPECT_EQ(l_elbow.a_curvedPipe, l_class.curvedPipe(dn(50)));

  // Moving the vertex moves both ends by the same vector, in the shared position too.
  ON_3dPoint const l_first = l_elbow.firstEnd();
  // Both ends are copied before the move, since the elbow's answers change with its position.
  ON_3dPoint const l_second = l_elbow.secondEnd();
  l_elbow.setVertex(l_p + ON_3dVector(1, 2, 3));
  EXPECT_NEAR(l_elbow.firstEnd().DistanceTo(l_first + ON_3dVector(1, 2, 3)), 0.0, 1e-9);
  EXPECT_NEAR(l_elbow.secondEnd().DistanceTo(l_second + ON_3dVector(1, 2, 3)), 0.0, 1e-9);
  // The elbow writes through to the position it was given, so anyone sharing that position sees
  // the new vertex.
  EXPECT_EQ(l_position->a_vertex.value(), l_p + ON_3dVector(1, 2, 3));
  // Turning the second direction to the other side mirrors nothing: still a rotation.
  l_elbow.setSecondDirection(ON_3dVector(0, -1, 0));
  EXPECT_NEAR(l_elbow.transform().Determinant(), 1.0, 1e-12);
  EXPECT_NEAR(l_elbow.secondEnd().DistanceTo(l_p + ON_3dVector(1, 2, 3) - t * ON_3dVector(0, 1, 0)),
              0.0, 1e-9);
  // An unfit position fails on the next read, and in the constructor.
  l_elbow.setSecondDirection(ON_3dVector(0, 0, 0));
  // The setter accepts the zero vector; the failure comes only when an end is read and the angle
  // is needed.
  EXPECT_THROW(l_elbow.firstEnd(), TW_error::TW_Exception);
  boost::shared_ptr<Position> const l_zero = boost::make_shared<Position>(
      l_p, ON_3dVector(1, 0, 0), l_p + ON_3dVector(0, 0, 0), ON_3dVector(0, 1, 0));
  // Zeroed after the position has been made, so the exception expected below can come only from
  // the elbow's constructor.
  l_zero->a_secondDirection.set(ON_3dVector(0, 0, 0));
  EXPECT_THROW(ComponentElbow(l_class, l_90, l_zero, nullptr), TW_error::TW_Exception);
}

TEST_F(ComponentElbowTest, ComponentClassControllersAreDiscrete) {
  sample("long-radius 90 degree elbow DN 50", L"lr90");
  ComponentClass& l_class = *classOf(L"Elbows/LR");
  // These variables are declared before the controller and so outlive it, even if it keeps
  // references to them.
  deducedVariable::s<ON_3dVector> const l_direction(ON_3dVector(1, 0, 0));
  deducedVariable::s<pipingStandard::elbow::PipelineVertex*> const l_vertex(nullptr);
  deducedVariable::s<double> const l_free(100.0);
  deducedVariable::s<nominalSize::Key> const l_key(dn(50));
  hostkit::Doc* const l_doc = reinterpret_cast<hostkit::Doc*>(&l_class);
  std::unique_ptr<pipingStandard::elbow::DirectionController> const l_controller(
      l_class.makeDirectionController(l_direction, l_vertex, l_free, true, l_key, *l_doc));
  // Only the kind of controller is checked; it is not asked for a direction.
  EXPECT_TRUE(dynamic_cast<pipingStandard::elbow::DiscreteDC*>(l_controller.get()));
}

// Takes one definition through registering, placing, deleting and restoring, then tries imports
// that must fail. The steps build on each other through the static registry in Model, so their
// order matters.
TEST_F(ComponentElbowTest, BlockDefinitionsOfTheDocument) {
  typedef tw::component::Model Model;
  ::component::Component* const l_90 = sample("long-radius 90 degree elbow DN 50", L"lr90");
  CRhinoDoc l_host;
  hostkit::Doc l_doc(l_host);
  ON_InstanceDefinition l_settings;
  l_settings.SetName(L"LR90");
  l_settings.SetUnitSystem(ON_UnitSystem(ON::millimeters));
  ON_SimpleArray<CRhinoObject const*> l_objects;
  l_objects.Append(l_doc.addPoint(ON_3dPoint(0, 0, 0)));
  int const l_index = l_doc.instanceDefinitionTable().AddInstanceDefinition(l_settings, l_objects);
  ASSERT_GE(l_index, 0);

  // The definition is in the document already, but Model knows it only once its index is
  // registered.
  EXPECT_FALSE(Model::Has_Definition(l_90->get_id(), l_doc));
  Model::Register(*l_90, l_index);
  EXPECT_TRUE(Model::Has_Definition(l_90->get_id(), l_doc));
  EXPECT_EQ(Model::Import(*l_90, l_doc)->Index(), l_index);  // no second insert

  // A model in metres: the instance is scaled 0.001 about the origin, then placed.
  ON_3dmUnitsAndTolerances l_metres;
  l_metres.m_unit_system = ON_UnitSystem(ON::meters);
  l_metres.m_absolute_tolerance = 0.00001;
  l_metres.m_angle_tolerance = g_degree;
  // The unit is global. It is put back right after the instance is made and before the ASSERT,
  // which would otherwise leave later tests in metres.
  actualOptions::Units::Set_LengthUnit(1.0 * boost::units::si::meters);
  ON_Xform l_move;
  l_move.Translation(ON_3dVector(1, 2, 3));
  CRhinoInstanceObject const* const l_instance =
      dynamic_cast<CRhinoInstanceObject const*>(Model::AddInstance(*l_90, l_doc, l_move, false, 0));
  actualOptions::Units::Set_LengthUnit(0.001 * boost::units::si::meters);
  ASSERT_TRUE(l_instance);
  // (1000, 0, 0) scaled by 0.001 is (1, 0, 0), and moved by (1, 2, 3) it is (2, 2, 3). In the
  // opposite order the move would shrink too and give (1.001, 0.002, 0.003).
  EXPECT_NEAR(
      (l_instance->InstanceXform() * ON_3dPoint(1000, 0, 0)).DistanceTo(ON_3dPoint(2, 2, 3)), 0.0,
      1e-12);
  // With piping data: the component's ports moved by the transform alone, in port order.
  CRhinoObject* const l_piped = Model::AddInstance(*l_90, l_doc, l_move, true, 0);
  tw::ComponentUD const* const l_ud = tw::ComponentUD::Get(l_piped);
  ASSERT_TRUE(l_ud);
  // The same object is found whether it is asked for as a component or as a piping element.
  EXPECT_EQ(tw::PipingElementUD::Get(l_piped), l_ud);
  EXPECT_EQ(l_ud->get_component(), l_90);
  EXPECT_EQ(l_ud->get_typeCode(), 3);
  tw::PipingElementUD::CCs const l_ports = l_ud->get_ccs();
  ASSERT_EQ(l_ports.size(), 2u);
  for (std::size_t l_i = 0; l_i < 2; ++l_i) {
    nominalSize::Circle const& l_port = (*std::next(l_ports.begin(), l_i))->circle;
    EXPECT_NEAR(
        l_port.center().DistanceTo(l_90->get_circles()[l_i]->center() + ON_3dVector(1, 2, 3)), 0.0,
        1e-9);
    // A dot product of 1 means the same direction for unit normals: a translation must not turn or
    // flip a port.
    EXPECT_NEAR(l_port.normal() * l_90->get_circles()[l_i]->normal(), 1.0, 1e-12);
  }

  // A deleted definition is stale for Has_Definition; Get_Definition undeletes it.
  ASSERT_TRUE(l_doc.instanceDefinitionTable().DeleteInstanceDefinition(l_index, true, true));
  EXPECT_FALSE(Model::Has_Definition(l_90->get_id(), l_doc));
  // The index is no longer registered at this point, so there is nothing to undelete; after
  // registering it again the same call succeeds.
  EXPECT_THROW(Model::Get_Definition(l_90->get_id(), l_doc), TW_error::TW_Exception);
  Model::Register(*l_90, l_index);
  EXPECT_FALSE(Model::Get_Definition(l_90->get_id(), l_doc)->IsDeleted());
  // Without this, Import would return the registered definition and not look for a shape file.
  Model::Clear();

  // No shape file, or a path that would break the insert script: alerted, ImportFailed.
  tw::componentsFolder() = folder() / "components";
  // The family name, with its slash, becomes two folders below the components folder, and the rest
  // of the id is the file name.
  EXPECT_EQ(Model::FilePath(*l_90),
            folder() / "components" / "Elbows/LR" / "ND50-ND50-2_90_0_.3dm");
  EXPECT_THROW(Model::Import(*l_90, l_doc), Model::ImportFailed);
  // The quote would end the quoted path inside the script early, so the path is refused.
  tw::componentsFolder() = folder() / "quote\"here";
  EXPECT_THROW(Model::InsertFile(*l_90), Model::ImportFailed);
  // The folder is global too, and is emptied so that later tests do not see this one.
  tw::componentsFolder().clear();
}

}  // namespace
}  // namespace component_elbow_test
}  // namespace tubewright_test
