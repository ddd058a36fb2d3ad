// TW_DrawAxes, TW_About, TW_SelectFreeEnds and TW_SelectWholePipeline through the headless host
// with the real plug-in and its probe on the sample catalog.
#include <platform/rhino.h>
#include <platform/testing/snapshot.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "network_lines.h"
#include "sample.h"

namespace small_commands_test {
namespace {

using pf::testing::DocumentSnapshot;
using twtest::printedLines;
using twtest::transcriptOf;

// Pipe, elbow and pipe along x then y, with a ball valve in the first pipe.
std::string const g_drawn =
    "-_New\n-TWP_UseLayer \"Piping network\"\n"
    "-_TW_CreatePipeline NominalDiameter DN50 Pipes \"ASME/Sch40\" 0,0,0 2000,0,0 2000,1500,0 "
    "_Enter\n-_TW_AddComponent 500,0,0 \"Valves/Ball\" 1000,0,0\n";
// A closed loop of four pipes and four elbows.
std::string const g_loop =
    "-_TW_CreatePipeline NominalDiameter DN80 Pipes \"ASME/Sch40\" 0,3000,0 2000,3000,0 "
    "2000,4500,0 _Enter\n-_TW_CreatePipeline 2000,4500,0 2000,5500,0 -1000,5500,0 -1000,3000,0 "
    "0,3000,0\n";

// An element of the network as PF_Network prints it: its serial, kind and circles.
struct Element {
  unsigned serial;
  std::string kind;
  struct Circle {
    ON_3dPoint centre;
    ON_3dVector normal;
    bool free;
  };
  std::vector<Circle> circles;
};

class SmallCommandsTest : public twtest::SampleHostTest {
 protected:
  std::vector<Element> elements() {
    std::vector<Element> l_elements;
    for (std::string const& l_line : printedLines(run("-PF_Network\n"))) {
      char l_kind[32] = {};
      unsigned l_serial = 0;
      double l_c[3], l_n[3];
      int l_index = 0;
      if (std::sscanf(l_line.c_str(), "element #%u %31s", &l_serial, l_kind) == 2) {
        l_elements.push_back({l_serial, l_kind, {}});
      } else if (!l_elements.empty() &&
                 std::sscanf(l_line.c_str(), "  cc %d (%lf,%lf,%lf)[%lf,%lf,%lf]", &l_index,
                             &l_c[0], &l_c[1], &l_c[2], &l_n[0], &l_n[1], &l_n[2]) == 7) {
        bool const l_free = l_line.size() >= 4 && l_line.compare(l_line.size() - 4, 4, "free") == 0;
        l_elements.back().circles.push_back(
            {ON_3dPoint(l_c[0], l_c[1], l_c[2]), ON_3dVector(l_n[0], l_n[1], l_n[2]), l_free});
      }
    }
    return l_elements;
  }
  std::set<unsigned> selectedSerials() {
    std::set<unsigned> l_serials;
    for (CRhinoObject* l_object : doc().SelectedObjects())
      l_serials.insert(l_object->RuntimeSerialNumber());
    return l_serials;
  }
  // The network is sound, with its solids and labels.
  void checkNetwork(std::string const& p_when) {
    std::vector<std::string> const l_lines =
        twtest::networkLines(printedLines(run(twtest::g_networkScript)), twtest::g_checkedPrefixes);
    EXPECT_EQ(twtest::networkFaults(l_lines), std::vector<std::string>{}) << p_when;
  }
  static std::string outcome(pf::RunResult const& p_run, std::string const& p_command) {
    std::vector<std::string> const l_ends = containing(p_run, "end " + p_command);
    return l_ends.empty() ? std::string() : l_ends.back();
  }
  static std::string select(std::vector<unsigned> const& p_serials) {
    std::string l_script = "@unselect all\n";
    for (unsigned l_serial : p_serials) l_script += "@select #" + std::to_string(l_serial) + "\n";
    return l_script;
  }
};

bool near(ON_3dPoint const& p_a, ON_3dPoint const& p_b) { return p_a.DistanceTo(p_b) < 1e-3; }
bool along(ON_3dVector p_a, ON_3dVector p_b) {
  p_a.Unitize();
  p_b.Unitize();
  return (p_a - p_b).Length() < 1e-6;
}

// "RealAxes": a line per selected pipe between its circles and a quarter arc per elbow tangent
// to both pipes, the valve ignored; "CoaxialSections": one line per coaxial run of the
// selection. The new curves are the selection; the option chosen at the prompt draws at once
// and stays for the next run; with nothing selected nothing is drawn; Escape cancels.
TEST_F(SmallCommandsTest, DrawAxesDrawsTheAxesOfTheSelectionLeftSelected) {
  ASSERT_EQ(run(g_drawn).exitCode, 0);
  std::vector<Element> const l_elements = elements();
  // Two pipes around the valve, the elbow, the pipe along y.
  ASSERT_EQ(l_elements.size(), 5u);
  std::size_t const l_objects = doc().LiveObjects().size();

  pf::RunResult const l_none = run("@unselect all\n-_TW_DrawAxes _Enter\n");
  EXPECT_EQ(outcome(l_none, "TW_DrawAxes"), "end TW_DrawAxes success") << transcriptOf(l_none);
  EXPECT_TRUE(has(l_none, "prompt \"Which axes ? ( Axes=RealAxes )\" _Enter"))
      << transcriptOf(l_none);
  EXPECT_EQ(doc().LiveObjects().size(), l_objects);

  pf::RunResult const l_real = run("@select all\n-_TW_DrawAxes _Enter\n");
  EXPECT_EQ(outcome(l_real, "TW_DrawAxes"), "end TW_DrawAxes success") << transcriptOf(l_real);
  std::vector<CRhinoObject*> const l_curves = doc().SelectedObjects();
  ASSERT_EQ(l_curves.size(), 4u);
  EXPECT_EQ(doc().LiveObjects().size(), l_objects + 4);
  // Pipes first, in document order, then the elbow.
  std::size_t l_curve = 0;
  for (char const* l_kind : {"pipe", "elbow"})
    for (Element const& l_element : l_elements) {
      if (l_element.kind != l_kind) continue;
      SCOPED_TRACE(l_element.kind + " #" + std::to_string(l_element.serial));
      ASSERT_LT(l_curve, l_curves.size());
      ON_Geometry const* const l_geometry = l_curves[l_curve++]->Geometry();
      Element::Circle const& l_first = l_element.circles.front();
      Element::Circle const& l_last = l_element.circles.back();
      if (l_element.kind == "pipe") {
        ON_LineCurve const* const l_line = ON_LineCurve::Cast(l_geometry);
        ASSERT_NE(l_line, nullptr);
        EXPECT_TRUE(near(l_line->m_line.from, l_first.centre));
        EXPECT_TRUE(near(l_line->m_line.to, l_last.centre));
        continue;
      }
      ON_ArcCurve const* const l_arc = ON_ArcCurve::Cast(l_geometry);
      ASSERT_NE(l_arc, nullptr);
      EXPECT_NEAR(l_arc->m_arc.AngleRadians(), ON_PI / 2, 1e-9);
      EXPECT_TRUE(near(l_arc->m_arc.StartPoint(), l_first.centre));
      EXPECT_TRUE(near(l_arc->m_arc.EndPoint(), l_last.centre));
      // Tangent to the pipe along x where it starts and to the pipe along y where it ends.
      EXPECT_TRUE(
          along(l_arc->m_arc.TangentAt(l_arc->m_arc.DomainRadians()[0]), ON_3dVector(1, 0, 0)));
      EXPECT_TRUE(
          along(l_arc->m_arc.TangentAt(l_arc->m_arc.DomainRadians()[1]), ON_3dVector(0, 1, 0)));
    }
  checkNetwork("real axes");
  ASSERT_EQ(outcome(run("_Undo\n"), "Undo"), "end Undo success");
  EXPECT_EQ(doc().LiveObjects().size(), l_objects);

  // The run along x (pipe, valve, pipe) to the elbow's vertex, and the pipe along y from it.
  pf::RunResult const l_coaxial = run("@select all\n-_TW_DrawAxes Axes\n");
  EXPECT_EQ(outcome(l_coaxial, "TW_DrawAxes"), "end TW_DrawAxes success")
      << transcriptOf(l_coaxial);
  std::vector<CRhinoObject*> const l_sections = doc().SelectedObjects();
  ASSERT_EQ(l_sections.size(), 2u);
  std::vector<ON_Line> l_lines;
  for (CRhinoObject* l_object : l_sections) {
    ON_LineCurve const* const l_line = ON_LineCurve::Cast(l_object->Geometry());
    ASSERT_NE(l_line, nullptr);
    l_lines.push_back(l_line->m_line);
  }
  auto const joins = [](ON_Line const& p_line, ON_3dPoint const& p_a, ON_3dPoint const& p_b) {
    return (near(p_line.from, p_a) && near(p_line.to, p_b)) ||
           (near(p_line.from, p_b) && near(p_line.to, p_a));
  };
  ON_3dPoint const l_vertex(2000, 0, 0);
  EXPECT_TRUE(joins(l_lines[0], ON_3dPoint(0, 0, 0), l_vertex) ||
              joins(l_lines[1], ON_3dPoint(0, 0, 0), l_vertex));
  EXPECT_TRUE(joins(l_lines[0], l_vertex, ON_3dPoint(2000, 1500, 0)) ||
              joins(l_lines[1], l_vertex, ON_3dPoint(2000, 1500, 0)));
  checkNetwork("coaxial sections");

  // The choice stays: the next run starts with it.
  pf::RunResult const l_again = run("@select all\n-_TW_DrawAxes _Enter\n");
  EXPECT_TRUE(has(l_again, "prompt \"Which axes ? ( Axes=CoaxialSections )\" _Enter"))
      << transcriptOf(l_again);
  EXPECT_EQ(doc().SelectedObjects().size(), 2u);

  DocumentSnapshot const l_before(doc());
  pf::RunResult const l_escape = run("-_TW_DrawAxes !\n");
  EXPECT_EQ(outcome(l_escape, "TW_DrawAxes"), "end TW_DrawAxes cancel") << transcriptOf(l_escape);
  EXPECT_EQ(DocumentSnapshot(doc()), l_before);
}

TEST_F(SmallCommandsTest, AboutShowsTheVersion) {
  pf::RunResult const l_run = run("-_TW_About\n");
  EXPECT_EQ(outcome(l_run, "TW_About"), "end TW_About success");
  EXPECT_TRUE(showsMessages(l_run, {"\"Tubewright Plug-in \\nVersion: 1.2.8\\nRevision: 1\\nDate: "
                                    "17/02/2017\\nhttps://tubewright.org\""}))
      << transcriptOf(l_run);
}

// Without a selection every visible piping element with a free end is selected, nothing else;
// with one, the selection is reduced to its piping elements that have a free end. A closed
// loop has none. The whole pipeline of one elbow is every element joined to it, directly or
// through others, and nothing of the other pipelines.
TEST_F(SmallCommandsTest, SelectFreeEndsAndWholePipeline) {
  ASSERT_EQ(run(g_drawn + g_loop + "-_Line 0,-1000,0 500,-1000,0\n").exitCode, 0);
  std::vector<Element> const l_elements = elements();
  std::set<unsigned> l_open, l_loop, l_free;
  unsigned l_elbow = 0, l_loopElbow = 0;
  for (Element const& l_element : l_elements) {
    bool const l_inLoop = l_element.circles.front().centre.y >= 2999;
    (l_inLoop ? l_loop : l_open).insert(l_element.serial);
    for (Element::Circle const& l_circle : l_element.circles)
      if (l_circle.free) l_free.insert(l_element.serial);
    if (l_element.kind == "elbow") (l_inLoop ? l_loopElbow : l_elbow) = l_element.serial;
  }
  ASSERT_EQ(l_open.size(), 5u);
  ASSERT_EQ(l_loop.size(), 8u);
  // The two ends of the open pipeline: its two outer pipes.
  ASSERT_EQ(l_free.size(), 2u);
  unsigned const l_line = doc().SlotObject(doc().SlotCount() - 1)->RuntimeSerialNumber();

  struct Row {
    char const* name;
    std::string selection;
    std::set<unsigned> selected;
  } const l_rows[] = {
      {"nothing selected", "@unselect all\n", l_free},
      {"everything selected", "@select all\n", l_free},
      {"the line and the loop",
       select(std::vector<unsigned>(l_loop.begin(), l_loop.end())) + "@select #" +
           std::to_string(l_line) + "\n",
       {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pf::RunResult const l_run = run(l_row.selection + "-_TW_SelectFreeEnds\n");
    EXPECT_EQ(outcome(l_run, "TW_SelectFreeEnds"), "end TW_SelectFreeEnds success")
        << transcriptOf(l_run);
    EXPECT_EQ(selectedSerials(), l_row.selected);
    checkNetwork(l_row.name);
  }

  pf::RunResult const l_whole = run(select({l_elbow}) + "-_TW_SelectWholePipeline\n");
  EXPECT_EQ(outcome(l_whole, "TW_SelectWholePipeline"), "end TW_SelectWholePipeline success")
      << transcriptOf(l_whole);
  std::set<unsigned> l_selected = selectedSerials();
  // Its label goes with it.
  for (unsigned l_serial : l_open) EXPECT_EQ(l_selected.erase(l_serial), 1u) << l_serial;
  for (unsigned l_serial : l_selected) EXPECT_FALSE(l_loop.count(l_serial)) << l_serial;
  EXPECT_EQ(run(select({l_loopElbow, l_line}) + "-_TW_SelectWholePipeline\n").exitCode, 0);
  l_selected = selectedSerials();
  EXPECT_TRUE(l_selected.count(l_line));
  for (unsigned l_serial : l_loop) EXPECT_EQ(l_selected.count(l_serial), 1u) << l_serial;
  for (unsigned l_serial : l_open) EXPECT_EQ(l_selected.count(l_serial), 0u) << l_serial;
  // Nothing of the piping selected: nothing changes.
  pf::RunResult const l_nothing = run(select({l_line}) + "-_TW_SelectWholePipeline\n");
  EXPECT_EQ(outcome(l_nothing, "TW_SelectWholePipeline"), "end TW_SelectWholePipeline success");
  EXPECT_EQ(selectedSerials(), std::set<unsigned>{l_line});
  checkNetwork("whole pipelines");
}

}  // namespace
}  // namespace small_commands_test
