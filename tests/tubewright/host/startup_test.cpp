// Start-ups of the plug-in through the twhost program on copies of the sample catalog: where
// the configuration comes from, refused configurations, catalog configurations and host
// versions (exit code, load or refusal, the alert, the trace beside the configuration file).
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sample.h"

namespace {

namespace fs = boost::filesystem;
using twtest::fileText;
using twtest::replacing;

// Ends in a newline so that a row can append its value lines straight after it when it writes
// home/registry.txt. The key path is the same one that the alert of the first start-up row quotes.
std::string const g_key =
    "[HKEY_CURRENT_USER\\Software\\twhost\\PlugIns\\A756D85F-87CC-4187-A1CA-538CE64E1925]\n";

// Rows are brace-initialized by position, so the order of the members is part of every table
// below. The last two members have default values, which lets a row stop after notTraced.
struct Start {
  char const* name;
  // Changes the catalog copy (its folder given) before the run.
  std::function<void(fs::path const&)> prepare;
  // The environment of the run: the four locations, or none ("").
  bool environment;
  // Put unquoted into the shell command, so "--exe-version 3" reaches the host as two arguments.
  // CAT is replaced here too.
  std::string options;
  // Either 0 for a loaded plug-in or 3 for a refused one. start() also derives from it whether
  // "plugin load" or "plugin refused" must be in the transcript, and whether the files of the copy
  // must be unchanged.
  int exitCode;
  // Plain substrings, in which CAT stands for the path of the catalog copy. The transcript shows a
  // line break inside an alert as a backslash and an n, hence the doubled backslashes in the rows.
  std::vector<std::string> transcript;  // texts the transcript holds
  // CAT is replaced here as well. A text ending in a newline must match up to the end of its line,
  // so "SDK version = 201103035\n" does not accept a longer number.
  std::vector<std::string> trace;       // lines the trace holds
  // Searched as written, without replacing CAT; the same holds for notInTranscript.
  std::vector<std::string> notTraced;   // texts the trace does not hold
  std::vector<std::string> notInTranscript = {};
  // The plug-in file copied alone into a folder of the catalog copy (no toolbar file beside it).
  bool alonePlugIn = false;
};

// Creates the missing folders and replaces the whole content of an existing file. The stream is a
// temporary that closes at the end of its statement, so the text is on disk before a host started
// afterwards reads it.
void write(fs::path const& p_file, std::string const& p_text) {
  fs::create_directories(p_file.parent_path());
  std::ofstream(p_file.string()) << p_text;
}

// Builds the prepare step of a row. The capture copies both strings, because the temporaries
// passed in the table are gone by the time start() calls the function. The text "-" deletes the
// file instead: writing("catalog.xml", "-") gives the row with a missing catalog configuration.
std::function<void(fs::path const&)> writing(std::string const& p_file, std::string const& p_text) {
  return [=](fs::path const& p_catalog) {
    if (p_text == "-")
      fs::remove(p_catalog / p_file);
    else
      write(p_catalog / p_file, p_text);
  };
}

// Supplies two attributes of the catalog element and leaves the rest to the row, so that a row
// differs from a full set in one point. With just components-path='c' the elbow-classes-file
// attribute is the one reported as not found.
std::string catalogConfiguration(std::string const& p_attributes) {
  return "<catalog nominal-sizes-file='nominal-sizes.xml' "
         "pipe-classes-file='pipe/pipe-classes.xml' " +
         p_attributes + "/>";
}

// Every file of the catalog copy with its bytes, but the run's own: the trace, the script, the
// transcript and the host's profile.
std::map<std::string, std::string> filesOf(fs::path const& p_catalog) {
  // Keyed by the path relative to the copy, so that a map taken before the run can be compared
  // with one taken after it.
  std::map<std::string, std::string> l_files;
  for (fs::recursive_directory_iterator l_it(p_catalog), l_end; l_it != l_end; ++l_it) {
    // The generic form uses forward slashes, which the comparisons with names such as
    // "home/out.txt" rely on.
    std::string const l_name = fs::relative(l_it->path(), p_catalog).generic_string();
    // Folders are left out, so the row that puts a folder in the place of trace.log adds no entry.
    // home/registry.txt is not among the exceptions: a start-up that changed it would show as a
    // difference.
    if (fs::is_regular_file(l_it->path()) && l_name != "trace.log" && l_name != "home/script.tws" &&
        l_name != "home/out.txt" && l_name != "home/profile.txt")
      l_files[l_name] = fileText(l_it->path());
  }
  return l_files;
}

struct HostRun {
  // Stays -1 when the command did not end by a normal exit, a value that no test here expects.
  int exitCode = -1;
  std::string transcript;
};

// twhost with the plug-in on the catalog copy (its home the folder "home" in it), run from the
// copy's folder; the four locations in the environment, or none.
HostRun runTwhost(fs::path const& p_catalog, bool p_environment, std::string const& p_options,
                  std::string const& p_plugIn, std::string const& p_script) {
  fs::path const l_home = p_catalog / "home";
  // The script is the one file in home that is replaced here. A profile.txt already there is left
  // for the host, and this is how a second run on the same copy sees what the first one saved.
  write(l_home / "script.tws", p_script);
  // The change of folder happens in the child shell, so the test program keeps its own. With &&
  // the host is not started if the folder cannot be entered.
  std::string l_command = "cd '" + p_catalog.string() + "' && env";
  // Removes the four variables that the test program may have inherited; otherwise a developer's
  // own settings would decide the rows that expect no environment. env handles its -u options
  // before its assignments, so the values added below still take effect.
  for (std::string const l_variable : {"TubewrightConfig", "TubewrightComponentIconPath",
                                       "TubewrightComponentTreePath", "TubewrightIconPath"})
    l_command += " -u " + l_variable;
  // TubewrightConfig gets the full path of the copy's configuration file. The other three get the
  // same short texts, i and t, that the registry rows use.
  if (p_environment)
    l_command += " TubewrightConfig='" + (p_catalog / "tubewright.cfg").string() +
                 "' TubewrightComponentIconPath=i TubewrightComponentTreePath=t "
                 "TubewrightIconPath=i";
  // Paths are in single quotes, while p_options is not, so that the shell splits it into
  // arguments. The script comes last, as the one argument without an option name. The error stream
  // is dropped, since the checks read the transcript file.
  l_command += " '" + (twtest::binaryDir() / "bin" / "twhost").string() + "' --plugin '" +
               p_plugIn + "' --home '" + l_home.string() + "' --transcript '" +
               (l_home / "out.txt").string() + "' " + p_options + " '" +
               (l_home / "script.tws").string() + "' 2>/dev/null";
  // Waits for the host to end, so the transcript, the trace and the profile are complete when they
  // are read. The result is a wait status and not the exit code: a refusal with exit code 3 comes
  // back as 768 on Linux, from which WEXITSTATUS takes the 3.
  int const l_status = std::system(l_command.c_str());
  HostRun l_run;
  if (WIFEXITED(l_status)) l_run.exitCode = WEXITSTATUS(l_status);
  l_run.transcript = fileText(l_home / "out.txt");
  return l_run;
}

// Runs one row from copy to clean-up. The order matters: the copy is prepared first, then its
// files are recorded, then the host runs, so a difference found afterwards comes from the run and
// not from the preparation. The checks are EXPECTs, so a failed one still lets the others report
// and the copy be deleted.
void start(Start const& p_row) {
  SCOPED_TRACE(p_row.name);
  // A new copy for each row, so the damage done by one row cannot reach the next.
  fs::path const l_catalog = twtest::copySample();
  fs::create_directories(l_catalog / "home");
  if (p_row.prepare) p_row.prepare(l_catalog);
  // Replace the folder's name in the texts of the row.
  auto l_expand = [&l_catalog](std::string p_text) {
    // The search begins again at the start after each replacement, so the path of the copy must
    // not contain CAT itself, or the loop would not end.
    for (std::size_t l_at; (l_at = p_text.find("CAT")) != std::string::npos;)
      p_text.replace(l_at, 3, l_catalog.string());
    return p_text;
  };
  std::string l_plugIn = twtest::plugIn("Tubewright.so");
  // Loading from a folder that holds nothing but the plug-in takes away the toolbar file beside
  // it. The copy is made before the files are recorded below, so it does not count as something
  // the run wrote.
  if (p_row.alonePlugIn) {
    fs::create_directories(l_catalog / "alone");
    fs::copy_file(l_plugIn, l_catalog / "alone" / "Tubewright.so");
    l_plugIn = (l_catalog / "alone" / "Tubewright.so").string();
  }
  std::map<std::string, std::string> const l_before = filesOf(l_catalog);
  HostRun const l_run = runTwhost(l_catalog, p_row.environment, l_expand(p_row.options), l_plugIn,
                                  "@echo \"still running\"\n");
  // A refused start-up writes nothing.
  if (p_row.exitCode == 3) {
    // The loop finds files that were added or changed; the comparison of the sizes after it finds
    // those that were removed.
    std::map<std::string, std::string> const l_after = filesOf(l_catalog);
    for (auto const& l_file : l_after) {
      auto const l_it = l_before.find(l_file.first);
      EXPECT_TRUE(l_it != l_before.end() && l_it->second == l_file.second) << l_file.first;
    }
    EXPECT_EQ(l_after.size(), l_before.size());
    // The profile is left out of the file maps because it is the host's own, so it is checked by
    // its content. Without the closing bracket the text also matches sections of single commands,
    // such as [Tubewright\TW_CreatePipeline].
    EXPECT_EQ(fileText(l_catalog / "home" / "profile.txt").find("[Tubewright"), std::string::npos);
  }
  EXPECT_EQ(l_run.exitCode, p_row.exitCode);
  std::string const& l_transcript = l_run.transcript;
  EXPECT_NE(l_transcript.find(p_row.exitCode == 3 ? "plugin refused" : "plugin load"),
            std::string::npos)
      << l_transcript;
  // The echo is the whole script of the run, so its text shows that the host went on to its script
  // after the load, refused or not.
  EXPECT_NE(l_transcript.find("still running"), std::string::npos) << l_transcript;
  // Unloading, after a refused load too, raises nothing.
  EXPECT_EQ(l_transcript.find("host-error"), std::string::npos) << l_transcript;
  EXPECT_EQ(twtest::developerText(l_transcript), "") << l_transcript;
  for (std::string const& l_text : p_row.transcript)
    EXPECT_NE(l_transcript.find(l_expand(l_text)), std::string::npos) << l_expand(l_text) << "\n"
                                                                      << l_transcript;
  for (std::string const& l_text : p_row.notInTranscript)
    EXPECT_EQ(l_transcript.find(l_text), std::string::npos) << l_text << "\n" << l_transcript;
  std::string const l_trace = fileText(l_catalog / "trace.log");
  for (std::string const& l_line : p_row.trace)
    EXPECT_NE(l_trace.find(l_expand(l_line)), std::string::npos) << l_expand(l_line) << "\n"
                                                                 << l_trace;
  for (std::string const& l_text : p_row.notTraced)
    EXPECT_EQ(l_trace.find(l_text), std::string::npos) << l_text << "\n" << l_trace;
  // With an error code the removal does not throw, so a folder that cannot be deleted does not
  // fail the row.
  boost::system::error_code l_error;
  fs::remove_all(l_catalog, l_error);
}

// Traced before the configuration file is read: the row whose file is missing still expects it.
std::string const g_started = "Starting to load Tubewright...\n";
// Marks a completed load, which is why the refused rows list it under notTraced.
std::string const g_loaded = "Tubewright loaded.\n";

TEST(StartUp, WhereTheConfigurationComesFrom) {
  // The rows set the two sources against each other: none, the registry alone, the environment
  // alone, and both with the registry pointing at a wrong file.
  Start const l_rows[] = {
      {"neither registry nor environment",
       nullptr,
       false,
       "",
       3,
       {"The register key named 'Software\\\\twhost\\\\PlugIns\\\\A756D85F-87CC-4187-A1CA-"
        "538CE64E1925/ConfigFile' doesn't exist and the environment variable "
        "'TubewrightConfig' is not defined."},
       {},
       {g_loaded}},
      {"the registry",
       [](fs::path const& p_catalog) {
         // The environment is off in this row, so this file is the one place the configuration
         // path can come from. Its sz: entries also carry the three other locations.
         write(p_catalog / "home" / "registry.txt",
               g_key + "\"ConfigFile\"=sz:\"" + (p_catalog / "tubewright.cfg").string() +
                   "\"\n\"ComponentIconPath\"=sz:\"i\"\n\"ComponentTreePath\"=sz:\"t\"\n"
                   "\"IconPath\"=sz:\"i\"\n");
       },
       false,
       "",
       0,
       {},
       {g_started, "SDK version = 201103035\n", g_loaded},
       {}},
      // A "\\" in a configured path is a separator; the names are UTF-8.
      {"a backslash and accented letters in a configured path",
       [](fs::path const& p_catalog) {
         // The specification is moved, not copied, so it can be found by the new path alone.
         fs::create_directories(p_catalog / "sp\u00e9cification");
         fs::rename(p_catalog / "attributes-specification.xml",
                    p_catalog / "sp\u00e9cification" / "attributes-specification.xml");
         // The doubled backslash writes a single one to the file. Exit code 0 would not prove that
         // the path was understood, because a bad specification gives an alert and still lets the
         // plug-in load; hence the row also demands that no alert was shown.
         write(p_catalog / "tubewright.cfg",
               "catalog-path=catalog.xml\n"
               "component-catalog-config-file=catalog-configuration.xml\n"
               "attribute-specification-file=sp\u00e9cification\\attributes-specification.xml\n");
       },
       true,
       "",
       0,
       {},
       {g_started, g_loaded},
       {},
       {"msgbox \"Alert\""}},
      {"the environment over the registry",
       [](fs::path const& p_catalog) {
         // Names a configuration file, none.cfg, other than the one in the environment. The load
         // succeeds because the environment is taken first; were the registry preferred, the row
         // would end with exit code 3.
         write(p_catalog / "home" / "registry.txt",
               g_key + "\"ConfigFile\"=sz:\"" + (p_catalog / "none.cfg").string() +
                   "\"\n\"ComponentIconPath\"=sz:\"i\"\n\"ComponentTreePath\"=sz:\"t\"\n"
                   "\"IconPath\"=sz:\"i\"\n");
       },
       true,
       "",
       0,
       {},
       {g_started, g_loaded},
       {}},
      // A trace that cannot be created (here a folder in its place) refuses the load, named.
      {"a trace file that cannot be created",
       [](fs::path const& p_catalog) { fs::create_directories(p_catalog / "trace.log"); },
       true,
       "",
       3,
       {"The trace file 'CAT/trace.log' cannot be created: Tubewright is not loaded."},
       {},
       {}},
  };
  for (Start const& l_row : l_rows) start(l_row);
}

TEST(StartUp, MenuAndToolbarsOfTheLoadedPlugIn) {
  // The texts that span several lines also fix the order of events: toolbars are shown before the
  // menu is inserted, and the menu is removed before the plug-in is unloaded. The second row shows
  // that a missing toolbar file is no reason to refuse: the exit code is 0, the menu is there and
  // no toolbar line appears at all.
  Start const l_rows[] = {
      {"the toolbar file beside the plug-in",
       nullptr,
       true,
       "",
       0,
       {"toolbar show \"Tubewright\"\ntoolbar show \"Catalog\"\nmenu insert Tubewright 15\n",
        "menu remove Tubewright\nplugin unload Tubewright"},
       {g_loaded},
       {}},
      {"no toolbar file",
       nullptr,
       true,
       "",
       0,
       {"menu insert Tubewright 15"},
       {g_loaded},
       {},
       {"toolbar "},
       true},
  };
  for (Start const& l_row : l_rows) start(l_row);
}

TEST(StartUp, RefusedConfigurations) {
  // The configuration is read before the host's SDK version is traced, so the first two rows
  // expect the starting line but no "SDK version".
  Start const l_rows[] = {
      {"configuration file missing",
       writing("tubewright.cfg", "-"),
       true,
       "",
       3,
       {"Config file not found : 'CAT/tubewright.cfg'"},
       {g_started},
       {g_loaded, "SDK version"}},
      {"unknown option",
       writing("tubewright.cfg", "catalog-pth=catalog.xml\n"),
       true,
       "",
       3,
       {"An unknown option has been received. Received message : 'unrecognised option "
        "'catalog-pth''"},
       {g_started},
       {g_loaded, "SDK version"}},
      {"value of the wrong type",
       writing("tubewright.cfg", "catalog-path=catalog.xml\nincremental-trace=maybe\n"),
       true,
       "",
       3,
       {"'incremental-trace' is invalid"},
       {},
       {g_loaded}},
      // One alert for both; the load goes on and stops at the catalog configuration.
      {"required options missing",
       writing("tubewright.cfg", "component-catalog-config-file=catalog-configuration.xml\n"),
       true,
       "",
       3,
       {"The following config parameters are missing :\\n\\t- attribute-specification-file "
        "(Attribute specification file path)\\n\\t- catalog-path (Catalog file path).\\n\\nCheck "
        "config file 'CAT/tubewright.cfg'.\\n",
        "Unable to load catalog file ''."},
       {g_started, "Trying to load ''.\n"},
       {g_loaded}},
  };
  for (Start const& l_row : l_rows) start(l_row);
}

TEST(StartUp, HostVersions) {
  // The two checks run in this order: a wrong executable version stops the load before the SDK
  // version is traced, while a wrong SDK version is traced next to the plug-in's own. The numbers
  // 201103036 and 201103035 differ by one, so a newer host is refused as well as an older one
  // would be.
  Start const l_rows[] = {
      {"executable version 3",
       nullptr,
       true,
       "--exe-version 3",
       3,
       {"Executable version: 3\\nTubewright has been built for Rhinoceros 4."},
       {g_started},
       {"SDK version", g_loaded}},
      {"another SDK version",
       nullptr,
       true,
       "--sdk-version 201103036",
       3,
       {"Tubewright has been built for a different version. Please upgrade."},
       {g_started, "SDK version = 201103036\n", "Plugin version = 201103035\n"},
       {g_loaded}},
  };
  for (Start const& l_row : l_rows) start(l_row);
}

TEST(StartUp, CatalogConfigurationsAndAttributeSpecifications) {
  // Most rows damage a file that the load cannot do without and expect exit code 3. The last two
  // change the attribute specification, whose content does not decide the load, and expect 0.
  Start const l_rows[] = {
      {"catalog configuration missing",
       writing("catalog.xml", "-"),
       true,
       "",
       3,
       {"Unable to load catalog file 'CAT/catalog.xml'."},
       {g_started},
       {g_loaded}},
      {"an extra attribute",
       writing("catalog.xml", catalogConfiguration("elbow-classes-file='e.xml' components-path='c' "
                                                   "comment='x'")),
       true,
       "",
       3,
       {"Error while parsing file 'CAT/catalog.xml'.\\n", "Unexpected fields:\\n\\t- comment"},
       {},
       {g_loaded}},
      {"an attribute missing",
       writing("catalog.xml", catalogConfiguration("components-path='c'")),
       true,
       "",
       3,
       {"Error while parsing file 'CAT/catalog.xml'.\\n", "Field not found : 'elbow-classes-file'"},
       {},
       {g_loaded}},
      {"a child element",
       writing("catalog.xml",
               "<catalog nominal-sizes-file='nominal-sizes.xml' pipe-classes-file='p.xml' "
               "elbow-classes-file='e.xml' components-path='c'><x/></catalog>"),
       true,
       "",
       3,
       {"Unexpected node 'x'."},
       {},
       {g_loaded}},
      {"no element catalog",
       writing("catalog.xml", "<other/>"),
       true,
       "",
       3,
       {"Unable to load catalog file 'CAT/catalog.xml': it has no element 'catalog'."},
       {},
       {g_loaded}},
      {"an unknown pipe-classes element",
       writing("pipe/pipe-classes.xml", "<pipe-classes><pipe/></pipe-classes>"),
       true,
       "",
       3,
       {"Unexpected node 'pipe'."},
       {},
       {g_loaded}},
      {"a missing pipe-classes file",
       writing("catalog.xml",
               "<catalog nominal-sizes-file='nominal-sizes.xml' pipe-classes-file='none.xml' "
               "elbow-classes-file='e.xml' components-path='c'/>"),
       true,
       "",
       3,
       {"Unable to load pipe class file '"},
       {},
       {g_loaded}},
      {"a missing elbow-classes file",
       writing("elbow/elbow-classes.xml", "-"),
       true,
       "",
       3,
       {"Unable to load elbow class file '"},
       {},
       {g_loaded}},
      {"an elbow-classes file with an unknown element",
       writing("elbow/elbow-classes.xml", "<angle-elements><Elbows/></angle-elements>"),
       true,
       "",
       3,
       {"elbow-classes.xml"},
       {},
       {g_loaded}},
      // The label stereotypes exist before the specification is read, whatever else is loaded.
      {"a label prefix in the specification",
       writing("attributes-specification.xml",
               "<attribute-specification><population class='Pipe'>"
               "<attribute name='tag' stereotype='label-prefix'/>"
               "</population></attribute-specification>"),
       true,
       "",
       0,
       {},
       {g_started, g_loaded},
       {},
       {"Unknown stereotype", "msgbox \"Alert\""}},
      // Alerted; the plug-in loads.
      {"a bad attribute specification",
       writing("attributes-specification.xml", "<attribute-specification><oops"),
       true,
       "",
       0,
       {"attributes-specification.xml"},
       {g_started, g_loaded},
       {}},
  };
  for (Start const& l_row : l_rows) start(l_row);
}

// Damaged catalog files refuse the plug-in; the alert names the file and the place, never a
// library's or an assertion's text.
TEST(StartUp, DamagedCatalogFiles) {
  // Fragments of internal messages that must not reach the user. They go into the rows as
  // notInTranscript.
  std::vector<std::string> const l_developer = {"Assertion", "map::at", "conversion of data"};
  Start const l_rows[] = {
      {"a negative count of component families",
       replacing("components/components.xml", "<count>12</count>", "<count>-1</count>"),
       true,
       "",
       3,
       {"Unable to load component catalog file 'CAT/components/components.xml'.\\nline 6: "
        "count '-1' is not a number of items"},
       {},
       {g_loaded},
       l_developer},
      {"a renamed end tag in the component catalog",
       replacing("components/components.xml", "</a_units>", "</a_unit>"),
       true,
       "",
       3,
       {"Unable to load component catalog file 'CAT/components/components.xml'.\\nline 118: "
        "end tag 'a_unit' where 'a_units' (line 115) ends"},
       {},
       {g_loaded},
       l_developer},
      {"a class reference to another class",
       replacing("components/components.xml", "<item class_id_reference=\"4\"",
                 "<item class_id_reference=\"2\""),
       true,
       "",
       3,
       {"line 129: class reference 2 to a class of another place"},
       {},
       {g_loaded},
       l_developer},
      {"a CSV row with a missing column",
       replacing("pipe/en10220-s1.csv", "20;26.9;2.3", "20;26.9"),
       true,
       "",
       3,
       {"Error in file 'CAT/pipe/en10220-s1.csv' at line 2, no value for the column "
        "'thickness' (2 fields for 3 columns)."},
       {},
       {g_loaded},
       l_developer},
      {"an OD that is no number",
       replacing("pipe/pipe-classes.xml", "OD=\"21.3\"", "OD=\"21,3\""),
       true,
       "",
       3,
       {"Error while parsing file 'CAT/pipe/pipe-classes.xml'.",
        "Can not convert '21,3' of field 'OD' into a number."},
       {},
       {g_loaded},
       {"Unexpected fields", "Assertion"}},
      {"an elbow-classes syntax error",
       replacing("elbow/elbow-classes.xml", "<TabulatedCurvatures>", "<TabulatedCurvatures"),
       true,
       "",
       3,
       {"Unable to load elbow class file 'CAT/elbow/elbow-classes.xml'.\\nCAT/elbow/"
        "elbow-classes.xml(18): expected >"},
       {},
       {g_loaded},
       l_developer},
  };
  for (Start const& l_row : l_rows) start(l_row);
}

// The plug-in's settings through two runs: what the first run loads and saves, the second loads.
TEST(Settings, SurviveTwoRuns) {
  // One copy serves all the rows here, since a row changes nothing but the profile, and that is
  // written anew for each.
  fs::path const l_catalog = twtest::copySample();
  fs::path const l_profile = l_catalog / "home" / "profile.txt";
  struct Row {
    char const* name;
    std::string profile;  // the [Tubewright] entries before the first run
    // Must be in the profile after the first run and again after the second, so a value that is
    // altered on each load and save is noticed.
    std::vector<std::string> saved;
    std::vector<std::string> notSaved;
    // Expected in the first run; when empty, nothing is checked.
    std::string alert;
  } const l_rows[] = {
      {"no entries",
       "",
       {"DisabledAlerts# : int = 0\n", "PreferedNSdisplay : int = 0\n",
        "PipeDefaultClass : string = \"ASME/Sch40\"\n", "AngleElementDefaultClass : string = \"",
        "TappingDefaultClass : string = \"Automatic:ASME/Sch40\"\n"},
       {"DisabledAlerts : bytes"},
       ""},
      // "a|b|" in UTF-16LE; the unknown class is dropped at the first Default.
      {"display, an unknown class and two alerts",
       "PreferedNSdisplay : int = 1\nPipeDefaultClass : string = \"Unknown\"\n"
       "DisabledAlerts# : int = 4\nDisabledAlerts : bytes = 61007c0062007c00\n",
       {"DisabledAlerts# : int = 4\n", "DisabledAlerts : bytes = 61007c0062007c00\n",
        "PreferedNSdisplay : int = 1\n", "PipeDefaultClass : string = \"ASME/Sch40\"\n"},
       {},
       ""},
      {"the other class",
       "PipeDefaultClass : string = \"EN10220/S1\"\n",
       {"PipeDefaultClass : string = \"EN10220/S1\"\n"},
       {},
       ""},
      // Three characters announced, two stored: alerted, the entries before it kept.
      {"a wrongly sized alert list",
       "PreferedNSdisplay : int = 1\nDisabledAlerts# : int = 3\nDisabledAlerts : bytes = "
       "61007c00\n",
       {"PreferedNSdisplay : int = 1\n", "DisabledAlerts# : int = 0\n"},
       {},
       "Unknown exception caught in 'src\\\\TubewrightPlugIn':"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Replaces the whole profile, so nothing saved by the previous row is left. It stands outside
    // the loop over the runs on purpose: the second run has to start from what the first one
    // saved.
    write(l_profile, "[Tubewright]\n" + l_row.profile);
    for (int l_run = 1; l_run <= 2; ++l_run) {
      SCOPED_TRACE(l_run);
      HostRun const l_host =
          runTwhost(l_catalog, true, "", twtest::plugIn("Tubewright.so"), "@echo \"ran\"\n");
      EXPECT_EQ(l_host.exitCode, 0) << l_host.transcript;
      // The first run saves a count of 0 in place of the mismatched 3, so the second has no wrong
      // size to report and is not checked for the alert.
      if (l_run == 1 && !l_row.alert.empty()) {
        EXPECT_NE(l_host.transcript.find(l_row.alert), std::string::npos) << l_host.transcript;
      }
      std::string const l_saved = fileText(l_profile);
      for (std::string const& l_text : l_row.saved)
        EXPECT_NE(l_saved.find(l_text), std::string::npos) << l_text << "\n" << l_saved;
      // With no disabled alerts the count is saved but the bytes entry is left out. The text
      // "DisabledAlerts : bytes" does not match the count's line, which has a # after the name.
      for (std::string const& l_text : l_row.notSaved)
        EXPECT_EQ(l_saved.find(l_text), std::string::npos) << l_text << "\n" << l_saved;
    }
  }
  boost::system::error_code l_error;
  fs::remove_all(l_catalog, l_error);
}

}  // namespace

// The drawing settings of TW_CreatePipeline through two runs of the plug-in.
TEST(Settings, TheDrawingSettingsSurviveTwoRuns) {
  fs::path const l_catalog = twtest::copySample();
  fs::path const l_profile = l_catalog / "home" / "profile.txt";
  // Mixes values that are kept as they are with two that are not: the snap mode 261 is 256 + 5 and
  // comes back as 5, and the axis line flag 7 comes back as 1. The 16 hex digits are 8 bytes, four
  // for each of the two angle values announced.
  std::string const l_every =
      "free angles : bool = false\nangle values# : int = 2\nangle values : bytes = "
      "000034420000b442\ndefault DN : int = 80\ndraw mode : int = 1\nsnap mode : int = 261\n"
      "keep axis line : int = 7\noffset axis : int = 2\noffset negate : bool = true\n"
      "offset shift : double = 12.5\n";
  struct Row {
    char const* name;
    std::string profile;  // the command's entries before the first run
    std::vector<std::string> saved;
  } const l_rows[] = {
      {"no entries",
       "",
       {"free angles : bool = true\n", "angle values# : int = 1\n",
        "angle values : bytes = 0000b442\n", "draw mode : int = 0\n", "snap mode : int = 15\n",
        "keep axis line : int = 0\n", "offset axis : int = 0\n", "offset negate : bool = false\n",
        "offset shift : double = 0\n"}},
      // The snap mode keeps its low byte, the axis line flag is 0 or 1.
      {"every entry",
       l_every,
       {"free angles : bool = false\n", "angle values# : int = 2\n",
        "angle values : bytes = 000034420000b442\n", "default DN : int = 80\n",
        "draw mode : int = 1\n", "snap mode : int = 5\n", "keep axis line : int = 1\n",
        "offset axis : int = 2\n", "offset negate : bool = true\n",
        "offset shift : double = 12.5\n"}},
      {"no angle values",
       "angle values# : int = 0\n",
       {"angle values# : int = 1\n", "angle values : bytes = 0000b442\n"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // The command has a section of its own below the plug-in's, and here it is the whole profile
    // at the start of the first run.
    write(l_profile, "[Tubewright\\TW_CreatePipeline]\n" + l_row.profile);
    for (int l_run = 1; l_run <= 2; ++l_run) {
      SCOPED_TRACE(l_run);
      HostRun const l_host =
          runTwhost(l_catalog, true, "", twtest::plugIn("Tubewright.so"), "@echo \"ran\"\n");
      EXPECT_EQ(l_host.exitCode, 0) << l_host.transcript;
      EXPECT_EQ(l_host.transcript.find("host-error"), std::string::npos) << l_host.transcript;
      std::string const l_saved = fileText(l_profile);
      // Drops what stands before the command's section, so an entry of an earlier section cannot
      // satisfy a check. If the section was not saved, find returns npos and substr throws, which
      // fails the test.
      std::string const l_section = l_saved.substr(l_saved.find("[Tubewright\\TW_CreatePipeline]"));
      for (std::string const& l_text : l_row.saved)
        EXPECT_NE(l_section.find(l_text), std::string::npos) << l_text << "\n" << l_saved;
    }
  }
  boost::system::error_code l_error;
  fs::remove_all(l_catalog, l_error);
}
