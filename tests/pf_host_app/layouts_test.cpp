// Page views with details, their transforms, and the layout, zoom, align and group commands.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>
#include <platform/testing/snapshot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace layouts_test {
namespace {

using Layouts = pf::testing::HostTest;

// The cast to CRhinoPageView is unchecked, so it relies on the two flags making GetViewList return
// page views and no model views. Callers index the result in creation order, with the first layout
// at 0.
std::vector<CRhinoPageView*> pages(const CRhinoDoc& p_doc) {
  ON_SimpleArray<CRhinoView*> l_views;
  p_doc.GetViewList(l_views, false, true);
  std::vector<CRhinoPageView*> l_pages;
  for (int l_i = 0; l_i < l_views.Count(); ++l_i)
    l_pages.push_back(static_cast<CRhinoPageView*>(l_views[l_i]));
  return l_pages;
}

// The pointers are copied out of a local array, so the vector may outlive it but does not own the
// details. A page without details gives an empty vector, because adding a count of zero is valid
// even to a null Array().
std::vector<CRhinoDetailViewObject*> details(const CRhinoPageView& p_page) {
  ON_SimpleArray<CRhinoDetailViewObject*> l_list;
  p_page.GetDetailViewObjects(l_list);
  return std::vector<CRhinoDetailViewObject*>(l_list.Array(), l_list.Array() + l_list.Count());
}

// The tolerance is absolute, so it also holds for the largest coordinates used here, around 1e4. A
// miss is recorded without ending the test, so one bad transform can report several points.
void expectNear(const ON_3dPoint& p_actual, const ON_3dPoint& p_expected) {
  EXPECT_NEAR(p_actual.x, p_expected.x, 1e-9);
  EXPECT_NEAR(p_actual.y, p_expected.y, 1e-9);
  EXPECT_NEAR(p_actual.z, p_expected.z, 1e-9);
}

// The model-to-page map of a detail: the page's screen-to-world after the detail's
// world-to-screen.
ON_Xform modelToPage(const CRhinoDetailViewObject& p_detail) {
  ON_Xform l_pageFromScreen, l_screenFromModel;
  EXPECT_TRUE(p_detail.PageView().MainViewport().GetTransform(ON::screen_cs, ON::world_cs,
                                                              l_pageFromScreen));
  EXPECT_TRUE(p_detail.Viewport().GetTransform(ON::world_cs, ON::screen_cs, l_screenFromModel));
  // With column vectors the right-hand factor acts first: model to screen, then screen to page.
  // This works only while the detail's screen space is the same as that of the page holding it.
  return l_pageFromScreen * l_screenFromModel;
}

struct CameraRow {
  const char* name;
  // Neither vector has to be of unit length, and up need not be perpendicular to direction.
  // GetCameraFrame supplies the orthonormal axes that the expectations use.
  ON_3dVector direction;
  ON_3dVector up;
  ON_3dPoint target;
  // Page millimetres per model unit: at 0.05, a model length of 20 measures 1 mm on the page.
  double scale;
  // Where a model point one unit along the camera's right lands, relative to the target's page
  // point, divided by the scale: (1, 0) for every row, so the check is on the frame.
};

TEST_F(Layouts, TheDetailTransformIsExactBothWaysAndPutsTheTargetOnTheDetailCentre) {
  // The last row's up has a part along the view direction. Dropping that part from (0,1,1) leaves
  // (0,0,1), so the camera's right is (-1,0,0). The model point (0,2,3), one unit right of the
  // target (1,2,3), must then land at (110.2,80) on the page.
  const CameraRow l_rows[] = {
      {"Top", ON_3dVector(0, 0, -1), ON_3dVector(0, 1, 0), ON_3dPoint(0, 0, 0), 1.0},
      {"IsometricNE", ON_3dVector(-1, -1, -1), ON_3dVector(0, 0, 1), ON_3dPoint(500, 20, -3), 0.05},
      {"IsometricSWUpX", ON_3dVector(1, 1, -1), ON_3dVector(1, 0, 0), ON_3dPoint(-7, 1e4, 2), 2.5},
      {"UpNotNormalToDirection", ON_3dVector(0, -1, 0), ON_3dVector(0, 1, 1), ON_3dPoint(1, 2, 3),
       0.2},
  };
  CRhinoPageView* l_page = CRhinoPageView::CreatePageView(doc(), L"Sheet");
  ASSERT_NE(l_page, nullptr);
  CRhinoDetailViewObject* l_detail =
      l_page->AddDetailView(ON_2dPoint(200, 150), ON_2dPoint(20, 10));  // any opposite corners
  ASSERT_NE(l_detail, nullptr);
  // The corners were passed with the larger one first, so these two checks show that they are
  // sorted: Corner0 holds the minimum of each coordinate and Corner1 the maximum.
  EXPECT_EQ(l_detail->Corner0().x, 20);
  EXPECT_EQ(l_detail->Corner1().y, 150);
  // The midpoint of the sorted corners: (20 + 200) / 2 = 110 and (10 + 150) / 2 = 80.
  const ON_3dPoint l_centre(110, 80, 0);
  for (const CameraRow& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    ON_Viewport l_vp;
    ASSERT_TRUE(l_vp.SetCameraDirection(l_row.direction));
    ASSERT_TRUE(l_vp.SetCameraUp(l_row.up));
    ASSERT_TRUE(l_vp.SetScale(l_row.scale));
    l_vp.SetTarget(l_row.target);
    ASSERT_TRUE(l_detail->Viewport().SetVP(l_vp, true));

    ON_Xform l_to, l_from;
    ASSERT_TRUE(l_detail->Viewport().GetTransform(ON::world_cs, ON::screen_cs, l_to));
    ASSERT_TRUE(l_detail->Viewport().GetTransform(ON::screen_cs, ON::world_cs, l_from));
    // Points far from the target and at different depths show that the screen transform keeps
    // depth. A flattening projection could have no inverse, and the z values would be lost on the
    // way back.
    for (const ON_3dPoint& l_p :
         {ON_3dPoint(0, 0, 0), ON_3dPoint(1500, -20, 7), ON_3dPoint(-3, 4e3, -1e3)}) {
      expectNear(l_from * (l_to * l_p), l_p);
      expectNear(l_to * (l_from * l_p), l_p);
    }
    const ON_Xform l_map = modelToPage(*l_detail);
    // The expected z of 0 matters too: the plane through the target facing the camera falls on the
    // page plane, whatever the target's model coordinates are.
    expectNear(l_map * l_row.target, l_centre);
    // One unit to the right of the camera and one up land scale mm right and up on the page.
    ON_3dVector l_x, l_y, l_z;
    ASSERT_TRUE(l_vp.GetCameraFrame(l_x, l_y, l_z));
    expectNear(l_map * (l_row.target + l_x), l_centre + ON_3dVector(l_row.scale, 0, 0));
    expectNear(l_map * (l_row.target + l_y), l_centre + ON_3dVector(0, l_row.scale, 0));
  }
}

TEST_F(Layouts, OnlyADetailTakesAViewAndNeverAParallelCamera) {
  CRhinoPageView* l_page = CRhinoPageView::CreatePageView(doc(), L"Sheet");
  ASSERT_NE(l_page, nullptr);
  // Both corners have x = 10, so the rectangle has no width and no detail is made. The next call
  // shows that a rectangle of 1 x 1 is enough.
  EXPECT_EQ(l_page->AddDetailView(ON_2dPoint(10, 10), ON_2dPoint(10, 100)), nullptr);
  CRhinoDetailViewObject* l_detail = l_page->AddDetailView(ON_2dPoint(0, 0), ON_2dPoint(1, 1));
  ASSERT_NE(l_detail, nullptr);
  ON_Viewport l_parallel;
  EXPECT_FALSE(l_parallel.SetCameraDirection(ON_3dVector(0, 0, 0)));
  // The setter accepts this direction although it is parallel to the viewport's default up. The
  // conflict is found only when SetVP receives the whole camera, since no frame can be built from
  // parallel vectors.
  ASSERT_TRUE(l_parallel.SetCameraDirection(ON_3dVector(0, 2, 0)));
  EXPECT_FALSE(l_detail->Viewport().SetVP(l_parallel, true));
  // A refused SetVP leaves the detail's earlier camera in place, here the initial one looking
  // straight down.
  EXPECT_EQ(l_detail->Viewport().VP().CameraDirection(), ON_3dVector(0, 0, -1));
  EXPECT_FALSE(l_page->MainViewport().SetVP(ON_Viewport(), true));
  EXPECT_FALSE(pf::activeViewport().SetVP(ON_Viewport(), true));
  // A page created without settings is 297 x 210 mm, while a model viewport reports a page width
  // of 0.
  EXPECT_EQ(l_page->MainViewport().PageSettings().m_width_mm, 297);
  EXPECT_EQ(l_page->MainViewport().PageSettings().m_height_mm, 210);
  EXPECT_EQ(pf::activeViewport().PageSettings().m_width_mm, 0);
}

TEST_F(Layouts, APageMapsItsScreenToPageMillimetresWithYUp) {
  ON_3dmPageSettings l_size;
  l_size.m_width_mm = 420;
  l_size.m_height_mm = 297;
  CRhinoPageView* l_page = CRhinoPageView::CreatePageView(doc(), L"A3", l_size);
  ASSERT_NE(l_page, nullptr);
  ON_Xform l_toScreen, l_toWorld;
  ASSERT_TRUE(l_page->MainViewport().GetTransform(ON::world_cs, ON::screen_cs, l_toScreen));
  ASSERT_TRUE(l_page->MainViewport().GetTransform(ON::screen_cs, ON::world_cs, l_toWorld));
  // The page's screen unit is the millimetre, with its origin at the top left and y running down.
  // Hence x stays 10 and y becomes 297 - 10 = 287.
  expectNear(l_toScreen * ON_3dPoint(10, 10, 0), ON_3dPoint(10, 287, 0));
  expectNear(l_toWorld * ON_3dPoint(10, 287, 0), ON_3dPoint(10, 10, 0));
  // "Top": window pixels, the origin at the centre of its 1000 x 800 window.
  ASSERT_TRUE(pf::activeViewport().GetTransform(ON::world_cs, ON::screen_cs, l_toScreen));
  ASSERT_TRUE(pf::activeViewport().GetTransform(ON::screen_cs, ON::world_cs, l_toWorld));
  // At the initial zoom one model unit is one pixel: x = 1000 / 2 + 100 = 600 and y = 800 / 2 - 50
  // = 350.
  expectNear(l_toScreen * ON_3dPoint(100, 50, 0), ON_3dPoint(600, 350, 0));
  expectNear(l_toWorld * ON_3dPoint(600, 350, 0), ON_3dPoint(100, 50, 0));
  // Passing default-constructed settings is not the same as leaving the argument out: it is
  // refused instead of falling back to 297 x 210.
  EXPECT_EQ(CRhinoPageView::CreatePageView(doc(), L"Flat", ON_3dmPageSettings()), nullptr);
}

TEST_F(Layouts, LayoutTakesItsDetailsFromTheAnswerAndBecomesActive) {
  // Each pair of points in the answer is one detail, so four points make two. The answer serves
  // only the first _Layout that follows, which is why "Plain" ends up without details.
  ASSERT_EQ(run("@answer layout detail 10,10 150,200 160,10 287,100\n-_Layout \"Iso\"\n"
                "-_Layout Plain\n")
                .exitCode,
            0);
  const std::vector<CRhinoPageView*> l_pages = pages(doc());
  ASSERT_EQ(l_pages.size(), 2u);
  const std::vector<CRhinoDetailViewObject*> l_details = details(*l_pages[0]);
  ASSERT_EQ(l_details.size(), 2u);
  EXPECT_EQ(l_details[1]->Corner0().x, 160);
  EXPECT_EQ(l_details[1]->Corner1().y, 100);
  EXPECT_EQ(l_details[0]->Viewport().ParentView(), l_pages[0]);
  EXPECT_TRUE(details(*l_pages[1]).empty());
  EXPECT_EQ(RhinoApp().ActiveView(), l_pages[1]);
  // Closing the active page makes "Top" active again.
  doc().CloseRhinoView(l_pages[1]);
  EXPECT_EQ(RhinoApp().ActiveView(), &pf::activeView());
}

TEST_F(Layouts, ALayoutAnswerWithoutAreaOrPairsIsRefused) {
  // The two corners share x = 10, so the detail has no area. The command fails as a whole and
  // leaves no empty page behind.
  pf::RunResult l_result = run("@answer layout detail 10,10 10,200\n-_Layout \"Iso\"\n");
  EXPECT_EQ(l_result.exitCode, 6);
  EXPECT_TRUE(pages(doc()).empty());
  // A lone corner gives a different exit code even though the script runs no command: the answer
  // line itself is rejected.
  EXPECT_EQ(run("@answer layout detail 10,10\n").exitCode, 2);
}

TEST_F(Layouts, PagesAndDetailsSurviveSaveAndOpenAndImportLayoutTakesTheFirst) {
  const std::string l_path = temporaryFolder() + "/layouts.3dm";
  ASSERT_EQ(run("@answer layout detail 10,10 150,200\n-_Layout \"First\"\n-_Layout Second\n"
                "-_Save \"" +
                l_path + "\"\n")
                .exitCode,
            0);
  ON_Viewport l_vp;
  l_vp.SetCameraDirection(ON_3dVector(-1, -1, -1));
  l_vp.SetCameraUp(ON_3dVector(0, 0, 1));
  l_vp.SetTarget(ON_3dPoint(3, 4, 5));
  l_vp.SetScale(0.25);
  ASSERT_TRUE(details(*pages(doc())[0])[0]->Viewport().SetVP(l_vp, true));
  // The camera was changed directly on the viewport after the first save, so the file must be
  // written again before it can be compared with the document.
  ASSERT_EQ(run("-_Save \"" + l_path + "\"\n").exitCode, 0);
  const pf::testing::DocumentSnapshot l_saved(doc());
  // The expected text is spelled out because the comparison after opening would also succeed if
  // both snapshots left the details out.
  EXPECT_NE(l_saved.text().find("page \"First\" 297x210\n    detail 10,10 150,200 target (3,4,5)"),
            std::string::npos)
      << l_saved;

  ASSERT_EQ(run("-_Open \"" + l_path + "\"\n").exitCode, 0);
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_saved);

