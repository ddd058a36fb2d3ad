/*
 * Implements dialog pages, the rows of an options list, a combo box and the list itself. The combo
 * box answers the CB_ messages it handles from a_entries and a_current and passes the rest to
 * CWnd. A list enters a shared registry when constructed and leaves it when destroyed;
 * pf::ui::optionsLists exposes that registry. AddItem joins a row to a list by setting the back
 * pointer that HideItem checks, and notify carries a row's event to the list's parent window.
 */
#include <platform/ui/pages.h>

#include <algorithm>

// These macros link each page class to its base, so that IsKindOf accepts a properties page as a
// CRhinoStackedDialogPage or a CDialog.
IMPLEMENT_DYNAMIC(CRhinoStackedDialogPage, CDialog)
IMPLEMENT_DYNAMIC(CRhinoObjectPropertiesDialogPage, CRhinoStackedDialogPage)

CRhinoStackedDialogPage::CRhinoStackedDialogPage(UINT p_templateId, CWnd* p_parent)
    : CDialog(p_templateId, p_parent) {}

CRhinoStackedDialogPage::~CRhinoStackedDialogPage() = default;

BOOL CRhinoStackedDialogPage::OnInitDialog() { return CDialog::OnInitDialog(); }

CRhinoObjectPropertiesDialogPage::CRhinoObjectPropertiesDialogPage(UINT p_templateId,
                                                                   CWnd* p_parent)
    : CRhinoStackedDialogPage(p_templateId, p_parent) {}

CRhinoObjectPropertiesDialogPage::~CRhinoObjectPropertiesDialogPage() = default;

IMPLEMENT_DYNAMIC(CRhinoOptionsDialogPage, CRhinoStackedDialogPage)

CRhinoOptionsDialogPage::CRhinoOptionsDialogPage(UINT p_templateId, CWnd* p_parent)
    : CRhinoStackedDialogPage(p_templateId, p_parent) {}

CRhinoOptionsDialogPage::~CRhinoOptionsDialogPage() = default;

BOOL CRhinoOptionsDialogPage::OnApply() { return TRUE; }

const CRhinoObject* CRhinoObjectPropertiesDialogPage::GetSelectedObject(int p_index) const {
  if (p_index < 0 || p_index >= SelectedObjectCount()) return nullptr;
  return a_selection[static_cast<std::size_t>(p_index)];
}

// ---- Rows ----

CRhinoUiOptionsListCtrlItem::CRhinoUiOptionsListCtrlItem(const wchar_t* p_label,
                                                         const wchar_t* p_text)
    : a_label(p_label ? p_label : L""), a_text(p_text ? p_text : L"") {}

CRhinoUiOptionsListCtrlItem::~CRhinoUiOptionsListCtrlItem() = default;

void CRhinoUiOptionsListCtrlItem::beginEdit(bool) {}

CRhinoUiOptionsListCtrlEditBox::CRhinoUiOptionsListCtrlEditBox(const wchar_t* p_label,
                                                               const wchar_t* p_text, int)
    : CRhinoUiOptionsListCtrlItem(p_label, p_text) {}

bool CRhinoUiOptionsListCtrlEditBox::acceptText(const wchar_t*) { return true; }

CRhinoUiOptionsListCtrlComboBox::CRhinoUiOptionsListCtrlComboBox(const wchar_t* p_label,
                                                                 const wchar_t* p_text, int, int)
    : CRhinoUiOptionsListCtrlItem(p_label, p_text) {}

bool CRhinoUiOptionsListCtrlComboBox::fillList() { return true; }

bool CRhinoUiOptionsListCtrlComboBox::selectCurrent() { return true; }

void CRhinoUiOptionsListCtrlComboBox::onSelect() {}

ON_wString CRhinoUiComboBox::GetTextFromListIndex(int p_index) const {
  if (p_index < 0 || p_index >= static_cast<int>(a_entries.size())) return ON_wString();
  return ON_wString(a_entries[static_cast<std::size_t>(p_index)].c_str());
}

