// TW_CC_CreateItem through the headless host on a copy of the sample catalog: scripted runs
// that find their circles in the document, interactive runs that pick them, the stereotype
// question, refused names and failures that leave the catalog and the document as they were.
#include <platform/host/modelfile.h>
#include <platform/on/string.h>
#include <platform/rhino.h>
#include <platform/testing/fixture.h>
#include <platform/testing/snapshot.h>

#include <algorithm>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace create_item_host_test {
namespace {

namespace fs = boost::filesystem;
using pf::testing::DocumentSnapshot;
using twtest::fileText;

// A straight body on a piping layer: a tube of 52.5/60.3 mm, a point at each end, the axis.
std::string const g_straight =
    "-_New\n-TWP_UseLayer \"Piping network\"\n-_Tube 0,0,0 52.5 60.3 300,0,0\n"
    "-_Point 0,0,0\n-_Point 300,0,0\n-_Line 0,0,0 300,0,0\n";

class CreateItemHostTest : public twtest::SampleHostTest {
 protected:
  fs::path components() const { return s_catalog / "components"; }
  // The catalog files as they stand.
  std::vector<std::string> catalogFiles() const {
    return {fileText(components() / "components.xml"), fileText(components() / "stereotypes.xml"),
            fileText(components() / "attributes.xml")};
  }
  // The catalog's "family NAME COUNT" line of the family, or nothing.
  std::vector<std::string> family(std::string const& p_name) {
    return twtest::printedLines(run("-_TWP_Catalog\n"), "family " + p_name + " ");
  }
  // The catalog's "component ID STEREOTYPE..." lines.
  std::vector<std::string> catalogComponents() {
    return twtest::printedLines(run("-_TWP_Catalog\n"), "component ");
  }
  // The component lines that are not in p_before.
  std::vector<std::string> added(std::vector<std::string> const& p_before) {
    std::vector<std::string> l_added;
    for (std::string const& l_line : catalogComponents())
      if (std::find(p_before.begin(), p_before.end(), l_line) == p_before.end())
        l_added.push_back(l_line);
    return l_added;
  }
  // The stereotypes of a component line ("" for none).
  static std::string stereotypesOf(std::string const& p_line) {
    std::size_t const l_end = p_line.find(' ', 10);
    return l_end == std::string::npos ? std::string() : p_line.substr(l_end + 1);
  }
};

// The ports of the placed instances, one "cc" line each.
std::vector<std::string> ports(pf::RunResult const& p_run) {
  return twtest::printedLines(p_run, "  cc ");
}

TEST_F(CreateItemHostTest, ScriptedRunFilesTheBodyAndPlacesItsInstance) {
  // Away from the origin: the catalog frame starts at the first (lowest) end.
  run("-_New\n-TWP_UseLayer \"Piping network\"\n-_Tube 100,50,0 52.5 60.3 400,50,0\n"
      "-_Point 400,50,0\n-_Point 100,50,0\n-_Line 100,50,0 400,50,0\n");
  std::vector<std::string> const l_components = catalogComponents();
  fs::remove(components() / "attributes.xml");  // written again by the save
  pf::RunResult const l_run = run("@answer msgbox Yes\n-_TW_CC_CreateItem \"Test/Straight\"\n");
  ASSERT_EQ(l_run.exitCode, 0) << twtest::transcriptOf(l_run);
  EXPECT_EQ(family("Test/Straight"), std::vector<std::string>{"family Test/Straight 1"});
  std::vector<std::string> const l_added = added(l_components);
  ASSERT_EQ(l_added.size(), 1u);
  EXPECT_EQ(stereotypesOf(l_added.front()), "invariant-under-rotation");
  EXPECT_TRUE(fs::exists(components() / "Test" / "Straight" / "ND50-ND50-1_-1.3dm"));
  EXPECT_NE(fileText(components() / "components.xml").find("Test/Straight"), std::string::npos);
  EXPECT_NE(fileText(components() / "stereotypes.xml").find("<family path=\"Test/Straight\">"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(components() / "attributes.xml"));
  std::vector<std::string> const l_ports = {"  cc 0 (100,50,0)[-1,0,0] ND50 free",
                                            "  cc 1 (400,50,0)[1,0,0] ND50 free"};
  EXPECT_EQ(ports(run("-PF_Network\n")), l_ports);
  // The tube replaced by the instance; the points, the axis, the squares and the cuts stay.
  std::vector<std::string> const l_kinds = {"point", "point",         "curve",       "polysurface",
                                            "curve", "curve",         "polysurface", "curve",
                                            "curve", "block instance"};
  std::vector<std::string> l_live;
  for (CRhinoObject const* l_object : doc().LiveObjects())
    l_live.push_back(pf::wideToUtf8(l_object->ShortDescription()));
  EXPECT_EQ(l_live, l_kinds);
  // In the catalog frame the first port is at the origin.
  std::string const l_id = l_added.front().substr(10, l_added.front().find(' ', 10) - 10);
  run("-_TWP_ShapeAxes \"" + l_id + "\"\n");
  std::vector<ON_3dPoint> l_starts;
  for (CRhinoObject const* l_axis : doc().SelectedObjects())
    l_starts.push_back(ON_LineCurve::Cast(l_axis->Geometry())->m_line.from);
  EXPECT_EQ(l_starts, (std::vector<ON_3dPoint>{ON_3dPoint(0, 0, 0), ON_3dPoint(300, 0, 0)}));
  // Saved and reopened whole.
  std::string const l_model = (s_catalog / "straight.3dm").string();
  ASSERT_EQ(run("-_Delete\n-_Save \"" + l_model + "\"\n-_Open \"" + l_model + "\"\n").exitCode, 0);
  EXPECT_EQ(ports(run("-PF_Network\n")), l_ports);
}

// Yes adds the stereotype, No leaves it out; Cancel ends the run, undone, nothing written and
// the new family gone again.
TEST_F(CreateItemHostTest, TheStereotypeQuestion) {
  struct Row {
    char const* answer;
    char const* end;
    std::vector<std::string> stereotypes;  // of the new component; none without one
  } const l_rows[] = {
      {"Yes", "end TW_CC_CreateItem success", {"invariant-under-rotation"}},
      {"No", "end TW_CC_CreateItem success", {""}},
      {"Cancel", "end TW_CC_CreateItem cancel", {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.answer);
    run(g_straight);
    DocumentSnapshot const l_before(doc());
    std::vector<std::string> const l_files = catalogFiles();
    std::vector<std::string> const l_components = catalogComponents();
    std::string const l_name = std::string("Test/") + l_row.answer;
    pf::RunResult const l_run = run(std::string("@answer msgbox ") + l_row.answer +
                                    "\n-_TW_CC_CreateItem \"" + l_name + "\"\n");
    EXPECT_TRUE(has(l_run, l_row.end)) << twtest::transcriptOf(l_run);
    EXPECT_EQ(containing(l_run, "msgbox \"Stereotype 'invariant-under-rotation', Family '" +
                                    l_name + "'\"")
                  .size(),
              1u);
    std::vector<std::string> l_stereotypes;
    for (std::string const& l_line : added(l_components))
      l_stereotypes.push_back(stereotypesOf(l_line));
    EXPECT_EQ(l_stereotypes, l_row.stereotypes);
    EXPECT_EQ(family(l_name).size(), l_row.stereotypes.size());
    if (l_row.stereotypes.empty()) {
      EXPECT_EQ(DocumentSnapshot(doc()), l_before);
      EXPECT_EQ(catalogFiles(), l_files);
      EXPECT_FALSE(fs::exists(components() / "Test" / l_row.answer));
      // A later save does not bring the family back.
      run("-_TWP_SaveCatalog\n");
      EXPECT_EQ(fileText(components() / "components.xml").find(l_name), std::string::npos);
    }
  }
}

TEST_F(CreateItemHostTest, TheSameBodyTwiceInOneFamilyIsRefused) {
  run(g_straight + "@answer msgbox Yes\n-_TW_CC_CreateItem \"Test/Twice\"\n");
  ASSERT_EQ(family("Test/Twice"), std::vector<std::string>{"family Test/Twice 1"});
  run(g_straight);
  DocumentSnapshot const l_before(doc());
  std::vector<std::string> const l_files = catalogFiles();
  pf::RunResult const l_run = run("-_TW_CC_CreateItem \"Test/Twice\"\n");
  EXPECT_TRUE(has(l_run, "msgbox \"\" \"Component already defined in catalog\" OK"))
      << twtest::transcriptOf(l_run);
  EXPECT_TRUE(has(l_run, "end TW_CC_CreateItem failure"));
  EXPECT_EQ(DocumentSnapshot(doc()), l_before);
  EXPECT_EQ(catalogFiles(), l_files);
  EXPECT_EQ(family("Test/Twice"), std::vector<std::string>{"family Test/Twice 1"});
}

// Names that would reach outside the components folder or into scripts: refused before any
// script, nothing written.
TEST_F(CreateItemHostTest, ScriptedRunsRefuseUnsafeFamilyNames) {
  char const* const l_names[] = {"\"\"",     "\"Test//X\"", "\"Test/./X\"",
                                 "\"../X\"", "\"/X\"",      "\"Test:X\""};
  run(g_straight);
  DocumentSnapshot const l_before(doc());
  std::vector<std::string> const l_files = catalogFiles();
  for (char const* l_name : l_names) {
    SCOPED_TRACE(l_name);
    pf::RunResult const l_run = run(std::string("-_TW_CC_CreateItem ") + l_name + "\n");
    EXPECT_TRUE(has(l_run, "end TW_CC_CreateItem failure")) << twtest::transcriptOf(l_run);
    EXPECT_EQ(messageBoxes(l_run).size(), 1u) << twtest::transcriptOf(l_run);
    EXPECT_FALSE(has(l_run, "-_Plane"));
    EXPECT_EQ(DocumentSnapshot(doc()), l_before);
    EXPECT_EQ(catalogFiles(), l_files);
  }
}

// A failed detection ends the run with the document as it was.
TEST_F(CreateItemHostTest, AFailedDetectionLeavesTheDocumentAsItWas) {
  struct Row {
    char const* name;
    std::string script;
    bool hidable;  // the hidable "Automatic circle detection failed : matching DN not found"
  } const l_rows[] = {
      {"no circle around a point",
       "-_New\n-_Tube 0,0,0 52.5 60.3 300,0,0\n-_Point 0,500,0\n-_Line 0,500,0 10,500,0\n", true},
      {"no pipe wide enough",
       "-_New\n-_Tube 0,0,0 3000 3100 300,0,0\n-_Point 0,0,0\n-_Line 0,0,0 300,0,0\n", true},
      {"a cut with nothing",
       "-_New\n-_Tube 0,0,0 52.5 60.3 300,0,0\n-_Point 400,0,0\n-_Line 400,0,0 500,0,0\n", true},
      {"no center", "-_New\n-_Tube 0,0,0 52.5 60.3 300,0,0\n", false},
      {"no axis", "-_New\n-_Tube 0,0,0 52.5 60.3 300,0,0\n-_Point 0,0,0\n", false},
      {"no solid", "-_New\n-_Point 0,0,0\n-_Line 0,0,0 300,0,0\n", false},
      {"a plane script adding two objects", g_straight + "@hook Plane twice\n", false},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    run(l_row.script);
    DocumentSnapshot const l_before(doc());
    std::vector<std::string> const l_files = catalogFiles();
    pf::RunResult const l_run = run("-_TW_CC_CreateItem \"Test/Failed\"\n");
    EXPECT_TRUE(has(l_run, "end TW_CC_CreateItem failure")) << twtest::transcriptOf(l_run);
    EXPECT_EQ(has(l_run, "dialog 2000"), l_row.hidable);
    EXPECT_TRUE(CRhinoView::DrawingEnabled());
    EXPECT_EQ(DocumentSnapshot(doc()), l_before);
    EXPECT_EQ(catalogFiles(), l_files);
    EXPECT_TRUE(family("Test/Failed").empty());
  }
}

// A body along z with a circle curve at the bore of each end, and a square; their picks.
struct Picked {
  std::string tube, bottom, top, square;
};

class InteractiveCreateItemTest : public CreateItemHostTest {
 protected:
  Picked model() {
    run("-_New\n-TWP_UseLayer \"Piping network\"\n-_Tube 0,0,0 52.5 60.3 0,0,300\n"
        "-PF_Curve \"circle\" 0,0,0 26.25\n-PF_Curve \"circle\" 0,0,300 26.25\n"
        "-PF_Curve \"square\" 0,0,-100 20\n@unselect all\n");
    std::vector<std::string> l_picks;
    for (CRhinoObject const* l_object : doc().LiveObjects())
      l_picks.push_back("<pick #" + std::to_string(l_object->RuntimeSerialNumber()) + ">");
    EXPECT_EQ(l_picks.size(), 4u);
    l_picks.resize(4);
    return {l_picks[0], l_picks[1], l_picks[2], l_picks[3]};
  }
};

std::string const g_pickedStereotype =
    "@answer msgbox Yes \"Stereotype 'invariant-under-rotation', Family 'Test/Picked'\"\n";

TEST_F(InteractiveCreateItemTest, CirclesArePickedConfirmedAndReviewed) {
  Picked const l_model = model();
  std::vector<std::string> const l_components = catalogComponents();
  pf::RunResult const l_run = run(
      "@answer msgbox Yes \"ND value\"\n@answer msgbox No \"ND value\"\n"
      "@answer dialog 11005 select 11009 \"DN80\" ok\n" +
      g_pickedStereotype + "_TW_CC_CreateItem \"Test/Picked\" " + l_model.tube + " _Enter _Enter " +
      l_model.square + " " + l_model.bottom + " " + l_model.top + " _Enter <click 0,0,0> _Enter\n");
  ASSERT_TRUE(has(l_run, "end TW_CC_CreateItem success")) << twtest::transcriptOf(l_run);
  // Enter before a circle and a square are refused with their alerts, and asked again.
  EXPECT_TRUE(showsMessages(
      l_run,
      {"A catalog item needs at least one connection circle.",
       "Selected object (ON_PolylineCurve) is not a circle", "Is 'ND50' the correct value ?",
       "Is 'ND50' the correct value ?", "satisfies the extend named 'invariant-under-rotation'"}))
      << twtest::transcriptOf(l_run);
  EXPECT_EQ(containing(l_run, "prompt \"Select circle 1\"").size(), 3u);
  EXPECT_TRUE(has(l_run, "dialog 11005 \"Choose alternative ND\" select 11009 \"DN80\" -> ok"))
      << twtest::transcriptOf(l_run);
  EXPECT_FALSE(has(l_run, "refused"));
  // Turned outward, then the bottom one reversed at the review: both point up.
  EXPECT_EQ(ports(run("-PF_Network\n")),
            (std::vector<std::string>{"  cc 0 (0,0,0)[0,0,1] ND50 free",
                                      "  cc 1 (0,0,300)[0,0,1] ND80 free"}));
  std::vector<std::string> const l_added = added(l_components);
  ASSERT_EQ(l_added.size(), 1u);
  EXPECT_EQ(stereotypesOf(l_added.front()), "invariant-under-rotation");
  // The tube and the circle curves are gone; the square stays beside the instance.
  std::vector<std::string> l_live;
  for (CRhinoObject const* l_object : doc().LiveObjects())
    l_live.push_back(pf::wideToUtf8(l_object->ShortDescription()));
  EXPECT_EQ(l_live, (std::vector<std::string>{"curve", "block instance"}));
}

// An open curve picked for a circle is refused with its alert, and the circle asked again.
TEST_F(InteractiveCreateItemTest, AnOpenCurveIsNoCircle) {
  run("-_New\n-TWP_UseLayer \"Piping network\"\n-_Tube 0,0,0 52.5 60.3 0,0,300\n"
      "-PF_Curve \"open\" 0,0,0 26.25\n@unselect all\n");
  std::vector<std::string> l_picks;
  for (CRhinoObject const* l_object : doc().LiveObjects())
    l_picks.push_back("<pick #" + std::to_string(l_object->RuntimeSerialNumber()) + ">");
  ASSERT_EQ(l_picks.size(), 2u);
  DocumentSnapshot const l_before(doc());
  pf::RunResult const l_run =
      run("_TW_CC_CreateItem \"Test/Open\" " + l_picks[0] + " _Enter " + l_picks[1] + " !\n");
  EXPECT_TRUE(has(l_run, "end TW_CC_CreateItem cancel")) << twtest::transcriptOf(l_run);
  EXPECT_TRUE(showsMessages(l_run, {"Selected object (ON_ArcCurve) is not a circle ; try again"}))
      << twtest::transcriptOf(l_run);
  EXPECT_EQ(containing(l_run, "prompt \"Select circle 1\"").size(), 2u);
  EXPECT_EQ(DocumentSnapshot(doc()), l_before);
}

// Escape at a circle, Cancel in "ND value" or in "Choose alternative ND": the run is undone.
TEST_F(InteractiveCreateItemTest, CancelledRunsAreUndone) {
  struct Row {
    char const* name;
    std::string answers;
    std::string after;  // the input after the tube
  } const l_rows[] = {
      {"Escape at a circle", "", " _Enter !"},
      {"Cancel in ND value", "@answer msgbox Cancel \"ND value\"\n", " _Enter BOTTOM"},
      {"cancel in the alternative ND",
       "@answer msgbox No \"ND value\"\n@answer dialog 11005 cancel\n", " _Enter BOTTOM"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    Picked const l_model = model();
    DocumentSnapshot const l_before(doc());
    std::vector<std::string> const l_files = catalogFiles();
    std::string l_after = l_row.after;
    if (l_after.find("BOTTOM") != std::string::npos)
      l_after.replace(l_after.find("BOTTOM"), 6, l_model.bottom);
    pf::RunResult const l_run = run(l_row.answers + "_TW_CC_CreateItem \"Test/Cancelled\" " +
                                    l_model.tube + l_after + "\n");
    EXPECT_TRUE(has(l_run, "end TW_CC_CreateItem cancel")) << twtest::transcriptOf(l_run);
    EXPECT_EQ(DocumentSnapshot(doc()), l_before);
    EXPECT_EQ(catalogFiles(), l_files);
    EXPECT_TRUE(family("Test/Cancelled").empty());
  }
}

// Typed interactively, a refused name is asked again.
TEST_F(InteractiveCreateItemTest, ARefusedNameIsAskedAgain) {
  model();
  pf::RunResult const l_run = run("_TW_CC_CreateItem \"../Up\" \"Test/Named\" !\n");
  EXPECT_EQ(containing(l_run, "prompt \"Enter component's name\"").size(), 2u)
      << twtest::transcriptOf(l_run);
  EXPECT_EQ(messageBoxes(l_run).size(), 1u);
  EXPECT_EQ(containing(l_run, "prompt \"Select future component\"").size(), 1u);
  EXPECT_TRUE(has(l_run, "end TW_CC_CreateItem cancel"));
}

}  // namespace
}  // namespace create_item_host_test
