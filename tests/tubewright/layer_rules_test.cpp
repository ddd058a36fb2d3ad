// Layer rules and component filters on the sample catalog: which components and families a
// layer allows, read from a component catalog configuration file and its filter files, and the
// refused files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/rhino.h>

#include "catalog_support.h"
#include "common/xml/ParseError.h"
#include "component/LayerSpec.h"
#include "component/io/Choosers.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "tracekit/File.h"

namespace tubewright_test {
namespace {

namespace fs = boost::filesystem;
using tw::component::LayerSpec;

// The tests write a rules file and its filter files into a temporary catalog folder, load them,
// and ask which families and components a document layer allows. Loaded rules are shared state
// outside the fixture and a successful load is not repeated, so the rules must be cleared before
// another set can be read. A rules file names layers and points to filters; a filter lists
// families, each with optional sizes. Refused files show up as an assertion, a parse error, or an
// alert in the trace together with a command ended by status 3.
std::string filterFile(std::string const& p_entries) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tubewright-filter>\n  <!-- sample -->\n" +
         p_entries + "</tubewright-filter>\n";
}

// The fixture holds the document with its layers, the paths of the rules and filters, and the
// point in the trace where the test began.
class LayerRulesTest : public CatalogFolderTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the sample catalog and the paths below are placed in its
    // folder.
    CatalogFolderTest::SetUp();
    makeSampleCatalog();
    // Rules loaded by an earlier test would otherwise still be in force, and the next load would
    // read nothing.
    tw::component::clearLayerSpecs();
    // The path is shared by all users of the layer rules. Relative filter paths such as
    // "filters/steam.xml" are found from the folder of this file.
    io::Configurable<LayerSpec>::Path() = folder() / "cat" / "layers.xml";
    fs::create_directories(folder() / "cat" / "filters");
    hostkit::Doc l_doc(a_host);
    ON_Layer l_top;
    // "Steam" and "steam" differ only in case, which lets the tests show that a rule applies to
    // the exact name. One ON_Layer is reused, with its name changed before each addition.
    for (wchar_t const* l_name : {L"Steam", L"steam", L"Drains", L"Water"}) {
      l_top.SetLayerName(l_name);
      a_layers[l_name] = l_doc.layers().AddLayer(l_top);
    }
    // The branch lies under "Steam", so it is added after the loop has stored that layer's index.
    a_layers[L"Steam branch"] =
        layer(L"Steam").addSubLayer(l_doc, L"Steam branch", ON_Layer()).index();
    // An empty entry is written first so that there is a trace file to measure. Anything beyond
    // the measured size belongs to this test.
    traceFile() << L"";
    boost::system::error_code l_error;
    a_traceStart = fs::file_size(logging::trace::File::FilePath(), l_error);
  }
  // Only names added in SetUp are known; at() throws for another one.
  hostkit::Layer layer(std::wstring const& p_name) {
    return hostkit::Layer(&hostkit::Doc(a_host).layers()[a_layers.at(p_name)]);
  }
  // The file is replaced as a whole, so each call gives a complete new set of rules. Nothing is
  // read until the next load.
  void writeRules(std::string const& p_layers) {
    twtest::writeBytes(io::Configurable<LayerSpec>::Path(),
                       "<?xml version=\"1.0\"?>\n<tubewright-catalog-configuration>\n" + p_layers +
                           "</tubewright-catalog-configuration>\n");
  }
  // The name is relative to the filters folder, so "steam.xml" here is "filters/steam.xml" in a
  // rule.
  void writeFilter(std::string const& p_name, std::string const& p_entries) {
    twtest::writeBytes(folder() / "cat" / "filters" / p_name, filterFile(p_entries));
  }
  // The full id is expected, family included. An unknown one throws, so a mistyped id cannot pass
  // for a component that is not allowed.
  static ::component::Component const& component(std::wstring const& p_id) {
    return *::component::Component::Get_Instances().at(p_id);
  }
  // What the trace received since the test began (alerts are traced).
  std::string trace() const {
    std::string const l_all = twtest::fileBytes(logging::trace::File::FilePath());
    // The start is limited to the current length because substr() throws when it begins past the
    // end.
    return l_all.substr(std::min(l_all.size(), a_traceStart));
  }

  CRhinoDoc a_host;
  std::map<std::wstring, int> a_layers;
  std::size_t a_traceStart = 0;
};

