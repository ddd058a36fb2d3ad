/*
 * Prepares the process for the hostkit tests and turns what the host recorded into texts that the
 * tests can compare. A static object sets the plug-ins and the trace folder before main runs and
 * removes the folder at exit. Each test then notes how long the trace file is in SetUp, and
 * traceSinceStart returns what was added after that point. The remaining helpers filter the host's
 * records by prefix or rebuild the exact record that is expected.
 */
#include "support.h"

#include "tracekit/File.h"

#include <platform/session/session.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hostkit_test {

namespace {

// Before any test: the probes replace the default plug-in, the trace goes to a folder of its own.
struct Setup {
  Setup() {
    pf::testing::HostTest::setPlugIns({probePath(), HOSTKIT_FAILURES_PATH});
    folder = newTemporaryFolder("hostkit_trace_");
    // Must be set before anything traces, because the file is opened under the path that holds at
    // that moment.
    logging::trace::File::a_Path = folder;
  }
  ~Setup() {
    std::error_code l_error;
    std::filesystem::remove_all(folder, l_error);
  }
  std::string folder;
} g_setup;

}  // namespace

std::string probePath() { return HOSTKIT_PROBE_PATH; }

std::string newTemporaryFolder(std::string const& p_prefix) {
  // mkdtemp needs the six X at the end and writes the chosen name over them, so the pattern is a
  // modifiable string. The result points into it and is copied into the returned string.
  std::string l_pattern = (std::filesystem::temp_directory_path() / (p_prefix + "XXXXXX")).string();
  return mkdtemp(l_pattern.data());
}

std::string fileText(std::string const& p_path) {
  // Binary mode keeps the bytes unchanged, so that a_traceStart, a size in bytes, is also a valid
  // offset later.
  std::ifstream l_in(p_path, std::ios::binary);
  std::ostringstream l_text;
  l_text << l_in.rdbuf();
  return l_text.str();
}

std::string traceText() { return fileText(logging::trace::File::FilePath().string()); }

void HostkitTest::SetUp() {
  pf::testing::HostTest::SetUp();
  traceFile();  // opened before the test, so that its start is known
  a_traceStart = traceText().size();
}

std::string HostkitTest::traceSinceStart() const { return traceText().substr(a_traceStart); }

std::vector<std::string> HostkitTest::messageBoxes() { return recordsStartingWith("msgbox "); }

std::string HostkitTest::alertRecord(std::wstring const& p_text) {
  return "msgbox \"Alert\" " + pf::quoted(p_text) + " OK -> OK";
}

std::string HostkitTest::alertRecord(std::string const& p_utf8) {
  return "msgbox \"Alert\" " + pf::quoted(p_utf8) + " OK -> OK";
}

std::vector<std::string> HostkitTest::prints() {
  std::vector<std::string> l_texts;
  for (std::string const& l_record : recordsStartingWith("print "))
    l_texts.push_back(l_record.substr(6));
  return l_texts;
}

int HostkitTest::resultOf(pf::RunResult const& p_run, std::wstring const& p_command) {
  // Stays -1 when no such command ran. Level 0 leaves out commands started by scripts, and when
  // the name occurs several times the last one wins.
  int l_result = -1;
  for (pf::CommandOutcome const& l_outcome : p_run.commands)
    if (l_outcome.command == p_command && l_outcome.level == 0) l_result = l_outcome.result;
  return l_result;
}

}  // namespace hostkit_test
