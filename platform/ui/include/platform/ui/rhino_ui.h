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

// The host's dialog class.
class CRhinoDialog : public CDialog {
 public:
  explicit CRhinoDialog(UINT p_templateId, CWnd* p_parent = nullptr);
  ~CRhinoDialog() override;
};

// IDOK, IDCANCEL, IDYES or IDNO (the others for the matching box types).
int RhinoMessageBox(const wchar_t* p_text, const wchar_t* p_caption, UINT p_flags);
// Narrow text is UTF-8.
int RhinoMessageBox(const char* p_text, const char* p_caption, UINT p_flags);
