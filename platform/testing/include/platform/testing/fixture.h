#pragma once
// The GoogleTest fixture of tests that drive the real host.
//
// One host per process, started by the first test with the plug-ins of plugIns() (by default
// the probe plug-in, or the paths of $PF_TEST_PLUGINS separated by ":"). Each test gets a new
// document, empty answers, transcript and logs, a fresh exit state and its own temporary home
// ($TWHOST_HOME). The host shuts down when the process ends.
#include <platform/host/pfhost.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CRhinoDoc;

namespace pf::testing {

class HostTest : public ::testing::Test {
 public:
  // The plug-ins the first start loads; call before the first test runs.
  static void setPlugIns(std::vector<std::string> p_paths);
  static std::vector<std::string> plugIns();
  // The probe plug-in: $TW_BINARY_DIR/lib/pf_probe.so, else lib/pf_probe.so next to the
  // test program's bin folder.
  static std::string probePath();
  // The process's host (started on first use).
  static pf::Host& host();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs script text as the file "test.tws".
  pf::RunResult run(std::string const& p_script);
  CRhinoDoc& doc();
  // The transcript records of the test so far.
  const std::vector<std::string>& records();
  // The records that start with p_prefix (after the indentation).
  std::vector<std::string> recordsStartingWith(std::string const& p_prefix);
  // This test's temporary home.
  const std::string& home() const { return a_home; }

  // A fresh temporary folder (removed when the test ends).
  std::string temporaryFolder();

 private:
  std::string a_home;
  std::vector<std::string> a_folders;
};

}  // namespace pf::testing
