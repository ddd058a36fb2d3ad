#pragma once
// The host's pages and options lists.
//
// A stacked page is a child dialog the host builds in one of its panels; an object-properties
// page is one the properties panel shows for the selected objects (the host fills its
// selection, then calls showSelection). The panel is driven by the "@panel" directive of
// scripts (see the host's panel).
//
// An options list is a window of rows: plain items, push buttons, separators, edit boxes and
// combo boxes. It tells its parent what happens through the registered message
// CRhinoUiOptionsListCtrl::m_custom_win_msg_id: WPARAM points to the LRESULT the parent sets,
// LPARAM to a CRhinoUiOptionsListCtrlNotification {header with the code, row}. Codes: 0 a
// button was clicked, 6 an edit begins, 7 it ends, 8 a combo box selection changed, 10 the list
// was resized.
#include <platform/on/string.h>
#include <platform/ui/dialog.h>
#include <platform/ui/rhino_ui.h>
#include <platform/win32/combobox.h>

#include <string>
#include <vector>

class CRhinoObject;
class CRhinoUiOptionsListCtrl;

class CRhinoStackedDialogPage : public CDialog {
  DECLARE_DYNAMIC(CRhinoStackedDialogPage)
 public:
  CRhinoStackedDialogPage(UINT p_templateId, CWnd* p_parent);
  ~CRhinoStackedDialogPage() override;

  BOOL OnInitDialog() override;
  virtual const wchar_t* EnglishPageTitle() = 0;
  virtual const wchar_t* LocalPageTitle() = 0;

  CRhinoUiDialogItemResizer m_Resize;
};

class CRhinoObjectPropertiesDialogPage : public CRhinoStackedDialogPage {
  DECLARE_DYNAMIC(CRhinoObjectPropertiesDialogPage)
 public:
  CRhinoObjectPropertiesDialogPage(UINT p_templateId, CWnd* p_parent);
  ~CRhinoObjectPropertiesDialogPage() override;

  // Fill the controls for the page's selection (p_object is null: the whole selection).
  virtual void showSelection(const CRhinoObject* p_object) = 0;
  // Whether the page is shown when that object (the first selected one, or null) is selected.
  virtual bool acceptsSelection(const CRhinoObject* p_object) = 0;
  // Act on the objects from a script; a command result.
  virtual int runScript(const std::vector<const CRhinoObject*>& p_objects) = 0;

  // The objects the host shows the page for, in selection order.
  int SelectedObjectCount() const { return static_cast<int>(a_selection.size()); }
  const CRhinoObject* GetSelectedObject(int p_index) const;
  void setSelection(std::vector<const CRhinoObject*> p_objects) {
    a_selection = std::move(p_objects);
  }

 private:
  std::vector<const CRhinoObject*> a_selection;
};

// A page of the host's options dialog ("_Options"): the host builds it from its template as a
// child of the dialog, initialises it, plays the designer's actions on it and, on OK, applies it.
class CRhinoOptionsDialogPage : public CRhinoStackedDialogPage {
  DECLARE_DYNAMIC(CRhinoOptionsDialogPage)
 public:
  CRhinoOptionsDialogPage(UINT p_templateId, CWnd* p_parent);
  ~CRhinoOptionsDialogPage() override;

  // The changes take effect: TRUE here.
  virtual BOOL OnApply();
};

// ---- Options lists ----

class CRhinoUiOptionsListCtrlItem {
 public:
  enum Kind { item, push_button, separator, edit_box, combo_box };

  explicit CRhinoUiOptionsListCtrlItem(const wchar_t* p_label = nullptr,
                                       const wchar_t* p_text = nullptr);
  virtual ~CRhinoUiOptionsListCtrlItem();
  CRhinoUiOptionsListCtrlItem(CRhinoUiOptionsListCtrlItem const&) = delete;
  CRhinoUiOptionsListCtrlItem& operator=(CRhinoUiOptionsListCtrlItem const&) = delete;

  virtual Kind kind() const { return item; }

  void SetLabel(const wchar_t* p_label) { a_label = p_label ? p_label : L""; }
  const wchar_t* Label() const { return a_label.c_str(); }
  void SetText(const wchar_t* p_text) { a_text = p_text ? p_text : L""; }
  const wchar_t* Text() const { return a_text.c_str(); }
  void SetIndentLevel(int p_level) { a_indent = p_level; }
  int IndentLevel() const { return a_indent; }
  void SetIsReadOnly(bool p_readOnly) { a_readOnly = p_readOnly; }
  bool IsReadOnly() const { return a_readOnly; }
  void SetIsFullRowItem(bool p_fullRow) { a_fullRow = p_fullRow; }
  bool IsFullRowItem() const { return a_fullRow; }
  bool IsHidden() const { return a_hidden; }

