// The piping data model through the headless host, with the probe's piping commands: element,
// user-data, link and circle records saved and opened (refused ones dropped with their alert,
// the object kept), links kept through save and open, the attributes of pipes and elbows, the
// iterators' filters, the split of pipeline labels and the ports drawn by the draw callback.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <boost/algorithm/string/replace.hpp>
#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

using twtest::fileText;
using twtest::printedLines;
namespace fs = boost::filesystem;

class PipingHostTest : public twtest::SampleHostTest {
 protected:
  std::string model(std::string const& p_name) { return temporaryFolder() + "/" + p_name; }
  // The circles drawn by one redraw of the document.
  std::vector<std::string> redrawnCircles() {
    std::size_t const l_start = host().drawLog().size();
    doc().Redraw();
    std::vector<std::string> l_circles;
    for (std::size_t l_i = l_start; l_i < host().drawLog().size(); ++l_i)
      if (host().drawLog()[l_i].find("circle ") != std::string::npos)
        l_circles.push_back(host().drawLog()[l_i]);
    return l_circles;
  }
};

TEST_F(PipingHostTest, RecordsOfEveryLayoutThroughSaveAndOpen) {
  struct Row {
    char const* variant;
    // The alert of a refused record, empty when it is read.
    char const* alert;
  };
  for (Row const& l_row :
       {Row{"element-1.0", ""}, Row{"element-1.1-0", ""}, Row{"element-1.1-3", ""},
        Row{"element-1.2", ""}, Row{"element-1.3", "l_chunk.get_version() <= a_Version"},
        Row{"userdata-1.1", "p_version == a_version"},
        Row{"link-6", "Nothing is registered under the id '6'."},
        Row{"circle-1.0", "src/ConnectionCircle.cpp"},
        Row{"circle-1.2", "l_chunk.get_version() <= a_Version"}}) {
    SCOPED_TRACE(l_row.variant);
    std::string const l_file = model(std::string(l_row.variant) + ".3dm");
    run(std::string("-_New\n-PF_Record \"") + l_row.variant + "\"\n-_Save \"" + l_file + "\"\n");
    pf::RunResult const l_open = run("-_Open \"" + l_file + "\"\n-PF_Network\n@list\n");
    std::vector<std::string> const l_network = printedLines(l_open, "element");
    std::vector<std::string> const l_alerts = containing(l_open, "msgbox \"Alert\"");
    if (*l_row.alert == 0) {
      ASSERT_EQ(l_network.size(), 1u) << twtest::transcriptOf(l_open);
      EXPECT_EQ(l_network[0].substr(0, 19), "element #1 pipe Pip");
      EXPECT_EQ(printedLines(l_open, "  cc"),
                (std::vector<std::string>{"  cc 0 (0,0,0)[-1,0,0] ND50 free",
                                          "  cc 1 (1000,0,0)[1,0,0] ND50 free"}));
      EXPECT_TRUE(l_alerts.empty()) << twtest::transcriptOf(l_open);
      continue;
    }
    // The user data is dropped; the object and the rest of the file are kept.
    EXPECT_TRUE(l_network.empty()) << twtest::transcriptOf(l_open);
    ASSERT_EQ(l_alerts.size(), 1u) << twtest::transcriptOf(l_open);
    // Which data of which object (these records name none) of which file, and why.
    EXPECT_NE(l_alerts[0].find("The pipe data of an object in '" + l_file +
                               "' could not be read and have been dropped: "),
              std::string::npos)
        << l_alerts[0];
    EXPECT_NE(l_alerts[0].find(l_row.alert), std::string::npos) << l_alerts[0];
    EXPECT_EQ(containing(l_open, "read " + l_file + " ok").size(), 1u)
        << twtest::transcriptOf(l_open);
    EXPECT_FALSE(containing(l_open, "note ").empty()) << twtest::transcriptOf(l_open);
    EXPECT_FALSE(containing(l_open, " point ").empty()) << twtest::transcriptOf(l_open);
  }
}

