// Destructors never throw: a component destroyed while it still has clients, or while it still
// holds stereotypes, writes the failed check to the trace file and goes on.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "common/instance/exceptions.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "extend/Stereotype.h"
#include "support.h"
#include "tracekit/File.h"

namespace {

using component::Component;
// Expected from Component::Get_Instance when no registered component has the id asked for.
typedef instance::detail::indexed_lookup_failure<Component, std::wstring> UnknownId;

// Before any test: the trace goes to a folder of its own.
struct TraceFolder {
  TraceFolder() {
    std::string l_pattern =
        (std::filesystem::temp_directory_path() / "partkit_trace_XXXXXX").string();
    // mkdtemp writes the final name over the six X's, so it needs a writable buffer; the result
    // points into l_pattern and is copied into folder before that string goes.
    folder = mkdtemp(l_pattern.data());
    logging::trace::File::a_Path = folder;
  }
  ~TraceFolder() {
    // With an error code, a failed removal is reported in l_error and ignored. A filesystem
    // exception leaving this destructor would end the program.
    std::error_code l_error;
    std::filesystem::remove_all(folder, l_error);
  }
  std::string folder;
} g_traceFolder;

// Opens the file afresh on each call, so text written since the last call is included. Binary mode
// keeps the size in step with the bytes on disk. A file that can't be opened gives an empty
// string.
std::string traceText() {
  std::ifstream l_in(logging::trace::File::FilePath().string(), std::ios::binary);
  std::ostringstream l_text;
  l_text << l_in.rdbuf();
  return l_text.str();
}

// A stereotype whose detach hook fails.
class Failing : public extend::Stereotype<Component> {
 public:
  Failing() : extend::Stereotype<Component>(L"failing") {}
  bool isSatisfiedBy(Component const*) const override { return true; }
  void onRemoved(Component*) const override { throw std::runtime_error("hook failed"); }
};

class Destructors : public partkitTest::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    traceFile();  // opened before the test, so that its start is known
    // The trace may already hold text from earlier tests. If it is 300 bytes long here and 420
    // later, traced() returns the last 120.
    a_traceStart = traceText().size();
  }
  std::string traced() const { return traceText().substr(a_traceStart); }

  std::size_t a_traceStart = 0;
};

TEST_F(Destructors, ASupplierWithClientsTracesTheCheckAndDetachesThem) {
  Component* const l_valve = make(twtest::sampleComponents()[0], L"valve");
  Component* const l_dressed =
      new Component(partkitTest::family("Valves/Dressed"), l_valve->get_originCircles(),
                    component::DressedInfo(l_valve, {}, {}, {{0, 0}, {0, 1}}),
                    ON_UnitSystem(ON::millimeters), L"dressed");
  // Erasing takes the valve out of its family but leaves the object alive, so it must still be
  // deleted by hand.
  l_valve->get_family()->erase_item(l_valve);
  EXPECT_NO_THROW(delete l_valve);
  EXPECT_NE(traced().find("Assertion failed in file '"), std::string::npos) << traced();
  EXPECT_NE(traced().find("component/include/component/Dependency.h', line "), std::string::npos)
      << traced();
  EXPECT_NE(traced().find(" : a_clients.empty()\n"), std::string::npos) << traced();
  EXPECT_EQ(Component::Get_Instance(L"dressed"), l_dressed);

  // The client no longer refers to the supplier: its own destruction traces nothing.
  std::size_t const l_before = traced().size();
  // Deleting the family deletes the dressed component in it. The trace already holds the valve's
  // failed check, so the test compares sizes instead of expecting an empty text.
  delete partkitTest::family("Valves/Dressed");
  EXPECT_EQ(traced().size(), l_before) << traced();
  EXPECT_TRUE(Component::Get_Instances().empty());
}

TEST_F(Destructors, StereotypesLeftByAFailedDetachHookAreTraced) {
  // Declared before the valve because the valve keeps its address: the stereotype must still exist
  // when the valve's destructor calls onRemoved.
  Failing const l_failing;
  Component* const l_valve = make(twtest::sampleComponents()[0], L"valve");
  l_valve->add_stereotype(&l_failing);
  l_valve->get_family()->erase_item(l_valve);
  EXPECT_NO_THROW(delete l_valve);
  EXPECT_NE(traced().find("extend/include/extend/StereotypeOwner.h', line "), std::string::npos)
      << traced();
  EXPECT_NE(traced().find(" : a_stereotypes.empty()\n"), std::string::npos) << traced();
  // The failed hook doesn't stop the rest of the destruction: the id is gone from the registry.
  EXPECT_THROW(Component::Get_Instance(L"valve"), UnknownId);
}

// Families go in name order: the supplier's family comes first here.
TEST_F(Destructors, ClearingEveryFamilyDeletesClientsBeforeTheirSuppliers) {
  Component* const l_valve = make(twtest::sampleComponents()[0], L"valve");
  Component* const l_dressed =
      new Component(partkitTest::family("Z/Dressed"), l_valve->get_originCircles(),
                    component::DressedInfo(l_valve, {}, {}, {{0, 0}, {0, 1}}),
                    ON_UnitSystem(ON::millimeters), L"dressed");
  // Makes a chain of three: the valve supplies l_dressed, which in turn supplies l_twice. Deleting
  // families simply by name would destroy each supplier while its client still exists, and each
  // failed check would show in the trace.
  Component* const l_twice =
      new Component(partkitTest::family("ZZ/Dressed"), l_dressed->get_originCircles(),
                    component::DressedInfo(l_dressed, {}, {}, {{0, 0}, {0, 1}}),
                    ON_UnitSystem(ON::millimeters), L"twice");
  (void)l_twice;
  component::Family::Clear_Instances();
  EXPECT_EQ(traced(), "");
  EXPECT_TRUE(Component::Get_Instances().empty());
  EXPECT_TRUE(component::Family::Get_names().empty());
}

// Covers both ways out for components without clients or stereotypes: erased and deleted by hand,
// or deleted along with a family.
TEST_F(Destructors, AnOrderlyDestructionTracesNothing) {
  Component* const l_valve = make(twtest::sampleComponents()[0], L"valve");
  Component* const l_tee = make(twtest::sampleComponents()[2], L"tee");
  (void)l_tee;
  l_valve->get_family()->erase_item(l_valve);
  delete l_valve;
  delete partkitTest::family("Tees/Equal");
  EXPECT_EQ(traced(), "");
}

}  // namespace
