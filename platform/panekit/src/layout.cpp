/*
 * Computes pane sizes from the bottom of the tree up and positions from the top down.
 * preferredSize() asks the children first and adds spacing and border; place() then splits the
 * rectangle it is given and calls place() on each child, until the items move their controls. All
 * rectangles, nested ones included, are in the managed window's client coordinates. The tree must
 * be built on existing windows, since items measure their controls when they are made. A resize of
 * a Dialog that is also a Mgr starts the placing again from the root.
 */
#include <panekit/layout.h>

#include <algorithm>
#include <stdexcept>

namespace gui {
namespace layout {

namespace {

bool grows(ResizeMode p_mode, Orientation p_along) {
  return (p_mode & (p_along == HORIZONTAL ? RESIZE_HOR : RESIZE_VER)) != 0;
}
bool alignsFar(ResizeMode p_mode) { return (p_mode & ALIGN_FAR) != 0; }

int along(CSize const& p_size, Orientation p_o) {
  return p_o == HORIZONTAL ? p_size.cx : p_size.cy;
}
int across(CSize const& p_size, Orientation p_o) {
  return p_o == HORIZONTAL ? p_size.cy : p_size.cx;
}

// A negative maximum means no limit, while 0 is a real limit and gives 0.
int clampMax(int p_value, int p_max) { return p_max < 0 ? p_value : std::min(p_value, p_max); }

}  // namespace

Mgr::PaneBase::~PaneBase() = default;

Mgr::Pane::Pane(Orientation p_orientation, ResizeMode p_mode, int p_border, int p_spacing,
                int p_topExtra)
    : PaneBase(p_mode),
      a_orientation(p_orientation),
      a_border(p_border),
      a_spacing(p_spacing),
      a_topExtra(p_topExtra) {}

// Null is refused here because preferredSize() and place() use the children unchecked. A pane must
// not be added to itself or to a pane below it, or both methods would recurse without end.
void Mgr::Pane::add(boost::shared_ptr<PaneBase> p_child) {
  if (!p_child) throw std::invalid_argument("layout: a null pane cannot be added");
  a_children.push_back(std::move(p_child));
}

// Sums the children along the pane and takes the largest across it. A vertical pane with border 5,
// spacing 3 and top extra 10 around children of 80x20 and 100x30 asks for 110 by 73: 100 + 10
// wide, 20 + 30 + 3 + 10 + 10 high.
CSize Mgr::Pane::preferredSize() const {
  int l_along = 0;
  int l_across = 0;
  for (auto const& l_child : a_children) {
    CSize l_size = l_child->preferredSize();
    l_along += along(l_size, a_orientation);
    l_across = std::max(l_across, across(l_size, a_orientation));
  }
  // The test also covers the empty pane, where the unsigned size() - 1 would wrap around.
  if (a_children.size() > 1) l_along += a_spacing * static_cast<int>(a_children.size() - 1);
  CSize l_size = a_orientation == HORIZONTAL ? CSize(l_along, l_across) : CSize(l_across, l_along);
  l_size.cx += 2 * a_border;
  l_size.cy += 2 * a_border + a_topExtra;
  return l_size;
}

void Mgr::Pane::place(CRect const& p_rect) {
  a_rect = p_rect;
  CRect l_inner(p_rect.left + a_border, p_rect.top + a_border + a_topExtra, p_rect.right - a_border,
                p_rect.bottom - a_border);
  Orientation l_o = a_orientation;
  int l_room = l_o == HORIZONTAL ? l_inner.Width() : l_inner.Height();
  int l_roomAcross = l_o == HORIZONTAL ? l_inner.Height() : l_inner.Width();
  std::vector<int> l_sizes;
  int l_used = 0;
  int l_growers = 0;
  for (auto const& l_child : a_children) {
    l_sizes.push_back(along(l_child->preferredSize(), l_o));
    l_used += l_sizes.back();
    if (grows(l_child->mode(), l_o)) ++l_growers;
  }
  if (a_children.size() > 1) l_used += a_spacing * static_cast<int>(a_children.size() - 1);
  // When the room is too small this is negative and neither branch below runs: the children keep
  // their preferred sizes and run past the pane's end.
  int l_extra = l_room - l_used;
  int l_start = 0;
  if (l_extra > 0 && l_growers > 0) {
    int l_share = l_extra / l_growers;
    int l_left = l_extra - l_share * l_growers;
    for (std::size_t l_i = 0; l_i < a_children.size(); ++l_i)
      if (grows(a_children[l_i]->mode(), l_o)) {
        // l_growers counts down so that the last grower takes the remainder of the division: 10
        // extra pixels over three growers are shared out as 3, 3 and 4.
        l_sizes[l_i] += l_share + (--l_growers == 0 ? l_left : 0);
      }
  } else if (l_extra > 0 && alignsFar(a_mode)) {
    l_start = l_extra;
  }
  int l_pos = l_start;
  for (std::size_t l_i = 0; l_i < a_children.size(); ++l_i) {
    PaneBase& l_child = *a_children[l_i];
    CSize l_pref = l_child.preferredSize();
    CSize l_max = l_child.maximumSize();
    int l_slot = l_sizes[l_i];
    // A child capped by its maximum still owns its whole slot, and the unused part is not offered
    // to the others. With a slot of 100 and a maximum of 60, it sits at offset 0, or at 40 when it
    // aligns far.
    int l_size = clampMax(l_slot, along(l_max, l_o));
    int l_offset = alignsFar(l_child.mode()) ? l_slot - l_size : 0;
    int l_cross = across(l_pref, l_o);
    if (grows(l_child.mode(), l_o == HORIZONTAL ? VERTICAL : HORIZONTAL))
      l_cross = std::max(l_cross, clampMax(l_roomAcross, across(l_max, l_o)));
    // Never below 0, so a child larger than the room starts at the inner edge instead of before
    // it.
    int l_crossOffset = alignsFar(l_child.mode()) ? std::max(0, l_roomAcross - l_cross) : 0;
    CRect l_rect =
        l_o == HORIZONTAL
            ? CRect(l_inner.left + l_pos + l_offset, l_inner.top + l_crossOffset,
                    l_inner.left + l_pos + l_offset + l_size, l_inner.top + l_crossOffset + l_cross)
            : CRect(l_inner.left + l_crossOffset, l_inner.top + l_pos + l_offset,
                    l_inner.left + l_crossOffset + l_cross,
                    l_inner.top + l_pos + l_offset + l_size);
    l_child.place(l_rect);
    // Advances by the slot, not by the clamped size, so a capped child does not pull the next ones
    // forward.
    l_pos += l_slot + a_spacing;
  }
}

Mgr::CtrlPane::CtrlPane(HWND p_control, Orientation p_orientation, ResizeMode p_mode, int p_border,
                        int p_spacing, int p_topExtra, int p_minWidth)
    : Pane(p_orientation, p_mode, p_border, p_spacing, p_topExtra),
      a_control(p_control),
      a_minWidth(p_minWidth) {}

CSize Mgr::CtrlPane::preferredSize() const {
  CSize l_size = Pane::preferredSize();
  l_size.cx = std::max(l_size.cx, a_minWidth);
  return l_size;
}

void Mgr::CtrlPane::place(CRect const& p_rect) {
  ::MoveWindow(a_control, p_rect.left, p_rect.top, p_rect.Width(), p_rect.Height(), TRUE);
  // The children get the same coordinates as the surrounding control, not ones relative to it, so
  // they are placed as its siblings.
  Pane::place(p_rect);
}

Mgr::Item::Item(HWND p_control, ResizeMode p_mode, Size const& p_min, Size const& p_max)
    : PaneBase(p_mode), a_control(p_control), a_min(p_min), a_max(p_max) {
  RECT l_rect;
  if (!::GetWindowRect(p_control, &l_rect))
    throw std::invalid_argument("layout: an item needs a control that has a window");
  // Measured once: later moves by place() do not change it, so a control that has grown does not
  // ask for more at the next layout.
  a_natural = CSize(l_rect.right - l_rect.left, l_rect.bottom - l_rect.top);
}

CSize Mgr::Item::preferredSize() const {
  int l_cx = std::max(a_natural.cx, a_min.cx);
  int l_cy = std::max(a_natural.cy, a_min.cy);
  // The maximum is applied last and wins over a larger minimum: a minimum of 50 with a maximum of
  // 40 gives 40. A minimum of -1 has no effect.
  return CSize(clampMax(l_cx, a_max.cx), clampMax(l_cy, a_max.cy));
}

void Mgr::Item::place(CRect const& p_rect) {
  a_rect = p_rect;
  ::MoveWindow(a_control, p_rect.left, p_rect.top, p_rect.Width(), p_rect.Height(), TRUE);
}

Mgr::Mgr() = default;
Mgr::~Mgr() = default;

boost::shared_ptr<Mgr::Pane> Mgr::CreateRoot(Orientation p_orientation, int p_border,
                                             int p_spacing) {
  // The manager lets go of an earlier root here, but callers that still hold it keep it alive.
  a_root = boost::shared_ptr<Pane>(new Pane(p_orientation, RESIZE_BOTH, p_border, p_spacing, 0));
  return a_root;
}

boost::shared_ptr<Mgr::Pane> Mgr::pane(Orientation p_orientation, ResizeMode p_mode, int p_border,
                                       int p_spacing, int p_topExtra) {
  return boost::shared_ptr<Pane>(new Pane(p_orientation, p_mode, p_border, p_spacing, p_topExtra));
}

boost::shared_ptr<Mgr::Pane> Mgr::paneCtrl(CWnd* p_control, Orientation p_orientation,
                                           ResizeMode p_mode, int p_border, int p_spacing,
                                           int p_topExtra, int p_minWidth) {
  if (!p_control || !p_control->m_hWnd)
    throw std::invalid_argument("layout: a control pane needs a control that has a window");
  return boost::shared_ptr<Pane>(new CtrlPane(p_control->m_hWnd, p_orientation, p_mode, p_border,
                                              p_spacing, p_topExtra, p_minWidth));
}

boost::shared_ptr<Mgr::PaneBase> Mgr::item(CWnd* p_control, ResizeMode p_mode, Size const& p_min,
                                           Size const& p_max) {
  if (!p_control || !p_control->m_hWnd)
    throw std::invalid_argument("layout: an item needs a control that has a window");
  return boost::shared_ptr<PaneBase>(new Item(p_control->m_hWnd, p_mode, p_min, p_max));
}

CWnd* Mgr::managedWindow() {
  // A cast across to the other base, which succeeds only when the object derives from CWnd as
  // well. It fails while Mgr's own constructor runs, because the derived object does not exist
  // yet.
  CWnd* l_window = dynamic_cast<CWnd*>(this);
  if (!l_window || !l_window->m_hWnd)
    throw std::logic_error("layout: the manager has no window to lay out");
  return l_window;
}

CRect Mgr::GetRect() {
  CRect l_rect;
  managedWindow()->GetClientRect(&l_rect);
  return l_rect;
}

void Mgr::UpdateLayout() {
  if (!a_root) return;
  CWnd* l_window = managedWindow();
  CSize l_size = a_root->preferredSize();
  l_window->SetWindowPos(nullptr, 0, 0, l_size.cx, l_size.cy, SWP_NOMOVE | SWP_NOZORDER);
  // The rectangle is read after the resize, so the panes get the client area the window now has.
  Layout(GetRect());
}

void Mgr::UpdateLayout(boost::shared_ptr<Pane> p_pane) {
  // Reuses the rectangle of the pane's last place(), so children added since then are arranged
  // without moving its siblings.
  if (p_pane) p_pane->place(p_pane->rect());
}

void Mgr::Layout(CRect const& p_rect) {
  if (a_root) a_root->place(p_rect);
}

// Returning the left pane makes root << a << b append both a and b to root, in that order. The
// left pane must not be null.
boost::shared_ptr<Mgr::Pane> operator<<(boost::shared_ptr<Mgr::Pane> p_pane,
                                        boost::shared_ptr<Mgr::PaneBase> p_item) {
  p_pane->add(std::move(p_item));
  return p_pane;
}

boost::shared_ptr<Mgr::Pane> operator<<(boost::shared_ptr<Mgr::Pane> p_pane,
                                        boost::shared_ptr<Mgr::Pane> p_child) {
  p_pane->add(std::move(p_child));
  return p_pane;
}

BEGIN_MESSAGE_MAP(Dialog, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

Dialog::Dialog(LPCTSTR p_templateName, bool p_sizeGrip)
    : CDialog(p_templateName), a_sizeGrip(p_sizeGrip) {}

Dialog::~Dialog() = default;

BOOL Dialog::OnInitDialog() { return CDialog::OnInitDialog(); }

void Dialog::OnSize(UINT, int p_cx, int p_cy) {
  // Does nothing for a dialog that is not a Mgr, and Layout ignores sizes that arrive before a
  // root pane exists.
  if (Mgr* l_mgr = dynamic_cast<Mgr*>(this)) l_mgr->Layout(CRect(0, 0, p_cx, p_cy));
}

}  // namespace layout
}  // namespace gui
