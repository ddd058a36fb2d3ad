/*
 * Ties CWnd objects to window handles and routes window messages to their handlers. One map refers
 * to attached objects without owning them; another owns temporary wrappers for other windows.
 * Subclassing installs framework as the window procedure, which passes a message to WindowProc and
 * on to OnWndMsg. What finds no handler there goes to DefWindowProc, which calls the procedure
 * installed before. WM_NCDESTROY ends the tie between object and handle. Many of the other methods
 * simply forward to the Win32 function of the same name.
 */
#include <platform/ui/wnd.h>

#include <platform/ui/controls.h>

#include <map>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

std::map<HWND, CWnd*>& permanent() {
  // Never destroyed: windows and fonts may be released by static objects at exit.
  static auto* l_map = new std::map<HWND, CWnd*>();
  return *l_map;
}
// The permanent window found last (messages come in runs to one window); forgotten when its
// handle leaves the map.
HWND g_lastHandle = nullptr;
// Valid only while g_lastHandle is set: forget clears the handle alone, and FromHandlePermanent
// checks the handle first.
CWnd* g_lastWnd = nullptr;

void forget(HWND p_wnd) {
  // Without this, FromHandlePermanent would go on returning the old object for this handle without
  // looking in the map.
  if (p_wnd == g_lastHandle) g_lastHandle = nullptr;
  permanent().erase(p_wnd);
}

std::map<HWND, std::unique_ptr<CWnd>>& temporaries() {
  // Never destroyed: windows and fonts may be released by static objects at exit.
  static auto* l_map = new std::map<HWND, std::unique_ptr<CWnd>>();
  return *l_map;
}

LRESULT framework(HWND p_wnd, UINT p_message, WPARAM p_wParam, LPARAM p_lParam) {
  CWnd* l_wnd = CWnd::FromHandlePermanent(p_wnd);
  // A window can still have this procedure after Detach removed its object; its messages then get
  // the default handling.
  if (!l_wnd) return DefWindowProcW(p_wnd, p_message, p_wParam, p_lParam);
  return l_wnd->WindowProc(p_message, p_wParam, p_lParam);
}

}  // namespace

CWnd::CWnd() = default;

// Destroys the window too if it still exists, even one that was only attached. Call Detach first
// to keep the window alive.
CWnd::~CWnd() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    HWND l_wnd = m_hWnd;
    // No virtual call reaches a derived class from here: detach first.
    UnsubclassWindow();
    ::DestroyWindow(l_wnd);
  } else if (m_hWnd) {
    // The window is already gone, so only the map entry is left to remove.
    forget(m_hWnd);
  }
}

// Returns null for a handle without an attached object. Only hits are remembered; a miss searches
// the map again next time.
CWnd* CWnd::FromHandlePermanent(HWND p_wnd) {
  if (p_wnd && p_wnd == g_lastHandle) return g_lastWnd;
  auto l_it = permanent().find(p_wnd);
  if (l_it == permanent().end()) return nullptr;
  g_lastHandle = p_wnd;
  g_lastWnd = l_it->second;
  return g_lastWnd;
}

// An attached object wins over a temporary one. Temporary wrappers belong to the map and are
// deleted by a later call once their window is gone, so callers must not delete them or keep them
// for long.
CWnd* CWnd::FromHandle(HWND p_wnd) {
  if (!p_wnd) return nullptr;
  if (CWnd* l_wnd = FromHandlePermanent(p_wnd)) return l_wnd;
  // Forget temporaries of windows that are gone.
  for (auto l_it = temporaries().begin(); l_it != temporaries().end();) {
    if (!::IsWindow(l_it->first)) {
      // With the handle cleared, the wrapper's destructor neither destroys a window nor touches
      // the permanent map.
      l_it->second->m_hWnd = nullptr;
      l_it = temporaries().erase(l_it);
    } else {
      ++l_it;
    }
  }
  auto& l_slot = temporaries()[p_wnd];
  // The slot is empty only on the first request; later calls for the same window return the same
  // wrapper.
  if (!l_slot) {
    l_slot = std::make_unique<CWnd>();
    l_slot->m_hWnd = p_wnd;
  }
  return l_slot.get();
}

BOOL CWnd::Create(LPCTSTR p_className, LPCTSTR p_windowName, DWORD p_style, const RECT& p_rect,
                  CWnd* p_parent, UINT p_id, void*) {
  return CreateEx(0, p_className, p_windowName, p_style, p_rect, p_parent, p_id);
}

