// The component catalog of the sample loaded by the plug-in in the headless host: start-up,
// the catalog saved again, and damaged copies of the catalog run through the twhost program.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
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

// Runs plug-in commands against a component catalog on disk and compares what they print, write
// and report. The fixture's tests work in this process on the shared folder s_catalog: one saves
// the catalog and reads the files back, the other feeds scripted and dialog answers to the
// choosers. The damage test starts the separate twhost program instead, because a refused start is
// part of what it expects. It is driven by a table of Damage rows: a row changes its own copy of
// the sample, twhost loads that copy, and exit status, transcript, stderr and sometimes the folder
// are compared with the row. Expected line numbers are computed from the files, not written down.
class CatalogHostTest : public twtest::SampleHostTest {};

TEST_F(CatalogHostTest, StartUpLoadsTheSampleAndSavesItAgain) {
  // The whole list is compared, so an additional line, a lacking one or a changed order fails as
  // well as a wrong text.
  std::vector<std::string> const l_lines = twtest::printedLines(run("-_TWP_Catalog\n"));
  EXPECT_EQ(l_lines, twtest::sampleListing());

  std::string const l_trace = fileText(s_catalog / "trace.log");
  EXPECT_NE(l_trace.find("Component catalog loaded: 12 families.\n"), std::string::npos) << l_trace;

  // Saved again: the same archive, the same stereotypes, no temporary file left.
  fs::path const l_components = s_catalog / "components";
  // The text has to be read before the removal below, since this same file is the reference for
  // the saved one. Removing the files first means that a save which writes nothing cannot pass on
  // the old contents.
  std::string const l_archive = fileText(l_components / "components.xml");
  fs::remove(l_components / "components.xml");
  fs::remove(l_components / "attributes.xml");
  EXPECT_EQ(twtest::printedLines(run("-_TWP_SaveCatalog\n")), std::vector<std::string>{"saved"});
  EXPECT_EQ(fileText(l_components / "components.xml"), l_archive);
  std::string const l_stereotypes = fileText(l_components / "stereotypes.xml");
  // The inner find gives the start of the Tees/Equal family, and the outer one searches from
  // there, so an equal entry in an earlier family doesn't count. If the family itself is absent,
  // the search starts at npos and finds nothing, which also fails the check.
  EXPECT_NE(l_stereotypes.find("<diameters value=\"DN50-DN50-DN50\">\n      <aster "
                               "value=\"2_180_90_0_0_\">\n        <tapping/>",
                               l_stereotypes.find("<family path=\"Tees/Equal\">")),
            std::string::npos)
      << l_stereotypes;
  // This file is compared with the untouched sample, byte for byte, so a change of layout or order
  // in the saved attributes fails too.
  EXPECT_EQ(fileText(l_components / "attributes.xml"),
            fileText(twtest::sampleCatalog() / "components" / "attributes.xml"));
  // A default-constructed directory_iterator is the end marker. The walk covers the direct entries
  // of the folder, not those of the family folders below it.
  for (fs::directory_iterator l_it(l_components), l_end; l_it != l_end; ++l_it)
    EXPECT_NE(l_it->path().extension(), ".tmp") << l_it->path();
}

TEST_F(CatalogHostTest, ChoosersScriptedAndInteractive) {
  // Each "@answer" line has to stand before the command whose dialog it answers. The hyphenated
  // commands take their choices from the script itself, and the ones without a hyphen may open a
  // dialog.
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
  // The lines follow the script's order. "Nowhere" gives the first "ended 3" and ND65, which is
  // not among the four sizes of Valves/Ball, gives the second; the cancelled dialog gives "ended
  // 1". The last command selects entry 1 of the list ND40, ND50, ND80, ND100 and gets ND50, so
  // entries count from 0.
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
  // With start position 0, rfind can match only at the beginning, so a record that merely contains
  // "dialog " further on isn't counted. The cancelled dialog is one of the three.
  for (std::string const& l_record : l_run.records)
    if (l_record.rfind("dialog ", 0) == 0) ++l_dialogs;
  EXPECT_EQ(l_dialogs, 3);
}