  host().newDocument();
  // "Own" takes index 0, so the imported page must be at index 1. The file holds "First" and
  // "Second", and a total of two pages proves that only one was imported.
  ASSERT_EQ(run("-_Layout Own\n@answer file \"" + l_path + "\"\n-_ImportLayout\n").exitCode, 0);
  const std::vector<CRhinoPageView*> l_pages = pages(doc());
  ASSERT_EQ(l_pages.size(), 2u);
  EXPECT_EQ(std::wstring(l_pages[1]->MainViewport().Name().Array()), L"First");
  ASSERT_EQ(details(*l_pages[1]).size(), 1u);
  // Exact comparison is fine, as 0.25 has an exact binary representation.
  EXPECT_EQ(details(*l_pages[1])[0]->Viewport().VP().Scale(), 0.25);
  EXPECT_EQ(RhinoApp().ActiveView(), l_pages[1]);
}

TEST_F(Layouts, ImportLayoutFailsWithoutAFileOrALayoutInIt) {
  const std::string l_path = temporaryFolder() + "/plain.3dm";
  ASSERT_EQ(run("-_Save \"" + l_path + "\"\n").exitCode, 0);
  pf::RunResult l_result = run("@answer file \"" + l_path + "\"\n-_ImportLayout\n");
  EXPECT_EQ(l_result.exitCode, 6);
  EXPECT_EQ(recordsStartingWith("note \"ImportLayout: ").size(), 1u);
  EXPECT_EQ(run("-_ImportLayout\n").exitCode, 6);  // the dialog is cancelled
  EXPECT_TRUE(pages(doc()).empty());
}

