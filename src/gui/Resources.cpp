#include "gui/Resources.h"

#include <platform/ui/dialog.h>

namespace gui {

namespace {

DWORD const g_checkBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

// 11004: the snap mode.
pf::ui::DialogResource snapMode() {
  pf::ui::DialogResource l_res;
  l_res.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  l_res.title = L"Snap mode";
  l_res.cx = 114;
  l_res.cy = 86;
  l_res.face = L"MS Shell Dlg";
  l_res.pointSize = 8;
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

}  // namespace

void registerDialogs() {
  static bool const l_registered = [] {
    pf::ui::registerDialogResource(11004, snapMode());
    return true;
  }();
  static_cast<void>(l_registered);
}

}  // namespace gui