TEST_F(PipingHostTest, LinksAndLayersSurviveSaveAndOpen) {
  std::string const l_file = model("linked.3dm");
  pf::RunResult const l_built =
      run("-PF_AddLayer \"Piping network\"\n"
          "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 1\n"
          "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 1\n"
          "-PF_Link 1 1 2 0\n-_Save \"" +
          l_file + "\"\n");
  EXPECT_EQ(printedLines(l_built),
            (std::vector<std::string>{"layer 1", "pipe #1", "elbow #2", "linked"}))
      << twtest::transcriptOf(l_built);
  pf::RunResult const l_open = run("-_Open \"" + l_file + "\"\n-PF_Network\n");
  std::vector<std::string> const l_lines = printedLines(l_open);
  ASSERT_EQ(l_lines.size(), 6u) << twtest::transcriptOf(l_open);
  EXPECT_EQ(l_lines[0].substr(0, 16), "element #1 pipe ");
  EXPECT_EQ(l_lines[0].substr(l_lines[0].size() - 7), "layer 1");
  EXPECT_EQ(l_lines[2], "  cc 1 (1000,0,0)[1,0,0] ND50 #2 0");
  EXPECT_EQ(l_lines[4], "  cc 0 (1000,0,0)[-1,0,0] ND50 #1 1");
  EXPECT_EQ(l_lines[5], "  cc 1 (1075,75,0)[0,1,0] ND50 free");
}

TEST_F(PipingHostTest, AttributesOfElements) {
  pf::RunResult const l_run =
      run("-PF_Tee \"ASME/Sch40\" 100 50 0,0,0\n"
          "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 2000,0,0 0\n"
          "-PF_PipeData \"\" 50 0,500,0 100,500,0 0\n"
          "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0,1000,0 1,0,0 0,1,0 0\n"
          "-PF_Attribute 1 \"tubewright:nominal_diameters\"\n"
          "-PF_Attribute 1 \"tubewright:sorted_DN\"\n"
          "-PF_Attribute 2 \"tubewright:length\"\n"
          "-PF_Attribute 2 \"tubewright:pipe_class\"\n"
          "-PF_Attribute 2 \"tubewright:OD\"\n"
          "-PF_Attribute 3 \"tubewright:OD\"\n"
          "-PF_Attribute 4 \"tubewright:angle\"\n"
          "-PF_Attribute 4 \"tubewright:elbow_class\"\n"
          // Straight through an oblique direction: the product of the normals rounds past 1.
          "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 0,3000,0 1,1,1 1,1,1 0\n"
          "-PF_Attribute 5 \"tubewright:angle\"\n");
  EXPECT_EQ(printedLines(l_run, "attribute"),
            (std::vector<std::string>{
                "attribute tubewright:nominal_diameters DN100, DN50, DN100",
                "attribute tubewright:sorted_DN DN50 / DN100", "attribute tubewright:length 2 m",
                "attribute tubewright:pipe_class ASME/Sch40", "attribute tubewright:OD 0.0603 m",
                "attribute tubewright:OD error The pipe has no pipe class.",
                "attribute tubewright:angle 90 deg",
                "attribute tubewright:elbow_class "
                "CurvatureFactor:1.5xDN:ASME/Sch40",
                "attribute tubewright:angle 0 deg"}))
      << twtest::transcriptOf(l_run);
}

