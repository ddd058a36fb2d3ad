// Nominal sizes in model files, through the headless host and the borekit probe plug-in: the
// definition of a size is written with its first key of every save, a model read against a
// changed catalog records and adopts the model's sizes, keys written outside a save read back,
// and implausible NPS values are repaired on reading.
#include <platform/testing/fixture.h>

#include "../../support/PrintedLines.h"
#include "../fixture.h"
#include "nominalSize/Key.h"
#include "nominalSize/io/UsedKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef io::UsedCatalogData<nominalSize::Key> Used;
typedef std::vector<std::pair<std::string, int>> Writes;

// The chunk of a key that holds its DN alone, and what its NPS adds.
constexpr int kKeyChunk = 28;
constexpr int kNps = 4;

const bool g_plugIns = [] {
  const std::string l_probe = pf::testing::HostTest::probePath();
  pf::testing::HostTest::setPlugIns(
      {l_probe.substr(0, l_probe.rfind('/') + 1) + "borekit_probe.so"});
  return true;
}();

class BorekitHost : public pf::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    reset();
    borekitTest::registerSizes({{15, 4}, {20, 6}, {50, 16}, {80, 24}});
    a_folder = temporaryFolder();
  }
  void TearDown() override {
    host().newDocument();
    reset();
    HostTest::TearDown();
  }
  static void reset() {
    borekitTest::resetRegistry();
    Used::ReadData_().reset();
    Used::WrittenData().reset();
  }
  // Runs the script, which must succeed; its print lines (without "print" and the quotes)
  // that start with p_prefix.
  std::vector<std::string> printed(std::string const& p_script, std::string const& p_prefix = "") {
    const pf::RunResult l_result = run(p_script);
    EXPECT_EQ(0, l_result.exitCode) << p_script << twtest::transcriptOf(l_result);
    return twtest::printedLines(l_result, p_prefix);
  }
  std::string path(const char* p_name) const { return "\"" + a_folder + "/" + p_name + "\""; }
  static unsigned nps(unsigned p_dn) {
    return nominalSize::Key::Get_Instance(nominalSize::DN(p_dn)).get_NPS().get_val();
  }
  static void changeNps(unsigned p_dn, unsigned p_nps) {
    nominalSize::Key::Impl::Get_Instance(nominalSize::DN(p_dn))->change_id(nominalSize::NPS(p_nps));
  }

  std::string a_folder;
};

// "write KIND DN BYTES" lines as (kind DN, bytes).
Writes writes(std::vector<std::string> const& p_lines) {
  Writes l_writes;
  for (std::string const& l_line : p_lines) {
    if (l_line == "write table") {
      l_writes.emplace_back("table", 0);
      continue;
    }
    const std::size_t l_space = l_line.rfind(' ');
    l_writes.emplace_back(l_line.substr(6, l_space - 6), std::stoi(l_line.substr(l_space + 1)));
  }
  return l_writes;
}

TEST_F(BorekitHost, EverySaveWritesTheDefinitionWithTheFirstKeyOfEachSize) {
  printed("-BK_Keys 80 15 80 _Enter\n-BK_Circles 50 80 50 _Enter\n-BK_Table 15 20 _Enter\n");
  const auto l_first = writes(printed("-_Save " + path("a.3dm") + "\n", "write "));
  const auto l_second = writes(printed("-_Save " + path("b.3dm") + "\n", "write "));
  EXPECT_EQ(l_first, l_second);
  ASSERT_EQ(9u, l_first.size());
  // Keys: 80 and 15 first met here, 80 again.
  EXPECT_EQ(
      (Writes{{"key 80", kKeyChunk + kNps}, {"key 15", kKeyChunk + kNps}, {"key 80", kKeyChunk}}),
      Writes(l_first.begin(), l_first.begin() + 3));
  // Circles: the key of the first 50 carries its NPS, the 80 and the second 50 do not.
  EXPECT_EQ("circle 50", l_first[3].first);
  EXPECT_EQ(l_first[4].second + kNps, l_first[3].second);
  EXPECT_EQ(l_first[5].second, l_first[4].second);
  // The document table comes last: 15 was written already, 20 is new.
  EXPECT_EQ((Writes{{"table", 0}, {"key 15", kKeyChunk}, {"key 20", kKeyChunk + kNps}}),
            Writes(l_first.begin() + 6, l_first.end()));
  EXPECT_FALSE(Used::WrittenData());

  // The second file holds the definitions too: read against a catalog that gives 80 another
  // NPS, the model's NPS comes back.
  changeNps(80, 26);
  EXPECT_EQ((std::vector<std::string>{"read keys 15 20 50 80", "read changed 80 26 -> 24"}),
            printed("-_Open " + path("b.3dm") + "\n", "read "));
  EXPECT_EQ(24u, nps(80));
  EXPECT_EQ(
      (std::vector<std::string>{"object 1 keys 80/24 15/4 80/24 circles",
                                "object 2 keys circles 50/16 80/24 50/16", "table 15/4 20/6"}),
      printed("-BK_List\n"));
}

