#pragma once
// Dialogs and their data exchange. DoModal builds the dialog window from its template, runs
// OnInitDialog, then plays the answers of the session (see modal.h) until the dialog ends.
#include <platform/ui/wnd.h>
#include <platform/win32/dialog_template.h>
#include <platform/win32/memory.h>

#include <string>
#include <vector>

class CDialog;

namespace pf {
namespace ui {

// Dialog resources, written as C++ tables and registered by the library that owns them.
struct DialogItemResource {
  std::wstring className;  // "Button", "Static", "Edit", ...
  std::wstring text;
  int id = 0;
  DWORD style = 0;  // WS_CHILD is added
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD exStyle = 0;
};
struct DialogResource {
  DWORD style = 0;
  std::wstring title;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::wstring face;
  WORD pointSize = 0;
  std::vector<DialogItemResource> items;
};
// Registers a dialog under its template id (replacing an earlier one); CDialog(id) uses it.
void registerDialogResource(UINT p_id, DialogResource p_resource);
void unregisterDialogResource(UINT p_id);

// Plays the actions of an answer's words from p_first on an open dialog, as a modal run does
// (see modal.h); p_ok or p_cancel is set when the words end with "ok" or "cancel". Returns the
// actions played, as transcribed; refused ones are recorded under p_caption.
std::string playDialogActions(CDialog& p_dialog, std::vector<std::wstring> const& p_words,
                              std::size_t p_first, std::string const& p_caption, bool& p_ok,
                              bool& p_cancel);

}  // namespace ui
}  // namespace pf

// Thrown by CDataExchange::Fail: a control's value was refused; the dialog stays open.
class CUserException {};

class CDataExchange {
 public:
  CDataExchange(CWnd* p_dialog, BOOL p_saveAndValidate);
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  // The control of the dialog with that id; a missing control throws std::invalid_argument.
  HWND PrepareCtrl(int p_id);
  [[noreturn]] void Fail();
};

void DDX_Control(CDataExchange* p_dx, int p_id, CWnd& p_control);
// The checked state of a check box (BST_UNCHECKED, BST_CHECKED).
void DDX_Check(CDataExchange* p_dx, int p_id, int& p_value);
// The index of the checked button of the radio group that starts at p_id (-1: none).
void DDX_Radio(CDataExchange* p_dx, int p_id, int& p_value);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT p_templateId, CWnd* p_parent = nullptr);
  explicit CDialog(LPCTSTR p_templateName, CWnd* p_parent = nullptr);
  ~CDialog() override;

  // The template of the next modal run: a global memory block holding a DLGTEMPLATE.
  BOOL InitModalIndirect(HGLOBAL p_template, CWnd* p_parent = nullptr);
  BOOL InitModalIndirect(LPCDLGTEMPLATE p_template, CWnd* p_parent = nullptr,
                         void* p_initData = nullptr);
  // IDOK, IDCANCEL, the value given to EndDialog, or -1 when there is no template (in memory,
  // or registered under the template id) or the dialog cannot be built.
  virtual INT_PTR DoModal();
  // A modeless dialog from its registered template, a child of the parent when the template's
  // style says so: its window and controls are built and OnInitDialog runs. FALSE when there is
  // no template or the window cannot be built.
  BOOL Create(UINT p_templateId, CWnd* p_parent = nullptr);
  using CWnd::Create;
  void EndDialog(int p_result);
  BOOL UpdateData(BOOL p_saveAndValidate = TRUE);
  // The default push button (BS_DEFPUSHBUTTON), pressed by Enter: SetDefID moves the style to
  // the button of that id; GetDefID gives MAKELONG(id, DC_HASDEFID), 0 without one.
  void SetDefID(UINT p_id);
  DWORD GetDefID() const;

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  BOOL OnWndMsg(UINT p_message, WPARAM p_wParam, LPARAM p_lParam, LRESULT* p_result) override;

  // The template id (0 for a template in memory).
  UINT m_nIDHelp = 0;
  LPCTSTR m_lpszTemplateName = nullptr;
  HGLOBAL m_hDialogTemplate = nullptr;
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;
  int m_nModalResult = -1;
  // True from EndDialog until the modal run returns.
  bool m_bEndModal = false;

  DECLARE_MESSAGE_MAP()
};