  // The list the row was added to (null before; the list may be gone since).
  CRhinoUiOptionsListCtrl* OptionsList() const { return a_list; }

  // Editing begins (the host's own step shows the row's text in the editor).
  virtual void beginEdit(bool p_byKeyboard);

 private:
  friend class CRhinoUiOptionsListCtrl;
  std::wstring a_label;
  std::wstring a_text;
  int a_indent = 0;
  bool a_readOnly = false;
  bool a_fullRow = false;
  bool a_hidden = false;
  CRhinoUiOptionsListCtrl* a_list = nullptr;
};

class CRhinoUiOptionsListCtrlPushButton : public CRhinoUiOptionsListCtrlItem {
 public:
  using CRhinoUiOptionsListCtrlItem::CRhinoUiOptionsListCtrlItem;
  Kind kind() const override { return push_button; }
};

class CRhinoUiOptionsListCtrlSeparator : public CRhinoUiOptionsListCtrlItem {
 public:
  using CRhinoUiOptionsListCtrlItem::CRhinoUiOptionsListCtrlItem;
  Kind kind() const override { return separator; }
};

class CRhinoUiOptionsListCtrlEditBox : public CRhinoUiOptionsListCtrlItem {
 public:
  CRhinoUiOptionsListCtrlEditBox(const wchar_t* p_label, const wchar_t* p_text, int p_flags);
  Kind kind() const override { return edit_box; }
  // The text the user typed: false keeps it from being accepted (the row keeps its text).
  virtual bool acceptText(const wchar_t* p_text);
};

// The drop-down list of a combo-box row, while it is open: CB_ADDSTRING, CB_FINDSTRING,
// CB_FINDSTRINGEXACT, CB_SETCURSEL, CB_GETCURSEL, CB_GETCOUNT and CB_RESETCONTENT.
class CRhinoUiComboBox : public CWnd {
 public:
  // The text of an entry (empty for an index outside the list).
  ON_wString GetTextFromListIndex(int p_index) const;
  LRESULT WindowProc(UINT p_message, WPARAM p_wParam, LPARAM p_lParam) override;

 private:
  std::vector<std::wstring> a_entries;
  int a_current = -1;
};

class CRhinoUiOptionsListCtrlComboBox : public CRhinoUiOptionsListCtrlItem {
 public:
  CRhinoUiOptionsListCtrlComboBox(const wchar_t* p_label, const wchar_t* p_text, int p_flags,
                                  int p_itemDataClass);
  Kind kind() const override { return combo_box; }

  // Fill the drop-down list; false when that failed.
  virtual bool fillList();
  // The list was filled; select the entry to show.
  virtual bool selectCurrent();
  // The user chose an entry.
  virtual void onSelect();

  // The drop-down list (its window exists while the list is open).
  CRhinoUiComboBox m_combo_box;
};

struct CRhinoUiOptionsListCtrlNotification {
  NMHDR hdr;
  CRhinoUiOptionsListCtrlItem* item = nullptr;
};

class CRhinoUiOptionsListCtrl : public CWnd {
 public:
  CRhinoUiOptionsListCtrl();
  ~CRhinoUiOptionsListCtrl() override;

  static const UINT m_custom_win_msg_id;

  void SetIndentItems(bool p_indent) { a_indentItems = p_indent; }
  bool IndentItems() const { return a_indentItems; }
  // The row's index, -1 for a null row or one already in a list. The list does not own it.
  int AddItem(CRhinoUiOptionsListCtrlItem* p_item);
  int ItemCount() const { return static_cast<int>(a_items.size()); }
  CRhinoUiOptionsListCtrlItem* GetItem(int p_index) const;
  bool HideItem(CRhinoUiOptionsListCtrlItem* p_item, bool p_hide);
  void SetBorders(int p_left, int p_top, int p_right, int p_bottom);
  // The window, a child of the parent over the rectangle.
  bool CreateOptionsList(CWnd* p_parent, DWORD p_style, const RECT& p_rect, UINT p_id);
  // Fits the height to the shown rows (20 pixels each).
  void SizeToContent(bool p_height);

  // Sends a notification to the parent window; its answer (0 when none).
  LRESULT notify(UINT p_code, CRhinoUiOptionsListCtrlItem* p_item);

 private:
  std::vector<CRhinoUiOptionsListCtrlItem*> a_items;
  bool a_indentItems = false;
};

namespace pf {
namespace ui {
// The options lists that exist, in order of creation.
std::vector<CRhinoUiOptionsListCtrl*> const& optionsLists();
}  // namespace ui
}  // namespace pf
