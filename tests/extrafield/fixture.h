#pragma once
// The Extrafield plug-in in the headless host, loaded through the real loader after the probe
// plug-in and the test plug-in (extrafield_probe), and the sample specification of the
// examples.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <string>
#include <vector>

namespace extrafield_test {

// Paths of the built plug-ins and of the sample.
std::string libraryPath(std::string const& p_file);
std::string samplePath();

class ExtrafieldTest : public pf::testing::HostTest {
 protected:
  // The Extrafield plug-in object.
  static CRhinoPlugIn& plugIn();
  // Runs XF_LoadSpec with the sample as the file answer; the run must succeed.
  void loadSample();
  // The text of a file of this test's home.
  std::string path(std::string const& p_name) const { return home() + "/" + p_name; }
  // Lines of the transcript records that start with `print "`, unquoted.
  std::vector<std::string> printed(pf::RunResult const& p_result) const;
  // Every record of a run, one per line (for failure messages).
  static std::string allRecords(pf::RunResult const& p_result);
  // Runs twhost with the plug-in alone on the script text, with this test's home (its profile
  // stays from one run to the next); the transcript, and the exit code in p_exit.
  std::string runHost(std::string const& p_script, int& p_exit) const;
  static bool hasRecord(pf::RunResult const& p_result, std::string const& p_record);
};

// A point object carrying the test plug-in's user data (so it lies in the "Probe" population).
CRhinoObject* addProbeObject(CRhinoDoc& p_doc, ON_3dPoint const& p_point);
// The UUID of the object a label user data names, read from what it writes (one chunk 1.0).
ON_UUID labelledOf(ON_UserData const* p_label);
// Sets a user string through the host, as a stored attribute would.
void setUserString(CRhinoObject* p_object, wchar_t const* p_key, wchar_t const* p_value);

}  // namespace extrafield_test