BOOL CWnd::CreateEx(DWORD p_exStyle, LPCTSTR p_className, LPCTSTR p_windowName, DWORD p_style,
                    const RECT& p_rect, CWnd* p_parent, UINT p_id, void* p_param) {
  // An object holds one window at a time; it must lose its handle before it can create another.
  if (m_hWnd) return FALSE;
  HWND l_parent = p_parent ? p_parent->m_hWnd : nullptr;
  if ((p_style & WS_CHILD) && !l_parent) return FALSE;
  HWND l_wnd =
      ::CreateWindowExW(p_exStyle, p_className, p_windowName, p_style, p_rect.left, p_rect.top,
                        p_rect.right - p_rect.left, p_rect.bottom - p_rect.top, l_parent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(p_id)), nullptr, p_param);
  if (!l_wnd) return FALSE;
  // The object is tied to the window only after creation, so messages sent while the window is
  // being created do not reach its handlers.
  return SubclassWindow(l_wnd);
}

// For a subclassed window, m_hWnd is cleared when WM_NCDESTROY arrives in OnWndMsg, not here.
BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::Attach(HWND p_wnd) {
  // Keeps the pairing one to one: the object must be free, and the handle must have no other
  // attached object.
  if (m_hWnd || !p_wnd || FromHandlePermanent(p_wnd)) return FALSE;
  m_hWnd = p_wnd;
  permanent()[p_wnd] = this;
  return TRUE;
}

// Removes only the pairing and leaves the window procedure as it is; UnsubclassWindow restores the
// procedure first.
HWND CWnd::Detach() {
  HWND l_wnd = m_hWnd;
  if (l_wnd) forget(l_wnd);
  m_hWnd = nullptr;
  return l_wnd;
}

