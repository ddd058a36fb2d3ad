// Views, page views, draw callbacks and the redraw frame, through the real host.
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Views = pf::testing::HostTest;

// Draws one circle per standard view, in green with thickness 5, restoring the viewport's colour
// and thickness; nothing in a page view or a viewport of no view.
class CircleCallback : public CRhinoDrawCallback {
 public:
  void DrawMiddleground(CRhinoViewport& p_viewport, CRhinoDoc& p_doc) override {
    // Noted before the early return, so the list counts calls for page views too, where nothing is
    // drawn.
    a_docs.push_back(&p_doc);
    CRhinoView* l_view = p_viewport.ParentView();
    if (!l_view || dynamic_cast<CRhinoPageView*>(l_view)) return;
    CRhinoDisplayPipeline& l_pipeline = *p_viewport.DisplayPipeline();
    // The colour belongs to the viewport and the thickness to its pipeline, and both outlive this
    // call. They are saved here and put back below so that later drawing is not affected.
    const ON_Color l_color = p_viewport.DrawColor();
    const int l_thickness = l_pipeline.CurveThickness();
    l_pipeline.SetCurveThickness(5);
    p_viewport.SetDrawColor(ON_Color(0, 127, 0));
    p_viewport.DrawCircle(ON_Circle(ON_3dPoint(1, -2, 0.5), 4));
    p_viewport.SetDrawColor(l_color);
    l_pipeline.SetCurveThickness(l_thickness);
  }
  // One entry per call, in call order; the documents are not owned.
  std::vector<CRhinoDoc*> a_docs;
};

// The draw log lines from the last "frame redraw" on.
std::vector<std::string> lastFrame(pf::Host& p_host) {
  const std::vector<std::string>& l_log = p_host.drawLog();
  // Stays at the end when no frame was drawn, which makes the result empty. Otherwise the loop
  // runs through the whole log and keeps the last match.
  auto l_at = l_log.end();
  for (auto l_it = l_log.begin(); l_it != l_log.end(); ++l_it)
    if (*l_it == "frame redraw") l_at = l_it;
  return std::vector<std::string>(l_at, l_log.end());
}

// The names of the listed views in list order, copied so that they stay valid after a view is
// closed. It also checks that the returned count agrees with the list.
std::vector<std::wstring> viewNames(const CRhinoDoc& p_doc, bool p_standard, bool p_page) {
  ON_SimpleArray<CRhinoView*> l_views;
  const int l_count = p_doc.GetViewList(l_views, p_standard, p_page);
  EXPECT_EQ(l_count, l_views.Count());
  std::vector<std::wstring> l_names;
  for (int l_i = 0; l_i < l_views.Count(); ++l_i)
    l_names.emplace_back(l_views[l_i]->ActiveViewport().Name().Array());
  return l_names;
}

TEST_F(Views, RedrawCallsEachCallbackOncePerViewInsideTheFrame) {
  ASSERT_EQ(run("-_Layout \"Sheet 1\"\n").exitCode, 0);
  CircleCallback l_callback;
  CRhinoView::AddDrawCallback(&l_callback);
  CRhinoView::AddDrawCallback(&l_callback);  // once only
  doc().Redraw();
  // The callback is a local object, so it must be taken off the list before it goes out of scope.
  CRhinoView::RemoveDrawCallback(&l_callback);
  EXPECT_EQ(
      lastFrame(host()),
      (std::vector<std::string>{"frame redraw", "view \"Top\"", "thickness 5",
                                "circle 1,-2,0.5 normal 0,0,1 radius 4 color 0x007F00 thickness 5",
                                "thickness 1", "view \"Sheet 1\" page"}));
  // Two calls for two views, although the callback was added twice: one for Top and one for the
  // sheet.
  EXPECT_EQ(l_callback.a_docs, (std::vector<CRhinoDoc*>{&doc(), &doc()}));
  // Both settings are back at the values they had before the callback changed them.
  EXPECT_EQ(pf::activeViewport().DrawColor(), ON_Color());
  EXPECT_EQ(pf::activeViewport().DisplayPipeline()->CurveThickness(), 1);

  // Removed: the frame holds the views only.
  doc().Redraw();
  EXPECT_EQ(lastFrame(host()),
            (std::vector<std::string>{"frame redraw", "view \"Top\"", "view \"Sheet 1\" page"}));
  EXPECT_EQ(l_callback.a_docs.size(), 2u);
}

TEST_F(Views, NothingIsDrawnWhileDrawingIsOff) {
  CircleCallback l_callback;
  CRhinoView::AddDrawCallback(&l_callback);
  // The switch is shared by all views, so the previous state is put back for the tests that
  // follow.
  const bool l_previous = CRhinoView::EnableDrawing(false);
  doc().Redraw();
  CRhinoView::EnableDrawing(l_previous);
  CRhinoView::RemoveDrawCallback(&l_callback);
  // Not even the line that opens a frame is logged.
  EXPECT_TRUE(host().drawLog().empty());
  EXPECT_TRUE(l_callback.a_docs.empty());
}

