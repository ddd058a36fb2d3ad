#pragma once
// The sample catalog components made in the registries: one per row of the sample table, named
// FAMILY/IDSTRING, and a gate valve between two weld-neck flanges as a dressed component; a
// fixture with an empty components folder of its own.
#include <list>
#include <string>

#include <platform/on/xform.h>
#include <settingskit/actualOptions.h>
#include <boost/filesystem/operations.hpp>
#include <boost/make_shared.hpp>

#include "../support/Assertion.h"
#include "../support/SampleComponents.h"
#include "CatalogConfiguration.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Family.h"
#include "component/Retired.h"
#include "elbow/Class.h"
#include "fixture.h"
#include "nominalSize/Key.h"

namespace tubewright_test {

inline std::wstring wide(std::string const& p) { return std::wstring(p.begin(), p.end()); }

inline ::component::Component* makeSample(twtest::SampleComponent const& p) {
  std::list<nominalSize::Circle> l_circles;
  for (twtest::SamplePort const& l_port : p.ports)
    l_circles.push_back(
        nominalSize::Circle(ON_Plane(l_port.centre, l_port.normal),
                            nominalSize::Key::Get_Instance(nominalSize::DN(l_port.dn))));
  std::wstring const l_family = wide(p.family);
  return new ::component::Component(::component::Family::Get_Instance(l_family), l_circles,
                                    ON_UnitSystem(ON::millimeters), l_family + L"/" + p.idString);
}

// The gate valve between two flanges, in the family given.
inline ::component::Component* makeDressedValve(std::wstring const& p_family) {
  auto const& l_components = ::component::Component::Get_Instances();
  ::component::Component* const l_valve = l_components.at(L"Valves/Gate150/ND50-ND50-1_-1");
  ::component::Component* const l_flange = l_components.at(L"Flanges/WeldNeck150/ND50-ND50-1_-1");
  ON_Xform l_turn;
  l_turn.Rotation(3.141592653589793, ON_3dVector(0, 0, 1), ON_3dPoint(0, 0, 0));
  ON_Xform l_left;
  l_left.Translation(ON_3dVector(-89, 0, 0));
  ON_Xform l_right;
  l_right.Translation(ON_3dVector(89, 0, 0));
  ::component::DressedInfo const l_dressing(l_valve,
                                            {{l_flange, l_left * l_turn}, {l_flange, l_right}},
                                            {{{0, 0}, {2, 0}}, {{1, 0}, {2, 1}}}, {{0, 1}, {1, 1}});
  return new ::component::Component(::component::Family::Get_Instance(p_family),
                                    l_dressing.circles(), l_dressing,
                                    ON_UnitSystem(ON::millimeters), p_family + L"/ND50-ND50-1_-1");
}

inline void makeSampleCatalog(std::wstring const& p_dressedFamily = L"Valves/Gate150WN") {
  for (twtest::SampleComponent const& l_sample : twtest::sampleComponents()) makeSample(l_sample);
  makeDressedValve(p_dressedFamily);
}

// Tolerances 0.01 and one degree, the components folder a new one of the test's folder; the
// catalog and the families are deleted at the end.
class CatalogFolderTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    setTolerances();
    a_savedFolder = tw::componentsFolder();
    tw::componentsFolder() = folder() / "components";
    boost::filesystem::create_directories(tw::componentsFolder());
  }
  void TearDown() override {
    clearCatalog();
    pipingStandard::elbow::Class::Registry::Clear_Instances();
    tw::componentsFolder() = a_savedFolder;
    StandardsTest::TearDown();
  }
  static void clearCatalog() {
    delete tw::component::Catalog::_Instance();
    ::component::clearRetired();
    ::component::Family::Clear_Instances();
  }
  static void writeCatalog(std::string const& p_text) {
    twtest::writeBytes(tw::component::io::componentsFilePath(), p_text);
  }

 private:
  boost::filesystem::path a_savedFolder;
};

}  // namespace tubewright_test