TEST_F(PipingHostTest, IteratorsFilterKindSelectionAndLayer) {
  pf::RunResult const l_run =
      run("-PF_AddLayer \"Other\"\n"
          "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
          "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 0\n"
          "-PF_PipeData \"ASME/Sch40\" 50 0,500,0 100,500,0 1\n"
          "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,500,0 1,0,0 0,1,0 1\n"
          "-PF_Walk \"piping\" 0 -1\n-PF_Walk \"elbow\" 0 -1\n-PF_Walk \"pipe\" 0 1\n"
          "@select #1 #4\n-PF_Walk \"piping\" 1 -1\n-PF_Walk \"elbow\" 3 1\n"
          // A hidden element is walked by none (hidden is neither normal nor locked).
          "@unselect all\n@select #2\n_Hide\n-PF_Walk \"piping\" 2 -1\n"
          "-PF_Walk \"piping\" 0 -1\n@select #1 #2 #4\n-PF_Walk \"piping\" 3 -1\n");
  EXPECT_EQ(printedLines(l_run, "walk"),
            (std::vector<std::string>{"walk #1 #2 #3 #4", "walk #2 #4", "walk #3", "walk #1 #4",
                                      "walk #4", "walk #1 #3 #4", "walk #1 #3 #4", "walk #1 #4"}))
      << twtest::transcriptOf(l_run);
}

TEST_F(PipingHostTest, SplitLabelsOfCutPipelines) {
  // Six elements in a row, joined at x = 100 ... 500; the third one is cut out: runs of two and
  // three.
  std::string l_script;
  for (int l_i = 0; l_i < 6; ++l_i)
    l_script += "-PF_PipeData \"ASME/Sch40\" 50 " + std::to_string(100 * l_i) + ",0,0 " +
                std::to_string(100 * (l_i + 1)) + ",0,0 0\n";
  for (int l_i = 1; l_i < 6; ++l_i)
    l_script += "-PF_Link " + std::to_string(l_i) + " 1 " + std::to_string(l_i + 1) + " 0\n";
  pf::RunResult const l_run = run(l_script +
                                  "-PF_Label 1 1\n-PF_Labels\n-PF_Cut 3\n-PF_Labels\n"
                                  "-PF_Cut 5\n-PF_Labels\n");
  std::vector<std::string> const l_labels = printedLines(l_run, "label ???");
  ASSERT_EQ(l_labels.size(), 4u) << twtest::transcriptOf(l_run);
  EXPECT_EQ(l_labels[0], "label ??? at (100,0,0) elements #1 #2 #3 #4 #5 #6");
  std::vector<std::string> l_split(l_labels.begin() + 1, l_labels.begin() + 3);
  std::sort(l_split.begin(), l_split.end());
  EXPECT_EQ(l_split[0], "label ??? at (100,0,0) elements #1 #2");
  EXPECT_EQ(l_split[1].substr(0, 13), "label ??? at ");
  EXPECT_NE(l_split[1].find(" elements #4 #5 #6"), std::string::npos) << l_split[1];
  // Cutting the middle of the run of three leaves two single elements: no label for them.
  EXPECT_EQ(l_labels[3], "label ??? at (100,0,0) elements #1 #2");
}

TEST_F(PipingHostTest, ShorteningReservations) {
  pf::RunResult const l_run = run(
      "-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
      "-PF_Elbow \"CurvatureFactor:1.5xDN:ASME/Sch40\" 50 1075,0,0 1,0,0 0,1,0 0\n"
      "-PF_Reserve -600 1 0 1 0 2 0 _Enter\n-PF_Link 1 1 2 0\n-PF_Reserve -600 1 0 1 0 _Enter\n");
  EXPECT_EQ(printedLines(l_run, "reserve"),
            (std::vector<std::string>{"reserve yes", "reserve yes", "reserve no", "reserve yes",
                                      "reserve no"}))
      << twtest::transcriptOf(l_run);
}

TEST_F(PipingHostTest, DrawCallbackShowsEachPortOnce) {
  pf::RunResult const l_run =
      run("-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
          "-PF_PipeData \"ASME/Sch40\" 50 1000,0,0 2000,0,0 0\n-PF_Link 1 1 2 0\n"
          "-_Layout \"A3\"\n");
  std::vector<std::string> const l_circles = redrawnCircles();
  // Two free ends in green, the joint once in blue, thickness 5; nothing on the page.
  ASSERT_EQ(l_circles.size(), 3u) << twtest::transcriptOf(l_run);
  EXPECT_NE(l_circles[0].find("color 0x007F00 thickness 5"), std::string::npos) << l_circles[0];
  EXPECT_NE(l_circles[1].find("color 0xFF0000 thickness 5"), std::string::npos) << l_circles[1];
  EXPECT_NE(l_circles[2].find("color 0x007F00 thickness 5"), std::string::npos) << l_circles[2];
}

