/*
 * Shows message boxes whose text is traced first, and alerts that the user can silence. A registry
 * maps each silenced text to the HidableAlert objects known to be hidden by it; the presence of
 * the key alone silences alerts constructed later, even if its set is empty. The dialog's check
 * box writes through a pointer into the alert's a_Hidden, and show then enters the text in the
 * registry. Split and Concat carry the keys in and out as one text separated by "|".
 */
#include "hostkit/alert.h"

#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "tracekit/File.h"

#include <boost/tokenizer.hpp>

namespace hostkit {

namespace {

// The trace triple; a trace file that cannot be written does not stop the message.
void traceAlert(std::wstring const& p_text) {
  try {
    traceFile() << L"\nAlert\n" << p_text << L"\n";
  } catch (...) {
  }
}

HidableAlert::Registry& disabledRegistry() {
  // Created on first use, so alerts built during static initialisation find it ready, and not
  // deleted, so destructors running at exit can still reach it.
  static HidableAlert::Registry* l_registry = new HidableAlert::Registry;
  return *l_registry;
}

using Tokens =
    boost::tokenizer<boost::char_separator<wchar_t>, std::wstring::const_iterator, std::wstring>;

}  // namespace

void alert(wchar_t const* p_message) {
  std::wstring const l_text = p_message ? p_message : L"";
  // Traced before the box opens, because the box holds up the call until it is closed.
  traceAlert(l_text);
  RhinoMessageBox(l_text.c_str(), L"Alert", 0);
}

void alert(char const* p_message) {
  std::string const l_text = p_message ? p_message : "";
  traceAlert(widen(l_text));
  RhinoMessageBox(l_text.c_str(), "Alert", 0);
}

void alert(std::wstring const& p_message, std::wstring const& p_reason) {
  alert(p_message.c_str());
  // The reason goes to the command line only if the message does not already begin with it. The
  // message "Disk full: a" with the reason "Disk full" prints nothing more.
  if (!p_reason.empty() && p_message.compare(0, p_reason.size(), p_reason) != 0)
    RhinoApp().Print(L"%ls\n", p_reason.c_str());
}

AlertImpl::~AlertImpl() = default;

HidableAlert::Registry& HidableAlert::a_Disabled = disabledRegistry();

HidableAlert::HidableAlert(std::wstring const& p_text) : a_Text(p_text), a_Hidden(false) {
  Registry& l_registry = disabledRegistry();
  auto const l_found = l_registry.find(a_Text);
  if (l_found != l_registry.end()) {
    a_Hidden = true;
    // Joining the set lets Clear_Disabled reach this object and make it visible again.
    l_found->second.insert(this);
  }
  boost::char_separator<wchar_t> const l_separator(L"|");
  Tokens const l_tok(a_Text, l_separator);
  // The text serves as a key in a list separated by "|", so it may not split into several tokens:
  // "A|B" would come back from Split as two keys. An empty text has no token and passes.
  if (l_tok.begin() != l_tok.end()) TW_ASSERT(++l_tok.begin() == l_tok.end());
}

HidableAlert::~HidableAlert() {
  // The key stays silenced; only the pointer to this object goes.
  Registry& l_registry = disabledRegistry();
  auto const l_found = l_registry.find(a_Text);
  if (l_found != l_registry.end()) l_found->second.erase(this);
}

void HidableAlert::show() {
  if (a_Hidden) return;
  // The dialog receives the address of a_Hidden, so this object must outlive the modal call.
  std::shared_ptr<AlertImpl> const l_impl =
      std::make_shared<detail::MS_AlertImpl>(a_Text, &a_Hidden);
  l_impl->show();
  // Registering the text makes later alerts with the same text start hidden; one already
  // constructed keeps its own flag.
  if (a_Hidden) disabledRegistry()[a_Text].insert(this);
}

void HidableAlert::Split(std::wstring const& p_list) {
  boost::char_separator<wchar_t> const l_separator(L"|");
  Tokens const l_tok(p_list, l_separator);
  Registry& l_registry = disabledRegistry();
  // Indexing creates a missing key with an empty set and leaves an existing one alone, so the list
  // is added to what is already silenced. "A|B|" yields the keys A and B, as empty tokens are
  // dropped.
  for (std::wstring const& l_key : l_tok) l_registry[l_key];
}

std::wstring HidableAlert::Concat() {
  std::wstring l_list;
  // Each key is followed by the separator, the last one too; Split accepts this form.
  for (auto const& l_entry : disabledRegistry()) l_list += l_entry.first + L"|";
  return l_list;
}

void HidableAlert::Clear_Disabled() {
  Registry& l_registry = disabledRegistry();
  while (!l_registry.empty()) {
    auto l_first = l_registry.begin();
    while (!l_first->second.empty()) {
      // The stored pointers can be followed because the destructor removes each alert from its
      // set. The flag is reset before the pointer is erased, since afterwards the alert could no
      // longer be found here.
      HidableAlert* l_alert = *l_first->second.begin();
      l_alert->a_Hidden = false;
      l_first->second.erase(l_first->second.begin());
    }
    l_registry.erase(l_first);
  }
}

namespace detail {

namespace {

// Dialog resource 2000: the hidable alert.
struct AlertResource {
  // Runs during static initialisation, so the template is registered under IDD before a later show
  // opens the dialog.
  AlertResource() {
    pf::ui::DialogResource l_dialog;
    l_dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    l_dialog.title = L"Dialog";
    l_dialog.cx = 277;
    l_dialog.cy = 90;
    l_dialog.face = L"MS Shell Dlg";
    l_dialog.pointSize = 8;
    l_dialog.items.push_back(
        {L"Button", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 220, 69, 50, 14});
    l_dialog.items.push_back({L"Static", L"Static", AlertDialog::IDC_TEXT,
                              SS_LEFT | WS_GROUP | WS_VISIBLE, 7, 7, 263, 61});
    l_dialog.items.push_back({L"Button", L"Don't show anymore", AlertDialog::IDC_HIDE,
                              BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 68, 120, 15});
    pf::ui::registerDialogResource(AlertDialog::IDD, l_dialog);
  }
} g_alertResource;

}  // namespace

void MS_AlertImpl::show() {
  // Must precede the dialog's construction: it makes MFC use this module's state and resources
  // until the function returns.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  AlertDialog l_dialog(nullptr, a_Text, a_Hidden);
  l_dialog.DoModal();
}

AlertDialog::AlertDialog(CWnd* p_parent, std::wstring const& p_text, bool* p_hidden)
    : CRhinoDialog(IDD, p_parent), a_Text(p_text), a_Hidden(p_hidden) {}

BOOL AlertDialog::OnInitDialog() {
  // The base call comes first because it runs the data exchange that attaches a_Check to its
  // control.
  CRhinoDialog::OnInitDialog();
  SetWindowText(L"Alert");
  if (CWnd* l_text = GetDlgItem(IDC_TEXT)) l_text->SetWindowText(a_Text.c_str());
  return TRUE;
}

void AlertDialog::DoDataExchange(CDataExchange* p_dx) {
  CRhinoDialog::DoDataExchange(p_dx);
  DDX_Control(p_dx, IDC_HIDE, a_Check);
  // The flag is written only when data is saved from the controls, as on OK; cancelling leaves it
  // unchanged. An unticked box does not clear it.
  if (p_dx->m_bSaveAndValidate && a_Check.GetCheck() == BST_CHECKED) *a_Hidden = true;
}

}  // namespace detail
}  // namespace hostkit