TEST_F(Layouts, LayoutPropertiesRenamesTheActivePageOnly) {
  // No layout exists yet, so the active view is the model view and there is no page to rename.
  EXPECT_EQ(run("-_LayoutProperties _Title \"X\" _Enter\n").exitCode, 6);
  // B is active because it was created last. The doubled backslash in the C++ literal sends a
  // single backslash followed by 001, and the title must keep those characters as they are.
  ASSERT_EQ(
      run("-_Layout A\n-_Layout B\n-_LayoutProperties _Title \"Iso\\001_A\" _Enter\n").exitCode, 0);
  const std::vector<CRhinoPageView*> l_pages = pages(doc());
  EXPECT_EQ(std::wstring(l_pages[0]->MainViewport().Name().Array()), L"A");
  EXPECT_EQ(std::wstring(l_pages[1]->MainViewport().Name().Array()), L"Iso\\001_A");
}

TEST_F(Layouts, ZoomSelectedFitsTheActiveDetailWithAMargin) {
  ASSERT_EQ(run("@answer layout detail 0,0 220,110\n-_Layout Z\n").exitCode, 0);
  CRhinoPageView* l_page = pages(doc())[0];
  CRhinoDetailViewObject* l_detail = details(*l_page)[0];
  doc().AddPointObject(ON_3dPoint(0, 0, 0));
  doc().AddPointObject(ON_3dPoint(1000, 100, 40));
  // If this point were counted, the box would reach x = 5000 and the target would move to x =
  // 2500.
  doc().AddPointObject(ON_3dPoint(5000, 0, 0));  // not selected
  doc().SlotObject(0)->Select(true);
  doc().SlotObject(1)->Select(true);
  // On the page's own viewport Zoom refuses.
  EXPECT_EQ(run("-_Zoom _Selected\n").exitCode, 6);
  // Zoom works on the page's active viewport, so the detail has to be activated first.
  ASSERT_TRUE(l_page->SetActiveViewport(l_detail->Viewport()));
  ASSERT_EQ(run("-_Zoom _Selected\n").exitCode, 0);
  const ON_Viewport& l_vp = l_detail->Viewport().VP();
  // The centre of the box from (0,0,0) to (1000,100,40), depth included.
  EXPECT_EQ(l_vp.TargetPoint(), ON_3dPoint(500, 50, 20));
  // Seen from the top the box is 1000 x 100; the width decides: 220 / 1100.
  EXPECT_DOUBLE_EQ(l_vp.Scale(), 0.2);
  // Both selected points lie inside the detail's rectangle on the page.
  const ON_Xform l_map = modelToPage(*l_detail);
  for (int l_slot : {0, 1}) {
    const ON_3dPoint l_onPage =
        l_map * ON_3dPoint(doc().SlotObject(l_slot)->BoundingBox().Center());
    // With scale 0.2 and the detail centred at x = 110, the points land at 110 - 500 * 0.2 = 10
    // and 110 + 500 * 0.2 = 210, a margin of 10 mm on each side.
    EXPECT_GT(l_onPage.x, 0);
    EXPECT_LT(l_onPage.x, 220);
  }
  // A page accepts only its own viewports as active, so the model view's viewport is refused.
  EXPECT_FALSE(l_page->SetActiveViewport(pf::activeViewport()));
}

