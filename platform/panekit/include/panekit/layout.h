#pragma once
// Pane layout: a dialog's controls are placed by a tree of panes. A pane lays its children out
// in insertion order, along its orientation (1 vertical, 0 horizontal), inside its border and
// with its spacing between children. An item is one control; its size is the control's size
// when the item was made, clamped to (min, max), where -1 means unbounded.
//
// Resize modes: bit 1 grows horizontally, bit 4 grows vertically, bit 32 aligns to the far end
// (right or bottom) what does not fill its room. Along a pane, room beyond the children's
// sizes goes in equal parts to the children that grow that way; when none does, the children
// are packed at the start, or at the far end when the pane aligns far. Across a pane, a child
// that grows fills the room (up to its maximum); others keep their size at the start, or at
// the far end when they align far.
//
// Mgr::UpdateLayout() sizes the managed window's client area to the root pane's size and lays
// the panes out; later resizes of the window (WM_SIZE) lay them out again in the new size.
#include <platform/afx.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace gui {
namespace layout {

enum Orientation { HORIZONTAL = 0, VERTICAL = 1 };

enum ResizeMode : unsigned {
  NORESIZE = 0,
  RESIZE_HOR = 1,
  RESIZE_VER = 4,
  RESIZE_BOTH = 5,
  ALIGN_FAR = 32,
};
inline ResizeMode operator|(ResizeMode p_a, ResizeMode p_b) {
  return static_cast<ResizeMode>(static_cast<unsigned>(p_a) | static_cast<unsigned>(p_b));
}

struct Size {
  Size(int p_cx = 0, int p_cy = 0) : cx(p_cx), cy(p_cy) {}
  int cx;
  int cy;
};

class Mgr {
 public:
  class PaneBase {
   public:
    explicit PaneBase(ResizeMode p_mode) : a_mode(p_mode) {}
    virtual ~PaneBase();
    PaneBase(PaneBase const&) = delete;
    PaneBase& operator=(PaneBase const&) = delete;
    ResizeMode mode() const { return a_mode; }
    // The size the pane asks for.
    virtual CSize preferredSize() const = 0;
    // The largest size it takes (-1: unbounded).
    virtual CSize maximumSize() const { return CSize(-1, -1); }
    // Places the pane in a rectangle of the managed window's client area.
    virtual void place(CRect const& p_rect) = 0;
    CRect const& rect() const { return a_rect; }

   protected:
    ResizeMode a_mode;
    CRect a_rect;
  };

  class Pane : public PaneBase {
   public:
    Pane(Orientation p_orientation, ResizeMode p_mode, int p_border, int p_spacing, int p_topExtra);
    void add(boost::shared_ptr<PaneBase> p_child);
    std::vector<boost::shared_ptr<PaneBase>> const& children() const { return a_children; }
    Orientation orientation() const { return a_orientation; }
    CSize preferredSize() const override;
    void place(CRect const& p_rect) override;

   private:
    Orientation a_orientation;
    int a_border;
    int a_spacing;
    int a_topExtra;
    std::vector<boost::shared_ptr<PaneBase>> a_children;
  };

  // A pane drawn by a control (a group box) that surrounds its children.
  class CtrlPane : public Pane {
   public:
    CtrlPane(HWND p_control, Orientation p_orientation, ResizeMode p_mode, int p_border,
             int p_spacing, int p_topExtra, int p_minWidth);
    CSize preferredSize() const override;
    void place(CRect const& p_rect) override;

   private:
    HWND a_control;
    int a_minWidth;
  };

  class Item : public PaneBase {
   public:
    Item(HWND p_control, ResizeMode p_mode, Size const& p_min, Size const& p_max);
    CSize preferredSize() const override;
    CSize maximumSize() const override { return CSize(a_max.cx, a_max.cy); }
    void place(CRect const& p_rect) override;
    HWND control() const { return a_control; }

   private:
    HWND a_control;
    CSize a_natural;
    Size a_min;
    Size a_max;
  };

  Mgr();
  virtual ~Mgr();
  Mgr(Mgr const&) = delete;
  Mgr& operator=(Mgr const&) = delete;

  // The root pane (replacing an earlier one): orientation, border, spacing.
  boost::shared_ptr<Pane> CreateRoot(Orientation p_orientation, int p_border, int p_spacing);
  boost::shared_ptr<Pane> pane(Orientation p_orientation, ResizeMode p_mode, int p_border,
                               int p_spacing, int p_topExtra);
  // A pane around its children drawn by a control: border, spacing, the extra room above the
  // children (for the control's label) and a minimum width.
  boost::shared_ptr<Pane> paneCtrl(CWnd* p_control, Orientation p_orientation, ResizeMode p_mode,
                                   int p_border, int p_spacing, int p_topExtra, int p_minWidth);
  boost::shared_ptr<PaneBase> item(CWnd* p_control, ResizeMode p_mode, Size const& p_min,
                                   Size const& p_max);
  boost::shared_ptr<Pane> root() const { return a_root; }

  // The client rectangle of the managed window.
  virtual CRect GetRect();
  // Sizes the managed window to the root pane and lays everything out.
  virtual void UpdateLayout();
  // Lays a pane out again in its current rectangle.
  virtual void UpdateLayout(boost::shared_ptr<Pane> p_pane);
  // Places the root pane in a rectangle.
  virtual void Layout(CRect const& p_rect);

 protected:
  // The window whose controls are laid out: the object itself, seen as a window.
  CWnd* managedWindow();

 private:
  boost::shared_ptr<Pane> a_root;
};

// Appends an item or a pane to a pane; returns the pane, so that appends chain.
boost::shared_ptr<Mgr::Pane> operator<<(boost::shared_ptr<Mgr::Pane> p_pane,
                                        boost::shared_ptr<Mgr::PaneBase> p_item);
boost::shared_ptr<Mgr::Pane> operator<<(boost::shared_ptr<Mgr::Pane> p_pane,
                                        boost::shared_ptr<Mgr::Pane> p_child);

// A dialog whose panes follow its size: a class that derives from both Dialog and Mgr gets its
// panes laid out again on every WM_SIZE.
class Dialog : public CDialog {
 public:
  // p_sizeGrip: the dialog shows a size grip (kept only).
  Dialog(LPCTSTR p_templateName, bool p_sizeGrip);
  ~Dialog() override;
  BOOL OnInitDialog() override;
  bool sizeGrip() const { return a_sizeGrip; }

 protected:
  void OnSize(UINT p_type, int p_cx, int p_cy);

 private:
  bool a_sizeGrip;

  DECLARE_MESSAGE_MAP()
};

}  // namespace layout
}  // namespace gui
