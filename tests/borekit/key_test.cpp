// Size keys: registration, lookups, order, default and preferred list, FindClosest, key text.

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <boost/lexical_cast.hpp>

#include "common/core/TW_error.h"
#include "fixture.h"
#include "nominalSize/Key.h"

using nominalSize::DN;
using nominalSize::Key;
using nominalSize::NPS;

using borekitTest::assertionOf;

using borekitTest::metres;

namespace {

// The Impl lookups and Remove_Instance throw this type, while Key::Get_Instance throws
// Key::UnknownKey. The typedef also hides the comma between the template arguments, which would
// otherwise split the argument of EXPECT_THROW.
typedef instance::detail::indexed_lookup_failure<Key::Impl, DN> DNLookupFailure;

class Keys : public borekitTest::Registry {
 protected:
  void SetUp() override {
    borekitTest::Registry::SetUp();
    // The sizes go in out of order, so that the front and back checks below prove sorting by DN.
    // NPS counts eighths of an inch: 8 is 1, 4 is 1/2 and 6 is 3/4.
    borekitTest::registerSizes({{25, 8}, {15, 4}, {20, 6}});
  }
};

TEST_F(Keys, LookupsByDnAndNps) {
  std::list<Key> const l_keys = Key::Keys();
  ASSERT_EQ(l_keys.size(), 3u);
  EXPECT_EQ(l_keys.front().get_DN(), DN(15));
  EXPECT_EQ(l_keys.back().get_DN(), DN(25));
  // Two indexes lead to one instance, so a lookup by either number must give equal keys.
  EXPECT_EQ(Key::Get_Instance(DN(20)), Key::Get_Instance(NPS(6)));
  EXPECT_EQ(Key::Get_Instance(DN(20)).get_NPS(), NPS(6));
  // DN is a diameter in millimetres: 20 mm / 2 = 0.01 m.
  EXPECT_DOUBLE_EQ(Key::Get_Instance(DN(20)).radius().value(), 0.01);
  EXPECT_EQ(Key::DNs(), (std::list<DN>{15, 20, 25}));
}

TEST_F(Keys, UnknownKeysNameTheSize) {
  // A try block is used instead of EXPECT_THROW because the text carried by the exception is
  // checked too. ADD_FAILURE covers the case where nothing is thrown.
  try {
    Key::Get_Instance(DN(32));
    ADD_FAILURE();
  } catch (Key::UnknownKey const& l_e) {
    EXPECT_EQ(l_e.a_text, L"DN 32");
  }
  try {
    // 10 eighths make 1 1/4, and the message gives the size in that form.
    Key::Get_Instance(NPS(10));
    ADD_FAILURE();
  } catch (Key::UnknownKey const& l_e) {
    EXPECT_EQ(l_e.a_text, L"NPS 1 1/4");
  }
  EXPECT_THROW(Key::Impl::Get_Instance(DN(32)), DNLookupFailure);
  EXPECT_THROW(Key::Remove_Instance(DN(32)), DNLookupFailure);
}

TEST_F(Keys, DuplicatesLeaveTheRegistryAsItWas) {
  try {
    // Both numbers are taken, DN 20 directly and NPS 8 by DN 25. The error must be the one for DN.
    Key(DN(20), NPS(8));
    ADD_FAILURE();
  } catch (instance::indexed_duplicate_key<Key::Impl, DN> const& l_e) {
    EXPECT_EQ(l_e.text(), L"DN 20");
  }
  try {
    // DN 32 is free here and NPS 6 belongs to DN 20, so the second index is the one that refuses.
    Key(DN(32), NPS(6));
    ADD_FAILURE();
  } catch (instance::indexed_duplicate_key<Key::Impl, NPS> const& l_e) {
    EXPECT_EQ(l_e.text(), L"NPS 3/4");
  }
  // The refused NPS must not leave DN 32 behind in the DN index.
  EXPECT_THROW(Key::Get_Instance(DN(32)), Key::UnknownKey);
  EXPECT_EQ(Key::Impl::Get_Instances().size(), 3u);
  // The null pointer serves just to select the NPS overload by its type.
  EXPECT_EQ(Key::Impl::Get_Instances(static_cast<NPS const*>(nullptr)).size(), 3u);
  EXPECT_NO_THROW(Key::CheckOrder());
}

TEST_F(Keys, OrderDisagreementIsReportedBothWays) {
  // DN 32 is above DN 15, but NPS 2 is below NPS 4, so the two numbers order this pair in opposite
  // ways.
  Key const l_odd(DN(32), NPS(2));
  Key const l_15 = Key::Get_Instance(DN(15));
  for (bool l_swap : {false, true}) {
    SCOPED_TRACE(l_swap);
    Key const& l_a = l_swap ? l_15 : l_odd;
    Key const& l_b = l_swap ? l_odd : l_15;
    try {
      (void)(l_a < l_b);
      ADD_FAILURE();
    } catch (Key::OrderError const& l_e) {
      // The error keeps the operands in the order they were compared, so the swapped pass expects
      // them swapped.
      EXPECT_EQ(l_e.a_first, l_a);
      EXPECT_EQ(l_e.a_second, l_b);
    }
  }
  EXPECT_THROW(Key::CheckOrder(), Key::OrderError);
  Key const l_20 = Key::Get_Instance(DN(20));
  // One bad size spoils just the comparisons that disagree. DN 15 and DN 20 still compare
  // normally.
  EXPECT_TRUE(l_15 < l_20);
  EXPECT_FALSE(l_20 < l_15);
  EXPECT_FALSE(l_15 < l_15);
  EXPECT_TRUE(l_20 > l_15);
}

TEST_F(Keys, DefaultAndPreferredList) {
  EXPECT_EQ(Key::Default().get_DN(), DN(15));
  EXPECT_EQ(Key::Prefered(), (std::list<Key>{Key::Get_Instance(DN(15))}));
  Key::Set_Default(DN(25));
  // The DN set as default stays pending until Default() resolves it to a key and resets it to 0,
  // so the order of these checks matters.
  EXPECT_EQ(Key::DefaultDN(), DN(25));
  EXPECT_EQ(Key::Default().get_DN(), DN(25));
  EXPECT_EQ(Key::DefaultDN(), DN(0));
  // DN 99 is not registered: Default() keeps the previous default, DN 25, and still clears the
  // pending number.
  Key::Set_Default(DN(99));
  EXPECT_EQ(Key::Default().get_DN(), DN(25));
  EXPECT_EQ(Key::DefaultDN(), DN(0));
  // Setting a key takes effect at once and puts it at the front, with the earlier default behind
  // it.
  Key::Set_Default(Key::Get_Instance(DN(15)));
  EXPECT_EQ(Key::Prefered(),
            (std::list<Key>{Key::Get_Instance(DN(15)), Key::Get_Instance(DN(25))}));
  // Deleting a preferred size drops it from the list.
  Key::Remove_Instance(DN(15));
  EXPECT_EQ(Key::Prefered(), (std::list<Key>{Key::Get_Instance(DN(25))}));
  EXPECT_EQ(Key::Default().get_DN(), DN(25));
  Key::Clear_Instances();
  // With no sizes left the default is an empty key, not an error.
  EXPECT_TRUE(Key::Default().empty());
}

TEST_F(Keys, FindClosestByRatio) {
  // The argument is a radius: 0.0125 m is half of 25 mm.
  EXPECT_EQ(Key::FindClosest(metres(0.0125)).get_DN(), DN(25));
  EXPECT_EQ(Key::FindClosest(metres(0.0)).get_DN(), DN(15));
  Key::Clear_Instances();
  borekitTest::registerSizes({{20, 6}, {80, 24}});
  // The radii are 0.01 and 0.04. By ratio 0.022 is 2.2 times the first and the second is about 1.8
  // times 0.022, so DN 80 wins, although DN 20 is nearer by difference.
  EXPECT_EQ(Key::FindClosest(metres(0.022)).get_DN(), DN(80));
  // sqrt(0.01 * 0.04) = 0.02 is at the same ratio from both: the smaller DN wins.
  EXPECT_EQ(Key::FindClosest(metres(0.02)).get_DN(), DN(20));
  Key::Clear_Instances();
  EXPECT_EQ(assertionOf([] { Key::FindClosest(metres(0.02)); }), L"!l_map.empty()");
}

TEST_F(Keys, TextForm) {
  Key::Clear_Instances();
  borekitTest::registerSizes({{40, 12}});
  Key const l_key = Key::Get_Instance(DN(40));
  EXPECT_EQ(l_key.toWString(), L"ND40");
  EXPECT_EQ(l_key.toString(), "ND40");
  Key l_read;
  l_read.fromString(std::wstring(L"ND40"));
  EXPECT_EQ(l_read, l_key);
  Key l_narrow;
  l_narrow.fromString(std::string("ND40"));
  EXPECT_EQ(l_narrow, l_key);
  // The prefix is ND, so the display form DN40 fails an assertion instead of throwing a parse
  // error.
  EXPECT_EQ(assertionOf([&] { l_read.fromString(std::wstring(L"DN40")); }),
            L"p.substr (0, g_wprefix.length()) == g_wprefix");
  EXPECT_EQ(assertionOf([&] { l_read.fromString(std::string("DN40")); }),
            L"p.substr (0, g_prefix.length()) == g_prefix");
  EXPECT_THROW(l_read.fromString(std::wstring(L"NDx")), boost::bad_lexical_cast);
  EXPECT_THROW(l_read.fromString(std::wstring(L"ND41")), DNLookupFailure);
  // None of the failed reads above may change the key.
  EXPECT_EQ(l_read, l_key);
}

TEST_F(Keys, ChangeIdAndRetire) {
  Key const l_20 = Key::Get_Instance(DN(20));
  // NPS 8 belongs to DN 25, so the change is refused.
  EXPECT_EQ(assertionOf([] { Key::Impl::Get_Instance(DN(20))->change_id(NPS(8)); }),
            L"common_type::Instances().find (p_newId) == common_type::Instances().end()");
  Key::Impl::Get_Instance(DN(20))->change_id(NPS(7));
  EXPECT_EQ(Key::Get_Instance(NPS(7)), l_20);
  EXPECT_THROW(Key::Get_Instance(NPS(6)), Key::UnknownKey);
  // This puts the size on the preferred list, so that the check after Retire shows it being
  // dropped.
  Key::Set_Default(l_20);
  Key::Retire(l_20);
  EXPECT_THROW(Key::Get_Instance(DN(20)), Key::UnknownKey);
  EXPECT_THROW(Key::Get_Instance(NPS(7)), Key::UnknownKey);
  EXPECT_TRUE(Key::Prefered().empty());
  // The retired size still answers through the keys that hold it.
  EXPECT_EQ(l_20.get_DN(), DN(20));
  EXPECT_EQ(l_20.toWString(), L"ND20");
  // And its DN can be registered again.
  Key const l_new(DN(20), NPS(6));
  // Equality follows the instance, not the DN: the new DN 20 differs from the retired one.
  EXPECT_NE(l_new, l_20);
}

TEST_F(Keys, EmptyKey) {
  Key const l_empty;
  EXPECT_TRUE(l_empty.empty());
  EXPECT_FALSE(static_cast<bool>(l_empty));
  EXPECT_EQ(l_empty, Key());
  // Asking an empty key for its DN is a precondition failure, so callers test empty() first.
  EXPECT_EQ(assertionOf([&] { l_empty.get_DN(); }), L"a_impl");
}

}  // namespace

