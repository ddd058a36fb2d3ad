// The component catalog of the sample loaded by the plug-in in the headless host: start-up,
// the catalog saved again, and damaged copies of the catalog run through the twhost program.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

using twtest::copySample;
using twtest::fileText;
using twtest::plugIn;
namespace fs = boost::filesystem;

class CatalogHostTest : public twtest::SampleHostTest {};

TEST_F(CatalogHostTest, StartUpLoadsTheSampleAndSavesItAgain) {
  std::vector<std::string> const l_lines = twtest::printedLines(run("-_TWP_Catalog\n"));
  EXPECT_EQ(l_lines, twtest::sampleListing());

  std::string const l_trace = fileText(s_catalog / "trace.log");
  EXPECT_NE(l_trace.find("Component catalog loaded: 12 families.\n"), std::string::npos) << l_trace;

  // Saved again: the same archive, the same stereotypes, no temporary file left.
  fs::path const l_components = s_catalog / "components";
  std::string const l_archive = fileText(l_components / "components.xml");
  fs::remove(l_components / "components.xml");
  fs::remove(l_components / "attributes.xml");
  EXPECT_EQ(twtest::printedLines(run("-_TWP_SaveCatalog\n")), std::vector<std::string>{"saved"});
  EXPECT_EQ(fileText(l_components / "components.xml"), l_archive);
  std::string const l_stereotypes = fileText(l_components / "stereotypes.xml");
  EXPECT_NE(l_stereotypes.find("<diameters value=\"DN50-DN50-DN50\">\n      <aster "
                               "value=\"2_180_90_0_0_\">\n        <tapping/>",
                               l_stereotypes.find("<family path=\"Tees/Equal\">")),
            std::string::npos)
      << l_stereotypes;
  EXPECT_EQ(fileText(l_components / "attributes.xml"),
            fileText(twtest::sampleCatalog() / "components" / "attributes.xml"));
  for (fs::directory_iterator l_it(l_components), l_end; l_it != l_end; ++l_it)
    EXPECT_NE(l_it->path().extension(), ".tmp") << l_it->path();
}

TEST_F(CatalogHostTest, ChoosersScriptedAndInteractive) {
  pf::RunResult const l_run =
      run("-_TWP_ChooseFamilies \"Valves\"\n"
          "-_TWP_ChooseFamilies \"Nowhere\"\n"
          "-_TWP_ChooseComponents \"Valves/Ball\" \"ND80-ND80-1_-1\"\n"
          "-_TWP_ChooseComponentOrFamily \"Valves/Ball\" _Enter\n"
          "-_TWP_ChooseComponentOrFamily \"Valves/Ball\" \"ND50-ND50-1_-1\"\n"
          "-_TWP_ChooseComponentOrFamily \"Valves/Ball\" \"ND65\"\n"
          "@answer dialog tree 11014 \"Valves/Ball\" ok\n"
          "TWP_ChooseFamilies\n"
          "TWP_ChooseComponents \"Valves/Gate150WN\"\n"
          "@answer dialog cancel\n"
          "TWP_ChooseComponents \"Valves/Ball\"\n"
          "@answer dialog select 11009 1 ok\n"
          "TWP_ChooseComponents \"Valves/Ball\"\n");
  EXPECT_EQ(twtest::printedLines(l_run),
            (std::vector<std::string>{
                "family Valves/Ball", "family Valves/Gate150", "family Valves/Gate150WN",
                "family Valves/OffsetBody", "ended 3", "component Valves/Ball/ND80-ND80-1_-1",
                "component Valves/Ball/ND40-ND40-1_-1", "component Valves/Ball/ND50-ND50-1_-1",
                "component Valves/Ball/ND80-ND80-1_-1", "component Valves/Ball/ND100-ND100-1_-1",
                "component Valves/Ball/ND50-ND50-1_-1", "ended 3", "family Valves/Ball",
                "component Valves/Gate150WN/ND50-ND50-1_-1", "ended 1",
                "component Valves/Ball/ND50-ND50-1_-1"}));
  // Three dialogs: the family tree and two lists; the family of one component shows none.
  int l_dialogs = 0;
  for (std::string const& l_record : l_run.records)
    if (l_record.rfind("dialog ", 0) == 0) ++l_dialogs;
  EXPECT_EQ(l_dialogs, 3);
}

// twhost on a changed copy of the sample: the run's exit status and transcript.
struct Damage {
  char const* name;
  std::function<void(fs::path const&)> change;  // of the catalog folder
  std::string answers;                          // the answers file, "" for none
  int status;                                   // 0 loaded, 3 refused
  std::vector<std::string> expected;            // in the transcript
  std::function<void(fs::path const&)> check;   // of the folder after the run, or none
};

std::string runDamaged(Damage const& p, fs::path const& p_catalog, int& p_status) {
  return twtest::runTwhost(p_catalog, "-_TWP_SaveCatalog\n@echo \"still running\"\n", p.answers,
                           p_status);
}

void replaceIn(fs::path const& p_file, std::string const& p_from, std::string const& p_to) {
  std::string l_text = fileText(p_file);
  std::size_t const l_at = l_text.find(p_from);
  ASSERT_NE(l_at, std::string::npos) << p_from;
  l_text.replace(l_at, p_from.size(), p_to);
  std::ofstream(p_file.string()) << l_text;
}

