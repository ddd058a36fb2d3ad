// The component kind of the used catalog data: keys, lookups, keeping only what a model read
// (shape files included), the missing builders, the aster frame of two versions and a shape
// file update without the component's block.
#include <platform/rhino.h>

#include <fstream>
#include <set>
#include <string>

#include <settingskit/actualOptions.h>
#include <boost/filesystem/operations.hpp>
#include <boost/make_shared.hpp>

#include "CatalogConfiguration.h"
#include "common/core/TW_error.h"
#include "component/Builder.h"
#include "component/Family.h"
#include "component/Model.h"
#include "component/io/UsedComponents.h"
#include "fixture.h"
#include "hostkit/Doc.h"

namespace tubewright_test {
namespace used_components_test {
namespace {

namespace fs = boost::filesystem;
using ::component::Component;
using ::component::Family;
typedef io::UsedCatalogData<Component*> Used;

nominalSize::Circle port(ON_3dPoint const& p_centre, ON_3dVector const& p_normal, unsigned p_dn) {
  return nominalSize::Circle(ON_Plane(p_centre, p_normal),
                             nominalSize::Key::Get_Instance(nominalSize::DN(p_dn)));
}

class UsedComponentsTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    ON_3dmUnitsAndTolerances l_settings;
    l_settings.m_absolute_tolerance = 0.01;
    l_settings.m_angle_tolerance = 3.141592653589793 / 180;
    actualOptions::Tolerance::Set(l_settings);
    a_savedFolder = tw::componentsFolder();
    tw::componentsFolder() = folder() / "components";
    pf::setActiveDocument(&a_host);
  }
  void TearDown() override {
    pf::setActiveDocument(nullptr);
    tw::component::Model::Clear();
    Used::ReadData_().reset();
    ::component::Builder::Clear_Missing();
    Family::Clear_Instances();
    tw::componentsFolder() = a_savedFolder;
    StandardsTest::TearDown();
  }

  // A two-port component with a shape file: ports of the size at -L and +L on x (straight), or
  // at -L on x and +L on y (bent).
  Component* straight(std::wstring const& p_family, double p_L, unsigned p_dn,
                      bool p_bent = false) {
    nominalSize::Circle const l_second =
        p_bent ? port({0, p_L, 0}, {0, 1, 0}, p_dn) : port({p_L, 0, 0}, {1, 0, 0}, p_dn);
    Component* const l_component = new Component(
        Family::Get_Instance(p_family), {port({-p_L, 0, 0}, {-1, 0, 0}, p_dn), l_second},
        ON_UnitSystem(ON::millimeters),
        p_family + L"/" + std::to_wstring(p_dn) + (p_bent ? L"/bent" : L"/straight"));
    fs::path const l_shape = tw::component::Model::FilePath(*l_component);
    fs::create_directories(l_shape.parent_path());
    std::ofstream(l_shape.string()) << "shape";
    return l_component;
  }
  static void read(std::initializer_list<Component*> p_components) {
    Used::ReadData_().reset(new Used::ReadData);
    for (Component* l_component : p_components)
      Used::ReadData_()->a_read.emplace(Used::MakeKey(l_component), l_component);
  }
  static std::set<std::wstring> ids() {
    std::set<std::wstring> l_ids;
    for (auto const& l_entry : Component::Get_Instances()) l_ids.insert(l_entry.first);
    return l_ids;
  }

  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};
  fs::path a_savedFolder;
};

TEST_F(UsedComponentsTest, KeysAndLookups) {
  EXPECT_EQ(Used::ClassString(), L"components");
  EXPECT_EQ(Used::CanonicalPath(), fs::path("components"));
  EXPECT_EQ(Used::AccessRight(), io::ReadWrite);
  EXPECT_EQ(Used::Path(), folder() / "components");
  EXPECT_THROW(Used::MakeKey(nullptr), io::UCDkeyError);

  Component* const l_ball = straight(L"Valves/Ball", 89, 50);
  Used::key_type const l_key = Used::MakeKey(l_ball);
  EXPECT_EQ(l_key.first, L"Valves/Ball");
  EXPECT_EQ(l_key.second.first, l_ball->get_nds());
  EXPECT_EQ(Used::Find(l_key), l_ball);
  // Another size, another port pattern: none.
  Component* const l_other = straight(L"Valves/Gate", 120, 80);
  EXPECT_EQ(Used::Find(Used::key_type(L"Valves/Ball", Used::MakeKey(l_other).second)), nullptr);
  Used::key_type l_bentKey = l_key;
  l_bentKey.second.second = Used::MakeKey(straight(L"Valves/Plug", 150, 50, true)).second.second;
  EXPECT_EQ(Used::Find(l_bentKey), nullptr);
  // An unknown family: none, and an empty family of that name is left.
  EXPECT_FALSE(Family::Has_Instance(L"Nowhere"));
  EXPECT_EQ(Used::Find(Used::key_type(L"Nowhere", l_key.second)), nullptr);
  EXPECT_TRUE(Family::Has_Instance(L"Nowhere"));
  EXPECT_TRUE(Family::Get_Instance(L"Nowhere")->empty());
}