namespace {

TEST_F(Keys, MinElementUnderAnOrder) {
  EXPECT_EQ(Key::Impl::MinElement([](DN const& a, DN const& b) { return a < b; })->get_DN(),
            DN(15));
  EXPECT_EQ(Key::Impl::MinElement([](DN const& a, DN const& b) { return b < a; })->get_DN(),
            DN(25));
  // Ties keep the earlier (smaller DN).
  EXPECT_EQ(Key::Impl::MinElement([](DN const&, DN const&) { return false; })->get_DN(), DN(15));
  Key::Clear_Instances();
  // An empty registry gives null, which a caller must check before using the result.
  EXPECT_EQ(Key::Impl::MinElement([](DN const& a, DN const& b) { return a < b; }), nullptr);
}

TEST_F(Keys, RemovedKeysLeaveBothIndexes) {
  Key::Remove_Instance(DN(20));
  EXPECT_THROW(Key::Get_Instance(NPS(6)), Key::UnknownKey);
  EXPECT_EQ(Key::Impl::Get_Instances(static_cast<NPS const*>(nullptr)).size(), 2u);
  EXPECT_NO_THROW(Key::CheckOrder());
  // Registering the same pair again works because the removal by DN freed the NPS as well.
  Key const l_again(DN(20), NPS(6));
  EXPECT_EQ(Key::Get_Instance(NPS(6)), l_again);
}

}  // namespace
