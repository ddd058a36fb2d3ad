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

class CRhinoDoc;
class CRhinoDrawCallback;
class CRhinoView;
class CRhinoViewport;

namespace pf {
// The standard view "Top".
CRhinoView& activeView();
// The frame of CRhinoDoc::Redraw: nothing while drawing is off.
void redrawFrame(CRhinoDoc& p_doc);
}  // namespace pf

class CRhinoView {
 public:
  CRhinoView(CRhinoView const&) = delete;
  CRhinoView& operator=(CRhinoView const&) = delete;
  virtual ~CRhinoView();

  // The viewport of the view: "Top" for the standard view, a page's main viewport.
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

 private:
  friend CRhinoView& pf::activeView();
  CRhinoViewport* a_viewport;
};

// A page view (layout) of a document; it lives until its document closes it
// (CRhinoDoc::CloseRhinoView) or is destroyed.
class CRhinoPageView : public CRhinoView {
 public:
  ~CRhinoPageView() override;

  // A new page view named p_name appended to the document's pages (plain form: the document
  // and the name); null for an empty name.
  static CRhinoPageView* CreatePageView(CRhinoDoc& p_doc, const wchar_t* p_name);

  // The page's own viewport, named after the page.
  CRhinoViewport& MainViewport() const { return ActiveViewport(); }
  CRhinoDoc& Document() const { return a_doc; }

 private:
  CRhinoPageView(CRhinoDoc& p_doc, std::unique_ptr<CRhinoViewport> p_viewport);

  CRhinoDoc& a_doc;
  std::unique_ptr<CRhinoViewport> a_main;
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
