// Stereotype owners: hooks run on adding, removing and clearing; the binary form of a set;
// a component's destruction runs the detach hooks, its retirement too; the stereotypes of a
// family's items.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/ArchiveRoundTrip.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Family.h"
#include "component/Retired.h"
#include "extend/Stereotype.h"
#include "support.h"

namespace {

using component::Component;
using partkitTest::failsAssertion;

// A stereotype that records its hooks as "added ID" and "removed ID".
class Recording : public extend::Stereotype<Component> {
 public:
  Recording(std::wstring const& p_name, std::vector<std::wstring>& p_log)
      : extend::Stereotype<Component>(p_name), a_log(p_log) {}
  bool isSatisfiedBy(Component const*) const override { return true; }
  void onAdded(Component* p) const override { a_log.push_back(L"added " + p->get_id()); }
  void onRemoved(Component* p) const override {
    a_log.push_back(L"removed " + p->get_id());
    if (a_throwOnRemove) throw std::runtime_error("hook failed");
  }
  bool a_throwOnRemove = false;

 private:
  std::vector<std::wstring>& a_log;
};

class Stereotypes : public partkitTest::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    a_valve = make(twtest::sampleComponents()[0], L"valve");
  }
  void TearDown() override {
    ComponentTest::TearDown();
    a_log.clear();
  }
  std::vector<std::wstring> a_log;
  Recording a_elbow{L"elbow", a_log};
  Recording a_tapping{L"tapping", a_log};
  Component* a_valve = nullptr;
};

TEST_F(Stereotypes, HooksRunOnEveryAddAndRemove) {
  a_valve->add_stereotype(&a_elbow);
  a_valve->add_stereotype(&a_elbow);
  EXPECT_EQ(a_valve->get_stereotypes().size(), 1u);
  EXPECT_TRUE(a_valve->owns_stereotype(&a_elbow));
  a_valve->remove_stereotype(&a_tapping);
  EXPECT_EQ(a_valve->get_stereotypes().size(), 1u);
  EXPECT_EQ(a_log, (std::vector<std::wstring>{L"added valve", L"added valve", L"removed valve"}));

  // Assigning a set runs no hook; clearing runs each detach hook.
  Component* const l_tee = make(twtest::sampleComponents()[2], L"tee");
  static_cast<extend::StereotypeOwner<Component>&>(*l_tee) = *a_valve;
  EXPECT_TRUE(l_tee->owns_stereotype(&a_elbow));
  EXPECT_EQ(a_log.size(), 3u);
  a_valve->add_stereotype(&a_tapping);
  a_log.clear();
  a_valve->clear_stereotypes();
  EXPECT_TRUE(a_valve->get_stereotypes().empty());
  EXPECT_EQ(a_log.size(), 2u);

  // A destroyed component leaves its stereotypes; a hook that fails stops nothing.
  a_tapping.a_throwOnRemove = true;
  l_tee->add_stereotype(&a_tapping);
  l_tee->get_family()->erase_item(l_tee);
  a_log.clear();
  delete l_tee;
  EXPECT_FALSE(a_log.empty());
  for (std::wstring const& l_line : a_log) EXPECT_EQ(l_line, L"removed tee");
  a_tapping.a_throwOnRemove = false;
}

