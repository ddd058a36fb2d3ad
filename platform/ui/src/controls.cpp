/*
 * Wraps the standard controls: Create goes through CWnd::Create with the system's window class
 * name, and the other control methods turn their arguments into messages to m_hWnd and cast the
 * reply back, so the control must have its window first. Tree navigation shares one helper, and
 * list and combo boxes share two, which pass a negative reply on as the error result. CFont and
 * CImageList instead own a handle, one at a time, which is released by an explicit delete call or
 * by the destructor.
 */
#include <platform/ui/controls.h>

#include <vector>

CFont::~CFont() { DeleteObject(); }

BOOL CFont::CreatePointFont(int p_pointSize, LPCTSTR p_face, CDC*) {
  // A second font is refused rather than replacing the first, whose handle would be lost; call
  // DeleteObject before creating anew.
  if (m_hObject) return FALSE;
  m_hObject = ::CreatePointFontW(p_pointSize, p_face);
  return m_hObject ? TRUE : FALSE;
}

BOOL CFont::DeleteObject() {
  if (!m_hObject) return FALSE;
  ::DeleteObject(m_hObject);
  // Clearing the handle makes a later call, such as the destructor's, return FALSE instead of
  // releasing it twice.
  m_hObject = nullptr;
  return TRUE;
}

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int p_cx, int p_cy, UINT p_flags, int p_initial, int p_grow) {
  // As with CFont, an object that already holds a list must be emptied by DeleteImageList first.
  if (m_hImageList) return FALSE;
  m_hImageList = ::ImageList_Create(p_cx, p_cy, p_flags, p_initial, p_grow);
  return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  ::ImageList_Destroy(m_hImageList);
  m_hImageList = nullptr;
  return TRUE;
}

int CImageList::GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::SetImageCount(UINT p_count) {
  return ::ImageList_SetImageCount(m_hImageList, p_count);
}
// An index of -1 appends the icon instead of replacing one; the result is the index used, or -1 on
// failure.
int CImageList::Replace(int p_index, HICON p_icon) {
  return ::ImageList_ReplaceIcon(m_hImageList, p_index, p_icon);
}

BOOL CButton::Create(LPCTSTR p_caption, DWORD p_style, const RECT& p_rect, CWnd* p_parent,
                     UINT p_id) {
  return CWnd::Create(L"Button", p_caption, p_style, p_rect, p_parent, p_id);
}
// Gives 0 for unchecked, 1 for checked and 2 for the indeterminate state of a three-state box.
int CButton::GetCheck() const {
  return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0));
}
void CButton::SetCheck(int p_check) {
  ::SendMessageW(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(p_check), 0);
}

BOOL CStatic::Create(LPCTSTR p_text, DWORD p_style, const RECT& p_rect, CWnd* p_parent, UINT p_id) {
  return CWnd::Create(L"Static", p_text, p_style, p_rect, p_parent, p_id);
}

BOOL CEdit::Create(DWORD p_style, const RECT& p_rect, CWnd* p_parent, UINT p_id) {
  return CWnd::Create(L"Edit", L"", p_style, p_rect, p_parent, p_id);
}
BOOL CEdit::GetModify() const {
  return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0));
}
void CEdit::SetModify(BOOL p_modified) {
  ::SendMessageW(m_hWnd, EM_SETMODIFY, static_cast<WPARAM>(p_modified), 0);
}
// The positions come back through the two pointers because the message's own result packs them
// into 16 bits each, too few for long texts.
void CEdit::GetSel(int& p_start, int& p_end) const {
  DWORD l_start = 0;
  DWORD l_end = 0;
  ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&l_start),
                 reinterpret_cast<LPARAM>(&l_end));
  p_start = static_cast<int>(l_start);
  p_end = static_cast<int>(l_end);
}
// A range of 0 to -1 selects the whole text. The caret is scrolled into view unless p_noScroll is
// set.
void CEdit::SetSel(int p_start, int p_end, BOOL p_noScroll) {
  ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(p_start), static_cast<LPARAM>(p_end));
  if (!p_noScroll) ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}

BOOL CTreeCtrl::Create(DWORD p_style, const RECT& p_rect, CWnd* p_parent, UINT p_id) {
  return CWnd::Create(L"SysTreeView32", L"", p_style, p_rect, p_parent, p_id);
}

// The tree receives only the handle, which p_list destroys in its own destructor, so the list must
// outlive its use by the tree. A null p_list sends a null handle. The result is null whatever list
// was set before.
CImageList* CTreeCtrl::SetImageList(CImageList* p_list, int p_kind) {
  ::SendMessageW(m_hWnd, TVM_SETIMAGELIST, static_cast<WPARAM>(p_kind),
                 reinterpret_cast<LPARAM>(p_list ? p_list->GetSafeHandle() : nullptr));
  return nullptr;
}

