#pragma once
// Windows of the framework: a CWnd is attached to a window of the Win32 stand-in, receives its
// messages (WindowProc) and dispatches them through its message map.
#include <platform/ui/cmdtarget.h>
#include <platform/win32/keyboard.h>

#include <string>

class CRect : public RECT {
 public:
  CRect() = default;
  CRect(int p_left, int p_top, int p_right, int p_bottom) {
    left = p_left;
    top = p_top;
    right = p_right;
    bottom = p_bottom;
  }
  CRect(RECT const& p_rect) : RECT(p_rect) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(CRect const& p_other) const {
    return left == p_other.left && top == p_other.top && right == p_other.right &&
           bottom == p_other.bottom;
  }
  bool operator!=(CRect const& p_other) const { return !(*this == p_other); }
  operator LPRECT() { return this; }
  operator const RECT*() const { return this; }
};

class CSize {
 public:
  CSize() = default;
  CSize(int p_cx, int p_cy) : cx(p_cx), cy(p_cy) {}
  int cx = 0;
  int cy = 0;
};

using LPCRECT = const RECT*;
class CFont;
class CDataExchange;

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd();
  // Destroys the window when it is still there.
  ~CWnd() override;
  CWnd(CWnd const&) = delete;
  CWnd& operator=(CWnd const&) = delete;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The CWnd attached to a window (null when none), or one that stands for it: a temporary
  // object kept by the framework, not attached.
  static CWnd* PASCAL FromHandlePermanent(HWND p_wnd);
  static CWnd* PASCAL FromHandle(HWND p_wnd);

  // Creates the window and attaches this object to it (a child when the style says so).
  virtual BOOL Create(LPCTSTR p_className, LPCTSTR p_windowName, DWORD p_style, const RECT& p_rect,
                      CWnd* p_parent, UINT p_id, void* p_context = nullptr);
  BOOL CreateEx(DWORD p_exStyle, LPCTSTR p_className, LPCTSTR p_windowName, DWORD p_style,
                const RECT& p_rect, CWnd* p_parent, UINT p_id, void* p_param = nullptr);
  virtual BOOL DestroyWindow();
  BOOL Attach(HWND p_wnd);
  HWND Detach();
  // Attaches to an existing window and takes its messages.
  BOOL SubclassWindow(HWND p_wnd);
  BOOL SubclassDlgItem(UINT p_id, CWnd* p_parent);
  HWND UnsubclassWindow();

  LRESULT SendMessage(UINT p_message, WPARAM p_wParam = 0, LPARAM p_lParam = 0);
  void SetWindowText(LPCTSTR p_text);
  int GetWindowText(LPTSTR p_buffer, int p_max) const;
  int GetWindowTextLength() const;
  // The window text (a convenience of the stand-in).
  std::wstring windowText() const;
  BOOL EnableWindow(BOOL p_enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int p_command);
  BOOL IsWindowVisible() const;
  void SetFont(CFont* p_font, BOOL p_redraw = TRUE);
  CWnd* SetFocus();
  static CWnd* PASCAL GetFocus();
  int GetDlgCtrlID() const;
  CWnd* GetDlgItem(int p_id) const;
  CWnd* GetParent() const;
  void MoveWindow(int p_x, int p_y, int p_width, int p_height, BOOL p_repaint = TRUE);
  void MoveWindow(LPCRECT p_rect, BOOL p_repaint = TRUE);
  BOOL SetWindowPos(const CWnd* p_after, int p_x, int p_y, int p_cx, int p_cy, UINT p_flags);
  void GetWindowRect(LPRECT p_rect) const;
  void GetClientRect(LPRECT p_rect) const;
  void ScreenToClient(LPRECT p_rect) const;
  DWORD GetStyle() const;

  // The message entry point and its parts.
  virtual LRESULT WindowProc(UINT p_message, WPARAM p_wParam, LPARAM p_lParam);
  virtual BOOL OnWndMsg(UINT p_message, WPARAM p_wParam, LPARAM p_lParam, LRESULT* p_result);
  virtual BOOL OnCommand(WPARAM p_wParam, LPARAM p_lParam);
  virtual BOOL OnNotify(WPARAM p_wParam, LPARAM p_lParam, LRESULT* p_result);
  virtual LRESULT DefWindowProc(UINT p_message, WPARAM p_wParam, LPARAM p_lParam);
  virtual void DoDataExchange(CDataExchange* p_dx);
  virtual void PostNcDestroy();
  // A key typed in the window or one of its controls, before it reaches them; TRUE when it was
  // translated (an accelerator) and goes no further. FALSE here.
  virtual BOOL PreTranslateMessage(MSG* p_msg);

  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 protected:
  WNDPROC m_pfnSuper = nullptr;
};
