// Stereotype owners: hooks run on adding, removing and clearing; the binary form of a set;
// a component's destruction runs the detach hooks; the stereotypes of a family's items.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/ArchiveRoundTrip.h"
#include "component/Component.h"
#include "component/Family.h"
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

TEST_F(Stereotypes, StereotypesOfAFamily) {
  a_valve->add_stereotype(&a_elbow);
  make("Valves/Gate150", L"reducer", partkitTest::circlesOf(twtest::sampleComponents()[1]));
  component::Family::Stereotypes const l_stereotypes = a_valve->get_family()->stereotypes();
  ASSERT_EQ(l_stereotypes.size(), 1u);
  auto const& l_byAster = l_stereotypes.at(a_valve->get_nds());
  EXPECT_EQ(l_byAster.at(L"1_-1"), component::Family::StereotypeSet{&a_elbow});
}

}  // namespace