HTREEITEM CTreeCtrl::InsertItem(UINT p_mask, LPCTSTR p_text, int p_image, int p_selectedImage,
                                UINT p_state, UINT p_stateMask, LPARAM p_param, HTREEITEM p_parent,
                                HTREEITEM p_after) {
  TVINSERTSTRUCTW l_insert;
  l_insert.hParent = p_parent;
  l_insert.hInsertAfter = p_after;
  // The mask names the fields that count; the others are filled in but ignored by the control.
  l_insert.item.mask = p_mask;
  l_insert.item.pszText = const_cast<LPWSTR>(p_text);
  l_insert.item.iImage = p_image;
  l_insert.item.iSelectedImage = p_selectedImage;
  l_insert.item.state = p_state;
  l_insert.item.stateMask = p_stateMask;
  l_insert.item.lParam = p_param;
  return reinterpret_cast<HTREEITEM>(
      ::SendMessageW(m_hWnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&l_insert)));
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR p_text, int p_image, int p_selectedImage,
                                HTREEITEM p_parent, HTREEITEM p_after) {
  // The mask leaves out state and parameter, so the three zeros only fill their places.
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, p_text, p_image, p_selectedImage,
                    0, 0, 0, p_parent, p_after);
}

namespace {
// Asks the tree for the item that stands in relation p_code to p_item; null means there is none.
// The root and the selected item depend on no other item, so their callers pass null.
HTREEITEM next(HWND p_tree, UINT p_code, HTREEITEM p_item) {
  return reinterpret_cast<HTREEITEM>(
      ::SendMessageW(p_tree, TVM_GETNEXTITEM, p_code, reinterpret_cast<LPARAM>(p_item)));
}
}  // namespace

HTREEITEM CTreeCtrl::GetRootItem() const { return next(m_hWnd, TVGN_ROOT, nullptr); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM p_item) const {
  return next(m_hWnd, TVGN_CHILD, p_item);
}
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM p_item) const {
  return next(m_hWnd, TVGN_NEXT, p_item);
}
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM p_item) const {
  return next(m_hWnd, TVGN_PARENT, p_item);
}
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM p_item) const {
  // Looks for a real first child, so the answer follows the items actually inserted.
  return GetChildItem(p_item) != nullptr ? TRUE : FALSE;
}
// The tree's caret item is its selected item.
HTREEITEM CTreeCtrl::GetSelectedItem() const { return next(m_hWnd, TVGN_CARET, nullptr); }

BOOL CTreeCtrl::SelectItem(HTREEITEM p_item) {
  return static_cast<BOOL>(
      ::SendMessageW(m_hWnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(p_item)));
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM p_item, int& p_image, int& p_selectedImage) const {
  TVITEMW l_item;
  l_item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  l_item.hItem = p_item;
  // On failure both output arguments keep the values the caller gave them.
  if (!::SendMessageW(m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&l_item))) return FALSE;
  p_image = l_item.iImage;
  p_selectedImage = l_item.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM p_item, int p_image, int p_selectedImage) {
  // Only the two image fields are named in the mask, so text, state and parameter of the item stay
  // as they are.
  TVITEMW l_item;
  l_item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  l_item.hItem = p_item;
  l_item.iImage = p_image;
  l_item.iSelectedImage = p_selectedImage;
  return static_cast<BOOL>(
      ::SendMessageW(m_hWnd, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&l_item)));
}

std::wstring CTreeCtrl::itemText(HTREEITEM p_item) const {
  // Room for 1023 characters and the terminating null. The result is read up to that null, and an
  // item that cannot be read gives an empty string, the same as an item without text.
  std::vector<wchar_t> l_buffer(1024, 0);
  TVITEMW l_item;
  l_item.mask = TVIF_HANDLE | TVIF_TEXT;
  l_item.hItem = p_item;
  l_item.pszText = l_buffer.data();
  l_item.cchTextMax = static_cast<int>(l_buffer.size());
  if (!::SendMessageW(m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&l_item))) return L"";
  return l_buffer.data();
}

UINT CTreeCtrl::GetCount() const {
  return static_cast<UINT>(::SendMessageW(m_hWnd, TVM_GETCOUNT, 0, 0));
}

