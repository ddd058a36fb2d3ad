#pragma once
// The host's UI pieces over the framework: its dialog class and its message boxes.
//
// A message box takes the front "msgbox" answer that fits it: "msgbox Yes|No|OK|Cancel
// ["caption"]"; the run is transcribed as msgbox "CAPTION" "TEXT" BUTTONS -> ANSWER. Without an
// answer an OK-only box answers OK; any other box answers Cancel when it offers it, else No,
// and counts as a starved interaction. An answer naming a button the box does not offer is
// refused, and the box looks for another.
#include <platform/ui/dialog.h>
#include <platform/win32/messagebox.h>

#include <string>
#include <vector>

// Records the controls a dialog or page keeps in place while it is resized (nothing moves
// headless).
class CRhinoUiDialogItemResizer {
 public:
  struct Entry {
    CWnd* window;
    int flags;
  };
  void Add(CWnd* p_window, int p_flags) { a_entries.push_back({p_window, p_flags}); }
  const std::vector<Entry>& entries() const { return a_entries; }

 private:
  std::vector<Entry> a_entries;
};

// The host's dialog class. The size grip and the saving of position and size are recorded only.
class CRhinoDialog : public CDialog {
 public:
  explicit CRhinoDialog(UINT p_templateId, CWnd* p_parent = nullptr);
  ~CRhinoDialog() override;

  void AddResizeControl() { a_resizeControl = true; }
  bool HasResizeControl() const { return a_resizeControl; }
  // Under p_key, or the host's default for the dialog when null.
  void EnableSaveDialogPositionAndSize(BOOL p_enable = TRUE, const wchar_t* p_key = nullptr) {
    a_savePosition = p_enable != FALSE;
    a_positionKey = p_key ? p_key : L"";
  }
  bool SavesDialogPositionAndSize() const { return a_savePosition; }
  const std::wstring& DialogPositionKey() const { return a_positionKey; }

  CRhinoUiDialogItemResizer m_Resize;

 private:
  bool a_resizeControl = false;
  bool a_savePosition = false;
  std::wstring a_positionKey;
};

// IDOK, IDCANCEL, IDYES or IDNO (the others for the matching box types).
int RhinoMessageBox(const wchar_t* p_text, const wchar_t* p_caption, UINT p_flags);
// Narrow text is UTF-8.
int RhinoMessageBox(const char* p_text, const char* p_caption, UINT p_flags);
// The yes/no box: buttons 5 Yes and No, 21 adds Cancel, 31 Yes, Yes to all, No, No to all and
// Cancel; the result 1 Yes, 2 Yes to all, 3 No, 4 No to all, 5 Cancel ("msgbox Yes|YesToAll|
// No|NoToAll|Cancel"; unanswered, Cancel when offered, else No).
int RhinoYesNoMessageBox(const wchar_t* p_text, const wchar_t* p_title, int p_buttons, UINT p_icon);
