// The trace file keeps its path and its instance for the whole process, so each case runs in a
// child process of its own (fork) and reports what went wrong through a pipe.
#include "tracekit/File.h"
#include "tracekit/Log.h"

#include "common/core/TW_error.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = boost::filesystem;
using logging::trace::File;

namespace {

// Binary mode keeps the comparison on the exact bytes. A file that cannot be opened gives an empty
// string, so a trace that was not written shows up as a mismatch with the expected text.
std::string readBytes(fs::path const& p_file) {
  std::ifstream l_in(p_file.string(), std::ios::binary);
  std::ostringstream l_out;
  l_out << l_in.rdbuf();
  return l_out.str();
}

// Runs p_body in a fresh child process inside an empty temporary directory; the body returns
// an empty text when everything held, else what failed.
std::string inChild(std::function<std::string(fs::path const&)> const& p_body) {
  // Each % becomes a random hexadecimal digit, so test runs going on at the same time do not share
  // a folder.
  fs::path l_dir = fs::temp_directory_path() / fs::unique_path("tracekit-%%%%-%%%%-%%%%");
  fs::create_directories(l_dir);
  int l_pipe[2];
  // The pipe has to exist before the fork: both processes inherit its two ends, and each then
  // closes the end it does not use.
  if (pipe(l_pipe) != 0) return "pipe failed";
  pid_t l_pid = fork();
  if (l_pid == 0) {
    close(l_pipe[0]);
    std::string l_result;
    try {
      // Makes the new folder the current directory, so a trace opened under a relative path lands
      // there and the body finds it as p_dir / name.
      if (chdir(l_dir.c_str()) != 0)
        l_result = "chdir failed";
      else
        l_result = p_body(l_dir);
    } catch (...) {
      // An exception must not leave this block: the child is a copy of the test program and would
      // go on into the code of the test that called inChild.
      l_result = "unexpected exception";
    }
    ssize_t l_written = write(l_pipe[1], l_result.data(), l_result.size());
    (void)l_written;
    close(l_pipe[1]);
    _exit(0);  // no static destructor runs: what is in the file was flushed by the insertions
  }
  // The parent gives up its own write end before it reads. read() reports the end of the data only
  // once no write end is open, so without this the loop below would wait forever.
  close(l_pipe[1]);
  std::string l_result;
  char l_buffer[256];
  // A failure text longer than the 256 bytes of the buffer arrives in several pieces. The loop
  // ends at 0, the end of the data, or at -1, an error.
  for (ssize_t l_n; (l_n = read(l_pipe[0], l_buffer, sizeof l_buffer)) > 0;)
    l_result.append(l_buffer, static_cast<std::size_t>(l_n));
  close(l_pipe[0]);
  int l_status = 0;
  // Waiting comes after the pipe is drained: a child whose text exceeds the pipe's capacity blocks
  // in write() until the parent reads, and the two would wait for each other.
  waitpid(l_pid, &l_status, 0);
  fs::remove_all(l_dir);
  // A child that crashed may have sent nothing, and an empty text means success. The exit status
  // tells the two apart.
  if (!WIFEXITED(l_status) || WEXITSTATUS(l_status) != 0) return "child did not exit normally";
  return l_result;
}

// Follows the convention of inChild: empty when the bytes agree, else a message that quotes both
// texts.
std::string expectBytes(fs::path const& p_file, std::string const& p_expected) {
  std::string l_actual = readBytes(p_file);
  if (l_actual == p_expected) return "";
  return "expected '" + p_expected + "' but the file holds '" + l_actual + "'";
}

}  // namespace

TEST(TraceFile, EachInsertionIsInTheFileWhenItReturns) {
  EXPECT_EQ("", inChild([](fs::path const& p_dir) -> std::string {
              fs::path l_file = p_dir / "trace.log";
              struct Step {
                std::function<void()> insert;
                std::string bytes;  // what the file holds afterwards
              };
              // The steps share one child and one file, so each expected text is the whole file so
              // far: -42 followed by 4000000000 reads -424000000000. The doubles show six
              // significant digits, 1234567.0 becoming 1.23457e+06.
              std::vector<Step> l_steps = {
                  {[] { traceFile() << L'x'; }, "x"},
                  {[] { traceFile() << L"\nAlert\n"; }, "x\nAlert\n"},
                  {[] { traceFile() << -42; }, "x\nAlert\n-42"},
                  {[] { traceFile() << 4000000000u; }, "x\nAlert\n-424000000000"},
                  {[] { traceFile() << std::uint64_t(18446744073709551615ull); },
                   "x\nAlert\n-42400000000018446744073709551615"},
                  {[] { traceFile() << L' ' << 2.5 << L' ' << 1234567.0 << L' ' << 1e-7; },
                   "x\nAlert\n-42400000000018446744073709551615 2.5 1.23457e+06 1e-07"},
              };
              for (auto const& l_step : l_steps) {
                l_step.insert();
                // The file is read while the trace is still open, so characters left waiting in a
                // buffer would be missing here.
                std::string l_failure = expectBytes(l_file, l_step.bytes);
                if (!l_failure.empty()) return l_failure;
              }
              return "";
            }));
}

