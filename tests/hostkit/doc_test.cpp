// The document wrapper: the changed flag of every call, refusals, drawing and undo.
#include "support.h"

#include "common/core/TW_error.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"

#include <platform/host/view.h>

#include <gtest/gtest.h>

namespace hostkit_test {
namespace {

using DocWrapper = HostkitTest;

// One check at the end covers all the calls, so a single reading call that set the flag would fail
// the test.
TEST_F(DocWrapper, ReadingLeavesTheFlagAlone) {
  hostkit::Doc l_doc(doc());
  EXPECT_EQ(l_doc.lookup(ON_nil_uuid), nullptr);
  EXPECT_EQ(l_doc.layer(0).get_name(), ON_wString(L"Default"));
  EXPECT_EQ(l_doc.currentLayer().index(), 0);
  EXPECT_EQ(l_doc.findLayer(L"Nowhere"), -1);
  l_doc.modelUnits();
  l_doc.getDefaultObjectAttributes();
  // The cast picks the const overload. The other one hands out a table that can be modified and
  // sets the flag even if nothing is written.
  static_cast<hostkit::Doc const&>(l_doc).layers();
  l_doc.enableDrawing(true);
  EXPECT_FALSE(l_doc.hasChanged());
}

TEST_F(DocWrapper, EveryModifyingCallSetsTheFlagEvenWhenRefused) {
  hostkit::Doc l_doc(doc());
  // The flag is set before the argument is checked, so it stays set although the call throws and
  // adds nothing.
  EXPECT_THROW(l_doc.add(nullptr), TW_error::TW_Exception);
  EXPECT_TRUE(l_doc.hasChanged());
  // Clears the flag so that the next check speaks for the next call alone.
  l_doc.init_hasChanged();
  EXPECT_FALSE(l_doc.hasChanged());
  CRhinoPointObject* l_point = l_doc.addPoint(ON_3dPoint(1, 2, 3));
  EXPECT_TRUE(l_doc.hasChanged());
  l_doc.init_hasChanged();
  l_doc.layers();
  EXPECT_TRUE(l_doc.hasChanged());
  l_doc.init_hasChanged();
  l_doc.deleteObject(l_point);
  EXPECT_TRUE(l_doc.hasChanged());
  l_doc.init_hasChanged();
  // The object is already deleted, so this is refused, and the attempt still counts as a change.
  EXPECT_THROW(l_doc.deleteObject(l_point), TW_error::TW_Exception);
  EXPECT_TRUE(l_doc.hasChanged());
}

TEST_F(DocWrapper, RefusedLayerNameLeavesTheFlag) {
  hostkit::Doc l_doc(doc());
  try {
    l_doc.addLayer(L"");
    FAIL() << "an empty layer name is refused";
  } catch (TW_error::TW_Exception const& l_e) {
    // The name is refused by a status check that precedes the flag, so unlike add(nullptr) this
    // leaves the document marked as unchanged.
    EXPECT_EQ(l_e.expression(), L"l_status");
  }
  EXPECT_FALSE(l_doc.hasChanged());
  int const l_index = l_doc.addLayer(L"Site");
  // Reads the host's own table, so the wrapper is not checked against itself.
  EXPECT_EQ(doc().LayerTable()[l_index].LayerName(), ON_wString(L"Site"));
  EXPECT_TRUE(l_doc.hasChanged());
}

TEST_F(DocWrapper, NullTransformIsRefusedBeforeTheFlag) {
  hostkit::Doc l_doc(doc());
  // Here the null check comes before the flag is set, the reverse of add(nullptr).
  EXPECT_THROW(l_doc.transform(nullptr, ON_Xform(1), true), TW_error::TW_Exception);
  EXPECT_FALSE(l_doc.hasChanged());
}

TEST_F(DocWrapper, RefusedReplaceNamesTheObject) {
  hostkit::Doc l_doc(doc());
  CRhinoPointObject* l_old = l_doc.addPoint(ON_3dPoint(0, 0, 0));
  // A deleted object cannot be replaced, but its attributes remain readable, and the id in the
  // message is compared with them below.
  l_doc.deleteObject(l_old);
  CRhinoPointObject l_new;
  try {
    l_doc.replace(l_old, &l_new);
    FAIL() << "replacing a deleted object is refused";
  } catch (hostkit::Doc::ModificationFailure const& l_failure) {
    ON_wString l_id;
    ON_UuidToString(l_old->Attributes().m_uuid, l_id);
    EXPECT_EQ(l_failure.action, 0);
    EXPECT_EQ(l_failure.text(), "replace an object (" + pf::wideToUtf8(l_id.Array()) + ")");
  }
}

TEST_F(DocWrapper, ChangedObjectsKeepDuplicates) {
  hostkit::Doc l_doc(doc());
  // Added through the host's document and not the wrapper, so the flag stays clear and shows that
  // noting a changed object does not set it.
  CRhinoPointObject* l_point = doc().AddPointObject(ON_3dPoint(0, 0, 0));
  l_doc.add_changedObject(l_point);
  l_doc.add_changedObject(l_point);
  EXPECT_EQ(l_doc.get_changedObjects().size(), 2u);
  EXPECT_FALSE(l_doc.hasChanged());
  l_doc.init_hasChanged();
  // init_hasChanged resets the flag only; the list of changed objects is kept.
  EXPECT_EQ(l_doc.get_changedObjects().size(), 2u);
}

TEST_F(DocWrapper, UnitChangeKeepsTheTolerances) {
  hostkit::Doc l_doc(doc());
  double const l_tolerance = doc().Properties().ModelAbsoluteTolerance();
  l_doc.set_unit(ON_UnitSystem(ON::meters));
  EXPECT_EQ(doc().Properties().ModelUnits().m_unit_system, ON::meters);
  // The number itself stays the same and is not converted to the new unit.
  EXPECT_EQ(doc().Properties().ModelAbsoluteTolerance(), l_tolerance);
  EXPECT_TRUE(l_doc.hasChanged());
}

TEST_F(DocWrapper, DrawingSwitch) {
  hostkit::Doc l_doc(doc());
  struct Row {
    char const* name;
    bool set;
    bool previous;
  } const l_rows[] = {
      {"OffFromOn", false, true},
      {"OffAgain", false, false},
      {"OnFromOff", true, false},
      {"OnAgain", true, true},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_doc.enableDrawing(l_row.set), l_row.previous);
    EXPECT_EQ(CRhinoView::DrawingEnabled(), l_row.set);
  }
  // redraw must leave the switch as it is in both states. Drawing is on again at the end because
  // the switch belongs to the view class and is shared with later tests.
  l_doc.enableDrawing(false);
  l_doc.redraw();
  EXPECT_FALSE(CRhinoView::DrawingEnabled());
  l_doc.enableDrawing(true);
  l_doc.redraw();
  EXPECT_TRUE(CRhinoView::DrawingEnabled());
  EXPECT_FALSE(l_doc.hasChanged());
}

TEST_F(DocWrapper, UndoWithoutAnOpenRecordOnlyRestoresRecording) {
  run("-HKP_End normal change\n");
  // The run leaves one closed undo record and one point. undo drops the record and turns recording
  // on again, but the point stays, since no record is open to take back.
  ASSERT_EQ(doc().UndoRecordCount(), 1);
  doc().EnableUndoRecording(false);
  hostkit::Doc l_doc(doc());
  l_doc.undo();
  EXPECT_TRUE(doc().UndoRecordingIsEnabled());
  EXPECT_EQ(doc().UndoRecordCount(), 0);
  EXPECT_EQ(doc().LiveObjects().size(), 1u);
  EXPECT_TRUE(l_doc.hasChanged());
}

TEST_F(DocWrapper, EnableUndoRecordingReturnsWhetherRecordingWasActive) {
  hostkit::Doc l_doc(doc());
  // Outside a command no record is open.
  EXPECT_FALSE(l_doc.enableUndoRecording(false));
  // The switch did change, although the call returned false: the return value depends on an open
  // record and not on the switch.
  EXPECT_FALSE(doc().UndoRecordingIsEnabled());
  l_doc.enableUndoRecording(true);
  EXPECT_TRUE(doc().UndoRecordingIsEnabled());
  EXPECT_TRUE(l_doc.hasChanged());
}

}  // namespace
}  // namespace hostkit_test