TEST_F(Views, AnExceptionOfACallbackIsAHostErrorAndTheFrameGoesOn) {
  struct Throwing : CRhinoDrawCallback {
    void DrawMiddleground(CRhinoViewport&, CRhinoDoc&) override { throw std::runtime_error("x"); }
  } l_throwing;
  CircleCallback l_circles;
  // Added first, so the circles are reached only if the frame goes on after the exception.
  CRhinoView::AddDrawCallback(&l_throwing);
  CRhinoView::AddDrawCallback(&l_circles);
  doc().Redraw();
  CRhinoView::RemoveDrawCallback(&l_throwing);
  CRhinoView::RemoveDrawCallback(&l_circles);
  EXPECT_EQ(l_circles.a_docs.size(), 1u);
  // One record, because Top is the only view and the throwing callback is called once for it.
  EXPECT_EQ(recordsStartingWith("host-error").size(), 1u);
}

TEST_F(Views, ViewportsKnowTheirView) {
  CRhinoViewport& l_top = pf::activeView().ActiveViewport();
  EXPECT_EQ(&l_top, &pf::activeViewport());
  EXPECT_EQ(l_top.ParentView(), &pf::activeView());
  EXPECT_EQ(dynamic_cast<CRhinoPageView*>(l_top.ParentView()), nullptr);

  CRhinoPageView* l_page = CRhinoPageView::CreatePageView(doc(), L"A3");
  ASSERT_NE(l_page, nullptr);
  EXPECT_EQ(l_page->MainViewport().ParentView(), l_page);
  EXPECT_EQ(std::wstring(l_page->MainViewport().Name().Array()), L"A3");
  EXPECT_EQ(&l_page->Document(), &doc());
  // A page must have a name; an empty one creates nothing.
  EXPECT_EQ(CRhinoPageView::CreatePageView(doc(), L""), nullptr);

  // A viewport made on its own belongs to no view, the case in which CircleCallback draws nothing.
  CRhinoViewport l_alone;
  EXPECT_EQ(l_alone.ParentView(), nullptr);
}

TEST_F(Views, PagesAreListedAfterTheStandardViewAndClosedOneByOne) {
  ASSERT_EQ(run("-_Layout \"B\"\n-_Layout A\n").exitCode, 0);
  // Pages keep the order in which they were made: B comes before A.
  EXPECT_EQ(viewNames(doc(), true, true), (std::vector<std::wstring>{L"Top", L"B", L"A"}));
  EXPECT_EQ(viewNames(doc(), false, true), (std::vector<std::wstring>{L"B", L"A"}));
  EXPECT_EQ(viewNames(doc(), true, false), (std::vector<std::wstring>{L"Top"}));
  EXPECT_TRUE(viewNames(doc(), false, false).empty());

  ON_SimpleArray<CRhinoView*> l_pages;
  doc().GetViewList(l_pages, false, true);
  // The standard view cannot be closed, and null is refused without harm.
  EXPECT_FALSE(doc().CloseRhinoView(&pf::activeView()));
  EXPECT_FALSE(doc().CloseRhinoView(nullptr));
  EXPECT_TRUE(doc().CloseRhinoView(l_pages[0]));
  EXPECT_EQ(viewNames(doc(), true, true), (std::vector<std::wstring>{L"Top", L"A"}));

  // A new document has no pages.
  host().newDocument();
  EXPECT_EQ(viewNames(doc(), true, true), (std::vector<std::wstring>{L"Top"}));
}

TEST_F(Views, LayoutNeedsAName) {
  // The name is given but empty, so the command fails with 6 and adds no page.
  pf::RunResult l_result = run("-_Layout \"\"\n");
  EXPECT_EQ(l_result.exitCode, 6);
  EXPECT_TRUE(viewNames(doc(), false, true).empty());
  EXPECT_EQ(run("-_Layout\n").exitCode, 6);  // end of input cancels
}

TEST_F(Views, TheRunningObjectGetterIsKnownToItsDocument) {
  // Looks at the document at the moment a token arrives, which is while GetObjects is still
  // running, and then lets the base class handle the token as usual.
  struct Getter : CRhinoGetObject {
    result acceptToken(const std::wstring& p_token) override {
      seen = pf::activeDocument()->InGetObject();
      return CRhinoGetObject::acceptToken(p_token);
    }
    CRhinoGetObject* seen = nullptr;
  };
  class Picking : public CRhinoCommand {
   public:
    ON_UUID CommandUUID() override { return ON_nil_uuid; }
    wchar_t const* EnglishCommandName() override { return L"ViewsPick"; }
    result RunCommand(CRhinoCommandContext const&) override {
      inside = &getter;
      // Waits for exactly one object, which the pick in the script supplies.
      getter.GetObjects(1, 1);
      return success;
    }
    Getter getter;
    CRhinoGetObject* inside = nullptr;
  } l_command;
  // Gives "<pick last>" an object to find.
  doc().AddPointObject(ON_3dPoint(0, 0, 0));
  EXPECT_EQ(doc().InGetObject(), nullptr);
  ASSERT_EQ(run("-ViewsPick <pick last>\n").exitCode, 0);
  EXPECT_EQ(l_command.getter.seen, &l_command.getter);
  // The document forgets the getter once it has finished, so no pointer to it is left behind.
  EXPECT_EQ(doc().InGetObject(), nullptr);
}

}  // namespace