TEST_F(Stereotypes, BinaryFormOfASet) {
  twtest::Bytes const l_empty =
      twtest::written([&](io::WriteBinaryArchive& p) { a_valve->write(p); });
  EXPECT_EQ(l_empty, twtest::written([](io::WriteBinaryArchive& p) { p.write(std::size_t(0)); }));

  a_valve->add_stereotype(&a_tapping);
  a_valve->add_stereotype(&a_elbow);
  twtest::Bytes const l_two =
      twtest::written([&](io::WriteBinaryArchive& p) { a_valve->write(p); });
  Component* const l_tee = make(twtest::sampleComponents()[2], L"tee");
  a_log.clear();
  twtest::readBack(l_two, [&](io::ReadBinaryArchive& p) { l_tee->read(p); });
  EXPECT_EQ(l_tee->get_stereotypes(), a_valve->get_stereotypes());
  EXPECT_TRUE(a_log.empty());
  // Reading again into a set that is not empty fails before anything is read.
  EXPECT_TRUE(failsAssertion(
      [&] { twtest::readBack(l_two, [&](io::ReadBinaryArchive& p) { l_tee->read(p); }); },
      L"p.empty()", L"common/io/stl_containers.h"));

  // A name no stereotype is registered under: the failure names it, the earlier ones stay.
  twtest::Bytes const l_unknown = twtest::written([](io::WriteBinaryArchive& p) {
    p.write(std::size_t(2));
    p.write(std::wstring(L"elbow"));
    p.write(std::wstring(L"reducer"));
  });
  l_tee->clear_stereotypes();
  pf::MemoryArchive l_archive(l_unknown);
  io::ReadBinaryArchive l_in(l_archive);
  try {
    l_tee->read(l_in);
    ADD_FAILURE() << "read";
  } catch (instance::detail::indexed_lookup_failure<extend::Stereotype<Component>,
                                                    std::wstring> const& l_failure) {
    EXPECT_EQ(l_failure.id(), L"reducer");
  }
  EXPECT_EQ(l_tee->get_stereotypes(), extend::StereotypeOwner<Component>::Stereotypes{&a_elbow});
}

// A retired component: its removal hooks run once, it keeps its set, its data and its family's
// name, and leaves the registry and its family to a component of the same id.
TEST_F(Stereotypes, RetiringRunsTheRemovalHooksOnceAndFreesTheId) {
  a_valve->add_stereotype(&a_elbow);
  component::Family* const l_family = a_valve->get_family();
  std::wstring const l_name = a_valve->get_name();
  a_log.clear();
  component::retire(a_valve);
  EXPECT_EQ(a_log, std::vector<std::wstring>{L"removed valve"});
  EXPECT_TRUE(component::isRetired(a_valve));
  EXPECT_TRUE(a_valve->owns_stereotype(&a_elbow));
  EXPECT_TRUE(l_family->empty());
  EXPECT_TRUE(Component::Get_Instances().empty());
  EXPECT_TRUE(failsAssertion([&] { component::retire(a_valve); }, L"!isRetired(p)",
                             L"component/src/Component.cpp"));
  // Its family's name outlives the family.
  delete l_family;
  EXPECT_EQ(a_valve->get_name(), l_name);

  Component* const l_next = make(twtest::sampleComponents()[0], L"valve");
  EXPECT_EQ(a_valve->get_id(), l_next->get_id());
  component::clearRetired();
  EXPECT_EQ(Component::Get_Instance(L"valve"), l_next);
  EXPECT_EQ(a_log, std::vector<std::wstring>{L"removed valve"});

  // One that others are made of stays as it is.
  new Component(partkitTest::family("Valves/Dressed"), l_next->get_originCircles(),
                component::DressedInfo(l_next, {}, {}, {{0, 0}, {0, 1}}),
                ON_UnitSystem(ON::millimeters), L"dressed");
  EXPECT_TRUE(failsAssertion([&] { component::retire(l_next); }, L"!p->has_client()",
                             L"component/src/Component.cpp"));
  EXPECT_FALSE(component::isRetired(l_next));
  EXPECT_EQ(Component::Get_Instance(L"valve"), l_next);
}

TEST_F(Stereotypes, StereotypesOfAFamily) {
  a_valve->add_stereotype(&a_elbow);
  make("Valves/Gate150", L"reducer", partkitTest::circlesOf(twtest::sampleComponents()[1]));
  component::Family::Stereotypes const l_stereotypes = a_valve->get_family()->stereotypes();
  ASSERT_EQ(l_stereotypes.size(), 1u);
  auto const& l_byAster = l_stereotypes.at(a_valve->get_nds());
  EXPECT_EQ(l_byAster.at(L"1_-1"), component::Family::StereotypeSet{&a_elbow});
}

}  // namespace
