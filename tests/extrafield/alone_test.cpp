// The plug-in loaded alone: it starts the attribute types and makes the global population.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"

namespace {

// Runs during static initialisation, so the plug-in list is set before a test body asks for the
// host. The plug-in is expected beside the probe: a probe at /b/probe gives /b/Extrafield.so.
bool const g_plugIns = [] {
  std::string const l_probe = pf::testing::HostTest::probePath();
  pf::testing::HostTest::setPlugIns({l_probe.substr(0, l_probe.rfind('/') + 1) + "Extrafield.so"});
  return true;
}();

struct ExtrafieldAlone : pf::testing::HostTest {};

}  // namespace

TEST_F(ExtrafieldAlone, MakesTheGlobalPopulationWithItsBuiltins) {
  host();
  ASSERT_NE(pf::findPlugIn(L"Extrafield"), nullptr);
  using attribute::sdk::GlobalPopulation;
  ASSERT_NE(GlobalPopulation::a_SingletonGuard.a_instance, nullptr);
  auto const& l_attributes = GlobalPopulation::Get_Instance()->get_attributes();
  // With exactly two entries, the first and the last in key order are the whole container, so the
  // two checks below leave no attribute unseen.
  ASSERT_EQ(l_attributes.size(), 2u);
  EXPECT_EQ(l_attributes.begin()->first, L"rhino:layer");
  EXPECT_EQ(l_attributes.rbegin()->first, L"rhino:object_ID");
  EXPECT_NE(attribute::sdk::CppType<std::wstring>::Get(), nullptr);
  EXPECT_EQ(attribute::sdk::Population::Registry::Get_Instances().size(), 1u);

  CRhinoObject* const l_point = doc().AddPointObject(ON_3dPoint(0, 0, 0));
  EXPECT_EQ(l_attributes.begin()->second->valueString(l_point), L"Default");
}