BOOL CWnd::SubclassWindow(HWND p_wnd) {
  // Attach comes before the procedure is swapped, so that framework finds the object from the
  // first message on.
  if (!::IsWindow(p_wnd) || !Attach(p_wnd)) return FALSE;
  m_pfnSuper = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(p_wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&framework)));
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT p_id, CWnd* p_parent) {
  if (!p_parent) return FALSE;
  HWND l_item = ::GetDlgItem(p_parent->m_hWnd, static_cast<int>(p_id));
  return l_item ? SubclassWindow(l_item) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // m_pfnSuper is set only by subclassing; for a window that was merely attached there is nothing
  // to restore.
  if (m_hWnd && m_pfnSuper)
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

LRESULT CWnd::SendMessage(UINT p_message, WPARAM p_wParam, LPARAM p_lParam) {
  return ::SendMessageW(m_hWnd, p_message, p_wParam, p_lParam);
}

void CWnd::SetWindowText(LPCTSTR p_text) { ::SetWindowTextW(m_hWnd, p_text); }

int CWnd::GetWindowText(LPTSTR p_buffer, int p_max) const {
  return ::GetWindowTextW(m_hWnd, p_buffer, p_max);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

std::wstring CWnd::windowText() const {
  int l_length = GetWindowTextLength();
  // The extra element holds the terminating null: a text of 5 characters needs a buffer of 6.
  std::vector<wchar_t> l_buffer(static_cast<std::size_t>(l_length) + 1, 0);
  int l_read = GetWindowText(l_buffer.data(), l_length + 1);
  // Uses the count actually read, which leaves the terminating null out of the string.
  return std::wstring(l_buffer.data(), static_cast<std::size_t>(l_read));
}

BOOL CWnd::EnableWindow(BOOL p_enable) { return ::EnableWindow(m_hWnd, p_enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int p_command) { return ::ShowWindow(m_hWnd, p_command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

void CWnd::SetFont(CFont* p_font, BOOL p_redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(p_font ? p_font->GetSafeHandle() : nullptr),
              p_redraw);
}

// Returns the window that had the focus before, or null if there was none.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetDlgItem(int p_id) const { return FromHandle(::GetDlgItem(m_hWnd, p_id)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

void CWnd::MoveWindow(int p_x, int p_y, int p_width, int p_height, BOOL p_repaint) {
  ::MoveWindow(m_hWnd, p_x, p_y, p_width, p_height, p_repaint);
}

void CWnd::MoveWindow(LPCRECT p_rect, BOOL p_repaint) {
  MoveWindow(p_rect->left, p_rect->top, p_rect->right - p_rect->left, p_rect->bottom - p_rect->top,
             p_repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* p_after, int p_x, int p_y, int p_cx, int p_cy, UINT p_flags) {
  return ::SetWindowPos(m_hWnd, p_after ? p_after->m_hWnd : nullptr, p_x, p_y, p_cx, p_cy, p_flags);
}

void CWnd::GetWindowRect(LPRECT p_rect) const { ::GetWindowRect(m_hWnd, p_rect); }
void CWnd::GetClientRect(LPRECT p_rect) const { ::GetClientRect(m_hWnd, p_rect); }

void CWnd::ScreenToClient(LPRECT p_rect) const {
  RECT l_self;
  ::GetWindowRect(m_hWnd, &l_self);
  p_rect->left -= l_self.left;
  p_rect->right -= l_self.left;
  p_rect->top -= l_self.top;
  p_rect->bottom -= l_self.top;
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }

LRESULT CWnd::WindowProc(UINT p_message, WPARAM p_wParam, LPARAM p_lParam) {
  LRESULT l_result = 0;
  if (!OnWndMsg(p_message, p_wParam, p_lParam, &l_result))
    l_result = DefWindowProc(p_message, p_wParam, p_lParam);
  return l_result;
}

// TRUE means handled, with the answer in p_result. FALSE makes WindowProc call DefWindowProc,
// whose result replaces it.
BOOL CWnd::OnWndMsg(UINT p_message, WPARAM p_wParam, LPARAM p_lParam, LRESULT* p_result) {
  if (p_message == WM_COMMAND) {
    if (OnCommand(p_wParam, p_lParam)) {
      *p_result = 1;
      return TRUE;
    }
    return FALSE;
  }
  if (p_message == WM_NOTIFY) return OnNotify(p_wParam, p_lParam, p_result);
  if (p_message == WM_NCDESTROY) {
    // Both values are saved because UnsubclassWindow clears them, and the earlier procedure must
    // still receive this last message.
    HWND l_wnd = m_hWnd;
    WNDPROC l_super = m_pfnSuper;
    UnsubclassWindow();
    if (l_super) *p_result = ::CallWindowProcW(l_super, l_wnd, p_message, p_wParam, p_lParam);
    // Comes last because an override may delete the object; no member may be used after it.
    PostNcDestroy();
    return TRUE;
  }
  const AFX_MSGMAP_ENTRY* l_entry = FindEntry(GetMessageMap(), p_message, 0, 0);
  if (!l_entry) return FALSE;
  // The map stores handlers under one common pointer type. nSig tells the real signature, and the
  // pointer must be cast back to exactly that before the call.
  switch (l_entry->nSig) {
    case AfxSig_vwii: {
      // The two ints are the halves of p_lParam: 0x00320064 gives 100 from the low word and 50
      // from the high word.
      auto l_handler = pf::ui::fromPmsg<void (CWnd::*)(UINT, int, int)>(l_entry->pfn);
      (this->*l_handler)(static_cast<UINT>(p_wParam), LOWORD(static_cast<std::uintptr_t>(p_lParam)),
                         HIWORD(static_cast<std::uintptr_t>(p_lParam)));
      *p_result = 0;
      return TRUE;
    }
    case AfxSig_lwl: {
      auto l_handler = pf::ui::fromPmsg<LRESULT (CWnd::*)(WPARAM, LPARAM)>(l_entry->pfn);
      *p_result = (this->*l_handler)(p_wParam, p_lParam);
      return TRUE;
    }
    case AfxSigCmd_v:
      (this->*(l_entry->pfn))();
      *p_result = 0;
      return TRUE;
    case AfxSig_vMMI: {
      auto l_handler = pf::ui::fromPmsg<void (CWnd::*)(MINMAXINFO*)>(l_entry->pfn);
      (this->*l_handler)(reinterpret_cast<MINMAXINFO*>(p_lParam));
      *p_result = 0;
      return TRUE;
    }
    default:
      // An entry with another signature is treated as if there were no handler.
      return FALSE;
  }
}

// With a control in p_lParam, a p_wParam of 0x000103E9 means code 1 from id 1001; without one, it
// is the command 1001.
BOOL CWnd::OnCommand(WPARAM p_wParam, LPARAM p_lParam) {
  // Menus and accelerators (code 1) send no control: both are commands.
  UINT const l_code = p_lParam ? HIWORD(p_wParam) : static_cast<UINT>(CN_COMMAND);
  return OnCmdMsg(LOWORD(p_wParam), l_code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM p_lParam, LRESULT* p_result) {
  auto const* l_header = reinterpret_cast<NMHDR const*>(p_lParam);
  if (!l_header) return FALSE;
  const AFX_MSGMAP_ENTRY* l_entry =
      FindEntry(GetMessageMap(), WM_NOTIFY, l_header->code, static_cast<UINT>(l_header->idFrom));
  // Only the one notify signature is accepted, as the cast below relies on it.
  if (!l_entry || l_entry->nSig != AfxSigNotify_v) return FALSE;
  // The result is set to 0 before the call, so a handler that does not write it answers 0.
  auto l_handler = pf::ui::fromPmsg<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(l_entry->pfn);
  *p_result = 0;
  (this->*l_handler)(const_cast<NMHDR*>(l_header), p_result);
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT p_message, WPARAM p_wParam, LPARAM p_lParam) {
  // Without a saved procedure, the system default takes the message.
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, p_message, p_wParam, p_lParam);
  return ::DefWindowProcW(m_hWnd, p_message, p_wParam, p_lParam);
}

void CWnd::DoDataExchange(CDataExchange*) {}
void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  // Holds only the end marker: this class handles no message by map, and a search goes on to the
  // map of CCmdTarget.
  static const AFX_MSGMAP_ENTRY l_entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP l_map = {&CCmdTarget::GetThisMessageMap, &l_entries[0]};
  return &l_map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }
