// Placed components in the headless host on the sample catalog: their piping data and the
// "Component" attributes, the relocated values of "attributes.xml" shared by the instances of one
// catalog component, the save question, the data read back from a saved model, and an undone
// model update.
#include <platform/host/modelfile.h>
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../support/PrintedLines.h"
#include "sample.h"

namespace {

using twtest::fileText;

// Places catalog components by script commands and checks what the host prints, records and writes
// to disk. Most tests follow one path: a script goes through run, its printed lines are filtered
// by prefix, and the serials cut from them feed the next script. The document carries over from
// one run to the next within a test, so the order of placing, setting, saving, opening and undoing
// is part of what is checked. The last tests go below the commands, to the reads of the shape
// files and the geometry in them.
class ComponentHostTest : public twtest::SampleHostTest {
 protected:
  // Places the component at the point and returns its serial.
  std::string place(std::string const& p_id, std::string const& p_point) {
    pf::RunResult const l_run = run("-_TWP_PlaceComponent \"" + p_id + "\" " + p_point + "\n");
    std::vector<std::string> const l_lines = twtest::printedLines(l_run, "component #");
    // An EXPECT, since ASSERT macros cannot be used in a function that returns a value; the "0"
    // returned below lets the test go on to report its other failures.
    EXPECT_EQ(l_lines.size(), 1u) << twtest::transcriptOf(l_run);
    // "component #" is 11 characters long, so "component #7" gives "7".
    return l_lines.empty() ? std::string("0") : l_lines.front().substr(11);
  }
};

// Values belong to the catalog component, not to the placement: the two ND80 valves share one set,
// while the ND50 valve of the same family and the tee each keep their own.
TEST_F(ComponentHostTest, RelocatedValuesAreTheComponentsOwn) {
  std::string const l_first = place("Valves/Ball/ND80-ND80-1_-1", "0,0,0");
  std::string const l_second = place("Valves/Ball/ND80-ND80-1_-1", "500,0,0");
  std::string const l_small = place("Valves/Ball/ND50-ND50-1_-1", "0,500,0");
  std::string const l_tee = place("Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_", "100,0,0");
  // Only builds a script line; joining several into one run makes the printed values come back in
  // the order asked.
  auto const value = [&](std::string const& p_serial, std::string const& p_name) {
    return "-_TWP_ComponentValue " + p_serial + " \"" + p_name + "\"\n";
  };
  pf::RunResult const l_read =
      run("-_TWP_ComponentData " + l_first + "\n-_TWP_ComponentData " + l_tee + "\n" +
          value(l_first, "seat_material") + value(l_second, "body_material") +
          value(l_small, "body_material") + value(l_small, "pressure_class") +
          value(l_tee, "body_material") + value(l_tee, "pressure_class"));
  // The two ND80 valves have no centre, the tee prints its insertion point. The tee has no
  // "pressure_class", so its last line is an error where the valve prints 150.
  EXPECT_EQ(twtest::printedLines(l_read),
            (std::vector<std::string>{
                "data Valves/Ball Valves pipe-class none centre -",
                "data Tees/Equal Tees pipe-class none centre 100,0,0", "value seat_material PEEK",
                "value body_material stainless steel", "value body_material carbon steel",
                "value pressure_class 150", "value body_material carbon steel",
                "error Unknown attribute 'pressure_class' (searched up to the "
                "population 'Global')."}))
      << twtest::transcriptOf(l_read);

  // Set through one instance, seen through the other; one question for both values.
  pf::RunResult const l_set =
      run("-_TWP_SetComponentValue " + l_first +
          " \"pressure_class\" \"300\"\n"
          "-_TWP_SetComponentValue " +
          l_second + " \"seat_material\" \"PTFE\"\n" + value(l_second, "pressure_class") +
          value(l_first, "seat_material") + value(l_small, "pressure_class") +
          "@answer msgbox Yes \"Question\"\n-_TWP_SaveValues\n-_TWP_SaveValues\n");
  // The ND50 valve still reads 150 after the ND80 one is set to 300. The first save posts 1 and
  // the second 0, because nothing has changed in between.
  EXPECT_EQ(twtest::printedLines(l_set),
            (std::vector<std::string>{"set pressure_class", "set seat_material",
                                      "value pressure_class 300", "value seat_material PTFE",
                                      "value pressure_class 150", "posted 1", "posted 0"}))
      << twtest::transcriptOf(l_set);
  // Two values set through two instances and two save commands must still add up to a single
  // question.
  EXPECT_EQ(recordsStartingWith("msgbox \"Question\" \"The value of a component's attribute has "
                                "been setted.\\n\\nDo you want to save components attribute "
                                "values?\" YesNo -> Yes")
                .size(),
            1u);
  // Read from disk, to show that the values left memory. The untouched "body_material" must stand
  // beside the two new values, and the match covers adjoining lines, so their order and
  // indentation count too.
  std::string const l_file = fileText(s_catalog / "components" / "attributes.xml");
  EXPECT_NE(l_file.find("    <diameters value=\"DN80-DN80\">\n"
                        "      <aster value=\"1_-1\">\n"
                        "        <attribute name=\"body_material\" value=\"stainless steel\"/>\n"
                        "        <attribute name=\"pressure_class\" value=\"300\"/>\n"
                        "        <attribute name=\"seat_material\" value=\"PTFE\"/>\n"),
            std::string::npos)
      << l_file;
}

TEST_F(ComponentHostTest, PlacedComponentsSurviveSaveAndOpen) {
  std::string const l_valve = place("Valves/Gate150/ND50-ND50-1_-1", "0,0,0");
  std::string const l_tee = place("Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_", "300,0,0");
  std::string const l_model = temporaryFolder() + "/components.3dm";
  pf::RunResult const l_before = run("-PF_Network\n-_Save \"" + l_model + "\"\n");
  std::vector<std::string> const l_network = twtest::printedLines(l_before, "  cc");
  // Two ports of the valve and three of the tee. The check stops the test here because entries 0
  // and 4 are indexed next; 4 is the tee's last port, after the valve's 0 and 1.
  ASSERT_EQ(l_network.size(), 5u) << twtest::transcriptOf(l_before);
  EXPECT_EQ(l_network[0], "  cc 0 (-89,0,0)[-1,0,0] ND50 free");
  EXPECT_EQ(l_network[4], "  cc 2 (300,64,0)[0,1,0] ND50 free");

  pf::RunResult const l_open = run("-_Open \"" + l_model + "\"\n-PF_Network\n");
  // Whole lines are compared, so position, direction, size and the free state of each port must
  // all come back from the file.
  EXPECT_EQ(twtest::printedLines(l_open, "  cc"), l_network) << twtest::transcriptOf(l_open);
  std::vector<std::string> const l_elements = twtest::printedLines(l_open, "element #");
  ASSERT_EQ(l_elements.size(), 2u);
  // Serials are taken afresh from the opened model instead of reusing those from before the save.
  // The number starts after the 9 characters of "element #" and ends at the next space: in
  // "element #12 component" the space is at 11, giving "12".
  std::string const l_read = l_elements[1].substr(9, l_elements[1].find(' ', 9) - 9);
  EXPECT_EQ(twtest::printedLines(run("-_TWP_ComponentData " + l_read + "\n")),
            std::vector<std::string>{"data Tees/Equal Tees pipe-class none centre 300,0,0"});
}

// Undoing TW_UpdateFromCatalogs gives back the placements of the model's version of a component
// the catalog defines otherwise: their data reads as before the update, and a save keeps that
// version, so that the next open finds the difference again.
TEST_F(ComponentHostTest, UndoneComponentUpdateKeepsTheModelsVersion) {
  // The quotes are part of the string, so it can be put straight into a script line.
  std::string const l_tee = "\"Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_\"";
  std::string const l_model = temporaryFolder() + "/before.3dm";
  std::string const l_undone = temporaryFolder() + "/undone.3dm";
  // The save must come before the catalog value is changed below; that is what makes the file and
  // the catalog differ.
  pf::RunResult const l_placed =
      run("-_TWP_ImportComponent " + l_tee + " 0,0,0\n-_TWP_ImportComponent " + l_tee +
          " 0,500,0\n-_Save \"" + l_model + "\"\n");
  std::vector<std::string> const l_serials = twtest::printedLines(l_placed, "component #");
  ASSERT_EQ(l_serials.size(), 2u) << twtest::transcriptOf(l_placed);
  // The catalog's tee now holds another value than the saved model's.
  run("-_TWP_SetComponentValue " + l_serials[0].substr(11) + " \"body_material\" \"cast iron\"\n");
  // The value of the first placed component of the document.
  auto const value = [&](std::string const& p_script) {
    // The serial is looked up again after each script, since opening, updating or undoing may
    // leave other objects in the document.
    pf::RunResult const l_run = run(p_script + "-PF_Network\n");
    std::vector<std::string> const l_elements = twtest::printedLines(l_run, "element #");
    EXPECT_EQ(l_elements.size(), 2u) << twtest::transcriptOf(l_run);
    if (l_elements.empty()) return std::string();
    std::string const l_serial = l_elements[0].substr(9, l_elements[0].find(' ', 9) - 9);
    return twtest::printedLines(run("-_TWP_ComponentValue " + l_serial + " \"body_material\"\n"))
        .at(0);
  };
  // The dialog answer is queued ahead of the open, which is the command that shows the dialog.
  std::string const l_update =
      "@answer dialog 11011 click 11041 ok\n-_Open \"" + l_model + "\"\n-_TW_UpdateFromCatalogs\n";
  EXPECT_EQ(value(l_update), "value body_material cast iron");
  // Works on the document the previous line left updated, so these two checks cannot change
  // places.
  EXPECT_EQ(value("_Undo\n"), "value body_material carbon steel");
  pf::RunResult const l_save = run("-_Save \"" + l_undone + "\"\n");
  EXPECT_TRUE(has(l_save, "write " + l_undone + " ok")) << twtest::transcriptOf(l_save);
  pf::RunResult const l_reopen =
      run("@answer dialog 11011 click 11041 ok\n-_Open \"" + l_undone + "\"\n");
  EXPECT_TRUE(has(l_reopen, "dialog 11011 \"Choose update actions\" click 11041 -> ok"))
      << twtest::transcriptOf(l_reopen);
}

// The sample's shape files: one Insert per component, however often it is placed.
TEST_F(ComponentHostTest, ShapeFilesInsertedOncePerComponent) {
  pf::RunResult const l_run =
      run("-_TWP_ImportComponent \"Valves/Ball/ND80-ND80-1_-1\" 0,0,0\n"
          "-_TWP_ImportComponent \"Valves/Ball/ND80-ND80-1_-1\" 500,0,0\n"
          "-_TWP_ImportComponent \"Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_\" 0,500,0\n");
  EXPECT_EQ(twtest::printedLines(l_run, "component #").size(), 3u) << twtest::transcriptOf(l_run);
  // The Insert script runs quietly: the host's read of each shape file tells.
  std::vector<std::string> l_inserts;
  // A successful save also logs a path ending in ".3dm ok", as a "write" record; only reads count
  // as inserts.
  for (std::string const& l_record : containing(l_run, ".3dm ok"))
    if (l_record.find("read ") != std::string::npos) l_inserts.push_back(l_record);
  // Three placements but two components: the second ball valve causes no read, so the tee's file
  // is entry 1.
  ASSERT_EQ(l_inserts.size(), 2u) << twtest::transcriptOf(l_run);
  EXPECT_NE(l_inserts[0].find("/components/Valves/Ball/ND80-ND80-1_-1.3dm"), std::string::npos)
      << l_inserts[0];
  EXPECT_NE(l_inserts[1].find("/components/Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_.3dm"),
            std::string::npos)
      << l_inserts[1];
}

// An Insert that adds nothing: the import alerts, the command fails, nothing is placed; the next
// placement inserts the shape file again.
TEST_F(ComponentHostTest, AnInsertAddingNothingFailsTheImport) {
  pf::RunResult const l_run =
      run("@hook Insert none\n-_TWP_ImportComponent \"Valves/Ball/ND80-ND80-1_-1\" 0,0,0\n"
          "-PF_Network\n-_TWP_ImportComponent \"Valves/Ball/ND80-ND80-1_-1\" 500,0,0\n");
  EXPECT_EQ(containing(l_run, "Import of the component failed.").size(), 1u)
      << twtest::transcriptOf(l_run);
  std::vector<int> l_results;
  // Keeps the outcomes of the import commands at level 0, leaving out those of other commands and
  // levels.
  for (pf::CommandOutcome const& l_command : l_run.commands)
    if (l_command.level == 0 && l_command.command == L"TWP_ImportComponent")
      l_results.push_back(l_command.result);
  // In Rhino's command results 3 is failure and 0 is success: the hook spoils the first import
  // only.
  EXPECT_EQ(l_results, (std::vector<int>{3, 0})) << twtest::transcriptOf(l_run);
  // The network printed between the two holds nothing.
  EXPECT_TRUE(twtest::printedLines(l_run, "element #").empty()) << twtest::transcriptOf(l_run);
  EXPECT_EQ(twtest::printedLines(l_run, "component #").size(), 1u) << twtest::transcriptOf(l_run);
  std::vector<std::string> l_inserts;
  for (std::string const& l_record : containing(l_run, ".3dm ok"))
    if (l_record.find("read ") != std::string::npos) l_inserts.push_back(l_record);
  // Both placements read the file, unlike two successful placements of one component, which read
  // it once. A failed import must therefore not count as having brought the component in.
  EXPECT_EQ(l_inserts.size(), 2u) << twtest::transcriptOf(l_run);
}

// Every sample shape file: geometry alone, in millimetres, reaching each port of its component
// placed at the origin through the file's import.
TEST_F(ComponentHostTest, SampleShapeFilesReachTheirPorts) {
  // The ids are written out by hand, so a shape file added to the sample is covered only once it
  // is listed here.
  for (std::string const l_id :
       {"Elbows/LR/ND50-ND50-2_135_0_", "Elbows/LR/ND50-ND50-2_90_0_",
        "Elbows/SR/ND50-ND50-2_90_0_", "Flanges/WeldNeck150/ND50-ND50-1_-1",
        "Reducers/Concentric/ND80-ND50-1_-1", "Tees/Equal/ND50-ND50-ND50-2_180_90_0_0_",
        "Valves/Ball/ND50-ND50-1_-1", "Valves/Ball/ND80-ND80-1_-1", "Valves/Gate150/ND50-ND50-1_-1",
        "Valves/Gate150WN/ND50-ND50-1_-1"}) {
    SCOPED_TRACE(l_id);
    // Parsed straight from the file, so units, plug-in data and geometry are checked as stored,
    // before any import can alter them.
    pf::ModelImage const l_image =
        pf::ModelFile::parseFile((s_catalog / "components" / (l_id + ".3dm")).string());
    EXPECT_EQ(l_image.units.m_unit_system.UnitSystem(), ON::millimeters);
    EXPECT_TRUE(l_image.plugIns.empty());
    // Starts out as an invalid box and becomes valid only by a union with real geometry, so the
    // IsValid check below also catches a file without any.
    ON_BoundingBox l_box;
    for (pf::ModelImage::ObjectRecord const& l_object : l_image.objects) {
      EXPECT_TRUE(l_object.userData.empty());
      if (l_object.geometry) l_box.Union(l_object.geometry->BoundingBox());
    }
    ASSERT_TRUE(l_box.IsValid());

    // Deleting at the end clears the origin for the next id; otherwise its network would list the
    // ports of earlier components too.
    pf::RunResult const l_run =
        run("-_TWP_ImportComponent \"" + l_id + "\" 0,0,0\n-PF_Network\n@select all\n-_Delete\n");
    std::vector<std::string> const l_ports = twtest::printedLines(l_run, "  cc");
    ASSERT_GE(l_ports.size(), 2u) << twtest::transcriptOf(l_run);
    for (std::string const& l_port : l_ports) {
      ON_3dPoint l_centre;
      // The port's index is skipped by %*d and not counted, so a full match returns 3: "  cc 0
      // (-89,0,0)[-1,0,0] ND50 free" gives -89, 0, 0.
      ASSERT_EQ(std::sscanf(l_port.c_str(), "  cc %*d (%lf,%lf,%lf)", &l_centre.x, &l_centre.y,
                            &l_centre.z),
                3)
          << l_port;
      // The closest point of a box to a point inside it is that point itself, at distance 0. A
      // port fails only when it lies outside: with geometry ending at x = -88, a port at -89 would
      // be 1 away.
      EXPECT_LT(l_box.ClosestPoint(l_centre).DistanceTo(l_centre), 0.01) << l_port;
    }
  }
}

}  // namespace
