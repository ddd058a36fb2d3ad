#pragma once
// Messages shown to the designer in a box, with the caption "Alert", each copied to the trace
// file as three insertions: "\nAlert\n", the text, "\n".
//
// A HidableAlert can be silenced with its "Don't show anymore" box. The silenced texts (the
// keys) are kept in one process-wide registry that lives until the process ends; Concat and
// Split turn it into one string and back (each key followed by "|"). Keep each hidable alert in
// a function-local static object; destroying one keeps its key silenced.
#include <platform/afx.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace hostkit {

// Traces the message and shows it in a host message box with one OK button.
void alert(wchar_t const* p_message);
// The same for a narrow (UTF-8) message; the message box receives the bytes unchanged.
void alert(char const* p_message);
// A file's error: the alert, then its innermost cause with its place (p_reason, one line) on the
// command line, unless empty or the message's start.
void alert(std::wstring const& p_message, std::wstring const& p_reason);

// The display of one hidable alert: shows it modally and may silence it.
class AlertImpl {
 public:
  virtual ~AlertImpl();
  virtual void show() = 0;
};

class HidableAlert {
 public:
  using Registry = std::map<std::wstring, std::set<HidableAlert*>>;

  // Starts silenced when its text is a key of the registry. A text made of more than one
  // piece between "|" separators is refused (assertion).
  explicit HidableAlert(std::wstring const& p_text);
  HidableAlert(HidableAlert const&) = default;
  HidableAlert& operator=(HidableAlert const&) = default;
  // Leaves the registry's set of its key (the key stays).
  ~HidableAlert();

  // Shows the alert dialog unless the alert is silenced; OK with the box ticked silences it.
  void show();

  std::wstring const& text() const { return a_Text; }
  bool hidden() const { return a_Hidden; }

  // Adds the keys of a saved list ("a|b|"; empty pieces dropped, nothing trimmed).
  static void Split(std::wstring const& p_list);
  // The keys in order, each followed by "|".
  static std::wstring Concat();
  // Makes every alert visible again and empties the registry.
  static void Clear_Disabled();

 private:
  std::wstring a_Text;
  bool a_Hidden;

  static Registry& a_Disabled;
};

namespace detail {

// Runs the alert dialog (template 2000 of this library) for one hidable alert.
class MS_AlertImpl : public AlertImpl {
 public:
  MS_AlertImpl(std::wstring const& p_text, bool* p_hidden) : a_Text(p_text), a_Hidden(p_hidden) {}
  void show() override;

 private:
  std::wstring const& a_Text;
  bool* a_Hidden;
};

// The hidable alert's dialog on template 2000 of this library: the message in the static text
// 2000, the "Don't show anymore" check box 2001 and an OK button; no Cancel button (the close
// box and Escape cancel).
class AlertDialog : public CRhinoDialog {
 public:
  enum { IDD = 2000, IDC_TEXT = 2000, IDC_HIDE = 2001 };

  AlertDialog(CWnd* p_parent, std::wstring const& p_text, bool* p_hidden);

 protected:
  // Sets the title "Alert" and puts the message into the static text.
  BOOL OnInitDialog() override;
  // When saving (closed with OK), a ticked check box silences the alert; never un-silences.
  void DoDataExchange(CDataExchange* p_dx) override;

 private:
  std::wstring a_Text;
  bool* a_Hidden;
  CButton a_Check;
};

}  // namespace detail
}  // namespace hostkit
