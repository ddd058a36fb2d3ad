#pragma once
// The host's folder dialog. DoModal takes the front "folder "PATH"|cancel" answer ("\" in the
// path reads as "/") and records the run as
//   folder "START" -> "PATH"|cancel
// When no answer is queued the directive lines that follow run, and then the dialog is
// cancelled (a starved interaction).
#include <platform/on/string.h>
#include <platform/ui/wnd.h>

#include <string>

class CRhinoUiDirDialog {
 public:
  // p_startFolder: the folder the dialog opens on (none when null).
  explicit CRhinoUiDirDialog(const wchar_t* p_title = nullptr,
                             const wchar_t* p_description = nullptr,
                             const wchar_t* p_startFolder = nullptr, CWnd* p_parent = nullptr);
  CRhinoUiDirDialog(CRhinoUiDirDialog const&) = delete;
  CRhinoUiDirDialog& operator=(CRhinoUiDirDialog const&) = delete;
  virtual ~CRhinoUiDirDialog();

  // IDOK with a chosen folder, else IDCANCEL.
  virtual INT_PTR DoModal();
  // The chosen folder (empty before an IDOK run).
  ON_wString PathName() const { return a_path; }
  const std::wstring& StartFolder() const { return a_startFolder; }

 private:
  std::wstring a_title;
  std::wstring a_startFolder;
  ON_wString a_path;
};