TEST_F(PipingHostTest, DrawCallbackColoursMarkedJointsAndSkipsHiddenElements) {
  // Two joints, one of them marked (the mark comes only from a model that holds it: saved and
  // opened again), and a free pipe that is hidden.
  std::string const l_file = model("marked.3dm");
  pf::RunResult const l_run =
      run("-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
          "-PF_PipeData \"ASME/Sch40\" 50 1000,0,0 2000,0,0 0\n"
          "-PF_PipeData \"ASME/Sch40\" 50 2000,0,0 3000,0,0 0\n"
          "-PF_PipeData \"ASME/Sch40\" 50 0,500,0 1000,500,0 0\n"
          "-PF_Link 1 1 2 0\n-PF_Link 2 1 3 0\n-PF_Mark 2 1\n-PF_Mark 3 0\n-_Save \"" +
          l_file + "\"\n-_Open \"" + l_file + "\"\n-PF_Network\n@select #4\n_Hide\n");
  EXPECT_EQ(containing(l_run, " marked\"").size(), 2u) << twtest::transcriptOf(l_run);
  std::vector<std::string> const l_circles = redrawnCircles();
  // Free, the joint at 1000 in blue, the marked joint at 2000 in red, free; nothing of the
  // hidden pipe.
  ASSERT_EQ(l_circles.size(), 4u) << twtest::transcriptOf(l_run);
  EXPECT_EQ(l_circles[0].substr(0, 13), "circle 0,0,0 ") << l_circles[0];
  EXPECT_EQ(l_circles[1].substr(0, 16), "circle 1000,0,0 ") << l_circles[1];
  EXPECT_NE(l_circles[1].find("color 0xFF0000 thickness 5"), std::string::npos) << l_circles[1];
  EXPECT_EQ(l_circles[2].substr(0, 16), "circle 2000,0,0 ") << l_circles[2];
  EXPECT_NE(l_circles[2].find("color 0x0000FF thickness 5"), std::string::npos) << l_circles[2];
  EXPECT_EQ(l_circles[3].substr(0, 16), "circle 3000,0,0 ") << l_circles[3];
}

// A pipe-classes file that declares "tubewright:OD" for pipes.
class PipingDuplicateTest : public PipingHostTest {
 protected:
  static void SetUpTestSuite() {
    PipingHostTest::SetUpTestSuite();
    fs::path const l_file = s_catalog / "pipe" / "pipe-classes.xml";
    std::string l_text = fileText(l_file);
    boost::algorithm::replace_first(l_text, "<attribute ",
                                    "<attribute name=\"tubewright:OD\" type=\"length\"/>\n  "
                                    "<attribute ");
    std::ofstream(l_file.string()) << l_text;
  }
};

TEST_F(PipingDuplicateTest, ComputedAttributesWinOverCatalogueDeclarations) {
  pf::RunResult const l_run =
      run("-PF_PipeData \"ASME/Sch40\" 50 0,0,0 1000,0,0 0\n"
          "-PF_Attribute 1 \"tubewright:OD\"\n-PF_Attribute 1 \"schedule\"\n");
  EXPECT_EQ(printedLines(l_run, "attribute"),
            (std::vector<std::string>{"attribute tubewright:OD 0.0603 m", "attribute schedule 40"}))
      << twtest::transcriptOf(l_run);
  std::string const l_trace = fileText(s_catalog / "trace.log");
  EXPECT_NE(l_trace.find("Duplicate attributes found:\n\tPipe\n\t\ttubewright:OD"),
            std::string::npos)
      << l_trace;
}

}  // namespace
