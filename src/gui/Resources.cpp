/*
 * Builds the dialog templates in code and registers them under the numbers by which the dialog
 * classes ask for them. Each builder takes a frame from dialog() and lists its controls with
 * window class, text, id, style and rectangle. registerDialogs() has to run before a dialog that
 * uses one of these numbers is opened. The control ids and styles are a contract with the dialog
 * classes, so both sides have to change together.
 */
#include "gui/Resources.h"

#include <platform/ui/dialog.h>
#include <platform/win32/combobox.h>
#include <platform/win32/keyboard.h>
#include <platform/win32/listbox.h>

namespace gui {

namespace {

// BS_AUTOCHECKBOX flips the check mark by itself on a click, so the dialog needs no handler for
// that.
DWORD const g_checkBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

// A popup with caption and system menu in "MS Shell Dlg" 8; p_frame: DS_MODALFRAME or
// WS_THICKFRAME (resizable).
pf::ui::DialogResource dialog(DWORD p_frame, wchar_t const* p_title, short p_cx, short p_cy) {
  pf::ui::DialogResource l_res;
  // DS_SETFONT marks a template that carries a font, here the face and point size set below.
  l_res.style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | p_frame;
  l_res.title = p_title;
  l_res.cx = p_cx;
  l_res.cy = p_cy;
  l_res.face = L"MS Shell Dlg";
  l_res.pointSize = 8;
  return l_res;
}

// 11004: the snap mode.
pf::ui::DialogResource snapMode() {
  // The check boxes have the ids 11005 to 11008, which are also numbers of dialogs or tables; the
  // kinds do not clash. The rows are 14 units apart: 7, 21, 35, 49.
  pf::ui::DialogResource l_res = dialog(DS_MODALFRAME, L"Snap mode", 114, 86);
  l_res.items = {
      {L"Button", L"Allow free points", 11005, g_checkBox, 22, 7, 70, 10},
      {L"Button", L"Allow continuation", 11006, g_checkBox, 22, 21, 70, 10},
      {L"Button", L"Allow tapping", 11007, g_checkBox, 22, 35, 70, 10},
      {L"Button", L"Allow bypass", 11008, g_checkBox, 22, 49, 70, 10},
      {L"Button", L"Annuler", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 5, 65, 50, 14},
      {L"Button", L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 58, 65, 50, 14},
  };
  return l_res;
}

// 11005: the list chooser.
pf::ui::DialogResource chooseItem() {
  // ListDialog depends on these styles: LBS_NOTIFY delivers its selection and double-click
  // messages, LBS_EXTENDEDSEL makes SetSel work, and without LBS_SORT the rows keep the order in
  // which they were added. OK starts disabled until a row is selected.
  pf::ui::DialogResource l_res = dialog(WS_THICKFRAME, L"Choose item", 186, 175);
  l_res.items = {
      {L"ListBox", L"", 11009,
       WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
           LBS_EXTENDEDSEL,
       7, 7, 172, 146},
      {L"Button", L"Annuler", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 78, 154, 50, 14},
      {L"Button", L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON, 129, 154,
       50, 14},
  };
  return l_res;
}

// 11008: the tree chooser.
pf::ui::DialogResource chooseInTree() {
  // TVS_SHOWSELALWAYS keeps the selected node marked while a button has the focus.
  // TVS_SINGLEEXPAND opens the node being selected and closes the one left.
  pf::ui::DialogResource l_res = dialog(WS_THICKFRAME, L"Dialog", 186, 190);
  l_res.items = {
      {L"SysTreeView32", L"", 11014,
       WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
           TVS_SHOWSELALWAYS | TVS_TRACKSELECT | TVS_SINGLEEXPAND,
       7, 7, 172, 161},
      {L"Button", L"Annuler", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 78, 169, 50, 14},
      {L"Button", L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 129, 169, 50, 14},
  };
  return l_res;
}

// 11007: the angle list.
pf::ui::DialogResource angleList() {
  // ES_NUMBER accepts typed digits alone, so neither a sign nor a decimal point can be typed.
  // Without a multiple-selection style the list holds one selected row at most.
  pf::ui::DialogResource l_res = dialog(DS_MODALFRAME, L"Dialog", 186, 86);
  l_res.items = {
      {L"ListBox", L"", 11010,
       WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 7, 7,
       89, 54},
      {L"Static", L"Angle", -1, WS_VISIBLE, 101, 8, 24, 11, WS_EX_RIGHT},
      {L"Edit", L"", 11011, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, 131,
       7, 40, 12},
      {L"Button", L"Remove", 11012, WS_VISIBLE | WS_TABSTOP, 107, 26, 50, 14},
      {L"Button", L"Add", 11013, WS_VISIBLE | WS_TABSTOP, 107, 41, 50, 14},
      {L"Button", L"Annuler", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 78, 65, 50, 14},
      {L"Button", L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 129, 65, 50, 14},
  };
  return l_res;
}

// 11009: the diameter combination, eight rows of a text and a drop-down, hidden at first.
pf::ui::DialogResource ndCombination() {
  pf::ui::DialogResource l_res = dialog(DS_MODALFRAME, L"Dialog", 115, 154);
  // Row i has the text id 11015 + 2i and the drop-down id 11016 + 2i, so the ids alternate: row 0
  // has 11015 and 11016, row 7 has 11029 and 11030. The drop-downs start at y = 7 + 15i, which is
  // 112 for the last row. WS_VISIBLE is left out of both styles, so a row appears when the dialog
  // shows it.
  for (short l_i = 0; l_i < 8; ++l_i) {
    l_res.items.push_back(
        {L"Static", L"Static", 11015 + 2 * l_i, 0, 5, static_cast<short>(9 + 15 * l_i), 37, 8});
    l_res.items.push_back({L"ComboBox", L"", 11016 + 2 * l_i,
                           WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 48,
                           static_cast<short>(7 + 15 * l_i), 60, 14});
  }
  // The last row ends at y = 112 + 14 = 126, so the buttons at 133 clear it. A ninth row would run
  // into them.
  l_res.items.push_back({L"Button", L"Annuler", IDCANCEL, WS_VISIBLE | WS_TABSTOP, 8, 133, 50, 14});
  l_res.items.push_back(
      {L"Button", L"OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 59, 133, 50, 14});
  return l_res;
}

}  // namespace

void registerDialogs() {
  // A static local is initialised once, on the first call, and later calls skip the lambda. This
  // lets run() call the function before each dialog. If a registration throws, the next call
  // starts again from the top.
  static bool const l_registered = [] {
    pf::ui::registerDialogResource(11004, snapMode());
    pf::ui::registerDialogResource(11005, chooseItem());
    pf::ui::registerDialogResource(11007, angleList());
    pf::ui::registerDialogResource(11008, chooseInTree());
    pf::ui::registerDialogResource(11009, ndCombination());
    // 11006: Ctrl+A in the list chooser.
    pf::win32::registerAcceleratorResource(11006, {{FVIRTKEY | FCONTROL, 'A', 32789}});
    return true;
  }();
  // Uses the variable, so that compilers do not warn about it.
  static_cast<void>(l_registered);
}

}  // namespace gui