TEST_F(UsedComponentsTest, KeepOnlyReadRemovesUnreadComponentsWithTheirShapeFiles) {
  Component* const l_ball50 = straight(L"Valves/Ball", 89, 50);
  Component* const l_ball80 = straight(L"Valves/Ball", 120, 80);
  Component* const l_bentBall = straight(L"Valves/Ball", 150, 50, true);
  Component* const l_gate = straight(L"Valves/Gate", 120, 80);
  fs::path const l_kept = tw::component::Model::FilePath(*l_ball50);
  fs::path const l_sizeGone = tw::component::Model::FilePath(*l_ball80);
  fs::path const l_asterGone = tw::component::Model::FilePath(*l_bentBall);
  fs::path const l_familyGone = tw::component::Model::FilePath(*l_gate);

  Used::ReadData_().reset();
  EXPECT_THROW(Used::KeepOnlyRead(), TW_error::TW_Exception);

  read({l_ball50});
  Used::KeepOnlyRead();
  EXPECT_EQ(ids(), std::set<std::wstring>{l_ball50->get_id()});
  EXPECT_EQ(Family::Get_Instance(L"Valves/Ball")->itemList(), std::list<Component*>{l_ball50});
  EXPECT_FALSE(Family::Has_Instance(L"Valves/Gate"));
  EXPECT_TRUE(fs::exists(l_kept));
  for (fs::path const& l_gone : {l_sizeGone, l_asterGone, l_familyGone})
    EXPECT_FALSE(fs::exists(l_gone)) << l_gone;
}

TEST_F(UsedComponentsTest, MissingBuildersListedOnce) {
  CRhinoDoc l_host;
  hostkit::Doc l_doc(l_host);
  EXPECT_FALSE(Used::OnBeginReleaseRead(l_doc));
  ::component::Builder::Add_Missing(L"Tapping of Steel");
  ::component::Builder::Add_Missing(L"Tapping of Inox");
  ::component::Builder::Add_Missing(L"Tapping of Steel");
  boost::optional<std::wstring> const l_message = Used::OnBeginReleaseRead(l_doc);
  ASSERT_TRUE(l_message);
  EXPECT_EQ(*l_message,
            L"The builder of some automatic components have not been found:\n\t- Tapping of "
            L"Inox\n\t- Tapping of Steel.\n\nThese components are no longer considered as "
            L"automatic components.");
  EXPECT_FALSE(Used::OnBeginReleaseRead(l_doc));
}

TEST_F(UsedComponentsTest, SameAsterFrame) {
  typedef boost::shared_ptr<tw::component::io::Component> Record;
  Component* const l_ball = straight(L"Valves/Ball", 89, 50);
  Record const l_catalog(new tw::component::io::Component(*l_ball));
  struct Row {
    char const* name;
    double halfLength;
    ON::unit_system unit;
    bool same;
  } const l_rows[] = {
      {"equal", 89, ON::millimeters, true},
      {"within the tolerance", 89.004, ON::millimeters, true},
      {"longer", 90, ON::millimeters, false},
      {"the same ports in centimetres", 8.9, ON::centimeters, true},
      {"centimetres taken as millimetres", 89, ON::centimeters, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Record l_model(new tw::component::io::Component(*l_catalog));
    l_model->a_circles = {
        boost::make_shared<nominalSize::Circle>(port({-l_row.halfLength, 0, 0}, {-1, 0, 0}, 50)),
        boost::make_shared<nominalSize::Circle>(port({l_row.halfLength, 0, 0}, {1, 0, 0}, 50))};
    l_model->a_units = ON_UnitSystem(l_row.unit);
    EXPECT_EQ(tw::component::io::sameAsterFrame(std::make_pair(l_catalog, l_model)), l_row.same);
    EXPECT_EQ(tw::component::io::sameAsterFrame(std::make_pair(l_model, l_catalog)), l_row.same);
  }
  // Another port pattern (a right angle): another aster.
  Record l_bent(new tw::component::io::Component(*l_catalog));
  l_bent->a_circles = {boost::make_shared<nominalSize::Circle>(port({-89, 0, 0}, {-1, 0, 0}, 50)),
                       boost::make_shared<nominalSize::Circle>(port({0, 89, 0}, {0, 1, 0}, 50))};
  EXPECT_FALSE(tw::component::io::sameAsterFrame(std::make_pair(l_catalog, l_bent)));
}

TEST_F(UsedComponentsTest, ShapeFileUpdateWithoutTheBlockFails) {
  Component* const l_ball = straight(L"Valves/Ball", 89, 50);
  tw::component::io::Component const l_record(*l_ball);
  auto const failure = [&] {
    try {
      tw::component::io::Component::updateShapeFile(l_record);
    } catch (io::UCDupdateFailure const& l_failure) {
      return l_failure.a_description;
    }
    return std::wstring(L"no failure");
  };
  // Never imported.
  EXPECT_EQ(failure(), l_record.description());
  // Imported, then the designer deleted the definition: the stale entry is dropped.
  ON_InstanceDefinition l_settings;
  l_settings.SetName(L"Ball");
  ON_SimpleArray<CRhinoObject const*> l_objects;
  l_objects.Append(a_doc.addPoint(ON_3dPoint(0, 0, 0)));
  int const l_index = a_doc.instanceDefinitionTable().AddInstanceDefinition(l_settings, l_objects);
  ASSERT_GE(l_index, 0);
  tw::component::Model::Register(*l_ball, l_index);
  ASSERT_TRUE(a_doc.instanceDefinitionTable().DeleteInstanceDefinition(l_index, true, true));
  EXPECT_EQ(failure(), l_record.description());
  EXPECT_THROW(tw::component::Model::Get_Definition(l_ball->get_id(), a_doc),
               TW_error::TW_Exception);
}

}  // namespace
}  // namespace used_components_test
}  // namespace tubewright_test
