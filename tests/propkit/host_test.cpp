// Attributes of objects in a host document: stored values survive a save and a reopen.

#include <gtest/gtest.h>

#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "attribute/sdk/WithAttributeValues.h"
#include "fixture.h"

using namespace attribute::sdk;
using propkit_test::uniqueName;

namespace {

// The probe plug-in and the plug-in that keeps the project's values in model files.
bool const g_plugIns = [] {
  // The second plug-in is looked up beside the probe: everything up to and including the last
  // slash is kept, so "/b/x.so" gives "/b/". Without any slash, rfind returns npos, adding 1 wraps
  // to 0, and the folder part is empty.
  std::string const l_probe = pf::testing::HostTest::probePath();
  std::string const l_lib = l_probe.substr(0, l_probe.rfind('/') + 1);
  // Runs while the program's globals are initialised, so the list of plug-ins is set before the
  // first fixture is built.
  pf::testing::HostTest::setPlugIns({l_probe, l_lib + "propkit_probe_project.so"});
  return true;
}();

// The members are built in the fixture's constructor, before SetUp starts the host part and then
// the types. Attributes that name a type therefore belong in the test bodies, where Type::Init has
// already run.
struct PropkitStoredInDocument : pf::testing::HostTest {
  void SetUp() override {
    pf::testing::HostTest::SetUp();
    Type::Init();
  }
  // Must stay above a_marked, whose initialiser passes it on as the super population.
  GlobalPopulation* a_global = GlobalPopulation::Get_Instance();
  UdPopulation<PropkitMarkUD> a_marked{uniqueName(L"Marked"), a_global};
};

}  // namespace

TEST_F(PropkitStoredInDocument, ValuesSurviveSaveAndReopen) {
  StoredAttribute l_class(L"tubewright:pipe_class", boost::none, a_global);
  StoredAttribute l_length(uniqueName(L"test:length"), std::wstring(L"1 m"), a_global,
                           Type::Get_Instance(L"length"));
  CRhinoPointObject* l_object = doc().AddPointObject(ON_3dPoint(1., 2., 3.));
  ASSERT_NE(l_object, nullptr);
  // The id is what identifies the object across the save and reopen; pointers into the document do
  // not outlive the document they came from.
  ON_UUID const l_id = l_object->ModelObjectId();
  ASSERT_TRUE(l_class.setValue(l_object, L"PN16-steel"));
  ASSERT_TRUE(l_length.setValue(l_object, L"250 mm"));
  // Looked up again by id, so the check reads the object the document now holds and not the
  // pointer used for writing.
  CRhinoObject const* l_current = doc().LookupObject(l_id);
  ASSERT_NE(l_current, nullptr);
  EXPECT_EQ(l_class.valueString(l_current), L"PN16-steel");

  std::string const l_path = temporaryFolder() + "/stored.3dm";
  // One script saves the model and then replaces it with an empty one. The null lookup that
  // follows proves that the object is really gone, so what is found after -_Open can only come
  // from the file.
  ASSERT_EQ(run("-_Save \"" + l_path + "\"\n-_New\n").exitCode, 0);
  EXPECT_EQ(doc().LookupObject(l_id), nullptr);
  ASSERT_EQ(run("-_Open \"" + l_path + "\"\n").exitCode, 0);
  CRhinoObject const* l_reopened = doc().LookupObject(l_id);
  ASSERT_NE(l_reopened, nullptr);
  EXPECT_EQ(l_class.valueString(l_reopened), L"PN16-steel");
  EXPECT_EQ(l_length.valueString(l_reopened), L"250 mm");
  // Compares typed values, not texts or bare numbers: 250 is greater than 1, but 250 mm is less
  // than 1 m, so this holds only if the units count.
  EXPECT_TRUE(*l_length.typedValue(l_reopened) <
              *Type::Get_Instance(L"length")->typedValue(L"1 m"));
}

TEST_F(PropkitStoredInDocument, PopulationOfDocumentObjectsWithUserData) {
  CRhinoPointObject* l_marked = doc().AddPointObject(ON_3dPoint(0., 0., 0.));
  CRhinoPointObject* l_plain = doc().AddPointObject(ON_3dPoint(1., 0., 0.));
  ASSERT_TRUE(l_marked && l_plain);
  // Once attached, the mark belongs to the object, so the test does not delete it. Only l_marked
  // gets one, which is the sole difference between the two points that a_marked can test.
  ASSERT_TRUE(l_marked->AttachGeometryUserData(new PropkitMarkUD));
  EXPECT_TRUE(a_marked.contains<1>(l_marked));
  EXPECT_FALSE(a_marked.contains<1>(l_plain));
  EXPECT_TRUE(a_global->contains<1>(l_plain));
  StoredAttribute l_tag(uniqueName(L"tag"), std::wstring(L"none"), &a_marked);
  // With false as second argument a missing name throws instead of giving null.
  EXPECT_EQ(a_marked.get_attribute(l_tag.get_name(), false), &l_tag);
  EXPECT_TRUE(l_tag.setValue(l_marked, L"A1"));
  EXPECT_EQ(l_tag.valueString(doc().LookupObject(l_marked->ModelObjectId())), L"A1");
}

// Project is one instance for the whole process, while its values must change with the open model.
// The test saves two models with different values and switches between them.
TEST_F(PropkitStoredInDocument, ProjectValuesLiveWithTheirModel) {
  Project* l_project = Project::Get_Instance();
  l_project->set_attributeValue(L"project:number", L"P-42");
  l_project->set_attributeValue(L"project:site", L"North");
  std::string const l_folder = temporaryFolder();
  ASSERT_EQ(run("-_Save \"" + l_folder + "/first.3dm\"\n").exitCode, 0);
  // Another model starts without the first one's values.
  ASSERT_EQ(run("-_New\n").exitCode, 0);
  // The same Project object is asked again after -_New, so an empty result means that it was
  // cleared, not replaced.
  EXPECT_TRUE(l_project->get_attributeValues().empty());
  l_project->set_attributeValue(L"project:number", L"Q-7");
  ASSERT_EQ(run("-_Save \"" + l_folder + "/second.3dm\"\n").exitCode, 0);
  ASSERT_EQ(run("-_Open \"" + l_folder + "/first.3dm\"\n").exitCode, 0);
  EXPECT_EQ(l_project->get_attributeValue(L"project:number"), L"P-42");
  EXPECT_EQ(l_project->get_attributeValue(L"project:site"), L"North");
  ASSERT_EQ(run("-_Open \"" + l_folder + "/second.3dm\"\n").exitCode, 0);
  // Compares the whole map, not just the number: a "project:site" left over from first.3dm would
  // make it fail.
  EXPECT_EQ(l_project->get_attributeValues(),
            (WithAttributeValues::Values{{L"project:number", L"Q-7"}}));
}