TEST_F(Layouts, AlignConcentricMovesEachCentreOntoThePoint) {
  CRhinoObject* l_circle = doc().AddCurveObject(ON_Circle(ON_3dPoint(5, 5, 0), 2.5));
  ON_TextEntity2 l_text;
  l_text.m_plane = ON_Plane(ON_3dPoint(1, 1, 1), ON_3dVector(0, 0, 1));
  l_text.SetTextValue(L"12");
  // The document takes over the object once AddObject succeeds, so it is not deleted here.
  auto* l_label = new CRhinoText();
  l_label->SetTextEntity(l_text);
  ASSERT_TRUE(doc().AddObject(l_label));
  CRhinoObject* l_other = doc().AddPointObject(ON_3dPoint(-4, 0, 0));
  ASSERT_NE(l_circle, nullptr);
  l_circle->Select(true);
  l_label->Select(true);
  ASSERT_EQ(run("-_Align _Concentric 10,20,0.5\n").exitCode, 0);
  // The geometry is read again through its slot, because a transform may put a new object there
  // and leave l_circle pointing at the old one.
  const auto* l_movedCircle = ON_ArcCurve::Cast(doc().SlotObject(0)->Geometry());
  ASSERT_NE(l_movedCircle, nullptr);
  EXPECT_EQ(l_movedCircle->m_arc.Center(), ON_3dPoint(10, 20, 0.5));
  EXPECT_EQ(static_cast<const CRhinoText*>(doc().SlotObject(1))->TextEntity()->m_plane.origin,
            ON_3dPoint(10, 20, 0.5));
  EXPECT_TRUE(doc().SlotObject(1)->IsSelected());
  // The same pointer in the slot shows that the unselected point was neither moved nor replaced.
  EXPECT_EQ(doc().SlotObject(2), l_other);
  ASSERT_EQ(run("_Undo\n").exitCode, 0);
  EXPECT_EQ(ON_ArcCurve::Cast(doc().SlotObject(0)->Geometry())->m_arc.Center(),
            ON_3dPoint(5, 5, 0));
}