BOOL CTreeCtrl::DeleteAllItems() {
  // Deleting the root placeholder removes every item of the tree.
  return static_cast<BOOL>(
      ::SendMessageW(m_hWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
}

namespace {
// Narrowing the reply to int keeps the error value -1 intact, so callers can test for a negative
// result.
int listCall(HWND p_wnd, UINT p_message, WPARAM p_wParam = 0, LPARAM p_lParam = 0) {
  return static_cast<int>(::SendMessageW(p_wnd, p_message, p_wParam, p_lParam));
}
// The string at p_index of a list or combo box (LB_ERR and CB_ERR are both -1).
int itemText(HWND p_wnd, UINT p_length, UINT p_text, int p_index, std::wstring& p_out) {
  // The length is asked first to size the buffer: for "abc" it is 3, the buffer gets 4 places for
  // the terminating null, and 3 characters are copied out. With a bad index the length is
  // negative; it is returned as the error and p_out is left alone.
  int const l_length = listCall(p_wnd, p_length, static_cast<WPARAM>(p_index));
  if (l_length < 0) return l_length;
  std::vector<wchar_t> l_buffer(static_cast<std::size_t>(l_length) + 1, L'\0');
  listCall(p_wnd, p_text, static_cast<WPARAM>(p_index), reinterpret_cast<LPARAM>(l_buffer.data()));
  p_out.assign(l_buffer.data(), static_cast<std::size_t>(l_length));
  return l_length;
}
}  // namespace

int CListBox::AddString(LPCTSTR p_text) {
  return listCall(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p_text));
}
int CListBox::InsertString(int p_index, LPCTSTR p_text) {
  return listCall(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(p_index),
                  reinterpret_cast<LPARAM>(p_text));
}
int CListBox::DeleteString(UINT p_index) { return listCall(m_hWnd, LB_DELETESTRING, p_index); }
void CListBox::ResetContent() { listCall(m_hWnd, LB_RESETCONTENT); }
int CListBox::GetCount() const { return listCall(m_hWnd, LB_GETCOUNT); }
int CListBox::GetText(int p_index, std::wstring& p_text) const {
  return itemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, p_index, p_text);
}
// For lists with multiple selection. The message takes the flag first and the index second, the
// reverse of this method's parameters; an index of -1 applies the flag to all items.
int CListBox::SetSel(int p_index, BOOL p_select) {
  return listCall(m_hWnd, LB_SETSEL, static_cast<WPARAM>(p_select), p_index);
}
int CListBox::GetSelCount() const { return listCall(m_hWnd, LB_GETSELCOUNT); }
// p_items must have room for p_max integers; GetSelCount tells how many are needed. The result is
// the number written, or -1 for a single-selection list.
int CListBox::GetSelItems(int p_max, int* p_items) const {
  return listCall(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(p_max),
                  reinterpret_cast<LPARAM>(p_items));
}
// For single-selection lists; -1 clears the selection, and the message then returns -1 although
// nothing failed.
int CListBox::SetCurSel(int p_index) {
  return listCall(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(p_index));
}
int CListBox::GetCurSel() const { return listCall(m_hWnd, LB_GETCURSEL); }
int CListBox::GetSel(int p_index) const {
  return listCall(m_hWnd, LB_GETSEL, static_cast<WPARAM>(p_index));
}
// Moves the focus rectangle of a multiple-selection list without changing what is selected. The
// second argument is ignored.
int CListBox::SetCaretIndex(int p_index, BOOL) {
  return listCall(m_hWnd, LB_SETCARETINDEX, static_cast<WPARAM>(p_index));
}
int CListBox::GetCaretIndex() const { return listCall(m_hWnd, LB_GETCARETINDEX); }

int CComboBox::AddString(LPCTSTR p_text) {
  return listCall(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p_text));
}
int CComboBox::InsertString(int p_index, LPCTSTR p_text) {
  return listCall(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(p_index),
                  reinterpret_cast<LPARAM>(p_text));
}
int CComboBox::DeleteString(UINT p_index) { return listCall(m_hWnd, CB_DELETESTRING, p_index); }
void CComboBox::ResetContent() { listCall(m_hWnd, CB_RESETCONTENT); }
int CComboBox::GetCount() const { return listCall(m_hWnd, CB_GETCOUNT); }
// An index of -1 clears the choice, after which GetCurSel gives -1.
int CComboBox::SetCurSel(int p_index) {
  return listCall(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(p_index));
}
int CComboBox::GetCurSel() const { return listCall(m_hWnd, CB_GETCURSEL); }
// Shares the list box helper, with the combo box's own length and text messages.
int CComboBox::GetLBText(int p_index, std::wstring& p_text) const {
  return itemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, p_index, p_text);
}
// The search begins after p_start and wraps round to the top; -1 searches from the first item. The
// whole string must match, without regard to case, and -1 means it was not found.
int CComboBox::FindStringExact(int p_start, LPCTSTR p_text) const {
  return listCall(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(p_start),
                  reinterpret_cast<LPARAM>(p_text));
}
