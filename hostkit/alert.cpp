#include "hostkit/alert.h"

#include "common/core/TW_error.h"
#include "common/core/convert.h"
#include "hostkit/HostUi.h"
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
  static HidableAlert::Registry* l_registry = new HidableAlert::Registry;
  return *l_registry;
}

using Tokens =
    boost::tokenizer<boost::char_separator<wchar_t>, std::wstring::const_iterator, std::wstring>;

}  // namespace

void alert(wchar_t const* p_message) {
  std::wstring const l_text = p_message ? p_message : L"";
  traceAlert(l_text);
  detail::messageBox(l_text, L"Alert");
}

void alert(char const* p_message) {
  std::string const l_text = p_message ? p_message : "";
  traceAlert(widen(l_text));
  detail::messageBox(l_text, "Alert");
}

AlertImpl::~AlertImpl() = default;

HidableAlert::Registry& HidableAlert::a_Disabled = disabledRegistry();

HidableAlert::HidableAlert(std::wstring const& p_text) : a_Text(p_text), a_Hidden(false) {
  Registry& l_registry = disabledRegistry();
  auto const l_found = l_registry.find(a_Text);
  if (l_found != l_registry.end()) {
    a_Hidden = true;
    l_found->second.insert(this);
  }
  boost::char_separator<wchar_t> const l_separator(L"|");
  Tokens const l_tok(a_Text, l_separator);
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
  std::shared_ptr<AlertImpl> const l_impl =
      std::make_shared<detail::MS_AlertImpl>(a_Text, &a_Hidden);
  l_impl->show();
  if (a_Hidden) disabledRegistry()[a_Text].insert(this);
}

void HidableAlert::Split(std::wstring const& p_list) {
  boost::char_separator<wchar_t> const l_separator(L"|");
  Tokens const l_tok(p_list, l_separator);
  Registry& l_registry = disabledRegistry();
  for (std::wstring const& l_key : l_tok) l_registry[l_key];
}

std::wstring HidableAlert::Concat() {
  std::wstring l_list;
  for (auto const& l_entry : disabledRegistry()) l_list += l_entry.first + L"|";
  return l_list;
}

void HidableAlert::Clear_Disabled() {
  Registry& l_registry = disabledRegistry();
  while (!l_registry.empty()) {
    auto l_first = l_registry.begin();
    while (!l_first->second.empty()) {
      HidableAlert* l_alert = *l_first->second.begin();
      l_alert->a_Hidden = false;
      l_first->second.erase(l_first->second.begin());
    }
    l_registry.erase(l_first);
  }
}

namespace detail {

void MS_AlertImpl::show() {
  AlertDialog l_dialog(a_Text, a_Hidden);
  l_dialog.DoModal();
}

bool AlertDialog::OnInitDialog() {
  a_Title = L"Alert";
  a_Message = a_Text;
  return true;
}

void AlertDialog::DoDataExchange(bool p_saveAndValidate) {
  if (p_saveAndValidate && a_Checked) *a_Hidden = true;
}

int AlertDialog::DoModal() {
  OnInitDialog();
  DialogRun const l_run = runDialog(IDD, a_Title, false);
  for (DialogRun::Action const& l_action : l_run.actions)
    if (l_action.control == IDC_HIDE) {
      if (l_action.verb == L"check")
        a_Checked = true;
      else if (l_action.verb == L"uncheck")
        a_Checked = false;
      else if (l_action.verb == L"click")
        a_Checked = !a_Checked;
    }
  if (!l_run.ok) return 2;
  DoDataExchange(true);
  return 1;
}

}  // namespace detail
}  // namespace hostkit
