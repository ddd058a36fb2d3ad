/*
 * Checks registries in which an object enters itself on construction and leaves on destruction:
 * maps by id, maps with a default, a list in creation order, and singletons. Each test type passes
 * itself to its registry base and so has a registry of its own. Objects live on the stack or are
 * deleted before a test ends, because an entry left behind would be seen by later tests of the
 * same type. Duplicate and unknown ids are reported by exceptions, broken preconditions by
 * assertions whose text assertionOf returns. The last test loads two shared libraries and checks
 * that they share one map with this program.
 */
#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/instance/indexed.h"
#include "common/instance/indexedWithDefault.h"
#include "common/instance/indexedWithNonConstId.h"
#include "common/instance/listed.h"
#include "common/instance/preferedList.h"
#include "common/instance/singleton.h"
#include "tests/common_instance/registryProbe.h"
#include "tests/support/Assertion.h"

using twtest::assertionOf;

namespace {

// Returns the ids in the map's own order, so a comparison checks the order as well as the content.
template <class Map>
std::vector<typename Map::key_type> keys(Map const& p) {
  std::vector<typename Map::key_type> l_keys;
  for (auto const& l_entry : p) l_keys.push_back(l_entry.first);
  return l_keys;
}

struct ByName : instance::indexed<ByName, std::wstring, 1, 0> {
  explicit ByName(std::wstring const& p) : instance::indexed<ByName, std::wstring, 1, 0>(p) {}
};
struct ByNumber : instance::indexed<ByNumber, int, 0, 0> {
  explicit ByNumber(int p) : instance::indexed<ByNumber, int, 0, 0>(p) {}
};
// With 1 as the last argument, a lookup of an unknown id creates the object, which needs a
// constructor from the id alone. ByName has 0 there, and its lookup throws.
struct Created : instance::indexed<Created, std::wstring, 1, 1> {
  explicit Created(std::wstring const& p) : instance::indexed<Created, std::wstring, 1, 1>(p) {}
};
struct Renamed : instance::indexedWithNonConstId<Renamed, std::wstring, 1, 0> {
  explicit Renamed(std::wstring const& p)
      : instance::indexedWithNonConstId<Renamed, std::wstring, 1, 0>(p) {}
};
struct WithDefault : instance::indexedWithDefault<WithDefault, std::wstring> {
  explicit WithDefault(std::wstring const& p)
      : instance::indexedWithDefault<WithDefault, std::wstring>(p) {}
};
// Has the same id type as WithDefault, to show that a default belongs to the registered type and
// not to the id type.
struct OtherDefault : instance::indexedWithDefault<OtherDefault, std::wstring> {
  explicit OtherDefault(std::wstring const& p)
      : instance::indexedWithDefault<OtherDefault, std::wstring>(p) {}
};

// A second base before the registry base, so that the registered pointer must be adjusted.
struct Padding {
  virtual ~Padding() = default;
  // The member and the virtual destructor give this base a size, so the registry base after it
  // does not start at the object's own address.
  double a_padding = 1.;
};
struct Offset : Padding, instance::indexed<Offset, int, 1, 0> {
  explicit Offset(int p) : instance::indexed<Offset, int, 1, 0>(p) {}
};

TEST(Registry, DuplicateIdThrowsItsTextAndKeepsTheFirst) {
  ByName l_a(L"pipe");
  try {
    // The constructor throws, so l_b never exists. Its failure must neither replace nor remove the
    // entry of l_a, which the checks after the handler confirm.
    ByName l_b(L"pipe");
    FAIL() << "no duplicate error";
  } catch (instance::indexed_duplicate_key<ByName, std::wstring> const& l_e) {
    EXPECT_EQ(l_e.text(), L"pipe");
    EXPECT_EQ(l_e.id(), L"pipe");
  }
  EXPECT_EQ(ByName::Get_Instance(L"pipe"), &l_a);
  EXPECT_EQ(ByName::Get_Instances().size(), 1u);

  ByNumber l_one(42);
  try {
    ByNumber l_two(42);
    FAIL() << "no duplicate error";
  } catch (instance::indexed_duplicate_key_base const& l_e) {
    // The base class of the error gives the id as text, so a handler need not know the id's type:
    // the int 42 becomes "42".
    EXPECT_EQ(l_e.text(), L"42");
  }
}

TEST(Registry, LookupAfterDestructionFailsOrCreates) {
  { ByName l_a(L"gone"); }
  try {
    ByName::Get_Instance(L"gone");
    FAIL() << "found a destroyed object";
  } catch (instance::detail::indexed_lookup_failure<ByName, std::wstring> const& l_e) {
    EXPECT_EQ(l_e.id(), L"gone");
  }

  { Created l_c(L"family"); }
  // The object from the block above is gone, so this lookup makes a new one, and the next lookup
  // returns that same object.
  Created* const l_first = Created::Get_Instance(L"family");
  EXPECT_EQ(l_first->id(), L"family");
  EXPECT_EQ(Created::Get_Instance(L"family"), l_first);
  // No variable owns the created object; Clear_Instances deletes it.
  Created::Clear_Instances();
  EXPECT_TRUE(Created::Get_Instances().empty());
}

TEST(Registry, WideIdsInCodeUnitOrder) {
  ByName l_b(L"b"), l_B(L"B"), l_ab(L"ab");
  // Ids compare by character code, not by a locale: B is 66, a is 97 and b is 98, so the capital
  // comes first.
  EXPECT_EQ(keys(ByName::Get_Instances()), (std::vector<std::wstring>{L"B", L"ab", L"b"}));
}

struct Counted : instance::indexed<Counted, int, 1, 0> {
  explicit Counted(int p, std::vector<int>& p_log)
      : instance::indexed<Counted, int, 1, 0>(p), a_log(p_log) {}
  // The id is still readable here, because the registry base is destroyed after this body. The log
  // is held by reference and must outlive the objects.
  ~Counted() override { a_log.push_back(id()); }
  std::vector<int>& a_log;
};

TEST(Registry, ClearInstancesDeletesInIdOrder) {
  std::vector<int> l_log;
  Counted::Clear_Instances();
  // The pointers are not kept: Clear_Instances deletes these objects, in id order 1, 2, 3 and not
  // in the order 3, 1, 2 of their creation.
  new Counted(3, l_log);
  new Counted(1, l_log);
  new Counted(2, l_log);
  Counted::Clear_Instances();
  EXPECT_EQ(l_log, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(Counted::Get_Instances().empty());
}

TEST(Registry, RegisteredPointerIsTheDerivedObject) {
  Offset l_o(7);
  EXPECT_EQ(Offset::Get_Instance(7), &l_o);
  EXPECT_EQ(Offset::Get_Instances().at(7), &l_o);
}

TEST(Registry, ChangeId) {
  Renamed l_r(L"old");
  l_r.change_id(L"new");
  EXPECT_EQ(Renamed::Get_Instance(L"new"), &l_r);
  EXPECT_EQ(l_r.id(), L"new");
  using LookupFailure = instance::detail::indexed_lookup_failure<Renamed, std::wstring>;
  EXPECT_THROW(Renamed::Get_Instance(L"old"), LookupFailure);

  Renamed l_other(L"other");
  // An object's own current id is refused too, since the condition asks whether the id is in the
  // map and not whose it is.
  EXPECT_EQ(assertionOf([&] { l_r.change_id(L"new"); }),
            L"common_type::Instances().find (p_newId) == common_type::Instances().end()");
  EXPECT_EQ(assertionOf([&] { l_r.change_id(L"other"); }),
            L"common_type::Instances().find (p_newId) == common_type::Instances().end()");
  // The refused changes left both entries as they were.
  EXPECT_EQ(Renamed::Get_Instance(L"new"), &l_r);
  EXPECT_EQ(Renamed::Get_Instance(L"other"), &l_other);
}

TEST(RegistryDefault, EmptyPendingAndSmallestId) {
  EXPECT_EQ(WithDefault::Default(), nullptr);
  WithDefault l_c(L"c"), l_a(L"a"), l_b(L"b");
  // With no default set, the smallest id wins, although c was created first.
  EXPECT_EQ(WithDefault::Default(), &l_a);
  EXPECT_EQ(WithDefault::Prefered().front(), &l_a);

  // A pending id that names no object is dropped.
  WithDefault::Set_Default(std::wstring(L"zz"));
  // The id is kept as text until Default() looks it up. Finding no zz, Default() clears the text
  // and falls back to the smallest id, a.
  EXPECT_EQ(WithDefault::DefaultStr(), L"zz");
  EXPECT_EQ(WithDefault::Default(), &l_a);
  EXPECT_EQ(WithDefault::DefaultStr(), L"");

  // A pending id that names an object makes it the default; registries keep their own.
  WithDefault::Set_Default(std::wstring(L"c"));
  EXPECT_EQ(OtherDefault::DefaultStr(), L"");
  EXPECT_EQ(WithDefault::Default(), &l_c);
}

TEST(RegistryDefault, PreferredOrderFollowsDestruction) {
  auto* l_x = new WithDefault(L"x");
  WithDefault l_y(L"y");
  WithDefault::Set_Default(l_x);
  WithDefault::Set_Default(&l_y);
  // Choosing l_x again moves it to the front and does not list it twice: x, y, x gives the order
  // x, y.
  WithDefault::Set_Default(l_x);
  EXPECT_EQ(
      std::vector<WithDefault*>(WithDefault::Prefered().begin(), WithDefault::Prefered().end()),
      (std::vector<WithDefault*>{l_x, &l_y}));
  // Destruction must also take the object off the preferred list, or Default() would return a
  // dangling pointer; l_y moves up.
  delete l_x;
  EXPECT_EQ(WithDefault::Default(), &l_y);
}

TEST(PreferedList, ChooseAndFront) {
  using Map = std::map<int, double>;
  instance::preferedList<Map> l_list;
  // Both front() and choose() need something to return: a preferred value for the one, a map entry
  // for the other.
  EXPECT_EQ(assertionOf([&] { l_list.front(); }), L"!a_list.empty()");
  Map l_empty;
  EXPECT_EQ(assertionOf([&] { l_list.choose(l_empty); }), L"!p.empty()");

  l_list.prefer(45.);
  l_list.prefer(90.);
  l_list.prefer(45.);  // order: 45, 90
  EXPECT_EQ(l_list.front(), 45.);

  Map const l_second{{1, 30.}, {2, 90.}, {3, 90.}};
  // Preferences are matched against the map's values, not its keys. 45 is not in the map, 90 is at
  // keys 2 and 3, and the first of them is taken.
  EXPECT_EQ(l_list.choose(l_second)->first, 2);
  Map const l_none{{5, 10.}, {6, 20.}};
  // None of the preferred values is present, so the map's first entry is chosen.
  EXPECT_EQ(l_list.choose(l_none)->first, 5);
  l_list.remove(45.);
  EXPECT_EQ(l_list.front(), 90.);
}

struct Live : instance::listed<Live> {};

TEST(ListedRegistry, CreationOrder) {
  Live l_a;
  auto* l_b = new Live;
  Live l_c;
  EXPECT_EQ(std::vector<Live*>(Live::Get_Instances().begin(), Live::Get_Instances().end()),
            (std::vector<Live*>{&l_a, l_b, &l_c}));
  delete l_b;
  EXPECT_EQ(Live::Get_Instances().size(), 2u);
}

struct Rough : instance::singleton_rough<Rough> {};
struct Owned : instance::singleton<Owned, 0> {};
struct Lazy : instance::singleton<Lazy, 1> {};

TEST(SingletonRegistry, SecondInstanceRefused) {
  {
    Rough l_first;
    EXPECT_EQ(assertionOf([] { Rough l_second; }), L"_Type::a_Instance == 0");
    // The refused second object must leave the pointer to the first in place.
    EXPECT_EQ(Rough::a_Instance, &l_first);
  }
  EXPECT_EQ(Rough::a_Instance, nullptr);

  // _Instance() reports the object or null and creates nothing.
  EXPECT_EQ(Owned::_Instance(), nullptr);
  {
    Owned l_first;
    EXPECT_EQ(assertionOf([] { Owned l_second; }), L"_Instance() == 0");
    EXPECT_EQ(Owned::_Instance(), &l_first);
    // The comparison holds by itself; taking the address makes the compiler instantiate this
    // static member of the template.
    EXPECT_EQ(&Owned::a_SingletonGuard, &Owned::a_SingletonGuard);
  }
  EXPECT_EQ(Owned::_Instance(), nullptr);
}

TEST(SingletonRegistry, CreatedOnFirstUse) {
  Lazy* const l_first = Lazy::Get_Instance();
  ASSERT_NE(l_first, nullptr);
  EXPECT_EQ(Lazy::Get_Instance(), l_first);
  // Deleting the object also resets the stored pointer, as the next check shows.
  delete l_first;  // the test owns it, so the leak checker stays quiet
  EXPECT_EQ(Lazy::_Instance(), nullptr);
}

// Two shared libraries that register into one registry see the same map.
TEST(Registry, OneMapAcrossSharedLibraries) {
  // RTLD_LOCAL keeps the library's symbols from libraries loaded later, so the shared map must not
  // depend on them. RTLD_NOW makes a missing symbol fail here and not at a later call.
  void* const l_a = dlopen(TW_PROBE_A, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(l_a, nullptr) << dlerror();
  void* const l_b = dlopen(TW_PROBE_B, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(l_b, nullptr) << dlerror();
  auto const l_countA = reinterpret_cast<ProbeCount>(dlsym(l_a, "probe_a_count"));
  auto const l_countB = reinterpret_cast<ProbeCount>(dlsym(l_b, "probe_b_count"));
  auto const l_registerB = reinterpret_cast<ProbeRegister>(dlsym(l_b, "probe_b_register"));
  ASSERT_TRUE(l_countA && l_countB && l_registerB);

  // Loading ran the libraries' static constructors, which registered a and b in the map this
  // program sees.
  EXPECT_EQ(keys(probe::Named::Get_Instances()), (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_EQ(l_countA(), 2);
  EXPECT_EQ(l_countB(), 2);
  {
    probe::Named l_here(L"here");
    EXPECT_EQ(l_countA(), 3);
    EXPECT_EQ(l_registerB(L"a"), -1);  // taken by the other library
    // The map holds a, b, here and, during the call, c, which makes 4. The object for c is
    // destroyed when the call returns.
    EXPECT_EQ(l_registerB(L"c"), 4);
  }
  EXPECT_EQ(l_countB(), 2);
  EXPECT_EQ(probe::Named::Get_Instance(L"a")->id(), L"a");
}

}  // namespace
