#pragma once
// Views of the host: the drawing switch, the standard view, page views and draw callbacks.
//
// Drawing is one switch for the whole host (not per view), on at start. The headless host has
// its standard view "Top" open at all times; every getter works in it. A document also has its
// page views (layouts), in creation order, each with a main viewport named after the page.
//
// With drawing on, CRhinoDoc::Redraw records a frame in the draw log:
//   frame redraw
//   view "Top"                 then each draw callback's DrawMiddleground(viewport, doc)
//   view "NAME" page           the same for each page view of the document
// The callbacks' viewport calls are recorded inside their view (viewport.h).
#include <platform/on.h>

#include <memory>
#include <vector>

class CRhinoDoc;
class CRhinoDrawCallback;
class CRhinoView;
class CRhinoViewport;

namespace pf {
// The standard view "Top".
CRhinoView& activeView();
// The frame of CRhinoDoc::Redraw: nothing while drawing is off.
void redrawFrame(CRhinoDoc& p_doc);
// The active viewport of the active view (CRhinoApp::ActiveView): "Top" or the page's chosen
// viewport. Typed points are read in its construction plane; Zoom fits it.
CRhinoViewport& currentViewport();
}  // namespace pf

class CRhinoView {
 public:
  CRhinoView(CRhinoView const&) = delete;
  CRhinoView& operator=(CRhinoView const&) = delete;
  virtual ~CRhinoView();

  // The viewport of the view: "Top" for the standard view; for a page view its main viewport
  // or the detail's viewport made active (CRhinoPageView::SetActiveViewport).
  CRhinoViewport& ActiveViewport() const { return *a_viewport; }

  // Sets the switch; returns its state from before the call.
  static bool EnableDrawing(bool p_enable = true);
  static bool DrawingEnabled();

  // Draw callbacks, called in the order they were added; adding one twice or removing one that
  // is absent does nothing.
  static void AddDrawCallback(CRhinoDrawCallback* p_callback);
  static void RemoveDrawCallback(CRhinoDrawCallback* p_callback);

 protected:
  // A view of the viewport (not owned); the viewport's parent becomes this view.
  explicit CRhinoView(CRhinoViewport& p_viewport);
  void setActiveViewport(CRhinoViewport& p_viewport) { a_viewport = &p_viewport; }

 private:
  friend CRhinoView& pf::activeView();
  CRhinoViewport* a_viewport;
};

class CRhinoPageView;

// A detail view of a page: a rectangle of the page (page millimetres, corner 0 the lower left,
// corner 1 the upper right) showing the model through its own orthographic viewport. It is
// owned by its page and lives as long as it; it is not an object of the document.
class CRhinoDetailViewObject {
 public:
  CRhinoDetailViewObject(CRhinoDetailViewObject const&) = delete;
  CRhinoDetailViewObject& operator=(CRhinoDetailViewObject const&) = delete;
  ~CRhinoDetailViewObject();

  CRhinoViewport& Viewport() const { return *a_viewport; }
  CRhinoPageView& PageView() const { return a_page; }
  const ON_2dPoint& Corner0() const { return a_corner0; }
  const ON_2dPoint& Corner1() const { return a_corner1; }

 private:
  friend class CRhinoPageView;
  CRhinoDetailViewObject(CRhinoPageView& p_page, const ON_2dPoint& p_corner0,
                         const ON_2dPoint& p_corner1);

  CRhinoPageView& a_page;
  ON_2dPoint a_corner0;
  ON_2dPoint a_corner1;
  std::unique_ptr<CRhinoViewport> a_viewport;
};

// A page view (layout) of a document; it lives until its document closes it
// (CRhinoDoc::CloseRhinoView) or is destroyed.
class CRhinoPageView : public CRhinoView {
 public:
  ~CRhinoPageView() override;

  // A new page view named p_name appended to the document's pages (plain form: the document
  // and the name), 297 x 210 mm or the given size, without details; null for an empty name or
  // a size that is not positive.
  static CRhinoPageView* CreatePageView(CRhinoDoc& p_doc, const wchar_t* p_name);
  static CRhinoPageView* CreatePageView(CRhinoDoc& p_doc, const wchar_t* p_name,
                                        const ON_3dmPageSettings& p_size);

  // The page's own viewport, named after the page; its page settings hold the page size.
  CRhinoViewport& MainViewport() const { return *a_main; }
  CRhinoDoc& Document() const { return a_doc; }

  // Renames the page (its main viewport); false for an empty name.
  bool SetPageName(const wchar_t* p_name);

  // Appends the page's details, in the order they were added; their count.
  int GetDetailViewObjects(ON_SimpleArray<CRhinoDetailViewObject*>& p_details) const;
  // A new detail on the rectangle of the two corners (page mm, any two opposite corners), its
  // viewport looking down world z at the origin, one page mm per model unit; null for a
  // rectangle without area.
  CRhinoDetailViewObject* AddDetailView(const ON_2dPoint& p_corner0, const ON_2dPoint& p_corner1);
  // Makes the main viewport or a detail's viewport the page's active one; false for any other.
  bool SetActiveViewport(CRhinoViewport& p_viewport);

 private:
  CRhinoPageView(CRhinoDoc& p_doc, std::unique_ptr<CRhinoViewport> p_viewport);

  CRhinoDoc& a_doc;
  std::unique_ptr<CRhinoViewport> a_main;
  std::vector<std::unique_ptr<CRhinoDetailViewObject>> a_details;
};

// What plug-ins draw into every view at each redraw.
class CRhinoDrawCallback {
 public:
  CRhinoDrawCallback() = default;
  CRhinoDrawCallback(CRhinoDrawCallback const&) = delete;
  CRhinoDrawCallback& operator=(CRhinoDrawCallback const&) = delete;
  virtual ~CRhinoDrawCallback() = default;

  // Called once per view of the frame, with the view's viewport and the redrawn document.
  virtual void DrawMiddleground(CRhinoViewport& p_viewport, CRhinoDoc& p_doc);
};