// twhost on a changed copy of the sample: the run's exit status, transcript and stderr.
struct Damage {
  // Shown by SCOPED_TRACE with each failure, which is how a failing row is told from the others
  // that share the same loop.
  char const* name;
  std::function<void(fs::path const&)> change;  // of the catalog folder
  std::string answers;                          // the answers file, "" for none
  int status;                                   // 0 loaded, 3 refused
  // Each text is searched for separately in the whole transcript, so their order here doesn't
  // matter, unlike that of the errors below.
  std::vector<std::string> expected;            // in the transcript
  std::function<void(fs::path const&)> check;   // of the folder after the run, or none
  // The default lets a row leave this out, and stderr is then not searched for a message. The
  // entries are parts of one line in their order, with gaps allowed between them for text such as
  // the folder's path.
  std::vector<std::string> errors = {};         // on stderr, each in one line
};

std::string runDamaged(Damage const& p, fs::path const& p_catalog, int& p_status,
                       std::string& p_stderr) {
  // The script is the same for every row. The save shows what a loaded catalog writes back, and
  // the echo after it shows that the host still takes commands once the messages have been given.
  return twtest::runTwhost(p_catalog, "-_TWP_SaveCatalog\n@echo \"still running\"\n", p.answers,
                           p_status, "", &p_stderr);
}

// Whether one line of the text holds every part, in order.
bool lineHolds(std::string const& p_text, std::vector<std::string> const& p_parts) {
  // An empty list of parts is held by the first line there is, but a text without lines gives
  // false even then. The caller therefore skips this check for rows without errors.
  std::istringstream l_lines(p_text);
  for (std::string l_line; std::getline(l_lines, l_line);) {
    std::size_t l_at = 0;
    bool l_all = true;
    for (std::string const& l_part : p_parts) {
      // Each search starts where the previous part ended, so parts can neither overlap nor match
      // in the wrong order: "b", "a" is not held by the line "a b".
      l_at = l_line.find(l_part, l_at);
      if (l_at == std::string::npos) {
        l_all = false;
        break;
      }
      l_at += l_part.size();
    }
    if (l_all) return true;
  }
  return false;
}

// The line of the file that first holds the text, as "line N".
std::string lineOf(fs::path const& p_file, std::string const& p_text) {
  std::string const l_content = fileText(p_file);
  std::size_t const l_at = l_content.find(p_text);
  // An EXPECT is used because the ASSERT macros return without a value and so don't compile in a
  // function that returns a string.
  EXPECT_NE(l_at, std::string::npos) << p_text;
  return "line " + std::to_string(1 + std::count(l_content.begin(),
                                                 l_content.begin() + std::ptrdiff_t(l_at), '\n'));
}

void replaceIn(fs::path const& p_file, std::string const& p_from, std::string const& p_to) {
  std::string l_text = fileText(p_file);
  std::size_t const l_at = l_text.find(p_from);
  // Keeps a row from quietly testing an undamaged sample when the sample's text has changed. The
  // ASSERT leaves only this function, with the file as it was; the calling test carries on with
  // its row.
  ASSERT_NE(l_at, std::string::npos) << p_from;
  // Only the first occurrence is replaced. lineOf also looks for the first one, so both speak of
  // the same place when given the same text.
  l_text.replace(l_at, p_from.size(), p_to);
  // The unnamed stream is closed at the end of this statement, so the text is on disk before
  // twhost is started to read it.
  std::ofstream(p_file.string()) << l_text;
}

