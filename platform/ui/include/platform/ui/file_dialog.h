#pragma once
// The host's file dialog, to open or to save. DoModal takes the front "file "PATH"|ok|cancel"
// answer ("\" in the path reads as "/"; ok takes the proposed file name as it stands) and
// records the run as
//   file open|save "FILTER" -> "PATH"|cancel
// With OFN_FILEMUSTEXIST a path that is not an existing file is refused (a note says so) and the
// next answer is taken. A save dialog gives the answered path the default extension when its
// file name has none. When no answer is queued the directive lines that follow run, and then the
// dialog is cancelled (a starved interaction).
#include <platform/on/string.h>
#include <platform/ui/wnd.h>

#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u

class CRhinoUiFileDialog {
 public:
  explicit CRhinoUiFileDialog(BOOL p_openFileDialog, const wchar_t* p_defaultExtension = nullptr,
                              const wchar_t* p_fileName = nullptr,
                              DWORD p_flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                              const wchar_t* p_filter = nullptr, CWnd* p_parent = nullptr);
  CRhinoUiFileDialog(CRhinoUiFileDialog const&) = delete;
  CRhinoUiFileDialog& operator=(CRhinoUiFileDialog const&) = delete;
  virtual ~CRhinoUiFileDialog();

  // IDOK with a chosen path, else IDCANCEL.
  virtual INT_PTR DoModal();
  // The chosen path (empty before an IDOK run).
  ON_wString GetPathName() const { return a_path; }

  DWORD Flags() const { return a_flags; }

 private:
  bool a_open;
  std::wstring a_defaultExtension;
  std::wstring a_fileName;
  DWORD a_flags;
  std::wstring a_filter;
  ON_wString a_path;
};
