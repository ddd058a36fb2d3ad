/*
 * Gives typed access to child-window controls, and wraps font and image list handles in objects.
 * The control classes add methods but no data members, so whatever they hold of the window comes
 * from their CWnd base. A font or image list object starts with a null handle and has to be
 * filled, normally by its create method, before the handle is of use. Text read back from lists
 * and trees is delivered as std::wstring, so callers size no buffers.
 */
#pragma once
// Standard controls, fonts and image lists.
#include <platform/ui/wnd.h>
#include <platform/win32/combobox.h>
#include <platform/win32/listbox.h>

// A declaration is enough because the type appears below only as a pointer that defaults to null.
class CDC;

// Copying is deleted so that two objects cannot end up holding one handle through a copy; pass the
// font by reference or hand out its HFONT.
class CFont : public CObject {
 public:
  CFont() = default;
  ~CFont() override;
  CFont(CFont const&) = delete;
  CFont& operator=(CFont const&) = delete;
  // p_pointSize in tenths of a point. The device context is not used.
  BOOL CreatePointFont(int p_pointSize, LPCTSTR p_face, CDC* p_dc = nullptr);
  BOOL DeleteObject();
  // Returns the bare member, null before a font is made; the handle still belongs to this object.
  HFONT GetSafeHandle() const { return m_hObject; }
  operator HFONT() const { return m_hObject; }
  HFONT m_hObject = nullptr;
};

// Not copyable for the same reason as CFont: a copy would share m_hImageList.
class CImageList : public CObject {
 public:
  CImageList() = default;
  ~CImageList() override;
  CImageList(CImageList const&) = delete;
  CImageList& operator=(CImageList const&) = delete;
  BOOL Create(int p_cx, int p_cy, UINT p_flags, int p_initial, int p_grow);
  BOOL DeleteImageList();
  int GetImageCount() const;
  BOOL SetImageCount(UINT p_count);
  // Replaces image p_index by the icon (-1 appends); the image's index, -1 when refused.
  int Replace(int p_index, HICON p_icon);
  // Shares the append path of Replace through index -1, so it also returns the new image's index,
  // or -1 when refused.
  int Add(HICON p_icon) { return Replace(-1, p_icon); }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST m_hImageList = nullptr;
};

class CButton : public CWnd {
 public:
  using CWnd::Create;
  // Declaring a Create here hides the base overloads by C++ name lookup; the using line above
  // keeps them callable.
  BOOL Create(LPCTSTR p_caption, DWORD p_style, const RECT& p_rect, CWnd* p_parent, UINT p_id);
  int GetCheck() const;
  void SetCheck(int p_check);
};

class CStatic : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(LPCTSTR p_text, DWORD p_style, const RECT& p_rect, CWnd* p_parent,
              UINT p_id = 0xFFFF);
};

class CEdit : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD p_style, const RECT& p_rect, CWnd* p_parent, UINT p_id);
  BOOL GetModify() const;
  void SetModify(BOOL p_modified = TRUE);
  void GetSel(int& p_start, int& p_end) const;
  void SetSel(int p_start, int p_end, BOOL p_noScroll = FALSE);
};

class CListBox : public CWnd {
 public:
  int AddString(LPCTSTR p_text);
  int InsertString(int p_index, LPCTSTR p_text);
  // The index is unsigned, unlike in the other methods: a -1 passed on from a failed lookup
  // arrives as 4294967295. Check it first.
  int DeleteString(UINT p_index);
  void ResetContent();
  int GetCount() const;
  int GetText(int p_index, std::wstring& p_text) const;
  // Boxes of several selections.
  int SetSel(int p_index, BOOL p_select = TRUE);
  int GetSelCount() const;
  // p_items must have room for p_max ints; GetSelCount gives the size to allocate. When deleting
  // the items found, go from the highest index down: with 1 and 3 selected, deleting 1 first moves
  // the other to 2.
  int GetSelItems(int p_max, int* p_items) const;
  // Boxes of one selection.
  int SetCurSel(int p_index);
  int GetCurSel() const;
  int GetSel(int p_index) const;
  int SetCaretIndex(int p_index, BOOL p_scroll = TRUE);
  int GetCaretIndex() const;
};

class CTreeCtrl : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD p_style, const RECT& p_rect, CWnd* p_parent, UINT p_id);
  // Returns the list used before (a temporary object, or null).
  CImageList* SetImageList(CImageList* p_list, int p_kind);
  HTREEITEM InsertItem(UINT p_mask, LPCTSTR p_text, int p_image, int p_selectedImage, UINT p_state,
                       UINT p_stateMask, LPARAM p_param, HTREEITEM p_parent, HTREEITEM p_after);
  // With both defaults the item goes last at the top level: InsertItem(text, 0, 1) appends a root
  // item with image 0, and image 1 while selected.
  HTREEITEM InsertItem(LPCTSTR p_text, int p_image, int p_selectedImage,
                       HTREEITEM p_parent = TVI_ROOT, HTREEITEM p_after = TVI_LAST);
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM p_item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM p_item) const;
  // A loop that climbs through parents therefore ends on null and need not test for TVI_ROOT.
  HTREEITEM GetParentItem(HTREEITEM p_item) const;  // null for a top-level item
  BOOL ItemHasChildren(HTREEITEM p_item) const;
  HTREEITEM GetSelectedItem() const;
  BOOL SelectItem(HTREEITEM p_item);
  // The images come back through the two references, so test the result before using them.
  BOOL GetItemImage(HTREEITEM p_item, int& p_image, int& p_selectedImage) const;
  BOOL SetItemImage(HTREEITEM p_item, int p_image, int p_selectedImage);
  std::wstring itemText(HTREEITEM p_item) const;  // a convenience of the stand-in
  UINT GetCount() const;
  BOOL DeleteAllItems();
};

class CComboBox : public CWnd {
 public:
  int AddString(LPCTSTR p_text);
  int InsertString(int p_index, LPCTSTR p_text);
  int DeleteString(UINT p_index);
  void ResetContent();
  int GetCount() const;
  // CB_ERR when p_index is out of range (-1 clears the selection and answers CB_ERR too).
  int SetCurSel(int p_index);
  // Since SetCurSel answers CB_ERR both for clearing and for a bad index, this call is how to tell
  // whether the selection is really empty.
  int GetCurSel() const;  // CB_ERR when nothing is selected
  int GetLBText(int p_index, std::wstring& p_text) const;
  int FindStringExact(int p_start, LPCTSTR p_text) const;
};