TEST(TraceFile, TextPathsAndHostTypes) {
  EXPECT_EQ("", inChild([](fs::path const& p_dir) -> std::string {
              // The empty string adds nothing and the path appears without the quotation marks
              // that boost's own stream operator puts around it.
              traceFile() << std::wstring() << std::wstring(L"w") << fs::path("a b/c.txt") << L'|'
                          << ON_3dPoint(1, 2.5, 0) << ON_3dPoint(-0.5, 1e20, 3)
                          << ON_wString(L"on")
                          // Within the zero tolerance of 0 (a rounding's noise, -0): 0.
                          << ON_3dPoint(1925, -1.4210854715202004e-14, -0.)
                          << ON_3dPoint(ON_ZERO_TOLERANCE, -ON_ZERO_TOLERANCE, 1e-9);
              // In the last point a coordinate of exactly the zero tolerance, of either sign,
              // still prints as 0, while 1e-9 lies above it and is kept as 1e-09.
              return expectBytes(p_dir / "trace.log",
                                 "wa b/c.txt|[1,2.5,0][-0.5,1e+20,3]on[1925,0,0][0,0,1e-09]");
            }));
}

TEST(TraceFile, NonAsciiTextIsUtf8AndNeverFailsTheStream) {
  EXPECT_EQ("", inChild([](fs::path const& p_dir) -> std::string {
              std::wstring l_bad;
              l_bad += L'a';
              l_bad += static_cast<wchar_t>(0xD800);  // a lone surrogate
              // One past 0x10FFFF, the last Unicode code point. Like the surrogate before it, it
              // comes out as U+FFFD, the bytes EF BF BD.
              l_bad += static_cast<wchar_t>(0x110000);
              l_bad += L'b';
              traceFile() << L"\u00e9\u20ac\U0001F600" << l_bad << L"\n" << L"after" << 1;
              // The literal is cut before 'a' and 'b' because both are hexadecimal digits: written
              // in one piece, \x80a would be read as a single escape.
              return expectBytes(p_dir / "trace.log",
                                 "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                                 "a\xEF\xBF\xBD\xEF\xBF\xBD"
                                 "b\nafter1");
            }));
}

TEST(TraceFile, OpeningTruncatesAnEarlierTrace) {
  EXPECT_EQ("", inChild([](fs::path const& p_dir) -> std::string {
              // The temporary stream closes at the end of the statement, so its text is on disk
              // before the trace opens the file. It is longer than "new": overwriting without
              // truncation would leave "newearlier run".
              std::ofstream((p_dir / "trace.log").string()) << "an earlier run";
              traceFile() << L"new";
              return expectBytes(p_dir / "trace.log", "new");
            }));
}

TEST(TraceFile, FolderAndNameAreFixedByTheFirstTrace) {
  EXPECT_EQ("", inChild([](fs::path const& p_dir) -> std::string {
              File::a_Path = p_dir / "logs";
              fs::create_directories(File::a_Path);
              traceFile() << L"one";
              // Both settings change once the file is open. The second insertion must still go to
              // logs/trace.log, which therefore ends as "onetwo".
              File::a_Path = p_dir / "elsewhere";
              File::Incremental() = true;
              traceFile() << L"two";
              if (File::FilePath() != p_dir / "logs" / "trace.log")
                return "path changed to " + File::FilePath().string();
              return expectBytes(p_dir / "logs" / "trace.log", "onetwo");
            }));
}

TEST(TraceFile, IncrementalNameCarriesTheLocalTime) {
  EXPECT_EQ("", inChild([](fs::path const& p_dir) -> std::string {
              File::Incremental() = true;
              traceFile() << L"t";
              std::string l_name = File::FilePath().filename().string();
              // A 'd' stands for one digit and the other characters for themselves. The length is
              // compared first, which keeps the index of the loop inside both texts.
              std::string const l_form = "trace-dddd-dd-dd-dd-dd-dd.log";
              bool l_matches = l_name.size() == l_form.size();
              for (std::size_t l_i = 0; l_matches && l_i < l_form.size(); ++l_i)
                l_matches = l_form[l_i] == 'd'
                                ? std::isdigit(static_cast<unsigned char>(l_name[l_i])) != 0
                                : l_form[l_i] == l_name[l_i];
              if (!l_matches) return "unexpected name " + l_name;
              // The parts are "trace", a dash, the 19 characters of the date and time, and ".log":
              // 29 in total.
              if (l_name.size() != 5 + 1 + 19 + 4) return "unexpected length of " + l_name;
              if (File::FilePath().parent_path() != fs::path())
                return "not in the current directory";
              return expectBytes(p_dir / l_name, "t");
            }));
}

TEST(TraceFile, AFileThatCannotBeOpenedThrowsAtEveryTryUntilItCan) {
  EXPECT_EQ("", inChild([](fs::path const& p_dir) -> std::string {
              File::a_Path = p_dir / "missing";
              // Two tries show that a failed opening is not remembered: the second insertion
              // attempts it again and throws again.
              for (int l_try = 0; l_try < 2; ++l_try) {
                try {
                  traceFile() << L"lost";
                  return "no exception";
                } catch (TW_error::TW_Exception const& l_error) {
                  if (l_error.expression() != L"a_file.good()") return "wrong expression";
                  if (l_error.file().find(L"tracekit/") != 0) return "wrong source path";
                }
              }
              // Once the folder exists, the same process can open the file. It then holds "kept"
              // alone, with nothing of the two refused insertions.
              fs::create_directories(p_dir / "missing");
              traceFile() << L"kept";
              return expectBytes(p_dir / "missing" / "trace.log", "kept");
            }));
}

TEST(TraceFile, LoggingTypes) {
  logging::Node l_node;
  l_node.set_className("n");
  EXPECT_EQ("n", l_node.get_className());
  logging::Element l_element;
  l_node.a_Children.push_back(&l_element);  // not owned
  Log l_a, l_b;
  // Assignment gives back its left operand, not a copy.
  EXPECT_EQ(&l_a, &(l_a = l_b));
}
