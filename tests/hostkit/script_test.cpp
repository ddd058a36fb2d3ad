// Host scripts: the trace line, refused scripts as script errors with their contexts, the
// command runner's two failure modes, Delete, and the application's services.
#include "support.h"

#include "hostkit/App.h"

#include <gtest/gtest.h>

namespace hostkit_test {
namespace {

using Scripts = HostkitTest;

TEST_F(Scripts, AcceptedScriptLeavesOneTraceLine) {
  pf::RunResult const l_run = run("-HKP_Script ok\n");
  EXPECT_EQ(resultOf(l_run, L"HKP_Script"), 0);
  // Compared as a whole, so a second trace line would fail the test as well.
  EXPECT_EQ(traceSinceStart(), "Running command : -_HKP_Settings _Enter\n");
  EXPECT_TRUE(messageBoxes().empty());
}

// The script names a command that the host does not know. In this mode the failure ends in an
// alert, and HKP_Script itself still reports 0.
TEST_F(Scripts, RefusedScriptWithAlertFailureAlertsAndGoesOn) {
  pf::RunResult const l_run = run("-HKP_Script refusedAlert\n");
  EXPECT_EQ(resultOf(l_run, L"HKP_Script"), 0);
  std::vector<std::string> const l_boxes = messageBoxes();
  ASSERT_EQ(l_boxes.size(), 1u);
  // rfind with position 0 is a starts-with test. Only the text up to the colon after the file name
  // is fixed; the rest of the record is left open.
  EXPECT_EQ(l_boxes[0].rfind("msgbox \"Alert\" \"Unknown exception caught in "
                             "'hostkit/ScriptCommand.cpp':",
                             0),
            0u)
      << l_boxes[0];
  EXPECT_NE(prints(), std::vector<std::string>());
  // The last print comes after the refused script, which proves that the command ran on past it.
  EXPECT_EQ(prints().back(), "\"script refusedAlert returned\"");
  EXPECT_EQ(traceSinceStart().rfind("Running command : -_HKP_NoSuchCommand\n", 0), 0u);
}

// Without the leading dash the traced script keeps just the underscore: "_HKP_NoSuchCommand"
// instead of "-_HKP_NoSuchCommand".
TEST_F(Scripts, UndashedCommandTakesTheUnderscoreOnly) {
  run("-HKP_Script undashed\n");
  EXPECT_EQ(traceSinceStart().rfind("Running command : _HKP_NoSuchCommand\n", 0), 0u);
}

TEST_F(Scripts, RefusedScriptCarriesTheContextsOfItsCallers) {
  pf::RunResult const l_run = run("-HKP_Script refusedThrow\n");
  // The command did not do what it was asked: it fails, after the report.
  EXPECT_EQ(resultOf(l_run, L"HKP_Script"), 3);
  // The report gives the script after a tab, then one action and data block per context,
  // create-pipe before create-pipeline. A context without data still gets its "data:" heading. The
  // blank lines are part of the comparison.
  std::string const l_report =
      "The following command has failed:\n\t-_HKP_NoSuchCommand 1,2,3\n"
      "in the following context:\n"
      "action: create-pipe\ndata:\ncylinder\n{\n    radius 5\n}\n\n\n"
      "action: create-pipeline\ndata:\n\n\n";
  EXPECT_EQ(messageBoxes(), (std::vector<std::string>{alertRecord(l_report)}));
  // The trace must carry the same report as the message box, on the lines after the caption
  // "Alert".
  EXPECT_NE(traceSinceStart().find("\nAlert\n" + l_report + "\n"), std::string::npos);
  // The exception leaves the command before its closing print, unlike in the refusedAlert mode.
  EXPECT_TRUE(recordsStartingWith("print \"script refusedThrow returned\"").empty());
}

// With no context added, the report also omits the "in the following context:" line.
TEST_F(Scripts, ScriptErrorWithoutContextIsTheScriptAlone) {
  hostkit::App::ScriptError l_error(L"-_Tube 0,0,0");
  EXPECT_EQ(l_error.report(), L"The following command has failed:\n\t-_Tube 0,0,0");
  hostkit::App::ScriptError l_copy(l_error);
  // A copy has its own list of contexts: adding to it gives sizes 0 and 1, so the original stays
  // as it was.
  l_copy.add_context(L"a", boost::property_tree::wptree());
  EXPECT_EQ(l_error.a_Contexts.size(), 0u);
  EXPECT_EQ(l_copy.a_Contexts.size(), 1u);
}

// The fixture's host is up but no command is running. A script must still run from here, and a
// refused one must reach the caller as a ScriptError.
TEST_F(Scripts, RunScriptOutsideACommand) {
  hostkit::App const l_app;
  EXPECT_NO_THROW(l_app.runScript(L"-HKP_End normal keep", 0));
  EXPECT_THROW(l_app.runScript(L"-_HKP_NoSuchCommand", 0), hostkit::App::ScriptError);
}

TEST_F(Scripts, DeleteDeletesTheSelection) {
  if (!pf::findCommand(L"Delete")) GTEST_SKIP() << "the host has no Delete command yet";
  CRhinoPointObject* l_kept = doc().AddPointObject(ON_3dPoint(0, 0, 0));
  CRhinoPointObject* l_deleted = doc().AddPointObject(ON_3dPoint(1, 0, 0));
  ASSERT_TRUE(l_kept && l_deleted);
  // The selection is made by runtime serial number in the same run, so that it is in place when
  // the delete script starts. The second point stays unselected and shows that nothing else is
  // removed.
  pf::RunResult const l_run = run("@select #" + std::to_string(l_deleted->RuntimeSerialNumber()) +
                                  "\n-HKP_Script delete\n");
  EXPECT_EQ(resultOf(l_run, L"HKP_Script"), 0);
  EXPECT_TRUE(l_deleted->IsDeleted());
  EXPECT_FALSE(l_kept->IsDeleted());
  EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(Scripts, DiscardChangesClearsTheModifiedFlagOnly) {
  doc().AddPointObject(ON_3dPoint(0, 0, 0));
  ASSERT_TRUE(doc().Modified());
  hostkit::App().discardChanges();
  EXPECT_FALSE(doc().Modified());
  // The point is still in the document: discarding resets the flag and undoes no edit.
  EXPECT_EQ(doc().LiveObjects().size(), 1u);
}

TEST_F(Scripts, ViewportTransformationToConstructionPlane) {
  CRhinoViewport& l_viewport = pf::activeViewport();
  // The viewport belongs to the shared host, so its plane is put back at the end for the tests
  // that follow.
  ON_Plane const l_saved = l_viewport.ConstructionPlane();
  ON_Plane l_moved = ON_Plane::World_xy;
  l_moved.origin = ON_3dPoint(5, 0, 0);
  l_viewport.SetConstructionPlane(l_moved);
  // The transformation goes from world to plane coordinates: the plane's origin (5,0,0) lands on
  // (0,0,0).
  ON_3dPoint const l_origin = hostkit::App().viewportTransformation() * ON_3dPoint(5, 0, 0);
  EXPECT_EQ(l_origin, ON_3dPoint(0, 0, 0));

  ON_Plane l_rotated = ON_Plane::World_xy;
  l_rotated.origin = ON_3dPoint(1, 2, 3);
  // A quarter turn about z. The z axis taken over from World_xy still fits, since (0,1,0) x
  // (-1,0,0) = (0,0,1).
  l_rotated.xaxis = ON_3dVector(0, 1, 0);
  l_rotated.yaxis = ON_3dVector(-1, 0, 0);
  l_viewport.SetConstructionPlane(l_rotated);
  ON_Xform const l_xform = hostkit::App().viewportTransformation();
  ON_3dPoint const l_o = l_xform * ON_3dPoint(1, 2, 3);
  // (1,3,3) lies one unit from the origin (1,2,3) along the plane's x axis (0,1,0), so it must
  // become (1,0,0).
  ON_3dPoint const l_x = l_xform * ON_3dPoint(1, 3, 3);
  EXPECT_NEAR(l_o.DistanceTo(ON_3dPoint(0, 0, 0)), 0, 1e-12);
  EXPECT_NEAR(l_x.DistanceTo(ON_3dPoint(1, 0, 0)), 0, 1e-12);
  // Reached even when a check above fails, because a failed EXPECT does not leave the test.
  l_viewport.SetConstructionPlane(l_saved);
}

}  // namespace
}  // namespace hostkit_test
