// The object-properties panel of the headless host, driven by the "@panel" directive:
//
//   @panel open                     closes the pages shown, asks every plug-in (load order)
//                                   for its pages, creates each page's window and initialises
//                                   it (`panel open "TITLE"` per page), then shows them the
//                                   selection as after an item
//   @panel close                    destroys the pages (`panel close N`)
//   @panel rows                     one record per row of the pages' options lists:
//                                   `row INDENT KIND "LABEL" "TEXT" shown|hidden editable|readonly`
//                                   with KIND item, button, separator, edit or combo
//   @panel edit "LABEL" "TEXT"      the first edit row of that label: begin-edit notification
//                                   (6), the row's begin-edit, the text offered to the row
//                                   (a refused text: `panel refused "LABEL" "TEXT"`, the row
//                                   keeps its text), end-edit notification (7)
//   @panel choose "LABEL" "TEXT"    the first combo row of that label: the list is filled and
//                                   told so (`panel choose "LABEL" opened "ENTRY"`, or none),
//                                   the entry of that text is selected, the row told, and the
//                                   selection-change notification (8) sent
//   @panel click "LABEL"            the first button whose label or text it is: notification 0
//
// A read-only row refuses edit and choose (`panel refused "LABEL" read-only`). After every
// top-level item of a script file that ran a command or changed the selection, each open page
// is asked whether it accepts the first selected object; a page that does gets the selection
// and showSelection(nullptr). Every call into a page is guarded: an exception is a host error.
#include "host_state.h"

#include <platform/host/app.h>
#include <platform/host/doc.h>
#include <platform/host/object.h>
#include <platform/host/plugin.h>
#include <platform/host/script.h>
#include <platform/ui/pages.h>

#include <algorithm>

namespace pf {

void updatePanel();

namespace {

std::vector<CRhinoObjectPropertiesDialogPage*>& openPages() {
  static auto* s_pages = new std::vector<CRhinoObjectPropertiesDialogPage*>;
  return *s_pages;
}

bool g_updating = false;

// The rows of the open pages' lists, in page and row order.
std::vector<CRhinoUiOptionsListCtrlItem*> panelRows() {
  std::vector<CRhinoUiOptionsListCtrlItem*> l_rows;
  for (CRhinoObjectPropertiesDialogPage* l_page : openPages())
    for (CRhinoUiOptionsListCtrl* l_list : ui::optionsLists())
      if (l_list->GetParent() == l_page)
        for (int l_i = 0; l_i < l_list->ItemCount(); ++l_i) l_rows.push_back(l_list->GetItem(l_i));
  return l_rows;
}

char const* kindName(CRhinoUiOptionsListCtrlItem::Kind p_kind) {
  switch (p_kind) {
    case CRhinoUiOptionsListCtrlItem::push_button:
      return "button";
    case CRhinoUiOptionsListCtrlItem::separator:
      return "separator";
    case CRhinoUiOptionsListCtrlItem::edit_box:
      return "edit";
    case CRhinoUiOptionsListCtrlItem::combo_box:
      return "combo";
    default:
      return "item";
  }
}

CRhinoUiOptionsListCtrlItem* findRow(std::wstring const& p_label,
                                     CRhinoUiOptionsListCtrlItem::Kind p_kind,
                                     std::string const& p_where) {
  for (CRhinoUiOptionsListCtrlItem* l_row : panelRows())
    if (l_row->kind() == p_kind &&
        (p_label == l_row->Label() ||
         (p_kind == CRhinoUiOptionsListCtrlItem::push_button && p_label == l_row->Text())))
      return l_row;
  throw ScriptSyntaxError(p_where, std::string("@panel: no ") + kindName(p_kind) + " row '" +
                                       wideToUtf8(p_label) + "'");
}

void closePages() {
  std::vector<CRhinoObjectPropertiesDialogPage*> l_pages;
  l_pages.swap(openPages());
  for (CRhinoObjectPropertiesDialogPage* l_page : l_pages)
    guardedCall("panel page destructor", [&] { delete l_page; });
}

void openPanel() {
  closePages();
  CWnd* const l_main = RhinoApp().MainWnd();
  for (CRhinoPlugIn* l_plugIn : loadedPlugIns()) {
    ON_SimpleArray<CRhinoObjectPropertiesDialogPage*> l_pages;
    if (!guardedCall("AddPagesToObjectPropertiesDialog",
                     [&] { l_plugIn->AddPagesToObjectPropertiesDialog(l_pages); }))
      continue;
    for (int l_i = 0; l_i < l_pages.Count(); ++l_i) openPages().push_back(l_pages[l_i]);
  }
  for (CRhinoObjectPropertiesDialogPage* l_page : openPages()) {
    RECT const l_rect{0, 0, 372, 348};
    l_page->CreateEx(0, L"#32770", L"", WS_CHILD | WS_VISIBLE, l_rect, l_main, 0);
    std::wstring l_title;
    guardedCall("EnglishPageTitle", [&] { l_title = l_page->EnglishPageTitle(); });
    recordMessage("panel open " + pf::quoted(l_title));
    guardedCall("OnInitDialog", [&] { l_page->SendMessage(WM_INITDIALOG, 0, 0); });
  }
  // The pages learn the selection they are opened on.
  updatePanel();
}

// The row of "@panel VERB "LABEL" "TEXT"" of that kind, with the label and text; null, recorded
// as refused, when the row is read-only.
template <class Row>
Row* rowToChange(std::vector<std::wstring> const& p_words, std::string const& p_where,
                 CRhinoUiOptionsListCtrlItem::Kind p_kind, std::wstring& p_label,
                 std::wstring& p_text) {
  if (p_words.size() != 3)
    throw ScriptSyntaxError(p_where, "@panel " + wideToUtf8(p_words[0]) + " \"LABEL\" \"TEXT\"");
  p_label = unquote(p_words[1]);
  p_text = unquote(p_words[2]);
  auto* const l_row = static_cast<Row*>(findRow(p_label, p_kind, p_where));
  if (!l_row->IsReadOnly()) return l_row;
  recordMessage("panel refused " + pf::quoted(p_label) + " read-only");
  return nullptr;
}

void editRow(std::vector<std::wstring> const& p_words, std::string const& p_where) {
  std::wstring l_label, l_text;
  auto* const l_row = rowToChange<CRhinoUiOptionsListCtrlEditBox>(
      p_words, p_where, CRhinoUiOptionsListCtrlItem::edit_box, l_label, l_text);
  if (!l_row) return;
  CRhinoUiOptionsListCtrl* const l_list = l_row->OptionsList();
  guardedCall("options list notification", [&] { l_list->notify(6, l_row); });
  guardedCall("beginEdit", [&] { l_row->beginEdit(false); });
  bool l_accepted = false;
  guardedCall("acceptText", [&] { l_accepted = l_row->acceptText(l_text.c_str()); });
  if (l_accepted)
    l_row->SetText(l_text.c_str());
  else
    recordMessage("panel refused " + pf::quoted(l_label) + " " + pf::quoted(l_text));
  guardedCall("options list notification", [&] { l_list->notify(7, l_row); });
}

void chooseRow(std::vector<std::wstring> const& p_words, std::string const& p_where) {
  std::wstring l_label, l_text;
  auto* const l_row = rowToChange<CRhinoUiOptionsListCtrlComboBox>(
      p_words, p_where, CRhinoUiOptionsListCtrlItem::combo_box, l_label, l_text);
  if (!l_row) return;
  CRhinoUiOptionsListCtrl* const l_list = l_row->OptionsList();
  CRhinoUiComboBox& l_combo = l_row->m_combo_box;
  RECT const l_rect{0, 0, 100, 20};
  l_combo.CreateEx(0, L"Static", L"", WS_CHILD, l_rect, l_list, 0);
  bool l_filled = false;
  guardedCall("fillList", [&] { l_filled = l_row->fillList(); });
  if (l_filled) guardedCall("selectCurrent", [&] { l_row->selectCurrent(); });
  int const l_opened = static_cast<int>(l_combo.SendMessage(CB_GETCURSEL, 0, 0));
  recordMessage("panel choose " + pf::quoted(l_label) + " opened " +
                (l_opened < 0 ? std::string("none")
                              : pf::quoted(l_combo.GetTextFromListIndex(l_opened).Std())));
  LRESULT const l_found = l_combo.SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(l_text.c_str()));
  if (l_found < 0) {
    recordMessage("panel refused " + pf::quoted(l_label) + " " + pf::quoted(l_text));
  } else {
    l_combo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(l_found), 0);
    guardedCall("onSelect", [&] { l_row->onSelect(); });
    guardedCall("options list notification", [&] { l_list->notify(8, l_row); });
  }
  l_combo.SendMessage(CB_RESETCONTENT, 0, 0);
  l_combo.DestroyWindow();
}

void listRows() {
  for (CRhinoUiOptionsListCtrlItem* l_row : panelRows())
    recordMessage("row " + std::to_string(l_row->IndentLevel()) + " " + kindName(l_row->kind()) +
                  " " + pf::quoted(std::wstring(l_row->Label())) + " " +
                  pf::quoted(std::wstring(l_row->Text())) +
                  (l_row->IsHidden() ? " hidden" : " shown") +
                  (l_row->IsReadOnly() ? " readonly" : " editable"));
}

}  // namespace

void panelDirective(std::vector<std::wstring> const& p_words, std::string const& p_where) {
  {
    std::string const l_verb = p_words.empty() ? std::string() : wideToUtf8(p_words[0]);
    if (l_verb == "open" && p_words.size() == 1) {
      openPanel();
    } else if (l_verb == "close" && p_words.size() == 1) {
      recordMessage("panel close " + std::to_string(openPages().size()));
      closePages();
    } else if (l_verb == "rows" && p_words.size() == 1) {
      listRows();
    } else if (l_verb == "edit") {
      editRow(p_words, p_where);
    } else if (l_verb == "choose") {
      chooseRow(p_words, p_where);
    } else if (l_verb == "click" && p_words.size() == 2) {
      CRhinoUiOptionsListCtrlItem* const l_row =
          findRow(unquote(p_words[1]), CRhinoUiOptionsListCtrlItem::push_button, p_where);
      guardedCall("options list notification", [&] { l_row->OptionsList()->notify(0, l_row); });
    } else {
      throw ScriptSyntaxError(p_where, "@panel open|close|rows|edit|choose|click");
    }
  }
}

void updatePanel() {
  if (g_updating || openPages().empty()) return;
  g_updating = true;
  CRhinoDoc* const l_doc = activeDocument();
  std::vector<const CRhinoObject*> l_selected;
  if (l_doc)
    for (CRhinoObject* l_object : l_doc->SelectedObjects()) l_selected.push_back(l_object);
  for (CRhinoObjectPropertiesDialogPage* l_page : openPages()) {
    bool l_accepts = false;
    guardedCall("acceptsSelection", [&] {
      l_accepts = l_page->acceptsSelection(l_selected.empty() ? nullptr : l_selected.front());
    });
    if (!l_accepts) continue;
    l_page->setSelection(l_selected);
    guardedCall("showSelection", [&] { l_page->showSelection(nullptr); });
  }
  g_updating = false;
}

void closePanel() { closePages(); }

}  // namespace pf
