// Views: the drawing switch, the standard view, page views, draw callbacks and the redraw frame.
#include <platform/host/view.h>

#include "host_state.h"

#include <platform/host/doc.h>
#include <platform/host/events.h>
#include <platform/host/get.h>
#include <platform/host/viewport.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

// Created on first use, so a callback can register during static initialisation in any unit. The
// list holds plain pointers and owns none of them.
std::vector<CRhinoDrawCallback*>& drawCallbacks() {
  static std::vector<CRhinoDrawCallback*> s_callbacks;
  return s_callbacks;
}

// Negative zeros are written as 0.
void appendNumber(std::string& p_line, double p_value) {
  char l_buffer[32];
  // Adding 0.0 turns -0.0 into 0.0 and changes no other value. to_chars writes the shortest text
  // that reads back exactly, independent of the locale, and 32 characters are enough for any
  // double. It adds no terminator, hence the append by range.
  auto const l_end = std::to_chars(l_buffer, l_buffer + sizeof l_buffer, p_value + 0.0).ptr;
  p_line.append(l_buffer, l_end);
}

void appendPoint(std::string& p_line, double p_x, double p_y, double p_z) {
  appendNumber(p_line, p_x);
  p_line += ',';
  appendNumber(p_line, p_y);
  p_line += ',';
  appendNumber(p_line, p_z);
}

void appendColor(std::string& p_line, const ON_Color& p_color) {
  static const char s_digits[] = "0123456789ABCDEF";
  // Keeps the low 24 bits. The loop then writes six digits from the highest down, so 0xFF10 comes
  // out as "0x00FF10" with its leading zeros.
  const unsigned int l_value = static_cast<unsigned int>(p_color) & 0xFFFFFFu;
  p_line += "0x";
  for (int l_shift = 20; l_shift >= 0; l_shift -= 4)
    p_line += s_digits[(l_value >> l_shift) & 0xFu];
}

// The line of p_text() when the draw log is kept.
template <class Text>
void drawLog(Text&& p_text) {
  // p_text is called only when there is a log, so building the text costs nothing otherwise.
  if (pf::Session* l_session = pf::HostState::get().drawLog())
    l_session->log(pf::Session::Log::Draw, std::string(p_text()));
}

}  // namespace

// ---- Views ----

CRhinoView::CRhinoView(CRhinoViewport& p_viewport) : a_viewport(&p_viewport) {
  // Links the viewport back to its view; the viewport must outlive the view's use of it.
  p_viewport.a_parent = this;
}

// A page's viewport dies with it; the standard view is never destroyed.
CRhinoView::~CRhinoView() = default;

// The switch is shared by the whole host, not kept per view. Returning the former state lets a
// caller restore it, which keeps nested uses correct.
bool CRhinoView::EnableDrawing(bool p_enable) {
  bool& l_enabled = pf::HostState::get().drawingEnabled;
  const bool l_previous = l_enabled;
  l_enabled = p_enable;
  return l_previous;
}

bool CRhinoView::DrawingEnabled() { return pf::HostState::get().drawingEnabled; }

// Null and repeated registrations are ignored, so a callback runs once per view and a single
// removal is enough.
void CRhinoView::AddDrawCallback(CRhinoDrawCallback* p_callback) {
  std::vector<CRhinoDrawCallback*>& l_callbacks = drawCallbacks();
  if (p_callback &&
      std::find(l_callbacks.begin(), l_callbacks.end(), p_callback) == l_callbacks.end())
    l_callbacks.push_back(p_callback);
}

// Must happen before the callback is destroyed, as the list would otherwise keep a dangling
// pointer. An unregistered pointer changes nothing.
void CRhinoView::RemoveDrawCallback(CRhinoDrawCallback* p_callback) {
  std::vector<CRhinoDrawCallback*>& l_callbacks = drawCallbacks();
  l_callbacks.erase(std::remove(l_callbacks.begin(), l_callbacks.end(), p_callback),
                    l_callbacks.end());
}

void CRhinoDrawCallback::DrawMiddleground(CRhinoViewport&, CRhinoDoc&) {}

// ---- Page views ----

CRhinoPageView::CRhinoPageView(CRhinoDoc& p_doc, std::unique_ptr<CRhinoViewport> p_viewport)
    : CRhinoView(*p_viewport), a_doc(p_doc), a_main(std::move(p_viewport)) {}

