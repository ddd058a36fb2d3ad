// A designer's mistakes through the twhost program with the plug-in and its probe on copies of
// the sample catalog: each row gives the script (or the catalog file it damages first), the exit
// status, the stderr line that holds the reason, the transcript's records, and what the
// document holds afterwards ("list N objects" of @list). No row shows a developer's text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "sample.h"

namespace mistakes_test {

namespace fs = boost::filesystem;

// The rows fill this aggregate by position, so a field added, dropped or moved here shifts the
// values of each table below. Rows stay constant: check() puts the run's folder into copies of
// their texts.
struct Mistake {
  // Goes into the scoped trace. All the expectations stand in check(), so a failure there has the
  // same source line whatever the row, and this text tells the rows apart.
  char const* name;
  // Called with the root folder of the copy before the host starts. A row's nullptr gives an empty
  // std::function, which would throw if called, so check() tests it first.
  std::function<void(fs::path const&)> damage;  // of the catalog copy, or none
  // Each command ends in "\n", and the N of an expected "script.tws:N" counts these lines from 1.
  // A line put in front of a script therefore moves the number its row must expect.
  std::string script;                           // "HOME" stands for the run's home folder
  std::string options;
  // In these tables 6 goes with a failed command, 2 with a refused point or an unknown command, 3
  // with a refused plug-in, and 0 with a run that went through, be it with a warning.
  int exitCode;
  // Looked up as a part of stderr, so a text may be just the start of a line. Where it ends in
  // "\n" it also proves that nothing follows the reason on that line.
  std::string stderrLine;               // stderr holds it ("": stderr is empty)
  std::vector<std::string> transcript;  // records the transcript holds, in order
};

// Every occurrence of p_from replaced.
std::string replaced(std::string p_text, std::string const& p_from, std::string const& p_to) {
  // The search goes on behind the inserted text, so a replacement that itself contains p_from is
  // not replaced again: with "HOME" turned into "/tmp/HOME/home" a search from the same place
  // would never end. p_from must not be empty, because an empty text is found at every position.
  for (std::size_t l_at = 0; (l_at = p_text.find(p_from, l_at)) != std::string::npos;
       l_at += p_to.size())
    p_text.replace(l_at, p_from.size(), p_to);
  return p_text;
}

// The transcript's lines holding the texts in this order, or the first text missing.
::testing::AssertionResult holdsInOrder(std::string const& p_transcript,
                                        std::vector<std::string> const& p_texts) {
  // Where the next search starts. It only moves forward, which is what makes the order of the
  // texts count.
  std::size_t l_at = 0;
  for (std::string const& l_text : p_texts) {
    std::size_t const l_found = p_transcript.find(l_text, l_at);
    // A text that occurs only before the previous match is reported as missing too, so the whole
    // transcript is printed along with it.
    if (l_found == std::string::npos)
      return ::testing::AssertionFailure() << "missing (in order) " << l_text << "\n"
                                           << p_transcript;
    // Stepping over the match makes a text listed twice need two occurrences. The row with two
    // pipelines lists "end TW_CreatePipeline success" twice and fails if only one of them was
    // finished.
    l_at = l_found + l_text.size();
  }
  return ::testing::AssertionSuccess();
}

// Plays one row: copy the catalog, damage the copy, run the host on it, then compare the status,
// stderr and the transcript. The comparisons are EXPECTs and not ASSERTs, so one mismatch hides no
// other and the copy is still removed at the end.
void check(Mistake const& p_row) {
  SCOPED_TRACE(p_row.name);
  // A copy for each row keeps the damage of one row from reaching the next.
  fs::path const l_catalog = twtest::copySample();
  if (p_row.damage) p_row.damage(l_catalog);
  // The home folder lies inside the copy, so removing the copy takes it away as well. Its path is
  // known only now, which is why the rows write HOME instead.
  std::string const l_home = (l_catalog / "home").string();
  // No row expects -1, so a run that leaves the status unset cannot pass for a good one.
  int l_status = -1;
  std::string l_errors;
  std::string const l_transcript = twtest::runTwhost(
      l_catalog, replaced(p_row.script, "HOME", l_home), "", l_status, p_row.options, &l_errors);
  EXPECT_EQ(l_status, p_row.exitCode) << l_errors << l_transcript;
  // A reason may quote a path, as the failed save does, so the expected line needs the same
  // replacement as the script.
  std::string const l_line = replaced(p_row.stderrLine, "HOME", l_home);
  // An empty text is found in any string, so searching for it would pass whatever stderr holds.
  // The empty case therefore asks for equality.
  if (l_line.empty())
    EXPECT_EQ(l_errors, "");
  else
    EXPECT_NE(l_errors.find(l_line), std::string::npos) << l_line << "\n" << l_errors;
  std::vector<std::string> l_records;
  for (std::string const& l_record : p_row.transcript)
    l_records.push_back(replaced(l_record, "HOME", l_home));
  EXPECT_TRUE(holdsInOrder(l_transcript, l_records));
  // A designer never reads a developer's text.
  EXPECT_EQ(twtest::developerText(l_errors), "") << l_errors;
  // Rows that succeed go through this test too. Comparing the returned text with "" instead of
  // asking for a yes or no makes a failure print what was found.
  EXPECT_EQ(twtest::developerText(l_transcript), "") << l_transcript;
  // With an error code remove_all does not throw, so a copy that cannot be removed does not fail
  // the row. The link to itself that one row makes is removed as a link and not followed.
  boost::system::error_code l_error;
  fs::remove_all(l_catalog, l_error);
}

// An array, so that sizeof knows the length: a string made from a plain pointer would end at the
// first NUL. The row takes sizeof minus 1 to leave out the closing NUL. The character after each
// \0 must not be an octal digit, or it would become part of the escape.
char const g_nulScript[] = "@echo \"a\0b\"\n-_TW_Create\0Pipeline 0,0,0\n";

// Stops while the command still takes options or points; a row appends either. The space at the
// end separates the class from what follows.
std::string const g_draw = "-_TW_CreatePipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" ";

// The bad value ends the command, and what is left of its line is skipped, but the next line still
// runs: @list then shows 0 objects, so nothing was half drawn. Two rows damage the catalog to make
// a well-formed value fail: the tabulated class loses its DN50 radius, and DN6 becomes a known
// size that no class offers.
TEST(DesignerMistakes, TypedOptionValuesThatNameNothing) {
  // stderr holds the alert's first line alone; its second line names the values offered.
  Mistake const l_rows[] = {
      {"a pipe class that names nothing: the command fails, the rest of its line is skipped",
       nullptr,
       "-_TW_CreatePipeline Pipes \"ASME/Sch80\" 0,0,0 1000,0,0 _Enter\n@list\n",
       "",
       6,
       "script.tws:1: command 'TW_CreatePipeline' failed: Unknown key: 'ASME/Sch80'.\n",
       {"msgbox \"Alert\" \"Unknown key: 'ASME/Sch80'.\\nValues offered: ", "'ASME/Sch40'",
        "end TW_CreatePipeline failure", "skipped 0,0,0 1000,0,0 _Enter", "list 0 objects"}},
      {"an elbow class with a typo",
       nullptr,
       g_draw + "Elbows \"CurvatureFactor:1.5xDN:ASME/Sch4\" 0,0,0 1000,0,0 _Enter\n@list\n",
       "",
       6,
       "script.tws:1: command 'TW_CreatePipeline' failed: Unknown key: "
       "'CurvatureFactor:1.5xDN:ASME/Sch4'.\n",
       {"\\nValues offered: ", "'CurvatureFactor:1.5xDN:ASME/Sch40'",
        "end TW_CreatePipeline failure", "skipped 0,0,0 1000,0,0 _Enter", "list 0 objects"}},
      {"a tabulated elbow class without a radius for the size chosen",
       twtest::replacing("elbow/elbow-classes.xml", "<item DN=\"50\" curvature=\"76.2\"/>", ""),
       "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" Elbows "
       "\"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40\" 0,0,0 1000,0,0 _Enter\n@list\n",
       "",
       6,
       "script.tws:1: command 'TW_CreatePipeline' failed: Unknown key: "
       "'TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40'.\n",
       {"\\nValues offered: ", "'CurvatureFactor:1.5xDN:ASME/Sch40'",
        "end TW_CreatePipeline failure", "skipped 0,0,0 1000,0,0 _Enter", "list 0 objects"}},
      {"a registered size that no class offers",
       twtest::replacing("nominal-sizes.xml", "<item NPS=\"1/2\" DN=\"15\"/>",
                         "<item NPS=\"1/8\" DN=\"6\"/><item NPS=\"1/2\" DN=\"15\"/>"),
       "-_TW_CreatePipeline NominalDiameter DN6 0,0,0 1000,0,0 _Enter\n@list\n",
       "",
       6,
       "script.tws:1: command 'TW_CreatePipeline' failed: Unknown key: 'DN6'.\n",
       {"Unknown key: 'DN6'.\\nValues offered: ", "'DN80'", "end TW_CreatePipeline failure",
        "skipped 0,0,0 1000,0,0 _Enter", "list 0 objects"}},
  };
  for (Mistake const& l_row : l_rows) check(l_row);
}

// A missing components.xml does not refuse the plug-in: the run gets as far as the command and
// ends with 6, whereas the damaged components.xml files of DamagedCatalogFiles that cannot be read
// end with 3. "Valves/Bal" is the beginning of "Valves/Ball" and shows that a partial name is not
// completed.
TEST(DesignerMistakes, TypedCatalogNamesThatNameNothing) {
  std::string const l_layer = "-TWP_UseLayer \"Piping network\"\n";
  // The skipped text shows which argument stopped the command. "Valves" fails at the family and
  // leaves both the identifier and the point, while ND99 fails at the identifier and leaves only
  // the point.
  Mistake const l_rows[] = {
      {"a family path that names no family",
       nullptr,
       l_layer + "-_TW_AddComponent \"Valves/Bal\" 1000,1000,0\n@list\n",
       "",
       6,
       "script.tws:2: command 'TW_AddComponent' failed: Unknown component family 'Valves/Bal'.\n",
       {"\\nValues offered: ", "'Valves/Ball'", "end TW_AddComponent failure",
        "skipped 1000,1000,0", "list 0 objects"}},
      {"a catalog without its components file",
       [](fs::path const& p) { fs::remove(p / "components" / "components.xml"); },
       l_layer + "-_TW_AddComponent \"Valves/Ball\" ND50-ND50-1_-1 1000,1000,0\n@list\n",
       "",
       6,
       "script.tws:2: command 'TW_AddComponent' failed: No component found\n",
       {"Component file not found : '", "No component found\\nThe component catalog '",
        "components.xml' holds no component.", "end TW_AddComponent failure", "list 0 objects"}},
      {"a folder of several families where one is needed",
       nullptr,
       l_layer + "-_TW_AddComponent \"Valves\" ND50-ND50-1_-1 1000,1000,0\n@list\n",
       "",
       6,
       "script.tws:2: command 'TW_AddComponent' failed: The family path names several families: "
       "choose one family.\n",
       {"choose one family.\\n", "'Valves/Ball'", "end TW_AddComponent failure",
        "skipped ND50-ND50-1_-1 1000,1000,0", "list 0 objects"}},
      {"a component identifier the family lacks",
       nullptr,
       l_layer + "-_TW_AddComponent \"Valves/Ball\" ND99 1000,1000,0\n@list\n",
       "",
       6,
       "script.tws:2: command 'TW_AddComponent' failed: Component 'ND99' not found in family "
       "'Valves/Ball'.\n",
       {"\\nValues offered: ", "'ND50-ND50-1_-1'", "end TW_AddComponent failure",
        "skipped 1000,1000,0", "list 0 objects"}},
      {"a family to rename that names none",
       nullptr,
       "-_TW_CC_RenameItem \"Valves/Bal\" \"Valves/Knife\"\n",
       "",
       6,
       "script.tws:1: command 'TW_CC_RenameItem' failed: Unknown component family 'Valves/Bal'.\n",
       {"end TW_CC_RenameItem failure", "skipped \"Valves/Knife\""}},
  };
  for (Mistake const& l_row : l_rows) check(l_row);
}

// A refused point does not fail the command: the getter asks again, takes _Enter and ends with
// success. The strict run still exits with 2 and names the point on stderr, while --lenient gives
// 0, an empty stderr and one object.
TEST(DesignerMistakes, TypedPointsThePipelineCannotTake) {
  // For the short leg, a right-angled elbow of radius 80 uses up 80 of each leg, and the leg from
  // 2000,0,0 to 2000,50,0 has only 50. In the last row two ends lie 3 apart and both must stay
  // free at the typed coordinates; the second faces -1,0,0 because its pipeline is drawn from 2000
  // towards 1000.
  Mistake const l_rows[] = {
      {"a leg that turns back is refused, the getter asks again",
       nullptr,
       g_draw + "0,0,0 2000,0,0 1000,0,0 _Enter\n@list\n",
       "",
       2,
       "script.tws:1: refused '1000,0,0': the pipeline would turn back on its last leg",
       {"refused 1000,0,0 \"the pipeline would turn back on its last leg\"",
        "end TW_CreatePipeline success"}},
      {"lenient: the refused point is not drawn",
       nullptr,
       g_draw + "0,0,0 2000,0,0 1000,0,0 _Enter\n@list\n",
       "--lenient",
       0,
       "",
       {"refused 1000,0,0", "end TW_CreatePipeline success", "list 1 objects"}},
      {"a leg too short for the elbow is refused",
       nullptr,
       g_draw + "0,0,0 2000,0,0 2000,50,0 _Enter\n@list\n",
       "",
       2,
       "script.tws:1: refused '2000,50,0': too close to the last point for an elbow of radius 80",
       {"refused 2000,50,0 \"too close to the last point for an elbow of radius 80\"",
        "end TW_CreatePipeline success"}},
      {"a point beside a free end is taken as typed, not moved onto the end",
       nullptr,
       g_draw + "0,0,0 1000,0,0 _Enter\n" + g_draw + "2000,3,0 1000,3,0 _Enter\n-PF_Network\n",
       "",
       0,
       "",
       {"end TW_CreatePipeline success", "end TW_CreatePipeline success",
        "print \"  cc 1 (1000,0,0)[1,0,0] ND80 free\"",
        "print \"  cc 1 (1000,3,0)[-1,0,0] ND80 free\""}},
  };
  for (Mistake const& l_row : l_rows) check(l_row);
}

// An elbow of radius R takes R times tan(angle/2) from each leg. That is 0 for legs that go
// straight on and grows without limit towards 180 degrees, so neither end of the range gives a
// shape.
TEST(DesignerMistakes, DegenerateElbowsAreNotMade) {
  // The probe's elbow of the class at the origin, coming along A and leaving along B.
  std::string const l_elbow =
      "-TWP_UseLayer \"Piping network\"\n"
      "-TWP_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0 0 0 ";
  std::string const l_failed = "script.tws:2: command 'TWP_Elbow' failed: ";
  // A null direction forms no angle with the other one, so it has a reason of its own and does not
  // count as 0 or 180 degrees.
  Mistake const l_rows[] = {
      {"an elbow of 180 degrees",
       nullptr,
       l_elbow + "1 0 0 -1 0 0\n@list\n",
       "",
       6,
       l_failed + "The elbow cannot be made: its second leg turns back on the first (180 degrees).",
       {"end TWP_Elbow failure", "list 0 objects"}},
      {"an elbow of 0 degrees",
       nullptr,
       l_elbow + "1 0 0 1 0 0\n@list\n",
       "",
       6,
       l_failed + "The elbow cannot be made: its legs go straight on (0 degrees).",
       {"end TWP_Elbow failure", "list 0 objects"}},
      {"an elbow with a null direction",
       nullptr,
       l_elbow + "1 0 0 0 0 0\n@list\n",
       "",
       6,
       l_failed + "The elbow cannot be made: one of its directions is null.",
       {"end TWP_Elbow failure", "list 0 objects"}},
  };
  for (Mistake const& l_row : l_rows) check(l_row);
}

// The last row expects 3 although its stderr line is about an unknown command, which gives 2 in
// the NUL row: the status of a refused plug-in goes before that of an unknown command.
TEST(DesignerMistakes, FailedCommandsAndRefusedPlugIns) {
  // In the first row script.tws is a file in the home folder, so no path can lead through it and
  // the system answers "Not a directory". The pipeline drawn before is still listed: a failed save
  // neither drops it nor stops the script.
  Mistake const l_rows[] = {
      {"a save into a path below a file names the system's reason",
       nullptr,
       g_draw + "0,0,0 2000,0,0 _Enter\n-_Save \"HOME/script.tws/out.3dm\"\n@list\n",
       "",
       6,
       "script.tws:2: command 'Save' failed: cannot save HOME/script.tws/out.3dm: Not a "
       "directory",
       {"end Save failure", "list 1 objects"}},
      {"a stereotypes file that cannot be read refuses the plug-in; its commands are unknown",
       [](fs::path const& p_catalog) {
         fs::path const l_file = p_catalog / "components" / "stereotypes.xml";
         // The name has to be free first, since create_symlink fails on an existing path.
         fs::remove(l_file);
         // The target is the bare file name, which is resolved from the link's own folder and so
         // leads back to the link. Opening it fails for every user, while a file without read
         // permission could still be opened by root.
         fs::create_symlink(l_file.filename(), l_file);  // a link to itself
       },
       "-TWP_UseLayer \"Piping network\"\n",
       "",
       3,
       "plug-in Tubewright refused: Unable to load stereotypes file '",
       {"plugin refused Tubewright",
        "plugin refused tubewright_probe.so \"it needs Tubewright.so, a plug-in that was "
        "refused\""}},
      {"a NUL byte in the script is escaped in the transcript and on stderr",
       nullptr,
       std::string(g_nulScript, sizeof g_nulScript - 1),
       "",
       2,
       "script.tws:2: unknown command '-_TW_Create\\x00Pipeline'",
       {"script.tws:1 @echo \"a\\x00b\"", "note \"a\\x00b\""}},
      {"the commands of a plug-in that needs a refused one are unknown",
       [](fs::path const& p_catalog) { fs::remove(p_catalog / "tubewright.cfg"); },
       "-TWP_UseLayer \"Piping network\"\n",
       "",
       3,
       "script.tws:1: unknown command '-TWP_UseLayer'",
       {"plugin refused Tubewright", "plugin refused tubewright_probe.so"}},
  };
  for (Mistake const& l_row : l_rows) check(l_row);
}

// Damage that keeps a file from being read refuses the plug-in at load, with status 3. The row of
// the dressed component differs: the file reads well, only the component with the dangling name is
// left out, and the run ends with 0 after a warning.
TEST(DesignerMistakes, DamagedCatalogFiles) {
  std::string const l_refused = "plug-in Tubewright refused: ";
  // Expected in the transcript, not on stderr: the alert opens with this outer message, while
  // stderr gives the inner reason that starts with l_inner.
  std::string const l_catalog = "Unable to load component catalog file '";
  // The refusal's line gives the innermost reason with its place; the alert keeps its first line.
  std::string const l_inner = "Error in file '";
  // The nominal size rows find this message on stderr itself and look for the detail behind it in
  // the transcript.
  std::string const l_sizes = "Unable to load nominal size file '";
  // A command of the probe, which is refused along with Tubewright, so here it is an unknown
  // command. The rows that use it expect 3 all the same.
  std::string const l_script = "-TWP_UseLayer \"Piping network\"\n";
  Mistake const l_rows[] = {
      {"a circle's size that is no number",
       twtest::replacing("components/components.xml", "<DN>50</DN>", "<DN>_0</DN>"),
       l_script,
       "",
       3,
       l_refused + l_inner,
       {l_catalog, ": a value that cannot be read", "plugin refused Tubewright"}},
      {"a circle's plane whose x axis is null",
       twtest::replacing("components/components.xml", "<y>1.00000000000000000e+00</y>",
                         "<y>0.00000000000000000e+00</y>"),
       l_script,
       "",
       3,
       l_refused + l_inner,
       {l_catalog, ": a plane whose axes x and y make no frame", "plugin refused Tubewright"}},
      // Damage that once crashed or hung the host: each is refused, naming the file and line.
      {"a deleted end tag",
       twtest::replacing("components/components.xml", "</a_units>\n", ""),
       l_script,
       "",
       3,
       l_refused + l_inner,
       {": end tag 'item' where 'a_units' (line ", "plugin refused Tubewright"}},
      {"a renamed end tag",
       twtest::replacing("components/components.xml", "</a_units>", "</a_unit>"),
       l_script,
       "",
       3,
       l_refused + l_inner,
       {": end tag 'a_unit' where 'a_units' (line 115)", "plugin refused Tubewright"}},
      {"a class reference to another class",
       twtest::replacing("components/components.xml", "<item class_id_reference=\"4\"",
                         "<item class_id_reference=\"2\""),
       l_script,
       "",
       3,
       l_refused + l_inner,
       {": class reference 2 to a class of another place", "plugin refused Tubewright"}},
      {"a class reference out of range",
       twtest::replacing("components/components.xml", "<item class_id_reference=\"4\"",
                         "<item class_id_reference=\"99\""),
       l_script,
       "",
       3,
       l_refused + l_inner,
       {": class reference 99 to no class read before", "plugin refused Tubewright"}},
      {"a count below zero",
       twtest::replacing("components/components.xml", "<count>12</count>", "<count>-1</count>"),
       l_script,
       "",
       3,
       l_refused + l_inner,
       {"line 6: count '-1' is not a number of items", "plugin refused Tubewright"}},
      {"a size record of a version no longer read",
       twtest::replacing("components/components.xml",
                         "tracking_level=\"0\" version=\"1\">\n\t\t\t\t\t\t\t\t\t<DN>",
                         "tracking_level=\"0\" version=\"0\">\n\t\t\t\t\t\t\t\t\t<DN>"),
       l_script,
       "",
       3,
       l_refused + l_inner,
       {": a size record of version 0, which this program does not read",
        "plugin refused Tubewright"}},
      {"a dressed component naming a component the catalog lacks",
       twtest::replacing("components/components.xml",
                         "<a_componentId>Flanges/WeldNeck150/ND50-ND50-1_-1</a_componentId>",
                         "<a_componentId>Flanges/WeldNeck150/ND99</a_componentId>"),
       "@list\n",
       "",
       0,
       "plug-in Tubewright: The following components refer to components that the catalog does "
       "not hold; they have not been loaded:\n",
       {"they have not been loaded:\\n\\t- Valves/Gate150WN:ND50-ND50-1_-1 (no component "
        "'Flanges/WeldNeck150/ND99').",
        "list 0 objects"}},
      {"an element of the nominal sizes that is no item",
       twtest::replacing("nominal-sizes.xml", "<item NPS=\"3/4\" DN=\"20\"/>",
                         "<size NPS=\"3/4\" DN=\"20\"/>"),
       l_script,
       "",
       3,
       l_refused + l_sizes,
       {"nominal-sizes.xml': unexpected element 'size' (element 2 of 'nominal-sizes').",
        "plugin refused Tubewright"}},
      {"a nominal size without its NPS",
       twtest::replacing("nominal-sizes.xml", "<item NPS=\"3/4\" DN=\"20\"/>", "<item DN=\"20\"/>"),
       l_script,
       "",
       3,
       l_refused + l_sizes,
       {"nominal-sizes.xml': item 2: Field not found : 'NPS'", "plugin refused Tubewright"}},
      {"nominal sizes under another root",
       [](fs::path const& p_catalog) {
         // Both tags are renamed, so the file stays well formed and only the name of its root is
         // wrong. One replacement cannot catch both, because "<nominal-sizes>" does not occur
         // within "</nominal-sizes>".
         twtest::replacing("nominal-sizes.xml", "<nominal-sizes>", "<sizes>")(p_catalog);
         twtest::replacing("nominal-sizes.xml", "</nominal-sizes>", "</sizes>")(p_catalog);
       },
       l_script,
       "",
       3,
       l_refused + l_sizes,
       {"nominal-sizes.xml': no element 'nominal-sizes'.", "plugin refused Tubewright"}},
  };
  for (Mistake const& l_row : l_rows) check(l_row);
}

}  // namespace mistakes_test
