// The attribute library started by a plug-in that the headless host loads.

#include <gtest/gtest.h>

#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include "attribute/sdk/ObjectCloner.h"
#include "attribute/sdk/ObjectsSorter.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Stereotype.h"
#include "attribute/sdk/spec/Parse.h"

using namespace attribute::sdk;

namespace {

// The probe plug-in and the start-up plug-in, which loads the sample specification.
bool const g_plugIns = [] {
  // These settings are made while the program's static objects are initialised, before any test
  // runs, so the host finds them when the fixture starts it.
  std::string const l_probe = pf::testing::HostTest::probePath();
  // Keeps the directory with its slash: "/a/b/probe.so" gives "/a/b/". Without a slash, rfind
  // gives npos, npos + 1 wraps to 0 and the prefix is empty.
  std::string const l_lib = l_probe.substr(0, l_probe.rfind('/') + 1);
  pf::testing::HostTest::setPlugIns({l_probe, l_lib + "propkit_probe_startup.so"});
  ::io::Configurable<spec::Parse>::Path() = PROPKIT_SAMPLE_SPECIFICATION;
  return true;
}();

struct PropkitStartedByAPlugIn : pf::testing::HostTest {};

}  // namespace

TEST_F(PropkitStartedByAPlugIn, TheSpecificationSorterAndFinisherAreInPlace) {
  EXPECT_EQ(spec::Parse::Get_State(), 2);
  EXPECT_NE(GlobalPopulation::Get_Instance()->get_attribute(L"process:design_pressure", true),
            nullptr);
  EXPECT_EQ(Stereotype::Registry::Get_Instances().size(), 2u);
  EXPECT_EQ(ObjectsSorter::Get_Chain().size(), 2u);

  // The bounding-box sort, then the plug-in's own (latest object first).
  std::vector<CRhinoObject const*> l_objects;
  for (double l_x : {1., 3., 2.})
    l_objects.push_back(doc().AddPointObject(ON_3dPoint(l_x, 0., 0.)));
  // Sort rearranges its argument in place, so the order of adding is kept here.
  std::vector<CRhinoObject const*> const l_added = l_objects;
  ObjectsSorter::Sort(l_objects);
  // By x alone the order would be places 0, 2, 1 of l_added. The expected 2, 1, 0 shows that the
  // plug-in's sort decides last.
  EXPECT_EQ(l_objects, (std::vector<CRhinoObject const*>{l_added[2], l_added[1], l_added[0]}));

  ObjectCloner::Clones l_clones;
  ObjectCloner::a_Finisher(l_clones);
  EXPECT_FALSE(recordsStartingWith("note \"finisher 0\"").empty());

  boost::optional<DuplicateAttribute> l_duplicates;
  try {
    // The refusal must come from the constructor itself: if it returns, the next statement records
    // the failure.
    spec::Parse const l_again(l_duplicates, boost::none);
    ADD_FAILURE() << "a second load was accepted";
  } catch (spec::Parse::Error const& l_error) {
    EXPECT_EQ(l_error.message(), L"A specification has already been loaded for extra fields.");
  }
}