// The host falls back to "Top" when its active view goes.
CRhinoPageView::~CRhinoPageView() {
  pf::HostState& l_state = pf::HostState::get();
  // Without this the host would keep a pointer to a destroyed page; with null, currentViewport
  // uses the standard view's viewport.
  if (l_state.activeView == this) l_state.activeView = nullptr;
}

// Uses A4 landscape, 297 by 210 mm, when no size is given.
CRhinoPageView* CRhinoPageView::CreatePageView(CRhinoDoc& p_doc, const wchar_t* p_name) {
  ON_3dmPageSettings l_size;
  l_size.m_width_mm = 297.0;
  l_size.m_height_mm = 210.0;
  return CreatePageView(p_doc, p_name, l_size);
}

CRhinoPageView* CRhinoPageView::CreatePageView(CRhinoDoc& p_doc, const wchar_t* p_name,
                                               const ON_3dmPageSettings& p_size) {
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!p_name || !*p_name || !(p_size.m_width_mm > 0.0) || !(p_size.m_height_mm > 0.0))
    return nullptr;
  auto l_viewport = std::make_unique<CRhinoViewport>();
  l_viewport->a_name = p_name;
  l_viewport->a_pageSettings = p_size;
  std::unique_ptr<CRhinoPageView> l_page(new CRhinoPageView(p_doc, std::move(l_viewport)));
  // The document owns the page. The returned pointer holds until the page is removed, for example
  // by CloseRhinoView.
  p_doc.a_pages.push_back(std::move(l_page));
  return p_doc.a_pages.back().get();
}

bool CRhinoPageView::SetPageName(const wchar_t* p_name) {
  if (!p_name || !*p_name) return false;
  a_main->a_name = p_name;
  return true;
}

// Appends without clearing p_details; the result counts this page's details, not the length of the
// array.
int CRhinoPageView::GetDetailViewObjects(ON_SimpleArray<CRhinoDetailViewObject*>& p_details) const {
  for (const auto& l_detail : a_details) p_details.Append(l_detail.get());
  return static_cast<int>(a_details.size());
}

CRhinoDetailViewObject* CRhinoPageView::AddDetailView(const ON_2dPoint& p_corner0,
                                                      const ON_2dPoint& p_corner1) {
  // The corners may come in any order: (5, 1) and (2, 8) become low (2, 1) and high (5, 8). A
  // rectangle without width or height gives null.
  const ON_2dPoint l_low(std::min(p_corner0.x, p_corner1.x), std::min(p_corner0.y, p_corner1.y));
  const ON_2dPoint l_high(std::max(p_corner0.x, p_corner1.x), std::max(p_corner0.y, p_corner1.y));
  if (!(l_high.x > l_low.x) || !(l_high.y > l_low.y)) return nullptr;
  a_details.push_back(
      std::unique_ptr<CRhinoDetailViewObject>(new CRhinoDetailViewObject(*this, l_low, l_high)));
  return a_details.back().get();
}

bool CRhinoPageView::SetActiveViewport(CRhinoViewport& p_viewport) {
  // Viewports are compared by address, so only this page's main viewport or one of its details
  // qualifies. For any other the active viewport stays as it was.
  const bool l_ours =
      &p_viewport == a_main.get() ||
      std::any_of(a_details.begin(), a_details.end(), [&p_viewport](const auto& p_detail) {
        return p_detail->a_viewport.get() == &p_viewport;
      });
  if (!l_ours) return false;
  setActiveViewport(p_viewport);
  return true;
}

CRhinoDetailViewObject::CRhinoDetailViewObject(CRhinoPageView& p_page, const ON_2dPoint& p_corner0,
                                               const ON_2dPoint& p_corner1)
    : a_page(p_page),
      a_corner0(p_corner0),
      a_corner1(p_corner1),
      a_viewport(std::make_unique<CRhinoViewport>()) {
  a_viewport->a_name = p_page.MainViewport().Name();
  // These back links lead from the viewport to its page and its detail. They are plain pointers,
  // valid as long as the detail keeps its address, which its unique_ptr in a_details ensures.
  a_viewport->a_parent = &p_page;
  a_viewport->a_detail = this;
}

CRhinoDetailViewObject::~CRhinoDetailViewObject() = default;

