// Profile settings: typed loads and saves, missing entries, containers as UTF-16 units, and a
// command's settings across a host restart.
#include "support.h"

#include "common/core/TW_error.h"
#include "hostkit/ProfileContext.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hostkit_test {
namespace {

// The fixture is built anew for every test, so no stored entry leaks from one test to the next.
// a_store must stay declared before a_context, because members are initialized in declaration
// order and the context is constructed from the store. The section name given here is the one that
// the direct a_store reads below have to repeat.
class Profile : public ::testing::Test {
 protected:
  CRhinoProfileContext a_store;
  hostkit::ProfileContext a_context{a_store, L"Plug\\Command"};
};

TEST_F(Profile, TypedValuesRoundTrip) {
  a_context.save(L"b", true);
  a_context.save(L"i", -42);
  a_context.save(L"d", 0.1);
  a_context.save(L"s", ON_wString(L"text \u00e9"));
  unsigned char const l_bytes[3] = {1, 0, 255};
  // The third argument is the number of bytes; the 0 in the middle shows that the data is not cut
  // at a zero byte.
  a_context.save(L"x", l_bytes, 3ul);
  bool l_b = false;
  int l_i = 0;
  double l_d = 0;
  ON_wString l_s;
  unsigned char l_read[8] = {};
  // In and out: the capacity of l_read goes in as 8, and the number of bytes stored comes back as
  // 3.
  unsigned long l_size = sizeof l_read;
  a_context.load(L"b", l_b);
  a_context.load(L"i", l_i);
  a_context.load(L"d", l_d);
  a_context.load(L"s", l_s);
  a_context.load(L"x", l_read, l_size);
  EXPECT_TRUE(l_b);
  EXPECT_EQ(l_i, -42);
  // Compared exactly: 0.1 has no finite binary form, so a store that rounded the text of a double
  // would fail here.
  EXPECT_EQ(l_d, 0.1);
  EXPECT_EQ(l_s, ON_wString(L"text \u00e9"));
  EXPECT_EQ(l_size, 3ul);
  EXPECT_EQ(l_read[2], 255);
}

// The type of the target selects the load overload, so each overload needs its own check that an
// absent entry throws instead of yielding a default.
TEST_F(Profile, MissingEntriesThrowForEveryType) {
  bool l_b = true;
  int l_i = 7;
  double l_d = 1.5;
  ON_wString l_s = L"kept";
  std::wstring l_w = L"kept";
  unsigned char l_buffer[4];
  unsigned long l_size = sizeof l_buffer;
  EXPECT_THROW(a_context.load(L"never", l_b), hostkit::MissingProfileEntry);
  EXPECT_THROW(a_context.load(L"never", l_i), hostkit::MissingProfileEntry);
  EXPECT_THROW(a_context.load(L"never", l_d), hostkit::MissingProfileEntry);
  EXPECT_THROW(a_context.load(L"never", l_s), hostkit::MissingProfileEntry);
  EXPECT_THROW(a_context.load(L"never", l_w), hostkit::MissingProfileEntry);
  EXPECT_THROW(a_context.load(L"never", l_buffer, l_size), hostkit::MissingProfileEntry);
  // A failed load leaves its target alone, so a caller can preset a default and catch the
  // exception.
  EXPECT_EQ(l_i, 7);
  EXPECT_EQ(l_w, L"kept");
}

// Saving an empty ON_wString neither clears nor replaces the entry. An empty std::wstring behaves
// differently: it does replace the stored container.
TEST_F(Profile, EmptyTextKeepsTheStoredOne) {
  a_context.save(L"s", ON_wString(L"old"));
  a_context.save(L"s", ON_wString());
  ON_wString l_s;
  a_context.load(L"s", l_s);
  EXPECT_EQ(l_s, ON_wString(L"old"));
}

TEST_F(Profile, ContainerIsACountAndUtf16Units) {
  a_context.save(L"list", std::wstring(L"ab|c|"));
  int l_count = 0;
  // The length is stored apart, under the entry's name with "#" added. It counts units, not bytes:
  // "ab|c|" gives 5.
  ASSERT_TRUE(a_store.LoadProfileInt(L"Plug\\Command", L"list#", l_count));
  EXPECT_EQ(l_count, 5);
  unsigned char l_raw[16];
  unsigned long l_size = sizeof l_raw;
  ASSERT_TRUE(a_store.LoadProfileBuffer(L"Plug\\Command", L"list", l_raw, l_size));
  // 5 units of 2 bytes each, low byte first: 'a' is stored as 'a', 0.
  EXPECT_EQ(l_size, 10ul);
  EXPECT_EQ(l_raw[0], 'a');
  EXPECT_EQ(l_raw[1], 0);
  // The target starts non-empty to show that load adds to what it holds.
  std::wstring l_text = L">";
  a_context.load(L"list", l_text);
  EXPECT_EQ(l_text, L">ab|c|");  // appended
}

TEST_F(Profile, ContainerAboveTheBasicPlaneTakesTwoUnits) {
  // The first character lies above U+FFFF and needs a surrogate pair, the second takes one unit: 2
  // + 1 = 3. Where wchar_t holds a whole code point the string's own size is 2, so the count can't
  // be taken from size().
  std::wstring const l_text = L"\U0001F600\u00fc";
  a_context.save(L"w", l_text);
  int l_count = 0;
  a_store.LoadProfileInt(L"Plug\\Command", L"w#", l_count);
  EXPECT_EQ(l_count, 3);
  std::wstring l_read;
  a_context.load(L"w", l_read);
  EXPECT_EQ(l_read, l_text);
}

// The second save must bring the count down from 3 to 0, and a load then succeeds without adding
// anything of the earlier "xyz".
TEST_F(Profile, EmptyContainerStoresACountOnly) {
  a_context.save(L"e", std::wstring(L"xyz"));
  a_context.save(L"e", std::wstring());
  // Starts at -1 so that a 0 afterwards proves that the entry was read.
  int l_count = -1;
  a_store.LoadProfileInt(L"Plug\\Command", L"e#", l_count);
  EXPECT_EQ(l_count, 0);
  std::wstring l_read = L"target";
  a_context.load(L"e", l_read);
  EXPECT_EQ(l_read, L"target");
}

// The count is written by hand through the int overload, which imitates a container of 4 units
// whose data entry is gone.
TEST_F(Profile, CountWithoutBufferIsMissing) {
  a_context.save(L"c#", 4);
  std::wstring l_read;
  EXPECT_THROW(a_context.load(L"c", l_read), hostkit::MissingProfileEntry);
}

// A count of 4 calls for 8 bytes but only 4 are stored. Both entries exist, so this is reported as
// inconsistent data, by a TW_Exception, and not as a missing entry.
TEST_F(Profile, BufferOfTheWrongSizeIsAnAssertion) {
  a_context.save(L"c#", 4);
  unsigned char const l_bytes[4] = {'a', 0, 'b', 0};
  a_context.save(L"c", l_bytes, 4ul);
  std::wstring l_read;
  EXPECT_THROW(a_context.load(L"c", l_read), TW_error::TW_Exception);
}

// What a refused write does depends on the type. Numbers and bools drop it silently, non-empty
// text raises a TW_Exception and bytes raise MissingProfileEntry. Empty text passes even here, in
// line with its leaving the stored entry as it is.
TEST_F(Profile, RefusedWrites) {
  a_store.setReadOnly(true);
  EXPECT_NO_THROW(a_context.save(L"i", 1));
  EXPECT_NO_THROW(a_context.save(L"b", true));
  EXPECT_NO_THROW(a_context.save(L"d", 1.0));
  EXPECT_NO_THROW(a_context.save(L"s", ON_wString()));
  EXPECT_THROW(a_context.save(L"s", ON_wString(L"x")), TW_error::TW_Exception);
  unsigned char const l_byte = 1;
  EXPECT_THROW(a_context.save(L"x", &l_byte, 1ul), hostkit::MissingProfileEntry);
}

// A plain TEST without the fixture, because it has to start and stop two hosts itself; it is
// skipped when the process already has one.
TEST(ProfileRestart, CommandSettingsSurviveARestart) {
  if (pf::Host::current()) GTEST_SKIP() << "a host already runs in this process";
  std::string const l_home = newTemporaryFolder("hostkit_home_");
  pf::HostOptions l_options;
  l_options.plugins = {probePath()};
  l_options.home = l_home;
  auto l_prints = [](pf::RunResult const& p_run) {
    std::vector<std::string> l_texts;
    // The prefix "print " has 6 characters, hence substr(6); what remains is still quoted, so the
    // expected texts go through pf::quoted.
    for (std::string const& l_record : p_run.records)
      if (l_record.rfind("print ", 0) == 0) l_texts.push_back(l_record.substr(6));
    return l_texts;
  };
  {
    pf::Host l_host;
    ASSERT_EQ(l_host.start(l_options), 0);
    pf::RunResult const l_run = l_host.run("-HKP_Settings 5\n");
    // Nothing was stored: the first load failed and every value kept its default.
    EXPECT_EQ(l_prints(l_run),
              (std::vector<std::string>{pf::quoted(std::string(
                  "int -1 bool 0 double 0.250000 text 'none' wide 'none' bytes 7,8"))}));
    // The first host is shut down and destroyed before the second one starts; only the home folder
    // links the two runs.
    l_host.shutdown();
  }
  {
    pf::Host l_host;
    ASSERT_EQ(l_host.start(l_options), 0);
    // The same options, and so the same home. _Enter takes the place of the 5, so the values
    // printed can only come from what the first run saved.
    pf::RunResult const l_run = l_host.run("-HKP_Settings _Enter\n");
    EXPECT_EQ(l_prints(l_run),
              (std::vector<std::string>{pf::quoted(std::wstring(
                  L"int 5 bool 1 double 2.500000 text 'text 5' wide 'wide \u00fc\U0001F600 5' "
                  L"bytes 5,6"))}));
    l_host.shutdown();
  }
  // The error_code overload keeps a failed cleanup from throwing out of the test.
  std::error_code l_error;
  std::filesystem::remove_all(l_home, l_error);
}

}  // namespace
}  // namespace hostkit_test