TEST(CatalogDamage, EachDamageHasItsMessage) {
  auto const components = [](fs::path const& p) { return p / "components" / "components.xml"; };
  auto const replace = [&components](std::string p_from, std::string p_to) {
    // Captured by value because the returned function runs much later, in the loop at the end of
    // the test, when the parameters p_from and p_to of this call are gone.
    return [=](fs::path const& p) { replaceIn(components(p), p_from, p_to); };
  };
  // The line is looked up in the undamaged sample. That works because the row swaps one opening
  // tag for another on the same line, so the line numbers stay the same.
  std::string const l_sizesPlace = "attributes.xml' at " +
                                   lineOf(twtest::sampleCatalog() / "components" / "attributes.xml",
                                          "<diameters value=\"DN50-DN50\">") +
                                   ": Unexpected node 'sizes' (instead of 'diameters').";
  // The doubled backslashes match a backslash followed by an "n": the transcript shows a message's
  // line breaks in that form, not as real ones.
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
       nullptr,
       {"plug-in Tubewright: Component file not found : '", "components.xml'."}},
      {"no components folder, yes",
       [](fs::path const& p) {
         // Neither "new" nor "new/parts" exists in the copy, which brings up the question about
         // the parent directory. The answer Yes must create both levels.
         replaceIn(p / "catalog.xml", "components-path=\"components\"",
                   "components-path=\"new/parts\"");
       },
       "msgbox Yes \"Question\"\n",
       0,
       {l_question, "-> Yes"},
       [](fs::path const& p) { EXPECT_TRUE(fs::is_directory(p / "new" / "parts")); }},
      {"no components folder, no",
       [](fs::path const& p) {
         // The same change as in the row above, answered No: even the outer folder "new" must not
         // appear.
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
         // The run goes on without attributes, and the save at its end writes the file anew with
         // an empty root element.
         EXPECT_NE(fileText(p / "components" / "attributes.xml").find("<components-attributes/>"),
                   std::string::npos);
       }},
      {"malformed attributes.xml",
       [](fs::path const& p) {
         // Drops one of two closing tags, so the nesting no longer fits. This is reported but the
         // start goes on with status 0, while the wrong element name in the next row refuses it
         // with status 3.
         replaceIn(p / "components" / "attributes.xml", "</node>\n  </node>", "</node>");
       },
       "",
       0,
       {"Unable to load components attributes file '", "still running"},
       nullptr},
      {"wrong attributes.xml",
       [](fs::path const& p) {
         // Only the opening tag is renamed. The expected message is about the name and gives this
         // tag's line, not that of the closing tag that no longer matches.
         replaceIn(p / "components" / "attributes.xml", "<diameters value=\"DN50-DN50\">",
                   "<sizes value=\"DN50-DN50\">");
       },
       "",
       3,
       {"Error while parsing file '",
        "In the following context :\\nnode: components-attributes\\nnode: family\\n\\n\\nError "
        "in file '",
        l_sizesPlace, "plugin refused"},
       nullptr,
       {"refused: Error in file '", l_sizesPlace}},
      {"read-only components.xml",
       [&components](fs::path const& p) {
         ::chmod(components(p).c_str(), 0444);
         // Removed before the run so that the check afterwards means something: the copy brings
         // its own stereotypes.xml, which would otherwise be there whether or not the save reached
         // it.
         fs::remove(p / "components" / "stereotypes.xml");
       },
       "",
       0,
       {"Failed to write component file.", "Catalog save failure", "saved"},
       // The save stops at the file it cannot write: the others are not written either.
       [](fs::path const& p) { EXPECT_FALSE(fs::exists(p / "components" / "stereotypes.xml")); }},
  };
  // Values that read and make no sense, each refused naming the file, the line, the field and
  // the rule: the alert keeps its first line, stderr gives the innermost reason.
  std::string const l_pipes = "pipe/pipe-classes.xml";
  std::string const l_elbows = "elbow/elbow-classes.xml";
  auto const sampleLine = [](std::string const& p_file, std::string const& p_text) {
    return lineOf(twtest::sampleCatalog() / p_file, p_text);
  };
  // The closing quote belongs to the searched text, so a longer size that begins with 3 doesn't
  // match.
  std::string const l_nps3 = sampleLine(l_pipes, "NPS=\"3\"");
  std::string const l_factor = sampleLine(l_elbows, "factor=\"1.5\"");
  std::string const l_dn15 = sampleLine(l_elbows, "DN=\"15\" curvature=");
  // A catalog reshuffled so that a valve's ports are almost but not exactly in line.
  fs::path const l_reproducer = fs::path(std::getenv("TW_SOURCE_DIR")) / "fuzz" / "corpus" /
                                "component_catalog" / "components-terminate.xml";
  auto const refusedPipes = [&](std::string const& p_rule) {
    // Split in two because the path of the row's temporary copy stands between the parts and
    // differs from run to run.
    return std::vector<std::string>{"refused: Error in file '",
                                    "pipe-classes.xml' at " + l_nps3 + ": " + p_rule};
  };
  auto const tabulated = [&](char const* p_name, std::string const& p_value) {
    std::string const l_rule = "the field 'curvature' holds " + p_value +
                               " mm: a bend radius must be a positive length of at most 1000 m.";
    // The value goes unchanged into both the XML and the expected message, so callers must write
    // it as the program prints it: "1e+300", not "1e300". A bad tabulated radius is reported and
    // the start goes on with status 0, whereas a bad factor refuses it with status 3.
    return Damage{
        p_name,
        twtest::replacing(l_elbows, "DN=\"15\" curvature=\"38.1\"",
                          "DN=\"15\" curvature=\"" + p_value + "\""),
        "",
        0,
        {"Error while parsing file '", "elbow-classes.xml' at " + l_dn15 + ": " + l_rule,
         "still running"},
        nullptr,
        {"plug-in Tubewright: Error in file '", "elbow-classes.xml' at " + l_dn15 + ": " + l_rule}};
  };
  auto const factor = [&](char const* p_name, std::string const& p_value,
                          std::string const& p_rule) {
    // Takes the written value and the whole rule separately, since the message may spell the
    // number differently (1e300 is reported as 1e+300) and the rule itself varies: 1e300 is a
    // positive factor, but the bend radius made from it is too long.
    return Damage{
        p_name,
        twtest::replacing(l_elbows, "factor=\"1.5\"", "factor=\"" + p_value + "\""),
        "",
        3,
        {"Error while parsing file '", "elbow-classes.xml' at " + l_factor + ": " + p_rule,
         "plugin refused"},
        nullptr,
        {"refused: Error in file '", "elbow-classes.xml' at " + l_factor + ": " + p_rule}};
  };
  // Diameters are written in millimetres here and reported in metres: OD 88.9 becomes 0.0889 m.
  // Half of that is 0.04445 m, so the 50 mm wall, reported as 0.05 m, is too thick, while the
  // sample's 5.49 mm fits.
  std::vector<Damage> l_values = {
      {"pipe outside diameter 0",
       twtest::replacing(l_pipes, "NPS=\"3\" OD=\"88.9\"", "NPS=\"3\" OD=\"0\""),
       "",
       3,
       {"Error while parsing file '", "plugin refused"},
       nullptr,
       refusedPipes("the field 'OD' holds 0 m: a diameter must be a positive length of at most "
                    "1000 m.")},
      {"pipe wall 50 mm on OD 88.9",
       twtest::replacing(l_pipes, "OD=\"88.9\" thickness=\"5.49 mm\"",
                         "OD=\"88.9\" thickness=\"50 mm\""),
       "",
       3,
       {"pipe-classes.xml' at " + l_nps3 +
            ": the field 'thickness' holds 0.05 m: a wall must be thinner than half the outside "
            "diameter (0.0889 m).",
        "plugin refused"},
       nullptr,
       refusedPipes("the field 'thickness' holds 0.05 m: a wall must be thinner than half")},
      {"pipe wall 0",
       twtest::replacing(l_pipes, "OD=\"88.9\" thickness=\"5.49 mm\"",
                         "OD=\"88.9\" thickness=\"0 mm\""),
       "",
       3,
       {"plugin refused"},
       nullptr,
       refusedPipes("the field 'thickness' holds 0 m: a wall must be a positive length")},
      {"table wall 0",
       twtest::replacing("pipe/en10220-s1.csv", "25;33.7;2.6", "25;33.7;0"),
       "",
       3,
       {"Error while parsing file '", "plugin refused"},
       nullptr,
       {"refused: Error in file '", "en10220-s1.csv' at line 3, the field 'thickness' holds 0 m"}},
      {"table line without its wall",
       twtest::replacing("pipe/en10220-s1.csv", "25;33.7;2.6", "25;33.7"),
       "",
       3,
       {"Error while parsing file '", "plugin refused"},
       nullptr,
       {"refused: Error in file '",
        "en10220-s1.csv' at line 3, no value for the column 'thickness'"}},
      {"unknown element of the pipe classes",
       twtest::replacing(l_pipes, "<attribute name=\"schedule\" type=\"string\"/>",
                         "<attributes name=\"schedule\" type=\"string\"/>"),
       "",
       3,
       {"Error while parsing file '", "plugin refused"},
       nullptr,
       {"refused: Error in file '", "pipe-classes.xml' at " +
                                        sampleLine(l_pipes, "<attribute name=\"schedule\" type") +
                                        ": Unexpected node 'attributes'."}},
      factor("curvature factor 0", "0",
             "the field 'factor' holds 0: a curvature factor must be a positive number."),
      factor("curvature factor below 0", "-1.5",
             "the field 'factor' holds -1.5: a curvature factor must be a positive number."),
      factor("curvature factor 1e300", "1e300",
             "the field 'factor' holds 1e+300: the bend radius of DN15 must be a positive length "
             "of at most 1000 m."),
      factor("curvature factor that is no number", "1.5x",
             "Can not convert '1.5x' of field 'factor' into a number."),
      tabulated("bend radius 0", "0"),
      tabulated("bend radius below 0", "-38.1"),
      tabulated("bend radius 1e300", "1e+300"),
      {"port at 1e300",
       replace("<x>-6.40000000000000000e+01</x>", "<x>1e300</x>"),
       "",
       3,
       {"Unable to load component catalog file '", "plugin refused"},
       nullptr,
       {"refused: Error in file '", "components.xml' at line ",
        ": the component 'Crosses/Equal/ND50-ND50-ND50-ND50-2_180_90_-90_0_0_0_': the field "
        "'origin' of port 1 holds (1e+300, 0, 0): a port must lie at a finite distance of at "
        "most 1000 m from the component's origin"}},
      {"ports almost but not exactly in line",
       [&](fs::path const& p) {
         // The sample's copy already holds a components.xml, and copy_file would throw without the
         // overwrite option. As the file is taken over whole, the expected line is looked up in
         // the reproducer and not in the sample.
         fs::copy_file(l_reproducer, components(p), fs::copy_option::overwrite_if_exists);
       },
       "",
       3,
       {"Unable to load component catalog file '", "plugin refused"},
       nullptr,
       {"refused: Error in file '",
        "components.xml' at " + lineOf(l_reproducer, "<a_id>Valves/Gate150/ND50-ND50-1_-1</a_id>") +
            ": the component 'Valves/Gate150/ND50-ND50-1_-1' cannot be made from the places and "
            "directions of its ports."}},
      {"no stereotypes.xml",
       [](fs::path const& p) { fs::remove(p / "components" / "stereotypes.xml"); },
       "",
       0,
       {"Stereotypes file not found : '", "The components of the catalog have no stereotype.",
        "still running"},
       nullptr,
       {"plug-in Tubewright: Stereotypes file not found : '", "stereotypes.xml'."}},
      {"elbow class of no pipe class",
       twtest::replacing(l_elbows, "pipe-class=\"EN10220/S1\"", "pipe-class=\"EN10220/S2\""),
       "",
       0,
       {"missing pipe classes when trying to build curvature classes.",
        "'EN10220/S2' needed by:", "still running"},
       nullptr,
       {"plug-in Tubewright: Error in file '",
        "elbow-classes.xml': missing pipe classes when trying to build curvature classes."}},
  };
  // Puts the first table in front so that one loop runs both, with the same checks for each row.
  l_values.insert(l_values.begin(), std::begin(l_rows), std::end(l_rows));
  for (Damage const& l_row : l_values) {
    SCOPED_TRACE(l_row.name);
    // A new copy for each row keeps one row's damage, and whatever its save wrote, out of the
    // next.
    fs::path const l_catalog = copySample();
    l_row.change(l_catalog);
    // Neither 0 nor 3, so a status that was never filled in cannot pass for an expected one.
    int l_status = -1;
    std::string l_stderr;
    std::string const l_transcript = runDamaged(l_row, l_catalog, l_status, l_stderr);
    EXPECT_EQ(l_status, l_row.status) << l_transcript << l_stderr;
    for (std::string const& l_text : l_row.expected)
      EXPECT_NE(l_transcript.find(l_text), std::string::npos) << l_text << "\n" << l_transcript;
    // Needed because lineHolds gives false for an empty stderr even when no parts are asked for,
    // which would fail rows that expect no message there.
    if (!l_row.errors.empty()) {
      EXPECT_TRUE(lineHolds(l_stderr, l_row.errors)) << l_stderr;
    }
    // Applied to both outputs of each row, loaded or refused, in addition to the texts the row
    // asks for.
    EXPECT_EQ(twtest::developerText(l_transcript + l_stderr), "") << l_transcript << l_stderr;
    // A row's nullptr makes an empty std::function, which tests false here and would throw if
    // called. The check has to come before the folder is removed.
    if (l_row.check) l_row.check(l_catalog);
    boost::system::error_code l_error;
    // The overload with an error code doesn't throw, so a folder that can't be removed doesn't end
    // the loop with rows still to run.
    fs::remove_all(l_catalog, l_error);
  }
}

}  // namespace