// Appends the standard view first, then the pages in the order of a_pages. The count covers only
// what this call added.
int CRhinoDoc::GetViewList(ON_SimpleArray<CRhinoView*>& p_views, bool p_standard,
                           bool p_page) const {
  int l_count = 0;
  if (p_standard) {
    p_views.Append(&pf::activeView());
    ++l_count;
  }
  if (p_page)
    for (const auto& l_page : a_pages) {
      p_views.Append(l_page.get());
      ++l_count;
    }
  return l_count;
}

bool CRhinoDoc::CloseRhinoView(CRhinoView* p_view) {
  auto l_it = std::find_if(a_pages.begin(), a_pages.end(),
                           [p_view](const auto& p_page) { return p_page.get() == p_view; });
  if (!p_view || l_it == a_pages.end()) return false;
  // Erasing destroys the page, so p_view is dangling afterwards. The standard view is not in
  // a_pages and therefore cannot be closed here.
  a_pages.erase(l_it);
  return true;
}

// Only the active document reports a running getter; when several run, it is the last in the list.
CRhinoGetObject* CRhinoDoc::InGetObject() const {
  const pf::HostState& l_state = pf::HostState::get();
  if (l_state.activeDocument != this || l_state.runningGetObjects.empty()) return nullptr;
  return l_state.runningGetObjects.back();
}

// ---- Viewports ----

void CRhinoViewport::DrawCircle(const ON_Circle& p_circle) {
  // Checked first, so that no text is built when no draw log is kept. A line reads like "circle
  // 0,0,0 normal 0,0,1 radius 5 color 0x00FF00 thickness 1".
  pf::Session* const l_session = pf::HostState::get().drawLog();
  if (!l_session) return;
  std::string l_line;
  l_line.reserve(128);
  l_line += "circle ";
  const ON_Plane& l_plane = p_circle.plane;
  appendPoint(l_line, l_plane.origin.x, l_plane.origin.y, l_plane.origin.z);
  l_line += " normal ";
  appendPoint(l_line, l_plane.zaxis.x, l_plane.zaxis.y, l_plane.zaxis.z);
  l_line += " radius ";
  appendNumber(l_line, p_circle.radius);
  l_line += " color ";
  appendColor(l_line, a_drawColor);
  l_line += " thickness ";
  l_line += std::to_string(a_pipeline->CurveThickness());
  l_session->log(pf::Session::Log::Draw, std::move(l_line));
}

namespace pf {

// Allocated once and never deleted, so it stays usable while other static objects are destroyed at
// exit.
CRhinoViewport& activeViewport() {
  static CRhinoViewport* s_viewport = new CRhinoViewport;
  return *s_viewport;
}

// The first call also makes this view the parent of the standard viewport.
CRhinoView& activeView() {
  static CRhinoView* s_view = new CRhinoView(activeViewport());
  return *s_view;
}

CRhinoViewport& currentViewport() {
  CRhinoView* l_view = pf::HostState::get().activeView;
  return l_view ? l_view->ActiveViewport() : activeViewport();
}

// Logs the frame, then goes through the standard view and the pages and runs the callbacks for
// each. Two views and three callbacks make six calls, grouped by view. With drawing disabled the
// frame is dropped, not postponed.
void redrawFrame(CRhinoDoc& p_doc) {
  if (!CRhinoView::DrawingEnabled()) return;
  ON_SimpleArray<CRhinoView*> l_views;
  p_doc.GetViewList(l_views, true, true);
  drawLog([] { return "frame redraw"; });
  // A callback that adds or removes callbacks changes the next frame only.
  const std::vector<CRhinoDrawCallback*> l_callbacks = drawCallbacks();
  for (int l_i = 0; l_i < l_views.Count(); ++l_i) {
    CRhinoView* l_view = l_views[l_i];
    // A page is drawn through its main viewport, whichever of its viewports is active.
    auto* l_page = dynamic_cast<CRhinoPageView*>(l_view);
    CRhinoViewport& l_viewport = l_page ? l_page->MainViewport() : l_view->ActiveViewport();
    drawLog([&] {
      return "view " + quoted(std::wstring(l_viewport.Name().Array())) + (l_page ? " page" : "");
    });
    for (CRhinoDrawCallback* l_callback : l_callbacks)
      guardedCall("DrawMiddleground", [&] { l_callback->DrawMiddleground(l_viewport, p_doc); });
  }
}

}  // namespace pf
