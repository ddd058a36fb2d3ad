#pragma once
// The fixture of the hostkit tests: the host with the hostkit probe plug-in, the trace file in
// a folder of its own, and the texts the tests compare.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <string>
#include <vector>

namespace hostkit_test {

// The trace file of the process (in a temporary folder, chosen before the first trace).
std::string traceText();

class HostkitTest : public pf::testing::HostTest {
 protected:
  void SetUp() override;

  // What the trace file received since the test started.
  std::string traceSinceStart() const;
  // The message box records ("msgbox ...") of the test, and the texts they showed.
  std::vector<std::string> messageBoxes();
  // The record a message box with the caption "Alert" and this text writes.
  static std::string alertRecord(std::wstring const& p_text);
  static std::string alertRecord(std::string const& p_utf8);
  // The "print" records' texts.
  std::vector<std::string> prints();
  // The result of the last top-level command of a run named p_command.
  static int resultOf(pf::RunResult const& p_run, std::wstring const& p_command);

 private:
  std::size_t a_traceStart = 0;
};

// The path of the hostkit probe plug-in.
std::string probePath();
// A new empty folder in the temporary directory, its name starting with p_prefix.
std::string newTemporaryFolder(std::string const& p_prefix);
// The content of a file (empty when it cannot be read).
std::string fileText(std::string const& p_path);

}  // namespace hostkit_test
