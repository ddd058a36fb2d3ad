// The host's start reads the registry file that plug-ins see through the registry calls, and
// a modal dialog without a fitting answer runs the directive lines that follow it. The draw log
// is kept only when a file is named for it.
//
// Each case starts its own host (ctest runs every case in its own process).
#include <platform/host/doc.h>
#include <platform/host/pfhost.h>
#include <platform/win32/registry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts a host on a temporary home folder with a probe plug-in loaded, and judges the host by
// what the plug-in's commands leave in the run records. Registry files and options have to be in
// place before start(), because the host reads them there. The tests then run short scripts and
// compare the records that the helpers filter out. Tests that need several starts shut the host
// down at the end of each pass, while the dialog test keeps one host and clears its session
// between cases.
const char* const kKey =
    "[HKEY_CURRENT_USER\\Software\\twhost\\PlugIns\\2B4E6A80-1C3D-4E5F-8091-A2B3C4D5E601]";

std::string probePath() {
  const char* l_binary = std::getenv("TW_BINARY_DIR");
  // An empty variable counts as unset.
  if (l_binary && *l_binary) return std::string(l_binary) + "/lib/pf_platform_probe.so";
  std::error_code l_error;
  // The fallback goes two levels up from the running program: /b/bin/test gives
  // /b/lib/pf_platform_probe.so. With the error code a failed read throws nothing and leaves an
  // empty path, so the result is then relative.
  const fs::path l_exe = fs::read_symlink("/proc/self/exe", l_error);
  return (l_exe.parent_path().parent_path() / "lib" / "pf_platform_probe.so").string();
}

void writeFile(fs::path const& p_path, std::string const& p_text) {
  // Needed for files in a subfolder of the home, such as elsewhere/reg.txt.
  fs::create_directories(p_path.parent_path());
  // The stream closes on return, so the text is written out before a later start() reads it.
  std::ofstream l_out(p_path, std::ios::binary | std::ios::trunc);
  l_out << p_text;
}

// The print records of a run, without the "print" and the quotes.
std::vector<std::string> prints(pf::RunResult const& p_result) {
  std::vector<std::string> l_lines;
  for (std::string l_record : p_result.records) {
    l_record.erase(0, l_record.find_first_not_of(' '));
    // The 7 covers the word, the space and the opening quote, and the 8 adds the closing one:
    // print "ask yes" has 15 characters and yields the 7 of ask yes. back() is reached only after
    // the prefix matched, so never on an empty record.
    if (l_record.compare(0, 7, "print \"") == 0 && l_record.back() == '"')
      l_lines.push_back(l_record.substr(7, l_record.size() - 8));
  }
  return l_lines;
}

std::vector<std::string> startingWith(pf::RunResult const& p_result, std::string const& p_start) {
  std::vector<std::string> l_lines;
  for (std::string l_record : p_result.records) {
    l_record.erase(0, l_record.find_first_not_of(' '));
    // A record shorter than the prefix compares unequal, so no length check is needed.
    if (l_record.compare(0, p_start.size(), p_start) == 0) l_lines.push_back(l_record);
  }
  return l_lines;
}

// SetUp fills the options but does not start the host, which leaves each test free to write files
// and change options first.
class HostStart : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string l_pattern = (fs::temp_directory_path() / "pf_platform_XXXXXX").string();
    // mkdtemp replaces the six X in the buffer itself, so the string must be writable and is read
    // only afterwards.
    ASSERT_NE(nullptr, mkdtemp(l_pattern.data()));
    a_home = l_pattern;
    a_options.plugins = {probePath()};
    a_options.home = a_home.string();
  }
  void TearDown() override {
    // Comes before the folder is removed, as the host may still write there: the draw log is
    // written at shutdown. After a test that stopped the host itself this is a second call, so
    // shutdown() must accept that.
    a_host.shutdown();
    std::error_code l_error;
    // With the error code, a folder that cannot be removed does not throw.
    fs::remove_all(a_home, l_error);
  }

  fs::path a_home;
  // Kept between starts, so a field set for one pass stays set until the next pass overwrites it.
  pf::HostOptions a_options;
  pf::Host a_host;
};

