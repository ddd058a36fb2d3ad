// Whole host runs: the twhost program's exit codes, the profile across runs, refused loads.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A scratch folder for one test, removed with all its contents when the object goes out of scope.
// Tests pass its path as the home folder, so what one run leaves there is found by the next run of
// the same test and by no other test.
struct TempDir {
  TempDir() {
    std::string l_pattern = (fs::temp_directory_path() / "pf_host_life_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer; path then
    // takes a copy of the finished name.
    path = mkdtemp(l_pattern.data());
  }
  ~TempDir() {
    std::error_code l_error;
    // The overload with an error code reports a failure instead of throwing, since an exception
    // leaving a destructor would end the test program.
    fs::remove_all(path, l_error);
  }
  // Writes the text, replacing an older file of that name, and returns the full path so that a
  // caller can put it straight into a command line.
  std::string file(std::string const& p_name, std::string const& p_text) const {
    const std::string l_path = path + "/" + p_name;
    // The unnamed stream is closed at the end of this statement, so the text is on disk before a
    // child process reads it.
    std::ofstream(l_path) << p_text;
    return l_path;
  }
  // A file that does not exist reads as empty text, with no error raised.
  std::string read(std::string const& p_name) const {
    std::ifstream l_in(path + "/" + p_name);
    std::ostringstream l_text;
    l_text << l_in.rdbuf();
    return l_text.str();
  }
  std::string path;
};

// A non-empty TWHOST_PROGRAM wins. Otherwise the path is worked out from the probe plug-in: up two
// levels, then bin/twhost, so /b/lib/probe.so leads to /b/bin/twhost.
std::string program() {
  const char* l_env = std::getenv("TWHOST_PROGRAM");
  if (l_env && *l_env) return l_env;
  return (fs::path(pf::testing::HostTest::probePath()).parent_path().parent_path() / "bin" /
          "twhost")
      .string();
}

// Runs twhost with the arguments; the exit code, and what it wrote to stderr and stdout when
// asked.
int twhost(std::string const& p_arguments, std::string const& p_environment = std::string(),
           std::string* p_stderr = nullptr, std::string* p_stdout = nullptr) {
  // The process id keeps test programs that run side by side from sharing these files. Calls
  // within one process follow each other, and each removes what it captured.
  const fs::path l_err = fs::temp_directory_path() / ("twhost_err_" + std::to_string(getpid()));
  const fs::path l_out = fs::temp_directory_path() / ("twhost_out_" + std::to_string(getpid()));
  // The environment text stands before the program, so the shell sets NAME=value for that one
  // command and the test process keeps its own environment. The shell also splits the arguments at
  // blanks, so a path in them must hold none.
  const std::string l_command = p_environment + " " + program() + " " + p_arguments + " >" +
                                (p_stdout ? l_out.string() : "/dev/null") + " 2>" +
                                (p_stderr ? l_err.string() : "/dev/null");
  const int l_status = std::system(l_command.c_str());
  auto take = [](fs::path const& p_path, std::string* p_text) {
    // With no string to fill, the stream went to /dev/null, so there is no file to read or remove.
    if (!p_text) return;
    std::ifstream l_in(p_path);
    std::ostringstream l_text;
    l_text << l_in.rdbuf();
    *p_text = l_text.str();
    std::error_code l_error;
    fs::remove(p_path, l_error);
  };
  take(l_err, p_stderr);
  take(l_out, p_stdout);
  // std::system returns a wait status, not the exit code, which has to be unpacked. An abnormal
  // end gives -1, which matches no code expected here.
  return WIFEXITED(l_status) ? WEXITSTATUS(l_status) : -1;
}

TEST(Twhost, ExitCodes) {
  TempDir l_dir;
  const std::string l_probe = "--plugin " + pf::testing::HostTest::probePath();
  // The blank at the end lets the script's path be appended directly.
  const std::string l_home = " --home " + l_dir.path + " ";
  const std::string l_script = l_dir.path + "/s.tws";
  struct Row {
    const char* name;
    std::string arguments;
    // Empty means no script argument, "missing" and "folder" are markers for special paths, and
    // other text is written to s.tws.
    std::string script;
    int code;
    std::string firstError;  // the first stderr line, or its start ending in "*"
  };
  // Rows with two faults fix which one sets the code. HighestWins has an escaped exception (5) and
  // an unknown command (2) and ends with 5. FailedBeforeAScriptError ends with 2 although the
  // failed command, worth 6 alone, came first: 6 counts only when nothing else went wrong.
  const std::vector<Row> l_rows = {
      {"Runs", l_probe, "-PF_Mode\n", 0, ""},
      {"NoScript", l_probe, "", 1, "twhost: no script"},
      {"UnknownOption", "--bogus", "-PF_Mode\n", 1, "twhost: unknown option --bogus"},
      {"BadSeed", "--seed x", "-PF_Mode\n", 1, "twhost: --seed needs a number, not 'x'"},
      {"MissingScriptFile", "", "missing", 1,
       l_dir.path + "/missing.tws: cannot read the script: No such file or directory"},
      {"ScriptIsAFolder", "", "folder", 1, l_dir.path + ": cannot read the script: Is a directory"},
      {"UnknownCommand", l_probe, "-PF_Mode\nNope\n", 2, l_script + ":2: unknown command 'Nope'"},
      {"MissingPlugIn", "--plugin " + l_dir.path + "/none.so", "\n", 3,
       l_dir.path + "/none.so: plug-in none.so refused: *"},
      {"Starved", l_probe, "-PF_Loop\n", 4,
       l_script + ":1: command 'PF_Loop' stopped: the starvation limit was reached"},
      {"StarvedLenient", l_probe + " --lenient", "-PF_Loop\n", 6,
       l_script + ":1: command 'PF_Loop' cancelled: the script ran out of input"},
      {"Escaped", l_probe, "-PF_Throw\n", 5, "host error in RunCommand PF_Throw: probe failure"},
      {"HighestWins", l_probe, "-PF_Throw\nNope\n", 5, "host error in *"},
      {"CommandFailed", l_probe, "-PF_Result 3\n-PF_Mode\n", 6,
       l_script + ":1: command 'PF_Result' failed"},
      {"RanOutOfInput", l_probe, "-PF_Mode\n\n-PF_Points 1,2,3\n", 6,
       l_script + ":3: command 'PF_Points' cancelled: the script ran out of input"},
      {"CancelledByTheScript", l_probe, "-PF_Points 1,2,3 !\n", 0, ""},
      {"FailedBeforeAScriptError", l_probe, "-PF_Result 3\nNope\n", 2,
       l_script + ":1: command 'PF_Result' failed"},
      {"ByteOrderMark", l_probe, "\xEF\xBB\xBF-PF_Mode\n", 0, ""},
      {"MissingAnswers", l_probe + " --answers " + l_dir.path + "/none.txt", "-PF_Mode\n", 2,
       l_dir.path + "/none.txt: cannot read the answers: No such file or directory"},
      {"AnswersAreAFolder", l_probe + " --answers " + l_dir.path, "-PF_Mode\n", 2,
       l_dir.path + ": cannot read the answers: Is a directory"},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::string l_arguments = l_row.arguments + l_home;
    // The markers become paths: missing.tws is never created, and the folder is the temporary
    // folder itself.
    if (l_row.script == "missing")
      l_arguments += l_dir.path + "/missing.tws";
    else if (l_row.script == "folder")
      l_arguments += l_dir.path;
    else if (!l_row.script.empty())
      l_arguments += l_dir.file("s.tws", l_row.script);
    std::string l_errors;
    EXPECT_EQ(twhost(l_arguments, "", &l_errors), l_row.code);
    // Without a newline find returns npos and substr keeps the whole text. Empty stderr thus gives
    // an empty first line, as the rows with code 0 expect.
    const std::string l_first = l_errors.substr(0, l_errors.find('\n'));
    // A trailing star limits the comparison to the text before it: "host error in *" compares the
    // first 14 characters only.
    if (!l_row.firstError.empty() && l_row.firstError.back() == '*')
      EXPECT_EQ(l_first.substr(0, l_row.firstError.size() - 1),
                l_row.firstError.substr(0, l_row.firstError.size() - 1))
          << l_errors;
    else
      EXPECT_EQ(l_first, l_row.firstError) << l_errors;
  }
}

TEST(Twhost, AFirstDocumentThatCannotBeOpenedEndsTheRunBeforeTheScript) {
  TempDir l_dir;
  const std::string l_model = l_dir.file("bad.3dm", "not a model\n");
  // Each command would leave a trace if it ran: the save would overwrite the file given to --open,
  // and the setting would reach the profile. The checks below look for those traces.
  const std::string l_script =
      l_dir.file("s.tws", "-PF_Points 1,2,3 _Enter\n-_Save \"" + l_model + "\"\n-PF_Settings 4\n");
  const std::string l_arguments = "--plugin " + pf::testing::HostTest::probePath() + " --home " +
                                  l_dir.path + " --transcript " + l_dir.path + "/t.txt ";
  struct Row {
    const char* name;
    std::string open;
    std::string error;
  };
  const std::vector<Row> l_rows = {
      {"NotAModel", l_model, l_model + ": not a model file (no TWHMODEL mark) at offset 0"},
      {"Missing", l_dir.path + "/none.3dm", l_dir.path + "/none.3dm: No such file or directory"},
      {"Folder", l_dir.path, l_dir.path + ": not a regular file"},
  };
  for (auto const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    std::string l_errors;
    EXPECT_EQ(twhost(l_arguments + "--open " + l_row.open + " " + l_script, "", &l_errors), 1);
    // All of stderr is compared, so no second message may follow the first.
    EXPECT_EQ(l_errors, l_row.error + "\n");
    EXPECT_EQ(l_dir.read("bad.3dm"), "not a model\n");
    EXPECT_FALSE(fs::exists(l_dir.path + "/profile.txt"));
    // A command that starts is recorded with a "begin" line, so its absence shows that none did.
    EXPECT_EQ(l_dir.read("t.txt").find("begin "), std::string::npos) << l_dir.read("t.txt");
  }
}

TEST(Twhost, HelpListsTheExitCodes) {
  std::string l_out;
  ASSERT_EQ(twhost("--help", "", nullptr, &l_out), 0);
  for (const char* l_line :
       {"  1 bad command line", "  2 script error", "  3 a plug-in refused", "  4 the starvation",
        "  5 an exception", "  6 none of these, but a top-level command failed"}) {
    SCOPED_TRACE(l_line);
    // The newline in front ties the match to the start of a line. Only the beginning of each line
    // is given, so the wording after it is free to change.
    EXPECT_NE(l_out.find(std::string("\n") + l_line), std::string::npos) << l_out;
  }
}

TEST(Twhost, AnAnswersLineThatDoesNotFitIsAScriptErrorAtItsLine) {
  TempDir l_dir;
  const std::string l_answers =
      l_dir.file("answers.txt", "# answers\nmsgbox Yes\n\nmsgbox Maybe \"Caption\"\n");
  std::string l_errors;
  EXPECT_EQ(twhost("--plugin " + pf::testing::HostTest::probePath() + " --home " + l_dir.path +
                       " --answers " + l_answers + " " + l_dir.file("s.tws", "-PF_Mode\n"),
                   "", &l_errors),
            2);
  EXPECT_EQ(l_errors, l_answers + ":4: unknown msgbox button 'Maybe'\n");
}

TEST(Twhost, ProfileSurvivesTwoRuns) {
  TempDir l_dir;
  // The two runs are separate processes, so the home folder is all that carries the settings from
  // one to the other.
  const std::string l_arguments = "--plugin " + pf::testing::HostTest::probePath() + " --home " +
                                  l_dir.path + " --transcript " + l_dir.path + "/t.txt ";
  ASSERT_EQ(twhost(l_arguments + l_dir.file("a.tws", "-PF_Settings 9\n")), 0);
  // The setting 9 is stored in three forms: the number, the text v9 and the bytes 0909. They are
  // matched as one block, so their order in the file matters too.
  EXPECT_NE(l_dir.read("profile.txt")
                .find("[Probe\\PF_Settings]\nbytes : bytes = 0909\ntext : string = \"v9\"\nvalue : "
                      "int = 9\n"),
            std::string::npos)
      << l_dir.read("profile.txt");
  ASSERT_EQ(twhost(l_arguments + l_dir.file("b.tws", "-PF_Settings _Enter\n")), 0);
  // The 2 bytes are the stored 0909, and the load count has reached 2 because it also outlived the
  // first process. The transcript escapes quotes inside printed text, hence the backslashes.
  EXPECT_NE(l_dir.read("t.txt").find("print \"value 9 text \\\"v9\\\" bytes 2 loads 2\""),
            std::string::npos)
      << l_dir.read("t.txt");
}

TEST(Twhost, ProfileReadOnlyKeepsTheOldFile) {
  TempDir l_dir;
  const std::string l_arguments =
      "--plugin " + pf::testing::HostTest::probePath() + " --home " + l_dir.path + " ";
  ASSERT_EQ(twhost(l_arguments + l_dir.file("a.tws", "-PF_Settings 3\n")), 0);
  // The fault has to be set before the command that changes the setting. The run still ends with
  // 0, so an unwritten profile is not counted as a failure.
  ASSERT_EQ(twhost(l_arguments + l_dir.file("b.tws", "@fault profile-readonly\n-PF_Settings 4\n")),
            0);
  EXPECT_NE(l_dir.read("profile.txt").find("value : int = 3"), std::string::npos);
}

TEST(Twhost, RefusedLoadLeavesNoCommand) {
  TempDir l_dir;
  const std::string l_arguments = "--plugin " + pf::testing::HostTest::probePath() + " --home " +
                                  l_dir.path + " --transcript " + l_dir.path + "/t.txt " +
                                  l_dir.file("a.tws", "-PF_Mode\n");
  // The probe plug-in takes these switches from the child's environment; one makes it refuse the
  // load, the other makes it throw.
  for (const char* l_switch : {"PF_PROBE_REFUSE=1", "PF_PROBE_THROW_ON_LOAD=1"}) {
    SCOPED_TRACE(l_switch);
    const int l_code = twhost(l_arguments, l_switch);
    // Both cases are recorded as a refused plug-in, and the exit code tells them apart: an escaped
    // exception is 5, a plain refusal 3.
    EXPECT_EQ(l_code, std::string(l_switch).find("THROW") != std::string::npos ? 5 : 3);
    const std::string l_transcript = l_dir.read("t.txt");
    EXPECT_NE(l_transcript.find("plugin refused Probe"), std::string::npos) << l_transcript;
    EXPECT_EQ(l_transcript.find("begin PF_Mode"), std::string::npos) << l_transcript;
  }
  // The refusal's stderr line names what the plug-in told the designer: its message's first
  // line.
  std::string l_errors;
  EXPECT_EQ(twhost(l_arguments, "PF_PROBE_REFUSE=alert", &l_errors), 3);
  EXPECT_NE(l_errors.find(": plug-in Probe refused: The probe's settings are missing. "
                          "(OnLoadPlugIn returned 0)\n"),
            std::string::npos)
      << l_errors;
}

// In-process: a refused plug-in leaves nothing registered (a test process of its own).
TEST(Loader, RefusedLoadRegistersNothing) {
  // The test starts and shuts down two hosts itself, so it needs a process in which no other host
  // is running.
  if (pf::Host::current()) GTEST_SKIP() << "a host already runs in this process";
  TempDir l_dir;
  // The plug-in is loaded into this process here, so the switch goes into the test's own
  // environment and must be cleared before the second start.
  setenv("PF_PROBE_REFUSE", "1", 1);
  {
    pf::Host l_host;
    pf::HostOptions l_options;
    l_options.plugins = {pf::testing::HostTest::probePath()};
    l_options.home = l_dir.path;
    EXPECT_EQ(l_host.start(l_options), 3);
    EXPECT_TRUE(pf::loadedPlugIns().empty());
    EXPECT_EQ(pf::findCommand(L"PF_Mode"), nullptr);
    pf::RunResult l_result = l_host.run("-PF_Mode\n");
    // The host still runs a script after a refusal. The unknown command alone would give 2, but
    // the refusal's 3 is higher and stays.
    EXPECT_EQ(l_result.exitCode, 3);
    ASSERT_EQ(l_result.errors.size(), 1u);
    EXPECT_EQ(l_result.errors[0], "script.tws:1: unknown command '-PF_Mode'");
    l_host.shutdown();
  }
  unsetenv("PF_PROBE_REFUSE");
  {
    pf::Host l_host;
    pf::HostOptions l_options;
    l_options.plugins = {pf::testing::HostTest::probePath()};
    l_options.home = l_dir.path;
    EXPECT_EQ(l_host.start(l_options), 0);
    ASSERT_EQ(pf::loadedPlugIns().size(), 1u);
    // The lookup ignores case: the command is registered as PF_Mode.
    EXPECT_NE(pf::findCommand(L"pf_mode"), nullptr);
    ON_wString l_key;
    ASSERT_TRUE(pf::loadedPlugIns()[0]->GetPlugInRegistryKey(l_key));
    EXPECT_EQ(l_key,
              ON_wString(L"Software\\twhost\\PlugIns\\5F0B3E11-7A2C-4D8E-9B01-2C3344556601"));
    l_host.shutdown();
    // Shutdown alone empties both registries, while the host object still exists.
    EXPECT_TRUE(pf::loadedPlugIns().empty());
    EXPECT_EQ(pf::findCommand(L"PF_Mode"), nullptr);
  }
}

}  // namespace
