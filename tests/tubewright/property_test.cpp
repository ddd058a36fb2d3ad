// The stereotype question: the box's text, title and buttons, and the flags each answer leaves.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include <platform/rhino.h>
#include <platform/session/session.h>

#include "Property.h"
#include "component/Component.h"
#include "component/Family.h"
#include "component/InvariantUnderRotation.h"
#include "fixture.h"

namespace property_test {
namespace {

// Asks the stereotype question about a ball valve and checks what comes back against scripted
// answers. Each test that answers queues its answers in the session first, then calls
// proposeExtend, which shows a box and takes the next answer from the queue. An answer the box
// does not offer is counted as refused and the next one is tried; an empty queue counts as Cancel.
// The session's records then show which box was put up and how it was answered.
class PropertyTest : public tubewright_test::StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    setTolerances();
    pf::setActiveDocument(&a_host);
    // Two DN 50 ends on the x axis, facing away from each other: a straight shape, unchanged when
    // turned about that axis.
    std::list<nominalSize::Circle> l_circles = {
        nominalSize::Circle(ON_Plane(ON_3dPoint(-89, 0, 0), ON_3dVector(-1, 0, 0)), dn(50)),
        nominalSize::Circle(ON_Plane(ON_3dPoint(89, 0, 0), ON_3dVector(1, 0, 0)), dn(50))};
    a_component =
        new ::component::Component(::component::Family::Get_Instance(L"Valves/Ball"), l_circles,
                                   ON_UnitSystem(ON::millimeters), L"Valves/Ball/1");
  }
  void TearDown() override {
    ::component::Family::Clear_Instances();
    // The active document points at a_host, a member of this fixture, so it is unset before the
    // fixture is destroyed.
    pf::setActiveDocument(nullptr);
    StandardsTest::TearDown();
  }
  // The box records of the session.
  std::vector<std::string> boxes() const {
    std::vector<std::string> l_boxes;
    // rfind with position 0 looks only at the start of the record, so a box name further in does
    // not match.
    for (std::string const& l_record : a_session.records())
      if (l_record.rfind("msgbox ", 0) == 0) l_boxes.push_back(l_record);
    return l_boxes;
  }

  pf::Session a_session;
  CRhinoDoc a_host;
  ::component::Component* a_component = nullptr;
};

TEST_F(PropertyTest, EachAnswerSetsTheFlagsAndTheResult) {
  struct Row {
    char const* name;
    bool toAll;  // the to-all flag is given
    char const* answer;
    bool result, apply, allSet;
  } const l_rows[] = {
      {"yes", false, "Yes", true, true, false},
      {"no", false, "No", true, false, false},
      {"cancel", false, "Cancel", false, false, false},
      {"yes with to-all offered", true, "Yes", true, true, false},
      {"yes to all", true, "YesToAll", true, true, true},
      {"no with to-all offered", true, "No", true, false, false},
      {"no to all", true, "NoToAll", true, false, true},
      {"cancel with to-all offered", true, "Cancel", false, false, false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    a_session.pushAnswer(pf::parseAnswer(std::string("msgbox ") + l_row.answer, "test"));
    // Flags set before the call are reset by it.
    bool l_apply = true, l_all = true;
    // Passing null for the last argument leaves out the to-all answers; l_all is then untouched
    // and not checked.
    bool const l_result = tw::proposeExtend(tw::extend::InvariantUnderRotation::Get(), *a_component,
                                            l_apply, l_row.toAll ? &l_all : nullptr);
    // Cancel and No both leave the apply flag false; only the result tells them apart.
    EXPECT_EQ(l_result, l_row.result);
    EXPECT_EQ(l_apply, l_row.apply);
    if (l_row.toAll) {
      EXPECT_EQ(l_all, l_row.allSet);
    }
    EXPECT_EQ(a_session.refusedCount(), 0);
  }
}

TEST_F(PropertyTest, TheBoxNamesTheStereotypeTwiceAndTheFamilyInTheTitle) {
  a_session.pushAnswer(pf::parseAnswer("msgbox No", "test"));
  bool l_apply = false, l_all = false;
  tw::proposeExtend(tw::extend::InvariantUnderRotation::Get(), *a_component, l_apply, &l_all);
  // The whole list is compared, so exactly one box was shown. The component's name in the text
  // carries family and sizes, not the Valves/Ball/1 it was made with.
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "msgbox \"Stereotype 'invariant-under-rotation', Family 'Valves/Ball'\" "
                         "\"It looks like the component named 'Valves/Ball-ND50-ND50' satisfies "
                         "the extend named 'invariant-under-rotation'.\\nDo you want to apply "
                         "this extend ?\" YesNoAll -> No"});
}

TEST_F(PropertyTest, WithoutTheToAllFlagTheToAllAnswersAreNotOffered) {
  a_session.pushAnswer(pf::parseAnswer("msgbox YesToAll", "test"));
  a_session.pushAnswer(pf::parseAnswer("msgbox NoToAll", "test"));
  a_session.pushAnswer(pf::parseAnswer("msgbox No", "test"));
  bool l_apply = true;
  EXPECT_TRUE(tw::proposeExtend(tw::extend::InvariantUnderRotation::Get(), *a_component, l_apply));
  EXPECT_FALSE(l_apply);
  // The two to-all answers are refused, and the single box goes on to take No.
  EXPECT_EQ(a_session.refusedCount(), 2);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes().front().find("\" YesNoCancel -> No"), std::string::npos) << boxes().front();
}

TEST_F(PropertyTest, AnUnansweredQuestionIsACancel) {
  bool l_apply = true, l_all = true;
  EXPECT_FALSE(
      tw::proposeExtend(tw::extend::InvariantUnderRotation::Get(), *a_component, l_apply, &l_all));
  EXPECT_FALSE(l_apply);
  EXPECT_FALSE(l_all);
}

}  // namespace
}  // namespace property_test