TEST_F(BorekitHost, AModelReadAgainstAnotherCatalogRecordsAndAdoptsItsSizes) {
  borekitTest::registerSizes({{65, 20}});
  printed("-BK_Keys 15 65 _Enter\n-BK_Circles 80 _Enter\n-BK_Table 65 _Enter\n-_Save " +
          path("m.3dm") + "\n-_New\n");
  struct Case {
    const char* name;
    std::vector<std::pair<unsigned, unsigned>> catalog;
    std::vector<std::string> read;
  };
  const Case l_cases[] = {
      {"same catalog", {{15, 4}, {50, 16}, {65, 20}, {80, 24}}, {"read keys 15 65 80"}},
      {"65 missing, 80 changed, 100 unused",
       {{15, 4}, {50, 16}, {80, 26}, {100, 32}},
       {"read keys 15 65 80", "read missing 65/20", "read changed 80 26 -> 24"}},
  };
  for (Case const& l_case : l_cases) {
    SCOPED_TRACE(l_case.name);
    host().newDocument();
    borekitTest::resetRegistry();
    for (auto const& l_size : l_case.catalog) nominalSize::Key(l_size.first, l_size.second);
    EXPECT_EQ(l_case.read, printed("-_Open " + path("m.3dm") + "\n", "read "));
    EXPECT_FALSE(Used::ReadData_());
    // The registry holds the model's definitions; sizes the model does not use stay.
    EXPECT_EQ(20u, nps(65));
    EXPECT_EQ(24u, nps(80));
    EXPECT_EQ(l_case.catalog.back().second, nps(l_case.catalog.back().first));
    EXPECT_EQ((std::vector<std::string>{"object 1 keys 15/4 65/20 circles",
                                        "object 2 keys circles 80/24", "table 65/20"}),
              printed("-BK_List\n"));
  }
}

TEST_F(BorekitHost, KeysCopiedToTheClipboardCarryTheirDnAloneAndPasteBack) {
  printed("-BK_Keys 80 80 _Enter\n-BK_Circles 50 _Enter\n@select all\n");
  const auto l_written = writes(printed("_CopyToClipboard\n", "write "));
  ASSERT_EQ(4u, l_written.size());
  EXPECT_EQ(std::make_pair(std::string("key 80"), kKeyChunk), l_written[0]);
  EXPECT_EQ(std::make_pair(std::string("key 80"), kKeyChunk), l_written[1]);
  // A circle written in a save is kNps longer than its copy here.
  printed("-BK_Circles 50 _Enter\n");
  const auto l_saved = writes(printed("-_Save " + path("c.3dm") + "\n", "write circle"));
  ASSERT_EQ(2u, l_saved.size());
  EXPECT_EQ(l_saved[0].second, l_written[2].second + kNps);
  EXPECT_EQ(l_saved[1].second, l_written[2].second);

  // Pasting resolves the keys in the catalog: no read record, no definition expected.
  changeNps(80, 26);
  EXPECT_TRUE(printed("_Paste\n", "read ").empty());
  EXPECT_EQ(
      (std::vector<std::string>{"object 1 keys 80/26 80/26 circles", "object 2 keys circles 50/16",
                                "object 3 keys circles 50/16", "object 4 keys 80/26 80/26 circles",
                                "object 5 keys circles 50/16", "table"}),
      printed("-BK_List\n"));
  EXPECT_EQ(26u, nps(80));
}

TEST_F(BorekitHost, ImplausibleNpsValuesAreRepairedWhenAModelIsRead) {
  borekitTest::resetRegistry();
  borekitTest::registerSizes({{15, 51}, {25, 900}});
  printed("-BK_Keys 15 25 15 _Enter\n-_Save " + path("f.3dm") + "\n-_New\n");
  borekitTest::resetRegistry();
  borekitTest::registerSizes({{15, 4}, {20, 6}, {50, 16}});
  const std::vector<std::string> l_lines = printed("-_Open " + path("f.3dm") + "\n");
  EXPECT_EQ((std::vector<std::string>{
                "read keys 15 25", "read missing 25/8", "read changed 15 4 -> 5",
                "Some NPS values have been fixed:", "\\t - DN 15, NPS 6 3/8 -> NPS 5/8",
                "\\t - DN 25, NPS 112 1/2 -> NPS 1"}),
            l_lines);
  EXPECT_EQ(5u, nps(15));
  EXPECT_EQ(8u, nps(25));
  EXPECT_TRUE(nominalSize::io::Key::a_FixedKeys.empty());
  EXPECT_EQ((std::vector<std::string>{"object 1 keys 15/5 25/8 15/5 circles", "table"}),
            printed("-BK_List\n"));
  // The repaired sizes are what the next save writes.
  EXPECT_EQ((std::vector<std::string>{"write key 15 32", "write key 25 32", "write key 15 28",
                                      "write table"}),
            printed("-_Save " + path("g.3dm") + "\n", "write "));
}

}  // namespace
