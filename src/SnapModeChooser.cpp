/*
 * Keeps the snap mode as one byte of bit flags shared by the whole process, and lets the user edit
 * it through a modal dialog that writes straight into that byte, one check box for each flag.
 */
#include "SnapMode.h"

#include <list>
#include <utility>

#include <platform/ui/controls.h>
#include <platform/ui/rhino_ui.h>

#include "gui/Resources.h"

namespace tw {

unsigned char& snapMode() {
  static unsigned char s_mode = 0x0F;
  return s_mode;
}

namespace {

class SnapModeChooser : public CRhinoDialog {
 public:
  explicit SnapModeChooser(unsigned char* p_mode) : CRhinoDialog(11004), a_mode(p_mode) {}

  BOOL OnInitDialog() override {
    for (std::pair<int, unsigned char> const l_row :
         {std::make_pair(11005, SNAP_FREE_POINTS), std::make_pair(11006, SNAP_CONTINUATION),
          std::make_pair(11007, SNAP_TAPPING), std::make_pair(11008, SNAP_BYPASS)}) {
      // CButton cannot be copied, so each row is built in place in a list, whose nodes never move.
      a_rows.emplace_back();
      a_rows.back().a_id = l_row.first;
      a_rows.back().a_bit = l_row.second;
    }
    // The base call runs the first data exchange, so the rows must be filled before it.
    return CRhinoDialog::OnInitDialog();
  }

  void DoDataExchange(CDataExchange* p_dx) override {
    CRhinoDialog::DoDataExchange(p_dx);
    for (Row& l_row : a_rows) {
      DDX_Control(p_dx, l_row.a_id, l_row.a_box);
      int l_checked = (*a_mode & l_row.a_bit) ? BST_CHECKED : BST_UNCHECKED;
      DDX_Check(p_dx, l_row.a_id, l_checked);
      if (!p_dx->m_bSaveAndValidate) continue;
      // On saving, just this row's bit changes: 0x0F with bit 0x02 unchecked becomes 0x0D.
      if (l_checked == BST_CHECKED)
        *a_mode = static_cast<unsigned char>(*a_mode | l_row.a_bit);
      else
        *a_mode = static_cast<unsigned char>(*a_mode & ~l_row.a_bit);
    }
  }

 private:
  struct Row {
    CButton a_box;
    int a_id = 0;
    unsigned char a_bit = 0;
  };
  unsigned char* a_mode;
  std::list<Row> a_rows;
};

}  // namespace

void chooseSnapMode() {
  gui::registerDialogs();
  SnapModeChooser l_dialog(&snapMode());
  l_dialog.DoModal();
}

}  // namespace tw
