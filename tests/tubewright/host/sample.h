#pragma once
// The sample catalog for host runs of the plug-in: where the build put the plug-ins and twhost,
// a private copy of examples/catalog/, and the four locations of the configuration set in the
// environment.
#include <platform/testing/fixture.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/filesystem.hpp>

#include "network_lines.h"

namespace twtest {

namespace fs = boost::filesystem;

// The build folder: the parent of the folder of the probe plug-ins.
inline fs::path binaryDir() {
  return fs::path(pf::testing::HostTest::probePath()).parent_path().parent_path();
}
inline fs::path sampleCatalog() {
  return fs::path(std::getenv("TW_SOURCE_DIR")) / "examples" / "catalog";
}
inline std::string plugIn(std::string const& p_file) {
  return (binaryDir() / "lib" / p_file).string();
}

// What TWP_Catalog lists of the sample catalog.
inline std::vector<std::string> sampleListing() {
  return {"family Crosses/Equal 1",
          "family Elbows/LR 14",
          "family Elbows/SR 7",
          "family Flanges/WeldNeck150 7",
          "family Reducers/Concentric 7",
          "family Returns/LR 1",
          "family Tees/Equal 7",
          "family Tees/Reducing 7",
          "family Valves/Ball 4",
          "family Valves/Gate150 6",
          "family Valves/Gate150WN 1",
          "family Valves/OffsetBody 1",
          "component Crosses/Equal/ND50-ND50-ND50-ND50-2_180_90_-90_0_0_0_",
          "component Elbows/LR/ND100-ND100-2_135_0_ elbow",
          "component Elbows/LR/ND100-ND100-2_90_0_ elbow",
          "component Elbows/LR/ND150-ND150-2_135_0_ elbow",
          "component Elbows/LR/ND150-ND150-2_90_0_ elbow",
          "component Elbows/LR/ND200-ND200-2_135_0_ elbow",
          "component Elbows/LR/ND200-ND200-2_90_0_ elbow",
          "component Elbows/LR/ND25-ND25-2_135_0_ elbow",
          "component Elbows/LR/ND25-ND25-2_90_0_ elbow",
          "component Elbows/LR/ND40-ND40-2_135_0_ elbow",
          "component Elbows/LR/ND40-ND40-2_90_0_ elbow",
          "component Elbows/LR/ND50-ND50-2_135_0_ elbow",
          "component Elbows/LR/ND50-ND50-2_90_0_ elbow",
          "component Elbows/LR/ND80-ND80-2_135_0_ elbow",
          "component Elbows/LR/ND80-ND80-2_90_0_ elbow",
          "component Elbows/SR/ND100-ND100-2_90_0_ elbow",
          "component Elbows/SR/ND150-ND150-2_90_0_ elbow",
          "component Elbows/SR/ND200-ND200-2_90_0_ elbow",
          "component Elbows/SR/ND25-ND25-2_90_0_ elbow",
          "component Elbows/SR/ND40-ND40-2_90_0_ elbow",
          "component Elbows/SR/ND50-ND50-2_90_0_ elbow",
          "component Elbows/SR/ND80-ND80-2_90_0_ elbow",
          "component Flanges/WeldNeck150/ND100-ND100-1_-1 invariant-under-rotation",
          "component Flanges/WeldNeck150/ND150-ND150-1_-1 invariant-under-rotation",
          "component Flanges/WeldNeck150/ND200-ND200-1_-1 invariant-under-rotation",
          "component Flanges/WeldNeck150/ND25-ND25-1_-1 invariant-under-rotation",
          "component Flanges/WeldNeck150/ND40-ND40-1_-1 invariant-under-rotation",
          "component Flanges/WeldNeck150/ND50-ND50-1_-1 invariant-under-rotation",
          "component Flanges/WeldNeck150/ND80-ND80-1_-1 invariant-under-rotation",
          "component Reducers/Concentric/ND100-ND80-1_-1 invariant-under-rotation",
          "component Reducers/Concentric/ND150-ND100-1_-1 invariant-under-rotation",
          "component Reducers/Concentric/ND200-ND150-1_-1 invariant-under-rotation",
          "component Reducers/Concentric/ND40-ND25-1_-1 invariant-under-rotation",
          "component Reducers/Concentric/ND50-ND40-1_-1 invariant-under-rotation",
          "component Reducers/Concentric/ND80-ND40-1_-1 invariant-under-rotation",
          "component Reducers/Concentric/ND80-ND50-1_-1 invariant-under-rotation",
          "component Returns/LR/ND50-ND50-12_1_0.152_",
          "component Tees/Equal/ND100-ND100-ND100-2_180_90_0_0_ tapping",
          "component Tees/Equal/ND150-ND150-ND150-2_180_90_0_0_ tapping",
          "component Tees/Equal/ND200-ND200-ND200-2_180_90_0_0_ tapping",
          "component Tees/Equal/ND25-ND25-ND25-2_180_90_0_0_ tapping",
          "component Tees/Equal/ND40-ND40-ND40-2_180_90_0_0_ tapping",
          "component Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_ tapping",
          "component Tees/Equal/ND80-ND80-ND80-2_180_90_0_0_ tapping",
          "component Tees/Reducing/ND100-ND100-ND80-2_180_90_0_0_ tapping",
          "component Tees/Reducing/ND150-ND150-ND100-2_180_90_0_0_ tapping",
          "component Tees/Reducing/ND200-ND200-ND150-2_180_90_0_0_ tapping",
          "component Tees/Reducing/ND40-ND40-ND25-2_180_90_0_0_ tapping",
          "component Tees/Reducing/ND50-ND50-ND40-2_180_90_0_0_ tapping",
          "component Tees/Reducing/ND80-ND80-ND40-2_180_90_0_0_ tapping",
          "component Tees/Reducing/ND80-ND80-ND50-2_180_90_0_0_ tapping",
          "component Valves/Ball/ND100-ND100-1_-1 invariant-under-rotation",
          "component Valves/Ball/ND40-ND40-1_-1 invariant-under-rotation",
          "component Valves/Ball/ND50-ND50-1_-1 invariant-under-rotation",
          "component Valves/Ball/ND80-ND80-1_-1 invariant-under-rotation",
          "component Valves/Gate150/ND100-ND100-1_-1 invariant-under-rotation",
          "component Valves/Gate150/ND150-ND150-1_-1 invariant-under-rotation",
          "component Valves/Gate150/ND200-ND200-1_-1 invariant-under-rotation",
          "component Valves/Gate150/ND40-ND40-1_-1 invariant-under-rotation",
          "component Valves/Gate150/ND50-ND50-1_-1 invariant-under-rotation",
          "component Valves/Gate150/ND80-ND80-1_-1 invariant-under-rotation",
          "component Valves/Gate150WN/ND50-ND50-1_-1 invariant-under-rotation",
          "component Valves/OffsetBody/ND50-ND50-12_-1_0.1_"};
}

// A copy of the catalog folder in a new temporary folder.
inline fs::path copyCatalog(fs::path const& p_catalog) {
  fs::path const l_copy = fs::temp_directory_path() / fs::unique_path("tubewright-cat-%%%%-%%%%");
  for (fs::recursive_directory_iterator l_it(p_catalog), l_end; l_it != l_end; ++l_it) {
    fs::path const l_target = l_copy / fs::relative(l_it->path(), p_catalog);
    if (fs::is_directory(l_it->path())) {
      fs::create_directories(l_target);
    } else {
      fs::create_directories(l_target.parent_path());
      fs::copy_file(l_it->path(), l_target);
    }
  }
  return l_copy;
}
inline fs::path copySample() { return copyCatalog(sampleCatalog()); }

inline void setLocations(fs::path const& p_catalog) {
  setenv("TubewrightConfig", (p_catalog / "tubewright.cfg").c_str(), 1);
  setenv("TubewrightComponentIconPath", (p_catalog / "icons").c_str(), 1);
  setenv("TubewrightComponentTreePath", p_catalog.c_str(), 1);
  setenv("TubewrightIconPath", (p_catalog / "icons").c_str(), 1);
}

inline std::string fileText(fs::path const& p) {
  std::ifstream l_in(p.string());
  std::stringstream l_text;
  l_text << l_in.rdbuf();
  return l_text.str();
}

// Replaces the first occurrence of a text in a file of the catalog copy.
inline std::function<void(fs::path const&)> replacing(std::string const& p_file,
                                                      std::string const& p_from,
                                                      std::string const& p_to) {
  return [=](fs::path const& p_catalog) {
    std::string l_text = fileText(p_catalog / p_file);
    std::size_t const l_at = l_text.find(p_from);
    ASSERT_NE(l_at, std::string::npos) << p_from;
    l_text.replace(l_at, p_from.size(), p_to);
    std::ofstream((p_catalog / p_file).string()) << l_text;
  };
}

// Texts only a developer should read: an assertion's, the catch-all's, and the what() of the
// standard and library exceptions the readers and commands can meet. The first one the text
// holds, or "". A designer's message never holds one.
inline std::string developerText(std::string const& p_text) {
  static char const* const l_texts[] = {"Assertion failed",
                                        "Unknown exception caught",
                                        "std::",
                                        "map::at",
                                        "vector::",
                                        "basic_string",
                                        "bad_alloc",
                                        "bad_cast",
                                        "bad_weak_ptr",
                                        "bad_function_call",
                                        "stoi",
                                        "stod",
                                        "No such node",
                                        "conversion of data",
                                        "input stream error",
                                        "unregistered class",
                                        "unknown derived exception",
                                        "class version",
                                        "what()"};
  for (char const* l_text : l_texts)
    if (p_text.find(l_text) != std::string::npos) return l_text;
  return "";
}

// The twhost program run alone (a process of its own: what the plug-in reads once per process
// is read again) with Tubewright and the probe on the catalog folder: the script, and the
// answers file when not empty, and the other options. The transcript; p_status gets the exit
// status, p_stderr (when given) what the run wrote on stderr.
inline std::string runTwhost(fs::path const& p_catalog, std::string const& p_script,
                             std::string const& p_answers, int& p_status,
                             std::string const& p_options = "", std::string* p_stderr = nullptr) {
  fs::path const l_home = p_catalog / "home";
  fs::create_directories(l_home);
  std::ofstream((l_home / "script.tws").string()) << p_script;
  std::string l_answers;
  if (!p_answers.empty()) {
    std::ofstream((l_home / "answers.txt").string()) << p_answers;
    l_answers = " --answers '" + (l_home / "answers.txt").string() + "'";
  }
  std::string const l_command =
      "TubewrightConfig='" + (p_catalog / "tubewright.cfg").string() +
      "' TubewrightComponentIconPath=i TubewrightComponentTreePath=t TubewrightIconPath=i '" +
      (binaryDir() / "bin" / "twhost").string() + "' --plugin '" + plugIn("Tubewright.so") +
      "' --plugin '" + plugIn("tubewright_probe.so") + "' --home '" + l_home.string() +
      "' --transcript '" + (l_home / "out.txt").string() + "'" + l_answers + " " + p_options +
      " '" + (l_home / "script.tws").string() + "' 2>" +
      (p_stderr ? "'" + (l_home / "err.txt").string() + "'" : std::string("/dev/null"));
  int const l_status = std::system(l_command.c_str());
  p_status = WIFEXITED(l_status) ? WEXITSTATUS(l_status) : -1;
  if (p_stderr) *p_stderr = fileText(l_home / "err.txt");
  return fileText(l_home / "out.txt");
}

// Tubewright and its probe plug-in in the host, on one private copy of the sample catalog per
// suite.
class SampleHostTest : public pf::testing::HostTest {
 protected:
  static void SetUpTestSuite() {
    setPlugIns({plugIn("Tubewright.so"), plugIn("tubewright_probe.so")});
    s_catalog = copySample();
    setLocations(s_catalog);
  }
  static void TearDownTestSuite() {
    boost::system::error_code l_error;
    fs::remove_all(s_catalog, l_error);
  }
  // The numbered lines of the network, its solids and labels; their faults fail the test.
  std::vector<std::string> checkedNetwork() {
    std::vector<std::string> const l_lines =
        networkLines(printedLines(run(g_networkScript)), g_checkedPrefixes);
    EXPECT_EQ(networkFaults(l_lines), std::vector<std::string>{});
    return l_lines;
  }
  // The last end record of the command in the run, or empty.
  static std::string outcome(pf::RunResult const& p_run, std::string const& p_command) {
    std::vector<std::string> const l_ends = containing(p_run, "end " + p_command);
    return l_ends.empty() ? std::string() : l_ends.back();
  }
  // A record of the run holds the text.
  static bool has(pf::RunResult const& p_run, std::string const& p_text) {
    for (std::string const& l_record : p_run.records)
      if (l_record.find(p_text) != std::string::npos) return true;
    return false;
  }
  // The records of the run that hold the text.
  static std::vector<std::string> containing(pf::RunResult const& p_run,
                                             std::string const& p_text) {
    std::vector<std::string> l_found;
    for (std::string const& l_record : p_run.records)
      if (l_record.find(p_text) != std::string::npos) l_found.push_back(l_record);
    return l_found;
  }
  // The message-box records of the run, in order.
  static std::vector<std::string> messageBoxes(pf::RunResult const& p_run) {
    std::vector<std::string> l_boxes;
    for (std::string l_record : p_run.records) {
      l_record.erase(0, l_record.find_first_not_of(' '));
      if (l_record.compare(0, 7, "msgbox ") == 0) l_boxes.push_back(l_record);
    }
    return l_boxes;
  }
  // Whether the run showed one message box per part, in order, each holding its part.
  static ::testing::AssertionResult showsMessages(pf::RunResult const& p_run,
                                                  std::vector<std::string> const& p_parts) {
    std::vector<std::string> const l_boxes = messageBoxes(p_run);
    bool l_match = l_boxes.size() == p_parts.size();
    for (std::size_t l_i = 0; l_match && l_i < l_boxes.size(); ++l_i)
      l_match = l_boxes[l_i].find(p_parts[l_i]) != std::string::npos;
    if (l_match) return ::testing::AssertionSuccess();
    ::testing::AssertionResult l_failure = ::testing::AssertionFailure();
    l_failure << "message boxes:";
    for (std::string const& l_box : l_boxes) l_failure << "\n  " << l_box;
    return l_failure;
  }
  // The network (links, solids, labels), checked: its element lines.
  std::vector<std::string> checkedElements() {
    std::vector<std::string> const l_lines = networkLines(run(g_networkScript), g_checkedPrefixes);
    EXPECT_EQ(networkFaults(l_lines), std::vector<std::string>{});
    return elementLines(l_lines);
  }
  static inline fs::path s_catalog;
};

// Pipe #1, elbow #2 and pipe #3 of DN 50 joined in a row on layer 1, made by the probe.
inline std::string const g_rowOfThree =
    "-PF_AddLayer \"Piping network\"\n"
    "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n"
    "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 1\n"
    "-PF_PipeData \"ASME/Sch40\" 50 1075,75,0 1075,1075,0 1\n"
    "-PF_Link 1 1 2 0\n-PF_Link 2 1 3 0\n";

}  // namespace twtest