TEST(CatalogDamage, EachDamageHasItsMessage) {
  auto const components = [](fs::path const& p) { return p / "components" / "components.xml"; };
  auto const replace = [&components](std::string p_from, std::string p_to) {
    return [=](fs::path const& p) { replaceIn(components(p), p_from, p_to); };
  };
  std::string const l_question =
      "Its parent directory doesn't exist either. If you create catalog items, they won't be "
      "saved.\\n\\nDo you want to create parent directory ?";
  Damage const l_rows[] = {
      {"no components.xml",
       [&](fs::path const& p) { fs::remove(components(p)); },
       "",
       0,
       {"Component file not found : '", "Please check you have installed the component catalog.",
        "still running"},
       nullptr},
      {"no components folder, yes",
       [](fs::path const& p) {
         replaceIn(p / "catalog.xml", "components-path=\"components\"",
                   "components-path=\"new/parts\"");
       },
       "msgbox Yes \"Question\"\n",
       0,
       {l_question, "-> Yes"},
       [](fs::path const& p) { EXPECT_TRUE(fs::is_directory(p / "new" / "parts")); }},
      {"no components folder, no",
       [](fs::path const& p) {
         replaceIn(p / "catalog.xml", "components-path=\"components\"",
                   "components-path=\"new/parts\"");
       },
       "msgbox No \"Question\"\n",
       0,  // the save fails at its first file and writes none; the probe's command goes on
       {l_question, "-> No", "Failed to write component file.", "still running"},
       [](fs::path const& p) { EXPECT_FALSE(fs::exists(p / "new")); }},
      {"catalog version 4",
       replace("version=\"3\"", "version=\"4\""),
       "",
       3,
       {"line 4: a catalog record of version 4, newer than the version 3 this program reads",
        "plugin refused"},
       nullptr},
      {"family version 5",
       replace("version=\"4\"", "version=\"5\""),
       "",
       3,
       {"a family record of version 5, newer than the version 4 this program reads"},
       nullptr},
      {"component version 12",
       replace("version=\"11\"", "version=\"12\""),
       "",
       3,
       {"a component record of version 12, newer than the version 11 this program reads"},
       nullptr},
      {"unknown DN",
       replace("<DN>80</DN>", "<DN>81</DN>"),
       "",
       0,
       {"Some components in the catalog use unknown DN.\\n\\nThey have not been loaded."},
       nullptr},
      {"malformed XML",
       replace("</a_units>", "</a_unit>"),
       "",
       3,
       {"Unable to load component catalog file '", "components.xml'.\\nline "},
       nullptr},
      {"unknown builder",
       replace("<builder></builder>", "<builder>Tapping/None</builder>"),
       "",
       0,
       {"Automatic component builder 'Tapping/None' not found."},
       nullptr},
      {"family name with a space",
       replace("<name>Valves/Ball</name>", "<name>Valves Ball</name>"),
       "",
       0,
       {"Some component names contain space(s).", "TW_Util_FixComponentsNames"},
       nullptr},
      {"unknown stereotype",
       [](fs::path const& p) {
         replaceIn(p / "components" / "stereotypes.xml", "<tapping/>", "<branch/>");
       },
       "",
       3,
       {"Unknown stereotype 'branch'."},
       nullptr},
      {"no attributes.xml",
       [](fs::path const& p) { fs::remove(p / "components" / "attributes.xml"); },
       "",
       0,
       {"Unable to load components attributes file '", "attributes.xml'.", "still running"},
       [](fs::path const& p) {
         EXPECT_NE(fileText(p / "components" / "attributes.xml").find("<components-attributes/>"),
                   std::string::npos);
       }},
      {"malformed attributes.xml",
       [](fs::path const& p) {
         replaceIn(p / "components" / "attributes.xml", "</node>\n  </node>", "</node>");
       },
       "",
       0,
       {"Unable to load components attributes file '", "still running"},
       nullptr},
      {"wrong attributes.xml",
       [](fs::path const& p) {
         replaceIn(p / "components" / "attributes.xml", "<diameters value=\"DN50-DN50\">",
                   "<sizes value=\"DN50-DN50\">");
       },
       "",
       3,
       {"Error while parsing file '",
        "In the following context :\\nnode: components-attributes\\nnode: family\\n\\n\\n"
        "Unexpected node 'sizes' (instead of 'diameters').",
        "plugin refused"},
       nullptr},
      {"read-only components.xml",
       [&components](fs::path const& p) {
         ::chmod(components(p).c_str(), 0444);
         fs::remove(p / "components" / "stereotypes.xml");
       },
       "",
       0,
       {"Failed to write component file.", "Catalog save failure", "saved"},
       // The save stops at the file it cannot write: the others are not written either.
       [](fs::path const& p) { EXPECT_FALSE(fs::exists(p / "components" / "stereotypes.xml")); }},
  };
  for (Damage const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    fs::path const l_catalog = copySample();
    l_row.change(l_catalog);
    int l_status = -1;
    std::string const l_transcript = runDamaged(l_row, l_catalog, l_status);
    EXPECT_EQ(l_status, l_row.status) << l_transcript;
    for (std::string const& l_text : l_row.expected)
      EXPECT_NE(l_transcript.find(l_text), std::string::npos) << l_text << "\n" << l_transcript;
    if (l_row.check) l_row.check(l_catalog);
    boost::system::error_code l_error;
    fs::remove_all(l_catalog, l_error);
  }
}

}  // namespace
