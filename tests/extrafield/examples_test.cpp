// The examples: the sample templates over three tagged objects, each report the one shown beside
// its template, from objects made in the test and from the shipped script run by twhost; the
// shipped page and value script, whose transcript is the one shipped beside it.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "report_support.h"

using namespace extrafield_test;

namespace {

std::string examplesFolder() { return std::string(std::getenv("TW_SOURCE_DIR")) + "/examples"; }

std::string examples(std::string const& p_name) {
  return examplesFolder() + "/extrafield/templates/" + p_name;
}

// Runs twhost with the plug-in and the probe plug-in on a script of a copy of the examples
// folder, from that copy, as a user runs it; the exit code.
int runExample(std::string const& p_copy, std::string const& p_home, std::string const& p_script) {
  std::filesystem::copy(examplesFolder(), p_copy, std::filesystem::copy_options::recursive);
  std::string const l_command =
      "cd " + p_copy + " && " + libraryPath("../bin/twhost") + " --home " + p_home + " --plugin " +
      libraryPath("Extrafield.so") + " --plugin " + libraryPath("pf_probe.so") + " --transcript " +
      p_home + "/transcript.txt scripts/" + p_script + " 2>" + p_home + "/stderr.txt";
  int const l_status = std::system(l_command.c_str());
  return WIFEXITED(l_status) ? WEXITSTATUS(l_status) : -1;
}

}  // namespace

TEST_F(ExtrafieldTest, TheSampleTemplatesGiveTheSampleReports) {
  loadSample();
  struct Item {
    wchar_t const* code;
    wchar_t const* material;
    wchar_t const* count;
    wchar_t const* length;
    wchar_t const* label;
  };
  Item const l_items[] = {
      {L"V-102", L"Steel", L"2", L"1200 mm", L"Gate valve"},
      {L"P-001", L"PVC", L"12", L"6000 mm", L"Pipe, 6 m"},
      {L"V-101", L"Steel", L"1", L"350 mm", L"Check valve"},
  };
  double l_x = 0.;
  for (Item const& l_item : l_items) {
    CRhinoObject* const l_object = doc().AddPointObject(ON_3dPoint(l_x += 100., 0., 0.));
    setUserString(l_object, L"Tag:code", l_item.code);
    setUserString(l_object, L"Tag:material", l_item.material);
    setUserString(l_object, L"Tag:count", l_item.count);
    setUserString(l_object, L"Tag:length", l_item.length);
    setUserString(l_object, L"Tag:label", l_item.label);
  }
  for (std::string const l_report : {"items.csv", "labels.txt"}) {
    SCOPED_TRACE(l_report);
    std::string const l_template = examples(l_report.substr(0, l_report.find('.')) + ".tpl");
    pf::RunResult const l_run =
        run("@select all\n-_XF_Report \"" + l_template + "\" \"" + path(l_report) + "\"\n");
    ASSERT_EQ(l_run.commands.at(0).result, CRhinoCommand::success) << allRecords(l_run);
    EXPECT_EQ(ReportTest::readFile(examples(l_report)), ReportTest::readFile(path(l_report)));
  }
}

TEST_F(ExtrafieldTest, TheReportScriptWritesTheSampleReports) {
  std::string const l_copy = temporaryFolder() + "/examples";
  ASSERT_EQ(runExample(l_copy, home(), "report.tws"), 0)
      << ReportTest::readFile(path("stderr.txt")) << ReportTest::readFile(path("transcript.txt"));
  for (std::string const l_report : {"items.csv", "labels.txt"}) {
    SCOPED_TRACE(l_report);
    EXPECT_EQ(ReportTest::readFile(examples(l_report)),
              ReportTest::readFile(l_copy + "/" + l_report));
  }
}

TEST_F(ExtrafieldTest, ThePageScriptGivesTheShippedTranscript) {
  std::string const l_copy = temporaryFolder() + "/examples";
  EXPECT_EQ(runExample(l_copy, home(), "extrafield.tws"), 0)
      << ReportTest::readFile(path("stderr.txt"));
  EXPECT_EQ(ReportTest::readFile(examplesFolder() + "/scripts/extrafield.transcript"),
            ReportTest::readFile(path("transcript.txt")));
  // The saved model is opened again by the script; it is left beside it.
  EXPECT_TRUE(std::filesystem::exists(l_copy + "/extrafield.3dm"));
}