LRESULT CRhinoUiComboBox::WindowProc(UINT p_message, WPARAM p_wParam, LPARAM p_lParam) {
  // Goes round the entries once, beginning after the index in p_wParam; the text in p_lParam must
  // not be null, since it is copied into a std::wstring.
  auto find = [&](bool p_exact) -> LRESULT {
    std::wstring const l_text = reinterpret_cast<const wchar_t*>(p_lParam);
    int const l_count = static_cast<int>(a_entries.size());
    int const l_start = static_cast<int>(static_cast<INT_PTR>(p_wParam));
    for (int l_n = 0; l_n < l_count; ++l_n) {
      // With three entries, start -1 visits 0, 1, 2 and start 1 visits 2, 0, 1, so the start entry
      // comes last. An empty list skips the loop, which keeps the modulo from dividing by zero.
      int const l_i = (l_start + 1 + l_n + l_count) % l_count;
      std::wstring const& l_entry = a_entries[static_cast<std::size_t>(l_i)];
      // Comparison is case-sensitive. In prefix mode "ab" matches "abc" but not "a", and an empty
      // text matches the first entry visited.
      if (p_exact ? l_entry == l_text : l_entry.compare(0, l_text.size(), l_text) == 0) return l_i;
    }
    return CB_ERR;
  };
  switch (p_message) {
    case CB_ADDSTRING:
      // Appending leaves existing indices alone, so a_current still refers to the same entry.
      a_entries.emplace_back(reinterpret_cast<const wchar_t*>(p_lParam));
      return static_cast<LRESULT>(a_entries.size()) - 1;
    case CB_GETCOUNT:
      return static_cast<LRESULT>(a_entries.size());
    case CB_GETCURSEL:
      return a_current;
    case CB_RESETCONTENT:
      a_entries.clear();
      // The selection is dropped with the entries, or a_current would point past the end.
      a_current = -1;
      return 0;
    case CB_FINDSTRING:
      return find(false);
    case CB_FINDSTRINGEXACT:
      return find(true);
    case CB_SETCURSEL: {
      int const l_index = static_cast<int>(static_cast<INT_PTR>(p_wParam));
      // An index out of range, -1 included, clears the selection and is answered with CB_ERR.
      a_current = l_index >= 0 && l_index < static_cast<int>(a_entries.size()) ? l_index : -1;
      return a_current < 0 ? CB_ERR : a_current;
    }
    default:
      return CWnd::WindowProc(p_message, p_wParam, p_lParam);
  }
}

// ---- The list ----

namespace {
std::vector<CRhinoUiOptionsListCtrl*>& lists() {
  static auto* s_lists = new std::vector<CRhinoUiOptionsListCtrl*>;
  return *s_lists;
}
}  // namespace

std::vector<CRhinoUiOptionsListCtrl*> const& pf::ui::optionsLists() { return lists(); }

const UINT CRhinoUiOptionsListCtrl::m_custom_win_msg_id = 0xC0F0u;

CRhinoUiOptionsListCtrl::CRhinoUiOptionsListCtrl() { lists().push_back(this); }

// The rows may be gone already: they are not touched.
CRhinoUiOptionsListCtrl::~CRhinoUiOptionsListCtrl() {
  lists().erase(std::remove(lists().begin(), lists().end(), this), lists().end());
}

int CRhinoUiOptionsListCtrl::AddItem(CRhinoUiOptionsListCtrlItem* p_item) {
  // A row belongs to one list at most: adding it again, here or to another list, returns -1.
  if (!p_item || p_item->a_list) return -1;
  p_item->a_list = this;
  a_items.push_back(p_item);
  return static_cast<int>(a_items.size()) - 1;
}

CRhinoUiOptionsListCtrlItem* CRhinoUiOptionsListCtrl::GetItem(int p_index) const {
  if (p_index < 0 || p_index >= ItemCount()) return nullptr;
  return a_items[static_cast<std::size_t>(p_index)];
}

bool CRhinoUiOptionsListCtrl::HideItem(CRhinoUiOptionsListCtrlItem* p_item, bool p_hide) {
  if (!p_item || p_item->a_list != this) return false;
  // A hidden row stays in a_items, so the indices of the other rows do not shift.
  p_item->a_hidden = p_hide;
  return true;
}

void CRhinoUiOptionsListCtrl::SetBorders(int, int, int, int) {}

bool CRhinoUiOptionsListCtrl::CreateOptionsList(CWnd* p_parent, DWORD p_style, const RECT& p_rect,
                                                UINT p_id) {
  return CreateEx(0, L"Static", L"", p_style | WS_CHILD, p_rect, p_parent, p_id) != FALSE;
}

void CRhinoUiOptionsListCtrl::SizeToContent(bool p_height) {
  if (!p_height || !m_hWnd) return;
  CRect l_rect;
  GetWindowRect(l_rect);
  int const l_shown = static_cast<int>(std::count_if(
      a_items.begin(), a_items.end(), [](auto const* p_item) { return !p_item->IsHidden(); }));
  // Height is 20 per visible row, so three rows with one hidden give 40; the width is kept, and
  // SWP_NOMOVE makes the two zeros irrelevant.
  SetWindowPos(nullptr, 0, 0, l_rect.Width(), 20 * l_shown, SWP_NOMOVE | SWP_NOZORDER);
}

LRESULT CRhinoUiOptionsListCtrl::notify(UINT p_code, CRhinoUiOptionsListCtrlItem* p_item) {
  CWnd* const l_parent = GetParent();
  if (!l_parent) return 0;
  CRhinoUiOptionsListCtrlNotification l_notification;
  l_notification.hdr.hwndFrom = m_hWnd;
  l_notification.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  l_notification.hdr.code = p_code;
  l_notification.item = p_item;
  LRESULT l_result = 0;
  // The answer comes back through the pointer in WPARAM, not through SendMessage's return value,
  // and stays 0 if the parent writes nothing. SendMessage waits for the handler, so these locals
  // can be passed by address; a handler must not keep the pointers.
  l_parent->SendMessage(m_custom_win_msg_id, reinterpret_cast<WPARAM>(&l_result),
                        reinterpret_cast<LPARAM>(&l_notification));
  return l_result;
}