TEST_F(HostStart, PlugInsReadTheRegistryFileOfTheHome) {
  writeFile(a_home / "registry.txt", std::string(kKey) +
                                         "\n\"ConfigFile\"=sz:\"/opt/tw/catalog.cfg\"\n"
                                         "\"Count\"=dword:12\n");
  ASSERT_EQ(0, a_host.start(a_options));
  const pf::RunResult l_result = a_host.run(
      "-PP_Registry ConfigFile\n-PP_Registry Count\n-PP_Registry Other\n", "registry.tws");
  // The missing value fails its command, which names what it printed last.
  EXPECT_EQ(6, l_result.exitCode);
  // The missing value is asked for on the third script line, hence the 3.
  EXPECT_EQ(
      std::vector<std::string>{
          "registry.tws:3: command 'PP_Registry' failed: registry Other missing"},
      l_result.errors);
  EXPECT_EQ((std::vector<std::string>{"registry ConfigFile sz /opt/tw/catalog.cfg",
                                      "registry Count dword 12", "registry Other missing"}),
            prints(l_result));
  // Holds after the failed lookup too: no handle may stay open.
  EXPECT_EQ(0, pf::registry::openHandles());
}

TEST_F(HostStart, TheRegistryOptionNamesAnotherFileAndAMissingFileIsAnEmptyStore) {
  // The home file holds a different value, so printing "other" proves that the option wins.
  writeFile(a_home / "registry.txt", std::string(kKey) + "\n\"ConfigFile\"=sz:\"home\"\n");
  const fs::path l_other = a_home / "elsewhere" / "reg.txt";
  writeFile(l_other, std::string(kKey) + "\n\"ConfigFile\"=sz:\"other\"\n");
  struct Case {
    const char* name;
    std::string registry;
    const char* expected;
  };
  // The second case prints "no key", not "home": a named file that does not exist is not replaced
  // by the one in the home folder.
  const Case l_cases[] = {
      {"option", l_other.string(), "registry ConfigFile sz other"},
      {"missing", (a_home / "none.txt").string(), "registry ConfigFile no key"},
  };
  for (Case const& l_case : l_cases) {
    SCOPED_TRACE(l_case.name);
    a_options.registry = l_case.registry;
    ASSERT_EQ(0, a_host.start(a_options));
    const pf::RunResult l_result = a_host.run("-PP_Registry ConfigFile\n", "registry.tws");
    EXPECT_EQ(std::vector<std::string>{l_case.expected}, prints(l_result));
    a_host.shutdown();
  }
}

TEST_F(HostStart, ABadRegistryLineIsAStartErrorNamingFileAndLine) {
  const fs::path l_file = a_home / "registry.txt";
  writeFile(l_file, std::string(kKey) + "\n\"ConfigFile\"=qword:1\n");
  ::testing::internal::CaptureStderr();
  const int l_code = a_host.start(a_options);
  const std::string l_errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(2, l_code);
  // Position 0 means that the message starts with the file and line.
  EXPECT_EQ(0u, l_errors.find(l_file.string() + ":2: ")) << l_errors;
  // The plug-ins still load, and see no registry.
  const pf::RunResult l_result = a_host.run("-PP_Registry ConfigFile\n", "registry.tws");
  EXPECT_EQ(std::vector<std::string>{"registry ConfigFile no key"}, prints(l_result));
  // The run gives the same 2 as the start, not the 6 of a failed command in the first test.
  EXPECT_EQ(2, l_result.exitCode);
}

// Without a file the frames draw nothing as text; with one they are kept, and written there at
// shutdown.
TEST_F(HostStart, TheDrawLogIsKeptOnlyWhenAFileIsNamedForIt) {
  std::vector<std::string> const l_frame = {"frame redraw", "view \"Top\""};
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> kept;
  };
  const Case l_cases[] = {
      {"no file", "", {}},
      {"a file", (a_home / "draw.log").string(), l_frame},
  };
  for (Case const& l_case : l_cases) {
    SCOPED_TRACE(l_case.name);
    a_options.drawLog = l_case.file;
    ASSERT_EQ(0, a_host.start(a_options));
    a_host.doc()->Redraw();
    // Read from the running host, before shutdown.
    EXPECT_EQ(l_case.kept, a_host.drawLog());
    // Must precede the reading below, since the file is written here.
    a_host.shutdown();
    if (l_case.file.empty()) continue;
    std::ifstream l_in(l_case.file);
    std::vector<std::string> l_written;
    for (std::string l_line; std::getline(l_in, l_line);) l_written.push_back(l_line);
    EXPECT_EQ(l_frame, l_written);
  }
}

TEST_F(HostStart, ADialogWithoutAnAnswerRunsTheDirectivesThatFollowIt) {
  ASSERT_EQ(0, a_host.start(a_options));
  struct Case {
    const char* name;
    const char* script;
    // The first number is the dialog's result, 1 for OK and 2 for Cancel. The second is the state
    // of the check box.
    const char* printed;
    const char* dialog;
    // How many "starved" records are expected: 1 when no fitting answer was found and the dialog
    // was cancelled.
    int starved;
  };
  const Case l_cases[] = {
      {"answer queued by the next line", "PP_Dialog\n@answer dialog 4100 check 4101 ok\n",
       "dialog 1 check 1", "dialog 4100 \"Probe settings\" check 4101 -> ok", 0},
      {"answer queued before", "@answer dialog \"Probe settings\" ok\nPP_Dialog\n",
       "dialog 1 check 0", "dialog 4100 \"Probe settings\" -> ok", 0},
      {"directives that queue no dialog answer",
       "PP_Dialog\n@echo \"no answer\"\n@answer msgbox Yes\n", "dialog 2 check 0",
       "dialog 4100 \"Probe settings\" -> cancel", 1},
      {"an answer for another dialog", "PP_Dialog\n@answer dialog 4200 ok\n", "dialog 2 check 0",
       "dialog 4100 \"Probe settings\" -> cancel", 1},
      {"no directive: tokens are not read", "PP_Dialog\n-PP_Registry Count\n", "dialog 2 check 0",
       "dialog 4100 \"Probe settings\" -> cancel", 1},
  };
  for (Case const& l_case : l_cases) {
    SCOPED_TRACE(l_case.name);
    // Answers that a case did not take stay queued, and the shared host would offer them to the
    // next case.
    a_host.session().clearAnswers();
    a_host.session().clearCounts();
    const pf::RunResult l_result = a_host.run(l_case.script, "dialog.tws");
    const std::vector<std::string> l_prints = prints(l_result);
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(l_prints.empty());
    // Only the first line counts, as the script goes on after the dialog: the last case also runs
    // a registry command.
    EXPECT_EQ(l_case.printed, l_prints.front());
    EXPECT_EQ(std::vector<std::string>{l_case.dialog}, startingWith(l_result, "dialog "));
    EXPECT_EQ(static_cast<std::size_t>(l_case.starved), startingWith(l_result, "starved ").size());
  }
  // A message box that needs an answer looks in the directive lines that follow as well; one
  // with an OK button only takes none.
  struct BoxCase {
    const char* name;
    const char* script;
    const char* printed;
    int starved;
  };
  // An answer without a caption fits the box, while one with a caption has to name "Probe
  // question". With no fitting answer the box yields no.
  const BoxCase l_boxes[] = {
      {"answer on the next line", "PP_Ask\n@answer msgbox Yes\n", "ask yes", 0},
      {"answer for the caption", "PP_Ask\n@answer msgbox Yes \"Probe question\"\n", "ask yes", 0},
      {"answer for another box", "PP_Ask\n@answer msgbox Yes \"Other\"\n", "ask no", 1},
      {"no answer", "PP_Ask\n@echo \"none\"\n", "ask no", 1},
  };
  for (BoxCase const& l_case : l_boxes) {
    SCOPED_TRACE(l_case.name);
    a_host.session().clearAnswers();
    a_host.session().clearCounts();
    const pf::RunResult l_result = a_host.run(l_case.script, "ask.tws");
    const std::vector<std::string> l_prints = prints(l_result);
    ASSERT_FALSE(l_prints.empty());
    EXPECT_EQ(l_case.printed, l_prints.front());
    EXPECT_EQ(static_cast<std::size_t>(l_case.starved), startingWith(l_result, "starved ").size());
  }

  // The directive ran once, inside the command: the queue holds what the dialog did not take.
  a_host.session().clearAnswers();
  a_host.run("PP_Dialog\n@answer dialog 4200 ok\n", "dialog.tws");
  // A second run of the directive, after the command, would leave two answers here.
  ASSERT_EQ(1u, a_host.answers().size());
  EXPECT_EQ("dialog", a_host.answers().front().kind);
}

}  // namespace