TEST_F(Layouts, GroupPutsTheSelectionInANewGroupEachTime) {
  for (int l_i = 0; l_i < 3; ++l_i) doc().AddPointObject(ON_3dPoint(l_i, 0, 0));
  doc().SlotObject(0)->Select(true);
  doc().SlotObject(1)->Select(true);
  ASSERT_EQ(run("-_Group\n").exitCode, 0);
  doc().UnselectAll();
  doc().SlotObject(2)->Select(true);
  ASSERT_EQ(run("-_Group\n").exitCode, 0);
  // Copies the group indices of one slot, so that membership and the number of groups are checked
  // together. An object in no group gives an empty vector.
  auto groups = [this](int p_slot) {
    const ON_3dmObjectAttributes& l_a = doc().SlotObject(p_slot)->Attributes();
    return std::vector<int>(l_a.GroupList(), l_a.GroupList() + l_a.GroupCount());
  };
  EXPECT_EQ(groups(0), std::vector<int>{0});
  EXPECT_EQ(groups(1), std::vector<int>{0});
  // The second run makes group 1 instead of adding to group 0.
  EXPECT_EQ(groups(2), std::vector<int>{1});
  ASSERT_EQ(run("_Undo\n").exitCode, 0);
  // A single undo takes back the latest _Group, leaving the object in no group.
  EXPECT_TRUE(groups(2).empty());
  doc().UnselectAll();
  EXPECT_EQ(run("-_Group\n").exitCode, 0);  // nothing selected: nothing
}

}  // namespace
}  // namespace layouts_test