// A full id is the family name, a slash, and the component's id within the family. The last part
// alone is what allowedComponentIds() uses as key.
std::wstring const g_ball50 = L"Valves/Ball/ND50-ND50-1_-1";
std::wstring const g_ball80 = L"Valves/Ball/ND80-ND80-1_-1";
std::wstring const g_reducer = L"Reducers/Concentric/ND80-ND50-1_-1";
std::wstring const g_gate = L"Valves/Gate150/ND50-ND50-1_-1";

TEST_F(LayerRulesTest, WhatEachLayerAllows) {
  struct Row {
    char const* name;
    std::string rules;
    std::vector<std::pair<std::string, std::string>> filters;
    // layer, component, allowed
    std::vector<std::tuple<std::wstring, std::wstring, bool>> cases;
  };
  // Within one file the first entry of a family counts: DN 50, then the whole family, still
  // refuses DN 80. Across the filters of one layer the entries add up: DN 50 and DN 80 from two
  // files allow both, and the gate valve of DN 50 passes although one file lists just DN 65,
  // because another allows the whole family. A sublayer without a rule takes its parent's; with a
  // rule of its own it ignores the parent's.
  Row const l_rows[] = {
      {"no layer element allows all",
       "  <!-- nothing -->\n",
       {},
       {{L"Drains", g_gate, true}, {L"Steam branch", g_reducer, true}}},
      {"a layer without filters allows all there and below, nothing elsewhere",
       "  <layer name=\"Steam\"/>\n",
       {},
       {{L"Steam", g_gate, true},
        {L"Steam branch", g_reducer, true},
        {L"steam", g_gate, false},
        {L"Drains", g_gate, false}}},
      {"a family without sizes, and sizes of another",
       "  <layer name=\"Steam\">\n    <filter path=\"filters/steam.xml\"/>\n  </layer>\n",
       {{"steam.xml",
         "  <family family=\"Valves/Ball\"/>\n"
         "  <x family=\"Reducers/Concentric\"><DN value=\"65\"/><DN value=\"80\"/></x>\n"}},
       {{L"Steam", g_ball50, true},
        {L"Steam branch", g_ball80, true},
        {L"Steam", g_reducer, true},  // 80 x 50: one size listed
        {L"Steam", g_gate, false},
        {L"steam", g_ball50, false}}},
      {"sizes that match none of the component's",
       "  <layer name=\"Steam\"><filter path=\"filters/steam.xml\"/></layer>\n",
       {{"steam.xml", "  <family family=\"Reducers/Concentric\"><DN value=\"65\"/></family>\n"}},
       {{L"Steam", g_reducer, false}}},
      {"the first rule of a name wins, its own rule beats the parent's",
       "  <layer name=\"Steam\"><filter path=\"filters/ball50.xml\"/></layer>\n"
       "  <layer name=\"Steam\"/>\n"
       "  <layer name=\"Steam branch\"><filter path=\"filters/gate.xml\"/></layer>\n",
       {{"ball50.xml", "  <family family=\"Valves/Ball\"><DN value=\"50\"/></family>\n"},
        {"gate.xml", "  <family family=\"Valves/Gate150\"/>\n"}},
       {{L"Steam", g_ball50, true},
        {L"Steam", g_ball80, false},
        {L"Steam", g_gate, false},
        {L"Steam branch", g_gate, true},
        {L"Steam branch", g_ball50, false}}},
      {"the first entry of a family in one file wins",
       "  <layer name=\"Water\"><filter path=\"filters/twice.xml\"/></layer>\n",
       {{"twice.xml",
         "  <family family=\"Valves/Ball\"><DN value=\"50\"/></family>\n"
         "  <family family=\"Valves/Ball\"/>\n"}},
       {{L"Water", g_ball50, true}, {L"Water", g_ball80, false}}},
      {"filters of one layer merge, a whole family whatever the order",
       "  <layer name=\"Water\">\n    <filter path=\"filters/ball50.xml\"/>\n"
       "    <filter path=\"filters/ball80.xml\"/>\n    <filter path=\"filters/gate50.xml\"/>\n"
       "    <filter path=\"filters/gate.xml\"/>\n  </layer>\n",
       {{"ball50.xml", "  <family family=\"Valves/Ball\"><DN value=\"50\"/></family>\n"},
        {"ball80.xml", "  <family family=\"Valves/Ball\"><DN value=\"80\"/></family>\n"},
        {"gate50.xml", "  <family family=\"Valves/Gate150\"><DN value=\"65\"/></family>\n"},
        {"gate.xml", "  <family family=\"Valves/Gate150\"/>\n"}},
       {{L"Water", g_ball50, true},
        {L"Water", g_ball80, true},
        {L"Water", g_gate, true},
        {L"Water", g_reducer, false}}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Without this the load below would keep the rules of the previous row.
    tw::component::clearLayerSpecs();
    writeRules(l_row.rules);
    // Filters of earlier rows stay in the folder, but they have no effect unless the current rules
    // name them.
    for (auto const& l_filter : l_row.filters) writeFilter(l_filter.first, l_filter.second);
    tw::component::loadLayerSpecs();
    for (auto const& l_case : l_row.cases) {
      // The wide names are narrowed one character at a time, which is enough for the plain ASCII
      // names used here.
      SCOPED_TRACE(std::string(std::get<0>(l_case).begin(), std::get<0>(l_case).end()) + " " +
                   std::string(std::get<1>(l_case).begin(), std::get<1>(l_case).end()));
      EXPECT_EQ(tw::component::isAllowedOnLayer(component(std::get<1>(l_case)),
                                                layer(std::get<0>(l_case))),
                std::get<2>(l_case));
    }
  }
}

TEST_F(LayerRulesTest, FamiliesAndComponentsOffered) {
  // The filter is given by its full path here, while the other tests use relative ones; both forms
  // must work.
  writeRules("  <layer name=\"Steam\"><filter path=\"" +
             (folder() / "cat" / "filters" / "steam.xml").string() + "\"/></layer>\n");
  writeFilter("steam.xml",
              "  <family family=\"Valves/Ball\"><DN value=\"80\"/></family>\n"
              "  <family family=\"Reducers/Concentric\"><DN value=\"65\"/></family>\n");
  std::set<std::wstring> const l_all = ::component::Family::Get_names();
  // Before the load: everything.
  EXPECT_EQ(tw::component::allowedFamilies(l_all, layer(L"Drains")), l_all);
  // The rules file was already written when everything was still allowed above, so asking for
  // families does not by itself start a first load. From here on the rules count.
  tw::component::loadLayerSpecs();
  // The branch has no rule of its own and takes the one of "Steam". A family is offered as soon as
  // the filter names it, even if none of its components has a listed size.
  EXPECT_EQ(tw::component::allowedFamilies(l_all, layer(L"Steam branch")),
            (std::set<std::wstring>{L"Reducers/Concentric", L"Valves/Ball"}));
  // As soon as some layer has a rule, a layer covered by none is offered nothing.
  EXPECT_TRUE(tw::component::allowedFamilies(l_all, layer(L"Drains")).empty());
  ::component::Family const& l_balls = *::component::Family::Get_Instance(L"Valves/Ball");
  auto const l_ids = tw::component::allowedComponentIds(l_balls, layer(L"Steam"));
  // This is an ASSERT because the next line reads the first element, which an empty result would
  // not have.
  ASSERT_EQ(l_ids.size(), 1u);
  EXPECT_EQ(l_ids.begin()->first, L"ND80-ND80-1_-1");
  // The chooser's list goes through the same filter and shrinks to the one valve of DN 80.
  EXPECT_EQ(tw::component::componentChoices(l_balls, layer(L"Steam")).a_order,
            std::list<std::wstring>{L"ND80-ND80-1_-1"});
  // Without a layer no filter applies, so the whole family is listed.
  EXPECT_EQ(tw::component::componentChoices(l_balls).a_order.size(), 4u);  // DN 40 to 100
  // The reducer family keeps its name, but offers no component.
  EXPECT_TRUE(tw::component::allowedComponentIds(
                  *::component::Family::Get_Instance(L"Reducers/Concentric"), layer(L"Steam"))
                  .empty());
  // A layer no rule covers: the family chooser says so and fails.
  try {
    // With no family left to choose from, the chooser ends the command with an exception before
    // anything can be picked.
    tw::component::io::chooseFamilies(layer(L"Drains"), true, true);
    ADD_FAILURE() << "chosen";
  } catch (hostkit::CommandException const& l_ended) {
    EXPECT_EQ(l_ended.status, 3);
  }
  // The alert is looked for in the trace, which here begins at the start of this test.
  EXPECT_NE(trace().find("No authorized component was found for this layer."), std::string::npos);
}

TEST_F(LayerRulesTest, RefusedFiles) {
  // Each row fills exactly one of assertion, parseError and alert, and that field selects the way
  // the refusal is checked below.
  struct Row {
    char const* name;
    std::string rules;
    std::string filter;  // steam.xml, when not empty
    std::wstring assertion;
    std::wstring parseError;
    std::string alert;  // and the command ended with code 3
  };
  // This rule is valid, so in the rows that use it the fault lies in the filter file, or in its
  // absence.
  std::string const l_steam =
      "  <layer name=\"Steam\"><filter path=\"filters/steam.xml\"/></layer>\n";
  // The paths go through the stream operator because it puts quotes around them, and the alerts
  // contain the paths in that form. A plain string() would not match.
  std::ostringstream l_rulesPath;
  l_rulesPath << io::Configurable<LayerSpec>::Path();
  std::ostringstream l_filterPath;
  l_filterPath << folder() / "cat" / "filters" / "steam.xml";
  Row const l_rows[] = {
      {"a layer attribute besides the name", "  <layer name=\"Steam\" color=\"red\"/>\n", "", L"",
       L"Unexpected fields:\n\t- color", ""},
      {"a layer without name", "  <layer/>\n", "", L"", L"Field not found : 'name'", ""},
      {"another element than layer", "  <group name=\"Steam\"/>\n", "",
       L"p_tv.first == _S (\"layer\")", L"", ""},
      {"an element in a layer", "  <layer name=\"Steam\"><note/></layer>\n", "",
       L"p_treeValue.first == _S (\"filter\")", L"", ""},
      {"a filter attribute besides the path",
       "  <layer name=\"Steam\"><filter path=\"filters/steam.xml\" name=\"x\"/></layer>\n",
       "  <family family=\"Valves/Ball\"/>\n", L"", L"Unexpected fields:\n\t- name", ""},
      {"Size for DN", l_steam, "  <family family=\"Valves/Ball\"><Size value=\"50\"/></family>\n",
       L"l_child.first == _S (\"DN\")", L"", ""},
      {"a DN with a child", l_steam,
       "  <family family=\"Valves/Ball\"><DN value=\"50\"><x/></DN></family>\n",
       L"l_child.second.empty()", L"", ""},
      {"an entry without family", l_steam, "  <family name=\"Valves/Ball\"/>\n", L"",
       L"Field not found : 'family'", ""},
      {"a DN with another attribute", l_steam,
       "  <family family=\"Valves/Ball\"><DN value=\"50\" unit=\"mm\"/></family>\n", L"",
       L"Unexpected fields:\n\t- unit", ""},
      {"an unreadable filter", l_steam, "", L"", L"",
       "Failed to load filter file '" + l_filterPath.str() + "'."},
      {"malformed rules", "  <layer name=\"Steam\">\n", "", L"", L"",
       "Unable to load filter '" + l_rulesPath.str() + "'.\n"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // A clean start is needed for each row, whatever state the refused load before it has left.
    tw::component::clearLayerSpecs();
    // The filter of an earlier row must go before this row writes its own. A row with an empty
    // filter then meets a missing file, which is the unreadable case.
    fs::remove(folder() / "cat" / "filters" / "steam.xml");
    writeRules(l_row.rules);
    if (!l_row.filter.empty()) writeFilter("steam.xml", l_row.filter);
    if (!l_row.assertion.empty()) {
      // The expected text is the failed expression as written in the source, so it identifies
      // which check refused the file.
      EXPECT_EQ(twtest::assertionOf([] { tw::component::loadLayerSpecs(); }), l_row.assertion);
    } else if (!l_row.parseError.empty()) {
      try {
        tw::component::loadLayerSpecs();
        // This line is reached only if the load did not throw. An exception of another type is not
        // caught here and fails the test as well.
        ADD_FAILURE() << "loaded";
      } catch (xml::ParseError const& l_error) {
        EXPECT_EQ(l_error.message(), l_row.parseError);
      }
    } else {
      try {
        tw::component::loadLayerSpecs();
        ADD_FAILURE() << "loaded";
      } catch (hostkit::CommandException const& l_ended) {
        EXPECT_EQ(l_ended.status, 3);
      }
      // The trace is not reset between rows, so an alert from an earlier row would also be found.
      // The two alert texts differ, which keeps the rows apart.
      EXPECT_NE(trace().find(l_row.alert), std::string::npos) << trace();
    }
  }
  // Fixed, the next load reads the rules.
  writeFilter("steam.xml", "  <family family=\"Valves/Gate150\"/>\n");
  // The rules are not cleared here: the last row's load failed, and a failed load must leave the
  // next one free to read the files again.
  writeRules(l_steam);
  tw::component::loadLayerSpecs();
  EXPECT_TRUE(tw::component::isAllowedOnLayer(component(g_gate), layer(L"Steam")));
  EXPECT_FALSE(tw::component::isAllowedOnLayer(component(g_ball50), layer(L"Steam")));
  // Loaded once: a later change is not read.
  writeRules("");
  // Rules without any layer would allow everything, so the ball valve being refused still proves
  // that the file was not read again.
  tw::component::loadLayerSpecs();
  EXPECT_FALSE(tw::component::isAllowedOnLayer(component(g_ball50), layer(L"Steam")));
}

// A filter file that cannot be read fails the load, and every later check the same way until
// the file is there: the rules read before the failure never answer alone.
TEST_F(LayerRulesTest, AFailedLoadFailsEveryCheckUntilTheFileIsThere) {
  tw::component::clearLayerSpecs();
  fs::remove(folder() / "cat" / "filters" / "steam.xml");
  // "Water" comes before the failing "Steam" on purpose. Its rule is complete by the time the
  // filter fails, and would allow the ball valve if the partly read rules were used.
  writeRules(
      "  <layer name=\"Water\"/>\n"
      "  <layer name=\"Steam\"><filter path=\"filters/steam.xml\"/></layer>\n");
  std::set<std::wstring> const l_all = ::component::Family::Get_names();
  // The first entry loads directly and the others go through a check. "Water" and "Drains" do not
  // use the missing filter themselves, yet their checks must fail too, since the load fails as a
  // whole.
  std::vector<std::function<void()>> const l_checks = {
      [] { tw::component::loadLayerSpecs(); },
      [this] { tw::component::isAllowedOnLayer(component(g_ball50), layer(L"Water")); },
      [this, &l_all] { tw::component::allowedFamilies(l_all, layer(L"Drains")); },
      [this] {
        tw::component::allowedComponentIds(*::component::Family::Get_Instance(L"Valves/Ball"),
                                           layer(L"Steam"));
      }};
  for (std::size_t l_i = 0; l_i < l_checks.size(); ++l_i) {
    SCOPED_TRACE(l_i);
    // The position is taken before the check so that the search below finds a message written by
    // this check. Otherwise the first failure's message would satisfy the later rounds.
    std::size_t const l_before = trace().size();
    try {
      l_checks[l_i]();
      ADD_FAILURE() << "passed";
    } catch (hostkit::CommandException const& l_ended) {
      EXPECT_EQ(l_ended.status, 3);
    }
    EXPECT_NE(trace().find("Failed to load filter file '", l_before), std::string::npos);
  }
  // No load is called after this. The next check has to try the files again by itself, now that
  // the filter exists.
  writeFilter("steam.xml", "  <family family=\"Valves/Gate150\"/>\n");
  EXPECT_TRUE(tw::component::isAllowedOnLayer(component(g_gate), layer(L"Steam")));
  EXPECT_FALSE(tw::component::isAllowedOnLayer(component(g_ball50), layer(L"Steam")));
  // The rule of "Water" has no filter and allows everything, so it counts again once the whole
  // load has succeeded.
  EXPECT_TRUE(tw::component::isAllowedOnLayer(component(g_ball50), layer(L"Water")));
}

}  // namespace
}  // namespace tubewright_test
